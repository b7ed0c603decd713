// The channel list on the recording sink.

#include "ReportFixture.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"

namespace hvx::test {
namespace {

using Kind = RecordingSink::Kind;

// Fixture for the channel-list report. It prints into the RecordingSink it shares with ReportTest,
// then finds texts and icons among the recorded ops by their place, size and weight. Positions are
// in twips at 567 per cm: the heads' 1360.8 is 2.4 cm, and row 0 is at 1984.5.
class ChannelListTest : public ReportTest {
 protected:
  // Tests that print a second time first assign a fresh RecordingSink, so that the pages and ops
  // read afterwards come from that print alone.
  void print() { M_Print_ChList(sink, project, program, now); }

  // The channel names (10 pt texts in the name column), page by page.
  QStringList names(int page = -1) const {
    QStringList list;
    for (const auto& op : sink.ops(Kind::Text, page)) {
      // Only names pass this filter. The x must equal the name column's head position exactly, the
      // texts are 10 pt and not bold, and y > 1900 drops the 9 pt bold heads at 1360.8.
      if (op.x == 1247.4 && op.pt == 10 && !op.bold && op.y > 1900) {
        list << op.text;
      }
    }
    return list;
  }
  // The row a text of the name, label or value column stands on.
  static double rowOf(const RecordingSink::Op& op, double lowering) {
    // Inverts row placement, where y = 1984.5 + row × 396.9 + lowering. For example, y = 2778.3 +
    // kD10 with lowering kD10 gives (2778.3 − 1984.5) / 396.9 = 2. Half rows come out as .5.
    return (op.y - lowering - 1984.5) / 396.9;
  }
  // Forwards to textOp, which looks a text up by its exact string on one page or on any page.
  const RecordingSink::Op& valueOp(const QString& t, int page = -1) { return textOp(t, page); }
};

// With no settings, the report prints 128 channels at 32 lines per page, with the title first, a
// page number and the three column heads on each page.
TEST_F(ChannelListTest, NewProjectFillsFourPagesOf32) {
  print();
  ASSERT_EQ(sink.pageCount(), 4);
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    const QStringList list = names(page);
    ASSERT_EQ(list.size(), 32);
    // Names follow the channel index, so page 1 runs from Num_2_Channel(32) to Num_2_Channel(63).
    EXPECT_EQ(list.front(), Num_2_Channel(32 * page));
    EXPECT_EQ(list.back(), Num_2_Channel(32 * page + 31));
    EXPECT_NE(sink.findText(QStringLiteral("t300: ") + Str(page + 1), page), nullptr);
    EXPECT_EQ(sink.texts(page).at(0), QStringLiteral("HVX 20/HVX 21 t259"));
    // Column heads, 9 pt bold at 2.4 cm, and the event head icon.
    for (const auto& [t, x] : {std::pair{QStringLiteral("t252"), 1247.4},
                               {QStringLiteral("t38"), 2948.4},
                               {QStringLiteral("t253"), 7257.6}}) {
      const auto& head = textOp(t, page);
      EXPECT_DOUBLE_EQ(head.x, x);
      EXPECT_DOUBLE_EQ(head.y, 1360.8);
      EXPECT_TRUE(head.bold);
      EXPECT_EQ(head.pt, 9);
    }
    const auto icons = sink.ops(Kind::Icon, page);
    ASSERT_FALSE(icons.empty());
    // The first icon of every page is the event-column head, 78, standing on the heads' line.
    EXPECT_EQ(icons[0].icon.number, 78);
    EXPECT_DOUBLE_EQ(icons[0].x, 2438.1);
    EXPECT_DOUBLE_EQ(icons[0].y, 1360.8);
  }
  // Each channel line: name lowered by d10, type icon 1, no event icon.
  const auto& a2 = textOp(QStringLiteral("A2"));
  EXPECT_DOUBLE_EQ(a2.y, row(1) + kD10);
  const auto icons = sink.ops(Kind::Icon, 0);
  // Page 0 has 33 icons: the head icon plus one type icon per line, and no event icons. Because
  // icons[0] is the head, icons[2] belongs to A2 on row 1.
  EXPECT_EQ(icons.size(), 33u);
  EXPECT_EQ(icons[2].icon.number, 1);
  EXPECT_DOUBLE_EQ(icons[2].x, 1984.5);
  EXPECT_DOUBLE_EQ(icons[2].y, row(1));
  EXPECT_EQ(sink.findText(QStringLiteral("t270")), nullptr);
}

TEST_F(ChannelListTest, SixteenChannelsOnOnePage) {
  // LastChannel holds the index of the last channel, so 15 prints 16 channels, A1 to A8 and B1 to
  // B8.
  project.GeneralSettings[gs::LastChannel] = 15;
  print();
  EXPECT_EQ(sink.pageCount(), 1);
  EXPECT_EQ(names().size(), 16);
  EXPECT_EQ(names().back(), QStringLiteral("B8"));
}

TEST_F(ChannelListTest, DescriptionsOfEveryEntry) {
  // Index 2 is A3, on row 2. The first description line is 9 pt bold in the description column (x
  // 2948.4, where the t38 head stands). The second line is 8 pt plain and two kD9 lower.
  project.ChannelDescription[2] = QStringLiteral("Hall");
  project.ChannelDescription2[2] = QStringLiteral("by the door");
  print();
  const auto& first = textOp(QStringLiteral("Hall"));
  EXPECT_DOUBLE_EQ(first.x, 2948.4);
  EXPECT_DOUBLE_EQ(first.y, row(2));
  EXPECT_EQ(first.pt, 9);
  EXPECT_TRUE(first.bold);
  const auto& second = textOp(QStringLiteral("by the door"));
  EXPECT_DOUBLE_EQ(second.y, row(2) + 2 * kD9);
  EXPECT_EQ(second.pt, 8);
  EXPECT_FALSE(second.bold);
}

// Type 3 takes two rows per entry, so A2, A3 and A4 start on rows 2, 4 and 6.
TEST_F(ChannelListTest, TimersTakeTwoRowsAndAreNeverSplit) {
  for (int ch : {0, 1, 2}) {
    setType(ch, 3);
  }
  project.ChannelParams[0][1] = 65;  // 00:01:05
  project.ChannelParams[0][15] = 9;
  // Parameter 15 is the start channel: 9 prints as B2 (A1 to A8 are indexes 0 to 7). NoChannel
  // prints "---", hence two of them here.
  project.ChannelParams[1][15] = NoChannel;
  project.ChannelParams[2][15] = NoChannel;
  print();
  EXPECT_EQ(names(0).mid(0, 4), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                             QStringLiteral("A4")}));
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A2")), kD10), 2, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A3")), kD10), 4, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A4")), kD10), 6, 1e-9);
  // Channel A1's three lines, half a row apart; the value measured alone.
  const QStringList texts = sink.texts(0);
  // A1's labels and values in print order. The second time is unset and prints as 00:00:00.
  const qsizetype on = texts.indexOf(QStringLiteral("t290"));
  ASSERT_GE(on, 0);
  EXPECT_EQ(texts.mid(on, 6),
            (QStringList{QStringLiteral("t290"), QStringLiteral("00:01:05  t255"), QStringLiteral("t291"),
                         QStringLiteral("00:00:00  t255"), QStringLiteral("t275"), QStringLiteral("B2")}));
  const auto& value = textOp(QStringLiteral("00:01:05  t255"));
  // Right-aligned at 10035.9 by the width of the digits alone. The unit "  t255" appended after
  // them is left out of the width, so the digits end on the line and the unit runs past it.
  EXPECT_DOUBLE_EQ(value.x, 10035.9 - sink.textWidth(QStringLiteral("00:01:05"), 9, false));
  EXPECT_NEAR(rowOf(value, kD9), 0, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t275")), kD9), 1, 1e-9);
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t275")).x, 7257.6);
  // A start channel of none prints "---".
  EXPECT_EQ(texts.count(QStringLiteral("---")), 2);

  // A timer begun on row 31 ends on row 32 of the same page.
  project.ChannelParams = {};
  for (int ch = 0; ch < 128; ++ch) {
    setType(ch, 1);
  }
  // The two-row entry on row 31 ends its texts on row 32 of page 0 instead of moving to page 1,
  // and E1 still heads page 1 on row 0.
  setType(31, 4);
  sink = RecordingSink();
  print();
  EXPECT_EQ(names(0).back(), QStringLiteral("D8"));
  const auto page0 = sink.ops(Kind::Text, 0);
  EXPECT_NEAR(rowOf(page0.back(), kD9), 32, 1e-9);
  EXPECT_EQ(names(1).front(), QStringLiteral("E1"));
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("E1"), 1), kD10), 0, 1e-9);
}

// Type 31 is the multiplexer, and indexes 8 to 31 are type 26 counters. The names show the mux
// covering A1 to A4 and, with CounterMode 2, the counters joined into one entry, B1 - D8.
TEST_F(ChannelListTest, MultiplexerAndCounterRanges) {
  setType(0, 31);
  // The text shows MuxCount 3 printed as 4 and MuxDelay 4 as 16. The field widths are 2 and 3:
  // "t250: " + " 4" and "t251: " + " 16".
  project.GeneralSettings[gs::MuxCount] = 3;
  project.GeneralSettings[gs::MuxDelay] = 4;
  for (int ch = 8; ch < 32; ++ch) {
    setType(ch, 26);
  }
  project.GeneralSettings[gs::CounterMode] = 2;
  project.ChannelEventFlags[0] = 192;
  project.ChannelEventFlags[8] = 64;
  print();
  EXPECT_EQ(names(0).mid(0, 8),
            (QStringList{QStringLiteral("A1 - A4"), QStringLiteral("A5"), QStringLiteral("A6"),
                         QStringLiteral("A7"), QStringLiteral("A8"), QStringLiteral("B1 - D8"),
                         QStringLiteral("E1"), QStringLiteral("E2")}));
  const auto& mux = textOp(QStringLiteral("t250:  4   t251:  16"));
  EXPECT_DOUBLE_EQ(mux.x, 7257.6);
  EXPECT_DOUBLE_EQ(mux.y, row(0) + kD9);
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t131")).x, 2948.4);
  // The counter range is entry 5 after A1 - A4 and A5 to A8, so its t388 text sits on row 5,
  // lowered by kD9.
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t388")).y, row(5) + kD9);
  // Ranges show no event icon whatever their flags.
  for (const auto& icon : sink.ops(Kind::Icon, 0)) {
    if (icon.y < 1900) {
      continue;  // the column head
    }
    EXPECT_LT(icon.icon.number, 64) << icon.icon.number;
    if (icon.icon.number == 26) {
      EXPECT_DOUBLE_EQ(icon.y, row(5));
    }
  }

  // A counter without a counter mode covers one channel.
  project.GeneralSettings[gs::CounterMode] = 0;
  sink = RecordingSink();
  print();
  EXPECT_EQ(names(0).mid(5, 2), (QStringList{QStringLiteral("B1 - "), QStringLiteral("B2 - ")}));
}

// Reserving channels keeps their descriptions: the text that names the range
// then stands after the first description line on its line, never across
// the descriptions; without descriptions it keeps its lowered place.
TEST_F(ChannelListTest, RangeTextsDoNotPrintAcrossTheDescriptions) {
  setType(0, 31);
  setType(24, 30);
  for (int ch = 8; ch < 24; ++ch) {
    setType(ch, 26);
  }
  project.GeneralSettings[gs::CounterMode] = 1;
  project.ChannelDescription[0] = QStringLiteral("Door inputs");
  project.ChannelDescription2[8] = QStringLiteral("energy meters");
  print();
  // A box is [left, top, right, bottom]; y grows downward, so the bottom is y plus the text
  // height.
  const auto box = [this](const RecordingSink::Op& op) {
    return std::array<double, 4>{op.x, op.y, sink.rightEdge(op),
                                 op.y + sink.textHeight(op.text, op.pt, op.bold)};
  };
  // Strict comparisons, so two texts that only touch at an edge do not count as overlapping.
  const auto overlap = [&](const RecordingSink::Op& a, const RecordingSink::Op& b) {
    const auto p = box(a), q = box(b);
    return p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
  };
  const struct {
    QString description, range;
    double x, y;
  } cases[] = {
      {QStringLiteral("Door inputs"), QStringLiteral("t131"),
       2948.4 + sink.textWidth(QStringLiteral("Door inputs"), 9, true) + 170.1, row(0)},
      {QStringLiteral("energy meters"), QStringLiteral("t388"), 2948.4, row(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range.toStdString());
    const auto& description = textOp(c.description);
    const auto& range = textOp(c.range);
    // A second line alone: the text takes the first line's place, above it
    // as the first line would stand.
    if (description.y == range.y) {
      EXPECT_FALSE(overlap(description, range));
    } else {
      EXPECT_LT(range.y, description.y);
    }
    EXPECT_DOUBLE_EQ(range.x, c.x);
    EXPECT_DOUBLE_EQ(range.y, c.y);
    EXPECT_EQ(range.pt, 9);
    EXPECT_FALSE(range.bold);
  }
  // Without descriptions: lowered to the icons' bottom line.
  const auto& timeOnBus = textOp(QStringLiteral("t130"));
  EXPECT_DOUBLE_EQ(timeOnBus.x, 2948.4);
  EXPECT_DOUBLE_EQ(timeOnBus.y, row(6) + kD9);
}

// Count and delay index two tables: count 0 to 15 gives 1 to 16, delay 0 to 7 gives 1 to 128.
// Count 16 and delay 8 lie past the tables and print empty fields after "t250: " and "t251: ".
TEST_F(ChannelListTest, MultiplexerTextsCutFromTheirTables) {
  const struct {
    int count, delay;
    QString text;
  } cases[] = {
      {0, 0, QStringLiteral("t250:  1   t251:   1")},
      {15, 7, QStringLiteral("t250: 16   t251: 128")},
      {16, 8, QStringLiteral("t250:    t251: ")},
  };
  setType(0, 31);
  for (const auto& c : cases) {
    // The casts keep each case's value inside the byte that GeneralSettings holds.
    project.GeneralSettings[gs::MuxCount] = static_cast<uint8_t>(c.count);
    project.GeneralSettings[gs::MuxDelay] = static_cast<uint8_t>(c.delay);
    sink = RecordingSink();
    print();
    EXPECT_NE(sink.findText(c.text), nullptr) << c.text.toStdString();
  }
}

// Each channel pairs a type with its option parameter, giving the icon list below: type 0 with
// option 1 gives 100, type 1 with option 1 gives 111, type 7 with parameter 21 gives 107, plain
// type 0 gives 0, and type 2 with option 1 gives 2.
TEST_F(ChannelListTest, IconsOfBasicOptionsAndEvents) {
  setType(0, 0);
  project.ChannelParams[0][1] = 1;
  setType(1, 1);
  project.ChannelParams[1][1] = 1;
  project.ChannelParams[1][14] = 3;
  project.ChannelParams[1][15] = 9;
  setType(2, 7);
  project.ChannelParams[2][21] = 1;
  setType(3, 0);
  setType(4, 2);
  project.ChannelParams[4][1] = 1;
  const std::pair<int, int> events[] = {{5, 64}, {6, 128}, {7, 192}};
  for (const auto& [ch, flags] : events) {
    project.ChannelEventFlags[ch] = static_cast<uint8_t>(flags);
  }
  print();
  std::vector<int> typeIcons;
  std::vector<std::pair<int, double>> eventIcons;
  for (const auto& icon : sink.ops(Kind::Icon, 0)) {
    // Type icons stand at x 1984.5. The y > 1400 test keeps the head icon (y 1360.8, x 2438.1) out
    // of the event icons.
    if (icon.x == 1984.5) {
      typeIcons.push_back(icon.icon.number);
    } else if (icon.y > 1400) {
      eventIcons.push_back({icon.icon.number, icon.y});
    }
  }
  ASSERT_GE(typeIcons.size(), 5u);
  EXPECT_EQ(std::vector<int>(typeIcons.begin(), typeIcons.begin() + 5),
            (std::vector<int>{100, 111, 107, 0, 2}));
  // Event flag 64 gives icon 65, 128 gives 66 and 192 gives 67, each on its channel's row.
  EXPECT_EQ(eventIcons, (std::vector<std::pair<int, double>>{{65, row(5)}, {66, row(6)}, {67, row(7)}}));

  // Built from parameters 14 (3, printed "03") and 15 (index 9, printed B2), with its right edge
  // on the 10035.9 value line.
  const auto& link = textOp(QStringLiteral("03 / B2"));
  EXPECT_DOUBLE_EQ(sink.rightEdge(link), 10035.9);
  EXPECT_DOUBLE_EQ(link.y, row(1) + kD9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t285")), kD9), 4, 1e-9);
}

TEST_F(ChannelListTest, AlarmSettingsAndDisableChannels) {
  const std::pair<int, int> types[] = {{0, 8}, {1, 10}, {3, 12}, {4, 13}, {5, 16}, {6, 37}, {7, 32}};
  for (const auto& [ch, type] : types) {
    setType(ch, type);
  }
  project.ChannelParams[0][1] = NoChannel;
  project.ChannelParams[7][1] = 17;
  project.ChannelParams[7][2] = 5;
  // The expected runs below show the number formats. The arm and disarm times print as three
  // zero-padded digits ("007", "120"), and so do the siren times ("005"). Call-out and reset times
  // print space-padded in two places (" 3", " 4"). A value of 255 prints three » marks.
  project.GeneralSettings[gs::IntruderArmDelay] = 7;
  project.GeneralSettings[gs::IntruderDisarmTime] = 120;
  project.GeneralSettings[gs::IntruderSirenTime] = 5;
  project.GeneralSettings[gs::IntruderCallOutDelay] = 3;
  project.GeneralSettings[gs::WaterResetTime] = 4;
  project.GeneralSettings[gs::IsaSirenTime] = 255;
  print();
  const QStringList texts = sink.texts(0);
  const QStringList expected[] = {
      {QStringLiteral("t78"), ChannelText(NoChannel, 0, 0)},
      {QStringLiteral("t84"), QStringLiteral("007 t85"), QStringLiteral("t81"), QStringLiteral("120 t85")},
      {QStringLiteral("t82"), QStringLiteral("005 t61")},
      {QStringLiteral("t83"), QStringLiteral(" 3 t61")},
      {QStringLiteral("t89"), QStringLiteral(" 4 t61")},
      {QStringLiteral("t82"), QStringLiteral("\u00BB\u00BB\u00BB t61")},
      {QStringLiteral("t78"), QStringLiteral("C2"), QStringLiteral("t290"), QStringLiteral("005 t85")},
  };
  // Each search starts where the previous run ended, so the runs must appear in this order as well
  // as with this content.
  qsizetype at = 0;
  for (const QStringList& run : expected) {
    const qsizetype found = texts.indexOf(run.front(), at);
    ASSERT_GE(found, 0) << run.front().toStdString();
    EXPECT_EQ(texts.mid(found, run.size()), run);
    at = found + run.size();
  }
  // The arm input takes 1.5 rows: the next entry stands on row 2.5.
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A3")), kD10), 2.5, 1e-9);
}

// Types 40 and 41 on neighbouring channels print as one entry, "A1 - A2".
TEST_F(ChannelListTest, RollerBlindPair) {
  setType(0, 40);
  setType(1, 41);
  project.ChannelParams[0][1] = 12;
  project.ChannelParams[0][5] = NoChannel;
  setType(2, 40);
  setType(3, 41);
  project.ChannelParams[2][3] = 0x83;  // bit 7 is not part of the time
  // With bit 7 of 0x83 masked off, the two bytes make 0x03E8, which is 1000 and prints as "1000
  // t303".
  project.ChannelParams[2][4] = 0xE8;
  project.ChannelParams[2][5] = 20;
  project.ChannelParams[2][6] = 255;
  project.ChannelParams[2][7] = 1;
  print();
  EXPECT_EQ(names(0).mid(0, 3),
            (QStringList{QStringLiteral("A1 - A2"), QStringLiteral("A3 - A4"), QStringLiteral("A5")}));
  const QStringList texts = sink.texts(0);
  EXPECT_TRUE(texts.contains(QStringLiteral(" 12  t85")));
  EXPECT_TRUE(texts.contains(QStringLiteral("0500  t303")));
  EXPECT_TRUE(texts.contains(QStringLiteral("1000  t303")));
  EXPECT_TRUE(texts.contains(QStringLiteral("t296")));
  EXPECT_TRUE(texts.contains(QStringLiteral("t287  t289")));
  // Index 20 is C5. Its text sits on row 3, which is the second pair's start (1.5) plus 1.5.
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("C5")), kD9), 1.5 + 1.5, 1e-9);
  // 1.5 rows, then 2.5 rows.
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A3 - A4")), kD10), 1.5, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A5")), kD10), 4, 1e-9);
  const auto icons = sink.ops(Kind::Icon, 0);
  // icons[0] is the column head, so icons[1] is the first pair's type icon.
  EXPECT_EQ(icons[1].icon.number, 40);
}

// Type 48 is an analogue entry with 3-byte values at parameters 8 to 23. They print in tenths:
// −125 as −12.5, 1000 as 100.0, and 5 as 0.5.
TEST_F(ChannelListTest, AnalogueEntries) {
  setType(0, 48);
  project.ChannelParams[0][1] = 4;  // second limits
  project.ChannelParams[0][2] = NoChannel;
  project.ChannelParams[0][3] = NoChannel;
  Num_3Bytes(project, 0, -125, 8);
  Num_3Bytes(project, 0, 1000, 11);
  Num_3Bytes(project, 0, 5, 14);
  Num_3Bytes(project, 0, 60, 17);
  Num_3Bytes(project, 0, 7, 20);
  Num_3Bytes(project, 0, 80, 23);
  setType(1, 49);
  // Bit 2 sets inverted and bit 4 second limits. The test shows inverted labels as t204 instead of
  // t203.
  project.ChannelParams[1][1] = 2 | 4;  // inverted, second limits
  project.ChannelParams[1][2] = 3;
  project.ChannelParams[1][3] = 4;
  print();
  const QStringList texts = sink.texts(0);
  // Range, then limit 1 and limit 2, each with its low and high value. The high values end at
  // 11056.5 and the low ones at 10035.9.
  const QStringList first = {QStringLiteral("t205"),   QStringLiteral("-12.5"), QStringLiteral("100.0"),
                             QStringLiteral("t203 1"), QStringLiteral("0.5"),   QStringLiteral("6.0"),
                             QStringLiteral("t203 2"), QStringLiteral("0.7"),   QStringLiteral("8.0")};
  const qsizetype at = texts.indexOf(QStringLiteral("t205"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(texts.mid(at, first.size()), first);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t205")), kD9), 0, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t203 1")), kD9), 0.5, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t203 2")), kD9), 1, 1e-9);
  EXPECT_DOUBLE_EQ(sink.rightEdge(textOp(QStringLiteral("-12.5"))), 10035.9);
  EXPECT_DOUBLE_EQ(sink.rightEdge(textOp(QStringLiteral("100.0"))), 11056.5);
  // The second: disable channel, range, limit 1, enabling channel, limit 2.
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A2")), kD10), 2, 1e-9);
  // Parameter 2 is 3, so the disable channel prints as A4. The next entry, A3, follows on row 5
  // after rows 2 to 4.5.
  const qsizetype second = texts.indexOf(QStringLiteral("t78"));
  ASSERT_GE(second, 0);
  EXPECT_EQ(texts.mid(second, 2), (QStringList{QStringLiteral("t78"), QStringLiteral("A4")}));
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t204 1")), kD9), 3, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t275")), kD9), 3.5, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("t204 2")), kD9), 4, 1e-9);
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A3")), kD10), 5, 1e-9);
}

// A language text too long for the room before a wide value is set smaller
// so that it ends 2 mm short of the value; the value keeps its place and
// size, and a label with room keeps 9 pt.
TEST_F(ChannelListTest, LongLabelsEndBeforeTheirValues) {
  // A wide label for text 204, with the extreme value −999999 (printed −99999.9), forces the label
  // to shrink.
  program.Texts[204] = QStringLiteral("Limit values, inverted");
  setType(0, 48);
  project.ChannelParams[0][1] = 2;  // inverted
  project.ChannelParams[0][2] = NoChannel;
  Num_3Bytes(project, 0, -999999, 8);
  Num_3Bytes(project, 0, -999999, 14);
  print();
  const auto& label = textOp(QStringLiteral("Limit values, inverted 1"));
  const auto& value = textOp(QStringLiteral("-99999.9"));
  EXPECT_DOUBLE_EQ(sink.rightEdge(value), 10035.9);
  EXPECT_EQ(value.pt, 9);
  EXPECT_DOUBLE_EQ(label.x, 7257.6);
  // 113.4 twips is 2 mm. The label must end at least that far left of the value's start.
  EXPECT_LE(sink.rightEdge(label), value.x - 113.4 + 1e-9);
  EXPECT_LT(label.pt, 9);
  EXPECT_GE(label.pt, 6);
  // Lowered like every text of the row, to end with the icons.
  EXPECT_DOUBLE_EQ(label.y + sink.textHeight(label.text, label.pt, false), row(0.5) + 300);
  // Only the label that lacks room shrinks; the range label stays at 9 pt.
  const auto& range = textOp(QStringLiteral("t205"));
  EXPECT_EQ(range.pt, 9);
}

// Type 25 with a 30-second time, parameter 7 set and parameter 8 equal to 4. The entry takes two
// rows, so A2 starts on row 2.
TEST_F(ChannelListTest, MotionWithAlarmUse) {
  setType(0, 25);
  project.ChannelParams[0][1] = 30;
  project.ChannelParams[0][7] = 1;
  project.ChannelParams[0][8] = 4;
  print();
  const QStringList texts = sink.texts(0);
  const qsizetype at = texts.indexOf(QStringLiteral("t291"));
  ASSERT_GE(at, 0);
  // The time prints as hh:mm:ss with the t255 unit, and parameter 8 prints three-digit padded as
  // "004" after t308.
  EXPECT_EQ(texts.mid(at, 5),
            (QStringList{QStringLiteral("t291"), QStringLiteral("00:00:30  t255"), QStringLiteral("t27"),
                         QStringLiteral("t308"), QStringLiteral("004")}));
  EXPECT_NEAR(rowOf(textOp(QStringLiteral("A2")), kD10), 2, 1e-9);
}

}  // namespace
}  // namespace hvx::test
