// The roller timings and the roller master's run order: the reverse time
// typed digit by digit and raised to 500 when the box is left, and the
// order options, which hand any key but Enter to the other option.

#include "model/ChannelEditors.h"
#include "model/ChannelPageRules.h"
#include "model/EntrySteps.h"
#include "platform/KeyCodes.h"
#include "settings/ChannelPage.h"

namespace hvx {
namespace {
QString fourDigits(int value) { return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0')); }
}  // namespace

bool ChannelPage::T_RollReverse_KeyDown(KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  const std::optional<int> digit = digitOfKey(KeyCode);
  if (!digit || (Shift & ~1) != 0 || ch < 0 || ch >= kChannels) {
    return false;
  }
  Project& project = ctx_.project;
  // While typing the time may fall below 500; leaving the box raises it.
  const int value = reverseTimeAfterDigit(ctx_.program.FirstKey, shownReverseTime(project, ch), *digit);
  storeReverseTime(project, ch, value);
  box.setText(fourDigits(value));
  project.Modified = true;
  return true;
}

void ChannelPage::T_RollReverse_LostFocus(KeyEntryBox& box) {
  if (const std::optional<int> value = leaveReverseTime(ctx_.project, channel())) {
    box.setText(fourDigits(*value));
  }
}

// Enter goes on along the Enter rows; any other key moves to the other
// option and is used up, so the arrow keys never choose an option.
bool ChannelPage::Opt_RollMaster_KeyDown(int Index, int KeyCode) {
  if (KeyCode == key::Enter) {
    return false;
  }
  focusControl(arrayName("Opt_RollMaster", Index == 0 ? 1 : 0));
  return true;
}

}  // namespace hvx
