/*
 * Records report drawing in memory so tests can read a report's layout. The text, icon and bar
 * calls each build an Op and append it to the last page, and newPage opens a fresh page after the
 * one present from construction. Text is measured with fixed per-point metrics instead of fonts,
 * so a width depends only on the character count. The query methods filter the recorded pages by
 * kind and page index, a negative index meaning every page.
 */
#include "reports/RecordingSink.h"

#include <QStringList>

namespace hvx {

void RecordingSink::text(double x, double y, double pt, bool bold, const QString& t) {
  Op op;
  op.kind = Kind::Text;
  op.x = x;
  op.y = y;
  op.pt = pt;
  op.bold = bold;
  op.text = t;
  // Appends to the last page; pages_ starts with one page, so back() always has a page to take.
  pages_.back().push_back(op);
}

void RecordingSink::icon(double x, double y, const ReportIcon& pic) {
  Op op;
  op.kind = Kind::Icon;
  op.x = x;
  op.y = y;
  op.icon = pic;
  pages_.back().push_back(op);
}

void RecordingSink::bar(double x1, double y1, double x2, double y2) {
  Op op;
  op.kind = Kind::Bar;
  op.x = x1;
  op.y = y1;
  op.x2 = x2;
  op.y2 = y2;
  pages_.back().push_back(op);
}

void RecordingSink::newPage() { pages_.emplace_back(); }

// Every character counts the same: "Logic" at 9 pt plain is 5 × 9 × 10 = 450 twips, bold 5 × 9 ×
// 11 = 495.
double RecordingSink::textWidth(const QString& t, double pt, bool bold) {
  return static_cast<double>(t.size()) * pt * (bold ? kBoldCharWidthPerPoint : kCharWidthPerPoint);
}

// The height ignores the text and the weight: 9 pt gives 9 × 23 = 207 twips.
double RecordingSink::textHeight(const QString&, double pt, bool) { return pt * kLineHeightPerPoint; }

std::vector<RecordingSink::Op> RecordingSink::ops(Kind kind, int p) const {
  std::vector<Op> found;
  // Pages are walked in order, so the result keeps drawing order across pages.
  for (int page = 0; page < pageCount(); ++page) {
    if (p >= 0 && page != p) {
      continue;
    }
    for (const Op& op : pages_[static_cast<size_t>(page)]) {
      if (op.kind == kind) {
        found.push_back(op);
      }
    }
  }
  return found;
}

QStringList RecordingSink::texts(int p) const {
  QStringList list;
  for (const Op& op : ops(Kind::Text, p)) {
    list << op.text;
  }
  return list;
}

// The pointer points into pages_ and can be invalidated by any later drawing call that grows a
// page vector.
const RecordingSink::Op* RecordingSink::findText(const QString& t, int p) const {
  for (int page = 0; page < pageCount(); ++page) {
    if (p >= 0 && page != p) {
      continue;
    }
    for (const Op& op : pages_[static_cast<size_t>(page)]) {
      if (op.kind == Kind::Text && op.text == t) {
        return &op;
      }
    }
  }
  return nullptr;
}

// Uses the same metrics as textWidth, so a test can compare where a text ends with a layout edge.
double RecordingSink::rightEdge(const Op& op) const {
  return op.x + static_cast<double>(op.text.size()) * op.pt *
                    (op.bold ? kBoldCharWidthPerPoint : kCharWidthPerPoint);
}

}  // namespace hvx
