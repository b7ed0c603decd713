/*
 * Tests enterTarget, which names the control that Enter moves to from a given control, for an
 * EnterContext made of a project and whether the store-state box is enabled. The cycle helper
 * follows Enter from a start control and collects names until it comes back to the start, gets an
 * empty name or reaches its step cap. Each table case builds a new project, sets a few settings
 * and compares the visit order on one page with the expected string. It then checks that the last
 * control leads back to the start. A second test lists controls from which no rule moves.
 */
#include "model/GeneralSettings.h"
#include "model/Project.h"
#include "settings/controller/EnterRules.h"
#include "support/NewProject.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace hvx {
namespace {

using test::newProject;

// Follows Enter from start until it comes back to start (or stops).
QStringList cycle(const EnterContext& context, const QString& start) {
  // The start is listed first, so a cycle of n controls yields n names and the caller can check
  // that the last one leads back.
  QStringList visited{start};
  QString at = start;
  // The cap of 40 steps ends a walk that loops without ever reaching start again; the longest
  // expected cycle below has 17 names.
  for (int step = 0; step < 40; ++step) {
    at = enterTarget(context, at);
    // An empty target means no rule moves from this control, which ends the walk just as a return
    // to start does.
    if (at.isEmpty() || at == start) {
      break;
    }
    visited << at;
  }
  return visited;
}

// One table row. A null setup keeps the new project's defaults, storeStateEnabled goes into the
// context, and expected lists the names in visit order, beginning at start.
struct CycleCase {
  std::string name;
  std::function<void(Project&)> setup;
  bool storeStateEnabled;
  const char* start;
  const char* expected;  // blank-separated
};

TEST(EnterRules, EachPageIsOneCycleThatSkipsWhatIsOff) {
  // Writes a settings byte as a file would store it, narrowed to uint8_t.
  auto set = [](Project& p, int byte, int value) { p.GeneralSettings[byte] = static_cast<uint8_t>(value); };
  // The rows show which settings switch controls in or out. A ticked StoreStateOnPowerFail drops
  // T_Restore_Interval. DeviceNumber 32 puts T_RM_noSlaves in place of T_DeviceNo. CounterMode 4
  // with Check1On 0 leaves out Text1, Check4_64 and Check4_32. RadioMaintain 5 adds T_RM_wdtime.
  // Rows that start mid-page list the same cycle rotated.
  const CycleCase cases[] = {
      {"main, Chk_Main_4 disabled", nullptr, false, "Combo_NoChannels",
       "Combo_NoChannels Chk_Main_0 Chk_Main_1 Chk_Main_2 Chk_Main_3"},
      {"main, Chk_Main_4 enabled and clear", nullptr, true, "Combo_NoChannels",
       "Combo_NoChannels Chk_Main_0 Chk_Main_4 T_Restore_Interval Chk_Main_1 Chk_Main_2 Chk_Main_3"},
      {"main, Chk_Main_4 ticked", [&](Project& p) { set(p, gs::StoreStateOnPowerFail, 1); }, true,
       "Chk_Main_0", "Chk_Main_0 Chk_Main_4 Chk_Main_1 Chk_Main_2 Chk_Main_3 Combo_NoChannels"},
      {"advanced, nothing chosen", nullptr, false, "Combo_Counter", "Combo_Counter Combo_MuxCount"},
      {"advanced, counter, multiplexer and time on the bus",
       [&](Project& p) {
         set(p, gs::CounterMode, 1);
         set(p, gs::MuxCount, 3);
         // ShowTimeOnBus is a project field, not a settings byte; with it set, ComboTrivaneUr
         // joins the advanced cycle.
         p.ShowTimeOnBus = 1;
       },
       false, "Combo_Counter",
       "Combo_Counter T_CntVal Chk_B1_reset Combo_MuxCount Combo_MuxDelay ComboTrivaneUr"},
      {"communication, COM2 Modbus", nullptr, false, "Combo_Baud485",
       "Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 T_DeviceNo Ckk_484Master"},
      {"communication, COM2 Modbus, RS-485 master", [&](Project& p) { set(p, gs::DeviceNumber, 32); }, false,
       "Combo_Baud485",
       "Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 Ckk_484Master T_RM_noSlaves"},
      {"communication, COM2 central with all groups",
       [&](Project& p) {
         set(p, gs::Com2Function, 1);
         set(p, gs::MuxCount, 1);
       },
       false, "Combo_Baud485",
       "Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 T_RM_turnaroundtime T_RM_nosubstations "
       "T_RM_MaxRespt Check4_64 Check4_32 Check4_16 Check4_8 Check4_4 Check4_2 Check4_1 T_DeviceNo "
       "Ckk_484Master"},
      {"communication, COM2 central beside a large counter",
       [&](Project& p) {
         set(p, gs::Com2Function, 1);
         set(p, gs::MuxCount, 1);
         set(p, gs::CounterMode, 4);
         set(p, gs::Check1On, 0);
       },
       false, "T_RM_MaxRespt",
       "T_RM_MaxRespt Check4_16 Check4_8 Check4_4 Check4_2 Check4_1 T_DeviceNo "
       "Ckk_484Master Combo_Baud485 Check1 Combo_Com2Function Combo_BaudCom2 "
       "T_RM_turnaroundtime T_RM_nosubstations"},
      {"communication, COM2 central without multiplexer", [&](Project& p) { set(p, gs::Com2Function, 1); },
       false, "T_RM_MaxRespt",
       "T_RM_MaxRespt T_DeviceNo Ckk_484Master Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 "
       "T_RM_turnaroundtime T_RM_nosubstations"},
      {"communication, COM2 substation supervised",
       [&](Project& p) {
         set(p, gs::Com2Function, 2);
         set(p, gs::RadioMaintain, 5);
       },
       false, "Combo_Baud485",
       "Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 Check_RM_Maintain T_RM_wdtime "
       "T_DeviceNo "
       "Ckk_484Master"},
      {"communication, COM2 substation not supervised", [&](Project& p) { set(p, gs::Com2Function, 2); },
       false, "Check_RM_Maintain",
       "Check_RM_Maintain T_DeviceNo Ckk_484Master Combo_Baud485 Check1 Text1 "
       "Combo_Com2Function Combo_BaudCom2"},
      {"SMS, dial-out, dial-in and password on",
       [&](Project& p) {
         set(p, gs::DialOutMethod, 1);
         set(p, gs::DialInRestricted, 1);
         set(p, gs::DialInPasswordOn, 1);
       },
       false, "Txt_PhoneNo_0",
       "Txt_PhoneNo_0 Txt_PhoneNo_1 Txt_PhoneNo_2 Txt_PhoneNo_3 Txt_SmsIdInfo Chk_EraseSim "
       "Combo_DialOutMethod txt_SmsRespTime Chk_saftyDialin Txt_PhoneNo_4 Txt_PhoneNo_5 Txt_PhoneNo_6 "
       "Txt_PhoneNo_7 Chk_saftyPASSW Txt_DialInPassword"},
      {"SMS, all off", nullptr, false, "Txt_PhoneNo_0",
       "Txt_PhoneNo_0 Txt_PhoneNo_1 Txt_PhoneNo_2 Txt_PhoneNo_3 Txt_SmsIdInfo Chk_EraseSim "
       "Combo_DialOutMethod Chk_saftyDialin Chk_saftyPASSW"},
  };
  for (const CycleCase& c : cases) {
    // A new project per row keeps one row's settings out of the next.
    auto project = newProject();
    if (c.setup) {
      c.setup(*project);
    }
    const EnterContext context{*project, c.storeStateEnabled};
    const QString start = QString::fromLatin1(c.start);
    const QStringList got = cycle(context, start);
    // Joining with blanks lets each expected order be written as one string and gives a readable
    // difference on failure.
    EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), c.expected) << c.name;
    // cycle also stops on an empty target or at the cap and still returns a list, so the closing
    // step is checked on its own.
    EXPECT_EQ(enterTarget(context, got.last()), start) << c.name << ": the cycle closes";
  }
}

TEST(EnterRules, StaysWhereNoRuleMoves) {
  auto project = newProject();
  // With Com2Function at 3, none of the three controls below has a target.
  project->GeneralSettings[gs::Com2Function] = 3;
  const EnterContext context{*project, false};
  EXPECT_TRUE(enterTarget(context, QStringLiteral("Combo_BaudCom2")).isEmpty());
  EXPECT_TRUE(enterTarget(context, QStringLiteral("T_RM_turnaroundtime")).isEmpty());
  // T_generelBeskriv appears in no cycle above and gets an empty target as well.
  EXPECT_TRUE(enterTarget(context, QStringLiteral("T_generelBeskriv")).isEmpty());
}

}  // namespace
}  // namespace hvx
