// The communication and SMS pages.

#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "model/Reservations.h"
#include "platform/Twips.h"
#include "storage/DeviceImage.h"
#include "storage/ProjectFile.h"

#include "support/LinkWaits.h"
#include "support/RoundTrips.h"

#include "ControllerPagesFixture.h"

#include <QGroupBox>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

using CommPagesTest = ControllerPagesTest;

// A page build: text, enabled and visible state of a control for stored
// bytes, the repaired byte, and never Modified.
TEST_F(CommPagesTest, BuildShowsEnablesAndRepairsByTheTable) {
  struct Case {
    Page page;
    std::vector<std::pair<int, int>> stored;
    const char* control;
    const char* shows;  // nullptr: not checked
    bool enabled;
    bool visible;
    int byte = -1;  // checked after the build when not -1
    int after = 0;
  };
  // The cases come in groups. Device number 0 and 32 both show as the master "32" with the number
  // box disabled, and a stored 0 keeps its 0 after the build. The substation count shows only its
  // low five bits: 0x60 has none of them set, so it shows " 1" and the byte becomes 1, while 0x65
  // shows " 5" and keeps its upper bits. The turnaround is the low byte plus 256 times the high
  // byte: 0xE8 and 3 give 232 + 768 = 1000, and 0 and 200 give 51200.
  const Case cases[] = {
      {Page::ComSetup, {{gs::DeviceNumber, 32}}, "T_DeviceNo", "32", false, true},
      {Page::ComSetup, {{gs::DeviceNumber, 0}}, "T_DeviceNo", "32", false, true, gs::DeviceNumber, 0},
      {Page::ComSetup, {{gs::DeviceNumber, 32}}, "Ckk_484Master", "ticked", true, true},
      {Page::ComSetup, {{gs::DeviceNumber, 32}}, "T_RM_noSlaves", "01", true, true},
      {Page::ComSetup, {{gs::DeviceNumber, 5}}, "T_DeviceNo", "05", true, true},
      {Page::ComSetup, {{gs::DeviceNumber, 5}}, "T_RM_noSlaves", "01", false, true},
      {Page::ComSetup, {{gs::DeviceNumber, 5}}, "Ckk_484Master", "clear", true, true},
      // clang-format off
      {Page::ComSetup, {{gs::RadioSubstations, 0x60}}, "T_RM_nosubstations", " 1", true, false, gs::RadioSubstations, 1},
      {Page::ComSetup, {{gs::RadioSubstations, 0x65}}, "T_RM_nosubstations", " 5", true, false, gs::RadioSubstations,
       // clang-format on
       0x65},
      {Page::ComSetup,
       {{gs::RadioTurnaroundLow, 100}, {gs::RadioTurnaroundHigh, 0}},
       "T_RM_turnaroundtime",
       "0100",
       true,
       false},
      // clang-format off
      {Page::ComSetup, {{gs::RadioTurnaroundLow, 0xE8}, {gs::RadioTurnaroundHigh, 3}}, "T_RM_turnaroundtime", "1000",
       true, false},
      {Page::ComSetup, {{gs::RadioTurnaroundLow, 0}, {gs::RadioTurnaroundHigh, 200}}, "T_RM_turnaroundtime", "51200",
       true, false},
      {Page::ComSetup, {{gs::CounterMode, 3}, {gs::RadioGroupMask, 0x7F}, {gs::MuxCount, 1}, {gs::Com2Function, 1}},
       "Check4_32", "clear", false, true, gs::RadioGroupMask, 0x1F},
      {Page::ComSetup, {{gs::CounterMode, 3}, {gs::RadioGroupMask, 0x7F}, {gs::MuxCount, 1}, {gs::Com2Function, 1}},
       "Check4_64", "clear", false, true},
      {Page::ComSetup, {{gs::CounterMode, 3}, {gs::RadioGroupMask, 0x7F}, {gs::MuxCount, 1}, {gs::Com2Function, 1}},
       "Check4_16", "ticked", true, true},
      {Page::ComSetup, {{gs::CounterMode, 3}, {gs::RadioGroupMask, 0x7F}, {gs::MuxCount, 1}, {gs::Com2Function, 1}},
       "Check4_1", "ticked", true, true},
      // clang-format on
      // Without a multiplexer every box is off, but still shows this project's mask.
      // clang-format off
      {Page::ComSetup, {{gs::RadioGroupMask, 0x05}, {gs::MuxCount, 0}, {gs::Com2Function, 1}}, "Check4_4", "ticked",
       false, true},
      {Page::ComSetup, {{gs::RadioGroupMask, 0x05}, {gs::MuxCount, 0}, {gs::Com2Function, 1}}, "Check4_2", "clear",
       false, true},
      // clang-format on
      {Page::ComSetup, {{gs::Com2Function, 1}}, "Frame_Comm_1", nullptr, true, true},
      {Page::ComSetup, {{gs::Com2Function, 1}}, "Frame_Comm_2", nullptr, true, false},
      {Page::ComSetup, {{gs::Com2Function, 2}}, "Frame_Comm_1", nullptr, true, false},
      {Page::ComSetup, {{gs::Com2Function, 2}}, "Frame_Comm_2", nullptr, true, true},
      {Page::ComSetup, {{gs::Com2Function, 0}}, "Combo_Com2Function", "Modbus RTU", true, true},
      {Page::ComSetup, {{gs::Com2Function, 2}}, "Combo_Com2Function", "Radio modem substation", true, true},
      {Page::ComSetup, {{gs::Text1Value, 0}}, "Text1", "001", true, true, gs::Text1Value, 1},
      {Page::ComSetup, {{gs::Check1On, 3}}, "Check1", "ticked", true, true, gs::Check1On, 1},
      {Page::ComSetup, {{gs::Check1On, 0}}, "Text1", "005", false, true},
      // clang-format off
      {Page::ComSetup, {{gs::RadioMaintain, 5}, {gs::Com2Function, 2}}, "Check_RM_Maintain", "ticked", true, true,
       gs::RadioMaintain, 5},
      {Page::ComSetup, {{gs::RadioMaintain, 5}, {gs::Com2Function, 2}}, "T_RM_wdtime", "01", true, true,
       gs::RadioWatchdog, 1},
      // clang-format on
      {Page::ComSetup, {{gs::RadioMaintain, 0}, {gs::Com2Function, 2}}, "T_RM_wdtime", "01", false, true},
      {Page::ComSetup, {{gs::Rs485Baud, 0}}, "Combo_Baud485", "   2400 Baud", true, true},
      {Page::ComSetup, {{gs::Com2Baud, 6}}, "Combo_BaudCom2", "115200 Baud", true, true},
      {Page::Sms, {{gs::DialOutMethod, 2}}, "Combo_DialOutMethod", "SMS", true, true, gs::DialOutMethod, 1},
      {Page::Sms, {{gs::DialOutMethod, 2}}, "txt_SmsRespTime", "01", true, true},
      {Page::Sms, {{gs::DialOutMethod, 0}}, "txt_SmsRespTime", "01", false, true},
      {Page::Sms, {{gs::SmsResponseTime, 5}, {gs::DialOutMethod, 1}}, "txt_SmsRespTime", "05", true, true},
      {Page::Sms, {{gs::DialInPasswordOn, 0}}, "Txt_DialInPassword", "1234", false, true},
      {Page::Sms,
       {{gs::DialInPasswordOn, 7}},
       "Txt_DialInPassword",
       "1234",
       true,
       true,
       gs::DialInPasswordOn,
       1},
      {Page::Sms, {{gs::DialInRestricted, 3}}, "Txt_PhoneNo_5", "+4555", true, true, gs::DialInRestricted, 1},
      {Page::Sms, {{gs::DialInRestricted, 0}}, "Txt_PhoneNo_5", "+4555", false, true},
      {Page::Sms, {{gs::EraseSim, 2}}, "Chk_EraseSim", "ticked", true, true, gs::EraseSim, 1},
      {Page::Sms, {}, "Txt_SmsIdInfo", "Pump house 3", true, true},
  };
  // Each case starts from NewProject_Defaults and the same three texts, so no case sees bytes or
  // texts left by the one before. The stored pairs are applied in order, after the texts.
  for (const Case& c : cases) {
    NewProject_Defaults(project, context.clock);
    project.GeneralTexts[gt::DialInPassword] = QStringLiteral("1234");
    project.GeneralTexts[5] = QStringLiteral("+4555");
    project.SmsIdText = QStringLiteral("Pump house 3");
    for (const auto& [byte, value] : c.stored) {
      setByte(project, byte, value);
    }
    build(c.page);
    // Controls are looked up by object name. ASSERT ends the test on a missing name, so the checks
    // below never run on a null widget.
    QWidget* w = control(QString::fromLatin1(c.control));
    ASSERT_NE(w, nullptr) << c.control;
    // Cases for the frames pass nullptr here, because a frame is checked only for its enabled and
    // visible state.
    if (c.shows != nullptr) {
      EXPECT_EQ(shown(w).toStdString(), c.shows) << c.control;
    }
    EXPECT_EQ(w->isEnabled(), c.enabled) << c.control;
    // isVisibleTo asks whether the control would be visible once the page window is shown, so the
    // check holds even while the window is not on screen.
    EXPECT_EQ(w->isVisibleTo(window.get()), c.visible) << c.control;
    // Some cases also check a repair. Counter mode 3 clears bits 0x20 and 0x40 of the group mask,
    // so 0x7F becomes 0x1F. Flags out of range, such as Check1On 3, EraseSim 2 or DialOutMethod 2,
    // become 1, while RadioMaintain 5 is left as stored.
    if (c.byte >= 0) {
      EXPECT_EQ(project.GeneralSettings[c.byte], c.after) << c.control;
    }
    // A build may repair bytes but never marks the project, unlike the repairs on Enter or leaving
    // that a later test checks.
    EXPECT_FALSE(project.Modified) << c.control;
  }
}

// Both one step in from the page frame's border, which would otherwise run
// through the first letter of their captions (the layout check finds that).
TEST_F(CommPagesTest, RadioFramesLieAtTheSamePlaceOnThePage) {
  // With function 1 only Frame_Comm_1 is shown, yet both frames' positions are read, so the hidden
  // frame must also be placed when the page is built.
  setByte(project, gs::Com2Function, 1);
  build(Page::ComSetup);
  // Both frames share one top-left corner, so switching the COM2 function swaps one frame for the
  // other at the same spot on the page.
  EXPECT_EQ(window->widgets().Frame_Comm[1]->geometry().topLeft(), QPoint(twips(120), twips(3600)));
  EXPECT_EQ(window->widgets().Frame_Comm[2]->geometry().topLeft(), QPoint(twips(120), twips(3600)));
  // The frame captions come from the program's text table, not from strings in the page code.
  EXPECT_EQ(window->widgets().Frame_Comm[1]->title(), program.Texts[392]);
  EXPECT_EQ(window->widgets().Frame_Comm[2]->title(), program.Texts[404]);
}

// Keys typed into the number boxes after they got the focus.
TEST_F(CommPagesTest, NumberBoxesTakeDigitsByTheirLimits) {
  // The stored bytes are applied before the page opens, the keys are typed after the box gets the
  // focus, and each pair in bytes is checked afterwards.
  struct Case {
    std::vector<std::pair<int, int>> stored;
    const char* box;
    const char* keys;
    const char* shows;
    std::vector<std::pair<int, int>> bytes;
  };
  // A digit that takes a value over the box's upper limit restarts the entry from that digit. "33"
  // gives 3, then 33, which is over 32, so the entry is 3 and shows "03". For the turnaround,
  // "1200" passes 1, 12 and 120, but 1200 is over its limit while 1000 is not, so the entry is 0
  // and shows "0000". The turnaround has no lower limit to raise that 0, while a device number of
  // 0 shows as "01".
  const Case cases[] = {
      {{}, "T_DeviceNo", "33", "03", {{gs::DeviceNumber, 3}}},
      {{}, "T_DeviceNo", "0", "01", {{gs::DeviceNumber, 1}}},
      // 40 is above 32, so 0, which the lower limit makes 1 at once.
      {{}, "T_DeviceNo", "40", "01", {{gs::DeviceNumber, 1}}},
      {{{gs::Com2Function, 1}}, "T_RM_turnaroundtime", "1000", "1000", {{36, 0xE8}, {37, 3}}},
      {{{gs::Com2Function, 1}}, "T_RM_turnaroundtime", "10005", "0005", {{36, 5}, {37, 0}}},
      {{{gs::Com2Function, 1}}, "T_RM_turnaroundtime", "1200", "0000", {{36, 0}, {37, 0}}},
      // A stored turnaround with a high byte of 128 or more: the first digit replaces it.
      {{{gs::Com2Function, 1}, {36, 0}, {37, 200}}, "T_RM_turnaroundtime", "7", "0007", {{36, 7}, {37, 0}}},
      // Bits 5-7 of the substation count are the controller's and stay.
      {{{gs::Com2Function, 1}, {gs::RadioSubstations, 0xE5}},
       "T_RM_nosubstations",
       "7",
       "07",
       {{gs::RadioSubstations, 0xE7}}},
      {{{gs::Com2Function, 1}}, "T_RM_nosubstations", "32", "02", {{gs::RadioSubstations, 2}}},
      {{{gs::Com2Function, 1}}, "T_RM_MaxRespt", "31", "01", {{gs::RadioMaxResponse, 1}}},
      {{{gs::DeviceNumber, 0}}, "T_RM_noSlaves", "31", "31", {{gs::Rs485Slaves, 31}}},
      {{}, "Text1", "100", "100", {{gs::Text1Value, 100}}},
      {{{gs::Com2Function, 2}, {gs::RadioMaintain, 1}}, "T_RM_wdtime", "99", "99", {{gs::RadioWatchdog, 99}}},
      // Leading zeros: the digits count as typed, the lone 0 being stored as
      // the lower limit meanwhile ("0 3" is 3, not 13).
      {{{gs::DeviceNumber, 0}}, "T_RM_noSlaves", "03", "03", {{gs::Rs485Slaves, 3}}},
      {{}, "T_DeviceNo", "010", "10", {{gs::DeviceNumber, 10}}},
      {{{gs::Com2Function, 1}}, "T_RM_MaxRespt", "005", "05", {{gs::RadioMaxResponse, 5}}},
      {{}, "Text1", "042", "042", {{gs::Text1Value, 42}}},
  };
  for (const Case& c : cases) {
    NewProject_Defaults(project, context.clock);
    for (const auto& [byte, value] : c.stored) {
      setByte(project, byte, value);
    }
    // Each case reopens the communication page, so the boxes show the bytes of this case's fresh
    // project.
    open(Page::ComSetup);
    focus(c.box);
    type(c.keys);
    EXPECT_EQ(shown(control(QString::fromLatin1(c.box))).toStdString(), c.shows) << c.box << " " << c.keys;
    for (const auto& [byte, value] : c.bytes) {
      EXPECT_EQ(project.GeneralSettings[byte], value) << c.box << " " << c.keys << " byte " << byte;
    }
    // Every case marks the project, including those where the box ends up showing the same digits
    // that were typed.
    EXPECT_TRUE(project.Modified) << c.box;
  }
}

// Enter leads through a page in one cycle, skipping what is switched off.
TEST_F(CommPagesTest, EnterCyclesThroughEachPage) {
  // expected lists the object names in focus order, separated by spaces, from the start control up
  // to the last one before the start comes round again.
  struct Case {
    std::string name;
    Page page;
    std::vector<std::pair<int, int>> stored;
    const char* start;
    const char* expected;
  };
  // Disabled or hidden controls are skipped. In plain Modbus, T_RM_noSlaves is left out because
  // the device is no master. In the master case, Text1 and T_DeviceNo drop out. In the central
  // case, Enter walks the six group boxes from Check4_32 down to Check4_1.
  const Case cases[] = {
      {"COM2 Modbus",
       Page::ComSetup,
       {},
       "Combo_Baud485",
       "Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 T_DeviceNo Ckk_484Master"},
      {"COM2 Modbus, RS-485 master",
       Page::ComSetup,
       {{gs::DeviceNumber, 0}, {gs::Check1On, 0}},
       "Combo_Baud485",
       "Combo_Baud485 Check1 Combo_Com2Function Combo_BaudCom2 Ckk_484Master T_RM_noSlaves"},
      {"COM2 central",
       Page::ComSetup,
       {{gs::Com2Function, 1}, {gs::MuxCount, 2}, {gs::CounterMode, 1}},
       "Combo_Baud485",
       "Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 T_RM_turnaroundtime T_RM_nosubstations "
       "T_RM_MaxRespt Check4_32 Check4_16 Check4_8 Check4_4 Check4_2 Check4_1 T_DeviceNo Ckk_484Master"},
      {"COM2 substation",
       Page::ComSetup,
       {{gs::Com2Function, 2}, {gs::RadioMaintain, 1}},
       "Combo_Baud485",
       "Combo_Baud485 Check1 Text1 Combo_Com2Function Combo_BaudCom2 Check_RM_Maintain T_RM_wdtime "
       "T_DeviceNo "
       "Ckk_484Master"},
      {"SMS, everything on",
       Page::Sms,
       {{gs::DialOutMethod, 1}, {gs::DialInRestricted, 1}, {gs::DialInPasswordOn, 1}},
       "Txt_PhoneNo_0",
       "Txt_PhoneNo_0 Txt_PhoneNo_1 Txt_PhoneNo_2 Txt_PhoneNo_3 Txt_SmsIdInfo Chk_EraseSim "
       "Combo_DialOutMethod "
       "txt_SmsRespTime Chk_saftyDialin Txt_PhoneNo_4 Txt_PhoneNo_5 Txt_PhoneNo_6 Txt_PhoneNo_7 "
       "Chk_saftyPASSW "
       "Txt_DialInPassword"},
      {"SMS, dial-in and password off",
       Page::Sms,
       {},
       "Txt_PhoneNo_0",
       "Txt_PhoneNo_0 Txt_PhoneNo_1 Txt_PhoneNo_2 Txt_PhoneNo_3 Txt_SmsIdInfo Chk_EraseSim "
       "Combo_DialOutMethod "
       "Chk_saftyDialin Chk_saftyPASSW"},
  };
  for (const Case& c : cases) {
    NewProject_Defaults(project, context.clock);
    for (const auto& [byte, value] : c.stored) {
      setByte(project, byte, value);
    }
    open(c.page);
    focus(c.start);
    // The start control is the first name in visited, so the joined list begins with it.
    QStringList visited{focusName()};
    // The loop is capped at 30 steps, so a focus order that never returns to the start ends the
    // loop, and the final check on the focus then fails.
    for (int step = 0; step < 30; ++step) {
      enter();
      if (focusName() == QLatin1String(c.start)) {
        break;
      }
      visited << focusName();
    }
    EXPECT_EQ(visited.join(QLatin1Char(' ')).toStdString(), c.expected) << c.name;
    EXPECT_EQ(focusName().toStdString(), c.start) << c.name << ": the cycle closes";
  }
}

// The substation is set up directly, with a confirmation that answers yes. Modified is then
// cleared, so only the click on the page can mark the project.
TEST_F(CommPagesTest, Rs485MasterLeavesTheSubstationAndClearingMakesASlave) {
  setByte(project, gs::LastChannel, 63);
  chooseCom2Function(project, gs::Com2RadioSubstation, [] { return true; });
  project.Modified = false;
  open(Page::ComSetup);
  // Ticking the master box on a substation makes the device master (number 0) and switches COM2
  // back to Modbus. This costs one beep and asks no question, because a master cannot be a
  // substation.
  get<QCheckBox>("Ckk_484Master")->click();
  EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 0);
  EXPECT_EQ(project.GeneralSettings[gs::Com2Function], 0);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_TRUE(dialogs.boxes.empty()) << "giving the channels back asks nothing";
  EXPECT_EQ(shown(control(QStringLiteral("Combo_Com2Function"))), program.Texts[421]);
  EXPECT_EQ(shown(control(QStringLiteral("T_DeviceNo"))), QStringLiteral("32"));
  EXPECT_FALSE(control(QStringLiteral("T_DeviceNo"))->isEnabled());
  EXPECT_TRUE(control(QStringLiteral("T_RM_noSlaves"))->isEnabled());
  EXPECT_TRUE(control(QStringLiteral("Frame_Comm_2"))->isHidden());
  // Each of channels 0 to 63 must be Basic1 again once the substation is given up. ASSERT stops at
  // the first wrong channel instead of reporting up to 64 failures.
  for (int ch = 0; ch <= 63; ++ch) {
    ASSERT_EQ(project.funcType(ch), Basic1) << ch;
  }
  EXPECT_TRUE(project.Modified);

  // A master stored as 32 becomes a slave of its own number 1.
  setByte(project, gs::DeviceNumber, 32);
  // The page is rebuilt so it reads the new device number. Modified is cleared after the build, so
  // the click alone must mark the project.
  build(Page::ComSetup);
  project.Modified = false;
  // Unticking the master box turns a master stored as 32 into slave 1. This enables the number box
  // and disables the slave count.
  get<QCheckBox>("Ckk_484Master")->click();
  EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 1);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(shown(control(QStringLiteral("T_DeviceNo"))), QStringLiteral("01"));
  EXPECT_TRUE(control(QStringLiteral("T_DeviceNo"))->isEnabled());
  EXPECT_FALSE(control(QStringLiteral("T_RM_noSlaves"))->isEnabled());
}

// Device number 32 means master: typed into the box it shows the page as the
// master box would, and a master cannot stay a radio modem substation.
TEST_F(CommPagesTest, TypedMasterNumberTicksTheMasterBoxAndLeavesTheSubstation) {
  // One pass starts as a plain Modbus device and one as a substation. dialogs is not reset by
  // NewProject_Defaults, so the beep count is cleared by hand for each pass.
  for (const bool substation : {false, true}) {
    NewProject_Defaults(project, context.clock);
    setByte(project, gs::LastChannel, 63);
    if (substation) {
      chooseCom2Function(project, gs::Com2RadioSubstation, [] { return true; });
    }
    dialogs.beeps = 0;
    open(Page::ComSetup);
    focus("T_DeviceNo");
    type("32");
    EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 32) << substation;
    EXPECT_EQ(shown(control(QStringLiteral("Ckk_484Master"))), QStringLiteral("ticked")) << substation;
    EXPECT_FALSE(control(QStringLiteral("T_DeviceNo"))->isEnabled()) << substation;
    EXPECT_TRUE(control(QStringLiteral("T_RM_noSlaves"))->isEnabled()) << substation;
    // Typing 32 completes the number, and the focus moves on to the slave count, which is enabled
    // at that point.
    EXPECT_EQ(focusName(), QStringLiteral("T_RM_noSlaves")) << "the entry goes on, " << substation;
    EXPECT_EQ(project.GeneralSettings[gs::Com2Function], 0) << substation;
    EXPECT_EQ(shown(control(QStringLiteral("Combo_Com2Function"))), program.Texts[421]) << substation;
    EXPECT_TRUE(control(QStringLiteral("Frame_Comm_2"))->isHidden()) << substation;
    // The beep comes only when a substation has to be given up, so the Modbus pass expects none.
    EXPECT_EQ(dialogs.beeps, substation ? 1 : 0);
    for (int ch = 0; ch <= 63; ++ch) {
      ASSERT_EQ(project.funcType(ch), Basic1) << ch;
    }
    EXPECT_TRUE(dialogs.boxes.empty());
  }
}

TEST_F(CommPagesTest, SubstationChoiceAsksAndIsRefusedForAMaster) {
  open(Page::ComSetup);
  // The answer is queued before the choice, so the substation question gets Cancel.
  dialogs.answer(msg::Cancel);
  choose("Combo_Com2Function", 2);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, program.Texts[401]);
  EXPECT_EQ(dialogs.boxes[0].style, msg::OkCancel);
  // A cancel puts the combo back on Modbus and leaves the byte and the Modified flag untouched.
  EXPECT_EQ(get<QComboBox>("Combo_Com2Function")->currentIndex(), 0) << "a cancel keeps Modbus";
  EXPECT_EQ(project.GeneralSettings[gs::Com2Function], 0);
  EXPECT_FALSE(project.Modified);
  EXPECT_TRUE(control(QStringLiteral("Frame_Comm_2"))->isHidden());

  // With Ok, all of channels 0 to 127 go to the substation, as the checks on channels 0 and 127
  // show.
  dialogs.answer(msg::Ok);
  choose("Combo_Com2Function", 2);
  EXPECT_EQ(project.GeneralSettings[gs::Com2Function], 2);
  EXPECT_EQ(project.funcType(0), RadioSubstation);
  EXPECT_EQ(project.funcType(127), RadioSubstation);
  EXPECT_FALSE(control(QStringLiteral("Frame_Comm_2"))->isHidden());
  EXPECT_TRUE(project.Modified);
  // The box count stays at 2, one box from the Cancel and one from the Ok, because choosing the
  // stored function again asks nothing.
  choose("Combo_Com2Function", 2);
  EXPECT_EQ(dialogs.boxes.size(), 2u) << "the stored function again asks nothing";

  // Choosing the central frees the substation's channels, so channel 0 becomes Basic1 again and
  // the central's frame appears.
  choose("Combo_Com2Function", 1);
  EXPECT_FALSE(control(QStringLiteral("Frame_Comm_1"))->isHidden());
  EXPECT_EQ(project.funcType(0), Basic1);

  // Both encodings of a master are tried. dialogs persists across the passes, so the box count is
  // still 2 from the earlier choices.
  for (int master : {0, 32}) {
    NewProject_Defaults(project, context.clock);
    setByte(project, gs::DeviceNumber, master);
    open(Page::ComSetup);
    const int beeps = dialogs.beeps;
    choose("Combo_Com2Function", 2);
    // A master's substation choice is refused with a beep alone. The combo returns to Modbus and
    // no channel is claimed.
    EXPECT_EQ(dialogs.beeps, beeps + 1) << master;
    EXPECT_EQ(dialogs.boxes.size(), 2u) << "no question for a master";
    EXPECT_EQ(get<QComboBox>("Combo_Com2Function")->currentIndex(), 0);
    EXPECT_EQ(project.funcType(5), Basic1);
    EXPECT_FALSE(project.Modified);
  }
}

TEST_F(CommPagesTest, GroupBoxesClaimAndFreeTheirChannels) {
  setByte(project, gs::Com2Function, 1);
  setByte(project, gs::MuxCount, 1);
  // Channel 70 is given a Master type, a nonzero parameter 5 and a backup of Master, so both the
  // claim and the release can be seen on it.
  project.ChannelParams[70][0] = Master;
  project.ChannelParams[70][5] = 9;
  project.ChannelTypeBackup[70] = Master;
  open(Page::ComSetup);
  // The mask bit equals the box's number, so Check4_8 sets mask 8.
  get<QCheckBox>("Check4_8")->click();  // I--J, 64..79
  EXPECT_EQ(project.GeneralSettings[gs::RadioGroupMask], 8);
  EXPECT_EQ(project.funcType(70), RadioGroup);
  // Claiming replaces the whole record with the group's template, so parameter 5 drops from 9 to
  // 0.
  EXPECT_EQ(project.ChannelParams[70][5], 0) << "the group takes the template record";
  EXPECT_TRUE(project.Modified);
  get<QCheckBox>("Check4_8")->click();
  EXPECT_EQ(project.GeneralSettings[gs::RadioGroupMask], 0);
  // Unticking gives channel 70 its backed-up Master type again, while channel 64, which had no
  // type of its own, becomes Basic1.
  EXPECT_EQ(project.funcType(70), Master);
  EXPECT_EQ(project.funcType(64), Basic1);
}

// The group boxes stay ticked while the port works as Modbus, and their
// channels are the user's own meanwhile. Choosing the central again hands
// them to the radio, and the next Modbus gives them back as the user left
// them: a timer set up in between keeps its times.
TEST_F(CommPagesTest, CentralAgainKeepsWhatTheGroupsChannelsWereGivenMeanwhile) {
  chooseCom2Function(project, gs::Com2RadioCentral, nullptr);
  chooseMuxCount(project, 1);
  project.ChannelParams[20][0] = Timer_NoPulse;
  project.ChannelTypeBackup[20] = Timer_NoPulse;
  open(Page::ComSetup);
  // Check4_64 claims channels 16 to 31, which include the timer on channel 20.
  get<QCheckBox>("Check4_64")->click();  // C--D, 16..31
  // Switching to Modbus gives the claimed channels back while the box stays ticked, so channel 20
  // is the user's timer again.
  choose("Combo_Com2Function", gs::Com2ModbusRtu);
  ASSERT_EQ(project.funcType(20), Timer_NoPulse);
  // An on time of 01:30:00, as the timer page stores it.
  ChannelRecord& timer = project.ChannelParams[20];
  timer[1] = 0x18;
  timer[2] = 0x15;
  timer[16] = 1;
  timer[17] = 30;
  // configured is a copy of the whole record as edited in Modbus mode. The later round trip
  // through central and back must reproduce it exactly.
  const ChannelRecord configured = timer;

  // Choosing the central again claims channel 20 back for the radio group, because the mask still
  // holds bit 64.
  choose("Combo_Com2Function", gs::Com2RadioCentral);
  EXPECT_EQ(project.funcType(20), RadioGroup);
  choose("Combo_Com2Function", gs::Com2ModbusRtu);
  // Going back to Modbus must restore the record as the user left it, not the record from the
  // first claim.
  EXPECT_EQ(project.ChannelParams[20], configured);
  EXPECT_EQ(project.GeneralSettings[gs::RadioGroupMask], 64);
}

// The user claims channels on the communication page, looks at the main
// settings (the window is activated again there and its channel-count list
// gets the focus without a change), comes back and lets the channels go: each
// channel carries its own type again, the one from before the claim.
TEST_F(CommPagesTest, ChannelsLetGoAfterAnotherPageComeBackAsTheirOwnTypes) {
  // claim and letGo act on the open page. first and last bound the channels that claim takes, and
  // claimed is the type those channels must have in between.
  struct Case {
    const char* name;
    std::function<void()> claim;
    std::function<void()> letGo;
    int first;  // the channels claimed
    int last;
    int claimed;
  };
  // The radio group claims channels 112 to 127. Both substation cases claim all of 0 to 127 and
  // let them go by switching to another function.
  const Case cases[] = {
      {"radio group O-P", [this] { get<QCheckBox>("Check4_1")->click(); },
       [this] { get<QCheckBox>("Check4_1")->click(); }, 112, 127, RadioGroup},
      {"substation, then central",
       [this] {
         // The answer is queued first, so the substation question is accepted.
         dialogs.answer(msg::Ok);
         choose("Combo_Com2Function", gs::Com2RadioSubstation);
       },
       [this] { choose("Combo_Com2Function", gs::Com2RadioCentral); }, 0, 127, RadioSubstation},
      {"substation, then Modbus",
       [this] {
         dialogs.answer(msg::Ok);
         choose("Combo_Com2Function", gs::Com2RadioSubstation);
       },
       [this] { choose("Combo_Com2Function", gs::Com2ModbusRtu); }, 0, 127, RadioSubstation},
  };
  // Channels 112, 119 and 127 lie in the group's range, and all six lie in the substation's range.
  // Each is given a type of its own, so the test can tell a restored type from a plain Basic1.
  const std::pair<int, int> own[] = {{5, Master},     {20, Timer_NoPulse}, {70, Intruder_PassiveDetector},
                                     {112, RealTime}, {119, Motion},       {127, Water_PassiveDetector}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject_Defaults(project, context.clock);
    for (const auto& [ch, type] : own) {
      // The record's type and ChannelTypeBackup are set to the same value, so the type from before
      // the claim is known either way.
      project.ChannelParams[ch][0] = type;
      project.ChannelTypeBackup[ch] = static_cast<int16_t>(type);
    }
    // The group boxes take clicks on a central with a multiplexer.
    chooseCom2Function(project, gs::Com2RadioCentral, nullptr);
    chooseMuxCount(project, 1);
    open(Page::ComSetup);
    c.claim();
    ASSERT_EQ(project.funcType(c.first), c.claimed);
    ASSERT_EQ(project.funcType(c.last), c.claimed);

    // To visit the main settings, the two windows are activated back and forth and
    // Combo_NoChannels gets the focus. processEvents runs the queued activation and focus events
    // before the communication page is opened again.
    build(Page::MainSetup);
    activate(mainWindow);
    activate(*window);
    QApplication::processEvents();
    focus("Combo_NoChannels");
    activate(mainWindow);
    activate(*window);
    QApplication::processEvents();

    open(Page::ComSetup);
    c.letGo();
    for (int ch = c.first; ch <= c.last; ++ch) {
      // Channels below 4 are expected as Multiplexer and the rest as Basic1, unless own gives the
      // channel a type of its own.
      int expected = ch < 4 ? Multiplexer : Basic1;
      for (const auto& [ownChannel, type] : own) {
        if (ownChannel == ch) expected = type;
      }
      EXPECT_EQ(project.funcType(ch), expected) << "channel " << ch;
    }
  }
}

TEST_F(CommPagesTest, PhoneNumbersAreCheckedOnEnterAndOnLeaving) {
  // Restricted dial-in enables dial-in boxes such as Txt_PhoneNo_6, so that box can take the focus
  // later.
  setByte(project, gs::DialInRestricted, 1);
  open(Page::Sms);
  focus("Txt_PhoneNo_1");
  // Each keystroke is stored at once, so even the invalid "12-34" reaches the project before Enter
  // checks it.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12-34"));
  EXPECT_EQ(project.GeneralTexts[1], QStringLiteral("12-34")) << "stored on every edit";
  // Enter on an invalid number empties both the stored text and the box, keeps the focus and does
  // not beep.
  enter();
  EXPECT_EQ(focusName(), QStringLiteral("Txt_PhoneNo_1")) << "an invalid number keeps the focus";
  EXPECT_TRUE(project.GeneralTexts[1].isEmpty());
  EXPECT_TRUE(shown(control(QStringLiteral("Txt_PhoneNo_1"))).isEmpty());
  EXPECT_EQ(dialogs.beeps, 0) << "Enter empties it silently";

  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+4512"));
  // A valid number stays, and Enter moves on to the next number box.
  enter();
  EXPECT_EQ(focusName(), QStringLiteral("Txt_PhoneNo_2"));
  EXPECT_EQ(project.GeneralTexts[1], QStringLiteral("+4512"));

  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.5"));
  // Moving the focus away from an invalid number beeps and empties both the stored text and the
  // box.
  focus("Txt_PhoneNo_6");
  EXPECT_EQ(dialogs.beeps, 1) << "leaving an invalid number beeps";
  EXPECT_TRUE(project.GeneralTexts[2].isEmpty());
  EXPECT_TRUE(shown(control(QStringLiteral("Txt_PhoneNo_2"))).isEmpty());

  // The boxes' limits: 16 digits, a password of 4, an SMS text of 31.
  QTest::keyClicks(QApplication::focusWidget(), QString(20, QLatin1Char('7')));
  EXPECT_EQ(project.GeneralTexts[6].size(), 16);
}

TEST_F(CommPagesTest, SafetyBoxesSetTheEnablingAndKeepTheNumbers) {
  // The texts are set before the page opens, so the boxes show them from the start.
  project.GeneralTexts[4] = QStringLiteral("4512");
  project.GeneralTexts[gt::DialInPassword] = QStringLiteral("0000");
  setByte(project, gs::DialInRestricted, 1);
  open(Page::Sms);
  // Unticking restricted dial-in clears its byte and disables the number boxes, but keeps their
  // texts. Ticking it again shows "4512" unchanged.
  get<QCheckBox>("Chk_saftyDialin")->click();
  EXPECT_EQ(project.GeneralSettings[gs::DialInRestricted], 0);
  EXPECT_FALSE(control(QStringLiteral("Txt_PhoneNo_4"))->isEnabled());
  EXPECT_EQ(project.GeneralTexts[4], QStringLiteral("4512"));
  get<QCheckBox>("Chk_saftyDialin")->click();
  EXPECT_TRUE(control(QStringLiteral("Txt_PhoneNo_4"))->isEnabled());
  EXPECT_EQ(shown(control(QStringLiteral("Txt_PhoneNo_4"))), QStringLiteral("4512"));

  // Ticking the password box enables the password field, so it can take the focus and the keys.
  get<QCheckBox>("Chk_saftyPASSW")->click();
  EXPECT_TRUE(control(QStringLiteral("Txt_DialInPassword"))->isEnabled());
  focus("Txt_DialInPassword");
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456"));
  // The focus selects the old password, so typing replaces it.
  EXPECT_EQ(project.GeneralTexts[gt::DialInPassword], QStringLiteral("1234")) << "four characters at most";
}

// A 0 from a file that Enter or leaving the box turns into 1 is a change of
// the project like any edit: the project is marked, so the save prompt
// knows of it.
TEST_F(CommPagesTest, RepairsOnEnterOrLeavingMarkTheProject) {
  struct Case {
    Page page;
    std::vector<std::pair<int, int>> stored;
    const char* box;
    bool byEnter;
    int byte;
  };
  // Each case stores a 0 that the page shows unrepaired as "00". The SMS case needs dial-out
  // method 1 so the response time box is enabled. The RS-485 case needs device number 0, a master,
  // so the slave count is enabled.
  const Case cases[] = {
      // clang-format off
      {Page::Sms, {{gs::DialOutMethod, 1}, {gs::SmsResponseTime, 0}}, "txt_SmsRespTime", true, gs::SmsResponseTime},
      {Page::ComSetup, {{gs::DeviceNumber, 0}, {gs::Rs485Slaves, 0}}, "T_RM_noSlaves", false, gs::Rs485Slaves},
      // clang-format on
  };
  for (const Case& c : cases) {
    NewProject_Defaults(project, context.clock);
    for (const auto& [byte, value] : c.stored) {
      setByte(project, byte, value);
    }
    open(c.page);
    EXPECT_EQ(shown(control(QString::fromLatin1(c.box))), QStringLiteral("00")) << c.box;
    EXPECT_FALSE(project.Modified) << c.box;
    focus(c.box);
    if (c.byEnter) {
      enter();
    } else {
      // clearFocus takes the focus away without Enter, which exercises the repair on leaving.
      control(QString::fromLatin1(c.box))->clearFocus();
    }
    EXPECT_EQ(project.GeneralSettings[c.byte], 1) << c.box;
    EXPECT_EQ(shown(control(QString::fromLatin1(c.box))), QStringLiteral("01")) << c.box;
    EXPECT_TRUE(project.Modified) << c.box;
  }
}

// On a German or Danish keyboard "@", "\\" and "{" are AltGr keys, which
// Windows reports as Ctrl and Alt held: they are characters for the text
// boxes, not the main window's hot keys.
TEST_F(CommPagesTest, AltGrCharactersReachTheTextBoxes) {
  // The password is switched on so its box is enabled. The main window is shown so that its hot
  // keys are live while the AltGr characters are sent.
  setByte(project, gs::DialInPasswordOn, 1);
  mainWindow.show();
  open(Page::Sms);
  // AltGr arrives as Ctrl and Alt held together, so every character key below carries both
  // modifiers.
  const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
  focus("Txt_SmsIdInfo");
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("info"));
  // The key event carries "@" as its text together with Ctrl and Alt, and the text box must take
  // it as a plain character.
  QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_At, QStringLiteral("@"), altGr);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hall"));
  EXPECT_EQ(project.SmsIdText, QStringLiteral("info@hall"));
  focus("Txt_DialInPassword");
  QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_BraceLeft, QStringLiteral("{"),
                      altGr);
  EXPECT_EQ(project.GeneralTexts[gt::DialInPassword], QStringLiteral("{"));
  EXPECT_EQ(focusName(), QStringLiteral("Txt_DialInPassword"));
  EXPECT_TRUE(window->isActiveWindow());

  // Ctrl and Alt with a key that types no character (the control character
  // of Ctrl+S is what the key reports) is no text, and the keyboard stays.
  QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_S, QString(QChar(0x13)), altGr);
  // Pending events are processed, so any window switch that the key might start would have
  // happened before the checks.
  QApplication::processEvents();
  EXPECT_EQ(project.GeneralTexts[gt::DialInPassword], QStringLiteral("{"));
  EXPECT_EQ(focusName(), QStringLiteral("Txt_DialInPassword"));
  EXPECT_TRUE(window->isActiveWindow());
}

TEST_F(CommPagesTest, ResponseTimeTakesDigitsAndEnterRepairsZero) {
  setByte(project, gs::DialOutMethod, 1);
  open(Page::Sms);
  focus("txt_SmsRespTime");
  // 4, then 45, which is over the limit, so the entry restarts from 5 and shows "05".
  type("45");
  EXPECT_EQ(shown(control(QStringLiteral("txt_SmsRespTime"))), QStringLiteral("05"));
  // Leaving the box and coming back starts a fresh entry. The typed 0 stands alone, shows as "00"
  // and is stored as 0 until Enter.
  focus("Txt_SmsIdInfo");
  focus("txt_SmsRespTime");
  type("0");
  EXPECT_EQ(shown(control(QStringLiteral("txt_SmsRespTime"))), QStringLiteral("00"));
  EXPECT_EQ(project.GeneralSettings[gs::SmsResponseTime], 0);
  // Enter raises the 0 to 1 and moves the focus to Chk_saftyDialin, which follows the response
  // time in the SMS cycle.
  enter();
  EXPECT_EQ(project.GeneralSettings[gs::SmsResponseTime], 1);
  EXPECT_EQ(shown(control(QStringLiteral("txt_SmsRespTime"))), QStringLiteral("01"));
  EXPECT_EQ(focusName(), QStringLiteral("Chk_saftyDialin"));

  // Dial-out method 0 disables the response time box.
  choose("Combo_DialOutMethod", 0);
  EXPECT_FALSE(control(QStringLiteral("txt_SmsRespTime"))->isEnabled());
}

// Every control edited through the widgets is stored so that a save, a
// reload and the controller image carry it unchanged.
TEST_F(CommPagesTest, EditsSurviveTheProjectFileAndTheDeviceImage) {
  open(Page::ComSetup);
  choose("Combo_Baud485", 3);
  // Two clicks leave Check1 where it started, but both go through its handler.
  get<QCheckBox>("Check1")->click();
  get<QCheckBox>("Check1")->click();
  focus("Text1");
  type("42");
  focus("T_DeviceNo");
  type("17");
  choose("Combo_BaudCom2", 4);
  choose("Combo_Com2Function", 1);
  open(Page::ComSetup);
  focus("T_RM_turnaroundtime");
  type("750");
  focus("T_RM_nosubstations");
  type("9");
  focus("T_RM_MaxRespt");
  type("12");
  // The group boxes take clicks only on a central with a multiplexer, so MuxCount is set directly
  // and the page is rebuilt before Check4_2 is ticked.
  setByte(project, gs::MuxCount, 1);
  build(Page::ComSetup);
  get<QCheckBox>("Check4_2")->click();
  // Ticking the master box replaces the typed 17 with device number 0 and enables the slave count
  // for the 7 typed next.
  get<QCheckBox>("Ckk_484Master")->click();
  focus("T_RM_noSlaves");
  type("7");

  open(Page::Sms);
  const std::array<const char*, 8> numbers = {"4511", "+4522", "4533", "4544",
                                              "4555", "4566",  "4577", "4588"};
  // Both safety boxes are off in a new project, so these clicks turn them on, enabling the dial-in
  // numbers and the password.
  get<QCheckBox>("Chk_saftyDialin")->click();
  get<QCheckBox>("Chk_saftyPASSW")->click();
  for (int i = 0; i < 8; ++i) {
    focus(QStringLiteral("Txt_PhoneNo_%1").arg(i).toLatin1().constData());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(numbers[i]));
  }
  focus("Txt_DialInPassword");
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9876"));
  focus("Txt_SmsIdInfo");
  // The typed text is 31 characters, which the check below expects to be stored in full.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pumpehus nord, tank 2 og 3 ved "));
  get<QCheckBox>("Chk_EraseSim")->click();
  choose("Combo_DialOutMethod", 1);
  focus("txt_SmsRespTime");
  type("25");
  // Moving the focus ends the response time entry before the stored bytes are read.
  focus("Chk_EraseSim");

  EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 0);
  EXPECT_EQ(project.GeneralSettings[gs::Rs485Slaves], 7);
  // radioTurnaround combines bytes 36 and 37 into the 750 typed earlier.
  EXPECT_EQ(gs::radioTurnaround(project.GeneralSettings[36], project.GeneralSettings[37]), 750);
  EXPECT_EQ(project.GeneralSettings[gs::RadioGroupMask], 2);
  EXPECT_EQ(project.SmsIdText.size(), 31);

  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/edited.x16");
  // The file goes into a temporary directory, which QTemporaryDir removes when dir goes out of
  // scope.
  ASSERT_TRUE(SaveProjectFile(path, project, settings).ok()) << "save";
  Project start;
  NewProject_Defaults(start, context.clock);
  Project reloaded;
  const ProjectFileResult read = LoadProjectFile(path, start, reloaded, settings);
  ASSERT_TRUE(read.ok()) << read.detail.toStdString();
  EXPECT_EQ(reloaded.GeneralSettings, project.GeneralSettings);
  EXPECT_EQ(reloaded.GeneralTexts, project.GeneralTexts);
  EXPECT_EQ(reloaded.SmsIdText, project.SmsIdText);

  const DeviceImageTexts texts = deviceImageTexts(program.Texts);
  const QDateTime now = context.clock();
  // Both projects are prepared with the same time, so the two encoded images can be compared byte
  // for byte.
  prepareDeviceWrite(project, texts, now);
  prepareDeviceWrite(reloaded, texts, now);
  const DeviceImage original = encodeDeviceImage(project, texts);
  const DeviceImage again = encodeDeviceImage(reloaded, texts);
  EXPECT_TRUE(original == again) << "the controller gets the same bytes";
  Project decoded;
  NewProject_Defaults(decoded, context.clock);
  // The image is decoded into a fresh default project. The listed bytes and texts 0 through
  // DialInPassword must then match the edited project.
  decodeDeviceImage(again, decoded);
  for (int byte :
       {gs::Rs485Baud, gs::Check1On, gs::Text1Value, gs::DeviceNumber, gs::Com2Baud, gs::Com2Function, 36, 37,
        gs::RadioSubstations, gs::RadioMaxResponse, gs::RadioGroupMask, gs::Rs485Slaves, gs::DialInRestricted,
        gs::DialInPasswordOn, gs::EraseSim, gs::DialOutMethod, gs::SmsResponseTime}) {
    EXPECT_EQ(decoded.GeneralSettings[byte], project.GeneralSettings[byte]) << "byte " << byte;
  }
  for (int i = 0; i <= gt::DialInPassword; ++i) {
    EXPECT_EQ(decoded.GeneralTexts[i], project.GeneralTexts[i]) << "text " << i;
  }
  EXPECT_EQ(decoded.SmsIdText, project.SmsIdText);
}

// A double quote typed into a free-text box becomes an apostrophe when the
// box is left, and a character without a Windows-1252 code (an AltGr letter
// of a Polish keyboard, an arrow) the '?' the file stores, as the project
// file must store them: what the box shows, the file and the controller then
// hold the same text. The letters of English, German and Danish stay.
TEST_F(CommPagesTest, AQuoteOrAnUnstorableLetterLeavesEveryFreeTextBoxAsTheFileAndTheControllerHoldIt) {
  using Stored = QString (*)(const Project&);
  // stored is a plain function pointer that reads the text from wherever the box stores it. The
  // lambdas capture nothing, so they convert to it.
  struct Case {
    Page page;
    const char* box;
    QString typed;
    QString kept;
    Stored stored;
  };
  const Case cases[] = {
      {Page::MainSetup, "T_generelBeskriv", "Plant \"north\"", "Plant 'north'",
       [](const Project& p) { return p.GroupTexts[8]; }},
      {Page::Channel, "Txt_Beskriv_0", "Hall \"B\"", "Hall 'B'",
       [](const Project& p) { return p.ChannelDescription[0]; }},
      {Page::Channel, "Txt_Beskriv_1", "\"x\"", "'x'",
       [](const Project& p) { return p.ChannelDescription2[0]; }},
      {Page::Sms, "Txt_SmsIdInfo", "Tank \"2\"", "Tank '2'", [](const Project& p) { return p.SmsIdText; }},
      {Page::Sms, "Txt_DialInPassword", "a\"b", "a'b",
       [](const Project& p) { return p.GeneralTexts[gt::DialInPassword]; }},
      // A quote makes no phone number: the box is emptied, with a beep.
      {Page::Sms, "Txt_PhoneNo_0", "45\"11", "", [](const Project& p) { return p.GeneralTexts[0]; }},
      {Page::Sms, "Txt_PhoneNo_5", "\"", "", [](const Project& p) { return p.GeneralTexts[5]; }},
      {Page::MainSetup, "T_generelBeskriv",
       QStringLiteral(u"Hall \u015b \u00e6\u00f8\u00e5 \u00c4\u00d6\u00dc\u00df \u20ac"),
       QStringLiteral(u"Hall ? \u00e6\u00f8\u00e5 \u00c4\u00d6\u00dc\u00df \u20ac"),
       [](const Project& p) { return p.GroupTexts[8]; }},
      {Page::Channel, "Txt_Beskriv_0", QStringLiteral(u"Pump \u015b2 \u00c6"),
       QStringLiteral(u"Pump ?2 \u00c6"), [](const Project& p) { return p.ChannelDescription[0]; }},
      {Page::Channel, "Txt_Beskriv_1", QStringLiteral(u"\u2192 \"1\""), "? '1'",
       [](const Project& p) { return p.ChannelDescription2[0]; }},
      {Page::Sms, "Txt_SmsIdInfo", QStringLiteral(u"Tank \u015b"), "Tank ?",
       [](const Project& p) { return p.SmsIdText; }},
      {Page::Sms, "Txt_DialInPassword", QStringLiteral(u"\u015b1"), "?1",
       [](const Project& p) { return p.GeneralTexts[gt::DialInPassword]; }},
  };
  // The password and restricted dial-in are switched on, so the password box and Txt_PhoneNo_5 are
  // enabled.
  setByte(project, gs::DialInPasswordOn, 1);
  setByte(project, gs::DialInRestricted, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    open(c.page);
    focus(c.box);
    for (const QChar letter : c.typed) {
      // keyClicks knows Latin-1 letters only: the others come as a keyboard
      // layout sends them, as text on a key of its own.
      if (letter.unicode() < 256) {
        // Latin-1 letters go through keyClick. All other characters are sent as key events with
        // Key_unknown that carry the letter as their text.
        QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(letter),
                            Qt::NoModifier);
      }
    }
    // While the box has the focus, the text is stored exactly as typed, with the quote and the
    // unstorable letters still in it.
    EXPECT_EQ(c.stored(project), c.typed) << "the quote stays while typing";
    // Leaving the box is what turns a quote into an apostrophe, turns an unstorable letter into
    // '?' and empties a phone number that holds a quote.
    QApplication::focusWidget()->clearFocus();
    EXPECT_EQ(shown(control(QString::fromLatin1(c.box))), c.kept);
    EXPECT_EQ(c.stored(project), c.kept);
    // The text must come back unchanged both from a project file round trip and from a device
    // image round trip.
    EXPECT_EQ(c.stored(throughProjectFile(project, context.clock, settings)), c.kept);
    EXPECT_EQ(c.stored(throughDeviceImage(project, program.Texts, context.clock)), c.kept);
  }
}

TEST_F(CommPagesTest, PagesFitAndLeaveScreenshots) {
  // Each call is given the page, a setup that stores the bytes the layout depends on, and a
  // screenshot name. Here the layout is the central with a multiplexer.
  expectPageLayoutFits(
      *window, program, Page::ComSetup,
      [this] {
        setByte(project, gs::Com2Function, 1);
        setByte(project, gs::MuxCount, 1);
      },
      QStringLiteral("page_ComSetup_central"));
  // The substation layout shows Frame_Comm_2 in place of the central's frame.
  expectPageLayoutFits(
      *window, program, Page::ComSetup, [this] { setByte(project, gs::Com2Function, 2); },
      QStringLiteral("page_ComSetup_substation"));
  // The SMS layout is filled with a dial-in number and an SMS text, so the boxes show content when
  // the layout is checked.
  expectPageLayoutFits(
      *window, program, Page::Sms,
      [this] {
        setByte(project, gs::DialInRestricted, 1);
        setByte(project, gs::DialOutMethod, 1);
        project.GeneralTexts[0] = QStringLiteral("+4512345678");
        project.SmsIdText = QStringLiteral("Pump house 3");
      },
      QStringLiteral("page_SMS_Setup"));
}

}  // namespace
}  // namespace hvx::test
