/*
 * Builds the settings window's live-status strings. LiveValueText turns a channel's reported word
 * into a labelled number, scaled by the channel's type. LiveStateText and ModemInfoText join
 * language texts from the ProgramState table.
 */
#include "model/LiveValueText.h"

#include "model/Encodings.h"
#include "model/FunctionTypes.h"

#include <cmath>

namespace hvx {
namespace {

constexpr int kValueText = 365;       // "Value: "
constexpr int kInputValueText = 366;  // "Input value: "
constexpr int kStateText = 367;
constexpr int kOnText = 268;
constexpr int kOffText = 269;
constexpr int kInvalidText = 381;
constexpr int kNoModemText = 385;
constexpr int kModemText = 386;
constexpr int kFirstInvalidWord = 256;
constexpr uint16_t kModemFlag = 0x0020;
constexpr int kRangeMin = 8;
constexpr int kRangeMax = 11;

// "#0.0": one decimal, at least one digit before the point, no "-0.0".
QString oneDecimal(double value) {
  // Rounding first turns -0.04 into round(-0.4) / 10 = -0.0, which compares equal to 0.0 and is
  // printed as "0.0".
  const double rounded = std::round(value * 10.0) / 10.0;
  return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 1);
}

}  // namespace

QString LiveValueText(const Project& project, const ProgramState& program, int ch, int word) {
  if (ch < 0 || ch >= kChannels) {
    return QString::fromLatin1(kUnknownInfo);
  }
  const int type = project.funcType(ch);
  const bool scaled = type == Vantrel_GeneralSensor || type == Vantrel_LuxMeter ||
                      type == Vantrel_WindMeter || type == Vantrel_TempMeter;
  const QString& label = program.text(scaled ? kValueText : kInputValueText);
  // Only 0..255 are values; 256 gives the label, a blank and the invalid text.
  if (word >= kFirstInvalidWord || word < 0) {
    return label + QLatin1Char(' ') + program.text(kInvalidText);
  }
  double value = word;
  if (type == Vantrel_LuxMeter) {
    // Logarithmic: word 0 gives 0.1, and word 128 gives 10^3 / 10 = 100.0.
    value = std::pow(10.0, 3.0 * word / 128.0) / 10.0;
  } else if (scaled) {
    const double low = Byte3toStr(project, ch, kRangeMin).toDouble();
    const double high = Byte3toStr(project, ch, kRangeMax).toDouble();
    // Linear from the range's low end to its high end: with 0 and 50, word 51 gives 50 * 51 / 255
    // = 10.0.
    value = (high - low) * word / 255.0 + low;
  }
  return label + oneDecimal(value);
}

QString LiveStateText(const ProgramState& program, bool on) {
  return program.text(kStateText) + program.text(on ? kOnText : kOffText);
}

QString ModemInfoText(const ProgramState& program, uint16_t deviceFlags, const QString& modemText) {
  if ((deviceFlags & kModemFlag) == 0) {
    return program.text(kNoModemText);
  }
  return program.text(kModemText) + QLatin1Char('\n') + QStringLiteral("IMEI :") + modemText;
}

}  // namespace hvx
