#include "reports/Reports.h"

#include <array>

namespace hvx {
namespace {

bool always(const Project &) { return true; }

constexpr std::array<ReportDef, 3> kReports = {{
    {ReportKind::Logic, "M_PrintLogic", 10, &hasLogicToPrint, &M_PrintLogic},
    {ReportKind::Sms, "M_Print_Sms", 210, &always, &M_Print_Sms},
    {ReportKind::Links, "M_Print_Reflist", 411, &hasLinksToPrint,
     &M_Print_Reflist},
}};

} // namespace

std::span<const ReportDef> printableReports() { return kReports; }

} // namespace hvx
