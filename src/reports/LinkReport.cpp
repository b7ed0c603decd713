#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "reports/ReportPrimitives.h"
#include "reports/Reports.h"

namespace hvx {
namespace {

constexpr double kPageRows = 32;
constexpr double kLinksLeft = 2948.4;  // 5.2 cm
constexpr double kLinkStep = 850.5;    // 1.5 cm
constexpr double kLinkBarHeight = 16;
constexpr int kLinksPerLine = 8;

bool linkUsed(const Project& project, int ch, int entry) {
  return field::Link::isUsed(project.ChannelLinks[ch][entry]);
}

// "05/B3": the net in two digits (net 0 stands for 32), the linked channel.
QString linkText(int32_t entry) {
  return formatDigits(field::Link::netOf(entry), 2) + QLatin1Char('/') +
         Num_2_Channel(field::Link::channelOf(entry));
}

}  // namespace

bool hasLinksToPrint(const Project& project) {
  for (int ch = 0; ch <= project.lastChannel(); ++ch) {
    if (linkUsed(project, ch, 0)) {
      return true;
    }
  }
  return false;
}

void M_Print_Reflist(ReportSink& sink, const Project& project, const ProgramState& program,
                     const QDateTime& now) {
  using namespace layout;
  ReportPrinter out(sink, project, program, now);
  int page = 0;
  double row = kPageRows;
  for (int ch = 0; ch <= project.lastChannel(); ++ch) {
    // A channel without links prints nothing, so it begins no page either:
    // otherwise a channel after a full page would leave a page with only
    // the header on it.
    if (!linkUsed(project, ch, 0)) {
      continue;
    }
    if (row >= kPageRows) {
      row = 0;
      out.startPage(++page, kTextExternalLinks);
      out.SendToPrinter(kTextLeft, kColumnHeads, 9, true, out.text(kTextChannel));
      out.SendToPrinter(kLinksLeft, kColumnHeads, 9, true, out.text(kTextNetChannel));
    }
    out.SendToPrinter(kTextLeft, rowY(row), 10, false, Num_2_Channel(ch));
    for (int group = 0; group < field::Link::kEntries / kLinksPerLine; ++group) {
      const int first = group * kLinksPerLine;
      if (group > 0) {
        if (!linkUsed(project, ch, first)) {
          break;
        }
        row += 1;
      }
      for (int k = 0; k < kLinksPerLine; ++k) {
        if (linkUsed(project, ch, first + k)) {
          out.SendToPrinter(kLinksLeft + kLinkStep * k, rowY(row), 10, false,
                            linkText(project.ChannelLinks[ch][first + k]));
        }
      }
    }
    row += 1;
    out.fullWidthBar(rowY(row), kLinkBarHeight);
    row += 0.5;
  }
}

}  // namespace hvx
