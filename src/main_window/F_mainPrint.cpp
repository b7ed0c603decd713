// The Print menu: each entry prints its report to the printer the user picks
// in the print dialog, or, on a machine without printers, into a PDF file.

#include "main_window/F_main.h"

#include "model/TextIds.h"
#include "platform/WholeFile.h"
#include "reports/ReportFile.h"
#include "reports/ReportPrimitives.h"
#include "reports/Reports.h"
#include "texts/WriteFailureText.h"
#include "widgets/PrinterSink.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <memory>

namespace hvx {
namespace {

// The PDF file both routes propose: "<project> - <report>.pdf", a name
// without path separators, beside the project file when it has a folder and
// in the home folder when it has none (a new project, one read from the
// controller), where the print dialog puts a name without a folder anyway.
QString suggestedPdf(const ProgramState& program, const QString& reportTitle) {
  QString name = QFileInfo(program.ProjectTitle).completeBaseName();
  if (!reportTitle.isEmpty()) {
    name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + reportTitle;
  }
  name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
  name += QStringLiteral(".pdf");
  const QFileInfo project(program.ProjectPath);
  return (project.isAbsolute() ? project.absoluteDir() : QDir::home()).filePath(name);
}

}  // namespace

void F_main::setPrinterQuery(PrinterQuery query) { printerQuery_ = std::move(query); }

void F_main::buildPrintCommands() {
  if (!printerQuery_) {
    printerQuery_ = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
  }
  // An entry whose report this program does not print yet stays off, so
  // that a click is never silently ignored.
  for (QAction* entry : MnuPrint->actions()) {
    entry->setEnabled(false);
  }
  for (const ReportDef& report : printableReports()) {
    QAction* entry = nullptr;
    for (QAction* candidate : MnuPrint->actions()) {
      if (candidate->objectName() == QLatin1String(report.entry)) {
        entry = candidate;
      }
    }
    if (entry == nullptr) {
      continue;
    }
    entry->setEnabled(true);
    connect(entry, &QAction::triggered, this, [this, &report] { printReport(report); });
  }
}

void F_main::printReport(const ReportDef& report) {
  if (!report.hasContent(ctx_.project)) {
    ctx_.dialogs.MsgBox(text(kTextNothingToPrint), msg::OkOnly);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  PrinterSink::setUpPage(printer);
  const QString reportTitle = text(report.titleText);
  printer.setDocName(QLatin1String(kModelFamily) + QLatin1Char(' ') + reportTitle);

  const QString suggestion = suggestedPdf(ctx_.program, reportTitle);
  QString pdfPath;
  if (printerQuery_()) {
    // The file its PDF entry proposes. Without one the dialog makes it from
    // the document name, whose "HVX 20/HVX 21" points into a folder that is
    // not there. Given as a file name it would turn the printer into a PDF
    // writer, which the dialog then preselects: the printer goes back to the
    // system's own, and the name stays for the PDF entry.
    printer.setOutputFileName(suggestion);
    printer.setOutputFormat(QPrinter::NativeFormat);
    if (!ctx_.dialogs.PrintDialog(printer, text(kTextPrint))) {
      return;
    }
    // The layout needs a portrait page, whatever the dialog was set to.
    printer.setPageOrientation(QPageLayout::Portrait);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
      pdfPath = printer.outputFileName();
    }
  } else {
    const std::optional<QString> chosen =
        ctx_.dialogs.SaveFile({text(kTextPrint), QStringLiteral("PDF (*.pdf)|*.pdf"), suggestion});
    if (!chosen || chosen->isEmpty()) {
      return;
    }
    pdfPath = *chosen;
    if (QFileInfo(pdfPath).suffix().isEmpty()) {
      pdfPath += QStringLiteral(".pdf");
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
  }
  const QString target = pdfPath.isEmpty() ? printer.printerName() : QDir::toNativeSeparators(pdfPath);

  // A PDF is printed beside its target and becomes the target only when it
  // is complete: a failed report leaves an existing file as it was.
  std::unique_ptr<QTemporaryFile> part;
  if (!pdfPath.isEmpty()) {
    const QFileInfo info(pdfPath);
    if (info.exists() && !info.isWritable()) {
      showPrintFailure(target, QStringLiteral("the file is write-protected"), pdfPath);
      return;
    }
    part = std::make_unique<QTemporaryFile>(
        info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    if (!part->open()) {
      showPrintFailure(target, QStringLiteral("the file cannot be written: ") + part->errorString(), pdfPath);
      return;
    }
    part->close();
    printer.setOutputFileName(part->fileName());
  }

  QString reason;
  {
    PrinterSink sink(printer, pictures_);
    if (sink.begin()) {
      report.print(sink, ctx_.project, ctx_.program, ctx_.clock());
      sink.finish();
    }
    reason = sink.error();
  }
  // The PDF writer does not tell a write that failed half-way (a full
  // drive): a file without its end mark is not a report.
  if (reason.isEmpty() && part && !isCompletePdf(part->fileName())) {
    reason = QStringLiteral("the file was not written completely");
  }
  // Written as a project is saved: the report is an ordinary file of the
  // user's, new with the mode the umask gives, replaced with its own mode
  // (the part file, a temporary one, is the user's alone).
  if (reason.isEmpty() && part) {
    QFile printed(part->fileName());
    const QByteArray bytes = printed.open(QIODevice::ReadOnly) ? printed.readAll() : QByteArray();
    if (printed.error() != QFileDevice::NoError) {
      reason = QStringLiteral("the printed file cannot be read: ") + printed.errorString();
    } else if (const WholeFileResult written = writeWholeFile(pdfPath, bytes); !written.ok()) {
      reason = written.error.isEmpty() ? QStringLiteral("the file cannot be written")
                                       : QStringLiteral("the file cannot be written: ") + written.error;
    }
  }
  if (!reason.isEmpty()) {
    showPrintFailure(target, reason, pdfPath);
  }
}

// The English detail stays for whoever has to find the cause; the common
// reasons of a file that cannot be written come first in the user's language,
// from a trial write while the part file still takes its room.
void F_main::showPrintFailure(const QString& target, const QString& reason, const QString& pdfPath) {
  QString message = text(kTextPrintFailed) + QStringLiteral("\n\n") + target;
  const int common = pdfPath.isEmpty() ? 0 : writeFailureText(writeFailureReason(tryWriting(pdfPath)));
  if (common != 0) {
    message += QStringLiteral("\n") + text(common);
  }
  message += QStringLiteral("\n(") + reason + QLatin1Char(')');
  ctx_.dialogs.MsgBox(message, msg::Exclamation, text(kTextPrint));
}

}  // namespace hvx
