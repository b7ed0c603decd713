#pragma once

// A report sink that keeps every operation, page by page, and measures texts
// with fixed metrics (no fonts), so that tests can read a report's layout.

#include "reports/ReportSink.h"

#include <QString>

#include <vector>

namespace hvx {

class RecordingSink final : public ReportSink {
 public:
  enum class Kind { Text, Icon, Bar };
  struct Op {
    Kind kind = Kind::Text;
    double x = 0;
    double y = 0;
    double x2 = 0;  // bars only
    double y2 = 0;
    double pt = 0;  // texts only
    bool bold = false;
    QString text;
    ReportIcon icon;  // icons only
  };
  using Page = std::vector<Op>;

  // Fixed metrics: a character is pt * 10 twips wide (pt * 11 bold), a line
  // pt * 23 twips high.
  static constexpr double kCharWidthPerPoint = 10.0;
  static constexpr double kBoldCharWidthPerPoint = 11.0;
  static constexpr double kLineHeightPerPoint = 23.0;

  void text(double x, double y, double pt, bool bold, const QString& t) override;
  void icon(double x, double y, const ReportIcon& pic) override;
  void bar(double x1, double y1, double x2, double y2) override;
  void newPage() override;
  double textWidth(const QString& t, double pt, bool bold) override;
  double textHeight(const QString& t, double pt, bool bold) override;

  // The pages drawn so far; the first page exists from the start.
  const std::vector<Page>& pages() const { return pages_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Every operation of one kind, in drawing order, on page p (all pages for
  // -1).
  std::vector<Op> ops(Kind kind, int p = -1) const;
  // The texts, in drawing order.
  QStringList texts(int p = -1) const;
  // The first text operation whose text is t; nullptr when none.
  const Op* findText(const QString& t, int p = -1) const;
  // The right edge of a text as measured.
  double rightEdge(const Op& op) const;

 private:
  std::vector<Page> pages_ = std::vector<Page>(1);
};

}  // namespace hvx
