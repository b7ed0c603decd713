// The page header, the icon table and the row of day icons every report uses.

#include "ReportFixture.h"

#include "model/Encodings.h"

#include <optional>

namespace hvx::test {
namespace {

using Kind = RecordingSink::Kind;

class HeaderTest : public ReportTest {
 protected:
  void printHeader(int page = 1) {
    // Prints only the page header, with report title 259 and the given page number, on a fresh
    // ReportPrinter over the fixture data.
    ReportPrinter out(sink, project, program, now);
    out.PrintPageHeadder(out.reportTitle(259), out.pageText(page));
  }
};

TEST_F(HeaderTest, RulesTextsPositionsSizesAndWeights) {
  project.GroupTexts[8] = QStringLiteral("Boiler house");
  printHeader();

  const auto bars = sink.ops(Kind::Bar);
  // bars[0] is the 32-twip top rule at y 1134 across the body. bars[1] is a 20-twip-wide vertical
  // rule from y 0 to 15309 at the left margin.
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_DOUBLE_EQ(bars[0].x, 1077.3);
  EXPECT_DOUBLE_EQ(bars[0].y, 1134);
  EXPECT_DOUBLE_EQ(bars[0].x2, 11056.5);
  EXPECT_DOUBLE_EQ(bars[0].y2, 1166);
  EXPECT_DOUBLE_EQ(bars[1].x, 1077.3);
  EXPECT_DOUBLE_EQ(bars[1].y, 0);
  EXPECT_DOUBLE_EQ(bars[1].x2, 1097.3);
  EXPECT_DOUBLE_EQ(bars[1].y2, 15309);

  const QString time = GetTimeNow(program, now);
  // The default device line is text 19, device number 1, a channel count of 128, then text 258.
  const QString device = QStringLiteral("t19 1 -  128  t258");
  struct Expected {
    QString text;
    double x;  // left edge, or the right edge for right-aligned texts
    bool rightAligned;
    double y;
    double pt;
    bool bold;
  };
  const Expected table[] = {
      {QStringLiteral("HVX 20/HVX 21 t259"), 1247.4, false, 0, 12, true},
      {QStringLiteral("t300:  1"), 11056.5, true, 0, 12, true},
      {QStringLiteral("t1: Plant.x16"), 1247.4, false, 453.6, 10, true},
      {time, 11056.5, true, 453.6, 10, true},
      {QStringLiteral("Boiler house"), 1247.4, false, 793.8, 10, false},
      {device, 11056.5, true, 793.8, 10, false},
  };
  // Exactly six texts, in pairs on y 0, 453.6 and 793.8. Each pair is left-aligned at 1247.4 and
  // right-aligned to 11056.5.
  ASSERT_EQ(sink.texts(), (QStringList{table[0].text, table[1].text, table[2].text, table[3].text,
                                       table[4].text, table[5].text}));
  for (const Expected& e : table) {
    SCOPED_TRACE(e.text.toStdString());
    const auto& op = textOp(e.text);
    EXPECT_DOUBLE_EQ(e.rightAligned ? sink.rightEdge(op) : op.x, e.x);
    EXPECT_DOUBLE_EQ(op.y, e.y);
    EXPECT_EQ(op.pt, e.pt);
    EXPECT_EQ(op.bold, e.bold);
  }
}

TEST_F(HeaderTest, DeviceLineFollowsTheDeviceNumberAndChannelCount) {
  project.GeneralSettings[gs::DeviceNumber] = 12;
  project.GeneralSettings[gs::LastChannel] = 15;
  printHeader();
  // The channel count is LastChannel + 1: 15 prints 16.
  EXPECT_NE(sink.findText(QStringLiteral("t19 12 -  16  t258")), nullptr);
}

TEST_F(HeaderTest, PageTextsOfPagesNineAndTenEndAtTheSameEdge) {
  printHeader(9);
  // "  9" and "  10" differ in width, yet both right edges stay at 11056.5.
  const double edge9 = sink.rightEdge(textOp(QStringLiteral("t300:  9")));
  sink = RecordingSink();
  printHeader(10);
  const double edge10 = sink.rightEdge(textOp(QStringLiteral("t300:  10")));
  EXPECT_DOUBLE_EQ(edge9, 11056.5);
  EXPECT_DOUBLE_EQ(edge10, 11056.5);
}

TEST_F(HeaderTest, DescriptionPrintsItsFirstLineOfAtMost64Characters) {
  const QString hundred = QString(100, QLatin1Char('x'));
  QString crAt70 = QString(70, QLatin1Char('y'));
  crAt70 += QStringLiteral("\r\nrest");
  const struct {
    QString description;
    QString printed;
  } cases[] = {
      {QStringLiteral("First line\r\nSecond line"), QStringLiteral("First line")},
      {QStringLiteral("Typed here\nSecond line"), QStringLiteral("Typed here")},
      {hundred, hundred.left(64)},
      {crAt70, crAt70.left(64)},
      {QString(), QString()},
  };
  // Text 4 is the description: its first line up to CR LF or LF, cut to 64 characters. A CR at
  // position 70 is past that cut, and an empty description prints an empty text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description.toStdString());
    project.GroupTexts[8] = c.description;
    sink = RecordingSink();
    printHeader();
    EXPECT_EQ(sink.texts().at(4), c.printed);
  }
}

// A 64-character description or a long file name beside a long device line
// or date is cut short of it instead of running through it; short ones stay
// whole.
TEST_F(HeaderTest, LeftTextsEndBeforeTheRightAlignedTextOfTheirLine) {
  // Long labels, a 44-character title and a 64-character description force both left texts to be
  // cut.
  program.Texts[19] = QStringLiteral("Device number on the field bus");
  program.Texts[1] = QStringLiteral("Project file of this configuration");
  program.ProjectTitle = QString(40, QLatin1Char('P')) + QStringLiteral(".x16");
  project.GroupTexts[8] = QString(64, QLatin1Char('D'));
  printHeader();
  const QStringList texts = sink.texts();
  ASSERT_EQ(texts.size(), 6);
  const auto ops = sink.ops(Kind::Text);
  // Ops 2 and 3 form the project-file line, and ops 4 and 5 the description and device line.
  for (const auto& [left, right] : {std::pair{2, 3}, std::pair{4, 5}}) {
    SCOPED_TRACE(left);
    const auto& l = ops[static_cast<size_t>(left)];
    const auto& r = ops[static_cast<size_t>(right)];
    EXPECT_DOUBLE_EQ(l.x, 1247.4);
    EXPECT_DOUBLE_EQ(sink.rightEdge(r), 11056.5);
    // A cut left text ends at least 170.1 twips before its right-hand neighbour starts, and ends
    // with an ellipsis (U+2026) while keeping its start.
    EXPECT_LE(sink.rightEdge(l), r.x - 170.1 + 1e-9);
    EXPECT_TRUE(l.text.endsWith(QChar(0x2026))) << l.text.toStdString();
  }
  EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Project file of this")));
  EXPECT_TRUE(texts[4].startsWith(QStringLiteral("DDDDDDDDDD")));

  // With the usual texts nothing is cut.
  program.Texts[19] = QStringLiteral("t19");
  program.Texts[1] = QStringLiteral("t1");
  program.ProjectTitle = QStringLiteral("Plant.x16");
  sink = RecordingSink();
  printHeader();
  EXPECT_EQ(sink.texts().at(2), QStringLiteral("t1: Plant.x16"));
  EXPECT_EQ(sink.texts().at(4), QString(64, QLatin1Char('D')));
}

TEST_F(HeaderTest, EmptyProjectTitlePrintsTheLabelAlone) {
  program.ProjectTitle.clear();
  printHeader();
  // An empty title still prints the label and colon.
  EXPECT_EQ(sink.texts().at(2), QStringLiteral("t1: "));
}

// The icon table, written out independently: what each number prints in
// language slot 1 and in any other slot.
std::optional<ReportIcon> expectedIcon(int n, bool slot1) {
  // Numbers 0 to 63 and 65 to 78 map to Image2 at the same index. Of 79 and above, only 100, 106
  // to 109 and 111 print, with 106 to 109 depending on slot 1.
  if ((n >= 0 && n <= 63) || (n >= 65 && n <= 78)) {
    return ReportIcon{n, IconStore::Image2, n};
  }
  switch (n) {
    case 100: return ReportIcon{n, IconStore::Image3, 0};
    case 106: return slot1 ? ReportIcon{n, IconStore::Image3, 5} : ReportIcon{n, IconStore::Image2, 7};
    case 107: return slot1 ? ReportIcon{n, IconStore::Image3, 6} : ReportIcon{n, IconStore::Image3, 7};
    case 108: return slot1 ? ReportIcon{n, IconStore::Image4, 5} : ReportIcon{n, IconStore::Image4, 0};
    case 109: return slot1 ? ReportIcon{n, IconStore::Image4, 6} : ReportIcon{n, IconStore::Image4, 7};
    case 111: return ReportIcon{n, IconStore::Image3, 1};
    default: return std::nullopt;
  }
}

TEST_F(ReportTest, IconTableInBothLanguageSlots) {
  // Slots 0 and 2 must match each other, since only slot 1 differs. The range -1 to 120 includes
  // numbers that print nothing, such as -1, 64, 110 and 120.
  for (int slot : {0, 1, 2}) {
    program.CurLanguage = static_cast<uint8_t>(slot);
    for (int n = -1; n <= 120; ++n) {
      SCOPED_TRACE(QStringLiteral("slot %1 icon %2").arg(slot).arg(n).toStdString());
      sink = RecordingSink();
      ReportPrinter(sink, project, program, now).ImageToPrinter(100, 200, n);
      const auto icons = sink.ops(Kind::Icon);
      const auto expected = expectedIcon(n, slot == 1);
      // An icon is drawn once at the given x and y, or not at all.
      ASSERT_EQ(icons.size(), expected ? 1u : 0u);
      if (expected) {
        EXPECT_EQ(icons[0].icon, *expected);
        EXPECT_EQ(icons[0].x, 100);
        EXPECT_EQ(icons[0].y, 200);
      }
    }
  }
}

TEST_F(ReportTest, DaysOfWeekPutsBitSevenLeftmost) {
  const struct {
    int mask;
    std::array<int, 8> icons;
  } cases[] = {
      {0, {68, 68, 68, 68, 68, 68, 68, 68}},
      {128, {69, 68, 68, 68, 68, 68, 68, 68}},
      {255, {69, 69, 69, 69, 69, 69, 69, 69}},
      {0x101, {68, 68, 68, 68, 68, 68, 68, 69}},  // bits above 7 are ignored
  };
  // A set bit prints icon 69 and a clear bit 68, with bit 7 leftmost; the icons are 255 twips
  // apart, so the eighth is 1785 right of the first. In 0x101, bit 0 lights the rightmost icon and
  // bit 8 changes nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    sink = RecordingSink();
    ReportPrinter(sink, project, program, now).DaysOfWeek(c.mask, 5216.4, 700);
    const auto icons = sink.ops(Kind::Icon);
    ASSERT_EQ(icons.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
      EXPECT_EQ(icons[k].icon.number, c.icons[k]);
      EXPECT_DOUBLE_EQ(icons[k].x, 5216.4 + 255.0 * static_cast<double>(k));
      EXPECT_DOUBLE_EQ(icons[k].y, 700);
    }
    EXPECT_DOUBLE_EQ(icons[7].x, 5216.4 + 1785);
  }
}

}  // namespace
}  // namespace hvx::test
