// The timer, motion, week-program and master options of the channel page,
// on real windows.

#include "ChannelPageFixture.h"
#include "LayoutCheck.h"

#include "model/TimerDurations.h"
#include "storage/DeviceImage.h"
#include "widgets/FocusText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>

namespace hvx::test {
namespace {

namespace wp = field::WeekProgram;

class TimerPanelTest : public ChannelPageTest {
 protected:
  // Stores the seconds in three bytes from g.count, lowest first. For example, 400000 = 6 * 65536
  // + 26 * 256 + 128 is stored as 128, 26, 6.
  void putSeconds(int ch, HmsGroup g, int seconds) {
    project.ChannelParams[ch][g.count] = seconds % 256;
    project.ChannelParams[ch][g.count + 1] = seconds / 256 % 256;
    project.ChannelParams[ch][g.count + 2] = seconds / 65536;
  }
  // Reads the group back through groupSeconds, so the value matches the one the page computes.
  int seconds(int ch, HmsGroup g) { return groupSeconds(project.ChannelParams[ch], g); }
};

// --- Layout ----------------------------------------------------------------------------

TEST_F(TimerPanelTest, PanelsFitInEveryLanguage) {
  // The week program, real-time and alarm settings make the optional parts of these pages appear,
  // so their layout is checked too.
  project.ChannelParams[RealTime][wp::base(0) + wp::ProgOnHour] = 0x08;
  project.ChannelParams[RealTime][wp::base(0) + wp::ProgDays] = 0x81;
  project.ChannelParams[Master][field::Master::UseRealtime] = 1;
  project.ChannelParams[Motion][field::Motion::UseForAlarm] = 1;
  for (int code : {Timer_NoPulse, Timer_Impulser, Timer_Pulse, RealTime, Motion}) {
    expectPageLayoutFits(
        *options, program, F_options::Page::Channel, [&] { project.CurChannel = static_cast<uint8_t>(code); },
        QStringLiteral("channel_%1").arg(code));
  }
  // The master's week programs over its panel: the frame and its rows fit.
  const QString shots = QStringLiteral(HVX_BINARY_DIR "/screenshots/");
  // For each shipped language, the master page is built, its week programs are opened, and the
  // frame is checked to lie inside the master panel.
  for (const QString& language : kShippedLanguages) {
    ASSERT_TRUE(loadShippedTexts(program, language));
    build(Master);
    get<QAbstractButton>(QStringLiteral("Cmd_viewRt"))->click();
    QWidget* frame = control(QStringLiteral("Frame_RealTime_Setup"));
    ASSERT_TRUE(frame->isVisibleTo(options.get())) << language.toStdString();
    QWidget* master = control(QStringLiteral("Frame_MasterFunction"));
    EXPECT_TRUE(master->geometry().contains(frame->geometry())) << language.toStdString();
    // Each shown child must lie inside the frame, and each label must be at least as wide as its
    // size hint, or its text would be cut.
    for (QObject* o : frame->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && !w->isHidden()) {
        EXPECT_TRUE(frame->rect().contains(w->geometry())) << w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) {
          EXPECT_GE(label->width(), label->sizeHint().width())
              << language.toStdString() << ": " << label->objectName().toStdString() << " is cut";
        }
      }
    }
    // A screenshot of each language is saved beside the build for inspection.
    options->grab().save(shots + QStringLiteral("channel_7_week_programs_") + language +
                         QStringLiteral(".png"));
  }
}

// --- The timer panel -------------------------------------------------------------------------

TEST_F(TimerPanelTest, TimerPagesBuiltInTurnStoreNothing) {
  // 400000 s is 111 h 6 min 40 s (111 * 3600 + 400). 359999 s is 99 h 59 min 59 s. These give the
  // texts checked after the loop.
  putSeconds(Timer_Impulser, kOnTimeGroup, 400000);
  putSeconds(Timer_Impulser, kOffTimeGroup, 359999);
  project.ChannelParams[Timer_Impulser][field::Timer::StartChannel] = NoChannel;
  project.ChannelParams[Timer_Pulse][field::Timer::StartChannel] = 130;
  const Project before = project;
  // Timer_Pulse appears twice, so it is also checked in a build that follows the other types.
  for (int code : {Timer_Pulse, Timer_Impulser, Timer_NoPulse, Timer_Pulse}) {
    build(code);
    // A build only shows values: the records, the type backups and Modified are all unchanged.
    EXPECT_EQ(project.ChannelParams, before.ChannelParams) << code;
    EXPECT_EQ(project.ChannelTypeBackup, before.ChannelTypeBackup) << code;
    EXPECT_FALSE(project.Modified) << code;
    const bool impulser = code == Timer_Impulser;
    EXPECT_EQ(checked(arrayName("O_TimerMode", 1)), impulser) << code;
    EXPECT_EQ(checked(arrayName("O_TimerMode", 0)), !impulser) << code;
    EXPECT_EQ(shown(QStringLiteral("Chk_TimPuls")), !impulser) << code;
    EXPECT_EQ(checked(QStringLiteral("Chk_TimPuls")), code == Timer_Pulse) << code;
    EXPECT_EQ(shown(arrayName("Chk_EventSelect", 0)), !impulser) << code;
    EXPECT_EQ(shown(arrayName("Chk_EventSelect", 1)), !impulser) << code;
    // The impulser gets its own captions for these two labels, while label 1 keeps T275 for every
    // timer type.
    EXPECT_EQ(caption(arrayName("Label_Timer", 2)), impulser ? QStringLiteral("T58") : QStringLiteral("T290"))
        << code;
    EXPECT_EQ(caption(arrayName("Label_Timer", 6)), impulser ? QStringLiteral("T59") : QStringLiteral("T291"))
        << code;
    EXPECT_EQ(caption(arrayName("Label_Timer", 1)), QStringLiteral("T275")) << code;
  }
  build(Timer_Impulser);
  // Hours above 99 show whole; the start channel as its reference text.
  EXPECT_EQ(text(arrayName("TimerTid", 0)), QStringLiteral("111"));
  EXPECT_EQ(text(arrayName("TimerTid", 1)), QStringLiteral("06"));
  EXPECT_EQ(text(arrayName("TimerTid", 2)), QStringLiteral("40"));
  EXPECT_EQ(text(arrayName("TimerTid", 3)), QStringLiteral("99"));
  EXPECT_EQ(text(arrayName("TimerTid", 5)), QStringLiteral("59"));
  // NoChannel is shown as its reference text.
  EXPECT_EQ(text(QStringLiteral("Timer_Enable")), ChannelText(NoChannel, 0, 0));
  build(Timer_Pulse);
  EXPECT_EQ(text(QStringLiteral("Timer_Enable")), ChannelText(130, 0, 0));
}

TEST_F(TimerPanelTest, TimerModeAndOnePulseGiveTheType) {
  build(Timer_Pulse);
  const int ch = Timer_Pulse;
  // Each step checks that the type is stored in element 0 and in the backup, that the tile picture
  // is updated, and that the options fit the type. It then clears Modified for the next step.
  auto expectType = [&](int type, const char* step) {
    EXPECT_EQ(project.ChannelParams[ch][0], type) << step;
    EXPECT_EQ(project.ChannelTypeBackup[ch], type) << step;
    EXPECT_EQ(main->Image1(ch)->picture(), main->Image2(type)) << step;
    EXPECT_TRUE(project.Modified) << step;
    EXPECT_EQ(shown(QStringLiteral("Chk_TimPuls")), type != Timer_Impulser) << step;
    EXPECT_EQ(shown(arrayName("Chk_EventSelect", 0)), type != Timer_Impulser) << step;
    EXPECT_EQ(caption(arrayName("Label_Timer", 2)),
              type == Timer_Impulser ? QStringLiteral("T58") : QStringLiteral("T290"))
        << step;
    EXPECT_EQ(caption(arrayName("Label_Timer", 6)),
              type == Timer_Impulser ? QStringLiteral("T59") : QStringLiteral("T291"))
        << step;
    project.Modified = false;
  };
  // Mode 0 on a type-5 timer keeps 5, and still refreshes the tile.
  main->Image1(ch)->setPicture(main->Image2(0));
  get<QAbstractButton>(arrayName("O_TimerMode", 0))->click();
  expectType(Timer_Pulse, "mode 0 on 5");
  EXPECT_TRUE(checked(QStringLiteral("Chk_TimPuls")));

  get<QAbstractButton>(arrayName("O_TimerMode", 1))->click();
  expectType(Timer_Impulser, "mode 1");
  get<QAbstractButton>(arrayName("O_TimerMode", 0))->click();
  expectType(Timer_NoPulse, "mode 0 after 4");
  // Type 3 shows its one-pulse box clear, whatever type 5 had ticked.
  EXPECT_FALSE(checked(QStringLiteral("Chk_TimPuls")));
  get<QAbstractButton>(QStringLiteral("Chk_TimPuls"))->click();
  expectType(Timer_Pulse, "tick");
  get<QAbstractButton>(QStringLiteral("Chk_TimPuls"))->click();
  expectType(Timer_NoPulse, "untick");
  // The record keeps everything else; a rebuild shows what the handlers left.
  build(ch);
  EXPECT_FALSE(checked(QStringLiteral("Chk_TimPuls")));
  EXPECT_FALSE(project.Modified);
}

TEST_F(TimerPanelTest, StartChannelAndEnterChain) {
  build(Timer_NoPulse);
  const QString start = QStringLiteral("Timer_Enable");
  focusBox(start);
  // B3 stores 10, X then stores 130 with its reference text, and Delete clears the start channel
  // to NoChannel.
  type(start, {Qt::Key_B, Qt::Key_3});
  EXPECT_EQ(project.ChannelParams[3][field::Timer::StartChannel], 10);
  type(start, {Qt::Key_X});
  EXPECT_EQ(project.ChannelParams[3][field::Timer::StartChannel], 130);
  EXPECT_EQ(text(start), ChannelText(130, 0, 0));
  type(start, {Qt::Key_Delete});
  EXPECT_EQ(project.ChannelParams[3][field::Timer::StartChannel], NoChannel);
  EXPECT_TRUE(project.Modified);

  const char* chain[] = {"O_TimerMode_0", "Chk_TimPuls", "Timer_Enable", "TimerTid_0", "TimerTid_1",
                         "TimerTid_2",    "TimerTid_3",  "TimerTid_4",   "TimerTid_5", "Txt_Beskriv_0"};
  focusBox(QString::fromUtf8(chain[0]));
  // Each Return moves the focus on to the next entry of the chain; the last time box leads to the
  // description.
  for (std::size_t i = 1; i < std::size(chain); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focused(), QString::fromUtf8(chain[i]));
  }
  // The impulser's mode goes straight to the start channel.
  build(Timer_Impulser);
  QTest::keyClick(control(arrayName("O_TimerMode", 1)), Qt::Key_Return);
  EXPECT_EQ(focused(), start);
  // The start box carries help context 1019 and the tag "Start by channel".
  EXPECT_EQ(helpContextId(control(start)), 1019);
  EXPECT_EQ(controlTag(control(start)), QStringLiteral("Start by channel"));
}

// --- The time boxes ---------------------------------------------------------------------------

TEST_F(TimerPanelTest, TypedTimesStoreTheirNumbersAndTheSeconds) {
  build(Timer_NoPulse);
  auto typeInto = [&](int index, std::initializer_list<Qt::Key> keys) {
    focusBox(arrayName("TimerTid", index));
    type(arrayName("TimerTid", index), keys);
  };
  const ChannelRecord& r = project.ChannelParams[Timer_NoPulse];
  typeInto(0, {Qt::Key_1});
  typeInto(1, {Qt::Key_3, Qt::Key_0});
  typeInto(2, {Qt::Key_0});
  // The hour, minute and second numbers of the on-time are stored in elements 16 to 18.
  EXPECT_EQ((std::array<int, 3>{r[16], r[17], r[18]}), (std::array<int, 3>{1, 30, 0}));
  // The seconds, 1 h 30 min = 5400 = 0x1518, are stored lowest byte first.
  EXPECT_EQ((std::array<int, 3>{r[1], r[2], r[3]}), (std::array<int, 3>{0x18, 0x15, 0}));
  typeInto(3, {Qt::Key_9, Qt::Key_9});
  typeInto(4, {Qt::Key_5, Qt::Key_9});
  typeInto(5, {Qt::Key_5, Qt::Key_9});
  // 99:59:59 is 359999 = 0x057E3F, stored in elements 7 to 9 lowest byte first.
  EXPECT_EQ((std::array<int, 3>{r[7], r[8], r[9]}), (std::array<int, 3>{0x3F, 0x7E, 0x05}));
  EXPECT_EQ(seconds(Timer_NoPulse, kOnTimeGroup), 5400);  // the other group stays

  // Typing 5 and 6 stores 56 as the minutes.
  typeInto(1, {Qt::Key_5, Qt::Key_6});
  EXPECT_EQ(r[17], 56);
  type(arrayName("TimerTid", 1), {Qt::Key_7});  // 567 is above 59: the 7 alone
  // 567 would exceed 59, so the 7 is kept alone. The seconds become 3600 + 420.
  EXPECT_EQ(r[17], 7);
  EXPECT_EQ(text(arrayName("TimerTid", 1)), QStringLiteral("07"));
  EXPECT_EQ(seconds(Timer_NoPulse, kOnTimeGroup), 3600 + 7 * 60);

  // Other keys beep and change nothing.
  const ChannelRecord kept = r;
  // A and Minus each beep once and leave the record unchanged.
  const int beeps = dialogs.beeps;
  type(arrayName("TimerTid", 1), {Qt::Key_A, Qt::Key_Minus});
  EXPECT_EQ(dialogs.beeps, beeps + 2);
  EXPECT_EQ(r, kept);
}

TEST_F(TimerPanelTest, MotionTimeTouchesOnlyItsOwnElements) {
  build(Motion);
  ChannelRecord& r = project.ChannelParams[Motion];
  r[7] = 1;  // UseForAlarm, which is element 7 of a motion detector
  // 44 marks an element outside the time group, to show it is not touched.
  r[19] = 44;
  // Boxes 6 to 8 are the motion detector's hour, minute and second boxes. A 2 in each gives 2 *
  // 3600 + 2 * 60 + 2 = 7322 seconds.
  for (int index : {6, 7, 8}) {
    focusBox(arrayName("TimerTid", index));
    type(arrayName("TimerTid", index), {Qt::Key_2});
  }
  EXPECT_EQ((std::array<int, 3>{r[16], r[17], r[18]}), (std::array<int, 3>{2, 2, 2}));
  EXPECT_EQ(groupSeconds(r, kOnTimeGroup), 2 * 3600 + 2 * 60 + 2);
  EXPECT_EQ(r[7], 1);
  EXPECT_EQ(r[19], 44);
  // Return in the seconds box leads to the description. The minute box is tagged "Minutes" with
  // help context 912.
  QTest::keyClick(control(arrayName("TimerTid", 8)), Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));
  EXPECT_EQ(controlTag(control(arrayName("TimerTid", 7))), QStringLiteral("Minutes"));
  EXPECT_EQ(helpContextId(control(arrayName("TimerTid", 7))), 912);
}

// A record read from the controller carries the seconds only: the first
// digit typed takes the other two numbers of its group from the seconds.
TEST_F(TimerPanelTest, ATimeReadFromTheControllerKeepsItsOtherNumbers) {
  build(Timer_NoPulse);
  focusBox(arrayName("TimerTid", 0));
  type(arrayName("TimerTid", 0), {Qt::Key_1});
  focusBox(arrayName("TimerTid", 1));
  type(arrayName("TimerTid", 1), {Qt::Key_3, Qt::Key_0});
  ASSERT_EQ(seconds(Timer_NoPulse, kOnTimeGroup), 5400);

  // The project is written to a device image and decoded into a fresh project, the way a record
  // read from the controller arrives.
  QDateTime when(QDate(2026, 5, 6), QTime(7, 8, 9));
  const DeviceImageTexts texts = deviceImageTexts(program.Texts);
  prepareDeviceWrite(project, texts, when);
  const DeviceImage image = encodeDeviceImage(project, texts);
  Project read;
  NewProject_Defaults(read, context.clock);
  decodeDeviceImage(image, read);
  ASSERT_EQ(read.ChannelParams[Timer_NoPulse][16], 0);  // not carried
  project = read;
  project.Modified = false;

  build(Timer_NoPulse);
  // The hours are shown as "01", taken from the 5400 seconds, because element 16 is 0.
  EXPECT_EQ(text(arrayName("TimerTid", 0)), QStringLiteral("01"));
  focusBox(arrayName("TimerTid", 1));
  type(arrayName("TimerTid", 1), {Qt::Key_4, Qt::Key_5});
  // Typing 45 takes hour 1 and second 0 from 5400, giving 3600 + 45 * 60 = 6300, and also stores
  // the hour 1 in element 16.
  EXPECT_EQ(seconds(Timer_NoPulse, kOnTimeGroup), 6300);
  EXPECT_EQ(project.ChannelParams[Timer_NoPulse][16], 1);
}

// --- Motion pulses ------------------------------------------------------------------------------

TEST_F(TimerPanelTest, MotionPulses) {
  project.ChannelParams[Motion][field::Motion::UseForAlarm] = 1;
  build(Motion);
  const QString pulses = QStringLiteral("Txt_MotionPulses");
  // This is a reference to the record element, so it follows every later store.
  int& stored = project.ChannelParams[Motion][field::Motion::DetectPulses];
  focusBox(pulses);
  type(pulses, {Qt::Key_2, Qt::Key_6});  // 26 is above 25: the 6 alone
  EXPECT_EQ(stored, 6);
  // The pulse count is shown padded to three digits.
  EXPECT_EQ(text(pulses), QStringLiteral("006"));
  EXPECT_TRUE(project.Modified);
  project.Modified = false;
  // A letter stores nothing and leaves Modified false.
  type(pulses, {Qt::Key_A});
  EXPECT_EQ(stored, 6);
  EXPECT_FALSE(project.Modified);

  focusBox(pulses);
  type(pulses, {Qt::Key_0});
  EXPECT_EQ(stored, 0);
  project.Modified = false;
  focusBox(arrayName("Txt_Beskriv", 0));  // leaving at 0 stores 1, unmodified
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(text(pulses), QStringLiteral("001"));
  EXPECT_FALSE(project.Modified);

  // Leaving the box by a rebuild for a real-time channel repairs only the
  // motion detector: element 8 of the real-time channel is a program's on minute.
  focusBox(pulses);
  type(pulses, {Qt::Key_0});
  // Element 8 of the real-time channel is set to 0, so any stray repair to 1 would show up.
  project.ChannelParams[RealTime][8] = 0;
  build(RealTime);
  EXPECT_EQ(project.ChannelParams[RealTime][8], 0);
  EXPECT_EQ(stored, 1);
  // Nor does a focus-out of the hidden box on the real-time page touch it.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(control(pulses), &out);
  EXPECT_EQ(project.ChannelParams[RealTime][8], 0);
}

}  // namespace
}  // namespace hvx::test
