#pragma once

// The roller blind (40) and the roller master (42): the blind's run and
// reverse times, slats, priority channel and direction; the master's run
// order and times beside its matrix of slave pairs.
//
// Rows and panel routines in RollerPanel.cpp, handlers in RollerHandlers.cpp
// and, for the slave matrix, RollerMasterEditor.cpp.

#include "settings/channel/ChannelPanel.h"

#include <array>

namespace hvx {

class ChannelMatrix;
class KeyEntryBox;

class RollerPanel : public ChannelPanel {
 public:
  explicit RollerPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void finishControls() override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // The roller master's slave pairs.
  void Update_Rollermaster();

  ChannelMatrix* IRm() const;

 private:
  void addRollerBlindRows();
  void addRollerMasterRows();
  void addRollerMasterOptionRows();  // beside the slave matrix
  void pageRollerBlind(int code);
  void pageRollerMaster(int code);

  // Roller timings and the roller master's run order.
  bool T_RollReverse_KeyDown(KeyEntryBox& box, int KeyCode, int Shift);
  void T_RollReverse_LostFocus(KeyEntryBox& box);
  bool Opt_RollMaster_KeyDown(int Index, int KeyCode);
  // The slave matrix's clicks and keys.
  void IRm_Click(int Index, Qt::MouseButton Button);
  void TdumRM_KeyDown(int KeyCode);

  ControlRef Frame_RollerBlind_Setup;
  Control<KeyEntryBox> T_RollUpTime;
  Control<KeyEntryBox> T_RollReverse;
  Control<QCheckBox> Chk_MitLamel;
  Control<QRadioButton> Option1;  // priority up
  Control<QRadioButton> Option2;  // priority down
  Control<KeyEntryBox> T_Vorrang;
  ControlRef Frame_RollMaster;
  Control<QGroupBox> Frame_RollMaster_1;
  Control<ChannelMatrix> IRm_;
  std::array<Control<QRadioButton>, 2> Opt_RollMaster;
  Control<KeyEntryBox> Txt_Rm_RollTime;
  Control<KeyEntryBox> Txt_RM_RevTim;
  Control<QLabel> Lbl_RollMaster_1;  // the hint beside the matrix
};

}  // namespace hvx
