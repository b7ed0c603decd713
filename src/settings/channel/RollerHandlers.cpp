// RollerPanel (RollerPanel.h), continued:
// the roller timings and the roller master's run order: the reverse time
// typed digit by digit and raised to 500 when the box is left, and the
// order options, chosen by Space and the arrow keys.

#include "settings/channel/RollerPanel.h"

#include "model/ChannelEditors.h"
#include "model/ChannelPageRules.h"
#include "model/EntrySteps.h"
#include "platform/KeyCodes.h"
#include "widgets/FocusSession.h"

#include <QAbstractButton>

namespace hvx {
namespace {
QString fourDigits(int value) { return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0')); }
}  // namespace

bool RollerPanel::T_RollReverse_KeyDown(KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  const std::optional<int> digit = digitOfKey(KeyCode);
  if (!digit || (Shift & ~1) != 0 || !isChannel(ch)) {
    return false;
  }
  // While typing the time may fall below 500; leaving the box raises it.
  const int value = reverseTimeAfterDigit(ctx_.focus.FirstKey, shownReverseTime(ctx_.project, ch), *digit);
  ctx_.editor.markModified();
  ctx_.editor.editChannel(ch, [&](Project& p) { storeReverseTime(p, ch, value); });
  box.setText(fourDigits(value));
  return true;
}

void RollerPanel::T_RollReverse_LostFocus(KeyEntryBox& box) {
  // Raising a short time on leave is a repair: the tile follows, Modified not.
  const int ch = channel();
  std::optional<int> value;
  ctx_.editor.repairChannel(ch, [&](Project& p) { value = leaveReverseTime(p, ch); });
  if (value) {
    box.setText(fourDigits(*value));
  }
}

// Enter goes on along the Enter rows and Space chooses the focused option
// (both the button's own). An arrow key moves to the other option and
// chooses it, as option buttons do; any other key only moves there and is
// used up.
bool RollerPanel::Opt_RollMaster_KeyDown(int Index, int KeyCode) {
  if (KeyCode == key::Enter || KeyCode == key::Space) {
    return false;
  }
  const Control<QRadioButton>& other = Opt_RollMaster[Index == 0 ? 1 : 0];
  focusControl(other);
  const bool arrow = KeyCode >= key::Left && KeyCode <= key::Down;
  if (QRadioButton* option = other.widget(); arrow && option != nullptr) {
    option->click();
  }
  return true;
}

}  // namespace hvx
