#pragma once

// The printed reports as functions of a sink, the project, the program's
// texts and the time printed in the header. Each has its test whether there
// is anything to print; a report without content shows text 270 instead.

#include "model/ProgramState.h"
#include "model/Project.h"
#include "model/TextIds.h"
#include "reports/ReportSink.h"

#include <QDateTime>

#include <array>
#include <span>

namespace hvx {

// The channel list: every channel up to the last in use; it always prints.
void M_Print_ChList(ReportSink& sink, const Project& project, const ProgramState& program,
                    const QDateTime& now);

// The week-program reports of kind 6 (clock channels, with the holiday
// periods) and 7 (masters and roller masters).
bool hasRealtimeToPrint(const Project& project);
bool hasMastersToPrint(const Project& project);
void PrintChTypeReport(ReportSink& sink, const Project& project, const ProgramState& program,
                       const QDateTime& now, int kind);
void M_Print_Realtime(ReportSink& sink, const Project& project, const ProgramState& program,
                      const QDateTime& now);
void M_Print_Master(ReportSink& sink, const Project& project, const ProgramState& program,
                    const QDateTime& now);

// The link report: every channel with links to other nets.
bool hasLinksToPrint(const Project& project);
void M_Print_Reflist(ReportSink& sink, const Project& project, const ProgramState& program,
                     const QDateTime& now);

// The dial-out, dial-in and SMS set-up on one page; it always prints.
void M_Print_Sms(ReportSink& sink, const Project& project, const ProgramState& program, const QDateTime& now);

// The eight logic blocks with their rows and descriptions (two pages).
bool hasLogicToPrint(const Project& project);
void M_PrintLogic(ReportSink& sink, const Project& project, const ProgramState& program,
                  const QDateTime& now);
// A logic block description as the report prints it: 8 lines of at most 55
// characters, a line feed ending a line early.
std::array<QString, 8> logicDescriptionLines(const QString& description);

// The reports of the Print menu, by menu entry.
enum class ReportKind { ChannelList, Master, RealTime, Logic, Sms, Links };

struct ReportDef {
  ReportKind kind;
  const char* entry;  // the menu entry's object name
  int titleText;      // the report's title, also in the PDF's file name
  bool (*hasContent)(const Project&);
  void (*print)(ReportSink&, const Project&, const ProgramState&, const QDateTime&);
};

// The reports this program prints.
std::span<const ReportDef> printableReports();

}  // namespace hvx
