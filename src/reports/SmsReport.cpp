/*
 * Prints the dial-out, dial-in and SMS set-up on one page. The four call-out numbers run down the
 * left column beside the dial-out settings, one row pitch apart from the column-head line. After a
 * gap come the dial-in password and the dial-in numbers, each only when its setting is on, side by
 * side from the same height. A full-width bar closes the page below the last block printed.
 */
#include "model/GeneralSettings.h"
#include "model/TextIds.h"
#include "reports/ReportPrimitives.h"
#include "reports/Reports.h"

namespace hvx {
namespace {

constexpr double kMiddle = 4819.5;          // 8.5 cm
constexpr double kRightColumn = 7257.6;     // 12.8 cm
constexpr double kGapBeforeDialIn = 680.4;  // 1.2 cm
constexpr double kPasswordBlock = 567;
constexpr double kGapBeforeBar = 283.5;

}  // namespace

void M_Print_Sms(ReportSink& sink, const Project& project, const ProgramState& program,
                 const QDateTime& now) {
  using namespace layout;
  ReportPrinter out(sink, project, program, now);
  const auto& settings = project.GeneralSettings;
  const auto& texts = project.GeneralTexts;
  // The report is always one page.
  out.PrintPageHeadder(out.reportTitle(kTextSmsAndTelephone), out.text(kTextPage) + QStringLiteral(": 1"));

  double y = kColumnHeads;
  out.SendToPrinter(kTextLeft, y, 9, true, out.text(kTextCallOutNumbers));
  out.SendToPrinter(kMiddle, y, 9, true, out.text(kTextSettings));

  y += kRowPitch;
  out.SendToPrinter(kTextLeft, y, 9, false, QStringLiteral("1 : ") + texts[0]);
  out.SendToPrinter(kMiddle, y, 9, false, out.text(kTextDialOutMethod));
  // Any nonzero dial-out method prints the SMS text, but the response time on the next row prints
  // only for method 1.
  out.SendToPrinter(kRightColumn, y, 9, false,
                    out.text(settings[gs::DialOutMethod] != 0 ? kTextSms : kTextVoiceCall));

  y += kRowPitch;
  out.SendToPrinter(kTextLeft, y, 9, false, QStringLiteral("2 : ") + texts[1]);
  if (settings[gs::DialOutMethod] == 1) {
    out.SendToPrinter(kMiddle, y, 9, false, out.text(kTextSmsResponseTime));
    out.SendToPrinter(kRightColumn, y, 9, false,
                      Str(settings[gs::SmsResponseTime]) + QLatin1Char(' ') + out.text(kTextSeconds));
  }

  y += kRowPitch;
  out.SendToPrinter(kTextLeft, y, 9, false, QStringLiteral("3 : ") + texts[2]);
  // The identification head sits in the middle column of row 3 and its text below it on row 4.
  out.SendToPrinter(kMiddle, y, 9, true, out.text(kTextSmsIdentification));

  y += kRowPitch;
  out.SendToPrinter(kTextLeft, y, 9, false, QStringLiteral("4 : ") + texts[3]);
  out.SendToPrinter(kMiddle, y, 9, false, project.SmsIdText);

  y += kGapBeforeDialIn;
  // With neither dial-in block on, end stays at y and the bar sits 283.5 twips below the gap.
  double end = y;
  if (settings[gs::DialInPasswordOn] != 0) {
    out.SendToPrinter(kMiddle, y, 9, true, out.text(kTextDialInPassword));
    // Printed in clear: the sheet is the installer's record of the set-up.
    out.SendToPrinter(kMiddle, y + kRowPitch, 9, false, texts[gt::DialInPassword]);
    // The password block ends a fixed 567 twips below its head.
    end = y + kPasswordBlock;
  }
  // Both blocks start at the same y, the password in the middle column and the numbers in the left
  // one.
  if (settings[gs::DialInRestricted] != 0) {
    out.SendToPrinter(kTextLeft, y, 9, true, out.text(kTextDialInNumbers));
    for (int k = 0; k < gt::kDialInPhones; ++k) {
      out.SendToPrinter(kTextLeft, y + kRowPitch * (k + 1), 9, false, texts[gt::DialInPhone + k]);
    }
    // The numbers block is checked last, so when both print its end replaces the password block's
    // end.
    end = y + kRowPitch * gt::kDialInPhones;
  }
  out.fullWidthBar(end + kGapBeforeBar);
}

}  // namespace hvx
