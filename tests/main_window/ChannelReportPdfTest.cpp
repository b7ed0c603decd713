// The channel list and the week-program reports through the print commands
// into PDF files, read back as a reader sees them.

#include "ReportPdfFixture.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"

#include <QMenu>

namespace hvx::test {
namespace {

// A plant with a bit of everything the reports show.
class ChannelReportPdfTest : public ReportPdfTest {
 protected:
  ChannelReportPdfTest() {
    auto& p = project.ChannelParams;
    const auto set = [&p](int ch, int type) { p[ch][0] = type; };
    set(0, 3);  // timer
    p[0][1] = 65;
    p[0][7] = 0x10;
    p[0][8] = 0x0E;  // 3600 s
    p[0][15] = NoChannel;
    project.ChannelDescription[0] = QStringLiteral("Stair light");
    project.ChannelDescription2[0] = QStringLiteral("all floors");
    project.ChannelEventFlags[0] = 192;
    set(1, 48);  // analogue
    p[1][1] = 4;
    p[1][2] = NoChannel;
    p[1][3] = NoChannel;
    Num_3Bytes(project, 1, -125, 8);
    Num_3Bytes(project, 1, 1000, 11);
    set(2, 40);  // roller blind pair on A3, A4
    set(3, 41);
    p[2][1] = 30;
    p[2][5] = NoChannel;
    set(4, 6);  // clock
    p[4][1] = 0x7C;
    p[4][2] = 0x07;
    p[4][3] = 0x30;
    p[4][4] = 0x22;
    p[4][5] = 0x00;
    for (int prog = 1; prog < 4; ++prog) {
      p[4][2 + 5 * prog] = 255;
      p[4][4 + 5 * prog] = 255;
    }
    set(5, 7);  // master with programs
    p[5][21] = 1;
    p[5][2] = 0x06;
    p[5][4] = 0x18;
    p[5][1] = 0xFF;
    for (int prog = 1; prog < 4; ++prog) {
      p[5][2 + 5 * prog] = 255;
      p[5][4 + 5 * prog] = 255;
    }
    project.ChannelBlock[5][0] = 0xC0;
    project.ChannelBlock[5][16] = 0xE0;
    set(6, 42);  // roller master driving A3
    set(7, 43);
    PutRmSt(project, 6, 1, 1);
    p[6][4] = 20;
    p[6][5] = 2;
    set(8, 31);  // multiplexer on B1..B4
    project.GeneralSettings[gs::MuxCount] = 3;
    project.GeneralSettings[gs::MuxDelay] = 4;
    project.GeneralSettings[gs::holiday(0)] = 0x12;
    project.GeneralSettings[gs::holiday(0) + 1] = 0x24;
    project.GeneralSettings[gs::holiday(0) + 2] = 0x12;
    project.GeneralSettings[gs::holiday(0) + 3] = 0x26;
    project.ChannelDescription[5] = QStringLiteral("Night set-back");
    project.ChannelDescription[6] = QStringLiteral("South blinds");
  }
};

TEST_F(ChannelReportPdfTest, EveryEntryIsOn) {
  for (QAction* entry : window->widgets().MnuPrint->actions()) {
    EXPECT_TRUE(entry->isEnabled()) << entry->objectName().toStdString();
  }
}

TEST_F(ChannelReportPdfTest, ChannelList) {
  const QString path = printToPdf(window->widgets().M_Print_ChList, QStringLiteral("channel-list.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(pdf.pages, 4);
  expectInOrder(pdf.readingOrder(0),
                {QStringLiteral("Channel"),    QStringLiteral("list"),     QStringLiteral("Page:"),
                 QStringLiteral("1"),          QStringLiteral("Channel"),  QStringLiteral("Description"),
                 QStringLiteral("Settings"),   QStringLiteral("Stair"),    QStringLiteral("A1"),
                 QStringLiteral("On"),         QStringLiteral("delay"),    QStringLiteral("00:01:05"),
                 QStringLiteral("h:m:s"),      QStringLiteral("01:00:00"), QStringLiteral("A2"),
                 QStringLiteral("Range"),      QStringLiteral("-12.5"),    QStringLiteral("100.0"),
                 QStringLiteral("A3"),         QStringLiteral("A4"),       QStringLiteral("Run"),
                 QStringLiteral("0500"),       QStringLiteral("B1"),       QStringLiteral("B4"),
                 QStringLiteral("Multiplexer")});
  expectInOrder(pdf.readingOrder(3), {QStringLiteral("Page:"), QStringLiteral("4"), QStringLiteral("P8")});

  // Values end on 17.7 cm with their units to the right; second values on 19.5
  // cm.
  const double edge = pointsOf(10035.9);
  for (const char* value : {"00:01:05", "01:00:00", "-12.5", "0500"}) {
    const PdfWord* word = pdf.find(QLatin1String(value), 0);
    ASSERT_NE(word, nullptr) << value;
    EXPECT_NEAR(word->xMax, edge, 0.5) << value;
  }
  const PdfWord* unit = pdf.find(QStringLiteral("h:m:s"), 0);
  ASSERT_NE(unit, nullptr);
  EXPECT_GT(unit->xMin, edge);
  EXPECT_NEAR(pdf.find(QStringLiteral("100.0"), 0)->xMax, pointsOf(11056.5), 0.5);
  EXPECT_NEAR(lineEnd(pdf, 0, pdf.words.front().yMin), pointsOf(11056.5), 0.5);

  // Texts stand on the icons' bottom line: a name (10 pt) and a label (9 pt)
  // of one row end within a point of each other.
  const PdfWord* name = pdf.find(QStringLiteral("A1"), 0);
  const PdfWord* label = pdf.find(QStringLiteral("On"), 0);
  ASSERT_TRUE(name && label);
  EXPECT_GT(name->height(), label->height());
}

// Long descriptions in wide capitals end before the settings column, and
// ranges of wide letters keep clear of the type icon, as a reader sees them.
TEST_F(ChannelReportPdfTest, WideTextsStayInsideTheirColumns) {
  auto& p = project.ChannelParams;
  p[20][0] = Intruder_PassiveDetector;  // C5: a setting beside its description
  p[20][1] = NoChannel;
  project.ChannelDescription[20] = QString(31, QLatin1Char('W'));
  project.ChannelDescription2[20] = QString(31, QLatin1Char('M'));
  p[96][0] = RollerMaster;  // M1 - M2
  p[97][0] = RollerMaster_Pair;
  p[98][0] = RollerBlind;  // M3 - M4
  p[98][3] = 3;
  p[98][4] = 232;
  p[98][5] = NoChannel;
  p[99][0] = RollerBlind_Pair;
  p[112][0] = TimeOnBus;  // O1 - P8, with its range text after a long line
  project.ChannelDescription[112] = QString(31, QLatin1Char('M'));
  const QString path = printToPdf(window->widgets().M_Print_ChList, QStringLiteral("channel-list-wide.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();

  const double settings = pointsOf(7257.6);
  const PdfWord* disable = pdf.find(QStringLiteral("Disable"));
  ASSERT_NE(disable, nullptr);
  EXPECT_NEAR(disable->xMin, settings, 0.5);
  for (const QString& word : {QString(31, QLatin1Char('W')), QString(31, QLatin1Char('M'))}) {
    const PdfWord* line = pdf.find(word);
    ASSERT_NE(line, nullptr) << "printed whole, only smaller";
    EXPECT_LT(line->xMax, settings - 2) << word.left(1).toStdString();
  }
  // The range text finds no room after O1's long line and takes the second.
  const PdfWord* timeOnBus = pdf.find(QStringLiteral("Time"));
  ASSERT_NE(timeOnBus, nullptr);
  const PdfWord* longLine = nullptr;
  for (const PdfWord& w : pdf.words) {
    if (w.page == timeOnBus->page && w.text.startsWith(QLatin1String("MMM"))) {
      longLine = &w;
    }
  }
  ASSERT_NE(longLine, nullptr);
  EXPECT_NEAR(timeOnBus->xMin, pointsOf(2948.4), 0.5);
  EXPECT_GE(timeOnBus->yMin, longLine->yMax - 0.5) << "below the long line";

  // At least 0.5 mm (1.4 pt) between a range and the type icon.
  const double icon = pointsOf(1984.5);
  for (const char* last : {"M2", "M4", "P8"}) {
    const PdfWord* end = pdf.find(QLatin1String(last));
    ASSERT_NE(end, nullptr) << last;
    EXPECT_LE(end->xMax, icon - 1.4) << last;
    EXPECT_LT(end->xMin, icon) << last << " stands in the name column";
  }
}

TEST_F(ChannelReportPdfTest, WeekProgramReport) {
  const QString path = printToPdf(window->widgets().M_Print_Realtime, QStringLiteral("week-programs.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
  EXPECT_EQ(pdf.pages, 1);
  expectInOrder(pdf.readingOrder(0),
                {QStringLiteral("Week"), QStringLiteral("programs"), QStringLiteral("Holidays"),
                 QStringLiteral("12:24"), QStringLiteral("12:26"), QStringLiteral("--.--"),
                 QStringLiteral("A5"), QStringLiteral("07:30"), QStringLiteral("22:00")});
  EXPECT_NEAR(pdf.find(QStringLiteral("07:30"))->xMin, pointsOf(2948.4), 0.5);
}

TEST_F(ChannelReportPdfTest, MasterReport) {
  const QString path = printToPdf(window->widgets().M_Print_Master, QStringLiteral("masters.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
  // 128 channels: the master's 16 matrix lines, then the roller master's.
  EXPECT_EQ(pdf.pages, 1);
  expectInOrder(pdf.readingOrder(0),
                {QStringLiteral("Master"), QStringLiteral("channels"), QStringLiteral("A6"),
                 QStringLiteral("Night"), QStringLiteral("06:00"), QStringLiteral("18:00")});
  expectInOrder(pdf.readingOrder(0), {QStringLiteral("A7"), QStringLiteral("-"), QStringLiteral("A8"),
                                      QStringLiteral("South"), QStringLiteral("Simultaneously"),
                                      QStringLiteral("Run"), QStringLiteral("020"), QStringLiteral("0002")});
  EXPECT_NEAR(pdf.find(QStringLiteral("020"), 0)->xMin, pointsOf(9468.9), 0.5);
}

TEST_F(ChannelReportPdfTest, WeekProgramReportWithoutClocksShowsText270) {
  project.ChannelParams[4][0] = 1;
  dialogs.answer(msg::Ok);
  window->widgets().M_Print_Realtime->trigger();
  EXPECT_EQ(dialogs.texts(), QStringList{program.text(270)});
  EXPECT_TRUE(dialogs.fileRequests.empty());
}

}  // namespace
}  // namespace hvx::test
