// The week-program reports: every clock channel with its four programs (and
// the holiday periods before the first), or every master with its matrix and
// programs and every roller master with its members and times.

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

constexpr double kPageRows = 36;
constexpr double kLineStep = 0.8;  // matrix, program and holiday lines
constexpr int kHolidayRows = 8;    // only the first eight periods are printed
// Rows compare in tenths; a small allowance keeps 0.8-steps exact enough.
constexpr double kRowEpsilon = 1e-6;

// Columns.
constexpr double kNameX = 1247.4;
constexpr double kIconX = 1984.5;
constexpr double kDescriptionX = 2948.4;
constexpr double kCellX = 3203.4;
constexpr double kCellStep = 255;
// The programs of a clock channel, and beside a master's matrix.
struct ProgramColumns {
  double on;
  double off;
  double days;  // the eighth day icon (holidays) stands at days + 7 * 255
};
constexpr ProgramColumns kClockColumns = {2948.4, 4082.4, 5216.4};
constexpr ProgramColumns kMasterColumns = {6350.4, 7484.4, 8618.4};
constexpr double kHolidayFromX = 5216.4;
constexpr double kHolidayToX = 6350.4;
constexpr double kRollerTextX = 7257.6;
constexpr double kRollerValueX = 9468.9;
constexpr double kDayHeadGap = 20;  // 1 pt between two day names

// Texts.

bool qualifies(int type, int kind) { return type == kind || (kind == Master && type == RollerMaster); }

bool hasChannelOfKind(const Project& project, int kind) {
  for (int ch = 0; ch <= project.lastChannel(); ++ch) {
    if (qualifies(project.funcType(ch), kind)) {
      return true;
    }
  }
  return false;
}

class ChannelTypeReport {
 public:
  ChannelTypeReport(ReportSink& sink, const Project& project, const ProgramState& program,
                    const QDateTime& now, int kind)
      : out_(sink, project, program, now), project_(project), kind_(kind) {}

  void print() {
    const int groups = (project_.lastChannel() + 1) / 8;
    int page = 0;
    row_ = 37;
    int ch = 0;
    while (ch <= project_.lastChannel()) {
      const int type = project_.funcType(ch);
      const int step = type == RollerMaster ? 2 : 1;
      // Only a channel that prints begins a page: one that is skipped would
      // otherwise leave a page with only the header on it.
      if (!qualifies(type, kind_)) {
        ch += step;
        continue;
      }
      if (row_ >= kPageRows - kRowEpsilon) {
        row_ = 0;
        startPage(++page);
      }
      d10_ = out_.lowering(10);
      d9_ = out_.lowering(9);
      const bool printed = type == RealTime ? clockEntry(ch)
                           : type == Master ? masterEntry(ch, groups)
                                            : rollerMasterEntry(ch, groups);
      if (printed) {
        ch += step;
      }
    }
  }

 private:
  static double y(double row) { return layout::rowY(row); }
  const QString& text(int index) const { return out_.text(index); }
  int element(int ch, int index) const { return project_.ChannelParams[ch][index]; }

  void startPage(int page) {
    out_.startPage(page, kind_ == RealTime ? kTextWeekPrograms : kTextMasterChannels);
    out_.SendToPrinter(kNameX, layout::kColumnHeads, 9, true, text(kTextChannel));
    out_.SendToPrinter(kDescriptionX, layout::kColumnHeads, 9, true, text(kTextDescription));
  }

  // An entry that does not fit below the current row goes whole to the next
  // page. At the top of a page every entry fits; the check keeps an odd
  // project from asking for page after page.
  bool fits(bool fitting) {
    if (fitting || row_ == 0) {
      return true;
    }
    row_ = kPageRows;
    return false;
  }

  void titleRow(double r, const QString& name, int iconNo, int ch) {
    out_.SendToPrinter(kNameX, y(r) + d10_, 10, false, name);
    out_.ImageToPrinter(kIconX, y(r), iconNo);
    out_.SendToPrinter(kDescriptionX, y(r) + d9_, 9, false, project_.ChannelDescription[ch]);
  }

  // A head centred above the icon whose left edge is iconX. The icons stand
  // 255 twips apart, closer than some two-letter day names are wide ("We" in
  // Arial 9 pt): left-aligned on the icons they would run into each other.
  void headAbove(double iconX, double r, const QString& t, double pt = 9) {
    const double width = out_.sink().textWidth(t, pt, false);
    out_.SendToPrinter(iconX + layout::kIconSize / 2 - width / 2, y(r), pt, false, t);
  }

  void programHeads(double r, const ProgramColumns& columns) {
    out_.SendToPrinter(columns.on, y(r), 9, false, text(kTextOn));
    out_.SendToPrinter(columns.off, y(r), 9, false, text(kTextOff));
    // Even centred, the widest day names ("We", "Hol") touch their
    // neighbours at 9 pt and read as one word ("SuHol"): the eight heads
    // share the largest size at which each keeps a point of room to the next.
    std::array<QString, 8> heads;
    for (int k = 0; k < 7; ++k) {
      heads[static_cast<size_t>(k)] = text(kTextMondayShort + k);
    }
    heads[7] = text(kTextHolidayShort);
    const double pt = out_.sizeWithin(heads, 9, false, layout::kDayStep - kDayHeadGap);
    for (int k = 0; k < 8; ++k) {
      headAbove(columns.days + layout::kDayStep * k, r, heads[static_cast<size_t>(k)], pt);
    }
  }

  // Program p of channel ch on row r; a time whose hour is unused leaves its
  // column empty.
  void programLine(int ch, int p, double r, const ProgramColumns& columns) {
    using namespace field::WeekProgram;
    const int base = field::WeekProgram::base(p);
    const auto time = [&](int hour) {
      return HexByte(element(ch, base + hour)) + QLatin1Char(':') + HexByte(element(ch, base + hour + 1));
    };
    if (element(ch, base + ProgOnHour) != kUnusedHour) {
      out_.SendToPrinter(columns.on, y(r) + d9_, 9, false, time(ProgOnHour));
    }
    if (element(ch, base + ProgOffHour) != kUnusedHour) {
      out_.SendToPrinter(columns.off, y(r) + d9_, 9, false, time(ProgOffHour));
    }
    out_.DaysOfWeek(element(ch, base + ProgDays), columns.days, y(r));
  }

  void holidayTable() {
    out_.SendToPrinter(kNameX, y(row_), 10, true, text(kTextHolidays));
    out_.SendToPrinter(kHolidayFromX, y(row_), 9, false, text(kTextFrom));
    out_.SendToPrinter(kHolidayToX, y(row_), 9, false, text(kTextTo));
    for (int p = 0; p < kHolidayRows; ++p) {
      row_ += kLineStep;
      const auto& settings = project_.GeneralSettings;
      const int at = gs::holiday(p);
      const bool unused = settings[at + gs::HolidayStartMonth] == 0;
      const auto date = [&](int month, int day) {
        return unused ? QStringLiteral("--.--")
                      : HexByte(settings[at + month]) + QLatin1Char(':') + HexByte(settings[at + day]);
      };
      out_.SendToPrinter(kHolidayFromX, y(row_), 9, false, date(gs::HolidayStartMonth, gs::HolidayStartDay));
      out_.SendToPrinter(kHolidayToX, y(row_), 9, false, date(gs::HolidayEndMonth, gs::HolidayEndDay));
    }
    row_ += kLineStep;
    out_.fullWidthBar(y(row_));
    row_ += 1;
  }

  bool clockEntry(int ch) {
    if (!holidaysPrinted_) {
      holidaysPrinted_ = true;
      holidayTable();
    }
    const double r = row_;
    if (!fits(r + 6.4 < kPageRows - kRowEpsilon)) {
      return false;
    }
    titleRow(r, Num_2_Channel(ch), RealTime, ch);
    programHeads(r + 1, kClockColumns);
    for (int p = 0; p < field::WeekProgram::kPrograms; ++p) {
      programLine(ch, p, r + 2 + kLineStep * p, kClockColumns);
    }
    out_.fullWidthBar(y(r + 5.4));
    row_ = r + 6.4;
    return true;
  }

  void digitsRow(double r) {
    for (int k = 0; k < 8; ++k) {
      headAbove(kCellX + kCellStep * k, r, QString::number(k + 1));
    }
  }

  void groupLetter(double r, int g) {
    out_.SendToPrinter(kDescriptionX, y(r) + d9_, 9, false, QString(QLatin1Char(static_cast<char>('A' + g))));
  }

  bool masterEntry(int ch, int groups) {
    const double r = row_;
    const bool programs = element(ch, field::Master::UseRealtime) == 1;
    // The bar stands below the matrix, or below the programs where they
    // reach further down (16 and 24 channels); the entry must fit to it.
    const double barRow = programs && project_.lastChannel() < 31 ? r + 5.4 : r + 2 + kLineStep * groups;
    if (!fits(barRow + 0.2 <= kPageRows + kRowEpsilon)) {
      return false;
    }
    const int iconNo = icon::Master + (element(ch, field::Master::UseRealtime) != 0 ? 1 : 0) +
                       (element(ch, field::Master::MasterFF) != 0 ? 2 : 0);
    titleRow(r, Num_2_Channel(ch), iconNo, ch);
    digitsRow(r + 1);
    if (programs) {
      programHeads(r + 1, kMasterColumns);
    }
    for (int g = 0; g < groups; ++g) {
      const double m = r + 2 + kLineStep * g;
      groupLetter(m, g);
      for (int j = 0; j < 8; ++j) {
        out_.ImageToPrinter(kCellX + kCellStep * j, y(m),
                            icon::MatrixCell + GetMaster(project_, 8 * g + j, ch));
      }
    }
    if (programs) {
      for (int p = 0; p < field::WeekProgram::kPrograms; ++p) {
        programLine(ch, p, r + 2 + kLineStep * p, kMasterColumns);
      }
    }
    out_.fullWidthBar(y(barRow));
    row_ = barRow + 1;
    return true;
  }

  bool rollerMasterEntry(int ch, int groups) {
    using namespace field::RollerMaster;
    const double r = row_;
    const double barRow = r + 2 + kLineStep * groups;
    if (!fits(barRow + 0.2 <= kPageRows + kRowEpsilon)) {
      return false;
    }
    titleRow(r, Num_2_Channel(ch) + QStringLiteral(" - ") + Num_2_Channel(ch + 1), RollerMaster, ch);
    out_.SendToPrinter(kRollerTextX, y(r) + d9_, 9, false,
                       text(element(ch, RmSequential) != 0 ? kTextSequentially : kTextSimultaneously));
    digitsRow(r + 1);
    out_.SendToPrinter(kRollerTextX, y(r + 1), 9, false, text(kTextRunTime));
    out_.SendToPrinter(
        kRollerValueX, y(r + 1), 9, false,
        formatDigits(element(ch, RmRunTime), 3) + QStringLiteral("  ") + text(kTextSecondsColumn));
    for (int g = 0; g < groups; ++g) {
      const double m = r + 2 + kLineStep * g;
      groupLetter(m, g);
      for (int j = 0; j < 8; j += 2) {
        const int state = GetRmSt(project_, ch, (8 * g + j) / 2);
        const int iconNo = state == 3 ? icon::RollerMember : state == 0 ? icon::RollerFree : icon::RollerNone;
        out_.ImageToPrinter(kCellX + kCellStep * j, y(m), iconNo);
      }
    }
    out_.SendToPrinter(kRollerTextX, y(r + 2) + d9_, 9, false,
                       text(kTextReverseDelay) + QStringLiteral(" :"));
    out_.SendToPrinter(
        kRollerValueX, y(r + 2) + d9_, 9, false,
        formatDigits(element(ch, RmReverseTime), 4) + QStringLiteral("  ") + text(kTextSecondsColumn));
    out_.fullWidthBar(y(barRow));
    row_ = barRow + 1;
    return true;
  }

  ReportPrinter out_;
  const Project& project_;
  int kind_;
  double row_ = 0;
  double d10_ = 0;
  double d9_ = 0;
  bool holidaysPrinted_ = false;
};

}  // namespace

void PrintChTypeReport(ReportSink& sink, const Project& project, const ProgramState& program,
                       const QDateTime& now, int kind) {
  ChannelTypeReport(sink, project, program, now, kind).print();
}

bool hasRealtimeToPrint(const Project& project) { return hasChannelOfKind(project, RealTime); }
bool hasMastersToPrint(const Project& project) { return hasChannelOfKind(project, Master); }

void M_Print_Realtime(ReportSink& sink, const Project& project, const ProgramState& program,
                      const QDateTime& now) {
  PrintChTypeReport(sink, project, program, now, RealTime);
}

void M_Print_Master(ReportSink& sink, const Project& project, const ProgramState& program,
                    const QDateTime& now) {
  PrintChTypeReport(sink, project, program, now, Master);
}

}  // namespace hvx
