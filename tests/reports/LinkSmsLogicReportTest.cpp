// The link, SMS and logic reports on the recording sink.

#include "ReportFixture.h"

#include "model/ChannelFields.h"
#include "support/ShippedTexts.h"

#include <algorithm>
#include <vector>

namespace hvx::test {
namespace {

using Kind = RecordingSink::Kind;

// ---------------------------------------------------------------------------
// Link report

class LinkReportTest : public ReportTest {
 protected:
  // Fills entries 0 to count-1 of channel ch with links to net `net` (default 5), member (e + 10)
  // % 128, so entry 0 points at member 10 (printed "05/B3" below) and members stay within 0..127
  // for any count.
  void giveLinks(int ch, int count, int net = 5) {
    for (int e = 0; e < count; ++e) {
      project.ChannelLinks[ch][e] = field::Link::makeEntry(net, (e + 10) % 128);
    }
  }
  // Appends the link report to the current sink, so every test that prints twice first replaces
  // sink with a fresh RecordingSink.
  void print() { M_Print_Reflist(sink, project, program, now); }
};

// The default project holds no link entries, so the first check is the empty case.
TEST_F(LinkReportTest, NothingToPrintWithoutLinks) {
  EXPECT_FALSE(hasLinksToPrint(project));
  // Links beyond the channel count do not count.
  project.GeneralSettings[gs::LastChannel] = 15;
  giveLinks(16, 1);
  EXPECT_FALSE(hasLinksToPrint(project));
  // Channel 15 is the last channel counted when LastChannel is 15, so one link there is enough.
  giveLinks(15, 1);
  EXPECT_TRUE(hasLinksToPrint(project));
}

// Links go eight to a printed line, so lines = ceil(links / 8): 8 links give 1 line, 9 give 2, 17
// give 3 (8, 8, 1).
TEST_F(LinkReportTest, LinesOfEightLinks) {
  const struct {
    int links;
    int lines;
  } cases[] = {{1, 1}, {8, 1}, {9, 2}, {17, 3}, {32, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.links);
    // Clearing the links and the sink per case keeps the entries and ops of earlier cases from
    // adding up.
    project.ChannelLinks = {};
    giveLinks(3, c.links);
    sink = RecordingSink();
    print();
    ASSERT_EQ(sink.pageCount(), 1);
    const auto& name = textOp(QStringLiteral("A4"));
    EXPECT_DOUBLE_EQ(name.y, row(0));
    EXPECT_EQ(name.pt, 10);
    const auto texts = sink.ops(Kind::Text);
    // Header (6), column heads (2), name, links.
    ASSERT_EQ(texts.size(), 9u + static_cast<size_t>(c.links));
    for (int e = 0; e < c.links; ++e) {
      // The links follow those nine texts, so link e is text 9 + e.
      const auto& link = texts[9 + static_cast<size_t>(e)];
      // Link e goes to column e % 8, 850.5 twips apart from 2948.4, on line e / 8; for example
      // link 9 lands at x 3798.9 on row(1).
      EXPECT_DOUBLE_EQ(link.x, 2948.4 + 850.5 * (e % 8));
      EXPECT_DOUBLE_EQ(link.y, row(e / 8));
      EXPECT_EQ(link.pt, 10);
      EXPECT_FALSE(link.bold);
    }
    // The thin bar one row below the last line.
    const auto bars = sink.ops(Kind::Bar);
    // The first two bars are the page header's rules, so bars[2] is the report's own closing bar.
    ASSERT_EQ(bars.size(), 3u);
    // The closing bar sits at row(lines), 16 twips high, spanning the same 1077.3 to 11056.5 as
    // the header's top rule.
    EXPECT_DOUBLE_EQ(bars[2].y, row(c.lines));
    EXPECT_DOUBLE_EQ(bars[2].y2 - bars[2].y, 16);
    EXPECT_DOUBLE_EQ(bars[2].x, 1077.3);
    EXPECT_DOUBLE_EQ(bars[2].x2, 11056.5);
  }
}

TEST_F(LinkReportTest, LinkTextsAndNetZeroAsThirtyTwo) {
  project.ChannelLinks[0][0] = field::Link::makeEntry(5, 10);    // 05/B3
  project.ChannelLinks[0][1] = field::Link::makeEntry(32, 127);  // net bits 0
  project.ChannelLinks[0][2] = 0x8000 | 3;                       // used, net field 0
  print();
  // Index 6 skips the six header texts. The column heads t252 and t412 and the name A1 follow,
  // then the three links, of which the last two print net 32.
  const QStringList texts = sink.texts();
  EXPECT_EQ(texts.mid(6),
            (QStringList{QStringLiteral("t252"), QStringLiteral("t412"), QStringLiteral("A1"),
                         QStringLiteral("05/B3"), QStringLiteral("32/P8"), QStringLiteral("32/A4")}));
  EXPECT_EQ(texts[0], QStringLiteral("HVX 20/HVX 21 t411"));
  // The links column head is bold 9 pt, starting at the first link column's x of 2948.4.
  const auto& head = textOp(QStringLiteral("t412"));
  EXPECT_DOUBLE_EQ(head.x, 2948.4);
  EXPECT_DOUBLE_EQ(head.y, 1360.8);
  EXPECT_EQ(head.pt, 9);
  EXPECT_TRUE(head.bold);
}

// Channels between 0, 100 and 127 have no links and print nothing. A block takes its lines plus
// half a row: A1 (1 line) ends at 1.5, where M5 starts. M5 (2 lines) takes 2.5 rows, so P8 stands
// at row 4.
TEST_F(LinkReportTest, ChannelsWithoutLinksLeaveNoSpace) {
  giveLinks(0, 1);
  giveLinks(100, 9);
  giveLinks(127, 1);
  print();
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("A1")).y, row(0));
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("M5")).y, row(1.5));
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("P8")).y, row(1.5 + 2.5));
}

TEST_F(LinkReportTest, PageBreakLeavesNoEmptyPage) {
  // 22 channels of one link fill rows 0..33; channels without links after
  // them must not open a page holding only the header.
  for (int ch = 0; ch < 22; ++ch) {
    giveLinks(ch, 1);
  }
  print();
  // The 22 blocks of 1.5 rows end at row 33. Every channel after them has no links, so the report
  // stays on one page.
  EXPECT_EQ(sink.pageCount(), 1);
  // Channel 21 is the last block with links: 21 × 1.5 = 31.5.
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("C6")).y, row(31.5));  // no fit test

  // A channel with links after them opens page 2 at row 0.
  giveLinks(90, 1);
  sink = RecordingSink();
  print();
  ASSERT_EQ(sink.pageCount(), 2);
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("L3"), 1).y, row(0));
  // Page 2 repeats the header with page text "t300:  2" and the column head t252.
  EXPECT_NE(sink.findText(QStringLiteral("t300:  2"), 1), nullptr);
  EXPECT_NE(sink.findText(QStringLiteral("t252"), 1), nullptr);
}

// ---------------------------------------------------------------------------
// SMS report

class SmsReportTest : public ReportTest {
 protected:
  // GeneralTexts 0 to 8 become "n0" to "n8", so each printed phone number or password names its
  // slot.
  SmsReportTest() {
    for (int k = 0; k < 9; ++k) {
      project.GeneralTexts[k] = QStringLiteral("n%1").arg(k);
    }
    project.SmsIdText = QStringLiteral("Pump station");
  }
  void print() { M_Print_Sms(sink, project, program, now); }
  // Gives the top of the last bar, or -1 when no bar was drawn, so a missing bar fails the
  // position checks instead of indexing an empty list.
  double barTop() {
    const auto bars = sink.ops(Kind::Bar);
    return bars.empty() ? -1 : bars.back().y;
  }
};

TEST_F(SmsReportTest, BothDialInOptionsOff) {
  print();
  EXPECT_EQ(sink.pageCount(), 1);
  // Header texts 2 to 5 hold the time and the device line, so they are taken from the sink itself.
  // With the defaults, neither the password part nor the restricted-numbers part appears.
  EXPECT_EQ(
      sink.texts(),
      (QStringList{QStringLiteral("HVX 20/HVX 21 t210"), QStringLiteral("t300: 1")} + sink.texts().mid(2, 4) +
       QStringList{QStringLiteral("t211"), QStringLiteral("t253"), QStringLiteral("1 : n0"),
                   QStringLiteral("t214"), QStringLiteral("t215"), QStringLiteral("2 : n1"),
                   QStringLiteral("3 : n2"), QStringLiteral("t319"), QStringLiteral("4 : n3"),
                   QStringLiteral("Pump station")}));
  const auto& id = textOp(QStringLiteral("Pump station"));
  EXPECT_DOUBLE_EQ(id.x, 4819.5);
  EXPECT_DOUBLE_EQ(id.y, 1360.8 + 4 * 396.9);
  // 963.9 = 680.4 + 283.5: the dial-in offset used in the next test plus the gap to the bar.
  EXPECT_NEAR(barTop() - id.y, 963.9, 1e-9);
  const auto bar = sink.ops(Kind::Bar).back();
  EXPECT_NEAR(bar.y2 - bar.y, 32, 1e-9);
  EXPECT_TRUE(textOp(QStringLiteral("t319")).bold);
  EXPECT_FALSE(textOp(QStringLiteral("1 : n0")).bold);
}

TEST_F(SmsReportTest, EachOptionOnAndOff) {
  // dialIn is the first row of the dial-in section, 680.4 below the id line. Each case's end is
  // the lowest text printed there. The restricted list reaches dialIn + 4 × 396.9 = dialIn +
  // 1587.6, which outweighs the password's 567 when both are on.
  const double idLine = 1360.8 + 4 * 396.9;
  const double dialIn = idLine + 680.4;
  const struct {
    int method, password, restricted;
    double end;  // bar top minus 283.5
  } cases[] = {
      {0, 0, 0, dialIn},       {1, 0, 0, dialIn},          {2, 0, 0, dialIn},
      {0, 1, 0, dialIn + 567}, {0, 0, 1, dialIn + 1587.6}, {1, 1, 1, dialIn + 1587.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.method).arg(c.password).arg(c.restricted).toStdString());
    project.GeneralSettings[gs::DialOutMethod] = static_cast<uint8_t>(c.method);
    project.GeneralSettings[gs::DialInPasswordOn] = static_cast<uint8_t>(c.password);
    project.GeneralSettings[gs::DialInRestricted] = static_cast<uint8_t>(c.restricted);
    // A response time is set in every case, so whether it prints depends only on the method.
    project.GeneralSettings[gs::SmsResponseTime] = 7;
    sink = RecordingSink();
    print();
    EXPECT_NEAR(barTop(), c.end + 283.5, 1e-9);
    // The method: text 216 for any value but 0; the response time only for 1.
    EXPECT_NE(sink.findText(program.text(c.method != 0 ? 216 : 215)), nullptr);
    EXPECT_EQ(sink.findText(QStringLiteral("t317")) != nullptr, c.method == 1);
    EXPECT_EQ(sink.findText(QStringLiteral(" 7 t61")) != nullptr, c.method == 1);
    if (c.method == 1) {
      // The response time sits at x 7257.6 on the third info row, 1360.8 + 2 × 396.9.
      EXPECT_DOUBLE_EQ(textOp(QStringLiteral(" 7 t61")).x, 7257.6);
      EXPECT_DOUBLE_EQ(textOp(QStringLiteral(" 7 t61")).y, 1360.8 + 2 * 396.9);
    }
    // The password in clear, in the middle column.
    EXPECT_EQ(sink.findText(QStringLiteral("n8")) != nullptr, c.password != 0);
    if (c.password != 0) {
      // The password head and its value n8 share the middle column at 4819.5, one row apart,
      // starting at dialIn.
      EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t213")).x, 4819.5);
      EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t213")).y, dialIn);
      EXPECT_DOUBLE_EQ(textOp(QStringLiteral("n8")).y, dialIn + 396.9);
    }
    EXPECT_EQ(sink.findText(QStringLiteral("t212")) != nullptr, c.restricted != 0);
    if (c.restricted != 0) {
      // The restricted head and numbers n4 to n7 stand in the left column at 1247.4, one 396.9 row
      // apart, so n7 ends at the case's end.
      EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t212")).x, 1247.4);
      EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t212")).y, dialIn);
      for (int k = 0; k < 4; ++k) {
        const auto& number = textOp(QStringLiteral("n%1").arg(4 + k));
        EXPECT_DOUBLE_EQ(number.x, 1247.4);
        EXPECT_DOUBLE_EQ(number.y, dialIn + 396.9 * (k + 1));
      }
    }
  }
}

TEST_F(SmsReportTest, EmptyNumbersPrintTheirLabelAlone) {
  project.GeneralTexts[0].clear();
  print();
  // An emptied number still prints its "1 : " label.
  EXPECT_NE(sink.findText(QStringLiteral("1 : ")), nullptr);
}

// ---------------------------------------------------------------------------
// Logic report

class LogicReportTest : public ReportTest {
 protected:
  void print() { M_PrintLogic(sink, project, program, now); }
  // Stores output, input 1, input 2 and flags, in that order, into one LogicRows entry.
  void setRow(int row, int out, int in1, int in2, int flags) {
    project.LogicRows[row] = {out, in1, in2, flags};
  }
  // The logic report's own grid starts at 2.0 cm.
  static double logicRow(double r) { return 1134 + 396.9 * r; }
};

TEST_F(LogicReportTest, AnyRowWithFlagsCountsAsContent) {
  EXPECT_FALSE(hasLogicToPrint(project));
  // Flag 32 alone, with no operator bits, is already enough.
  setRow(1, 0, 0, 0, 32);  // a mode, no operator
  EXPECT_TRUE(hasLogicToPrint(project));
}

TEST_F(LogicReportTest, EightBlocksOnExactlyTwoPages) {
  setRow(1, 3, 9, 130, 4 | 32 | 16);  // And, input modes "--"
  // One active row is enough for all eight blocks to print. Four blocks fit a page at 8.5-row
  // steps, so there are exactly two pages.
  print();
  ASSERT_EQ(sink.pageCount(), 2);
  EXPECT_NE(sink.findText(QStringLiteral("t300:  1"), 0), nullptr);
  EXPECT_NE(sink.findText(QStringLiteral("t300:  2"), 1), nullptr);
  EXPECT_EQ(sink.texts(0).at(0), QStringLiteral("HVX 20/HVX 21 t10"));
  const double starts[] = {0, 8.5, 17, 25.5};
  for (int b = 0; b < 8; ++b) {
    SCOPED_TRACE(b);
    // Block b is searched on page b / 4. Its title stands 0.8 rows into its block, so block 6 is
    // at logicRow(9.3) on page 1.
    const auto& title = textOp(QStringLiteral("t90  :") + Str(b + 1), b / 4);
    EXPECT_DOUBLE_EQ(title.y, logicRow(starts[b % 4] + 0.8));
    EXPECT_EQ(title.pt, 10);
    EXPECT_TRUE(title.bold);
  }
  // Bars under every block, four a page besides the header's two rules.
  EXPECT_EQ(sink.ops(Kind::Bar, 0).size(), 6u);
  EXPECT_EQ(sink.ops(Kind::Bar, 1).size(), 6u);
  // The last bar of page 0 is at logicRow(34) = 14628.6, after four blocks of 8.5 rows.
  EXPECT_NEAR(sink.ops(Kind::Bar, 0).back().y, logicRow(34), 1e-9);

  // Block 1's rows: heads at +1.7, lines 0.75 apart.
  const QStringList texts = sink.texts(0);
  const qsizetype head = texts.indexOf(QStringLiteral("t94"));
  ASSERT_GE(head, 0);
  // The heads, in column order, are for the output, input 1, the operator, input 2 and the note,
  // matching the order of the row texts below.
  EXPECT_EQ(texts.mid(head, 5),
            (QStringList{QStringLiteral("t94"), QStringLiteral("t91"), QStringLiteral("t93"),
                         QStringLiteral("t92"), QStringLiteral("t95")}));
  // Line 0 is empty: four "  ---" and an empty note; line 1 is the active row.
  EXPECT_EQ(texts.mid(head + 5, 10),
            (QStringList{QStringLiteral("  ---"), QStringLiteral("  ---"), QStringLiteral("  ---"),
                         QStringLiteral("  ---"), QString(), QStringLiteral("A4 ="), QStringLiteral("--B2"),
                         QStringLiteral("And"), QStringLiteral("--X3"), QString()}));
  const auto ops = sink.ops(Kind::Text, 0);
  const auto& output = ops[static_cast<size_t>(head + 10)];
  EXPECT_DOUBLE_EQ(output.x, 1247.4);
  EXPECT_DOUBLE_EQ(output.y, logicRow(0.8 + 0.9 + 0.75 * 2));
  EXPECT_TRUE(output.bold);
  EXPECT_EQ(output.pt, 9);
  // The other four texts of the line take the column x's 2097.9, 2835, 3685.5 and 4819.5. The
  // note, unlike the output, is not bold.
  EXPECT_DOUBLE_EQ(ops[static_cast<size_t>(head + 11)].x, 2097.9);
  EXPECT_DOUBLE_EQ(ops[static_cast<size_t>(head + 12)].x, 2835);
  EXPECT_DOUBLE_EQ(ops[static_cast<size_t>(head + 13)].x, 3685.5);
  EXPECT_DOUBLE_EQ(ops[static_cast<size_t>(head + 14)].x, 4819.5);
  EXPECT_FALSE(ops[static_cast<size_t>(head + 14)].bold);
}

// "Eingang 1" and "Indgang 1" are wider than the input 1 column: they would
// run into the operator column's head.
TEST_F(LogicReportTest, ColumnHeadsStayInTheirColumnsInEveryLanguage) {
  setRow(0, 0, 1, 2, 4);
  for (const char* language : {"English", "Deutsch", "Dansk"}) {
    SCOPED_TRACE(language);
    // Loading replaces the "t<number>" texts with a shipped language's. The assert stops the test
    // if the texts cannot be loaded.
    ASSERT_TRUE(loadShippedTexts(program, QLatin1String(language)));
    sink = RecordingSink();
    print();
    const auto ops = sink.ops(Kind::Text, 0);
    const auto first =
        std::find_if(ops.begin(), ops.end(), [&](const auto& op) { return op.text == program.text(94); });
    ASSERT_NE(first, ops.end());
    // The five ops starting at text 94 are taken as the heads, which relies on the heads being
    // recorded one after another.
    const std::vector<RecordingSink::Op> heads(first, first + 5);
    const double columns[] = {1247.4, 2097.9, 2835, 3685.5, 4819.5};
    for (size_t k = 0; k < heads.size(); ++k) {
      SCOPED_TRACE(heads[k].text.toStdString());
      EXPECT_DOUBLE_EQ(heads[k].x, columns[k]);
      EXPECT_DOUBLE_EQ(heads[k].y, first->y);
      // A head may shrink down to 6 pt to fit. Its measured right edge must stay left of the next
      // column's x; the last head has no neighbour to check.
      EXPECT_GE(heads[k].pt, 6);
      EXPECT_LE(heads[k].pt, 9);
      if (k + 1 < heads.size()) {
        EXPECT_LT(sink.rightEdge(heads[k]), columns[k + 1]);
      }
    }
    // A head that fits keeps its 9 points.
    EXPECT_EQ(heads[0].pt, 9);
    EXPECT_EQ(heads[4].pt, 9);
  }
}

TEST_F(LogicReportTest, OperatorNamesAndRowsWithoutOperator) {
  // Flags 4, 8 and 12 select And, "Or " (padded to three characters) and Xor.
  setRow(0, 0, 1, 2, 4);
  setRow(1, 0, 1, 2, 8);
  setRow(2, 0, 1, 2, 12);
  setRow(3, 0, 1, 2, 32 | 128);  // modes but no operator
  print();
  const QStringList texts = sink.texts(0);
  EXPECT_TRUE(texts.contains(QStringLiteral("And")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Or ")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Xor")));
  // Row 3 counts as active but prints dashes; 64 rows of which 3 have
  // operators.
  EXPECT_EQ(texts.count(QStringLiteral("  ---")) + sink.texts(1).count(QStringLiteral("  ---")), 4 * 61);
}

// Lines break after 55 characters or at a CR LF or LF, with empty lines kept between breaks;
// unused slots stay empty strings. The last case shows 500 characters giving five lines of 55 and
// one of 35.
TEST_F(LogicReportTest, DescriptionSplits) {
  const QString sixty = QString(55, QLatin1Char('a')) + QStringLiteral("bbbbb");
  const struct {
    QString description;
    std::array<QString, 8> lines;
  } cases[] = {
      {sixty, {QString(55, QLatin1Char('a')), QStringLiteral("bbbbb")}},
      {QStringLiteral("0123456789\nnext line"), {QStringLiteral("0123456789"), QStringLiteral("next line")}},
      {QStringLiteral("0123456789\r\nnext"), {QStringLiteral("0123456789"), QStringLiteral("next")}},
      // A break right after a full line adds no empty line.
      {QString(55, QLatin1Char('c')) + QStringLiteral("\nnext"),
       {QString(55, QLatin1Char('c')), QStringLiteral("next")}},
      {QString(55, QLatin1Char('c')) + QStringLiteral("\r\nnext\n\nlast"),
       {QString(55, QLatin1Char('c')), QStringLiteral("next"), QString(), QStringLiteral("last")}},
      {QString(54, QLatin1Char('c')) + QStringLiteral("\r\nnext"),
       {QString(54, QLatin1Char('c')), QStringLiteral("next")}},
      {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {QString(500, QLatin1Char('z')),
       {QString(55, QLatin1Char('z')), QString(55, QLatin1Char('z')), QString(55, QLatin1Char('z')),
        QString(55, QLatin1Char('z')), QString(55, QLatin1Char('z')), QString(35, QLatin1Char('z'))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description.toStdString());
    EXPECT_EQ(logicDescriptionLines(c.description), c.lines);
  }

  setRow(0, 0, 1, 2, 4);
  // The printed page must show the split lines of GroupTexts[2], and no printed text may keep a CR
  // or LF.
  project.GroupTexts[2] = QStringLiteral("0123456789\r\nnext");
  print();
  const QStringList texts = sink.texts(0);
  EXPECT_TRUE(texts.contains(QStringLiteral("0123456789")));
  EXPECT_TRUE(texts.contains(QStringLiteral("next")));
  for (const QString& t : texts) {
    EXPECT_FALSE(t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'))) << t.toStdString();
  }
}

}  // namespace
}  // namespace hvx::test
