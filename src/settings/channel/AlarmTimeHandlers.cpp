// AlarmPanel (AlarmPanel.h), continued:
// the alarm timing fields: the endless siren time and the reset times.

#include "settings/channel/AlarmTimes.h"

#include "platform/KeyCodes.h"
#include "settings/channel/AlarmPanel.h"

namespace hvx {

QString endlessSirenText(int value, const QString& mask) {
  if (value == gs::IsaSirenEndless) {
    return QStringLiteral("»»»");
  }
  return QStringLiteral("%1").arg(value, static_cast<int>(mask.size()), 10, QLatin1Char('0'));
}

// Digits and Enter are the table's; here the keys a box has beyond them.
bool AlarmPanel::alarmTimeKeyDown(int row, KeyEntryBox& box, int KeyCode, int /*Shift*/) {
  const AlarmTimeBox& b = kAlarmTimeBoxes[static_cast<std::size_t>(row)];
  if (b.extra == AlarmTimeBox::Endless &&
      (KeyCode == key::NumpadMinus || KeyCode == key::Minus || KeyCode == key::Delete)) {
    ctx_.editor.setGeneralSetting(b.index, gs::IsaSirenEndless);
    box.setText(endlessSirenText(gs::IsaSirenEndless, QString::fromUtf8(b.mask)));
    return true;
  }
  return false;
}

// Leaving a reset time raises a value below 2 to 2; a repair that does not
// mark the project modified.
void AlarmPanel::resetTimeLostFocus(int row, KeyEntryBox& box) {
  const AlarmTimeBox& b = kAlarmTimeBoxes[static_cast<std::size_t>(row)];
  const uint8_t byte = static_cast<uint8_t>(resetTimeOnLeave(ctx_.project.GeneralSettings[b.index]));
  ctx_.editor.repair([&](Project& p) { p.GeneralSettings[b.index] = byte; });
  box.setText(endlessSirenText(byte, QString::fromUtf8(b.mask)));
}

}  // namespace hvx
