#pragma once

// The report sink on paper: QPainter on a QPrinter (a printer or a PDF file),
// one twips conversion from the printer's resolution, "Arial" at true point
// sizes and the icons of the main window drawn as vectors.

#include "reports/ReportSink.h"

#include <QFont>
#include <QPainter>
#include <QString>

class QPrinter;

namespace hvx {

class PictureStores;

class PrinterSink final : public ReportSink {
 public:
  // Gives a printer the report page: A4 portrait with 5 mm margins, at the
  // printer's high resolution.
  static void setUpPage(QPrinter& printer);

  PrinterSink(QPrinter& printer, const PictureStores& pictures);
  ~PrinterSink() override;
  PrinterSink(const PrinterSink&) = delete;
  PrinterSink& operator=(const PrinterSink&) = delete;

  // Opens the job. False, with error(), when the printer or the file takes
  // no painter.
  bool begin();
  // Ends the job; false, with error(), when a page or the job was refused.
  bool finish();
  // Why the job failed; empty while it goes well. After a failure the
  // remaining operations draw nothing.
  const QString& error() const { return error_; }

  void text(double x, double y, double pt, bool bold, const QString& t) override;
  void icon(double x, double y, const ReportIcon& pic) override;
  void bar(double x1, double y1, double x2, double y2) override;
  void newPage() override;
  double textWidth(const QString& t, double pt, bool bold) override;
  double textHeight(const QString& t, double pt, bool bold) override;

 private:
  QFont font(double pt, bool bold) const;
  double px(double twips) const { return twips * scale_; }
  bool drawing() const { return painter_.isActive() && error_.isEmpty(); }

  QPrinter& printer_;
  const PictureStores& pictures_;
  QPainter painter_;
  double scale_ = 1.0;  // device pixels per twip
  QString error_;
};

}  // namespace hvx
