// The week-program reports (clock channels; masters and roller masters) on
// the recording sink.

#include "ReportFixture.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"

#include <QRegularExpression>

#include <cmath>

namespace hvx::test {
namespace {

using Kind = RecordingSink::Kind;

class ChannelTypeTest : public ReportTest {
 protected:
  void printClock() { M_Print_Realtime(sink, project, program, now); }
  void printMasters() { M_Print_Master(sink, project, program, now); }
  void setProgram(int ch, int p, int days, int onHour, int onMinute, int offHour, int offMinute) {
    const int base = 1 + 5 * p;
    project.ChannelParams[ch][base] = days;
    project.ChannelParams[ch][base + 1] = onHour;
    project.ChannelParams[ch][base + 2] = onMinute;
    project.ChannelParams[ch][base + 3] = offHour;
    project.ChannelParams[ch][base + 4] = offMinute;
  }
  void clearPrograms(int ch) {
    for (int p = 0; p < 4; ++p) {
      setProgram(ch, p, 0, 255, 0, 255, 0);
    }
  }
  void master(int ch, bool programs) {
    setType(ch, 7);
    project.ChannelParams[ch][21] = programs ? 1 : 0;
  }
  void channels(int count) { project.GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(count - 1); }

  // The page and row where the entry named `name` begins (its 10 pt name).
  std::pair<int, double> entryAt(const QString& name) {
    for (int page = 0; page < sink.pageCount(); ++page) {
      if (const auto* op = sink.findText(name, page); op != nullptr && op->pt == 10) {
        return {page, std::round((op->y - kD10 - 1984.5) / 396.9 * 1000) / 1000};
      }
    }
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {-1, -1};
  }
  double centre(const RecordingSink::Op& op) const { return (op.x + sink.rightEdge(op)) / 2; }
  // The rows of the bars below the header rule, by page.
  std::vector<double> barRows(int page) const {
    std::vector<double> rows;
    for (const auto& bar : sink.ops(Kind::Bar, page)) {
      if (bar.y > 1200) {
        rows.push_back(std::round((bar.y - 1984.5) / 396.9 * 100) / 100);
      }
    }
    return rows;
  }
};

TEST_F(ChannelTypeTest, NothingQualifiesWithoutTheFamily) {
  EXPECT_FALSE(hasRealtimeToPrint(project));
  EXPECT_FALSE(hasMastersToPrint(project));
  setType(42, 42);
  EXPECT_TRUE(hasMastersToPrint(project));
  EXPECT_FALSE(hasRealtimeToPrint(project));
  channels(32);  // beyond the last channel nothing counts
  EXPECT_FALSE(hasMastersToPrint(project));
  setType(3, 6);
  EXPECT_TRUE(hasRealtimeToPrint(project));
  EXPECT_FALSE(hasMastersToPrint(project));
}

TEST_F(ChannelTypeTest, ClockReportWithHolidayTable) {
  setType(5, 6);
  project.ChannelDescription[5] = QStringLiteral("Garden");
  setProgram(5, 0, 0x7C, 0x07, 0x30, 0x22, 0x05);
  setProgram(5, 1, 0x03, 255, 0, 255, 0);      // days only
  setProgram(5, 2, 0x80, 0x00, 0x00, 255, 0);  // hour 0 is a time
  setProgram(5, 3, 0, 255, 0, 0x12, 0x45);
  auto& gsb = project.GeneralSettings;
  gsb[gs::holiday(0) + 0] = 0x12;
  gsb[gs::holiday(0) + 1] = 0x24;
  gsb[gs::holiday(0) + 2] = 0x01;
  gsb[gs::holiday(0) + 3] = 0x02;
  gsb[gs::holiday(8) + 0] = 0x05;  // the ninth period is not printed
  printClock();
  ASSERT_EQ(sink.pageCount(), 1);
  const QStringList texts = sink.texts();
  EXPECT_EQ(texts[0], QStringLiteral("HVX 20/HVX 21 t261"));
  QStringList holidays = {QStringLiteral("t14"), QStringLiteral("t265"), QStringLiteral("t266"),
                          QStringLiteral("12:24"), QStringLiteral("01:02")};
  for (int p = 1; p < 8; ++p) {
    holidays << QStringLiteral("--.--") << QStringLiteral("--.--");
  }
  const qsizetype at = texts.indexOf(QStringLiteral("t14"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(texts.mid(at, holidays.size()), holidays);
  EXPECT_FALSE(texts.filter(QStringLiteral("05:")).size() > 0);  // the ninth period
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("t14")).y, row(0));
  EXPECT_TRUE(textOp(QStringLiteral("t14")).bold);
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("12:24")).x, 5216.4);
  EXPECT_NEAR(textOp(QStringLiteral("12:24")).y, row(0.8), 1e-9);
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("01:02")).x, 6350.4);

  // The entry starts below the holiday table: 8 lines, the bar, one row.
  const auto [page, r] = entryAt(QStringLiteral("A6"));
  EXPECT_EQ(page, 0);
  EXPECT_NEAR(r, 8.2, 1e-9);
  EXPECT_EQ(barRows(0), (std::vector<double>{7.2, 8.2 + 5.4}));
  const QStringList entry = texts.mid(texts.indexOf(QStringLiteral("A6")));
  EXPECT_EQ(entry, (QStringList{QStringLiteral("A6"), QStringLiteral("Garden"), QStringLiteral("t40"),
                                QStringLiteral("t41"), QStringLiteral("t45"), QStringLiteral("t46"),
                                QStringLiteral("t47"), QStringLiteral("t48"), QStringLiteral("t49"),
                                QStringLiteral("t50"), QStringLiteral("t51"), QStringLiteral("t64"),
                                QStringLiteral("07:30"), QStringLiteral("22:05"), QStringLiteral("00:00"),
                                QStringLiteral("12:45")}));
  // Day names centred above their icons.
  EXPECT_DOUBLE_EQ(centre(textOp(QStringLiteral("t64"))), 7001.4 + 150);
  EXPECT_DOUBLE_EQ(centre(textOp(QStringLiteral("t47"))), 5216.4 + 2 * 255 + 150);
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("00:00")).x, 2948.4);
  EXPECT_NEAR(textOp(QStringLiteral("00:00")).y, row(8.2 + 2 + 1.6) + kD9, 1e-9);
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("12:45")).x, 4082.4);
  // Icon 6, then four rows of day icons.
  const auto icons = sink.ops(Kind::Icon);
  ASSERT_EQ(icons.size(), 1u + 32u);
  EXPECT_EQ(icons[0].icon.number, 6);
  EXPECT_NEAR(icons[0].y, row(8.2), 1e-9);
  EXPECT_EQ(icons[1].icon.number, 68);  // bit 7 of 0x7C is clear
  EXPECT_EQ(icons[2].icon.number, 69);
  EXPECT_NEAR(icons[9].y, row(8.2 + 2.8), 1e-9);
  EXPECT_DOUBLE_EQ(icons[9].x, 5216.4);
}

TEST_F(ChannelTypeTest, ClockEntriesMoveWholeToTheNextPage) {
  for (int ch = 0; ch < 12; ++ch) {
    setType(ch, 6);
    clearPrograms(ch);
  }
  setType(40, 42);  // skipped in this report
  printClock();
  // Entries at 8.2, 14.6, 21.0 and 27.4 on page 1; one at 33.8 would not
  // end above row 36, so A5 heads page 2, which holds five.
  ASSERT_EQ(sink.pageCount(), 3);
  EXPECT_EQ(entryAt(QStringLiteral("A4")), (std::pair<int, double>{0, 27.4}));
  EXPECT_EQ(entryAt(QStringLiteral("A5")), (std::pair<int, double>{1, 0}));
  EXPECT_EQ(entryAt(QStringLiteral("B1")), (std::pair<int, double>{1, 25.6}));
  EXPECT_EQ(entryAt(QStringLiteral("B2")), (std::pair<int, double>{2, 0}));
  // The holiday table heads page 1 only.
  EXPECT_EQ(sink.findText(QStringLiteral("t14"), 1), nullptr);
  EXPECT_NE(sink.findText(QStringLiteral("t300:  3"), 2), nullptr);
}

TEST_F(ChannelTypeTest, MasterOnSixteenChannels) {
  channels(16);
  master(2, true);
  setProgram(2, 0, 0xFF, 0x06, 0x00, 0x07, 0x00);
  setType(3, 8);                       // no member type
  project.ChannelBlock[2][0] = 0x20;   // A3 on (plane A)
  project.ChannelBlock[2][16] = 0x60;  // A2 off, A3 on (plane B)
  printMasters();
  ASSERT_EQ(sink.pageCount(), 1);
  EXPECT_EQ(sink.texts()[0], QStringLiteral("HVX 20/HVX 21 t260"));
  const auto [page, r] = entryAt(QStringLiteral("A3"));
  EXPECT_NEAR(r, 0, 1e-9);
  // The bar one row below the fourth program line, not below the matrix.
  EXPECT_EQ(barRows(0), (std::vector<double>{5.4}));
  std::vector<int> cells;
  for (const auto& icon : sink.ops(Kind::Icon)) {
    if (icon.icon.number >= 70 && icon.icon.number <= 73) {
      cells.push_back(icon.icon.number);
    }
  }
  // A1 X, A2 off, A3 (the master itself) cannot be a member, A4 a detector.
  ASSERT_EQ(cells.size(), 16u);
  EXPECT_EQ(std::vector<int>(cells.begin(), cells.begin() + 4), (std::vector<int>{73, 71, 70, 70}));
  const QStringList texts = sink.texts();
  EXPECT_TRUE(texts.contains(QStringLiteral("A")) && texts.contains(QStringLiteral("B")));
  EXPECT_FALSE(texts.contains(QStringLiteral("C")));
  EXPECT_TRUE(texts.contains(QStringLiteral("06:00")));
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("06:00")).x, 6350.4);
  EXPECT_DOUBLE_EQ(centre(textOp(QStringLiteral("t64"))), 10403.4 + 150);
  EXPECT_DOUBLE_EQ(centre(textOp(QStringLiteral("8"))), 3203.4 + 7 * 255 + 150);
  EXPECT_EQ(sink.ops(Kind::Icon)[0].icon.number, 107);
}

TEST_F(ChannelTypeTest, MasterIconsAndBarBelowTheMatrixFrom32Channels) {
  channels(32);
  master(0, false);
  master(1, true);
  master(2, false);
  project.ChannelParams[2][22] = 1;
  master(3, true);
  project.ChannelParams[3][22] = 1;
  for (int ch = 0; ch < 4; ++ch) {
    clearPrograms(ch);
  }
  for (int slot : {0, 1}) {
    program.CurLanguage = static_cast<uint8_t>(slot);
    sink = RecordingSink();
    printMasters();
    std::vector<ReportIcon> masters;
    for (const auto& icon : sink.ops(Kind::Icon)) {
      if (icon.x == 1984.5) {
        masters.push_back(icon.icon);
      }
    }
    ASSERT_EQ(masters.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(masters[static_cast<size_t>(k)], *reportIcon(106 + k, slot));
    }
    // 4 matrix lines: the bar at R + 2 + 3.2, the next entry one row lower.
    EXPECT_EQ(barRows(0), (std::vector<double>{5.2, 11.4, 17.6, 23.8}));
  }
}

TEST_F(ChannelTypeTest, MasterOf128ChannelsFitsOrMovesWhole) {
  master(0, false);
  master(1, false);
  master(2, false);
  printMasters();
  // 16 matrix lines: 12.8 + 2.2 + R <= 36 admits R = 0 and 15.8, not 31.6.
  EXPECT_EQ(entryAt(QStringLiteral("A2")), (std::pair<int, double>{0, 15.8}));
  EXPECT_EQ(entryAt(QStringLiteral("A3")), (std::pair<int, double>{1, 0}));
  const auto letters = sink.texts(0).filter(QRegularExpression(QStringLiteral("^[A-P]$")));
  EXPECT_EQ(letters.size(), 32);
}

TEST_F(ChannelTypeTest, OnlyRollerMasters) {
  channels(16);
  setType(2, 42);
  setType(3, 43);
  project.ChannelParams[2][1] = 255;
  project.ChannelParams[2][4] = 7;
  project.ChannelParams[2][5] = 3;
  setType(4, 40);
  setType(5, 41);
  setType(8, 40);
  setType(9, 41);
  PutRmSt(project, 2, 2, 1);  // the pair at A5 is a member
  printMasters();
  ASSERT_EQ(sink.pageCount(), 1);
  EXPECT_EQ(entryAt(QStringLiteral("A3 - A4")), (std::pair<int, double>{0, 0}));
  EXPECT_EQ(sink.findText(QStringLiteral("A4")),
            nullptr);  // the partner has no entry
  const QStringList texts = sink.texts();
  for (const char* t : {"t98", "t301", "007  t62", "t297 :", "0003  t62"}) {
    EXPECT_TRUE(texts.contains(QLatin1String(t))) << t;
  }
  EXPECT_DOUBLE_EQ(textOp(QStringLiteral("007  t62")).x, 9468.9);
  EXPECT_NEAR(textOp(QStringLiteral("0003  t62")).y, row(2) + kD9, 1e-9);
  // Cells only under the digits 1, 3, 5 and 7.
  std::vector<std::pair<int, double>> cells;
  for (const auto& icon : sink.ops(Kind::Icon)) {
    if (icon.icon.number >= 74 && icon.icon.number <= 76) {
      cells.push_back({icon.icon.number, icon.x});
    }
  }
  ASSERT_EQ(cells.size(), 8u);
  const std::vector<std::pair<int, double>> firstLine = {
      {74, 3203.4}, {74, 3203.4 + 510}, {75, 3203.4 + 1020}, {74, 3203.4 + 1530}};
  using Cells = std::vector<std::pair<int, double>>;
  EXPECT_EQ(Cells(cells.begin(), cells.begin() + 4), firstLine);
  EXPECT_EQ(cells[4].first, 76);  // B1, a roller blind that is not a member
  EXPECT_EQ(barRows(0), (std::vector<double>{3.6}));

  project.ChannelParams[2][1] = 0;
  sink = RecordingSink();
  printMasters();
  EXPECT_NE(sink.findText(QStringLiteral("t69")), nullptr);
}

TEST_F(ChannelTypeTest, MasterWithProgramsFitsWithItsPrograms) {
  // Four masters with programs and one without end at row 31.0; the next
  // master with programs would reach row 36.4 with its bar.
  channels(24);
  for (int ch = 0; ch < 4; ++ch) {
    master(ch, true);
  }
  master(4, false);
  master(5, true);
  for (int ch = 0; ch < 6; ++ch) {
    clearPrograms(ch);
  }
  printMasters();
  EXPECT_EQ(entryAt(QStringLiteral("A5")), (std::pair<int, double>{0, 25.6}));
  EXPECT_EQ(entryAt(QStringLiteral("A6")), (std::pair<int, double>{1, 0}));
  for (double bar : barRows(0)) {
    EXPECT_LE(bar, 35.8);
  }
}

TEST_F(ChannelTypeTest, NoPageForChannelsThatDoNotPrint) {
  channels(24);
  for (int ch = 0; ch < 4; ++ch) {
    master(ch, true);
  }
  master(4, false);
  master(5, false);
  for (int ch = 0; ch < 6; ++ch) {
    clearPrograms(ch);
  }
  printMasters();
  // The entries end on row 36.4; the channels after them print nothing.
  EXPECT_EQ(sink.pageCount(), 1);
  EXPECT_EQ(entryAt(QStringLiteral("A6")), (std::pair<int, double>{0, 31.0}));
}

// Day names wider than the 255-twip pitch of the day icons ("t45" is 270
// twips at 9 pt here, like "We" and "Hol" in Arial) would touch and read as
// one word: the eight heads of a row share one smaller size, stay centred on
// their icons and keep a point of room between them. A row whose names fit
// keeps 9 pt.
TEST_F(ChannelTypeTest, DayNamesKeepRoomBetweenThem) {
  setType(0, 6);
  master(1, true);
  // The day heads of the first entry: the texts between the off head and
  // the first program line.
  const auto heads = [this] {
    const auto ops = sink.ops(Kind::Text, 0);
    std::vector<RecordingSink::Op> found;
    bool in = false;
    for (const auto& op : ops) {
      if (op.text == QStringLiteral("t41")) {
        in = true;
      } else if (in && found.size() < 8) {
        found.push_back(op);
      }
    }
    return found;
  };
  for (const double days : {5216.4, 8618.4}) {
    SCOPED_TRACE(days);
    sink = RecordingSink();
    if (days == 5216.4) {
      printClock();
    } else {
      printMasters();
    }
    const auto row = heads();
    ASSERT_EQ(row.size(), 8u);
    for (size_t k = 0; k < row.size(); ++k) {
      EXPECT_EQ(row[k].pt, row[0].pt);
      EXPECT_LE(row[k].pt, 9);
      EXPECT_DOUBLE_EQ(centre(row[k]), days + 255 * k + 150);
      if (k > 0) {
        EXPECT_GE(row[k].x - sink.rightEdge(row[k - 1]), 20 - 1e-9);
      }
    }
  }
  for (int k = 45; k <= 51; ++k) {
    program.Texts[static_cast<size_t>(k)] = QStringLiteral("M");
  }
  program.Texts[64] = QStringLiteral("H");
  sink = RecordingSink();
  printClock();
  const auto row = heads();
  ASSERT_EQ(row.size(), 8u);
  EXPECT_EQ(row[0].text, QStringLiteral("M"));
  EXPECT_EQ(row[7].text, QStringLiteral("H"));
  for (const auto& op : row) {
    EXPECT_EQ(op.pt, 9);
  }
}

}  // namespace
}  // namespace hvx::test
