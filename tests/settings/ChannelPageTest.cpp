// The channel page on real windows: the dispatch over every code, the
// repairs of a build, the single-use rule, the keys of the alarm time boxes
// and the link net, the header, and the matrix panels.

#include "ChannelPageFixture.h"

#include "LayoutCheck.h"
#include "tools/LinksPage.h"
#include "widgets/KeyEntryBox.h"

#include "model/ChannelPageRules.h"
#include "model/TypeDefaults.h"
#include "settings/ChannelMatrix.h"
#include "tools/F_Tools.h"
#include "widgets/FocusText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>

#include <set>
#include <string>

namespace hvx::test {
namespace {

// --- The dispatch over every code ---------------------------------------------------

struct Expected {
  QString frame;  // the family frame shown besides the header, "" for none
  QString focus;  // the control with the focus, "" for none
};

// Each code's expected family frame and focused control. Neighbouring codes can differ only in
// focus: 1 focuses Chk_Basic_2 while 2 focuses Chk_Basic_1, and 3 and 5 share O_TimerMode_0.
// Family ranges build names from the code, e.g. 15 gives O_vand_15.
Expected expectedPage(int code) {
  const QString c = QString::number(code);
  switch (code) {
    case 0: return {"Frame_BasicChtype", "Chk_Basic_0"};
    case 1: return {"Frame_BasicChtype", "Chk_Basic_2"};
    case 2: return {"Frame_BasicChtype", "Chk_Basic_1"};
    case 3:
    case 5: return {"Frame_Timer", "O_TimerMode_0"};
    case 4: return {"Frame_Timer", "O_TimerMode_1"};
    case 6: return {"Frame_RealTime_Setup", "HourOn_0"};
    case 7: return {"Frame_MasterFunction", "I_Master"};
    // Channel 27 holds the one arming place after channel 11: 11's own option
    // is disabled and cannot take the focus.
    case 11: return {"Frame_Intruder", ""};
    // clang-format off
    case 8: case 9: case 10: case 12: case 13: case 27: return {"Frame_Intruder", "O_tyv_" + c};
    // Codes 14 to 18 focus their own water option, e.g. O_vand_16.
    case 14: case 15: case 16: case 17: case 18: return {"Frame_VandAlarm_Setup", "O_vand_" + c};
    case 19: case 20: case 21: case 22: case 23: return {QStringLiteral("Frame_RoegAlarm_Setup"), QStringLiteral("O_roeg_") + c};
    // clang-format on
    case 24: return {"Frame_CombiSiren_Setup", QStringLiteral("C_FaellesSirene_0")};
    case 25: return {"Frame_Motion", "Chk_MotionInAlarm"};
    // clang-format off
    case 28: case 29: case 44: return {"Frame_BasicChtype", ""};
    case 32: case 33: case 34: case 35: case 36: case 37: return {"Frame_ISAalarm_Setup", "O_ISA_" + c};
    // clang-format on
    case 40: return {"Frame_RollerBlind_Setup", "T_RollUpTime"};
    case 42: return {"Frame_RollMaster", "IRm"};
    case 48:
    case 49:
    case 50:
    // Codes 48 to 51 focus their own option, e.g. Opt_Vantrel_50.
    case 51: return {"Frame_Vantrel", "Opt_Vantrel_" + c};
    default: return {"", ""};  // reserved, unknown and invalid codes: the header only
  }
}

// Parameterised over every code. The constructor plants the values the build is known to repair,
// plus marker values in every channel, so that comparing against a copy passed through
// repairChannelPage catches any change beyond the named repairs.
class ChannelPageDispatch : public ChannelPageTest, public ::testing::WithParamInterface<int> {
 protected:
  ChannelPageDispatch() {
    // Values the build repairs, so that the table shows they are the only changes.
    project.ChannelParams[Motion][field::Motion::DetectPulses] = 0;
    project.ChannelParams[Basic1][field::LinkNet] = 0;
    project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 2;
    project.GeneralSettings[gs::IsaOpMode] = 1;  // channel 35 is the reset input
    project.ChannelParams[RollerBlind][field::Roller::ReverseTimeLow] = 100;
    // Fields every family keeps, to be left alone.
    for (int ch = 0; ch <= kUnknownChannel; ++ch) {
      project.ChannelParams[ch][5] = 77;
      project.ChannelBlock[ch][3] = 0x5A;
      // Even channels get EventSelect0 and odd ones EventSelect1, so a flag swapped between
      // channels would show up.
      project.ChannelEventFlags[ch] = ch % 2 == 0 ? EventSelect0 : EventSelect1;
      project.ChannelDescription[ch] = QStringLiteral("line %1").arg(ch);
      project.ChannelDescription2[ch] = QStringLiteral("second %1").arg(ch);
    }
  }
};

TEST_P(ChannelPageDispatch, CaptionFrameFocusAndOnlyTheNamedRepairs) {
  const int code = GetParam();
  // Code 200 builds the page of kUnknownChannel; every other code builds the channel of the same
  // number.
  const int ch = code == 200 ? kUnknownChannel : code;
  // Odd codes start with Modified set and even codes with it clear, so both starting values are
  // checked against the expected copy.
  project.Modified = code % 2 == 1;  // the build leaves either value
  Project expected = project;
  // The expected project is the copy after the named repairs; the build must reach exactly this
  // state.
  repairChannelPage(expected, ch);

  build(ch);

  // The caption is the channel's name, three spaces, "T" and 100 + code, e.g. code 7 ends in
  // "T107" and code 200 in "T300".
  EXPECT_EQ(options->windowTitle(), Num_2_Channel(ch) + QStringLiteral("   T") + QString::number(100 + code));
  std::set<QString> shown;
  for (const ControlRef& frame : page().pageFrames()) {
    QWidget* w = frame.widget();
    // F_beskrivelse is left out here because every page shows it; it is checked on its own below.
    if (w != nullptr && w->isVisibleTo(options.get()) && frame.name() != QLatin1String("F_beskrivelse")) {
      shown.insert(frame.name());
    }
  }
  const Expected want = expectedPage(code);
  // An empty expected frame means the page shows no family frame at all.
  EXPECT_EQ(shown, want.frame.isEmpty() ? std::set<QString>{} : std::set<QString>{want.frame});
  EXPECT_TRUE(control(QStringLiteral("F_beskrivelse"))->isVisibleTo(options.get()));
  if (want.focus.isEmpty()) {
    // No control of the page takes the focus.
    QWidget* w = QApplication::focusWidget();
    // Passes when nothing has the focus, when the focused widget is hidden in the window, or when
    // the window itself holds it.
    EXPECT_TRUE(w == nullptr || !w->isVisibleTo(options.get()) || w == options.get())
        << focused().toStdString();
  } else {
    EXPECT_EQ(focused(), want.focus);
  }
  EXPECT_EQ(page().channel(), ch);

  // Each part of the project is compared on its own, so a failure names the part that changed.
  EXPECT_EQ(project.ChannelParams, expected.ChannelParams);
  EXPECT_EQ(project.ChannelBlock, expected.ChannelBlock);
  EXPECT_EQ(project.GeneralSettings, expected.GeneralSettings);
  EXPECT_EQ(project.ChannelEventFlags, expected.ChannelEventFlags);
  EXPECT_EQ(project.ChannelDescription, expected.ChannelDescription);
  EXPECT_EQ(project.ChannelDescription2, expected.ChannelDescription2);
  EXPECT_EQ(project.ChannelTypeBackup, expected.ChannelTypeBackup);
  EXPECT_EQ(project.Modified, expected.Modified);
}

// Codes 0 to 63 and then 200: 65 parameters in all.
std::vector<int> everyCode() {
  std::vector<int> codes;
  for (int code = 0; code < 64; ++code) {
    codes.push_back(code);
  }
  codes.push_back(200);
  return codes;
}

INSTANTIATE_TEST_SUITE_P(EveryCode, ChannelPageDispatch, ::testing::ValuesIn(everyCode()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Names each case by its code, e.g. Code7 or Code200.
                           return "Code" + std::to_string(info.param);
                         });

// The channel boxes each page shows are the channel references of its type's
// record as the record table names them, and the reverse: a reference the
// page edits has its box. (The roller master's two references are always
// "none" and have none.)
TEST_F(ChannelPageTest, ChannelBoxesAreTheReferencesOfTheRecordTable) {
  // The link option and the Vantrel second-limit flags are set so that the boxes hidden without
  // them show up and are counted.
  project.ChannelParams[Basic1][field::BasicOption] = 1;  // the link boxes show
  project.ChannelParams[Vantrel_GeneralSensor][field::Vantrel::VantrelFlags] = field::Vantrel::SecondLimits;
  project.ChannelParams[Vantrel_TempMeter][field::Vantrel::VantrelFlags] = field::Vantrel::SecondLimits;
  for (int code = 0; code < 63; ++code) {
    SCOPED_TRACE(code);
    build(code);
    std::set<int> boxes;
    for (const Row& row : page().table().rows()) {
      // Only shown ChannelRef rows count; bytePart()->element is the record element the box edits.
      if (row.kind == RowKind::ChannelRef && shown(row.name)) {
        boxes.insert(row.bytePart()->element);
      }
    }
    std::set<int> references;
    // Element 0 is skipped: it holds the channel's type, as the retyping test reads it from
    // ChannelParams[ch][0].
    for (int e = 1; e < kRecordElements; ++e) {
      if (isChannelReference(code, e)) {
        references.insert(e);
      }
    }
    // Records the roller master's two references as elements 2 and 3, then clears them because the
    // page has no box for them.
    if (code == RollerMaster) {
      EXPECT_EQ(references, (std::set<int>{2, 3}));
      references.clear();
    }
    if (code == Vantrel_LuxMeter || code == Vantrel_WindMeter) {
      // Their second pair is hidden here; its box is the second enable channel.
      references.erase(field::Vantrel::Enable2Channel);
    }
    EXPECT_EQ(boxes, references);
  }
}

// Three builds in a row: frames shown by the earlier Water_Siren and Basic0 pages must be hidden
// again, and the ISA page shows only its siren sub-frame, not the disable one.
TEST_F(ChannelPageTest, RebuildingForAnotherTypeShowsOnlyItsPanel) {
  build(Water_Siren);
  build(Basic0);
  build(Isa_Siren);
  EXPECT_FALSE(control(QStringLiteral("Frame_VandAlarm_Setup"))->isVisibleTo(options.get()));
  EXPECT_FALSE(control(QStringLiteral("Frame_BasicChtype"))->isVisibleTo(options.get()));
  EXPECT_TRUE(control(QStringLiteral("F_ISAsirene"))->isVisibleTo(options.get()));
  EXPECT_FALSE(control(QStringLiteral("F_ISAdisable"))->isVisibleTo(options.get()));
}

// --- The alarm panels ------------------------------------------------------------------

TEST_F(ChannelPageTest, AlarmPanelsShowTheSubFrameOfTheType) {
  // Each case names the one sub-frame the type shows and the siblings it must hide.
  struct Case {
    int code;
    const char* shown;
    std::vector<const char*> hidden;
  };
  const Case cases[] = {
      {14, "F_VandDisable", {"F_VandViderTid", "F_VandSirene", "F_VandResetTid"}},
      {16, "F_VandResetTid", {"F_VandViderTid", "F_VandSirene", "F_VandDisable"}},
      {18, "F_VandViderTid", {"F_VandDisable", "F_VandSirene", "F_VandResetTid"}},
      {20, "F_RoegDisable", {"F_RoegReset", "F_RoegsireneTid", "F_RoegViderTid"}},
      {22, "F_RoegsireneTid", {"F_RoegReset", "F_RoegDisable", "F_RoegViderTid"}},
      {33, "F_ISAdisable", {"F_ISAsirene"}},
      // The intruder's type frames are one stack showing only its front.
      {9, "Frame_Intruder_2", {"Frame_Intruder_1", "Frame_Intruder_3", "Frame_Intruder_4"}},
      {27, "Frame_Intruder_3", {"Frame_Intruder_1", "Frame_Intruder_2", "Frame_Intruder_4"}},
      {12, "Frame_Intruder_4", {"Frame_Intruder_1", "Frame_Intruder_2", "Frame_Intruder_3"}},
      {13, "Frame_Intruder_1", {"Frame_Intruder_2", "Frame_Intruder_3", "Frame_Intruder_4"}},
  };
  for (const Case& c : cases) {
    build(c.code);
    // The code is streamed into the message so that a failing case can be told apart from the
    // others.
    EXPECT_TRUE(control(QString::fromUtf8(c.shown))->isVisibleTo(options.get())) << c.code;
    for (const char* h : c.hidden) {
      EXPECT_FALSE(control(QString::fromUtf8(h))->isVisibleTo(options.get())) << c.code << " " << h;
    }
  }
}

TEST_F(ChannelPageTest, AlarmPanelsShowTheStoredTimesAndChannels) {
  // 255 is the value shown as "»»»" (endless); 254 is shown as a plain number further down.
  project.GeneralSettings[gs::IsaSirenTime] = 255;
  project.GeneralSettings[gs::SmokeResetTime] = 7;
  project.GeneralSettings[gs::IntruderArmDelay] = 5;
  project.ChannelParams[33][field::Isa::DisableChannel] = 9;
  project.ChannelParams[33][field::Isa::OnDelay] = 12;
  build(33);
  // Disable channel 9 shows as "B2": channels run in groups of eight from A1 = 0, so 8 is B1 and 9
  // is B2.
  EXPECT_EQ(text(QStringLiteral("T_ISADisable")), QStringLiteral("B2"));
  // The on-delay shows three digits (12 as "012"), while the smoke reset time below shows two (7
  // as "07").
  EXPECT_EQ(text(QStringLiteral("T_ISAondelay")), QStringLiteral("012"));
  EXPECT_EQ(text(QStringLiteral("T_ISAsirenetid")), QStringLiteral("»»»"));
  build(21);
  EXPECT_EQ(text(QStringLiteral("T_RoegReset")), QStringLiteral("07"));
  build(10);
  EXPECT_EQ(text(QStringLiteral("Txt_Intruder_0")), QStringLiteral("005"));
  project.GeneralSettings[gs::IsaSirenTime] = 254;
  build(37);
  EXPECT_EQ(text(QStringLiteral("T_ISAsirenetid")), QStringLiteral("254"));
}

// While channel 35 is the reset input, the build forces the mode to 0, shows it and greys the
// list, all without marking the project modified.
TEST_F(ChannelPageTest, IsaModeIsForcedAndGreyedWhileAResetInputExists) {
  project.GeneralSettings[gs::IsaOpMode] = 1;
  build(32);  // channel 35 is the reset input
  auto* combo = get<QComboBox>(QStringLiteral("Combo_ISAOpmode"));
  EXPECT_EQ(project.GeneralSettings[gs::IsaOpMode], 0);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(project.Modified);

  // Once channel 35 is retyped, a stored mode of 1 survives the build and the same combo, reused
  // across builds, is enabled again.
  putType(35, Basic1);
  project.GeneralSettings[gs::IsaOpMode] = 1;
  build(32);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_TRUE(combo->isEnabled());
}

// A flash flag of 2 is repaired to 0 and the flash controls hide; a flag of 1 ticks the box and
// shows the button.
TEST_F(ChannelPageTest, IntruderSirenFlashControlsFollowTheRepairedFlag) {
  project.ChannelParams[12][field::Intruder::FlashOn] = 2;
  build(12);
  EXPECT_EQ(project.ChannelParams[12][field::Intruder::FlashOn], 0);
  EXPECT_FALSE(get<QCheckBox>(QStringLiteral("Chk_TyvM_Blink"))->isChecked());
  for (const char* n : {"Txt_Intruder_3", "Cmd_Tyv_BlinkSet", "Lbl_TyvAlarm_3", "Lbl_TyvAlarm_4"}) {
    EXPECT_FALSE(control(QString::fromUtf8(n))->isVisibleTo(options.get())) << n;
  }
  project.ChannelParams[12][field::Intruder::FlashOn] = 1;
  build(12);
  EXPECT_TRUE(get<QCheckBox>(QStringLiteral("Chk_TyvM_Blink"))->isChecked());
  EXPECT_TRUE(control(QStringLiteral("Cmd_Tyv_BlinkSet"))->isVisibleTo(options.get()));
  // The flash pattern is prepared but stays closed until its button opens it.
  EXPECT_FALSE(control(QStringLiteral("Frame_MasterFunction"))->isVisibleTo(options.get()));
  // Even while closed, the matrix already carries the flash pattern's help id and tag.
  EXPECT_EQ(helpContextId(page().I_Master()), 1324);
  EXPECT_EQ(controlTag(page().I_Master()), QStringLiteral("IntruderFlashPattern"));
}

// --- The single-use rule on the page ----------------------------------------------------

struct SingleUseCase {
  std::string name;
  int code;    // the single-use type
  int holder;  // channel given the type (its own channel is cleared)
  int cur;     // the page built
  // Written to gs::LastChannel before the build.
  int lastChannel;
  // Whether the option of the held type is expected to be enabled on the built page.
  bool enabled;
};

class ChannelPageSingleUse : public ChannelPageTest, public ::testing::WithParamInterface<SingleUseCase> {};

TEST_P(ChannelPageSingleUse, OptionOfAHeldTypeIsDisabledOnOtherChannels) {
  const SingleUseCase& c = GetParam();
  // Retypes the channel numbered like the code to Basic1, so that c.holder is the only channel
  // holding the type.
  putType(c.code, Basic1);  // the fixture's own holder steps aside
  putType(c.holder, c.code);
  project.GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(c.lastChannel);
  build(c.cur);
  // Picks the option array from the code's range: 32 and up is ISA, 19 to 23 smoke, 14 to 18
  // water, anything else intruder.
  const char* array = c.code >= 32                   ? "O_ISA"
                      : c.code >= 19 && c.code <= 23 ? "O_roeg"
                      : c.code >= 14 && c.code <= 18 ? "O_vand"
                                                     : "O_tyv";
  // The option for the held type on the built page, e.g. O_ISA_37.
  QWidget* option = control(arrayName(array, c.code));
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->isEnabled(), c.enabled);
}

// A holder on A1 disables the option elsewhere, but not on its own page. Holders above the last
// channel (90 or 100 with last channel 63) still disable the ISA and smoke options, yet leave the
// water and intruder options enabled. On page 11, the code-lock option 27 stays enabled.
INSTANTIATE_TEST_SUITE_P(Families, ChannelPageSingleUse,
                         ::testing::Values(SingleUseCase{"IsaSirenOnA1", 37, 0, 32, 127, false},
                                           SingleUseCase{"IsaSirenIsCurrent", 37, 0, 0, 127, true},
                                           SingleUseCase{"IsaAboveLastChannel", 36, 100, 32, 63, false},
                                           SingleUseCase{"SmokeResetOnA1", 21, 0, 19, 127, false},
                                           SingleUseCase{"SmokeAboveLastChannel", 22, 90, 19, 63, false},
                                           SingleUseCase{"WaterSirenOnA1", 17, 0, 14, 127, false},
                                           SingleUseCase{"WaterAboveLastChannel", 17, 90, 14, 63, true},
                                           SingleUseCase{"IntruderCallOutOnA1", 13, 0, 8, 127, false},
                                           SingleUseCase{"IntruderAboveLastChannel", 13, 90, 8, 63, true},
                                           SingleUseCase{"IntruderCodeLockHoldsDoorArm", 27, 0, 11, 127,
                                                         true}),
                         [](const ::testing::TestParamInfo<SingleUseCase>& info) { return info.param.name; });

TEST_F(ChannelPageTest, OfTwoHoldersOnlyTheHigherKeepsItsOption) {
  // Channel 70 becomes a second water-siren holder beside channel 17.
  putType(70, Water_Siren);  // a copy of channel 17
  // On page 17 the option is disabled because the higher holder, 70, keeps it; on page 70 it is
  // enabled.
  build(17);
  EXPECT_FALSE(control(QStringLiteral("O_vand_17"))->isEnabled());
  build(70);
  EXPECT_TRUE(control(QStringLiteral("O_vand_17"))->isEnabled());
  // The door-switch arming on 11 holds the code-lock option on 8 as well.
  build(8);
  EXPECT_FALSE(control(QStringLiteral("O_tyv_11"))->isEnabled());
  EXPECT_FALSE(control(QStringLiteral("O_tyv_27"))->isEnabled());
}

// --- Keys of the alarm time boxes and the link net -------------------------------------

TEST_F(ChannelPageTest, ResetTimesTakeZeroToTenAndAreRaisedToTwoOnLeaving) {
  // Two digits give 10; a single digit stores 1 at once, and leaving the box raises it to 2
  // without marking the project modified. The water reset time does the same with 0.
  build(Smoke_Reset);
  const QString box = QStringLiteral("T_RoegReset");
  focusBox(box);
  type(box, {Qt::Key_1, Qt::Key_0});
  EXPECT_EQ(project.GeneralSettings[gs::SmokeResetTime], 10);
  EXPECT_EQ(text(box), QStringLiteral("10"));
  EXPECT_TRUE(project.Modified);

  focusBox(box);
  type(box, {Qt::Key_1});
  EXPECT_EQ(project.GeneralSettings[gs::SmokeResetTime], 1);
  project.Modified = false;
  focusBox(arrayName("Txt_Beskriv", 0));
  EXPECT_EQ(project.GeneralSettings[gs::SmokeResetTime], 2);
  EXPECT_EQ(text(box), QStringLiteral("02"));
  EXPECT_FALSE(project.Modified);

  build(Water_Reset);
  const QString water = QStringLiteral("T_VandResetTid");
  focusBox(water);
  type(water, {Qt::Key_0});
  EXPECT_EQ(project.GeneralSettings[gs::WaterResetTime], 0);
  focusBox(arrayName("Txt_Beskriv", 0));
  EXPECT_EQ(project.GeneralSettings[gs::WaterResetTime], 2);
}

TEST_F(ChannelPageTest, MinusOrDeleteInAnIsaSirenBoxMeansEndless) {
  // Both boxes write gs::IsaSirenTime: the fourth common-siren box edits the ISA siren time.
  for (const char* name : {"T_ISAsirenetid", "T_FaellessireneTid_3"}) {
    const QString box = QString::fromUtf8(name);
    build(QString::fromUtf8(name).startsWith(QLatin1String("T_ISA")) ? Isa_Siren : CommonSiren);
    for (Qt::Key key : {Qt::Key_Minus, Qt::Key_Delete}) {
      // Reset before each key, so both Minus and Delete must set 255 on their own.
      project.GeneralSettings[gs::IsaSirenTime] = 30;
      project.Modified = false;
      focusBox(box);
      QTest::keyClick(control(box), key);
      EXPECT_EQ(project.GeneralSettings[gs::IsaSirenTime], 255) << name;
      EXPECT_EQ(text(box), QStringLiteral("»»»")) << name;
      EXPECT_TRUE(project.Modified) << name;
    }
    // A digit after the focus replaces the endless time.
    focusBox(box);
    type(box, {Qt::Key_4});
    EXPECT_EQ(project.GeneralSettings[gs::IsaSirenTime], 4) << name;
    EXPECT_EQ(text(box), QStringLiteral("04")) << name;
  }
  // The other common siren boxes take no minus.
  build(CommonSiren);
  // Box 0 writes the smoke siren time, and Minus leaves it at 12.
  project.GeneralSettings[gs::SmokeSirenTime] = 12;
  focusBox(QStringLiteral("T_FaellessireneTid_0"));
  QTest::keyClick(control(QStringLiteral("T_FaellessireneTid_0")), Qt::Key_Minus);
  EXPECT_EQ(project.GeneralSettings[gs::SmokeSirenTime], 12);
}

TEST_F(ChannelPageTest, TimeBoxesClampAndDisableChannelsTakeSpecialGroups) {
  build(Smoke_Siren);
  const QString siren = QStringLiteral("T_RoegsireneTid");
  focusBox(siren);
  // Digits build up as long as the value stays within 60: 4 then 5 gives 45.
  type(siren, {Qt::Key_4, Qt::Key_5});
  EXPECT_EQ(project.GeneralSettings[gs::SmokeSirenTime], 45);
  type(siren, {Qt::Key_7});  // 457 is above 60: the digit alone
  EXPECT_EQ(project.GeneralSettings[gs::SmokeSirenTime], 7);
  EXPECT_EQ(text(siren), QStringLiteral("07"));

  build(Intruder_PassiveDetector);
  const QString disable = QStringLiteral("Txt_Intruder_5");
  focusBox(disable);
  // A group letter then a digit: B and 3 give 10, shown as "B3".
  type(disable, {Qt::Key_B, Qt::Key_3});
  EXPECT_EQ(project.ChannelParams[8][field::DisableChannel], 10);
  EXPECT_EQ(text(disable), QStringLiteral("B3"));
  // X stores 130 and Minus stores NoChannel, so the disable box accepts more than the plain
  // groups.
  type(disable, {Qt::Key_X});
  EXPECT_EQ(project.ChannelParams[8][field::DisableChannel], 130);
  type(disable, {Qt::Key_Minus});
  EXPECT_EQ(project.ChannelParams[8][field::DisableChannel], NoChannel);
  // The arm delay is a number box: letters change nothing.
  build(Intruder_ManualArm);
  // Set after the build, so the box's own typing is the only thing that could change it.
  project.GeneralSettings[gs::IntruderArmDelay] = 5;
  focusBox(QStringLiteral("Txt_Intruder_0"));
  type(QStringLiteral("Txt_Intruder_0"), {Qt::Key_B});
  EXPECT_EQ(project.GeneralSettings[gs::IntruderArmDelay], 5);
}

// With the mode list greyed, Enter from the on-delay skips it and lands on the first description
// line.
TEST_F(ChannelPageTest, EnterFollowsTheAlarmTableAndPassesOverADisabledModeList) {
  build(Isa_PassiveDetector);  // channel 35 greys the mode list
  focusBox(QStringLiteral("T_ISADisable"));
  QTest::keyClick(control(QStringLiteral("T_ISADisable")), Qt::Key_Return);
  EXPECT_EQ(focused(), QStringLiteral("T_ISAondelay"));
  QTest::keyClick(control(QStringLiteral("T_ISAondelay")), Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));

  // On the manual-arm page, Enter moves from the arm delay to the next intruder box.
  build(Intruder_ManualArm);
  focusBox(QStringLiteral("Txt_Intruder_0"));
  QTest::keyClick(control(QStringLiteral("Txt_Intruder_0")), Qt::Key_Return);
  EXPECT_EQ(focused(), QStringLiteral("Txt_Intruder_1"));
}

// Every box of the alarm time table, on a page that shows it: Enter moves
// on to the next box of its line, the flash controls, the mode list or the
// description.
TEST_F(ChannelPageTest, EnterLeavesEachAlarmTimeBoxForTheControlAfterIt) {
  // Clearing the channel numbered Isa_Reset removes the reset input, so the mode list is enabled
  // and becomes an Enter target. FlashOn 1 shows the flash controls that the siren's boxes lead
  // to.
  putType(Isa_Reset, 0);  // no reset input: the ISA mode list takes the focus
  project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 1;
  struct Case {
    int code;
    const char* box;
    const char* next;
  };
  // Each case is the page built, the box given Enter and the control expected to hold the focus
  // afterwards.
  const auto cases = std::to_array<Case>({
      {CommonSiren, "T_FaellessireneTid_0", "T_FaellessireneTid_1"},
      {CommonSiren, "T_FaellessireneTid_1", "T_FaellessireneTid_2"},
      {CommonSiren, "T_FaellessireneTid_2", "T_FaellessireneTid_3"},
      {CommonSiren, "T_FaellessireneTid_3", "Txt_Beskriv_0"},
      {Isa_ActiveDetector, "T_ISADisable", "T_ISAondelay"},
      {Isa_ActiveDetector, "T_ISAondelay", "Combo_ISAOpmode"},
      {Isa_Siren, "T_ISAsirenetid", "Combo_ISAOpmode"},
      {Smoke_PassiveDetector, "T_RoegDisable", "Txt_Beskriv_0"},
      {Smoke_Reset, "T_RoegReset", "Txt_Beskriv_0"},
      {Smoke_Siren, "T_RoegsireneTid", "Txt_Beskriv_0"},
      {Smoke_CallOut, "T_RoegViderTid", "Txt_Beskriv_0"},
      {Water_ActiveDetector, "T_VandDisable", "Txt_Beskriv_0"},
      {Water_Reset, "T_VandResetTid", "Txt_Beskriv_0"},
      {Water_Siren, "T_VandsireneTid", "Txt_Beskriv_0"},
      {Water_CallOut, "T_VandViderTid", "Txt_Beskriv_0"},
      {Intruder_ManualArm, "Txt_Intruder_0", "Txt_Intruder_1"},
      {Intruder_CodeLockArm, "Txt_Intruder_1", "Txt_Beskriv_0"},
      {Intruder_Siren, "Txt_Intruder_2", "Chk_TyvM_Blink"},
      {Intruder_Siren, "Txt_Intruder_3", "Cmd_Tyv_BlinkSet"},
      {Intruder_CallOut, "Txt_Intruder_4", "Txt_Beskriv_0"},
      {Intruder_PassiveDetector, "Txt_Intruder_5", "Txt_Beskriv_0"},
  });
  for (const Case& c : cases) {
    build(c.code);
    const QString box = QString::fromUtf8(c.box);
    focusBox(box);
    QTest::keyClick(control(box), Qt::Key_Return);
    // Compared as std::string, so the const char* expectation compares by text and not by pointer.
    EXPECT_EQ(focused().toStdString(), c.next) << c.box;
  }
}

TEST_F(ChannelPageTest, LinkNetKeys) {
  project.ChannelParams[Basic1][field::BasicOption] = 1;
  build(Basic1);
  const QString net = QStringLiteral("Txt_BasicNet");
  ASSERT_TRUE(control(net)->isVisibleTo(options.get()));
  // A reference into the project, so each check reads the value the box has just stored.
  int& stored = project.ChannelParams[Basic1][field::LinkNet];
  project.Modified = false;
  // Each digit is an edit of the channel's record: the windows hear of it.
  const QSignalSpy announced(&context.editor, &ProjectEditor::channelChanged);

  focusBox(net);
  // 0 alone would give net 0, which is below the range, so the box stores 1 and shows "01".
  type(net, {Qt::Key_0});  // a first 0 gives 1
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(text(net), QStringLiteral("01"));

  focusBox(net);
  // 33 exceeds 32, so the second 3 starts over and stores 3.
  type(net, {Qt::Key_3, Qt::Key_3});  // 33 is above 32: the 3 alone
  EXPECT_EQ(stored, 3);

  focusBox(net);
  type(net, {Qt::Key_4});
  EXPECT_EQ(stored, 4);
  // After 4, a 0 would make 40, which is above 32, and 0 alone is below 1, so the box stores 1.
  type(net, {Qt::Key_0});  // 40 is too big and 0 too small: never 0
  EXPECT_NE(stored, 0);
  EXPECT_EQ(stored, 1);
  type(net, {Qt::Key_A});  // letters change nothing
  EXPECT_EQ(stored, 1);

  EXPECT_TRUE(project.Modified);
  // Five digit keys (0, 3, 3, 4, 0) give five announcements, each naming Basic1; the letter gives
  // none.
  ASSERT_EQ(announced.size(), 5) << "one announcement for each digit, none for the letter";
  for (const QList<QVariant>& args : announced) {
    EXPECT_EQ(args.at(0).toInt(), Basic1);
  }
}

TEST_F(ChannelPageTest, EnterOnALinkNetShowingDoubleZeroShowsOneAndStoresNothing) {
  project.ChannelParams[Basic1][field::BasicOption] = 1;
  build(Basic1);
  // Written after the build, so the box shows "00" only because the test sets that text.
  project.ChannelParams[Basic1][field::LinkNet] = 0;
  get<QLineEdit>(QStringLiteral("Txt_BasicNet"))->setText(QStringLiteral("00"));
  focusBox(QStringLiteral("Txt_BasicNet"));
  project.Modified = false;
  QTest::keyClick(control(QStringLiteral("Txt_BasicNet")), Qt::Key_Return);
  // Enter corrects the display to "01" but stores nothing and leaves Modified clear, then moves
  // the focus on to the channel box.
  EXPECT_EQ(text(QStringLiteral("Txt_BasicNet")), QStringLiteral("01"));
  EXPECT_EQ(project.ChannelParams[Basic1][field::LinkNet], 0);
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(focused(), QStringLiteral("Txt_BasicCh"));
  // Enter in the channel box keeps the focus there.
  QTest::keyClick(control(QStringLiteral("Txt_BasicCh")), Qt::Key_Return);
  EXPECT_EQ(focused(), QStringLiteral("Txt_BasicCh"));
}

// --- Basic options -------------------------------------------------------------------------

TEST_F(ChannelPageTest, LinkOptionShowsTheNetFieldsAndSwapsTheTile) {
  // Without the link option the net fields are hidden and the Links button is enabled; the build
  // has already raised the net from 0 to 1.
  build(Basic1);
  for (const char* n : {"Lbl_Basic_1", "Txt_BasicNet", "Txt_BasicCh"}) {
    EXPECT_FALSE(control(QString::fromUtf8(n))->isVisibleTo(options.get())) << n;
  }
  EXPECT_TRUE(control(QStringLiteral("Cmd_Links"))->isEnabled());
  EXPECT_EQ(project.ChannelParams[Basic1][field::LinkNet], 1);  // repaired from 0
  EXPECT_EQ(text(QStringLiteral("Txt_BasicNet")), QStringLiteral("01"));

  // Chk_Basic_2 toggles the link option: on, it shows the net fields, disables Links and swaps the
  // tile picture to Image3(1); off, it restores Image2(1).
  get<QCheckBox>(arrayName("Chk_Basic", 2))->click();
  EXPECT_EQ(project.ChannelParams[Basic1][field::BasicOption], 1);
  EXPECT_TRUE(project.Modified);
  for (const char* n : {"Lbl_Basic_1", "Txt_BasicNet", "Txt_BasicCh"}) {
    EXPECT_TRUE(control(QString::fromUtf8(n))->isVisibleTo(options.get())) << n;
  }
  EXPECT_FALSE(control(QStringLiteral("Cmd_Links"))->isEnabled());
  EXPECT_EQ(main->Image1(Basic1)->picture(), main->Image3(1));

  get<QCheckBox>(arrayName("Chk_Basic", 2))->click();
  EXPECT_EQ(project.ChannelParams[Basic1][field::BasicOption], 0);
  EXPECT_TRUE(control(QStringLiteral("Cmd_Links"))->isEnabled());
  EXPECT_EQ(main->Image1(Basic1)->picture(), main->Image2(1));
}

// Each box toggles its own bit of channel 0's event flags, which start with neither bit set here.
TEST_F(ChannelPageTest, EventBoxesStoreTheirBitOnlyWhenItChanges) {
  build(Basic0);
  get<QCheckBox>(arrayName("Chk_EventSelect", 1))->click();
  EXPECT_EQ(project.ChannelEventFlags[0], EventSelect1);
  EXPECT_TRUE(project.Modified);
  get<QCheckBox>(arrayName("Chk_EventSelect", 0))->click();
  EXPECT_EQ(project.ChannelEventFlags[0], EventSelect0 | EventSelect1);
  get<QCheckBox>(arrayName("Chk_EventSelect", 1))->click();
  EXPECT_EQ(project.ChannelEventFlags[0], EventSelect0);
}

// --- The header ------------------------------------------------------------------------

TEST_F(ChannelPageTest, AQuoteLeftInA1BecomesAnApostropheWhenB1IsPicked) {
  project.ChannelDescription[8] = QStringLiteral("B1 as it was");
  build(0);
  const QString line = arrayName("Txt_Beskriv", 0);
  focusBox(line);
  // The typed quote is stored verbatim while the line has the focus.
  QTest::keyClicks(control(line), QStringLiteral("a\"b"));
  EXPECT_EQ(project.ChannelDescription[0], QStringLiteral("a\"b"));
  EXPECT_TRUE(project.Modified);

  // The grid selects B1 and the window rebuilds while the line still has the focus.
  main->SelectChannel(8);
  options->Update_Option_Form_elements();

  EXPECT_EQ(project.ChannelDescription[0], QStringLiteral("a'b"));
  EXPECT_EQ(project.ChannelDescription[8], QStringLiteral("B1 as it was"));
  EXPECT_EQ(page().channel(), 8);
  EXPECT_EQ(text(line), QStringLiteral("B1 as it was"));
}

TEST_F(ChannelPageTest, LeavingTheWindowAlsoTurnsQuotesIntoApostrophes) {
  build(0);
  const QString line = arrayName("Txt_Beskriv", 1);
  focusBox(line);
  QTest::keyClicks(control(line), QStringLiteral("\"x\""));
  // Activating the main window takes the focus from the line, and the quotes of the second line
  // become apostrophes, both in the project and in the box.
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  EXPECT_EQ(project.ChannelDescription2[0], QStringLiteral("'x'"));
  EXPECT_EQ(text(line), QStringLiteral("'x'"));
}

TEST_F(ChannelPageTest, EnterPastHiddenEventBoxesGoesToTheMainWindow) {
  main->show();
  build(0);
  // With both event boxes hidden, Enter on the second line has no control left on the page and
  // activates the main window.
  control(arrayName("Chk_EventSelect", 0))->hide();  // as the impulse timer hides them
  control(arrayName("Chk_EventSelect", 1))->hide();
  focusBox(arrayName("Txt_Beskriv", 1));
  QTest::keyClick(control(arrayName("Txt_Beskriv", 1)), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
}

TEST_F(ChannelPageTest, DescriptionsStoreEveryEditAndRefreshTheTooltip) {
  build(3);
  const QString line = arrayName("Txt_Beskriv", 0);
  focusBox(line);
  QTest::keyClicks(control(line), QStringLiteral("pump"));
  EXPECT_EQ(project.ChannelDescription[3], QStringLiteral("pump"));
  // The tile's tooltip is the channel name, the type number (100 + 3) and the first description
  // line.
  EXPECT_EQ(main->Image1(3)->toolTip(), QStringLiteral("A4: T103 >> pump"));
  const QString second = arrayName("Txt_Beskriv", 1);
  focusBox(second);
  QTest::keyClicks(control(second), QStringLiteral("cellar"));
  EXPECT_EQ(project.ChannelDescription2[3], QStringLiteral("cellar"));
}

TEST_F(ChannelPageTest, DescriptionsTakeAtMost31TypedCharactersButKeepALongerStoredLine) {
  const QString longLine(40, QLatin1Char('x'));
  project.ChannelDescription[5] = longLine;
  // A stored 40-character line is shown whole.
  build(5);
  const QString line = arrayName("Txt_Beskriv", 0);
  EXPECT_EQ(text(line), longLine);
  focusBox(line);
  QTest::keyClick(control(line), Qt::Key_End);
  // Typing at the end of the over-long line stores nothing, while Backspace does store and gives
  // 39 characters.
  QTest::keyClick(control(line), Qt::Key_Y);
  EXPECT_EQ(project.ChannelDescription[5], longLine);
  QTest::keyClick(control(line), Qt::Key_Backspace);
  EXPECT_EQ(project.ChannelDescription[5].size(), 39);

  build(6);
  focusBox(line);
  // Of 35 typed characters, only 31 are stored.
  QTest::keyClicks(control(line), QString(35, QLatin1Char('z')));
  EXPECT_EQ(project.ChannelDescription[6].size(), 31);
}

// Enter goes from the first line to the second, then to each event box in turn.
TEST_F(ChannelPageTest, EnterRunsThroughTheHeaderToTheMainWindow) {
  build(0);
  focusBox(arrayName("Txt_Beskriv", 0));
  QTest::keyClick(control(arrayName("Txt_Beskriv", 0)), Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 1));
  QTest::keyClick(control(arrayName("Txt_Beskriv", 1)), Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Chk_EventSelect", 0));
  QTest::keyClick(control(arrayName("Chk_EventSelect", 0)), Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Chk_EventSelect", 1));
}

// --- Master and matrices ------------------------------------------------------------------

TEST_F(ChannelPageTest, AnyNonZeroFlipFlopValueShowsTheBoxTicked) {
  // A flip-flop value of 2 ticks the box, and the build neither rewrites it to 1 nor marks the
  // project modified.
  project.ChannelParams[Master][field::Master::MasterFF] = 2;
  project.ChannelParams[Master][field::Master::UseRealtime] = 0;
  build(Master);
  EXPECT_TRUE(get<QCheckBox>(QStringLiteral("Chk_masterFF"))->isChecked());
  EXPECT_FALSE(get<QCheckBox>(QStringLiteral("Chk_masterRt"))->isChecked());
  EXPECT_EQ(project.ChannelParams[Master][field::Master::MasterFF], 2);
  EXPECT_FALSE(project.Modified);
}

// Saves a grab of the window as a PNG under HVX_BINARY_DIR and fails the test if the image cannot
// be written.
void saveWindow(QWidget& window, const QString& name) {
  const QString path = QStringLiteral(HVX_BINARY_DIR "/%1.png").arg(name);
  EXPECT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
}

TEST_F(ChannelPageTest, MatricesWith16And128Channels) {
  // Channel 7 drives an output on A2 (on) and leaves A3 alone; B1 is a
  // master and cannot be driven.
  project.ChannelBlock[Master][field::Block::PlaneA] = 0x40;
  project.ChannelBlock[Master][field::Block::PlaneB] = 0x40;
  // Channels 88 and 89 become a roller blind and its pair, and the roller master's block gets the
  // slave bit for cell 44.
  putType(88, RollerBlind);
  putType(89, RollerBlind_Pair);
  project.ChannelBlock[RollerMaster][field::Block::slaveByte(44)] = field::Block::slaveMask(44);
  // Both sizes are checked: with last channel 15, master cells 0 to 15 show; with 127, all 128 do.
  for (int last : {15, 127}) {
    project.GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(last);
    // The main window is updated first, so it follows the new last channel before the page is
    // built.
    main->Update_Form_Elements();
    build(Master);
    ChannelMatrix* matrix = page().I_Master();
    // Building resets the current matrix cell to 0, so A1 is drawn as the selected cell.
    EXPECT_EQ(project.CurMatrixCell, 0);
    for (int cell = 0; cell < 128; ++cell) {
      EXPECT_EQ(matrix->isCellVisible(cell), cell <= last) << cell;
    }
    EXPECT_EQ(matrix->cellPicture(0), masterCellPicture(3, true));  // A1 not driven, selected
    EXPECT_EQ(matrix->cellPicture(1), 2);                           // A2 on
    EXPECT_EQ(matrix->cellPicture(2), 3);                           // A3 not driven
    EXPECT_EQ(matrix->cellPicture(8), 0);                           // B1 cannot be driven
    EXPECT_EQ(helpContextId(matrix), 710);
    EXPECT_EQ(controlTag(matrix), QStringLiteral("EditMask"));
    // The matrix has the focus with the key box's Tag and help number (F1).
    EXPECT_EQ(focused(), QStringLiteral("I_Master"));
    EXPECT_EQ(focus.FocusTag, QStringLiteral("EditMask"));
    EXPECT_EQ(focus.FocusHelpId, 710);
    saveWindow(*options, QStringLiteral("channel_page_master_%1").arg(last + 1));

    build(RollerMaster);
    ChannelMatrix* roller = page().IRm();
    for (int cell = 0; cell < 64; ++cell) {
      // Each roller cell holds two channels, so cell n shows when 2n <= last - 1: with 15, cells 0
      // to 7; with 127, cells 0 to 63.
      EXPECT_EQ(roller->isCellVisible(cell), 2 * cell <= last - 1) << cell;
    }
    // Cell 0 (A1, A2) holds no roller blind: the cursor form of "none".
    EXPECT_EQ(roller->cellPicture(0), ChannelMatrix::Rmstat0);
    // Cell 20 covers channels 40 and 41, where the fixture's roller blind sits; cell 44 covers 88
    // and 89.
    EXPECT_EQ(roller->cellPicture(20), ChannelMatrix::RmEnable);  // the roller blind on 40
    EXPECT_EQ(roller->cellPicture(44), ChannelMatrix::RmSelect);  // the member on 88
    EXPECT_EQ(focused(), QStringLiteral("IRm"));
    EXPECT_EQ(focus.FocusTag, QStringLiteral("ChannelSelect"));
    EXPECT_EQ(focus.FocusHelpId, 627);
    // The file name carries last + 1, giving 16 or 128.
    saveWindow(*options, QStringLiteral("channel_page_roller_master_%1").arg(last + 1));
  }
}

// --- Type options, the mode list, links and the flash pattern ----------------------------

TEST_F(ChannelPageTest, ATypeOptionRetypesTheChannelAndShowsItsFields) {
  // The option click changes only element 0 and the type backup. The disable channel of 9 stays,
  // the tile takes the new type's picture, and the water panel switches to the siren sub-frame.
  project.ChannelParams[Water_PassiveDetector][field::DisableChannel] = 9;
  putType(Water_Siren, Basic1);  // the siren's place is free
  build(Water_PassiveDetector);
  get<QAbstractButton>(QStringLiteral("O_vand_17"))->click();
  EXPECT_EQ(project.ChannelParams[14][0], Water_Siren);
  EXPECT_EQ(project.ChannelTypeBackup[14], Water_Siren);
  EXPECT_EQ(project.ChannelParams[14][field::DisableChannel], 9);  // the other elements stay
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(main->Image1(14)->picture(), main->Image2(Water_Siren));
  EXPECT_TRUE(control(QStringLiteral("F_VandSirene"))->isVisibleTo(options.get()));
  EXPECT_FALSE(control(QStringLiteral("F_VandDisable"))->isVisibleTo(options.get()));

  // The option of the current type still marks the project and redraws the tile.
  project.Modified = false;
  // Clicking the option of the type already set still marks the project modified.
  get<QAbstractButton>(QStringLiteral("O_vand_17"))->click();
  EXPECT_EQ(project.ChannelParams[14][0], Water_Siren);
  EXPECT_TRUE(project.Modified);
}

// A type option changes the channel's type without a new page: the window's
// caption names the new type at once (the tile already shows it).
TEST_F(ChannelPageTest, TheCaptionNamesTheTypeATypeOptionChose) {
  struct Case {
    int from;
    const char* control;
    int to;
  };
  const Case cases[] = {
      {Water_PassiveDetector, "O_vand_17", Water_Siren},
      {Timer_NoPulse, "O_TimerMode_1", Timer_Impulser},
      {Timer_NoPulse, "Chk_TimPuls", Timer_Pulse},
      {Vantrel_GeneralSensor, "Opt_Vantrel_49", Vantrel_LuxMeter},
  };
  // One channel is retyped to each starting type in turn before its page is built.
  constexpr int ch = 20;
  putType(Water_Siren, Basic1);  // the siren's place is free
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    putType(ch, c.from);
    build(ch);
    get<QAbstractButton>(QString::fromLatin1(c.control))->click();
    ASSERT_EQ(project.funcType(ch), c.to);
    EXPECT_EQ(options->windowTitle(),
              Num_2_Channel(ch) + QStringLiteral("   T") + QString::number(100 + c.to));
  }
}

// The arrow keys choose each option they pass: a walk away from the detector
// and back ends with the detector's disable channel, not NoChannel.
TEST_F(ChannelPageTest, ArrowKeysThroughTheFamilyAndBackKeepTheDisableChannel) {
  putType(Intruder_ManualArm, Basic1);                                         // the arming place is free
  // 5 is A6, the value the walk must give back.
  project.ChannelParams[Intruder_PassiveDetector][field::DisableChannel] = 5;  // A6
  build(Intruder_PassiveDetector);
  ASSERT_EQ(focused(), QStringLiteral("O_tyv_8"));
  // Two steps down and two up pass through other options, each of which retypes the channel, and
  // end on the detector again.
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  EXPECT_EQ(focused(), QStringLiteral("O_tyv_8"));
  EXPECT_EQ(project.ChannelParams[8][0], Intruder_PassiveDetector);
  EXPECT_EQ(project.ChannelParams[8][field::DisableChannel], 5);
  EXPECT_EQ(text(QStringLiteral("Txt_Intruder_5")), QStringLiteral("A6"));
}

TEST_F(ChannelPageTest, TheModeListStoresItsEntryAndTheIsaPanelFollows) {
  putType(Isa_Reset, Basic1);
  build(Isa_PassiveDetector);
  auto* combo = get<QComboBox>(QStringLiteral("Combo_ISAOpmode"));
  ASSERT_TRUE(combo->isEnabled());
  combo->setFocus();
  // Down in the enabled list stores mode 1 at once and marks the project modified; Return then
  // moves to the first description line.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(project.GeneralSettings[gs::IsaOpMode], 1);
  EXPECT_TRUE(project.Modified);
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));
}

// Ext.Ref. brings the tools window forward on the channel's links, with the
// keyboard in the net box, also when it was open on another page behind the
// settings window.
TEST_F(ChannelPageTest, LinksButtonOpensTheToolsWindowOnTheChannelsLinksReadyForTheNet) {
  F_Tools& tools = *this->tools;
  // The second pass first opens the tools window on the Logic page, so the Links button must
  // switch its page and raise it from behind the settings window.
  for (const bool openBefore : {false, true}) {
    if (openBefore) {
      tools.selectPage(F_Tools::Page::Logic);
      tools.show();
      tools.Update_Tools_Form_elements(true);
    }
    build(Basic0);
    options->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(options.get()));
    QTest::mouseClick(get<QAbstractButton>(QStringLiteral("Cmd_Links")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tools)) << openBefore;
    QApplication::processEvents();
    EXPECT_EQ(tools.page(), F_Tools::Page::Links);
    // The keyboard lands in the first net box, and a typed 5 shows there as "05".
    EXPECT_EQ(QApplication::focusWidget(), tools.linksPage()->widgets().T_NetNo[0]) << openBefore;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    EXPECT_EQ(tools.linksPage()->widgets().T_NetNo[0]->text(), QStringLiteral("05")) << openBefore;
    // Closed at the end of each pass, so the passes do not share an open tools window.
    tools.close();
  }
}

TEST_F(ChannelPageTest, LinkChannelBoxTakesGroupAndDigit) {
  project.ChannelParams[Basic1][field::BasicOption] = 1;
  project.ChannelParams[Basic1][field::LinkChannel] = NoChannel;
  build(Basic1);
  const QString box = QStringLiteral("Txt_BasicCh");
  // With the link channel at NoChannel, the box shows whatever ChannelText gives for NoChannel.
  EXPECT_EQ(text(box), ChannelText(NoChannel, 0, 0));
  focusBox(box);
  // A group letter and then a digit: C and 4 give 19 (C1 is 16), shown as "C4"; Delete stores
  // NoChannel.
  type(box, {Qt::Key_C});
  type(box, {Qt::Key_4});
  EXPECT_EQ(project.ChannelParams[Basic1][field::LinkChannel], 19);
  EXPECT_EQ(text(box), QStringLiteral("C4"));
  type(box, {Qt::Key_Delete});
  EXPECT_EQ(project.ChannelParams[Basic1][field::LinkChannel], NoChannel);
}

TEST_F(ChannelPageTest, FlashPatternButtonOpensAndClosesTheMatrix) {
  project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 1;
  build(Intruder_Siren);
  QWidget* frame = control(QStringLiteral("Frame_MasterFunction"));
  // The button toggles the pattern frame. Opened, it hides Frame_MasterSide and gives the matrix
  // the focus; a second click closes it.
  get<QAbstractButton>(QStringLiteral("Cmd_Tyv_BlinkSet"))->click();
  EXPECT_TRUE(frame->isVisibleTo(options.get()));
  EXPECT_FALSE(control(QStringLiteral("Frame_MasterSide"))->isVisibleTo(options.get()));
  EXPECT_EQ(focused(), QStringLiteral("I_Master"));
  get<QAbstractButton>(QStringLiteral("Cmd_Tyv_BlinkSet"))->click();
  EXPECT_FALSE(frame->isVisibleTo(options.get()));
  // Clearing the flash box hides the flash controls and an open pattern.
  get<QAbstractButton>(QStringLiteral("Cmd_Tyv_BlinkSet"))->click();
  get<QCheckBox>(QStringLiteral("Chk_TyvM_Blink"))->click();
  EXPECT_EQ(project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn], 0);
  EXPECT_FALSE(frame->isVisibleTo(options.get()));
  EXPECT_FALSE(control(QStringLiteral("Cmd_Tyv_BlinkSet"))->isVisibleTo(options.get()));
}

// --- Layout ------------------------------------------------------------------------------

TEST_F(ChannelPageTest, PagesFitInEveryLanguage) {
  // Options that show extra fields are turned on, so the layout check also covers those fields.
  project.ChannelParams[Basic1][field::BasicOption] = 1;
  project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 1;
  project.ChannelParams[Motion][field::Motion::UseForAlarm] = 1;
  for (int code : {0, 1, 2, 7, 8, 10, 12, 13, 14, 16, 17, 18, 19, 21, 22, 23, 25, 32, 34, 37, 42, 200}) {
    // Code 200 lays out the page of kUnknownChannel; the callback makes that channel current
    // before each check, and the check is named after the code.
    const int ch = code == 200 ? kUnknownChannel : code;
    expectPageLayoutFits(
        *options, program, F_options::Page::Channel, [&] { project.CurChannel = static_cast<uint8_t>(ch); },
        QStringLiteral("channel_%1").arg(code));
  }
}

}  // namespace
}  // namespace hvx::test
