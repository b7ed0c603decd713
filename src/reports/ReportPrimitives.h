#pragma once

// The drawing primitives every report shares: texts, icons by report icon
// number, the row of day icons, right alignment, filled bars and the page
// header. They draw through a ReportSink and read the project only.

#include "model/ProgramState.h"
#include "model/Project.h"
#include "reports/ReportSink.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

namespace hvx {

namespace layout {
// The page is laid out in centimetres at 567 twips a centimetre.
inline constexpr double kLeftRule = 1077.3;  // 1.9 cm: left margin rule, bars
inline constexpr double kLeftRuleRight = 1097.3;
inline constexpr double kRuleBottom = 15309;    // 27.0 cm
inline constexpr double kHeaderRuleTop = 1134;  // 2.0 cm
inline constexpr double kHeaderRuleBottom = 1166;
inline constexpr double kTextLeft = 1247.4;     // 2.2 cm
inline constexpr double kRight = 11056.5;       // 19.5 cm: right edge of every line
inline constexpr double kHeaderLine2 = 453.6;   // 0.8 cm
inline constexpr double kHeaderLine3 = 793.8;   // 1.4 cm
inline constexpr double kColumnHeads = 1360.8;  // 2.4 cm
inline constexpr double kRowTop = 1984.5;       // 3.5 cm: row 0 of the body
inline constexpr double kRowPitch = 396.9;      // 0.7 cm
inline constexpr double kBarHeight = 32;
inline constexpr double kIconSize = 300;
inline constexpr double kDayStep = 255;
constexpr double rowY(double row) { return kRowTop + kRowPitch * row; }
}  // namespace layout

// Every report title begins with the model family's name.
inline constexpr const char* kModelFamily = "HVX 20/HVX 21";

// Report icon numbers with a meaning of their own.
namespace icon {
inline constexpr int NoEvent = 64;
inline constexpr int EventBase = 64;  // + event flags / 64
inline constexpr int DayOff = 68;
inline constexpr int DayOn = 69;
inline constexpr int MatrixCell = 70;  // + GetMaster state
inline constexpr int RollerNone = 74;
inline constexpr int RollerMember = 75;
inline constexpr int RollerFree = 76;
inline constexpr int EventHead = 78;
inline constexpr int InputWithOption = 100;
inline constexpr int Master = 106;  // + 1 with week programs, + 2 flip-flop
inline constexpr int OutputLink = 111;
}  // namespace icon

// The picture a report icon number stands for; nothing for a number without
// one (64, 79..99, 101..105, 110, above 111, negative). Language slot 1 takes
// the alternative master pictures of 106..109.
std::optional<ReportIcon> reportIcon(int picno, int curLanguage);

// A whole number with one leading blank in the place of a positive sign.
QString Str(int n);
// n with at least `digits` digits, leading zeros.
QString formatDigits(int n, int digits);

// One print run: where it draws and what it reads.
class ReportPrinter {
 public:
  ReportPrinter(ReportSink& sink, const Project& project, const ProgramState& program, const QDateTime& now)
      : sink_(sink), project_(project), program_(program), now_(now) {}

  ReportSink& sink() { return sink_; }
  const Project& project() const { return project_; }
  const ProgramState& program() const { return program_; }
  const QString& text(int index) const { return program_.text(index); }

  void SendToPrinter(double x, double y, double fs, bool fed, const QString& t);
  // Text t ending at the right edge `edge`, measured as it is printed.
  void printRightAligned(double edge, double y, double fs, bool fed, const QString& t);
  // Text t at (x, y), at fs points or, where it would be wider than
  // `width`, at the largest half-point size below that fits (not below
  // kSmallestFitSize): a column head whose word is long in some language
  // must not run into the next column.
  void printWithin(double x, double y, double fs, bool fed, double width, const QString& t);
  static constexpr double kSmallestFitSize = 6;
  // The size printWithin prints at: fs, or the largest half-point size
  // below it (not below kSmallestFitSize) at which the widest of `texts` is
  // no wider than `width`. Texts that must keep one size between them (a
  // row of heads) are measured together.
  double sizeWithin(std::span<const QString> texts, double fs, bool fed, double width);
  double sizeWithin(const QString& t, double fs, bool fed, double width) {
    return sizeWithin(std::span<const QString>(&t, 1), fs, fed, width);
  }
  void ImageToPrinter(double x, double y, int picno);
  // Eight day icons from x, 255 twips apart; the leftmost is bit 7 of n.
  void DaysOfWeek(int n, double x, double y);
  // A filled black bar across the text width (1.9 cm to 19.5 cm).
  void fullWidthBar(double y, double height = layout::kBarHeight);
  // The frame and header block of the current page.
  void PrintPageHeadder(const QString& headtext, const QString& headpageno);

  // "HVX 20/HVX 21" and the report's title text.
  QString reportTitle(int titleText) const;
  // Text 300, ": " and Str(page).
  QString pageText(int page) const;
  // Begins page `page` (1 = the first, already open) and prints its header.
  void startPage(int page, int titleText);

  // The height of "Hg" below a 300-twip icon: a text printed this much lower
  // than an icon ends with it.
  double lowering(double pt);

  // t printed from x as it stands when it ends by `limit`; otherwise cut at
  // its end and marked with an ellipsis so that it does.
  QString cutToFit(const QString& t, double pt, bool bold, double x, double limit);

  // Data that must stay inside its column (a description, a channel range):
  // t at fs points, or smaller as sizeWithin gives it, and where even the
  // smallest size is too wide, cut with an ellipsis as well.
  struct Fitted {
    QString text;
    double pt;
  };
  Fitted fitWithin(const QString& t, double fs, bool fed, double width);

 private:
  ReportSink& sink_;
  const Project& project_;
  const ProgramState& program_;
  QDateTime now_;
};

// The first line of the project description as the header prints it: up to
// its first line break, at most 64 characters.
QString headerDescription(const QString& description);

}  // namespace hvx
