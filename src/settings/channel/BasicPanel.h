#pragma once

// The basic-types panel (0, 1, 2, 28, 29, 44): the option box of the type
// and, for type 1, the link to another net's channel.
//
// Rows and panel routine in BasicPanel.cpp, handlers in BasicHandlers.cpp.

#include "settings/channel/ChannelPanel.h"

namespace hvx {

class KeyEntryBox;

class BasicPanel : public ChannelPanel {
 public:
  explicit BasicPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void addEnterRows() override;
  void finishControls() override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // The option box of the type, the link to another net's channel of type
  // 1, and the tile picture.
  void update_BasicTypes(int m);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Chk_Basic_Click(int Index, int oldValue, int newValue);
  bool Txt_BasicNet_KeyDown(KeyEntryBox& box, int KeyCode, int Shift);

  ControlRef Frame_BasicChtype;
  std::array<Control<QCheckBox>, 3> Chk_Basic;
  Control<QLabel> Lbl_Basic_1;  // the heading of the net boxes
  Control<KeyEntryBox> Txt_BasicNet;
  Control<KeyEntryBox> Txt_BasicCh;
};

}  // namespace hvx
