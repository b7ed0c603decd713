#include "link/LiveDisplay.h"

#include "link/DeviceLink.h"
#include "model/ChannelFields.h"
#include "model/FunctionTypes.h"
#include "model/TextIds.h"

#include <cmath>
#include <cstdlib>

namespace hvx {

namespace {

// Language texts.

// The controller's live words are 0..255; more means it has no value.
constexpr uint16_t kFirstInvalidWord = 256;
constexpr double kFullScale = 255.0;

bool isScaledSensor(int type) {
  return type == Vantrel_GeneralSensor || type == Vantrel_WindMeter || type == Vantrel_TempMeter;
}

bool isAnalogue(int type) { return isScaledSensor(type) || type == Vantrel_LuxMeter; }

// Signed tenths over three elements, the sign in bit 7 of the first, as the
// range boxes show them (a negative zero counts as zero).
int signedTenths(const ChannelRecord& record, int index) {
  const auto at = [&](int i) { return static_cast<int>(record[static_cast<std::size_t>(i)]) & 0xFF; };
  const int magnitude = (at(index) & 0x7F) * 65536 + at(index + 1) * 256 + at(index + 2);
  return (at(index) & 0x80) != 0 ? -magnitude : magnitude;
}

// "#0.0": one decimal, rounded half away from zero, at least one digit before
// the point, no grouping, a point whatever the locale.
QString oneDecimal(double value) {
  const auto tenths = static_cast<long long>(std::llround(value * 10.0));
  const long long magnitude = std::llabs(tenths);
  return QStringLiteral("%1%2.%3")
      .arg(tenths < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 10)
      .arg(magnitude % 10);
}

}  // namespace

QString liveUnknownText() { return QStringLiteral("<<?>>"); }

std::optional<double> liveChannelValue(const Project& project, int channel, uint16_t liveWord) {
  if (!isChannel(channel) || liveWord >= kFirstInvalidWord) {
    return std::nullopt;
  }
  const int type = project.funcType(channel);
  const double w = liveWord;
  if (isScaledSensor(type)) {
    const ChannelRecord& record = project.ChannelParams[static_cast<std::size_t>(channel)];
    const double low = signedTenths(record, field::Vantrel::RangeMin) / 10.0;
    const double high = signedTenths(record, field::Vantrel::RangeMax) / 10.0;
    return (high - low) * w / kFullScale + low;
  }
  if (type == Vantrel_LuxMeter) {
    return std::pow(10.0, 3.0 * w / 128.0) / 10.0;
  }
  return w;
}

QString liveValueText(const Project& project, int channel, uint16_t liveWord, const ProgramState& program) {
  const bool analogue = isChannel(channel) && isAnalogue(project.funcType(channel));
  const QString& label = program.text(analogue ? kTextValue : kTextInputValue);
  const std::optional<double> value = liveChannelValue(project, channel, liveWord);
  if (!value) {
    return label + QLatin1Char(' ') + program.text(kTextInvalid);
  }
  return label + oneDecimal(*value);
}

QString liveStateText(const ChannelStates& map, int channel, const ProgramState& program) {
  const bool on = isChannel(channel) && channelState(map, channel);
  return program.text(kTextState) + program.text(on ? kTextStateOn : kTextStateOff);
}

LiveChannelDisplay liveChannelDisplay(const Project& project, const LiveStatus& status, int channel,
                                      const ProgramState& program) {
  const uint16_t word =
      isChannel(channel) ? status.LiveWords[static_cast<std::size_t>(channel)] : kFirstInvalidWord;
  return {liveValueText(project, channel, word, program),
          liveStateText(status.ChannelStateMap, channel, program)};
}

StatusFlagDisplay statusFlagDisplay(uint16_t deviceFlags, const QString& modemIdText,
                                    const ProgramState& program) {
  StatusFlagDisplay shown;
  if ((deviceFlags & flag::RadioClock) != 0) {
    shown.radioClockShown = true;
    shown.radioClockText =
        program.text((deviceFlags & flag::RadioClockSynced) != 0 ? kTextRadioSynced : kTextRadioNoSignal);
  } else {
    shown.radioClockText = program.text(kTextNoRadioClock);
  }
  shown.restoreEnabled = (deviceFlags & flag::RestoreAvailable) != 0;
  // The classic label broke its line at a carriage return; a Qt label at LF.
  shown.modemText = (deviceFlags & flag::ModemPresent) != 0
                        ? program.text(kTextModemReady) + QStringLiteral("\nIMEI :") + modemIdText
                        : program.text(kTextNoModem);
  return shown;
}

}  // namespace hvx
