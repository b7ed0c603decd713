#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/LogicEditing.h"
#include "model/TextIds.h"
#include "reports/ReportPrimitives.h"
#include "reports/Reports.h"

#include <array>
#include <utility>

namespace hvx {
namespace {

constexpr double kTop = 1134;  // the logic rows start at 2.0 cm
constexpr double kPageRows = 27;
constexpr double kOutputX = 1247.4;
constexpr double kInput1X = 2097.9;
constexpr double kOperatorX = 2835;
constexpr double kInput2X = 3685.5;
constexpr double kNotesX = 4819.5;
constexpr double kHeadGap = 57;  // 1 mm between a column head and the next
constexpr int kLineLength = 55;
constexpr int kRestLength = 255;

constexpr double rowY(double row) { return kTop + layout::kRowPitch * row; }

}  // namespace

bool hasLogicToPrint(const Project& project) {
  for (int row = 0; row < kLogicRowsUsed; ++row) {
    if (field::Logic::isActive(project.LogicRows[row][field::Logic::LogicFlags])) {
      return true;
    }
  }
  return false;
}

std::array<QString, 8> logicDescriptionLines(const QString& description) {
  std::array<QString, 8> lines;
  QString rest = description;
  for (QString& line : lines) {
    qsizetype used = 0;
    while (used < rest.size() && line.size() < kLineLength) {
      const QChar c = rest[used++];
      if (c == QLatin1Char('\n')) {
        // The line break ends the line; a CR before it belongs to the break
        // and would print as a stray mark.
        if (line.endsWith(QLatin1Char('\r'))) {
          line.chop(1);
        }
        break;
      }
      line += c;
    }
    // A line break right after a full line ends that line: taken as the
    // start of the next one it would print an empty line the user never
    // typed.
    if (line.size() == kLineLength) {
      if (line.endsWith(QLatin1Char('\r')) && rest.mid(used, 1) == QStringLiteral("\n")) {
        line.chop(1);
        used += 1;
      } else if (rest.mid(used, 2) == QStringLiteral("\r\n")) {
        used += 2;
      } else if (rest.mid(used, 1) == QStringLiteral("\n")) {
        used += 1;
      }
    }
    rest = rest.mid(used, kRestLength);
  }
  return lines;
}

void M_PrintLogic(ReportSink& sink, const Project& project, const ProgramState& program,
                  const QDateTime& now) {
  ReportPrinter out(sink, project, program, now);
  int page = 0;
  double row = 37;
  for (int b = 0; b < field::Logic::kBlocks; ++b) {
    if (row >= kPageRows) {
      row = 0;
      out.startPage(++page, kTextLogicBlocks);
    }
    const auto lines = logicDescriptionLines(project.GroupTexts[b]);

    row += 0.8;
    out.SendToPrinter(kOutputX, rowY(row), 10, true,
                      out.text(kTextLogicBlock) + QStringLiteral("  :") + Str(b + 1));
    row += 0.9;
    // The heads of the narrow operand columns ("Eingang 1", "Indgang 1") are
    // wider than their column in some languages: they shrink to fit rather
    // than run into the next head.
    const std::array<std::pair<double, int>, 4> heads = {{{kOutputX, kTextOutput},
                                                          {kInput1X, kTextInput1},
                                                          {kOperatorX, kTextFunction},
                                                          {kInput2X, kTextInput2}}};
    const std::array<double, 4> nextX = {kInput1X, kOperatorX, kInput2X, kNotesX};
    for (size_t k = 0; k < heads.size(); ++k) {
      out.printWithin(heads[k].first, rowY(row), 9, false, nextX[k] - heads[k].first - kHeadGap,
                      out.text(heads[k].second));
    }
    out.SendToPrinter(kNotesX, rowY(row), 9, false, out.text(kTextNotes));

    for (int i = 0; i < field::Logic::kLinesPerBlock; ++i) {
      row += 0.75;
      const double y = rowY(row);
      const LogicRow& logic = project.LogicRows[field::Logic::rowIndex(b, i)];
      const int flags = logic[field::Logic::LogicFlags];
      const int op = field::Logic::operatorOf(flags);
      if (op != field::Logic::OpNone) {
        out.SendToPrinter(kOutputX, y, 9, true,
                          ChannelText(logic[field::Logic::LogicOut], 0, 0) + QStringLiteral(" ="));
        out.SendToPrinter(kInput1X, y, 9, true, ChannelText(logic[field::Logic::LogicIn1], flags, 1));
        out.SendToPrinter(kOperatorX, y, 9, true,
                          logic::operatorName(flags).leftJustified(3));  // "Or" printed as "Or "
        out.SendToPrinter(kInput2X, y, 9, true, ChannelText(logic[field::Logic::LogicIn2], flags, 2));
      } else {
        const QString none = QStringLiteral("  ---");
        for (double x : {kOutputX, kInput1X, kOperatorX, kInput2X}) {
          out.SendToPrinter(x, y, 9, true, none);
        }
      }
      // 55 capitals are wider than the room to the right edge: such a
      // line is cut short of it rather than run off the page.
      out.SendToPrinter(kNotesX, y, 9, false,
                        out.cutToFit(lines[static_cast<size_t>(i)], 9, false, kNotesX, layout::kRight));
    }
    row += 0.8;
    out.fullWidthBar(rowY(row));
  }
}

}  // namespace hvx
