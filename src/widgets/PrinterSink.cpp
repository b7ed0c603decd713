/*
 * Draws report operations given in twips onto a QPrinter through one QPainter. Every drawn
 * coordinate goes through px(), using scale_ device pixels per twip, and every measurement is
 * divided back by scale_ into twips. The calls run in the order setUpPage, construction, begin,
 * the drawing operations, then finish. The first error is kept in error_; from then on drawing()
 * is false, so later operations draw nothing and finish reports that error.
 */
#include "widgets/PrinterSink.h"

#include "widgets/PictureStores.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace hvx {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kMarginMm = 5.0;
// The 20 x 20 picture grid in twips: at 600 dpi, scale_ is 600 / 1440 and an icon is 125 device
// pixels wide.
constexpr double kIconTwips = 300.0;

}  // namespace

void PrinterSink::setUpPage(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
  printer.setFullPage(false);
}

PrinterSink::PrinterSink(QPrinter& printer, const PictureStores& pictures)
    : printer_(printer), pictures_(pictures), scale_(printer.resolution() / kTwipsPerInch) {}

// Ends a job that finish() did not close, so the printer or file is not left open.
PrinterSink::~PrinterSink() {
  if (painter_.isActive()) {
    painter_.end();
  }
}

bool PrinterSink::begin() {
  // The layout is in twips from the printable origin; the x resolution
  // gives the one conversion every operation uses.
  scale_ = printer_.resolution() / kTwipsPerInch;
  if (!painter_.begin(&printer_)) {
    error_ = printer_.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("the file cannot be written")
                                                            : QStringLiteral("the printer cannot be opened");
    return false;
  }
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
  return true;
}

bool PrinterSink::finish() {
  // Only the first error is kept: a failed end, then the printer's error state, then a cancelled
  // job.
  if (painter_.isActive() && !painter_.end() && error_.isEmpty()) {
    error_ = QStringLiteral("the printer did not accept the job");
  }
  if (error_.isEmpty() && printer_.printerState() == QPrinter::Error) {
    error_ = QStringLiteral("printer error");
  }
  if (error_.isEmpty() && printer_.printerState() == QPrinter::Aborted) {
    error_ = QStringLiteral("the job was cancelled");
  }
  return error_.isEmpty();
}

QFont PrinterSink::font(double pt, bool bold) const {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(pt);
  f.setBold(bold);
  return f;
}

void PrinterSink::text(double x, double y, double pt, bool bold, const QString& t) {
  if (!drawing() || t.isEmpty()) {
    return;
  }
  const QFont f = font(pt, bold);
  painter_.setFont(f);
  painter_.setPen(Qt::black);
  // The layout names the top left corner; Qt draws on the baseline.
  const QFontMetricsF metrics(f, &printer_);
  painter_.drawText(QPointF(px(x), px(y) + metrics.ascent()), t);
}

void PrinterSink::icon(double x, double y, const ReportIcon& pic) {
  if (!drawing()) {
    return;
  }
  // An index that holds no picture gives an empty picture, which paints nothing.
  const Picture& picture = pic.store == IconStore::Image3   ? pictures_.Image3(pic.index)
                           : pic.store == IconStore::Image4 ? pictures_.Image4(pic.index)
                                                            : pictures_.Image2(pic.index);
  picture.paint(painter_, QRectF(px(x), px(y), px(kIconTwips), px(kIconTwips)));
}

void PrinterSink::bar(double x1, double y1, double x2, double y2) {
  if (!drawing()) {
    return;
  }
  painter_.fillRect(QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))), Qt::black);
}

void PrinterSink::newPage() {
  if (!drawing()) {
    return;
  }
  // A refused page sets error_, which stops all drawing that follows.
  if (!printer_.newPage()) {
    error_ = QStringLiteral("the printer refused a new page");
  }
}

double PrinterSink::textWidth(const QString& t, double pt, bool bold) {
  // Pixels are turned back into twips: 250 pixels at 600 dpi are 600 twips.
  return QFontMetricsF(font(pt, bold), &printer_).horizontalAdvance(t) / scale_;
}

double PrinterSink::textHeight(const QString&, double pt, bool bold) {
  // The text is not used: the height is the font's line height.
  return QFontMetricsF(font(pt, bold), &printer_).height() / scale_;
}

}  // namespace hvx
