#include "model/Encodings.h"

#include "model/ChannelFields.h"
#include "model/GeneralSettings.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace hvx {
namespace {

// The largest magnitude three signed-tenths elements hold: 2^23 - 1 tenths.
constexpr int64_t kMaxTenths = field::Vantrel::kMaxTenths;

// Letters of the special groups 128, 136, .. 200; codes from 208 have none.
constexpr char kSpecialGroupLetters[] = "XYZWQRTUSV";
constexpr int kFirstSpecialCode = 128;
constexpr int kFirstDashedCode = 208;

// Elements first..first+count-1 of a record exist.
bool isElementRun(int first, int count) { return first >= 0 && first + count <= kRecordElements; }

int element(const Project& project, int ch, int index) { return project.ChannelParams[ch][index] & 255; }

QString hexDigits(int value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

// Prefix of a logic input's mode (mode 1: input 1, mode 2: input 2).
QString inputModePrefix(int flags, int mode) {
  const int modeBits = mode == 1   ? (flags & field::Logic::kIn1ModeMask)
                       : mode == 2 ? (flags & field::Logic::kIn2ModeMask)
                                   : -1;
  if (modeBits < 0) {
    return {};
  }
  // Both masks put their values in the same order: none, "--", "/ ", "\ ".
  const auto& modes = mode == 1 ? field::Logic::kIn1Modes : field::Logic::kIn2Modes;
  static constexpr const char* kPrefixes[] = {"  ", "--", "/ ", "\\ "};
  for (size_t i = 0; i < modes.size(); ++i) {
    if (modes[i] == modeBits) {
      return QString::fromLatin1(kPrefixes[i]);
    }
  }
  return {};
}

}  // namespace

// Accepts an optional sign, digits and at most one decimal separator, which
// may be a point or a comma whatever the locale (people type either, and the
// lux meter page itself shows "0,1"); blanks around the number are ignored.
// No grouping separators, no exponent.
std::optional<TypedTenths> parseTenths(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
    negative = t[i] == QLatin1Char('-');
    ++i;
  }
  int64_t wholeTenths = 0;  // integer part * 10 + first decimal, capped above kMaxTenths
  bool tooLarge = false;
  int digits = 0;
  int decimals = 0;
  int roundingDigit = 0;
  bool restNonZero = false;
  bool afterSeparator = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
      if (afterSeparator) {
        return std::nullopt;
      }
      afterSeparator = true;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      return std::nullopt;
    }
    const int d = c.unicode() - '0';
    ++digits;
    if (!afterSeparator) {
      wholeTenths = wholeTenths * 10 + d * 10;
      if (wholeTenths > kMaxTenths * 10) {
        tooLarge = true;
        wholeTenths = kMaxTenths * 10;
      }
      continue;
    }
    ++decimals;
    if (decimals == 1) {
      wholeTenths += d;
    } else if (decimals == 2) {
      roundingDigit = d;
      restNonZero = restNonZero || d != 0;
    } else {
      restNonZero = restNonZero || d != 0;
    }
  }
  if (digits == 0) {
    return std::nullopt;
  }
  TypedTenths result;
  QString normalised = t;
  normalised.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  result.value = normalised.toDouble(&ok);
  if (!ok) {
    // "5." and ".5" are numbers to the user; toDouble agrees, so this is a guard only.
    return std::nullopt;
  }
  result.fits = !tooLarge && (wholeTenths < kMaxTenths || (wholeTenths == kMaxTenths && !restNonZero));
  const int64_t rounded = wholeTenths + (roundingDigit >= 5 ? 1 : 0);
  result.tenths = negative ? -rounded : rounded;
  return result;
}

QString Num_2_Channel(int n) {
  if (!isChannel(n)) {
    return QStringLiteral("---");
  }
  return QString(QLatin1Char(static_cast<char>('A' + n / 8))) + QLatin1Char(static_cast<char>('1' + n % 8));
}

QString HexByte(int value) { return hexDigits(value & 0xFF, 2); }

QString HexWord(int value) { return hexDigits(value & 0xFFFF, 4); }

QString ChannelText(int code, int flags, int mode) {
  QString text = inputModePrefix(flags, mode);
  if (code >= kFirstSpecialCode) {
    const int group = ((code & 248) - kFirstSpecialCode) / 8;
    if (code < kFirstDashedCode && group >= 0 && group < 10) {
      text += QLatin1Char(kSpecialGroupLetters[group]);
    }
    if (code > kFirstDashedCode) {
      text = QStringLiteral("-----");
    }
  } else {
    text += QLatin1Char(static_cast<char>('A' + (code & 120) / 8));
  }
  text += QLatin1Char(static_cast<char>('1' + (code & 7)));
  return text;
}

namespace {

// The channel within its group (0..7) that a digit key 1..8 of the main
// keyboard or the keypad names; -1 for any other key.
int channelInGroupOfKey(int keyCode) {
  for (const int one : {key::Digit0 + 1, key::Numpad0 + 1}) {
    if (keyCode >= one && keyCode < one + 8) {
      return keyCode - one;
    }
  }
  return -1;
}

}  // namespace

int Channel_KeyIn(int value, int keyCode) {
  if (key::clearsEntry(keyCode)) {
    return NoChannel;
  }
  if (keyCode >= key::A && keyCode <= key::P) {  // the group, A..P
    return (keyCode - key::A) * 8 + (value & 7);
  }
  const int digit = channelInGroupOfKey(keyCode);
  if (digit < 0) {
    return value;
  }
  // A digit has no group to go with while the value is "no channel" (or any
  // code from 208): the reference stays empty instead of becoming 249..255.
  if (value < 0 || value >= kFirstDashedCode) {
    return NoChannel;
  }
  return digit + (value & 248);
}

QString Byte3toStr(const Project& project, int ch, int indx) {
  if (!isChannel(ch) || !isElementRun(indx, 3)) {
    return {};
  }
  const int high = element(project, ch, indx);
  const int magnitude =
      (high & 127) * 65536 + element(project, ch, indx + 1) * 256 + element(project, ch, indx + 2);
  // A zero with the sign bit set is still shown as 0.0.
  const bool negative = (high & 128) != 0 && magnitude != 0;
  return QStringLiteral("%1%2.%3")
      .arg(negative ? QStringLiteral("-") : QString())
      .arg(magnitude / 10)
      .arg(magnitude % 10);
}

StoreResult Num_3Bytes(Project& project, int ch, int val, int startIndex) {
  if (!isChannel(ch) || !isElementRun(startIndex, 3)) {
    return {};
  }
  const int64_t magnitude = std::llabs(static_cast<int64_t>(val));
  if (magnitude > kMaxTenths) {
    return {};
  }
  const auto [high, mid, low] = field::Vantrel::tenthsElements(val);
  ChannelRecord& record = project.ChannelParams[ch];
  StoreResult result;
  result.accepted = true;
  result.changed =
      record[startIndex] != high || record[startIndex + 1] != mid || record[startIndex + 2] != low;
  record[startIndex] = high;
  record[startIndex + 1] = mid;
  record[startIndex + 2] = low;
  return result;
}

StoreResult CheckRmin(Project& project, int ch, const QString& text, double maxNumval) {
  const std::optional<TypedTenths> typed = parseTenths(text);
  if (!typed || !(std::abs(typed->value) < maxNumval) || !typed->fits) {
    return {};
  }
  return Num_3Bytes(project, ch, static_cast<int>(typed->tenths), field::Vantrel::RangeMin);
}

StoreResult CheckRmax(Project& project, int ch, const QString& text, double minNumVal, double maxNumval) {
  const std::optional<TypedTenths> typed = parseTenths(text);
  if (!typed || !(std::abs(typed->value) < maxNumval) || !typed->fits || !std::isfinite(minNumVal)) {
    return {};
  }
  // Compared as stored: a maximum that rounds to the minimum's tenths would
  // leave an empty range.
  const int64_t minTenths = std::llround(minNumVal * 10.0);
  if (typed->tenths <= minTenths) {
    return {};
  }
  return Num_3Bytes(project, ch, static_cast<int>(typed->tenths), field::Vantrel::RangeMax);
}

int GetMaster(const Project& project, int n, int kanal) {
  if (!isChannel(n) || !isChannel(kanal)) {
    return 0;
  }
  if (!canBeMasterTarget(project.ChannelParams[n][field::FuncType])) {
    return 0;
  }
  const BlockRecord& block = project.ChannelBlock[kanal];
  const uint8_t mask = field::Block::planeMask(n);
  const bool a = (block[field::Block::PlaneA + field::Block::planeByte(n)] & mask) != 0;
  const bool b = (block[field::Block::PlaneB + field::Block::planeByte(n)] & mask) != 0;
  if (!b) {
    return 3;
  }
  return a ? 2 : 1;
}

void PutMasterOf(Project& project, int kanal, int n, int v) {
  if (!isChannel(n) || !isChannel(kanal) || v < 1 || v > 3) {
    return;
  }
  BlockRecord& block = project.ChannelBlock[kanal];
  const uint8_t mask = field::Block::planeMask(n);
  uint8_t& a = block[field::Block::PlaneA + field::Block::planeByte(n)];
  uint8_t& b = block[field::Block::PlaneB + field::Block::planeByte(n)];
  const auto set = [mask](uint8_t& byte, bool on) {
    byte = static_cast<uint8_t>(on ? (byte | mask) : (byte & ~mask));
  };
  set(a, v == 2);
  set(b, v != 3);
}

int GetRmSt(const Project& project, int chx, int indx) {
  if (!isChannel(chx) || indx < 0 || indx >= field::Block::kRollerSlaves) {
    return -1;
  }
  if (project.ChannelParams[2 * indx][field::FuncType] != RollerBlind) {
    return -1;
  }
  const uint8_t mask = field::Block::slaveMask(indx);
  const uint8_t byte = project.ChannelBlock[chx][field::Block::slaveByte(indx)];
  return (byte & mask) == mask ? 3 : 0;
}

void PutRmSt(Project& project, int chx, int indx, int activate) {
  if (!isChannel(chx) || indx < 0 || indx >= field::Block::kRollerSlaves) {
    return;
  }
  const uint8_t mask = field::Block::slaveMask(indx);
  uint8_t& byte = project.ChannelBlock[chx][field::Block::slaveByte(indx)];
  byte = static_cast<uint8_t>(activate == 0 ? (byte & ~mask) : (byte | mask));
}

void PutExchBit(Project& project, int kanal, int st) {
  if (!isChannel(kanal)) {
    return;
  }
  uint8_t& byte = project.GeneralSettings[gs::ExchangeMask + kanal / 8];
  const uint8_t mask = field::Block::planeMask(kanal);
  byte = static_cast<uint8_t>(st == 1 ? (byte | mask) : (byte & ~mask));
}

int ThreeByteSeconds(const Project& project, int ch, int ofs) {
  if (!isChannel(ch) || !isElementRun(ofs + 1, 3)) {
    return 0;
  }
  return element(project, ch, ofs + 3) * 65536 + element(project, ch, ofs + 2) * 256 +
         element(project, ch, ofs + 1);
}

namespace {
Hms splitSeconds(int s) { return Hms{s / 3600, (s % 3600) / 60, s % 60}; }
}  // namespace

Hms SekToTimer(const Project& project, int of1) {
  return splitSeconds(ThreeByteSeconds(project, project.CurChannel, of1));
}

QString GetTimerChTid(const Project& project, int ch, int ofs) {
  const Hms t = splitSeconds(ThreeByteSeconds(project, ch, ofs));
  return twoDigits(t.hours) + QLatin1Char(':') + twoDigits(t.minutes) + QLatin1Char(':') +
         twoDigits(t.seconds);
}

QString longDateWithoutWeekday(const QLocale& locale, const QDate& date) {
  // The weekday comes first from the language texts; the long date form of
  // most locales starts with it too ("Monday, 4 March 2024"), so it is taken
  // out of the form with the separator that follows it.
  QString format = locale.dateFormat(QLocale::LongFormat);
  static const QRegularExpression weekdayField(QStringLiteral("d{4}[,.]?\\s*|\\s*,?\\s*d{4}"));
  format.remove(weekdayField);
  return locale.toString(date, format.trimmed());
}

QString GetTimeNow(const ProgramState& program, const QDateTime& now) {
  // Weekday texts count 1 = Sunday .. 7 = Saturday; Qt counts from Monday.
  const int weekday = now.date().dayOfWeek() % 7 + 1;
  const QString date = longDateWithoutWeekday(QLocale::system(), now.date());
  const QTime time = now.time();
  return program.text(kTextWeekdayBase + weekday) + QStringLiteral("  ") + date + QStringLiteral("  ") +
         twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

}  // namespace hvx
