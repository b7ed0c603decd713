#pragma once

// The analogue value channels of the Vantrel kind (48..51): the kind, the
// disable and second enable channels, the measuring range, the two limit
// pairs in signed tenths, the external limit from another net, and the four
// option bits.
//
// Rows and panel routine in VantrelPanel.cpp, handlers in VantrelHandlers.cpp.

#include "settings/channel/ChannelPanel.h"

#include <array>

namespace hvx {

class KeyEntryBox;

class VantrelPanel : public ChannelPanel {
 public:
  explicit VantrelPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void finishControls() override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // The analogue value panel (48..51).
  void Update_Vantrel(int m);

 private:
  // The kind, the option boxes, the range, the limits and the external net.
  void Opt_Vantrel_Click(int Index);
  void showVantrelRange();
  void setVantrelLimitCaptions();
  bool Txt_Vantrel_Enter(int Index);
  bool Txt_Setpoint_Enter(int Index);
  void Txt_Vantrel_LostFocus(int Index);
  void Txt_Setpoint_LostFocus(int Index);
  // The check of a range or limit box, shared by Enter and by leaving it.
  enum class BoxExit { Enter, Leave };
  void checkRangeBox(int Index, BoxExit exit);
  void checkLimitBox(int Index, BoxExit exit);
  // The box was left with a text other than the stored value's.
  bool typedBoxLeft(const QLineEdit* box, int element) const;
  bool Txt_Vantrel_Ext_Net_KeyDown(KeyEntryBox& box, int KeyCode, int Shift);

  // The range box of Index 1 (minimum) or 2 (maximum).
  const Control<QLineEdit>& rangeBox(int Index) const {
    return Txt_Vantrel_Range[static_cast<std::size_t>(Index - 1)];
  }
  // A net typed or cleared on the page: the channel box follows at once, so
  // that a stored channel is never shown as "---" beside a net.
  void showExternalChannel();

  ControlRef Frame_Vantrel;
  // The kind options by type code (Vantrel_GeneralSensor..Vantrel_TempMeter).
  std::array<Control<QRadioButton>, 4> Opt_Vantrel;
  Control<KeyEntryBox> Txt_Vantrel_0;  // the disable channel
  Control<QCheckBox> Chk_VantrelOutCtrl;
  std::array<Control<QLineEdit>, 2> Txt_Vantrel_Range;  // Txt_Vantrel_1, _2: minimum, maximum
  Control<QCheckBox> CHk_ExternLim;
  Control<KeyEntryBox> Txt_Vantrel_Ext_Net;
  Control<KeyEntryBox> Txt_Vantrel_Ext_Ch;
  // The captions and boxes of the two limit pairs, lower and upper each.
  std::array<Control<QLabel>, 4> Lbl_Limit;  // Lbl_Vantrel_13.._16
  std::array<Control<QLineEdit>, 4> Txt_Setpoint;
  Control<QCheckBox> Chk_ExchLim;
  Control<QCheckBox> Chk_Vantrel_Lim2;
  Control<QGroupBox> Frame_Vantrel_4;  // the second pair
  Control<KeyEntryBox> Txt_Vantrel_3;  // the second pair's enable channel
};

}  // namespace hvx
