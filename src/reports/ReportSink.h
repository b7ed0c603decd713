#pragma once

// Where the printed reports draw. Every position is in twips (1440 to the
// inch, 567 to the centimetre) from the top left corner of the printable page,
// x to the right and y downwards; font sizes are points. The reports know
// nothing of printers: the printer sink (src/widgets) puts the operations on paper
// or into a PDF, the recording sink keeps them for the tests.

#include <QString>

#include <cstdint>

namespace hvx {

// The picture stores of the main window that report icons come from.
enum class IconStore : uint8_t { Image2, Image3, Image4 };

// One icon as the report names it (its icon number) and the picture the icon
// table gives for that number.
struct ReportIcon {
  int number = 0;
  IconStore store = IconStore::Image2;
  int index = 0;
  friend bool operator==(const ReportIcon&, const ReportIcon&) = default;
};

class ReportSink {
 public:
  virtual ~ReportSink() = default;

  // Text t with its top left corner at (x, y), in "Arial" at pt points.
  virtual void text(double x, double y, double pt, bool bold, const QString& t) = 0;
  // A 300 x 300 twip icon with its top left corner at (x, y).
  virtual void icon(double x, double y, const ReportIcon& pic) = 0;
  // A filled black rectangle from (x1, y1) to (x2, y2).
  virtual void bar(double x1, double y1, double x2, double y2) = 0;
  // Ends the current page and begins the next one.
  virtual void newPage() = 0;

  // The width and the height of t as it would be printed at pt points.
  virtual double textWidth(const QString& t, double pt, bool bold) = 0;
  virtual double textHeight(const QString& t, double pt, bool bold) = 0;
};

}  // namespace hvx
