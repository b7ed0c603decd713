// The week programs of real-time channels and masters, the master's boxes,
// and the type options of the alarm families, on real windows.

#include "ChannelPageFixture.h"

#include "settings/ChannelMatrix.h"
#include "settings/channel/WeekProgramPanel.h"
#include "widgets/FocusText.h"

#include <QAbstractButton>
#include <QLabel>

#include <optional>
#include <utility>
#include <vector>

namespace hvx::test {
namespace {

namespace wp = field::WeekProgram;

// Each test starts with the real-time channel's week programs cleared, so its times read "--".
class WeekProgramPanelTest : public ChannelPageTest {
 protected:
  WeekProgramPanelTest() { clearWeekPrograms(RealTime); }
};

// --- What the panel shows ---------------------------------------------------------------------

TEST_F(WeekProgramPanelTest, ANewRealTimeChannelShowsEveryTimeUnset) {
  build(RealTime);
  // For the four programs these tests use, the day boxes are named DaysSet1 to DaysSet4 with eight
  // boxes each, picked by the nested conditional below.
  for (int p = 0; p < wp::kPrograms; ++p) {
    for (const char* box : {"HourOn", "MinutOn", "HourOFF", "MinutOFF"}) {
      EXPECT_EQ(text(arrayName(box, p)), QStringLiteral("--")) << box << p;
    }
    // With every hour unset the minute boxes and all day boxes are disabled, and only the hour
    // boxes take input.
    EXPECT_FALSE(enabled(arrayName("MinutOn", p)));
    EXPECT_FALSE(enabled(arrayName("MinutOFF", p)));
    EXPECT_TRUE(enabled(arrayName("HourOn", p)));
    for (int i = 0; i < 8; ++i) {
      EXPECT_FALSE(enabled(arrayName(p == 0   ? "DaysSet1"
                                     : p == 1 ? "DaysSet2"
                                     : p == 2 ? "DaysSet3"
                                              : "DaysSet4",
                                     i)));
    }
  }
  // Focus starts in the first on hour; captions, Tags and help numbers are compared as keys and
  // ids.
  EXPECT_EQ(focused(), arrayName("HourOn", 0));
  EXPECT_EQ(caption(QStringLiteral("Label_On_0")), QStringLiteral("T40"));
  EXPECT_EQ(caption(QStringLiteral("Label_off_0")), QStringLiteral("T41"));
  EXPECT_EQ(caption(arrayName("Label_DAYS", 7)), QStringLiteral("T64"));
  EXPECT_EQ(controlTag(control(arrayName("MinutOFF", 2))), QStringLiteral("MinuteOff"));
  EXPECT_EQ(helpContextId(control(arrayName("HourOFF", 2))), 1412);
  EXPECT_EQ(helpContextId(control(arrayName("DaysSet3", 7))), 1415);
}

TEST_F(WeekProgramPanelTest, StoredProgramsShowAsTheyAre) {
  ChannelRecord& r = project.ChannelParams[RealTime];
  r[wp::base(0) + wp::ProgDays] = 129;  // Monday and holiday
  r[wp::base(0) + wp::ProgOnHour] = 0x23;
  r[wp::base(0) + wp::ProgOnMinute] = 0x5A;  // not BCD: shown as it is
  r[wp::base(1) + wp::ProgOnHour] = 0x08;    // only the on time
  r[wp::base(1) + wp::ProgDays] = 2;
  project.Modified = false;
  // A copy taken before the build lets the check after it prove the page wrote nothing into the
  // record.
  const Project before = project;
  build(RealTime);
  EXPECT_EQ(text(arrayName("HourOn", 0)), QStringLiteral("23"));
  EXPECT_EQ(text(arrayName("MinutOn", 0)), QStringLiteral("5A"));
  // 129 is 128 plus 1: day box 0 holds bit 128 and box 7 bit 1, so only those two boxes are
  // ticked.
  EXPECT_TRUE(checked(arrayName("DaysSet1", 0)));
  EXPECT_TRUE(checked(arrayName("DaysSet1", 7)));
  EXPECT_FALSE(checked(arrayName("DaysSet1", 1)));
  // Program 1's day boxes are enabled because its on hour is set, although its off hour is unset.
  EXPECT_TRUE(enabled(arrayName("DaysSet2", 0)));
  // 2 is the bit of day box 6, 128 shifted right six places.
  EXPECT_TRUE(checked(arrayName("DaysSet2", 6)));
  EXPECT_EQ(text(arrayName("HourOFF", 1)), QStringLiteral("--"));
  EXPECT_EQ(project.ChannelParams, before.ChannelParams);
  EXPECT_FALSE(project.Modified);
}

// --- Keys ------------------------------------------------------------------------------------

struct WeekKeyCase {
  const char* what;
  std::vector<std::pair<int, int>> preset;  // element, value of the real-time channel
  const char* box;
  std::vector<Qt::Key> keys;
  // Elements are numbered as in the cases: program p's days sit at 1 + 5p, then its on hour, on
  // minute, off hour and off minute; 255 in an hour marks it unset.
  std::vector<std::pair<int, int>> elements;  // expected afterwards
  std::vector<std::pair<const char*, const char*>> texts;
  std::vector<std::pair<const char*, bool>> enabledState;
  std::vector<std::pair<const char*, bool>> ticked;
  // The number of refusals heard through the dialogs object while the keys are pressed.
  int beeps;
  const char* focus;  // nullptr: the box keeps it
};

// Enter moves on by what is set: from an unset on hour to the off hour, from a set one to its
// minute, from an unset off hour or an off minute to the days, and with both hours unset it clears
// the days and, in program 3, leaves for the description.
TEST_F(WeekProgramPanelTest, KeysOfTheTimeBoxes) {
  // Times are stored as hex codes of their two decimal digits, typing 1 then 2 stores 0x12, and
  // typing an hour sets its minute to 00; when the last two digits exceed 23 or 59 only the newest
  // stays: 1, 2, 5 gives 25, so 0x05, and 5, 9, 7 gives 97, so 0x07.
  const WeekKeyCase cases[] = {
      // clang-format off
      {"1, 2 in an empty on hour", {}, "HourOn_0", {Qt::Key_1, Qt::Key_2},
       {{2, 0x12}, {3, 0}}, {{"HourOn_0", "12"}, {"MinutOn_0", "00"}}, {{"MinutOn_0", true}, {"DaysSet1_0", true}},
       {}, 0, nullptr},
      {"a third digit above 23", {}, "HourOn_0", {Qt::Key_1, Qt::Key_2, Qt::Key_5}, {{2, 0x05}},
       {{"HourOn_0", "05"}}, {}, {}, 0, nullptr},
      {"2, 4 in an hour", {}, "HourOFF_1", {Qt::Key_2, Qt::Key_4}, {{9, 0x04}, {7, 255}},
       {{"HourOFF_1", "04"}, {"MinutOFF_1", "00"}}, {{"MinutOFF_1", true}, {"MinutOn_1", false}, {"DaysSet2_3", true}},
       {}, 0, nullptr},
      {"5, 9, 7 in a minute", {{2, 0x08}}, "MinutOn_0", {Qt::Key_5, Qt::Key_9, Qt::Key_7}, {{3, 0x07}},
       {{"MinutOn_0", "07"}}, {}, {}, 0, nullptr},
      {"Delete unsets the only time", {{11, 0x81}, {12, 0x10}, {13, 0x30}}, "HourOn_2", {Qt::Key_Delete},
       {{11, 0}, {12, 255}, {13, 0}}, {{"HourOn_2", "--"}, {"MinutOn_2", "--"}},
       // clang-format on
       {{"MinutOn_2", false}, {"DaysSet3_0", false}, {"DaysSet3_7", false}},
       // clang-format off
       {{"DaysSet3_0", false}, {"DaysSet3_7", false}}, 0, nullptr},
      {"minus keeps the days of the other time", {{11, 0x81}, {12, 0x10}, {13, 0x30}, {14, 0x20}}, "HourOn_2",
       {Qt::Key_Minus}, {{11, 0x81}, {12, 255}, {13, 0}, {14, 0x20}}, {{"HourOn_2", "--"}, {"MinutOn_2", "--"}},
       {{"MinutOn_2", false}, {"DaysSet3_0", true}}, {{"DaysSet3_0", true}, {"DaysSet3_7", true}}, 0, nullptr},
      {"minus in a minute beeps", {{7, 0x08}, {8, 0x15}}, "MinutOn_1", {Qt::Key_Minus, Qt::Key_Delete},
       {{7, 0x08}, {8, 0x15}}, {{"MinutOn_1", "15"}}, {}, {}, 2, nullptr},
      {"a letter in an hour beeps", {{4, 0x09}}, "HourOFF_0", {Qt::Key_A}, {{4, 0x09}}, {{"HourOFF_0", "09"}}, {}, {},
       1, nullptr},
      {"Enter in an unset on hour skips its minute", {}, "HourOn_1", {Qt::Key_Return}, {}, {}, {}, {}, 0,
       // clang-format on
       "HourOFF_1"},
      {"Enter in a set on hour", {{7, 0x06}}, "HourOn_1", {Qt::Key_Return}, {}, {}, {}, {}, 0, "MinutOn_1"},
      {"Enter in an unset off hour goes to the days",
       {{7, 0x06}},
       "HourOFF_1",
       {Qt::Key_Return},
       {},
       {},
       {},
       {},
       0,
       "DaysSet2_0"},
      // clang-format off
      {"Enter with both hours unset clears the days", {{16, 0x81}}, "HourOFF_3", {Qt::Key_Return}, {{16, 0}}, {},
       {{"DaysSet4_0", false}}, {{"DaysSet4_0", false}}, 0, "Txt_Beskriv_0"},
      {"Enter in an off minute", {{9, 0x06}}, "MinutOFF_1", {Qt::Key_Return}, {}, {}, {}, {}, 0, "DaysSet2_0"},
      // clang-format on
  };
  for (const WeekKeyCase& c : cases) {
    // Presets are written after clearing and before the build, so cases do not see each other's
    // stores; Modified is reset after the build so only the keys count.
    clearWeekPrograms(RealTime);
    for (auto [e, v] : c.preset) {
      project.ChannelParams[RealTime][e] = v;
    }
    build(RealTime);
    project.Modified = false;
    // The beep count keeps running across cases, so each case compares the increase.
    const int beeps = dialogs.beeps;
    const QString box = QString::fromUtf8(c.box);
    focusBox(box);
    for (Qt::Key key : c.keys) {
      // Keys go to whichever widget holds focus at that moment, as a user's keys would.
      QTest::keyClick(QApplication::focusWidget(), key);
    }
    // Clearing an hour with Delete or minus sets it to 255 and its minute to 0; the days are
    // cleared only when the program's other hour is unset too, as the two cases starting from 0x81
    // show.
    for (auto [e, v] : c.elements) {
      EXPECT_EQ(project.ChannelParams[RealTime][e], v) << c.what << ": element " << e;
    }
    for (auto [name, t] : c.texts) {
      EXPECT_EQ(text(QString::fromUtf8(name)), QString::fromUtf8(t)) << c.what << ": " << name;
    }
    for (auto [name, on] : c.enabledState) {
      EXPECT_EQ(enabled(QString::fromUtf8(name)), on) << c.what << ": " << name;
    }
    for (auto [name, on] : c.ticked) {
      EXPECT_EQ(checked(QString::fromUtf8(name)), on) << c.what << ": " << name;
    }
    EXPECT_EQ(dialogs.beeps - beeps, c.beeps) << c.what;
    // A case expects Modified exactly when it lists elements and has no beep; the beeping cases
    // list elements only to show they kept their values.
    const bool stores = !c.elements.empty() && c.beeps == 0;
    EXPECT_EQ(project.Modified, stores) << c.what;
    EXPECT_EQ(focused(), c.focus != nullptr ? QString::fromUtf8(c.focus) : box) << c.what;
  }
}

TEST_F(WeekProgramPanelTest, DayBoxesStoreTheirBitAndMarkTheirFocus) {
  // One hour in program 0 and one in program 3 enable their day boxes, which stay disabled while
  // both hours of a program are unset.
  project.ChannelParams[RealTime][wp::base(0) + wp::ProgOnHour] = 0x07;
  project.ChannelParams[RealTime][wp::base(3) + wp::ProgOffHour] = 0x22;
  build(RealTime);
  // Day box i holds bit 128 >> i of the program's days element: box 0 of program 0 sets element 1
  // to 128, and box 7 of program 3 sets element 16 to 1.
  get<QAbstractButton>(arrayName("DaysSet1", 0))->click();
  EXPECT_EQ(project.ChannelParams[RealTime][1], 128);
  EXPECT_TRUE(project.Modified);
  get<QAbstractButton>(arrayName("DaysSet4", 7))->click();
  EXPECT_EQ(project.ChannelParams[RealTime][16], 1);
  // Clicking again clears the bit.
  get<QAbstractButton>(arrayName("DaysSet1", 0))->click();
  EXPECT_EQ(project.ChannelParams[RealTime][1], 0);

  QWidget* day = control(arrayName("DaysSet1", 3));
  focusBox(arrayName("DaysSet1", 3));
  // A black rim beside the indicator, whose light face keeps the tick readable.
  auto pixel = [day](int x, int y) { return day->grab().toImage().pixelColor(x, y); };
  const QPoint inside(day->width() / 2, day->height() / 2);
  // On the focused box the corner pixel is the rim's black, while a pixel near the centre is not.
  EXPECT_EQ(pixel(1, 1), QColor(Qt::black));
  EXPECT_NE(pixel(inside.x() + 3, inside.y() - 3), QColor(Qt::black));
  // Ticks box 3, bit 16, before the picture of the focused box is saved.
  get<QAbstractButton>(arrayName("DaysSet1", 3))->click();
  {
    QWidget* frame = control(QStringLiteral("Frame_RealTime_Setup"));
    // The strip right of x 150 and 60 pixels high is scaled three times and saved for viewing; no
    // check compares it.
    frame->grab(QRect(QPoint(150, 0), QSize(frame->width() - 150, 60)))
        .scaled(3 * (frame->width() - 150), 180)
        .save(QStringLiteral(HVX_BINARY_DIR "/screenshots/channel_6_day_focus.png"));
  }
  QTest::keyClick(day, Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("DaysSet1", 4));
  // Once Enter has moved focus to box 4 the rim is gone from box 3, and element 1 holds only bit
  // 16 because box 0 was cleared before.
  EXPECT_NE(pixel(1, 1), QColor(Qt::black));
  EXPECT_EQ(project.ChannelParams[RealTime][1], 16);
  // Enter on the last day box of the last program leaves the panel for the description.
  focusBox(arrayName("DaysSet4", 7));
  QTest::keyClick(control(arrayName("DaysSet4", 7)), Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));
}

// --- The master ---------------------------------------------------------------------------------

TEST_F(WeekProgramPanelTest, MasterVariantsOfTheWeekPrograms) {
  clearWeekPrograms(Master);
  // An on hour in the master's third program can only show as "11" if the page reads the master's
  // record.
  project.ChannelParams[Master][wp::base(2) + wp::ProgOnHour] = 0x11;
  struct Case {
    int ff;
    const char* on;
    const char* off;
  };
  // MasterFF 0 gives both columns caption T60, while 1 and 2 give T40 and T41.
  for (const Case& c : {Case{0, "T60", "T60"}, Case{1, "T40", "T41"}, Case{2, "T40", "T41"}}) {
    project.ChannelParams[Master][field::Master::MasterFF] = c.ff;
    build(RealTime);  // the real-time captions first: the master's must replace them
    build(Master);
    EXPECT_EQ(caption(QStringLiteral("Label_On_0")), QString::fromUtf8(c.on)) << c.ff;
    EXPECT_EQ(caption(QStringLiteral("Label_off_0")), QString::fromUtf8(c.off)) << c.ff;
    // Tag and help id are the master's and do not depend on MasterFF.
    EXPECT_EQ(controlTag(control(arrayName("HourOFF", 1))), QStringLiteral("Hour TrigTime")) << c.ff;
    EXPECT_EQ(helpContextId(control(arrayName("MinutOn", 3))), 713) << c.ff;
    // The master's own programs, not the real-time channel's.
    EXPECT_EQ(text(arrayName("HourOn", 2)), QStringLiteral("11")) << c.ff;
    EXPECT_EQ(checked(QStringLiteral("Chk_masterFF")), c.ff != 0) << c.ff;
    // The week program frame starts hidden on the master's page.
    EXPECT_FALSE(shown(QStringLiteral("Frame_RealTime_Setup"))) << c.ff;
    // Building neither alters MasterFF nor marks the project modified.
    EXPECT_EQ(project.ChannelParams[Master][field::Master::MasterFF], c.ff);
    EXPECT_FALSE(project.Modified);
  }
  // Another variant keeps the captions, Tags and help numbers the page has.
  page().weekPrograms().Update_Realtime(3);
  EXPECT_EQ(caption(QStringLiteral("Label_On_0")), QStringLiteral("T40"));
  EXPECT_EQ(helpContextId(control(arrayName("HourOn", 0))), 712);
}

TEST_F(WeekProgramPanelTest, MasterBoxesAndTheWeekProgramButton) {
  clearWeekPrograms(Master);
  // With UseRealtime 0 the view button does nothing; it opens the frame only once the box is
  // ticked.
  project.ChannelParams[Master][field::Master::UseRealtime] = 0;
  project.ChannelParams[Master][field::Master::MasterFF] = 1;
  build(Master);
  auto* view = get<QAbstractButton>(QStringLiteral("Cmd_viewRt"));
  view->click();  // the master uses no week programs: nothing opens
  EXPECT_FALSE(shown(QStringLiteral("Frame_RealTime_Setup")));

  // Ticking the box writes 1 and marks the project modified.
  get<QAbstractButton>(QStringLiteral("Chk_masterRt"))->click();
  EXPECT_EQ(project.ChannelParams[Master][field::Master::UseRealtime], 1);
  EXPECT_TRUE(project.Modified);
  view->click();
  QWidget* frame = control(QStringLiteral("Frame_RealTime_Setup"));
  EXPECT_TRUE(shown(QStringLiteral("Frame_RealTime_Setup")));
  // The opened frame's top must be at 3120 / 15, 208 pixels, and opening it moves focus to the
  // first on hour.
  EXPECT_EQ(frame->y(), 3120 / 15);
  EXPECT_EQ(focused(), arrayName("HourOn", 0));
  // Each further click on the view button toggles the frame.
  view->click();
  EXPECT_FALSE(shown(QStringLiteral("Frame_RealTime_Setup")));
  view->click();
  EXPECT_TRUE(shown(QStringLiteral("Frame_RealTime_Setup")));
  // Without week programs the frame closes.
  get<QAbstractButton>(QStringLiteral("Chk_masterRt"))->click();
  EXPECT_EQ(project.ChannelParams[Master][field::Master::UseRealtime], 0);
  EXPECT_FALSE(shown(QStringLiteral("Frame_RealTime_Setup")));

  // Clearing the flip-flop box gives both columns the trigger caption.
  get<QAbstractButton>(QStringLiteral("Chk_masterFF"))->click();
  EXPECT_EQ(project.ChannelParams[Master][field::Master::MasterFF], 0);
  EXPECT_EQ(caption(QStringLiteral("Label_On_0")), QStringLiteral("T60"));
  EXPECT_EQ(caption(QStringLiteral("Label_off_0")), QStringLiteral("T60"));
  get<QAbstractButton>(QStringLiteral("Chk_masterFF"))->click();
  EXPECT_EQ(caption(QStringLiteral("Label_On_0")), QStringLiteral("T40"));
  EXPECT_EQ(caption(QStringLiteral("Label_off_0")), QStringLiteral("T41"));
}

TEST_F(WeekProgramPanelTest, MasterTileFollowsItsBoxes) {
  build(Master);
  // The tile is set to Image2(0) first so that a redraw by the page shows as a different picture.
  main->Image1(Master)->setPicture(main->Image2(0));
  get<QAbstractButton>(QStringLiteral("Chk_masterRt"))->click();
  const Picture withRealtime = main->Image1(Master)->picture();
  EXPECT_NE(withRealtime, main->Image2(0));
  // Clicking the flip-flop box draws the tile again; this check only proves it is no longer
  // Image2(0).
  get<QAbstractButton>(QStringLiteral("Chk_masterFF"))->click();
  EXPECT_NE(main->Image1(Master)->picture(), main->Image2(0));
}

// --- The intruder siren's flash ------------------------------------------------------------------

TEST_F(WeekProgramPanelTest, FlashBoxAndPatternButton) {
  project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 0;
  build(Intruder_Siren);
  // Ticking flash stores 1 and shows the pattern button, while the pattern matrix opens only from
  // that button, with focus in I_Master.
  get<QAbstractButton>(QStringLiteral("Chk_TyvM_Blink"))->click();
  EXPECT_EQ(project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn], 1);
  EXPECT_TRUE(shown(QStringLiteral("Cmd_Tyv_BlinkSet")));
  EXPECT_FALSE(shown(QStringLiteral("Frame_MasterFunction")));  // ticking opens no matrix
  get<QAbstractButton>(QStringLiteral("Cmd_Tyv_BlinkSet"))->click();
  EXPECT_TRUE(shown(QStringLiteral("Frame_MasterFunction")));
  EXPECT_EQ(focused(), QStringLiteral("I_Master"));
  EXPECT_EQ(helpContextId(page().I_Master()), 1324);
  // Unticking stores 0 and hides the matrix, the pattern button and Txt_Intruder_3.
  get<QAbstractButton>(QStringLiteral("Chk_TyvM_Blink"))->click();
  EXPECT_EQ(project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn], 0);
  EXPECT_FALSE(shown(QStringLiteral("Frame_MasterFunction")));
  EXPECT_FALSE(shown(QStringLiteral("Cmd_Tyv_BlinkSet")));
  EXPECT_FALSE(shown(QStringLiteral("Txt_Intruder_3")));
}

// Enter on a focused button presses it, unless the button has an Enter move
// of its own (the flash pattern button hands on to the description).
TEST_F(WeekProgramPanelTest, EnterPressesAButtonWithoutAnEnterMoveOfItsOwn) {
  // Both channels have their box set, so the button under test is available before Enter.
  project.ChannelParams[Master][field::Master::UseRealtime] = 1;
  project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 1;
  struct Case {
    int channel;
    const char* button;
    const char* frame;
    bool pressed;  // the frame opens; otherwise the focus moves on
    // Where focus must be after Enter, whether or not the frame opened.
    QString focusAfter;
  };
  const Case cases[] = {
      {Master, "Cmd_viewRt", "Frame_RealTime_Setup", true, arrayName("HourOn", 0)},
      {Intruder_Siren, "Cmd_Tyv_BlinkSet", "Frame_MasterFunction", false, arrayName("Txt_Beskriv", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    build(c.channel);
    const QString button = QString::fromLatin1(c.button);
    focusBox(button);
    QTest::keyClick(control(button), Qt::Key_Return);
    EXPECT_EQ(shown(QString::fromLatin1(c.frame)), c.pressed);
    EXPECT_EQ(focused(), c.focusAfter);
  }
}

// --- Type options of the alarm families ----------------------------------------------------------

class FamilyOptionTest : public WeekProgramPanelTest {
 protected:
  // The channel whose type every option click changes.
  static constexpr int kChannel = 100;
  FamilyOptionTest() {
    // No other channel holds a single-use type, so every option can be chosen.
    for (int ch = 8; ch <= 37; ++ch) {
      putType(ch, Basic0);
    }
    project.Modified = false;
  }
};

struct OptionCase {
  // The option's index in its array and the type code the click stores.
  int code;
  int from;  // the channel's type before the click
  const char* array;
  const char* frame;  // the sub-frame shown, nullptr for none
  const char* enter;
};

TEST_F(FamilyOptionTest, EveryAlarmOptionGivesItsTypeFramesAndEnter) {
  // Each from type is another type of the same family, so the first click is a real change, e.g.
  // option 8 on a channel of type 13.
  const OptionCase cases[] = {
      {8, 13, "O_tyv", "Frame_Intruder_2", "Txt_Intruder_5"},
      {9, 8, "O_tyv", "Frame_Intruder_2", "Txt_Intruder_5"},
      {10, 8, "O_tyv", "Frame_Intruder_3", "Txt_Intruder_0"},
      {11, 8, "O_tyv", "Frame_Intruder_3", "Txt_Intruder_0"},
      {27, 8, "O_tyv", "Frame_Intruder_3", "Txt_Intruder_0"},
      {12, 8, "O_tyv", "Frame_Intruder_4", "Txt_Intruder_2"},
      {13, 12, "O_tyv", "Frame_Intruder_1", "Txt_Intruder_4"},
      {14, 18, "O_vand", "F_VandDisable", "T_VandDisable"},
      {15, 14, "O_vand", "F_VandDisable", "T_VandDisable"},
      {16, 14, "O_vand", "F_VandResetTid", "T_VandResetTid"},
      {17, 14, "O_vand", "F_VandSirene", "T_VandsireneTid"},
      {18, 14, "O_vand", "F_VandViderTid", "T_VandViderTid"},
      {19, 23, "O_roeg", "F_RoegDisable", "T_RoegDisable"},
      {20, 19, "O_roeg", "F_RoegDisable", "T_RoegDisable"},
      {21, 19, "O_roeg", "F_RoegReset", "T_RoegReset"},
      {22, 19, "O_roeg", "F_RoegsireneTid", "T_RoegsireneTid"},
      {23, 19, "O_roeg", "F_RoegViderTid", "T_RoegViderTid"},
      {32, 37, "O_ISA", "F_ISAdisable", "T_ISADisable"},
      {33, 32, "O_ISA", "F_ISAdisable", "T_ISADisable"},
      {34, 32, "O_ISA", nullptr, "Combo_ISAOpmode"},
      {35, 32, "O_ISA", nullptr, "Txt_Beskriv_0"},  // a reset input greys the mode list
      {36, 32, "O_ISA", nullptr, "Combo_ISAOpmode"},
      {37, 32, "O_ISA", "F_ISAsirene", "T_ISAsirenetid"},
  };
  const std::vector<const char*> allFrames = {
      "Frame_Intruder_1", "Frame_Intruder_2", "Frame_Intruder_3", "Frame_Intruder_4", "F_VandDisable",
      "F_VandResetTid",   "F_VandSirene",     "F_VandViderTid",   "F_RoegDisable",    "F_RoegReset",
      "F_RoegsireneTid",  "F_RoegViderTid",   "F_ISAdisable",     "F_ISAsirene"};
  for (const OptionCase& c : cases) {
    putType(kChannel, c.from);
    // Element 5 holds 77 to show that a type change keeps elements other than the type.
    project.ChannelParams[kChannel][5] = 77;
    build(kChannel);
    project.Modified = false;
    const QString option = arrayName(c.array, c.code);
    auto* button = get<QAbstractButton>(option);
    ASSERT_NE(button, nullptr) << c.code;
    ASSERT_TRUE(button->isEnabled()) << c.code;
    button->click();
    // The type goes to element 0 and to the type backup, and the tile shows the picture indexed by
    // the type code.
    EXPECT_EQ(project.ChannelParams[kChannel][0], c.code) << c.code;
    EXPECT_EQ(project.ChannelTypeBackup[kChannel], c.code) << c.code;
    EXPECT_EQ(project.ChannelParams[kChannel][5], 77) << c.code;
    EXPECT_EQ(main->Image1(kChannel)->picture(), main->Image2(c.code)) << c.code;
    EXPECT_TRUE(project.Modified) << c.code;
    // Exactly the case's sub-frame is shown and every other one hidden; a nullptr frame means all
    // stay hidden.
    for (const char* f : allFrames) {
      const bool want = c.frame != nullptr && QString::fromUtf8(f) == QString::fromUtf8(c.frame);
      EXPECT_EQ(shown(QString::fromUtf8(f)), want) << c.code << " " << f;
    }
    // Enter on the option moves focus to its type's first entry, or to the description for option
    // 35.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(focused(), QString::fromUtf8(c.enter)) << c.code;

    // The option of the type the channel now has: nothing changes but the
    // tile is drawn again and the project is marked modified.
    const ChannelRecord record = project.ChannelParams[kChannel];
    // The tile is reset first so that the redraw can be seen.
    main->Image1(kChannel)->setPicture(main->Image2(0));
    project.Modified = false;
    button->click();
    EXPECT_EQ(project.ChannelParams[kChannel], record) << c.code;
    EXPECT_EQ(main->Image1(kChannel)->picture(), main->Image2(c.code)) << c.code;
    EXPECT_TRUE(project.Modified) << c.code;
  }
}

TEST_F(FamilyOptionTest, ElementOneTakesTheNewMeaningAndItsBoxShowsIt) {
  struct Case {
    int from;
    int element1;
    int to;
    const char* array;
    int expected;
    const char* box;  // the box that shows element 1 now, nullptr for the flash box
  };
  // Element 1 becomes NoChannel for moves from types 16, 21, 12 and 36, keeps 4 from type 8 to 9
  // and 9 from 14 to 15, and becomes 0 when type 8 turns into 12, where the flash box shows it.
  const Case cases[] = {
      {16, 0, 14, "O_vand", NoChannel, "T_VandDisable"}, {21, 0, 19, "O_roeg", NoChannel, "T_RoegDisable"},
      {12, 1, 8, "O_tyv", NoChannel, "Txt_Intruder_5"},  {8, NoChannel, 12, "O_tyv", 0, nullptr},
      {8, 4, 9, "O_tyv", 4, "Txt_Intruder_5"},           {14, 9, 15, "O_vand", 9, "T_VandDisable"},
      {36, 0, 33, "O_ISA", NoChannel, "T_ISADisable"},
  };
  for (const Case& c : cases) {
    putType(kChannel, c.from);
    project.ChannelParams[kChannel][1] = c.element1;
    project.ChannelParams[kChannel + 1][1] = 3;  // another channel's disable channel, never shown here
    // Each case is the page's first change: the page remembers what element
    // 1 held before its earlier changes on the same channel.
    build(kChannel + 1);
    // The neighbouring channel is built first, so its element 1 of 3 is on the page before this
    // channel's.
    build(kChannel);
    get<QAbstractButton>(arrayName(c.array, c.to))->click();
    EXPECT_EQ(project.ChannelParams[kChannel][1], c.expected) << c.from << " to " << c.to;
    if (c.box != nullptr) {
      EXPECT_EQ(text(QString::fromUtf8(c.box)), ChannelText(c.expected, 0, 0)) << c.from << " to " << c.to;
    } else {
      // For type 12 element 1 is shown by the flash box, ticked only when it is 1, and with it
      // clear the pattern button stays hidden.
      EXPECT_EQ(checked(QStringLiteral("Chk_TyvM_Blink")), c.expected == 1);
      EXPECT_FALSE(shown(QStringLiteral("Cmd_Tyv_BlinkSet")));
    }
  }
}

}  // namespace
}  // namespace hvx::test
