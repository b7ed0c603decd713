// A channel page left open while the main window retypes its channel: the
// page follows at once, and until it has, none of its controls writes into
// the record (the guard of the binding table).
#include "ChannelPageFixture.h"

#include "main_window/ChannelTypeRules.h"
#include "model/FunctionTypes.h"
#include "settings/ChannelMatrix.h"

#include <QAction>

#include <functional>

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

}  // namespace
}  // namespace hvx::test
