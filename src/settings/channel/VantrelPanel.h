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
  bool typedBoxLeft(const QString& name, int element) const;
  bool Txt_Vantrel_Ext_Net_KeyDown(KeyEntryBox& box, int KeyCode, int Shift);

  // The kind options by type code (Vantrel_GeneralSensor..Vantrel_TempMeter).
  std::array<Control<QRadioButton>, 4> Opt_Vantrel;
};

}  // namespace hvx
