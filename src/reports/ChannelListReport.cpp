// The channel list: one entry for every channel (or range of channels) from
// A1 up to the last channel in use, with its type and event icons, its two
// description lines and the settings that matter for its function type.

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "model/TextIds.h"
#include "reports/ReportPrimitives.h"
#include "reports/Reports.h"

#include <algorithm>
#include <array>

namespace hvx {
namespace {

constexpr double kPageRows = 32;

// Columns.
constexpr double kNameX = 1247.4;
constexpr double kTypeX = 1984.5;
constexpr double kEventX = 2438.1;
constexpr double kDescriptionX = 2948.4;
constexpr double kLabelX = 7257.6;
constexpr double kValueRight = 10035.9;   // 17.7 cm
constexpr double kValue2Right = 11056.5;  // 19.5 cm
constexpr double kRangeTextGap = 170.1;   // 0.3 cm
constexpr double kLabelGap = 113.4;       // 2 mm between a label and its value
constexpr double kNameGap = 28.35;        // 0.5 mm between a name and the type icon

// Texts.

// What an entry prints, by function type.
enum class Entry : uint8_t {
  ChannelLine,   // the channel line alone
  Input,         // 0
  Output,        // 1
  Basic2,        // 2
  Timer,         // 3, 4, 5
  Master,        // 7
  Detector,      // 8, 9, 14, 15, 19, 20
  ArmInput,      // 10, 11
  SirenTime,     // 12, 17, 22, 37
  CallOut,       // 13, 18, 23
  ResetTime,     // 16, 21
  Motion,        // 25
  Counter,       // 26
  TimeOnBus,     // 30
  Multiplexer,   // 31
  IsaDetector,   // 32, 33
  RollerBlind,   // 40
  RollerMaster,  // 42
  Analogue,      // 48..51
};

struct EntryRule {
  Entry entry;
  int step;  // channels the entry covers; 0: the counter range decides
};

constexpr std::array<EntryRule, 64> makeEntryTable() {
  std::array<EntryRule, 64> table{};
  table.fill({Entry::ChannelLine, 1});
  const auto set = [&table](std::initializer_list<int> types, Entry entry, int step = 1) {
    for (int type : types) {
      table[static_cast<size_t>(type)] = {entry, step};
    }
  };
  set({0}, Entry::Input);
  set({1}, Entry::Output);
  set({2}, Entry::Basic2);
  set({3, 4, 5}, Entry::Timer);
  set({7}, Entry::Master);
  set({8, 9, 14, 15, 19, 20}, Entry::Detector);
  set({10, 11}, Entry::ArmInput);
  set({12, 17, 22, 37}, Entry::SirenTime);
  set({13, 18, 23}, Entry::CallOut);
  set({16, 21}, Entry::ResetTime);
  set({25}, Entry::Motion);
  set({26}, Entry::Counter, 0);
  set({30}, Entry::TimeOnBus, 16);
  set({31}, Entry::Multiplexer, 4);
  set({32, 33}, Entry::IsaDetector);
  set({40}, Entry::RollerBlind, 2);
  set({42}, Entry::RollerMaster, 2);
  set({48, 49, 50, 51}, Entry::Analogue);
  return table;
}
constexpr std::array<EntryRule, 64> kEntries = makeEntryTable();

EntryRule ruleOf(int type) {
  return type >= 0 && type < static_cast<int>(kEntries.size()) ? kEntries[static_cast<size_t>(type)]
                                                               : EntryRule{Entry::ChannelLine, 1};
}

// The byte of GeneralSettings a siren, call-out or reset entry shows.
int alarmByte(int type) {
  switch (type) {
    case 12: return gs::IntruderSirenTime;
    case 17: return gs::WaterSirenTime;
    case 22: return gs::SmokeSirenTime;
    case 37: return gs::IsaSirenTime;
    case 13: return gs::IntruderCallOutDelay;
    case 18: return gs::WaterCallOutTime;
    case 23: return gs::SmokeCallOutTime;
    case 16: return gs::WaterResetTime;
    case 21: return gs::SmokeResetTime;
    default: return -1;
  }
}

// The two parts of the multiplexer text: inputs (MuxCount + 1) and delay
// (2 to the power MuxDelay), each cut from its fixed string; a value past
// the string's end gives nothing.
QString fixedPart(const char* table, int index, int width) {
  const QString all = QLatin1String(table);
  const qsizetype at = static_cast<qsizetype>(index) * width;
  return index < 0 || at >= all.size() ? QString() : all.mid(at, width);
}

class ChannelList {
 public:
  ChannelList(ReportSink& sink, const Project& project, const ProgramState& program, const QDateTime& now)
      : out_(sink, project, program, now), project_(project) {}

  void print() {
    d10_ = out_.lowering(10);
    d9_ = out_.lowering(9);
    int ch = 0;
    int page = 0;
    r_ = kPageRows;
    while (ch <= project_.lastChannel()) {
      if (r_ >= kPageRows) {
        r_ = 0;
        startPage(++page);
      }
      descriptions(ch);
      ch += printEntry(ch);
      r_ += 1;
    }
  }

 private:
  double y() const { return layout::rowY(r_); }
  const QString& text(int index) const { return out_.text(index); }
  int element(int ch, int index) const { return project_.ChannelParams[ch][index]; }
  int setting(int byte) const { return project_.GeneralSettings[byte]; }

  void startPage(int page) {
    out_.startPage(page, kTextChannelList);
    const double top = layout::kColumnHeads;
    out_.SendToPrinter(kNameX, top, 9, true, text(kTextChannel));
    out_.ImageToPrinter(kEventX, top, icon::EventHead);
    out_.SendToPrinter(kDescriptionX, top, 9, true, text(kTextDescription));
    out_.SendToPrinter(kLabelX, top, 9, true, text(kTextSettings));
  }

  void subLine() { r_ += 0.5; }

  // The description lines of the entry's first channel, ranges included.
  // A long line in wide capitals is set smaller (and cut where even that is
  // too wide) so that it ends before the settings column.
  void descriptions(int ch) {
    const double room = kLabelX - kLabelGap - kDescriptionX;
    const auto first = out_.fitWithin(project_.ChannelDescription[ch], 9, true, room);
    out_.SendToPrinter(kDescriptionX, y(), first.pt, true, first.text);
    firstLineEnd_ = first.text.isEmpty() ? kDescriptionX
                                         : kDescriptionX + out_.sink().textWidth(first.text, first.pt, true);
    const auto second =
        out_.fitWithin(isChannel(ch) ? project_.ChannelDescription2[ch] : QString(), 8, false, room);
    out_.SendToPrinter(kDescriptionX, y() + 2 * d9_, second.pt, false, second.text);
  }

  // A channel name or range, set smaller where it would reach the type icon
  // (a range of wide letters, "M1 - N8"); it keeps the icons' bottom line.
  void name(const QString& t) {
    const auto fitted = out_.fitWithin(t, 10, false, kTypeX - kNameGap - kNameX);
    out_.SendToPrinter(kNameX, y() + (fitted.pt == 10 ? d10_ : out_.lowering(fitted.pt)), fitted.pt, false,
                       fitted.text);
  }
  QString range(int first, int last) const {
    return Num_2_Channel(first) + QStringLiteral(" - ") + Num_2_Channel(last);
  }

  void channelLine(int ch, int typeIcon) {
    name(Num_2_Channel(ch));
    out_.ImageToPrinter(kTypeX, y(), typeIcon);
    out_.ImageToPrinter(kEventX, y(), icon::EventBase + project_.ChannelEventFlags[ch] / 64);
  }

  void label(const QString& t) { out_.SendToPrinter(kLabelX, y() + d9_, 9, false, t); }
  // A value right-aligned on 17.7 cm; its unit runs on to the right.
  void value(const QString& v, const QString& unit = {}) {
    const double x = kValueRight - out_.sink().textWidth(v, 9, false);
    out_.SendToPrinter(x, y() + d9_, 9, false, v + unit);
  }
  void value2(const QString& v) { out_.printRightAligned(kValue2Right, y() + d9_, 9, false, v); }
  // A label and the value it names on one line. The value is data and
  // prints whole; a label too long for the room before it (a long language
  // text beside a wide number, "Grænseværdier, inverteret 1" before
  // "-9999.9") steps down in half points until it ends short of the value.
  void labelled(const QString& l, const QString& v, const QString& unit = {}) {
    const double valueLeft = kValueRight - out_.sink().textWidth(v, 9, false);
    const double pt = out_.sizeWithin(l, 9, false, valueLeft - kLabelGap - kLabelX);
    out_.SendToPrinter(kLabelX, y() + (pt == 9 ? d9_ : out_.lowering(pt)), pt, false, l);
    value(v, unit);
  }
  void labelled(int labelText, const QString& v, const QString& unit = {}) {
    labelled(text(labelText), v, unit);
  }

  QString unit(const char* gap, int unitText) const { return QLatin1String(gap) + text(unitText); }

  // Prints the entry of channel ch; returns the channels it covers.
  int printEntry(int ch) {
    const int type = project_.funcType(ch);
    const EntryRule rule = ruleOf(type);
    switch (rule.entry) {
      case Entry::ChannelLine: channelLine(ch, type); break;
      case Entry::Input:
        channelLine(ch, element(ch, field::BasicOption) != 0 ? icon::InputWithOption : type);
        break;
      case Entry::Output:
        if (element(ch, field::BasicOption) != 0) {
          channelLine(ch, icon::OutputLink);
          value(formatDigits(element(ch, field::LinkNet), 2) + QStringLiteral(" / ") +
                ChannelText(element(ch, field::LinkChannel), 0, 0));
        } else {
          channelLine(ch, type);
        }
        break;
      case Entry::Basic2:
        channelLine(ch, type);
        if (element(ch, field::BasicOption) != 0) {
          label(text(kTextUseInIntruderAlarm));
        }
        break;
      case Entry::Timer:
        channelLine(ch, type);
        labelled(kTextOnDelay, GetTimerChTid(project_, ch, field::Timer::OnTimeOffset), unit("  ", kTextHms));
        subLine();
        labelled(kTextOffDelay, GetTimerChTid(project_, ch, field::Timer::OffTimeOffset),
                 unit("  ", kTextHms));
        subLine();
        labelled(kTextEnabledByChannel, Num_2_Channel(element(ch, field::Timer::StartChannel)));
        break;
      case Entry::Master:
        channelLine(ch, element(ch, field::Master::UseRealtime) != 0 ? icon::Master + 1 : type);
        break;
      case Entry::Detector:
        channelLine(ch, type);
        labelled(kTextDisableChannel, ChannelText(element(ch, field::DisableChannel), 0, 0));
        break;
      case Entry::ArmInput:
        channelLine(ch, type);
        labelled(kTextArmingDelay, formatDigits(setting(gs::IntruderArmDelay), 3),
                 unit(" ", kTextAlarmSeconds));
        subLine();
        labelled(kTextDisarmTime, formatDigits(setting(gs::IntruderDisarmTime), 3),
                 unit(" ", kTextAlarmSeconds));
        break;
      case Entry::SirenTime: {
        channelLine(ch, type);
        const int time = setting(alarmByte(type));
        // An endless ISA siren shows as on its settings page.
        const QString shown = type == Isa_Siren && time == gs::IsaSirenEndless
                                  ? QStringLiteral("\u00BB\u00BB\u00BB")
                                  : formatDigits(time, 3);
        labelled(kTextSirenTime, shown, unit(" ", kTextSeconds));
        break;
      }
      case Entry::CallOut:
        channelLine(ch, type);
        labelled(kTextCallOutDelay, Str(setting(alarmByte(type))), unit(" ", kTextSeconds));
        break;
      case Entry::ResetTime:
        channelLine(ch, type);
        labelled(kTextResetTime, Str(setting(alarmByte(type))), unit(" ", kTextSeconds));
        break;
      case Entry::Motion:
        channelLine(ch, type);
        labelled(kTextOffDelay, GetTimerChTid(project_, ch, field::Motion::MotionTimeOffset),
                 unit("  ", kTextHms));
        if (element(ch, field::Motion::UseForAlarm) != 0) {
          subLine();
          label(text(kTextIntruderAlarm));
          subLine();
          labelled(kTextDetectionPulses, formatDigits(element(ch, field::Motion::DetectPulses), 3));
        }
        break;
      case Entry::Counter: return counterRange(ch);
      case Entry::TimeOnBus:
        name(range(ch, ch + rule.step - 1));
        out_.ImageToPrinter(kTypeX, y(), type);
        rangeText(ch, text(kTextTimeOnBus));
        break;
      case Entry::Multiplexer:
        name(range(ch, ch + rule.step - 1));
        out_.ImageToPrinter(kTypeX, y(), type);
        rangeText(ch, text(kTextMultiplexer));
        out_.SendToPrinter(kLabelX, y() + d9_, 9, false, multiplexerText());
        break;
      case Entry::IsaDetector:
        channelLine(ch, type);
        labelled(kTextDisableChannel, ChannelText(element(ch, field::Isa::DisableChannel), 0, 0));
        subLine();
        labelled(kTextOnDelay, formatDigits(element(ch, field::Isa::OnDelay), 3),
                 unit(" ", kTextAlarmSeconds));
        break;
      case Entry::RollerBlind: rollerBlind(ch); break;
      case Entry::RollerMaster:
        name(range(ch, ch + 1));
        out_.ImageToPrinter(kTypeX, y(), type);
        break;
      case Entry::Analogue: analogue(ch); break;
    }
    return rule.step;
  }

  int counterRange(int ch) {
    const int mode = setting(gs::CounterMode);
    const bool known = mode >= 1 && mode <= 4;
    const int span = known ? gs::kCounterChannels[static_cast<size_t>(mode)] : 1;
    name(known ? range(ch, ch + span - 1) : Num_2_Channel(ch) + QStringLiteral(" - "));
    out_.ImageToPrinter(kTypeX, y(), Counter);
    rangeText(ch, text(kTextCountersAndMultiplexer));
    return span;
  }

  // The text that names a range of reserved channels. It stands lowered
  // to the icons' bottom line in the description column; the first channel
  // of the range keeps its descriptions (reserving channels leaves them),
  // and where it has any the text follows the first description line on its
  // line instead of printing across both. It ends before the settings
  // column as the descriptions do; where a long first line leaves it no
  // room, it takes the empty second line.
  void rangeText(int ch, const QString& t) {
    const QString& first = project_.ChannelDescription[ch];
    const bool secondEmpty = project_.ChannelDescription2[ch].isEmpty();
    const auto within = [this, &t](double x) {
      return out_.fitWithin(t, 9, false, std::max(0.0, kLabelX - kLabelGap - x));
    };
    if (first.isEmpty()) {
      // Alone it stands on the icons' bottom line; beside a second line
      // alone, in the first line's place above it.
      const auto fitted = within(kDescriptionX);
      const double lowered = fitted.pt == 9 ? d9_ : out_.lowering(fitted.pt);
      out_.SendToPrinter(kDescriptionX, y() + (secondEmpty ? lowered : 0), fitted.pt, false, fitted.text);
      return;
    }
    const double x = firstLineEnd_ + kRangeTextGap;
    const auto fitted = within(x);
    if (fitted.text != t && secondEmpty) {
      const auto below = within(kDescriptionX);
      out_.SendToPrinter(kDescriptionX, y() + 2 * d9_, below.pt, false, below.text);
      return;
    }
    out_.SendToPrinter(x, y(), fitted.pt, false, fitted.text);
  }

  QString multiplexerText() const {
    return text(kTextInputs) + QStringLiteral(": ") +
           fixedPart(" 1 2 3 4 5 6 7 8 910111213141516", setting(gs::MuxCount), 2) + QStringLiteral("   ") +
           text(kTextDelay) + QStringLiteral(": ") +
           fixedPart("  1  2  4  8 16 32 64128", setting(gs::MuxDelay), 3);
  }

  void rollerBlind(int ch) {
    name(range(ch, ch + 1));
    out_.ImageToPrinter(kTypeX, y(), RollerBlind);
    labelled(kTextRunTime, Str(element(ch, field::Roller::RollTime)), unit("  ", kTextAlarmSeconds));
    subLine();
    // Read as the roller page reads it, and at least the shortest time the
    // controller runs.
    const int reverse = std::max(field::Roller::kReverseTimeMin,
                                 field::Roller::reverseTime(element(ch, field::Roller::ReverseTimeHigh),
                                                            element(ch, field::Roller::ReverseTimeLow)));
    labelled(kTextReverseTime, formatDigits(reverse, 4), unit("  ", kTextMs));
    if (element(ch, field::Roller::WithSlats) > 0) {
      subLine();
      label(text(kTextWithSlats));
    }
    const int priority = element(ch, field::Roller::PriorityChannel);
    if (priority != NoChannel) {
      subLine();
      labelled(text(kTextPriority) + QStringLiteral("  ") +
                   text(element(ch, field::Roller::PriorityDir) < 1 ? kTextUp : kTextDown),
               ChannelText(priority, 0, 0));
    }
  }

  void analogue(int ch) {
    using namespace field::Vantrel;
    channelLine(ch, project_.funcType(ch));
    const int flags = element(ch, VantrelFlags);
    const int disable = element(ch, DisableChannel);
    if (disable != NoChannel) {
      labelled(kTextDisableChannel, ChannelText(disable, 0, 0));
      subLine();
    }
    labelled(text(kTextRange), Byte3toStr(project_, ch, RangeMin));
    value2(Byte3toStr(project_, ch, RangeMax));
    const QString limits = text((flags & Invert) != 0 ? kTextLimitsInverted : kTextLimits);
    subLine();
    labelled(limits + QStringLiteral(" 1"), Byte3toStr(project_, ch, Lim1Low));
    value2(Byte3toStr(project_, ch, Lim1High));
    if ((flags & SecondLimits) != 0) {
      const int enable = element(ch, Enable2Channel);
      if (enable != NoChannel) {
        subLine();
        labelled(kTextEnabledByChannel, ChannelText(enable, 0, 0));
      }
      subLine();
      labelled(limits + QStringLiteral(" 2"), Byte3toStr(project_, ch, Lim2Low));
      value2(Byte3toStr(project_, ch, Lim2High));
    }
  }

  ReportPrinter out_;
  const Project& project_;
  double r_ = 0;
  double firstLineEnd_ = 0;  // where the entry's first description line ends
  double d10_ = 0;
  double d9_ = 0;
};

}  // namespace

void M_Print_ChList(ReportSink& sink, const Project& project, const ProgramState& program,
                    const QDateTime& now) {
  ChannelList(sink, project, program, now).print();
}

}  // namespace hvx
