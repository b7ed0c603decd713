/*
 * Implements the drawing every report shares. ReportPrinter forwards texts, icons and bars to its
 * sink and adds fitting helpers that shrink a font size in half-point steps, or cut a text with an
 * ellipsis, so it stays within a width. The page header combines them: title and page number on
 * the top line, then the file title and the description, each cut short so it stops a gap before
 * the right-aligned time and device texts. reportIcon maps icon numbers to picture stores; the
 * free functions format numbers and the header's description line.
 */
#include "reports/ReportPrimitives.h"

#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "model/TextIds.h"

#include <algorithm>

namespace hvx {
namespace {

constexpr int kDescriptionEntry = 8;
constexpr int kHeaderDescriptionLength = 64;
// The least room between a header line's left text and its right-aligned one.
constexpr double kHeaderGap = 170.1;  // 0.3 cm

}  // namespace

std::optional<ReportIcon> reportIcon(int picno, int curLanguage) {
  const bool alt = curLanguage == 1;
  const auto make = [picno](IconStore store, int index) {
    return std::optional<ReportIcon>(ReportIcon{picno, store, index});
  };
  // Numbers 0..63 and 65..78 index Image2 by their own number; 64 falls through to the switch and
  // gets nothing.
  if ((picno >= 0 && picno <= 63) || (picno >= 65 && picno <= 78)) {
    return make(IconStore::Image2, picno);
  }
  switch (picno) {
    case 100: return make(IconStore::Image3, 0);
    case 106: return alt ? make(IconStore::Image3, 5) : make(IconStore::Image2, 7);
    case 107: return alt ? make(IconStore::Image3, 6) : make(IconStore::Image3, 7);
    case 108: return alt ? make(IconStore::Image4, 5) : make(IconStore::Image4, 0);
    case 109: return alt ? make(IconStore::Image4, 6) : make(IconStore::Image4, 7);
    case 111: return make(IconStore::Image3, 1);
    default: return std::nullopt;
  }
}

// Str(5) gives " 5" and Str(-5) gives "-5", so numbers with the same digit count line up in a
// column.
QString Str(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// The sign goes in front of the padding: formatDigits(-7, 3) gives "-007", formatDigits(42, 3)
// gives "042"; a number longer than `digits` keeps all its digits.
QString formatDigits(int n, int digits) {
  return n < 0 ? QLatin1Char('-') + QString::number(-n).rightJustified(digits, QLatin1Char('0'))
               : QString::number(n).rightJustified(digits, QLatin1Char('0'));
}

QString headerDescription(const QString& description) {
  // A description typed here keeps LF line breaks and one from a file CR LF:
  // either ends the first line.
  qsizetype end = description.size();
  // Stops at the first CR or LF, so "Plant\r\nSecond" gives "Plant"; with no break the whole text
  // is taken, then capped at 64 characters.
  for (qsizetype i = 0; i < description.size(); ++i) {
    if (description[i] == QLatin1Char('\r') || description[i] == QLatin1Char('\n')) {
      end = i;
      break;
    }
  }
  return description.left(std::min<qsizetype>(end, kHeaderDescriptionLength));
}

void ReportPrinter::SendToPrinter(double x, double y, double fs, bool fed, const QString& t) {
  sink_.text(x, y, fs, fed, t);
}

void ReportPrinter::printWithin(double x, double y, double fs, bool fed, double width, const QString& t) {
  sink_.text(x, y, sizeWithin(t, fs, fed, width), fed, t);
}

double ReportPrinter::sizeWithin(std::span<const QString> texts, double fs, bool fed, double width) {
  const auto widest = [&](double size) {
    double w = 0;
    for (const QString& t : texts) {
      w = std::max(w, sink_.textWidth(t, size, fed));
    }
    return w;
  };
  double size = fs;
  // Steps down 0.5 pt until the widest text fits or the floor is reached; at the floor the text
  // may still be too wide and the floor is returned. With the recording sink a 10-character plain
  // text in 700 twips goes 9, 8.5, 8, 7.5 and stops at 7 (10 × 7 × 10 = 700).
  while (size > kSmallestFitSize && widest(size) > width) {
    size -= 0.5;
  }
  return size;
}

void ReportPrinter::printRightAligned(double edge, double y, double fs, bool fed, const QString& t) {
  // The left edge is edge minus the width measured at the printed size and weight, so the text
  // ends exactly at edge.
  sink_.text(edge - sink_.textWidth(t, fs, fed), y, fs, fed, t);
}

void ReportPrinter::ImageToPrinter(double x, double y, int picno) {
  // A number without a picture draws nothing.
  if (const auto pic = reportIcon(picno, program_.CurLanguage)) {
    sink_.icon(x, y, *pic);
  }
}

void ReportPrinter::DaysOfWeek(int n, double x, double y) {
  // 128 >> k puts bit 7 in the leftmost icon and bit 0 in the rightmost: n = 129 shows icons 0 and
  // 7 set, the others off, each 255 twips further right.
  for (int k = 0; k < 8; ++k) {
    const bool set = (n & (128 >> k)) != 0;
    ImageToPrinter(x + layout::kDayStep * k, y, set ? icon::DayOn : icon::DayOff);
  }
}

void ReportPrinter::fullWidthBar(double y, double height) {
  sink_.bar(layout::kLeftRule, y, layout::kRight, y + height);
}

void ReportPrinter::PrintPageHeadder(const QString& headtext, const QString& headpageno) {
  using namespace layout;
  // The two rules are drawn before any header text.
  sink_.bar(kLeftRule, kHeaderRuleTop, kRight, kHeaderRuleBottom);
  sink_.bar(kLeftRule, 0, kLeftRuleRight, kRuleBottom);
  SendToPrinter(kTextLeft, 0, 12, true, headtext);
  printRightAligned(kRight, 0, 12, true, headpageno);

  // The project's title and description share their lines with the date and
  // the device line; a long file name or a description in capitals is cut
  // short of them rather than printed across them.
  const QString time = GetTimeNow(program_, now_);
  // The time's left edge, measured as it is printed, less the gap is the limit the file title is
  // cut to.
  const double timeLeft = kRight - sink_.textWidth(time, 10, true);
  SendToPrinter(kTextLeft, kHeaderLine2, 10, true,
                cutToFit(text(kTextFile) + QStringLiteral(": ") + program_.ProjectTitle, 10, true, kTextLeft,
                         timeLeft - kHeaderGap));
  printRightAligned(kRight, kHeaderLine2, 10, true, time);

  const QString device = text(kTextDeviceNo) + Str(project_.GeneralSettings[gs::DeviceNumber]) +
                         QStringLiteral(" - ") + Str(project_.lastChannel() + 1) + QStringLiteral("  ") +
                         text(kTextChannels);
  // The device line's left edge likewise limits the description on the third header line.
  const double deviceLeft = kRight - sink_.textWidth(device, 10, false);
  SendToPrinter(kTextLeft, kHeaderLine3, 10, false,
                cutToFit(headerDescription(project_.GroupTexts[kDescriptionEntry]), 10, false, kTextLeft,
                         deviceLeft - kHeaderGap));
  printRightAligned(kRight, kHeaderLine3, 10, false, device);
}

QString ReportPrinter::reportTitle(int titleText) const {
  return QLatin1String(kModelFamily) + QLatin1Char(' ') + text(titleText);
}

QString ReportPrinter::pageText(int page) const { return text(kTextPage) + QStringLiteral(": ") + Str(page); }

void ReportPrinter::startPage(int page, int titleText) {
  // Page 1 is already open in the sink, so only later pages ask it for a new one.
  if (page > 1) {
    sink_.newPage();
  }
  PrintPageHeadder(reportTitle(titleText), pageText(page));
}

double ReportPrinter::lowering(double pt) {
  // With the recording sink at 9 pt this is 300 − 207 = 93 twips.
  return layout::kIconSize - sink_.textHeight(QStringLiteral("Hg"), pt, false);
}

ReportPrinter::Fitted ReportPrinter::fitWithin(const QString& t, double fs, bool fed, double width) {
  // Shrinks first; cutToFit then cuts only if even the chosen size is too wide, measured from x =
  // 0 so width itself is the limit.
  const double pt = sizeWithin(t, fs, fed, width);
  return {cutToFit(t, pt, fed, 0, width), pt};
}

QString ReportPrinter::cutToFit(const QString& t, double pt, bool bold, double x, double limit) {
  // A text that fits is returned unchanged, with no ellipsis.
  if (x + sink_.textWidth(t, pt, bold) <= limit) {
    return t;
  }
  const QString ellipsis(QChar(0x2026));
  QString cut = t;
  // Drops one character at a time from the end, measuring with the ellipsis attached, so the
  // returned text including its ellipsis ends by limit.
  while (!cut.isEmpty() && x + sink_.textWidth(cut + ellipsis, pt, bold) > limit) {
    cut.chop(1);
  }
  // When not even one character plus the ellipsis fits, the result is empty rather than a lone
  // ellipsis.
  return cut.isEmpty() ? QString() : cut + ellipsis;
}

}  // namespace hvx
