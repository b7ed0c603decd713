// Every report through the printer path of the Print menu into a real print
// queue: a scheduler of the test's own with a cups-pdf queue, the print
// dialog answered with that queue, and the PDF the queue made read back.
// The queue's PDF comes through PostScript, so its words cannot be read
// back: its page count and its title show that the whole job arrived.

#include "PrivateScheduler.h"
#include "main_window/ReportPdfFixture.h"

#include "model/ChannelFields.h"
#include "reports/ReportPrimitives.h"
#include "reports/Reports.h"

#include "widgets/QtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace hvx::test {
namespace {

using namespace std::chrono_literals;

// A plant with something in every report.
class PrintQueueTest : public ReportPdfTest {
 protected:
  PrintQueueTest() {
    putType(4, 6);  // a clock
    putType(5, 7);  // a master
    project.ChannelLinks[0][0] = field::Link::makeEntry(5, 10);
    project.LogicRows[0] = {3, 9, 130, 4 | 32};
  }

  // One scheduler for the whole program: the print client keeps the first
  // scheduler it was pointed at.
  static void SetUpTestSuite() {
    scheduler = std::make_unique<PrivateScheduler>();
    whyNoQueue = scheduler->start();
  }
  static void TearDownTestSuite() { scheduler.reset(); }

  void SetUp() override {
    if (!whyNoQueue.isEmpty()) {
      GTEST_SKIP() << "no print queue to print to: " << whyNoQueue.toStdString();
    }
    // The window asks the machine for its printers, as the program does,
    // and finds the private queue.
    MainWindowTest::SetUp();
  }

  // Takes the queue's PDF out of the user's PDF folder into the build folder,
  // to be looked at.
  static QString keep(const QString& queued, const char* entry) {
    const QDir dir(QStringLiteral(HVX_BINARY_DIR "/report_pdfs"));
    dir.mkpath(QStringLiteral("."));
    const QString kept = dir.filePath(QStringLiteral("queue-%1.pdf").arg(QLatin1String(entry)));
    QFile::remove(kept);
    if (!QFile::copy(queued, kept)) {
      ADD_FAILURE() << "cannot copy " << queued.toStdString();
      return queued;
    }
    QFile::remove(queued);
    return kept;
  }

  static inline std::unique_ptr<PrivateScheduler> scheduler;
  static inline QString whyNoQueue;
};

int expectedPages(ReportKind kind) {
  switch (kind) {
    case ReportKind::ChannelList: return 4;
    case ReportKind::Logic: return 2;
    case ReportKind::Master:
    case ReportKind::RealTime:
    case ReportKind::Sms:
    case ReportKind::Links: return 1;
  }
  return 0;
}

// The title of a PDF that came through PostScript keeps the brackets of a
// PostScript string.
QString withoutBrackets(const QString& title) {
  return title.startsWith(QLatin1Char('(')) && title.endsWith(QLatin1Char(')'))
             ? title.mid(1, title.size() - 2)
             : title;
}

TEST_F(PrintQueueTest, EveryReportArrivesWholeWithItsTitle) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(QLatin1String(PrivateScheduler::kQueue)))
      << "the print dialog would not offer the queue";
  for (const ReportDef& report : printableReports()) {
    SCOPED_TRACE(report.entry);
    auto* entry = window->findChild<QAction*>(QLatin1String(report.entry));
    ASSERT_NE(entry, nullptr);
    const QList<int> before = scheduler->finishedJobs();
    dialogs.printer(QLatin1String(PrivateScheduler::kQueue));

    entry->trigger();

    ASSERT_EQ(dialogs.printTitles.size(), 1u);
    EXPECT_EQ(dialogs.printTitles.back(), program.text(13));
    dialogs.printTitles.clear();
    ASSERT_TRUE(scheduler->waitUntilIdle(120s))
        << "the queue did not finish the job" << scheduler->logTail().toStdString();
    QList<int> added = scheduler->finishedJobs();
    added.removeIf([&before](int job) { return before.contains(job); });
    ASSERT_EQ(added.size(), 1) << scheduler->logTail().toStdString();
    const QString queued = scheduler->jobPdf(added.front());
    ASSERT_FALSE(queued.isEmpty()) << "job " << added.front() << " left no PDF"
                                   << scheduler->logTail().toStdString();

    const PdfText pdf = readPdf(keep(queued, report.entry));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.pages, expectedPages(report.kind));
    EXPECT_EQ(withoutBrackets(pdf.title),
              QLatin1String(kModelFamily) + QLatin1Char(' ') + program.text(report.titleText));
  }
}

TEST_F(PrintQueueTest, ACancelledPrintDialogSendsNoJob) {
  const QList<int> before = scheduler->finishedJobs();
  dialogs.printer(std::nullopt);
  window->widgets().M_Print_ChList->trigger();
  EXPECT_EQ(dialogs.printTitles.size(), 1u);
  ASSERT_TRUE(scheduler->waitUntilIdle(120s)) << scheduler->logTail().toStdString();
  EXPECT_EQ(scheduler->finishedJobs(), before);
}

// Reads the print dialog as it shows (the printer it offers and the file its
// PDF entry proposes) and presses Print on the printer it offers.
class PrintDialogReader : public QObject {
 public:
  PrintDialogReader() { qApp->installEventFilter(this); }
  ~PrintDialogReader() override { qApp->removeEventFilter(this); }
  int shown = 0;
  QString printer;
  QString file;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QPrintDialog*>(watched);
    if (event->type() == QEvent::Show && dialog != nullptr) {
      ++shown;
      if (const auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
        printer = printers->currentText();
      }
      if (const auto* filename = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
        file = filename->text();
      }
      QMetaObject::invokeMethod(
          dialog, [dialog] { dialog->accept(); }, Qt::QueuedConnection);
    }
    return false;
  }
};

// The desktop's own print dialog, as the Print menu opens it: it offers the
// machine's queue, its PDF entry proposes the program's file (named without
// the document name's "/", beside the project), and Print on the queue
// prints there and into no file. (The scripted dialogs answer as it does.)
TEST_F(PrintQueueTest, TheRealPrintDialogOffersTheQueueAndTheProgramsPdfFile) {
  QTemporaryDir folder;
  program.ProjectPath = folder.filePath(QStringLiteral("Plant.x16"));
  QtDialogs real;
  AppContext realContext{project, program, focus, real, settings, QStringLiteral("/nonexistent")};
  realContext.clock = context.clock;
  F_main realWindow(realContext);
  PrintDialogReader reader;
  const QList<int> before = scheduler->finishedJobs();

  realWindow.widgets().M_Print_Sms->trigger();

  ASSERT_EQ(reader.shown, 1);
  EXPECT_EQ(reader.printer, QLatin1String(PrivateScheduler::kQueue));
  const auto sms = std::find_if(printableReports().begin(), printableReports().end(), [](const ReportDef& r) {
    return QLatin1String(r.entry) == QLatin1String("M_Print_Sms");
  });
  EXPECT_EQ(reader.file, folder.filePath(QStringLiteral("Plant - %1.pdf").arg(program.text(sms->titleText))));
  ASSERT_TRUE(scheduler->waitUntilIdle(120s)) << scheduler->logTail().toStdString();
  QList<int> added = scheduler->finishedJobs();
  added.removeIf([&before](int job) { return before.contains(job); });
  EXPECT_EQ(added.size(), 1) << scheduler->logTail().toStdString();
  EXPECT_FALSE(QFileInfo::exists(reader.file)) << "printed into the proposed file";
}

}  // namespace
}  // namespace hvx::test
