/*
 * Tests the settings window F_options: its opening place and page, its twenty page frames, the
 * frame and caption of each page, and that a page build changes nothing outside named repair
 * bytes. Further tests cover rebuilding after activation, lining up with the main window, closing
 * and reopening, F1 help and Ctrl or Alt keys, the clock button timer, live lines read from a fake
 * controller, and the layout check. The fixture stores a few language texts and one help text,
 * makes the window in SetUp and puts the window's key preview filter on the application. The last
 * test builds its own context to press F1 in the middle of a typed entry.
 */
#include "settings/F_options.h"

#include "link/DeviceLink.h"
#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "platform/Twips.h"
#include "settings/Bindings.h"
#include "support/FakeController.h"
#include "support/LinkWaits.h"
#include "support/ScriptedPort.h"
#include "support/VirtualClock.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"

#include "LayoutCheck.h"
#include "support/SettingsFixture.h"
#include "support/TempSettings.h"
#include "support/WindowedHelpBox.h"
#include "widgets/FocusSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>

#include <functional>
#include <memory>

namespace hvx::test {
namespace {

// The settings window beside a stand-in main window, on a new project with a
// few language texts.
class F_optionsTest : public SettingsContextTest {
 protected:
  // Texts are stored by index. These are the ones the tests compare against: 9 is the main setup
  // caption, and 15 with 12 make "Set up Language".
  F_optionsTest() {
    program.Texts[0] = QStringLiteral("About");
    program.Texts[9] = QStringLiteral("Basic setup");
    program.Texts[12] = QStringLiteral("Language");
    program.Texts[15] = QStringLiteral("Set up");
    program.Texts[17] = QStringLiteral("Help");
    program.Texts[210] = QStringLiteral("SMS and telephone");
    program.Texts[388] = QStringLiteral("Counters and multiplexer");
    program.Texts[389] = QStringLiteral("Communication");
    program.Texts[391] = QStringLiteral("Set controller clock");
    // 100 plus a channel type gives the type's name; type 6 shows up in the channel page caption
    // below.
    program.Texts[100 + 6] = QStringLiteral("Week clock");
    program.Texts[100 + 1] = QStringLiteral("Input");
    program.HelpTexts[1411] = QStringLiteral("Minute of the switch time.");
    mainWindow.setObjectName(QStringLiteral("F_main"));
    mainWindow.resize(300, 200);
  }

  // The window's key preview goes on the application as start-up puts it.
  void SetUp() override {
    window = std::make_unique<F_options>(context);
    window->setMainWindow(&mainWindow);
    // With the filter on qApp, the window sees key presses meant for any widget, which the F1 and
    // Ctrl key test relies on.
    qApp->installEventFilter(window->keyPreviewFilter());
  }

  // The page frames that are visible, by object name.
  QStringList visibleFrames() const {
    QStringList names;
    for (QGroupBox* frame : window->pageFrames()) {
      // isHidden reads the frame's own flag, so the answer does not depend on whether the window
      // itself has been shown.
      if (!frame->isHidden()) {
        names << frame->objectName();
      }
    }
    return names;
  }

  QWidget mainWindow{nullptr, Qt::Window};
  std::unique_ptr<F_options> window;
};

TEST_F(F_optionsTest, LoadsAtItsPlaceWithTheAboutPage) {
  // twips() turns a measure in twips into pixels; a new window sits 4500 twips from the left, at
  // the top.
  EXPECT_EQ(window->pos(), QPoint(twips(4500), 0));
  EXPECT_EQ(window->size(), QSize(twips(5280), twips(8000)));
  EXPECT_EQ(window->page(), F_options::Page::About);
  // Only the About frame is visible on a new window.
  EXPECT_EQ(visibleFrames(), QStringList{QStringLiteral("Frame_Welcome")});
  EXPECT_EQ(window->windowTitle(), QStringLiteral("About HVX 20/HVX 21"));
}

TEST_F(F_optionsTest, HasItsTwentyPageFramesInTheirOrder) {
  // clang-format off
  const QStringList expected = {
      "Frame_Comm",          "Frame_RollerBlind_Setup", "Frame_RollMaster",     "Frame_advanced",
      "Frame_MasterFunction", "Frame_Timer",            "Frame_RealTime_Setup", "Frame_RoegAlarm_Setup",
      "Frame_ISAalarm_Setup", "Frame_BasicChtype",      "Frame_Intruder",       "Frame_Vantrel",
      "Frame_VandAlarm_Setup", "Frame_Main_Setup",      "Frame_Welcome",        "F_beskrivelse",
      "Frame_CombiSiren_Setup", "Frame_SelectLanguage", "Frame_Motion",         "Frame_SMS"};
  // clang-format on
  QStringList names;
  for (QGroupBox* frame : window->pageFrames()) {
    names << frame->objectName();
    // Each frame is 4935 by 7335 twips, except the language frame, which is 3015 twips high.
    const int height = frame == window->widgets().Frame_SelectLanguage ? 3015 : 7335;
    EXPECT_EQ(frame->size(), QSize(twips(4935), twips(height))) << frame->objectName().toStdString();
  }
  EXPECT_EQ(names, expected);
}

// Every page, each with its Tag, its frame and its caption: a page added to
// the window without a case here fails the first check.
TEST_F(F_optionsTest, EachPageShowsItsFrameAndCaption) {
  struct Case {
    F_options::Page page;
    const char* tag;
    const char* frame;  // nullptr: the channel page
    const char* caption;
  };
  // The channel caption comes from the current channel and its first parameter, the type, whose
  // name is Texts[106].
  project.CurChannel = 13;  // B6
  project.ChannelParams[13][0] = 6;
  const Case cases[] = {
      {F_options::Page::About, "omkring", "Frame_Welcome", "About HVX 20/HVX 21"},
      {F_options::Page::MainSetup, "mainsetup", "Frame_Main_Setup", "Basic setup"},
      {F_options::Page::Advanced, "advanced", "Frame_advanced", "Counters and multiplexer"},
      {F_options::Page::ComSetup, "ComSetup", "Frame_Comm", "Communication"},
      {F_options::Page::Language, "setlanguage", "Frame_SelectLanguage", "Set up Language"},
      {F_options::Page::Sms, "SMS_Setup", "Frame_SMS", "SMS and telephone"},
      {F_options::Page::Channel, "", nullptr, "B6   Week clock"},
  };
  ASSERT_EQ(std::size(cases), std::size_t{F_options::kPages});
  // The channel page has no single frame. For it, the test checks only that none of these six
  // controller frames stays visible.
  const QStringList controllerPages = {"Frame_Welcome", "Frame_Main_Setup",     "Frame_advanced",
                                       "Frame_Comm",    "Frame_SelectLanguage", "Frame_SMS"};
  for (const Case& c : cases) {
    EXPECT_EQ(F_options::pageTag(c.page), QString::fromUtf8(c.tag));
    window->showPage(c.page);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption)) << c.tag;
    EXPECT_EQ(window->page(), c.page) << "the page stays chosen";
    const QStringList shown = visibleFrames();
    if (c.frame != nullptr) {
      EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.frame)}) << c.tag;
      // Each controller frame sits 120 twips in from the window's left and top.
      EXPECT_EQ(window->findChild<QGroupBox*>(QString::fromUtf8(c.frame))->pos(),
                QPoint(twips(120), twips(120)))
          << c.tag;
    } else {
      for (const QString& frame : shown) {
        EXPECT_FALSE(controllerPages.contains(frame)) << c.tag << " shows " << frame.toStdString();
      }
    }
  }
}

// A build runs no handler: whatever the tables hold, out-of-range bytes
// included, building any page leaves them (but for a page's named repairs)
// and never marks the project.
TEST_F(F_optionsTest, BuildingAnyPageStoresNothingAndNeverMarksTheProject) {
  for (std::size_t i = 0; i < project.GeneralSettings.size(); ++i) {
    // 0xFF minus the index, narrowed to a byte, makes neighbouring bytes differ, and many of the
    // values lie outside any control's range, so a build that writes a byte shows up.
    project.GeneralSettings[i] = static_cast<uint8_t>(0xFF - i);
  }
  // Channel 0 gets 250 in every parameter and a group text holds quotes, so odd parameters and
  // quoted text are built too.
  project.ChannelParams[0].fill(250);
  project.GroupTexts[8] = QStringLiteral("Plant \"north\"");
  project.Modified = false;
  const auto settingsBefore = project.GeneralSettings;
  const auto paramsBefore = project.ChannelParams;
  // Casting every index below kPages reaches each page. Update_Option_Form_elements runs after
  // showPage, so a refresh of the shown page must also leave the project unmarked.
  for (int i = 0; i < F_options::kPages; ++i) {
    const auto page = static_cast<F_options::Page>(i);
    window->showPage(page);
    window->Update_Option_Form_elements();
    EXPECT_FALSE(project.Modified) << F_options::pageTag(page).toStdString();
  }
  EXPECT_EQ(project.ChannelParams, paramsBefore);
  // The pages' own repairs are the only bytes a build may change.
  const std::vector<int> repairable = {gs::LastChannel,   gs::MainOption2,      gs::EraseSim,
                                       gs::DialOutMethod, gs::MainOption1,      gs::RadioSubstations,
                                       gs::MainOption3,   gs::RadioGroupMask,   gs::Check1On,
                                       gs::Text1Value,    gs::RadioWatchdog,    gs::MuxDelay,
                                       gs::CounterMode,   gs::DialInPasswordOn, gs::DialInRestricted,
                                       gs::MainOption0,   gs::CounterValue,     gs::StoreStateOnPowerFail,
                                       gs::B1Reset};
  // Only bytes outside the repair list are compared. A listed byte may or may not change, so it is
  // not checked.
  for (std::size_t i = 0; i < project.GeneralSettings.size(); ++i) {
    if (std::find(repairable.begin(), repairable.end(), static_cast<int>(i)) == repairable.end()) {
      EXPECT_EQ(project.GeneralSettings[i], settingsBefore[i]) << "byte " << i;
    }
  }
}

TEST_F(F_optionsTest, ActivationRebuildsOnceTheEventsAreDone) {
  // The main window is made active first, so activating the settings window is a switch between
  // the two windows.
  activate(mainWindow);
  QSignalSpy built(window.get(), &F_options::pageBuilt);
  window->selectPage(F_options::Page::MainSetup);
  activate(*window);
  // The activation itself does not build.
  const qsizetype atActivation = built.count();
  // waitFor runs events until pageBuilt has been emitted again or 20000 ms pass.
  EXPECT_TRUE(waitFor([&] { return built.count() > atActivation; }, 20000));
  EXPECT_EQ(visibleFrames(), QStringList{QStringLiteral("Frame_Main_Setup")});
  // The signal's first argument is the page that was built.
  EXPECT_EQ(built.last().first().value<F_options::Page>(), F_options::Page::MainSetup);
}

TEST_F(F_optionsTest, DeactivationLinesUpWithTheMainWindowWhenNearlyAligned) {
  mainWindow.move(0, 100);
  activate(mainWindow);
  // The main window's top is at 100. Offsets of 33 and -33 snap back to 100, while 34 is left at
  // 134, so only a top within 33 pixels lines up.
  for (const auto& [offset, expectedTop] : {std::pair{33, 100}, std::pair{34, 134}, std::pair{-33, 100}}) {
    window->move(twips(4500), 100 + offset);
    activate(*window);
    activate(mainWindow);  // deactivates the settings window
    EXPECT_EQ(window->frameGeometry().top(), expectedTop) << "offset " << offset;
  }
}

// What the main window does then is its own (F_main::settingsWindowClosed,
// checked on the connected windows).
TEST_F(F_optionsTest, ClosingTellsTheMainWindowAndReopensAtItsPlace) {
  QSignalSpy closed(window.get(), &F_options::closed);
  activate(mainWindow);
  activate(*window);
  // The window is moved away before closing, so the later position shows that reopening resets it.
  window->move(40, 50);
  window->close();
  EXPECT_TRUE(window->isHidden());
  EXPECT_EQ(closed.count(), 1);

  // The main window opens it again, as after a new load.
  window->selectPage(F_options::Page::Advanced);
  window->show();
  window->Update_Option_Form_elements();
  // The window reopens at 4500 twips, 0, not where it was closed, and shows the page chosen before
  // show.
  EXPECT_EQ(window->pos(), QPoint(twips(4500), 0));
  EXPECT_EQ(visibleFrames(), QStringList{QStringLiteral("Frame_advanced")});

  window->close();
  // Each close emits closed once, so the count reaches 2.
  EXPECT_EQ(closed.count(), 2);
}

TEST_F(F_optionsTest, F1ShowsTheHelpOfTheLastFocusedControlAndCtrlKeysStayInTheWindow) {
  // The box sits in the About frame and carries a tag and help id, so F1 can find help text 1411.
  auto* box = new KeyEntryBox(focus, window->widgets().Frame_Welcome);
  setControlTag(box, QStringLiteral("Minute"));
  setHelpContextId(box, 1411);
  int handled = 0;
  // handled counts the keys that reach the box's own handler.
  box->setKeyHandler([&](int, int) {
    ++handled;
    return true;
  });
  box->show();
  activate(mainWindow);
  activate(*window);
  box->setFocus();

  // The fake dialogs answer Ok to the help box that the F1 press opens.
  dialogs.answer(msg::Ok);
  QTest::keyClick(box, Qt::Key_F1);
  ASSERT_EQ(dialogs.boxes.size(), 1U);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Minute of the switch time."));
  // The window's key preview takes F1 before the box's handler sees it.
  EXPECT_EQ(handled, 0);

  // Ctrl or Alt with a key that is no hot key of the main window (it has
  // none here) is the box's own, which types nothing: the keyboard stays in
  // the settings window, so the next keys do not land on the grid.
  QTest::keyClick(box, Qt::Key_F1, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(dialogs.boxes.size(), 1U) << "F1 with Ctrl shows no help";
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(window->isActiveWindow());
  EXPECT_TRUE(box->hasFocus());

  // Plain keys still reach the box.
  QTest::keyClick(box, Qt::Key_5);
  // A plain digit passes the preview and reaches the handler exactly once.
  EXPECT_EQ(handled, 1);
}

TEST_F(F_optionsTest, Timer1ShowsThePcClockOnTheClockButtonWhileShown) {
  program.Texts[189] = QStringLiteral("Monday");
  program.Texts[190] = QStringLiteral("Tuesday");
  program.Texts[191] = QStringLiteral("Wednesday");
  program.Texts[192] = QStringLiteral("Thursday");
  program.Texts[193] = QStringLiteral("Friday");
  program.Texts[194] = QStringLiteral("Saturday");
  program.Texts[195] = QStringLiteral("Sunday");
  // The clock button of the main settings page, made by its first build.
  window->showPage(F_options::Page::MainSetup);
  QPushButton* button = window->widgets().Command1;
  ASSERT_NE(button, nullptr);
  // The stale caption shows that Timer1_Timer rewrites the button text.
  button->setText(QStringLiteral("stale"));
  EXPECT_FALSE(window->widgets().Timer1->isActive());
  window->show();
  // Showing the window starts Timer1 at 1000 ms, and hiding it stops the timer again.
  EXPECT_TRUE(window->widgets().Timer1->isActive());
  EXPECT_EQ(window->widgets().Timer1->interval(), 1000);
  // The tick is called directly instead of waiting a second for it.
  window->Timer1_Timer();
  // GetTimeNow gets the same program texts and clock, so the button must show Texts[391], a line
  // break, then exactly what it returns.
  EXPECT_EQ(button->text(), QStringLiteral("Set controller clock\n") + GetTimeNow(program, context.clock()));
  window->hide();
  EXPECT_FALSE(window->widgets().Timer1->isActive());
}

// The live lines follow the controller's replies and show "<<?>>" once it is silent.
TEST_F(F_optionsTest, LiveLinesFollowTheController) {
  program.Texts[365] = QStringLiteral("Value: ");
  program.Texts[366] = QStringLiteral("Input value: ");
  program.Texts[367] = QStringLiteral("State: ");
  program.Texts[268] = QStringLiteral("On");
  program.Texts[269] = QStringLiteral("Off");
  program.Texts[385] = QStringLiteral("No modem");
  program.Texts[386] = QStringLiteral("Modem ready");
  // The controller on a scripted line in virtual time.
  VirtualClock clock;
  // The ports join the fake controller to the link's port. Both run on the virtual clock, so the
  // waits below take no real time.
  ScriptedPorts ports(clock);
  FakeController fake(ports);
  ASSERT_TRUE(fake.isOpen());
  fake.setAddress(5);
  fake.setWirePacing(false);
  FakeController::Live live;
  // These are the values the three live lines must show once read: 200 as 200.0, channel 3 as On
  // and the modem line.
  live.words[3] = 200;
  live.channelStates[1] = 0x08;  // channel 3 on
  live.flags = 0x0020;
  fake.setLive(live);
  LinkTimings timings = fastTimings();
  // A 100 ms reply timeout lets the link notice the silent controller well inside the 3000 ms
  // waits.
  timings.Reply_Timeout = 100;
  DeviceLink link(timings, ports.makePort(), clock);
  window->setDeviceLink(&link);
  // The current channel is 3, the channel the fake reports as on, so the state line follows it.
  project.CurChannel = 3;
  for (QLabel* label : window->widgets().Label_GenInfo) {
    // Before the port opens, every live line shows the unknown mark.
    EXPECT_EQ(label->text(), QStringLiteral("<<?>>"));
  }

  ASSERT_EQ(link.OpenComPort(fake.slavePath()), OpenResult::Opened);
  EXPECT_TRUE(clock.waitFor(
      [&] { return window->widgets().Label_GenInfo[0]->text() == QStringLiteral("Input value: 200.0"); },
      3000))
      << window->widgets().Label_GenInfo[0]->text().toStdString();
  EXPECT_TRUE(clock.waitFor(
      [&] { return window->widgets().Label_GenInfo[1]->text() == QStringLiteral("State: On"); }, 3000));
  EXPECT_TRUE(clock.waitFor(
      [&] {
        return window->widgets().Label_GenInfo[2]->text() ==
               QStringLiteral("Modem ready  IMEI :356938035643809 ");
      },
      3000))
      << window->widgets().Label_GenInfo[2]->text().toStdString();

  // Once the fake stops replying, all three lines must go back to the unknown mark.
  fake.setSilent(true);
  EXPECT_TRUE(clock.waitFor(
      [&] {
        return window->widgets().Label_GenInfo[0]->text() == QStringLiteral("<<?>>") &&
               window->widgets().Label_GenInfo[1]->text() == QStringLiteral("<<?>>") &&
               window->widgets().Label_GenInfo[2]->text() == QStringLiteral("<<?>>");
      },
      3000));
  // The link is a local of this test, so the window lets go of it before the link is destroyed.
  window->setDeviceLink(nullptr);
}

TEST_F(F_optionsTest, ControllerPagesFitInEveryLanguage) {
  for (F_options::Page page : {F_options::Page::About, F_options::Page::MainSetup, F_options::Page::Advanced,
                               F_options::Page::ComSetup, F_options::Page::Language, F_options::Page::Sms}) {
    // Only the six controller pages are checked. As the next test's messages show,
    // expectPageLayoutFits checks each page in several languages.
    expectPageLayoutFits(*window, program, page);
  }
}

// The check itself finds what it is there for.
TEST_F(F_optionsTest, LayoutCheckReportsCutCaptionsOverlapsAndStrays) {
  // Four faults are planted on the About frame: a caption far wider than its 40 pixel box, a label
  // overlapping that box, a stray label at x 320, and a group box placed on the frame's top-left
  // corner.
  auto* cut =
      new QCheckBox(QStringLiteral("A caption far too long for its box"), window->widgets().Frame_Welcome);
  cut->setObjectName(QStringLiteral("Chk_cut"));
  cut->setGeometry(10, 20, 40, 20);
  auto* over = new QLabel(QStringLiteral("x"), window->widgets().Frame_Welcome);
  over->setObjectName(QStringLiteral("L_over"));
  over->setGeometry(30, 25, 20, 20);
  auto* stray = new QLabel(QStringLiteral("y"), window->widgets().Frame_Welcome);
  stray->setObjectName(QStringLiteral("L_stray"));
  stray->setGeometry(320, 10, 40, 20);
  auto* onBorder = new QGroupBox(QStringLiteral("Einwahl"), window->widgets().Frame_Welcome);
  onBorder->setObjectName(QStringLiteral("Frame_onBorder"));
  onBorder->setGeometry(0, 60, 120, 40);

  ::testing::TestPartResultArray results;
  {
    // The fake reporter collects the check's failures instead of failing this test, so their
    // messages can be searched.
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    expectPageLayoutFits(*window, program, F_options::Page::About);
  }
  std::string all;
  for (int i = 0; i < results.size(); ++i) {
    all += results.GetTestPartResult(i).message();
    all += "\n";
  }
  // Each expected message must be found, including one per language the page is checked in, named
  // by page tag and language.
  for (const char* expected : {"the caption of Chk_cut is cut", "Chk_cut overlaps L_over", "L_stray",
                               "the caption of Frame_onBorder lies on the border of Frame_Welcome",
                               "omkring/English", "omkring/Deutsch", "omkring/Dansk"}) {
    EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
  }
}

// F1 in the middle of an entry: the help box takes the activation for a
// moment, but the box was not left. A number goes on (1, F1, 2 is 12), and a
// phone number begun with "+" is checked only when the box is really left.
TEST(SettingsWindowHelp, HelpInTheMiddleOfAnEntryNeitherLeavesTheBoxNorStartsItAgain) {
  // This test builds its own context with a WindowedHelpBox and shows and activates the window, so
  // the focus and the help box's activation act on a real active window.
  TempSettings temp;
  Project project;
  NewProject_Defaults(project);
  ProgramState program;
  FocusSession focus;
  program.HelpTexts[306] = QStringLiteral("Restore help");
  program.HelpTexts[1920] = QStringLiteral("Phone help");
  WindowedHelpBox dialogs;
  SettingsStore settings;
  AppContext context{project, program, focus, dialogs, settings, QStringLiteral("/tmp")};
  F_options window{context};
  qApp->installEventFilter(window.keyPreviewFilter());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Case {
    F_options::Page page;
    const char* box;
    const char* before;
    const char* after;
    std::function<QString()> stored;
    QString expected;
  };
  // Each row gives the page, the box, the keys typed before and after F1, a reader for the stored
  // value, and the text that both the box and the store must end with.
  const Case cases[] = {
      {F_options::Page::MainSetup, "T_Restore_Interval", "1", "2",
       [&] { return QString::number(project.GeneralSettings[gs::RestoreInterval]); }, QStringLiteral("12")},
      {F_options::Page::Sms, "Txt_PhoneNo_0", "+", "45",
       [&] { return project.GeneralTexts[gt::CallOutPhone]; }, QStringLiteral("+45")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    window.showPage(c.page);
    auto* box = qobject_cast<QLineEdit*>(window.pageTable(c.page)->widget(QString::fromLatin1(c.box)));
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();  // the focus's own selection is done before the user types
    QTest::keyClicks(box, QString::fromLatin1(c.before));
    // The number of help boxes before F1, so exactly one more must appear.
    const qsizetype shown = dialogs.shown.size();

    QTest::keyClick(box, Qt::Key_F1);
    ASSERT_EQ(dialogs.shown.size(), shown + 1);
    // The window takes the keyboard back itself; the user's click does the
    // same where it did not.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::processEvents();
    // The focus must be back on the same box, or the entry would count as left and begin again.
    ASSERT_EQ(QApplication::focusWidget(), box);

    QTest::keyClicks(box, QString::fromLatin1(c.after));
    EXPECT_EQ(box->text(), c.expected);
    // The stored value must equal the box text, so F1 neither cut the entry short nor checked the
    // "+" number early.
    EXPECT_EQ(c.stored(), c.expected);
  }
}

}  // namespace
}  // namespace hvx::test
