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

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>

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

}  // namespace
}  // namespace hvx::test
