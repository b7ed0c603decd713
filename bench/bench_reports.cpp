// Each printed report of a full 128-channel project into a PDF file through
// the printer sink, as the Print menu makes it (fonts, icons as vectors).
#include "reports/Reports.h"
#include "widgets/PictureStores.h"
#include "widgets/PrinterSink.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<hvx::Project> fullProject() {
  auto p = std::make_unique<hvx::Project>();
  hvx::NewProject_Defaults(*p);
  for (int ch = 0; ch < hvx::kChannels; ++ch) {
    // Every report finds something: clock and master channels with programs,
    // links on every channel.
    p->ChannelParams[ch][0] = ch % 3 == 0 ? 6 : ch % 3 == 1 ? 7 : 1;
    // Element 21 is set to 1 on every channel.
    p->ChannelParams[ch][21] = 1;
    // Four programs with a stride of 5: program 2 writes elements 11, 12 and 14.
    for (int prog = 0; prog < 4; ++prog) {
      p->ChannelParams[ch][1 + 5 * prog] = 0x55;
      p->ChannelParams[ch][2 + 5 * prog] = 0x07;
      p->ChannelParams[ch][4 + 5 * prog] = 0x22;
    }
    p->ChannelBlock[ch].fill(0xA5);
    for (int i = 0; i < 32; ++i) {
      p->ChannelLinks[ch][i] = 0x8000 + (1 + i) * 256 + ch;
    }
    p->ChannelDescription[ch] = QStringLiteral("Channel %1, north wing").arg(ch);
    p->ChannelDescription2[ch] = QStringLiteral("Second line of %1").arg(ch);
  }
  for (int row = 0; row < hvx::kLogicRowsUsed; ++row) {
    // Row 3 gives {3, 4, 5, 36}, since 4 | 32 is 36.
    p->LogicRows[row] = {row, row + 1, row + 2, 4 | 32};
  }
  for (int b = 0; b < 8; ++b) {
    p->GroupTexts[b] =
        QStringLiteral("Block %1 turns the lights of the hall on at dusk\nand off at dawn").arg(b);
  }
  p->GroupTexts[8] = QStringLiteral("Plant\r\nsecond line");
  p->SmsIdText = QStringLiteral("Boiler house 7, north side");
  return p;
}

void BM_ReportToPdf(benchmark::State& state) {
  // The benchmark's argument selects one report from this list, in list order.
  const auto reports = hvx::printableReports();
  const hvx::ReportDef& report = reports[static_cast<size_t>(state.range(0))];
  state.SetLabel(report.entry);
  const auto project = fullProject();
  hvx::ProgramState program;
  // The bound is inclusive, so every text from 0 to kLastText gets a value.
  for (int i = 0; i <= hvx::kLastText; ++i) {
    program.Texts[static_cast<size_t>(i)] = QStringLiteral("Text %1").arg(i);
  }
  const hvx::PictureStores pictures;
  QTemporaryDir dir;
  // Taken once, so every iteration prints with the same time.
  const QDateTime now = QDateTime::currentDateTime();
  for (auto _ : state) {
    // A new printer each iteration writes the same file name, replacing the previous PDF.
    QPrinter printer(QPrinter::HighResolution);
    hvx::PrinterSink::setUpPage(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("report.pdf")));
    hvx::PrinterSink sink(printer, pictures);
    // When painting cannot begin, the run is marked failed and left at once rather than timing
    // empty iterations.
    if (!sink.begin()) {
      state.SkipWithError("no painter");
      break;
    }
    report.print(sink, *project, program, now);
    if (!sink.finish()) {
      state.SkipWithError("the PDF was not written");
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Without a platform set, the offscreen one lets the benchmark run with no display; a value the
  // user set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // Registered at run time because the number of reports comes from the list; DenseRange gives one
  // run per report, 0 to count - 1.
  const auto count = static_cast<int64_t>(hvx::printableReports().size());
  benchmark::RegisterBenchmark("BM_ReportToPdf", BM_ReportToPdf)
      ->DenseRange(0, count - 1)
      ->Unit(benchmark::kMillisecond);
  // Initialize comes after the registration so that command-line filters also see BM_ReportToPdf.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
