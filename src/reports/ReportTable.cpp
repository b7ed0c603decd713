/*
 * Lists the printable reports in menu order, each with its menu entry name, title text number,
 * content test and print function; the channel list and SMS reports use a test that always answers
 * true.
 */
#include "reports/Reports.h"

#include <array>

namespace hvx {
namespace {

bool always(const Project&) { return true; }

constexpr std::array<ReportDef, 6> kReports = {{
    {ReportKind::ChannelList, "M_Print_ChList", 259, &always, &M_Print_ChList},
    {ReportKind::Master, "M_Print_Master", 260, &hasMastersToPrint, &M_Print_Master},
    {ReportKind::RealTime, "M_Print_Realtime", 261, &hasRealtimeToPrint, &M_Print_Realtime},
    {ReportKind::Logic, "M_PrintLogic", 10, &hasLogicToPrint, &M_PrintLogic},
    {ReportKind::Sms, "M_Print_Sms", 210, &always, &M_Print_Sms},
    {ReportKind::Links, "M_Print_Reflist", 411, &hasLinksToPrint, &M_Print_Reflist},
}};

}  // namespace

std::span<const ReportDef> printableReports() { return kReports; }

}  // namespace hvx
