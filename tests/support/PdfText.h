#pragma once

// Reads a PDF the way a reader sees it: the words with their boxes (in
// points, from the top left of the page) through poppler's pdftotext -bbox,
// and the page count and title through pdfinfo.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace hvx::test {

struct PdfWord {
  int page = 0;  // from 0
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  QString text;
  double height() const { return yMax - yMin; }
};

struct PdfText {
  std::vector<PdfWord> words;
  int pages = 0;
  QString title;
  QString error;  // empty when the file was read

  QStringList texts(int page = -1) const {
    QStringList list;
    for (const PdfWord& w : words) {
      if (page < 0 || w.page == page) {
        list << w.text;
      }
    }
    return list;
  }
  // The words of a page line by line from the top (a line: words whose
  // bottoms lie within 2.5 pt), each line from left to right.
  QStringList readingOrder(int page) const {
    std::vector<PdfWord> onPage;
    for (const PdfWord& w : words) {
      if (w.page == page) {
        onPage.push_back(w);
      }
    }
    std::stable_sort(onPage.begin(), onPage.end(),
                     [](const PdfWord& a, const PdfWord& b) { return a.yMax < b.yMax; });
    QStringList list;
    for (size_t start = 0; start < onPage.size();) {
      size_t end = start;
      while (end < onPage.size() && onPage[end].yMax - onPage[start].yMax < 2.5) {
        ++end;
      }
      std::stable_sort(onPage.begin() + static_cast<std::ptrdiff_t>(start),
                       onPage.begin() + static_cast<std::ptrdiff_t>(end),
                       [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
      for (size_t k = start; k < end; ++k) {
        list << onPage[k].text;
      }
      start = end;
    }
    return list;
  }
  // The first word equal to t on the page (any page for -1); nullptr when none.
  const PdfWord* find(const QString& t, int page = -1) const {
    for (const PdfWord& w : words) {
      if (w.text == t && (page < 0 || w.page == page)) {
        return &w;
      }
    }
    return nullptr;
  }
};

inline QString runTool(const QString& program, const QStringList& arguments, QString* error) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    *error = program + QStringLiteral(" failed: ") + process.errorString() +
             QString::fromLocal8Bit(process.readAllStandardError());
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline PdfText readPdf(const QString& path) {
  PdfText pdf;
  const QString info = runTool(QStringLiteral("pdfinfo"), {path}, &pdf.error);
  if (!pdf.error.isEmpty()) {
    return pdf;
  }
  const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"),
                                     QRegularExpression::MultilineOption);
  pdf.pages = pagesLine.match(info).captured(1).toInt();
  const QRegularExpression titleLine(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption);
  pdf.title = titleLine.match(info).captured(1).trimmed();

  const QString html =
      runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, &pdf.error);
  const QRegularExpression tag(
      QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                     "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  int page = -1;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    QString text = m.captured(5);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    pdf.words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), text});
  }
  return pdf;
}

// The right end of the rightmost word on the line whose top is `top` (points).
inline double lineEnd(const PdfText& pdf, int page, double top) {
  double end = 0;
  for (const PdfWord& w : pdf.words) {
    if (w.page == page && w.yMin > top - 3 && w.yMin < top + 3) {
      end = std::max(end, w.xMax);
    }
  }
  return end;
}

// The page is laid out in twips from the printable origin, 5 mm in from the
// paper's edges; pdftotext measures points from the paper's corner.
inline constexpr double kMarginPoints = 5.0 / 25.4 * 72.0;
inline constexpr double pointsOf(double twips) { return kMarginPoints + twips / 20.0; }

}  // namespace hvx::test
