#pragma once

// The alarm panels: intruder (8..13, 27), water (14..18), smoke (19..23) and
// ISA (32..37): their type options, which move a channel between the types
// of its family without a new page, their time boxes (the alarm time table,
// the common siren's four boxes included) and the single-use rule. The
// intruder siren's flash pattern is drawn in the master panel's matrix.
//
// Rows and panel routines in AlarmPanel.cpp; handlers in AlarmTimeHandlers.cpp (the
// time boxes), AlarmFamilyHandlers.cpp (the type options and the ISA mode)
// and AlarmTypeFields.cpp (what a type chosen on the page shows).

#include "model/FamilySelection.h"
#include "settings/channel/AlarmTimes.h"
#include "settings/channel/ChannelPanel.h"

#include <array>

namespace hvx {

class CommonSirenPanel;
class KeyEntryBox;
class MasterPanel;

class AlarmPanel : public ChannelPanel {
 public:
  // The common siren's page holds the alarm time table's siren times; its
  // rows are added before the alarm panel's.
  AlarmPanel(PanelContext& page, MasterPanel& flashPattern, const CommonSirenPanel& commonSiren)
      : ChannelPanel(page), flashPattern_(flashPattern), commonSiren_(commonSiren) {}

  void addRows() override;
  void addEnterRows() override;
  void finishControls() override;
  void beforeFill(int ch) override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // Box i of the alarm time table (kAlarmTimeBoxes).
  ControlRef timeBox(std::size_t i) const { return i < times_.size() ? ControlRef(times_[i]) : ControlRef(); }

  // The alarm panels and the single-use rule of each family.
  void Update_ISA_Check();
  void Update_Roeg_check();
  void Update_Vand_check();
  void Update_Intruderalarm(int m);
  void CheckUsedThiefchannels();
  // Shows the sub-frames of an alarm family's type and hides the others of
  // the family; the intruder brings its type's frame to the front of its
  // stack, which shows only the front frame.
  void showAlarmSubFrames(int code);

 private:
  void addIntruderRows();
  void addWaterRows();
  void addSmokeRows();
  void addIsaRows();
  void addAlarmTimeRows();
  void pageIntruder(int code);
  void pageWater(int code);
  void pageSmoke(int code);
  void pageIsa(int code);

  // Alarm timing fields.
  bool alarmTimeKeyDown(int row, KeyEntryBox& box, int KeyCode, int Shift);
  void resetTimeLostFocus(int row, KeyEntryBox& box);
  // The alarm families' type options and the ISA mode list.
  void familyOptionClicked(int code);
  void Combo_ISAOpmode_Click();
  // The intruder siren's flash controls and its pattern button.
  void showFlashControls(bool flash);
  void Cmd_Tyv_BlinkSet_Click();
  // After a type chosen within an alarm family: the boxes of the new type
  // show the record as it now stands.
  void showTypeFields(int code);
  // The type option of code (any family's); empty for a code without one.
  ControlRef option(int code) const;
  ControlRef frame(AlarmFrame f) const { return frames_[index(f)]; }
  // Where Enter leads from box i of the alarm time table.
  ControlRef enterTarget(std::size_t box) const;

  MasterPanel& flashPattern_;
  const CommonSirenPanel& commonSiren_;
  // The intruder siren's flash pattern was opened by its button on this page.
  bool flashPatternOpen_ = false;
  // Element 1 under each meaning the type options have walked through.
  FamilyMemo familyMemo_;
  // The type options of the four families (O_tyv, O_vand, O_roeg, O_ISA) by type code.
  std::array<Control<QRadioButton>, 64> typeOption_;
  std::array<Control<KeyEntryBox>, kAlarmTimeBoxes.size()> times_;
  std::array<ControlRef, kAlarmFrameNames.size()> frames_;
  ControlRef Frame_Intruder;
  ControlRef Frame_VandAlarm_Setup;
  ControlRef Frame_RoegAlarm_Setup;
  ControlRef Frame_ISAalarm_Setup;
  Control<QCheckBox> Chk_TyvM_Blink;
  Control<QPushButton> Cmd_Tyv_BlinkSet;
  Control<QComboBox> Combo_ISAOpmode;
  // The flash interval's label and unit, shown with the flash.
  Control<QLabel> Lbl_TyvAlarm_3;
  Control<QLabel> Lbl_TyvAlarm_4;
};

}  // namespace hvx
