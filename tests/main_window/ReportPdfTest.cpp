// The link, SMS and logic reports through the print commands of the main
// window into real PDF files, read back as a reader sees them.

#include "ReportPdfFixture.h"

#include "model/ChannelFields.h"
#include "reports/Reports.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <sys/stat.h>

namespace hvx::test {
namespace {

// The three right-aligned header lines end on 19.5 cm.
void expectHeaderRightEdges(const PdfText& pdf, int page) {
  const double edge = pointsOf(11056.5);
  const PdfWord* first = nullptr;
  for (const PdfWord& w : pdf.words) {
    if (w.page == page) {
      first = &w;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  const double line1 = first->yMin;
  double line2 = -1;
  double line3 = -1;
  for (const PdfWord& w : pdf.words) {
    if (w.page != page) {
      continue;
    }
    if (line2 < 0 && w.yMin > line1 + 5) {
      line2 = w.yMin;
    } else if (line2 >= 0 && line3 < 0 && w.yMin > line2 + 5) {
      line3 = w.yMin;
    }
  }
  EXPECT_NEAR(lineEnd(pdf, page, line1), edge, 0.5);
  EXPECT_NEAR(lineEnd(pdf, page, line2), edge, 0.5);
  EXPECT_NEAR(lineEnd(pdf, page, line3), edge, 0.5);
}

TEST_F(ReportPdfTest, LogicReport) {
  project.LogicRows[0] = {3, 9, 130, 4 | 32};
  project.LogicRows[9] = {20, 21, 22, 12};
  project.GroupTexts[0] = QStringLiteral("Hall lights\r\nfollow the door");
  const QString path = printToPdf(window->widgets().M_PrintLogic, QStringLiteral("logic.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
  EXPECT_EQ(pdf.pages, 2);
  expectInOrder(pdf.texts(0),
                {QStringLiteral("HVX"),    QStringLiteral("20/HVX"),    QStringLiteral("21"),
                 QStringLiteral("Logic"),  QStringLiteral("blocks"),    QStringLiteral("Page:"),
                 QStringLiteral("1"),      QStringLiteral("Plant.x16"), QStringLiteral("Boiler"),
                 QStringLiteral("Logic"),  QStringLiteral("block"),     QStringLiteral(":"),
                 QStringLiteral("Output"), QStringLiteral("Input"),     QStringLiteral("Function"),
                 QStringLiteral("Notes"),  QStringLiteral("A4"),        QStringLiteral("="),
                 QStringLiteral("--B2"),   QStringLiteral("And"),       QStringLiteral("X3"),
                 QStringLiteral("Hall"),   QStringLiteral("lights"),    QStringLiteral("follow"),
                 QStringLiteral("C5"),     QStringLiteral("Xor")});
  expectInOrder(pdf.texts(1), {QStringLiteral("Page:"), QStringLiteral("2")});
  expectHeaderRightEdges(pdf, 0);
  expectHeaderRightEdges(pdf, 1);

  // The block title is 10 pt, the column heads 9 pt.
  const PdfWord* title = pdf.find(QStringLiteral("block"), 0);
  const PdfWord* head = pdf.find(QStringLiteral("Output"), 0);
  ASSERT_TRUE(title && head);
  EXPECT_NEAR(title->height() / head->height(), 10.0 / 9.0, 0.02);
  EXPECT_NEAR(head->xMin, pointsOf(1247.4), 0.5);
  EXPECT_NEAR(head->yMin, pointsOf(1134 + 396.9 * 1.7), 3);
}

// A note in capitals without blanks is wider than the room beside the rows:
// it ends on the right edge like the header, cut and marked, instead of
// running off the page; an ordinary note prints whole.
TEST_F(ReportPdfTest, LogicNotesEndOnTheRightEdge) {
  project.LogicRows[0] = {3, 9, 130, 4};
  project.GroupTexts[0] = QStringLiteral(
      "WARMWATER-CIRCULATION-PUMP-WEST-WING-BASEMENT-MOTOR-M12"
      "\nPump P2 runs when the tank is low and the boiler is on");
  const QString path = printToPdf(window->widgets().M_PrintLogic, QStringLiteral("logic-capitals.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
  double rightmost = 0;
  for (const PdfWord& w : pdf.words) {
    rightmost = std::max(rightmost, w.xMax);
  }
  EXPECT_LE(rightmost, pointsOf(11056.5) + 0.5);
  ASSERT_FALSE(pdf.texts(0).filter(QStringLiteral("WARMWATER")).isEmpty());
  expectInOrder(pdf.texts(0), {QStringLiteral("Pump"), QStringLiteral("P2"), QStringLiteral("boiler"),
                               QStringLiteral("is"), QStringLiteral("on")});
}

TEST_F(ReportPdfTest, SmsReport) {
  project.GeneralTexts[0] = QStringLiteral("+4512345678");
  project.GeneralTexts[4] = QStringLiteral("+4587654321");
  project.GeneralTexts[8] = QStringLiteral("4711");
  project.SmsIdText = QStringLiteral("Pump station");
  project.GeneralSettings[gs::DialOutMethod] = 1;
  project.GeneralSettings[gs::DialInPasswordOn] = 1;
  project.GeneralSettings[gs::DialInRestricted] = 1;
  const QString path = printToPdf(window->widgets().M_Print_Sms, QStringLiteral("sms.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
  EXPECT_EQ(pdf.pages, 1);
  expectInOrder(
      pdf.texts(),
      {QStringLiteral("SMS"), QStringLiteral("Page:"), QStringLiteral("1"), QStringLiteral("Call-out"),
       QStringLiteral("Settings"), QStringLiteral("+4512345678"), QStringLiteral("Dial-out"),
       QStringLiteral("SMS"), QStringLiteral("response"), QStringLiteral("identification"),
       QStringLiteral("Pump"), QStringLiteral("allowed"), QStringLiteral("Dial-in"),
       QStringLiteral("password"), QStringLiteral("+4587654321"), QStringLiteral("4711")});
  expectHeaderRightEdges(pdf, 0);
  const PdfWord* id = pdf.find(QStringLiteral("Pump"));
  ASSERT_NE(id, nullptr);
  EXPECT_NEAR(id->xMin, pointsOf(4819.5), 0.5);
}

TEST_F(ReportPdfTest, LinkReportOverTwoPages) {
  for (int ch = 0; ch < 23; ++ch) {
    project.ChannelLinks[ch][0] = field::Link::makeEntry(5, 10);
  }
  for (int e = 0; e < 9; ++e) {
    project.ChannelLinks[40][e] = field::Link::makeEntry(32, e);
  }
  const QString path = printToPdf(window->widgets().M_Print_Reflist, QStringLiteral("links.pdf"));
  const PdfText pdf = readPdf(path);
  ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
  EXPECT_EQ(pdf.pages, 2);
  expectInOrder(pdf.texts(0),
                {QStringLiteral("External"), QStringLiteral("links"), QStringLiteral("Channel"),
                 QStringLiteral("Net"), QStringLiteral("A1"), QStringLiteral("05/B3"), QStringLiteral("C6")});
  expectInOrder(pdf.texts(1),
                {QStringLiteral("Page:"), QStringLiteral("2"), QStringLiteral("C7"), QStringLiteral("F1"),
                 QStringLiteral("32/A1"), QStringLiteral("32/A2"), QStringLiteral("32/A8")});
  // The ninth link begins the channel's second line under the first.
  const PdfWord* first = pdf.find(QStringLiteral("32/A1"), 1);
  const PdfWord* second = pdf.find(QStringLiteral("32/A2"), 1);
  const PdfWord* ninth = pdf.find(QStringLiteral("32/B1"), 1);
  ASSERT_TRUE(first && second && ninth);
  EXPECT_NEAR(second->xMin, pointsOf(2948.4 + 850.5), 0.5);
  EXPECT_NEAR(ninth->xMin, first->xMin, 0.5);
  EXPECT_NEAR(ninth->yMin - first->yMin, 396.9 / 20, 0.5);
  expectHeaderRightEdges(pdf, 1);
}

// ---------------------------------------------------------------------------
// The print commands

TEST_F(ReportPdfTest, EntriesOfTheseReportsAreOn) {
  EXPECT_TRUE(window->widgets().M_PrintLogic->isEnabled());
  EXPECT_TRUE(window->widgets().M_Print_Sms->isEnabled());
  EXPECT_TRUE(window->widgets().M_Print_Reflist->isEnabled());
}

TEST_F(ReportPdfTest, NothingToPrintShowsText270AndNoDialog) {
  for (QAction* entry : {window->widgets().M_PrintLogic, window->widgets().M_Print_Reflist}) {
    dialogs.answer(msg::Ok);
    entry->trigger();
  }
  EXPECT_EQ(dialogs.texts(), (QStringList{program.text(270), program.text(270)}));
  EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(ReportPdfTest, SaveDialogProposesAPdfNamedAfterProjectAndReport) {
  dialogs.file(std::nullopt);
  window->widgets().M_Print_Sms->trigger();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(QFileInfo(dialogs.fileRequests[0].start).fileName(),
            QStringLiteral("Plant - SMS and telephone.pdf"));
  EXPECT_TRUE(dialogs.fileRequests[0].filter.contains(QStringLiteral("*.pdf")));
  EXPECT_TRUE(dialogs.boxes.empty());
}

// Both routes propose one file, named after the project and the report
// without a path separator (the document name's "HVX 20/HVX 21" would point
// into a folder that is not there), in a folder that is: beside the project
// file, or in the home folder for a project without one. The print dialog's
// PDF entry prints into it.
TEST_F(ReportPdfTest, ThePrintDialogProposesTheSaveDialogsPdfWithoutPathSeparators) {
  QTemporaryDir folder;
  struct Case {
    QString projectPath;
    QString reportTitle;
    QString proposed;
  };
  const Case cases[] = {
      {folder.filePath(QStringLiteral("Plant.x16")), QStringLiteral("SMS and telephone"),
       folder.filePath(QStringLiteral("Plant - SMS and telephone.pdf"))},
      {folder.filePath(QStringLiteral("Plant.x16")), QStringLiteral("SMS/telephone"),
       folder.filePath(QStringLiteral("Plant - SMS-telephone.pdf"))},
      {QStringLiteral("Plant.x16"), QStringLiteral("SMS and telephone"),
       QDir::home().filePath(QStringLiteral("Plant - SMS and telephone.pdf"))},
  };
  const int smsTitle =
      std::find_if(printableReports().begin(), printableReports().end(), [](const ReportDef& r) {
        return QLatin1String(r.entry) == QLatin1String("M_Print_Sms");
      })->titleText;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed.toStdString());
    program.ProjectPath = c.projectPath;
    program.Texts[static_cast<std::size_t>(smsTitle)] = c.reportTitle;
    dialogs.fileRequests.clear();
    dialogs.printFiles.clear();

    window->setPrinterQuery([] { return false; });
    dialogs.file(std::nullopt);
    window->widgets().M_Print_Sms->trigger();
    window->setPrinterQuery([] { return true; });
    dialogs.printer(std::nullopt);
    window->widgets().M_Print_Sms->trigger();

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    ASSERT_EQ(dialogs.printFiles.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].start, c.proposed);
    EXPECT_EQ(dialogs.printFiles[0], c.proposed);
  }

  program.ProjectPath = cases[0].projectPath;
  program.Texts[static_cast<std::size_t>(smsTitle)] = cases[0].reportTitle;
  dialogs.printToFile();
  window->widgets().M_Print_Sms->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(readPdf(cases[0].proposed).pages, 1);
}

TEST_F(ReportPdfTest, CancelWritesNothing) {
  QTemporaryDir folder;
  dialogs.file(std::nullopt);
  window->widgets().M_Print_Sms->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(QDir(QStringLiteral(HVX_BINARY_DIR)).entryList({QStringLiteral("*.part")}).isEmpty());
}

TEST_F(ReportPdfTest, UnwritablePathShowsTheFailureAndTheProgramGoesOn) {
  const QString bad = QStringLiteral("/nonexistent-folder/sub/sms.pdf");
  dialogs.file(bad).answer(msg::Ok);
  window->widgets().M_Print_Sms->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.startsWith(program.text(449)));
  EXPECT_TRUE(dialogs.boxes[0].text.contains(bad));
  EXPECT_TRUE(dialogs.boxes[0].text.contains(program.text(438)));
  EXPECT_FALSE(QFileInfo::exists(bad));

  // The next report goes through as if nothing had happened.
  const QString path = printToPdf(window->widgets().M_Print_Sms, QStringLiteral("sms-after-failure.pdf"));
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(readPdf(path).pages, 1);
}

// Under another language the common reason speaks it too; the English
// detail stays for whoever looks for the cause.
TEST_F(ReportPdfTest, AMissingFolderIsToldInTheUsersLanguageWithTheEnglishDetail) {
  useLanguage(QStringLiteral("Deutsch"));
  const QString bad = QStringLiteral("/nonexistent-folder/sms.pdf");
  dialogs.file(bad).answer(msg::Ok);
  window->widgets().M_Print_Sms->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  const QStringList lines = dialogs.boxes[0].text.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 5) << dialogs.boxes[0].text.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
  EXPECT_EQ(lines[2], bad);
  EXPECT_EQ(lines[3], QStringLiteral("Der Ordner existiert nicht."));
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("(the file cannot be written"))) << lines[4].toStdString();
}

// The reason is what the write ran into, not what the drive shows: /proc
// shows no free room, yet a report fails there because /proc takes no new
// names, which is none of the common reasons; /sys refuses new files.
TEST_F(ReportPdfTest, TheReasonIsWhatTheWriteRanInto) {
  useLanguage(QStringLiteral("Dansk"));
  struct Case {
    QString target;
    QString reason;  // empty: the English detail stands alone
  };
  const Case cases[] = {
      {QStringLiteral("/proc/cl3.pdf"), {}},
      {QStringLiteral("/sys/cl3.pdf"), QStringLiteral("Filen eller dens mappe er skrivebeskyttet.")},
      {QStringLiteral("/nonexistent-folder/cl3.pdf"), QStringLiteral("Mappen findes ikke.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    dialogs.boxes.clear();
    dialogs.file(c.target).answer(msg::Ok);
    window->widgets().M_Print_Sms->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    QStringList expected = {QStringLiteral("Rapporten kunne ikke udskrives."), QString(), c.target};
    if (!c.reason.isEmpty()) {
      expected << c.reason;
    }
    const QStringList lines = dialogs.boxes[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), expected.size() + 1) << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("(the file cannot be written: ")))
        << lines.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(c.target));
  }
}

TEST_F(ReportPdfTest, AFileWithoutSuffixGetsPdfAndReplacesAnOldReport) {
  QTemporaryDir folder;
  const QString old = folder.filePath(QStringLiteral("report.pdf"));
  {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  dialogs.file(folder.filePath(QStringLiteral("report")));
  window->widgets().M_Print_Sms->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(readPdf(old).pages, 1);
  // Only the report is left: the part file took its place.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("report.pdf")});
}

// A report is an ordinary file of the user's, as a saved project is: a new
// one gets the mode the umask gives, a replaced one keeps its mode.
TEST_F(ReportPdfTest, ANewReportGetsTheUmasksModeAndAReplacedOneKeepsItsOwn) {
  struct Case {
    mode_t umask;
    std::optional<unsigned> existing;  // the mode of the report there before; none: a new one
    unsigned mode;
  };
  const Case cases[] = {
      {022, std::nullopt, 0644}, {002, std::nullopt, 0664}, {022, 0640, 0640}, {077, 0664, 0664}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", before "
                                    << (c.existing ? *c.existing : 0U));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sms.pdf"));
    const QByteArray native = QFile::encodeName(path);
    if (c.existing) {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
      old.close();
      ASSERT_EQ(::chmod(native.constData(), *c.existing), 0);
    }
    const mode_t previous = ::umask(c.umask);
    dialogs.file(path);
    window->widgets().M_Print_Sms->trigger();
    ::umask(previous);

    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(readPdf(path).pages, 1);
    struct stat status {};
    ASSERT_EQ(::stat(native.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, c.mode) << std::oct << (status.st_mode & 07777U);
  }
}

}  // namespace
}  // namespace hvx::test
