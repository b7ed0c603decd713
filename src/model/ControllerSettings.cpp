/*
 * Repairs the GeneralSettings bytes that building each controller settings page changes, and
 * handles how a few bytes are shown and entered. The small helpers each act on one byte: set any
 * nonzero value to 1, raise 0 to a default, or zero a value above a limit. Radio group boxes
 * depend on CounterMode through radioGroupsBesideCounter. The RS-485 master functions change
 * DeviceNumber and can move the second port off the radio-substation function through
 * chooseCom2Function, reporting what the port list should show.
 */
#include "model/ControllerSettings.h"

#include "model/GeneralSettings.h"

#include <initializer_list>

namespace hvx {
namespace {

// Without a counter the byte stays as stored, its top bit included.
constexpr uint8_t kAllGroups = 0xFF;
// These masks are ANDed into RadioGroupMask; a cleared bit is a group the counter range takes.
constexpr uint8_t kWithoutCD = 63;
constexpr uint8_t kWithoutCDEF = 31;
// The substation count lives in bits 0-4; radioSubstationsText shows only these.
constexpr uint8_t kSubstationBits = 0x1F;

void oneIfSet(Project& project, std::initializer_list<int> bytes) {
  for (int byte : bytes) {
    if (project.GeneralSettings[byte] != 0) {
      project.GeneralSettings[byte] = 1;
    }
  }
}

void raiseZero(Project& project, int byte, uint8_t to) {
  if (project.GeneralSettings[byte] == 0) {
    project.GeneralSettings[byte] = to;
  }
}

void zeroAbove(Project& project, int byte, int max) {
  if (project.GeneralSettings[byte] > max) {
    project.GeneralSettings[byte] = 0;
  }
}

}  // namespace

void repairMainSetupPage(Project& project) {
  // A LastChannel of 0 becomes the default; any other value is kept.
  raiseZero(project, gs::LastChannel, gs::kDefaultLastChannel);
  oneIfSet(project,
           {gs::MainOption0, gs::MainOption1, gs::MainOption2, gs::MainOption3, gs::StoreStateOnPowerFail});
}

void repairAdvancedPage(Project& project) {
  // A value is zeroed only when it exceeds the limit, so the limit itself is kept: CounterMode 4
  // stays and 5 becomes 0.
  zeroAbove(project, gs::CounterMode, 4);
  raiseZero(project, gs::CounterValue, 128);
  oneIfSet(project, {gs::B1Reset});
  zeroAbove(project, gs::MuxDelay, 7);
}

void repairComSetupPage(Project& project) {
  auto& g = project.GeneralSettings;
  raiseZero(project, gs::Text1Value, 1);
  oneIfSet(project, {gs::Check1On});
  // Bits 5-7 are the controller's own; they are dropped only together with
  // a count that was never set.
  if ((g[gs::RadioSubstations] & kSubstationBits) == 0) {
    g[gs::RadioSubstations] = 1;
  }
  raiseZero(project, gs::RadioWatchdog, 1);
  // An AND can only clear bits, so groups a counter range removed stay cleared after CounterMode
  // goes back to 0. Example: mode 3 with mask 0xFF leaves 31.
  g[gs::RadioGroupMask] =
      static_cast<uint8_t>(g[gs::RadioGroupMask] & radioGroupsBesideCounter(g[gs::CounterMode]));
}

void repairSmsPage(Project& project) {
  oneIfSet(project, {gs::DialInPasswordOn, gs::DialInRestricted, gs::DialOutMethod, gs::EraseSim});
}

uint8_t radioGroupsBesideCounter(uint8_t counterMode) {
  switch (counterMode) {
    case 1:
    case 2: return kWithoutCD;
    case 3:
    case 4: return kWithoutCDEF;
    default: return kAllGroups;
  }
}

bool radioGroupBoxEnabled(const Project& project, int bit) {
  const auto& g = project.GeneralSettings;
  // bit is one group flag, such as 64. A zero MuxCount disables every box whatever the counter
  // mode.
  return g[gs::MuxCount] != 0 && (radioGroupsBesideCounter(g[gs::CounterMode]) & bit) != 0;
}

QString deviceNumberText(uint8_t deviceNumber) {
  // Device numbers 0 and 32 both show the master value; others are padded to two digits, so 5
  // shows as "05".
  const int shown = gs::isRs485Master(deviceNumber) ? gs::kRs485MasterShown : deviceNumber;
  return QStringLiteral("%1").arg(shown, 2, 10, QLatin1Char('0'));
}

QString radioSubstationsText(uint8_t stored) {
  // Stored 0xE3 shows as " 3": the controller's bits 5-7 are hidden.
  return QLatin1Char(' ') + QString::number(stored & kSubstationBits);
}

int radioTurnaround(const Project& project) {
  return gs::radioTurnaround(project.GeneralSettings[gs::RadioTurnaroundLow],
                             project.GeneralSettings[gs::RadioTurnaroundHigh]);
}

int turnaroundEntry(int old, int digit, bool firstKey) {
  // Old 99 followed by digit 5 gives 995. Old 250 followed by 7 gives 2507; that exceeds the
  // maximum, so the result restarts at 7.
  const int value = firstKey ? digit : (old % 1000) * 10 + digit;
  return value > gs::kRadioTurnaroundMax ? digit : value;
}

void storeRadioTurnaround(Project& project, int value) {
  // The low byte goes first and the high byte second, the order radioTurnaround reads them back
  // in.
  project.GeneralSettings[gs::RadioTurnaroundLow] = static_cast<uint8_t>(value & 255);
  project.GeneralSettings[gs::RadioTurnaroundHigh] = static_cast<uint8_t>((value >> 8) & 255);
}

bool isValidPhoneNumber(const QString& number) {
  if (number.isEmpty()) {
    return true;
  }
  const int start = number.startsWith(QLatin1Char('+')) ? 1 : 0;
  if (start == number.size()) {
    // A lone "+" has no digits and is refused, while an empty number is accepted.
    return false;
  }
  for (int i = start; i < number.size(); ++i) {
    const QChar c = number.at(i);
    // Only ASCII digits pass, so blanks or dashes inside a number make it invalid.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      return false;
    }
  }
  return true;
}

ReservationResult setRs485Master(Project& project, bool ticked) {
  auto& g = project.GeneralSettings;
  ReservationResult result;
  if (!ticked) {
    // 32 means master as much as 0 does: a slave needs a number of its own.
    if (gs::isRs485Master(g[gs::DeviceNumber])) {
      g[gs::DeviceNumber] = 1;
    }
    // A stored function above Com2RadioSubstation has no entry in the list, so selection is -1.
    result.selection = g[gs::Com2Function] <= gs::Com2RadioSubstation ? g[gs::Com2Function] : -1;
    return result;
  }
  g[gs::DeviceNumber] = 0;
  if (g[gs::Com2Function] == gs::Com2RadioSubstation) {
    // A master cannot hand its channels to a radio link; no question is
    // asked for giving them back.
    result = chooseCom2Function(project, gs::Com2ModbusRtu, nullptr);
    result.beep = true;
    return result;
  }
  result.selection = g[gs::Com2Function] <= gs::Com2RadioSubstation ? g[gs::Com2Function] : -1;
  return result;
}

ReservationResult deviceNumberTyped(Project& project, uint8_t before) {
  auto& g = project.GeneralSettings;
  ReservationResult result;
  result.selection = g[gs::Com2Function] <= gs::Com2RadioSubstation ? g[gs::Com2Function] : -1;
  // Only the step from a non-master number to a master number acts; every other change just
  // reports the port selection.
  if (!gs::isRs485Master(g[gs::DeviceNumber]) || gs::isRs485Master(before)) {
    return result;
  }
  if (g[gs::Com2Function] == gs::Com2RadioSubstation) {
    // A master cannot be a substation: the number takes the master role the
    // way the box does.
    result = chooseCom2Function(project, gs::Com2ModbusRtu, nullptr);
    result.beep = true;
  }
  // This is set whenever the controller became master, even when the second port needed no change.
  result.stored = true;
  return result;
}

}  // namespace hvx
