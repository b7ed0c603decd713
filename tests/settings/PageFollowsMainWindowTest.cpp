// A channel page left open while the main window retypes its channel: the
// page follows at once, and until it has, none of its controls writes into
// the record (the guard of the binding table). A page that follows the
// selection shows each channel passed and repairs none of them.
#include "ChannelPageFixture.h"

#include "main_window/ChannelTypeRules.h"
#include "model/ChannelPageRules.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "settings/ChannelMatrix.h"
#include "storage/ProjectFile.h"

#include <QAction>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace hvx::test {
namespace {

// The popup item that gives a timer.
constexpr int kPopupTimer = 3;

bool isTimer(int type) { return type >= Timer_NoPulse && type <= Timer_Pulse; }

// A click on the box of a check or option, at its left edge.
void clickBox(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

class PageFollowsMainWindowTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  }

  // The user works in the main window.
  void activateMain() {
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  }

  // Where a control of the settings window stands, in the window.
  QPoint placeOf(const QString& name) {
    QWidget* w = control(name);
    return w->mapTo(options.get(), w->rect().center());
  }
};

// The old pages and one control of each kind on them: a day box of a week
// program, a check box and a type option. Each writes a field that means
// something else in a timer's record.
struct OldPage {
  int channel;  // holds the type of the same number
  const char* control;
};
constexpr std::array<OldPage, 3> kOldPages = {{
    {RealTime, "DaysSet1_0"},              // program 0's Monday: bit 128 of element 1
    {Master, "Chk_masterRt"},              // element 21
    {Water_PassiveDetector, "O_vand_15"},  // element 0
}};

// {type letter, paste, popup type choice} x {a day box, a check box, an
// option of the old page}: the page shows the timer at once, and the record
// is the timer's, whatever the old page's control would have written. The
// type letter and Ctrl+V step the selection right, and the page goes with
// it: it shows the next channel then, never the old page.
TEST_F(PageFollowsMainWindowTest, ARetypedChannelsOpenPageShowsTheNewTypeAtOnce) {
  constexpr int kTimerSource = Timer_NoPulse;  // channel 3, a timer to copy
  project.ChannelParams[kTimerSource][field::Timer::OnTime] = 30;
  struct Change {
    const char* what;
    std::function<void(F_main&)> retype;  // retypes the selected channel as a timer
    bool paste;
  };
  const Change changes[] = {
      {"type letter T", [](F_main& m) { QTest::keyClick(m.centralWidget(), Qt::Key_T); }, false},
      {"Ctrl+V of a timer",
       [](F_main& m) { QTest::keyClick(m.centralWidget(), Qt::Key_V, Qt::ControlModifier); }, true},
      {"popup type choice", [](F_main& m) { m.widgets().PopUp_ChannelType[kPopupTimer]->trigger(); }, false},
  };
  for (const Change& change : changes) {
    for (const OldPage& old : kOldPages) {
      SCOPED_TRACE(std::string(change.what) + " on the page of " + old.control);
      putType(old.channel, old.channel);
      build(old.channel);
      ASSERT_TRUE(shown(QString::fromLatin1(old.control)));
      ASSERT_NO_FATAL_FAILURE(activateMain());
      main->SelectChannel(kTimerSource);
      main->CopyObject();
      main->SelectChannel(old.channel);
      Project expected = project;
      if (change.paste) {
        expected.ChannelParams[old.channel] = project.ChannelParams[kTimerSource];
      } else {
        assignChannelType(expected, old.channel, Timer_NoPulse);
      }

      change.retype(*main);

      // At once: before any event of the windows ran.
      EXPECT_EQ(project.ChannelParams[old.channel], expected.ChannelParams[old.channel]);
      EXPECT_EQ(page().channel(), project.CurChannel);
      const int cur = project.CurChannel;
      if (cur == old.channel) {
        EXPECT_EQ(options->windowTitle(), Num_2_Channel(old.channel) + QStringLiteral("   T103"));
        EXPECT_TRUE(shown(QStringLiteral("Frame_Timer")));
        EXPECT_FALSE(shown(QString::fromLatin1(old.control)));
      } else {
        EXPECT_EQ(cur, old.channel + 1);
        EXPECT_EQ(options->windowTitle(),
                  Num_2_Channel(cur) + QStringLiteral("   T") + QString::number(100 + project.funcType(cur)));
      }

      // A click where the old control stood reaches the page shown, not the
      // old page's handler.
      QApplication::processEvents();
      QTest::mouseClick(options->windowHandle(), Qt::LeftButton, {},
                        placeOf(QString::fromLatin1(old.control)));
      QApplication::processEvents();
      EXPECT_TRUE(isTimer(project.ChannelParams[old.channel][field::FuncType]));
      EXPECT_EQ(project.ChannelParams[old.channel][field::Timer::OnTime],
                expected.ChannelParams[old.channel][field::Timer::OnTime]);
    }
  }
}

// The group commands change the matrix of the page's own master: the page
// shows the new states at once, and its controls go on writing the master.
TEST_F(PageFollowsMainWindowTest, AGroupCommandShowsOnTheOpenMatrixAndTheMasterStaysEditable) {
  build(Master);
  project.CurMatrixGroup = 2;
  main->widgets().M_gruppeOn->trigger();
  EXPECT_EQ(project.ChannelBlock[Master][2], 255);
  EXPECT_EQ(project.ChannelBlock[Master][2 + 16], 255);
  EXPECT_EQ(page().I_Master()->cellPicture(16), GetMaster(project, 16, Master));
  clickBox(get<QAbstractButton>(QStringLiteral("Chk_masterRt")));
  EXPECT_EQ(project.ChannelParams[Master][field::Master::UseRealtime], 1);
  EXPECT_EQ(project.funcType(Master), Master);
}

// Any way the record may change under an open page (here straight in the
// tables, as no window tells the page): its controls write nothing, and the
// page is built afresh for the new type.
TEST_F(PageFollowsMainWindowTest, AStalePageWritesNothingAndShowsTheNewTypeNext) {
  struct Input {
    OldPage page;
    std::function<void(QWidget*)> act;
  };
  const auto click = [](QWidget* w) { clickBox(w); };
  const Input inputs[] = {
      {kOldPages[0], click},
      {kOldPages[1], click},
      {kOldPages[2], click},
      {{RealTime, "HourOn_0"},
       [](QWidget* w) {
         w->setFocus(Qt::TabFocusReason);
         QTest::keyClick(w, Qt::Key_1);
       }},
  };
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.page.control);
    putType(in.page.channel, in.page.channel);
    build(in.page.channel);
    assignChannelType(project, in.page.channel, Timer_NoPulse);
    project.Modified = false;
    const Project before = project;

    in.act(control(QString::fromLatin1(in.page.control)));

    EXPECT_EQ(project.ChannelParams, before.ChannelParams);
    EXPECT_FALSE(project.Modified);
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("Frame_Timer")); }, 20000));
    EXPECT_EQ(page().channel(), in.page.channel);
  }
}

// The project as Save writes it (the writer's own repairs on a copy).
QByteArray projectFileBytes(const Project& project) {
  Project copy = project;
  return WriteProjectBytes(copy);
}

// Each record below holds a value its page repairs when the user opens it.
struct Repair {
  const char* what;
  int channel;
  int type;
  std::function<void(Project&, int ch)> spoil;  // the value the page repairs
  std::function<bool(const Project&, int ch)> repaired;
};

const std::vector<Repair>& repairs() {
  namespace f = field;
  static const std::vector<Repair> table = {
      {"link net 0", 1, Basic1, [](Project& p, int ch) { p.ChannelParams[ch][f::LinkNet] = 0; },
       [](const Project& p, int ch) { return p.ChannelParams[ch][f::LinkNet] == 1; }},
      {"pulse count 0", 2, Motion,
       [](Project& p, int ch) { p.ChannelParams[ch][f::Motion::DetectPulses] = 0; },
       [](const Project& p, int ch) { return p.ChannelParams[ch][f::Motion::DetectPulses] == 1; }},
      {"siren flash flag 7", 3, Intruder_Siren,
       [](Project& p, int ch) { p.ChannelParams[ch][f::Intruder::FlashOn] = 7; },
       [](const Project& p, int ch) { return p.ChannelParams[ch][f::Intruder::FlashOn] == 0; }},
      {"roller reverse time 0", 4, RollerBlind,
       [](Project& p, int ch) {
         p.ChannelParams[ch][f::Roller::ReverseTimeHigh] = 0;
         p.ChannelParams[ch][f::Roller::ReverseTimeLow] = 0;
       },
       [](const Project& p, int ch) { return shownReverseTime(p, ch) == f::Roller::kReverseTimeMin; }},
      // Channel 35 is the ISA reset input: the mode must be 0.
      {"ISA mode 2 beside a reset input", 7, Isa_PassiveDetector,
       [](Project& p, int) { p.GeneralSettings[gs::IsaOpMode] = 2; },
       [](const Project& p, int) { return p.GeneralSettings[gs::IsaOpMode] == 0; }},
  };
  return table;
}

// The page of A1 is open; Right passes B3 (ten steps, the roller blind's
// partner skipped). The page shows every channel passed and the project stays
// as it was, byte for byte. Enter then opens one of them: that one is
// repaired, the others stay as stored.
TEST_F(PageFollowsMainWindowTest, PassingChannelsRepairsNoneOpeningOneRepairsIt) {
  for (int ch = 1; ch <= 11; ++ch) {
    putType(ch, Basic0);
  }
  for (const Repair& r : repairs()) {
    assignChannelType(project, r.channel, r.type);
    r.spoil(project, r.channel);
  }
  ASSERT_EQ(project.funcType(5), RollerBlind_Pair);
  putType(0, Basic0);
  build(0);
  ASSERT_NO_FATAL_FAILURE(activateMain());
  project.Modified = false;
  const Project before = project;
  const QByteArray beforeFile = projectFileBytes(project);

  QSignalSpy built(options.get(), &F_options::pageBuilt);
  for (int step = 0; step < 10; ++step) {
    QTest::keyClick(main->centralWidget(), Qt::Key_Right);
  }
  QApplication::processEvents();
  ASSERT_EQ(project.CurChannel, 11);
  EXPECT_EQ(built.count(), 10) << "the page followed every step";
  EXPECT_EQ(page().channel(), 11);
  EXPECT_EQ(projectFileBytes(project), beforeFile);
  EXPECT_TRUE(project.ChannelParams == before.ChannelParams);
  EXPECT_TRUE(project.GeneralSettings == before.GeneralSettings);
  EXPECT_FALSE(project.Modified);

  for (const Repair& r : repairs()) {
    SCOPED_TRACE(r.what);
    // The settings window the last Enter brought forward has built its page
    // on its activation; the user is back in the main window.
    ASSERT_NO_FATAL_FAILURE(activateMain());
    QApplication::processEvents();
    project = before;
    main->SelectChannel(r.channel);
    QApplication::processEvents();
    EXPECT_FALSE(r.repaired(project, r.channel)) << "repaired by the page that followed";
    QTest::keyClick(main->centralWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(page().channel(), r.channel);
    EXPECT_TRUE(r.repaired(project, r.channel));
    EXPECT_FALSE(project.Modified);
    for (const Repair& other : repairs()) {
      if (other.channel != r.channel) {
        EXPECT_FALSE(other.repaired(project, other.channel)) << other.what;
      }
    }
  }
}

}  // namespace
}  // namespace hvx::test
