// BasicPanel (BasicPanel.h), continued:
// the basic channel options: the option box of types 0, 1 and 2 and the link
// to another net's channel.

#include "settings/channel/BasicPanel.h"

#include "model/EntrySteps.h"
#include "platform/KeyCodes.h"
#include "widgets/EntryValidators.h"

namespace hvx {

// The row stored the box's value (only when it differs) through the editor,
// which set Modified and had the tile (the alternative picture follows the
// option) and an open link page (which depends on it) follow.
void BasicPanel::Chk_Basic_Click(int Index, int /*oldValue*/, int newValue) {
  if (Index == 2) {
    const bool linked = newValue == 1;
    setVisible(Lbl_Basic_1, linked);
    setVisible(Txt_BasicNet, linked);
    setVisible(Txt_BasicCh, linked);
    setEnabled(header().Cmd_Links, !linked);
  }
}

bool BasicPanel::Txt_BasicNet_KeyDown(KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  if (!isChannel(ch)) {
    return false;
  }
  // Enter is the table's: it moves on along the Enter rows, after the page
  // turned a shown "00" into "01".
  const std::optional<int> digit = digitOfKey(KeyCode);
  if (!digit || (Shift & ~1) != 0) {
    return false;
  }
  // The box marks the project modified; the editor tells the windows.
  ctx_.editor.editChannel(ch, [&](Project& p) {
    int32_t& net = p.ChannelParams[ch][field::LinkNet];
    net = Object_NumInDec(ctx_, &box, net, 1, 32, *digit, QStringLiteral("00"));
  });
  return true;
}

}  // namespace hvx
