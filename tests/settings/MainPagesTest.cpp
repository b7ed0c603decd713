// The about, main settings, advanced and language pages.

#include "app/WindowWiring.h"
#include "link/DeviceLink.h"
#include "main_window/F_main.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "texts/Language.h"
#include "tools/F_Tools.h"

#include "support/FakeController.h"
#include "support/LinkWaits.h"
#include "support/PendingEvents.h"
#include "support/ScriptedPort.h"
#include "support/VirtualClock.h"

#include "ControllerPagesFixture.h"

#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include <functional>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

using MainPagesTest = ControllerPagesTest;

// A page build: what each control shows for a stored byte, the byte after
// the page's repair, and never Modified.
TEST_F(MainPagesTest, BuildShowsAndRepairsByTheTable) {
  // The fields are: the page to build, the index of the general-settings byte, the value stored
  // before the build, the control's object name, the text shown() must give ("ticked" or "clear"
  // for check boxes, empty when nothing is chosen) and the byte after the build.
  struct Case {
    Page page;
    int byte;
    int stored;
    const char* control;
    const char* shows;
    int after;
  };
  // Rows from the table: a LastChannel of 0 shows "128" and is repaired to 127, a CounterMode of 7
  // shows "---" and becomes 0, and a MuxDelay of 8 shows "1" and becomes 0.
  const Case cases[] = {
      {Page::MainSetup, gs::LastChannel, 0, "Combo_NoChannels", "128", 127},
      {Page::MainSetup, gs::LastChannel, 15, "Combo_NoChannels", "16", 15},
      {Page::MainSetup, gs::LastChannel, 123, "Combo_NoChannels", "128", 123},  // half way: the even entry
      {Page::MainSetup, gs::LastChannel, 5, "Combo_NoChannels", "", 5},         // no entry: nothing chosen
      {Page::MainSetup, gs::MainOption1, 5, "Chk_Main_1", "ticked", 1},
      {Page::MainSetup, gs::MainOption0, 0, "Chk_Main_0", "clear", 0},
      {Page::MainSetup, gs::StoreStateOnPowerFail, 2, "Chk_Main_4", "ticked", 1},
      {Page::MainSetup, gs::RestoreInterval, 7, "T_Restore_Interval", "07", 7},
      {Page::Advanced, gs::CounterMode, 7, "Combo_Counter", "---", 0},
      {Page::Advanced, gs::CounterMode, 4, "Combo_Counter", "0..99999999", 4},
      {Page::Advanced, gs::CounterValue, 0, "T_CntVal", "128", 128},
      {Page::Advanced, gs::CounterValue, 5, "T_CntVal", "005", 5},
      {Page::Advanced, gs::MuxDelay, 8, "Combo_MuxDelay", "1", 0},
      {Page::Advanced, gs::MuxDelay, 7, "Combo_MuxDelay", "128", 7},
      {Page::Advanced, gs::MuxCount, 15, "Combo_MuxCount", "16", 15},
      {Page::Advanced, gs::MuxCount, 20, "Combo_MuxCount", "", 20},
      {Page::Advanced, gs::TimeOnBusGroup, 9, "ComboTrivaneUr", "", 9},
      {Page::Advanced, gs::TimeOnBusGroup, 7, "ComboTrivaneUr", "O-P", 7},
      {Page::Advanced, gs::B1Reset, 3, "Chk_B1_reset", "ticked", 1},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh defaults so that one case's repair cannot carry over into the
    // next. ShowTimeOnBus is set so that the ComboTrivaneUr rows meet a visible list.
    NewProject_Defaults(project, context.clock);
    setByte(project, c.byte, c.stored);
    project.ShowTimeOnBus = 1;
    build(c.page);
    QWidget* w = control(QString::fromLatin1(c.control));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shown(w).toStdString(), c.shows) << c.control << " for " << c.stored;
    EXPECT_EQ(project.GeneralSettings[c.byte], c.after) << c.control << " for " << c.stored;
    // A repair made by a build alone must leave the project unmarked.
    EXPECT_FALSE(project.Modified) << c.control;
  }
}

// Another project's description shown by a build is no user edit.
TEST_F(MainPagesTest, BuildShowsTheDescriptionWithoutMarkingTheProject) {
  open(Page::MainSetup);
  // The cases are a two-line text, an empty text and a plain text. Modified is cleared before each
  // rebuild so that every rebuild is judged on its own.
  for (const char* description : {"Plant north\nHall 2", "", "Pump house"}) {
    project.GroupTexts[8] = QString::fromLatin1(description);
    project.Modified = false;
    window->Update_Option_Form_elements();
    QApplication::processEvents();
    EXPECT_EQ(shown(control(QStringLiteral("T_generelBeskriv"))), project.GroupTexts[8]);
    EXPECT_FALSE(project.Modified) << description;
  }
}

// A description read from the controller may hold double quotes; leaving
// the box turns them into apostrophes, a change the project is marked for.
TEST_F(MainPagesTest, LeavingTheDescriptionStripsStoredQuotesAndMarksTheProject) {
  project.GroupTexts[8] = QStringLiteral("Hall \"B\"");
  open(Page::MainSetup);
  focus("T_generelBeskriv");
  // Entering the box changes nothing. Only leaving it converts the quotes.
  EXPECT_FALSE(project.Modified);
  focus("Chk_Main_0");
  EXPECT_EQ(project.GroupTexts[8], QStringLiteral("Hall 'B'"));
  EXPECT_EQ(shown(control(QStringLiteral("T_generelBeskriv"))), QStringLiteral("Hall 'B'"));
  EXPECT_TRUE(project.Modified);
}

TEST_F(MainPagesTest, AboutPageShowsVersionPictureAndContact) {
  build(Page::About);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("About HVX 20/HVX 21"));
  EXPECT_EQ(shown(control(QStringLiteral("lbl_welcome_0"))), QStringLiteral("Version 1.20"));
  const QString about = shown(control(QStringLiteral("lbl_welcome_1")));
  // The about text must contain text records 172 and 329.
  EXPECT_TRUE(about.contains(program.Texts[172])) << about.toStdString();
  EXPECT_TRUE(about.contains(program.Texts[329]));
  EXPECT_TRUE(about.startsWith(QLatin1Char('\n'))) << "the text begins with an empty line";
  EXPECT_FALSE(get<QLabel>("Pic_Welcome")->pixmap().isNull()) << "oem/welcome.oem beside the program";
  // The text fills the room between the picture and the version line.
  const QWidget* picture = control(QStringLiteral("Pic_Welcome"));
  const QWidget* text = control(QStringLiteral("lbl_welcome_1"));
  const QWidget* version = control(QStringLiteral("lbl_welcome_0"));
  // The text starts 20 pixels below the picture and ends 2 pixels above the version line.
  EXPECT_EQ(text->y(), picture->y() + picture->height() + 20);
  EXPECT_EQ(text->y() + text->height(), version->y() - 2);
}

TEST_F(MainPagesTest, AdvancedPageShowsTimeOnBusOnlyFromItsChannel) {
  // With ShowTimeOnBus at 0 the list and its label are hidden, and at 1 both are shown.
  project.ShowTimeOnBus = 0;
  build(Page::Advanced);
  EXPECT_TRUE(control(QStringLiteral("ComboTrivaneUr"))->isHidden());
  EXPECT_TRUE(control(QStringLiteral("Lbl_Advance_4"))->isHidden());
  project.ShowTimeOnBus = 1;
  build(Page::Advanced);
  EXPECT_FALSE(control(QStringLiteral("ComboTrivaneUr"))->isHidden());
  EXPECT_FALSE(control(QStringLiteral("Lbl_Advance_4"))->isHidden());
  // Opened from the menu afterwards: still shown while the flag stays.
  build(Page::MainSetup);
  build(Page::Advanced);
  EXPECT_FALSE(control(QStringLiteral("ComboTrivaneUr"))->isHidden());
}

// The lists run the reservations: claims, refusals with a beep and the
// selection put back, the grid redrawn.
TEST_F(MainPagesTest, CounterListClaimsAndRefusesThroughTheReservations) {
  open(Page::Advanced);
  // Entry 1 of the counter list claims channels 8 to 23 as Counter, stores CounterMode 1 and fills
  // the counter value box with 128.
  choose("Combo_Counter", 1);
  for (int ch = 8; ch <= 23; ++ch) {
    EXPECT_EQ(project.funcType(ch), Counter) << ch;
  }
  EXPECT_EQ(project.GeneralSettings[gs::CounterMode], 1);
  EXPECT_EQ(shown(control(QStringLiteral("T_CntVal"))), QStringLiteral("128"))
      << "the first counter sets 128";
  EXPECT_TRUE(project.Modified);

  project.Modified = false;
  // With RadioGroupMask at 32, entry 3 is refused: there is one beep, the selection goes back to
  // 1, the mode and Modified stay unchanged and channel 24 keeps Basic1.
  setByte(project, gs::RadioGroupMask, 32);
  choose("Combo_Counter", 3);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(get<QComboBox>("Combo_Counter")->currentIndex(), 1) << "the refused range is put back";
  EXPECT_EQ(project.GeneralSettings[gs::CounterMode], 1);
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(project.funcType(24), Basic1);
}

TEST_F(MainPagesTest, SeveralChoicesGiveBackTheTypeFromBeforeTheClaim) {
  // Channel 30 starts as RealTime with a matching backup. Entry 4 claims it as Counter, and going
  // back to entry 1 hands RealTime back.
  project.ChannelParams[30][0] = RealTime;
  project.ChannelTypeBackup[30] = RealTime;
  open(Page::Advanced);
  choose("Combo_Counter", 1);
  auto* list = get<QComboBox>("Combo_Counter");
  list->setCurrentIndex(4);
  // setCurrentIndex does not emit activated, so the signal is emitted by hand to stand for a
  // user's pick.
  emit list->activated(4);
  EXPECT_EQ(project.funcType(30), Counter);
  list->setCurrentIndex(1);
  emit list->activated(1);
  EXPECT_EQ(project.funcType(30), RealTime);
}

// A mouse user picks from the open list: closing the list hands the focus
// back to it, and so does coming back from the main window. No focus change
// touches what a freed channel gets back: the type from before the claim.
TEST_F(MainPagesTest, FocusComingBackToAListKeepsTheTypeFromBeforeTheClaim) {
  struct Case {
    const char* list;
    int claim;    // the entry that claims
    int channel;  // a channel the claim covers
    int claimed;  // its reserved type
  };
  const Case cases[] = {
      {"Combo_MuxCount", 1, 2, Multiplexer},
      {"ComboTrivaneUr", 1, 20, TimeOnBus},
      {"Combo_Counter", 4, 30, Counter},
  };
  for (const Case& c : cases) {
    NewProject_Defaults(project, context.clock);
    project.ShowTimeOnBus = 1;
    // The covered channel starts as RealTime with a matching backup, so the check after the
    // release can tell the backup apart from the claimed type.
    project.ChannelParams[c.channel][0] = RealTime;
    project.ChannelTypeBackup[c.channel] = RealTime;
    open(Page::Advanced);
    focus(c.list);
    auto* list = get<QComboBox>(c.list);
    // What closing the list does on a desktop: the list gets the focus back
    // (the focus event Qt sends when its last popup closes), then the entry
    // is chosen. The offscreen platform does not hand the focus back itself.
    const auto pick = [list](int index) {
      QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
      QApplication::sendEvent(list, &back);
      list->setCurrentIndex(index);
      emit list->activated(index);
    };
    pick(c.claim);
    EXPECT_EQ(project.funcType(c.channel), c.claimed) << c.list;
    // Moving to the main window and back must return the focus to the list. The ASSERT stops the
    // test if it does not.
    activate(mainWindow);
    activate(*window);
    QApplication::processEvents();
    ASSERT_TRUE(list->hasFocus()) << c.list;
    // Entry 0 frees the claim, and the channel must get RealTime back whatever the focus changes
    // did in between.
    pick(0);
    EXPECT_EQ(project.funcType(c.channel), RealTime) << c.list << ": the type from before the claim";
    EXPECT_TRUE(list->hasFocus());
  }
}

TEST_F(MainPagesTest, AdvancedBoxesAndDelayStoreByTheirLimits) {
  open(Page::Advanced);
  focus("T_CntVal");
  type("129");
  // Typing "129" leaves "009" shown and 9 stored. Typing "0" then shows "001".
  EXPECT_EQ(shown(control(QStringLiteral("T_CntVal"))), QStringLiteral("009")) << "129 is above 128";
  EXPECT_EQ(project.GeneralSettings[gs::CounterValue], 9);
  focus("T_CntVal");
  type("0");
  EXPECT_EQ(shown(control(QStringLiteral("T_CntVal"))), QStringLiteral("001")) << "raised to the lower limit";
  // Entry 7 of the delay list stores 7 and the B1 reset box stores 1, and none of these inputs
  // beeps.
  choose("Combo_MuxDelay", 7);
  EXPECT_EQ(project.GeneralSettings[gs::MuxDelay], 7);
  get<QCheckBox>("Chk_B1_reset")->click();
  EXPECT_EQ(project.GeneralSettings[gs::B1Reset], 1);
  EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(MainPagesTest, ChannelCountListStoresTheCountAndNoType) {
  open(Page::MainSetup);
  choose("Combo_NoChannels", 14);
  // Entry 14 stores a LastChannel of 15. Every channel keeps Basic1, because this list reserves no
  // types.
  EXPECT_EQ(project.GeneralSettings[gs::LastChannel], 15);
  EXPECT_TRUE(project.Modified);
  for (int ch = 0; ch < kChannels; ++ch) {
    ASSERT_EQ(project.funcType(ch), Basic1);
  }
}

TEST_F(MainPagesTest, MainPageBoxesStoreAndTheirKeysFollowTheTables) {
  open(Page::MainSetup);
  get<QCheckBox>("Chk_Main_2")->click();
  EXPECT_EQ(project.GeneralSettings[gs::MainOption2], 1);

  focus("T_Restore_Interval");
  type("99");
  // Typing "99" into the restore interval shows "09" and stores 9. The letter typed afterwards
  // beeps once.
  EXPECT_EQ(shown(control(QStringLiteral("T_Restore_Interval"))), QStringLiteral("09"));
  EXPECT_EQ(project.GeneralSettings[gs::RestoreInterval], 9);
  type("x");
  EXPECT_EQ(dialogs.beeps, 1) << "only digits and Enter belong in the store interval";

  focus("T_generelBeskriv");
  // The quotes stay while the user types. Leaving the box turns them into apostrophes in both the
  // project and the box.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plant \"north\""));
  EXPECT_EQ(project.GroupTexts[8], QStringLiteral("Plant \"north\"")) << "quotes stay while typing";
  focus("Chk_Main_0");
  EXPECT_EQ(project.GroupTexts[8], QStringLiteral("Plant 'north'"));
  EXPECT_EQ(shown(control(QStringLiteral("T_generelBeskriv"))), QStringLiteral("Plant 'north'"));

  focus("T_generelBeskriv");
  QTest::keyClicks(QApplication::focusWidget(), QString(300, QLatin1Char('x')));
  // Whatever was already there plus 300 more keys, the stored description stops at 256 characters.
  EXPECT_EQ(project.GroupTexts[8].size(), 256);
}

// The description is full at 256 characters: a key typed inside it is
// refused, and the text's end stays where it was.
TEST_F(MainPagesTest, AFullDescriptionRefusesKeysInsteadOfCuttingItsEnd) {
  // 250 'a' plus "012345" makes exactly 256 characters, and the cursor is then put after the fifth
  // 'a'.
  const QString full = QString(250, QLatin1Char('a')) + QStringLiteral("012345");
  project.GroupTexts[8] = full;
  open(Page::MainSetup);
  focus("T_generelBeskriv");
  auto* description = get<QPlainTextEdit>("T_generelBeskriv");
  QTextCursor cursor = description->textCursor();
  cursor.setPosition(5);
  description->setTextCursor(cursor);
  QTest::keyClicks(description, QStringLiteral("YZ"));
  QTest::keyClick(description, Qt::Key_Return);
  // Both letters and Return were refused, so the text, its end and Modified are all unchanged.
  EXPECT_EQ(project.GroupTexts[8], full);
  EXPECT_EQ(description->toPlainText(), full);
  EXPECT_FALSE(project.Modified);

  // Backspace removes one 'a', leaving 255 characters with the cursor at 4. "Y" then fits and "Z"
  // is refused, giving 4 'a', "Y", 245 'a' and "012345".
  QTest::keyClick(description, Qt::Key_Backspace);
  QTest::keyClicks(description, QStringLiteral("YZ"));
  EXPECT_EQ(project.GroupTexts[8], QString(4, QLatin1Char('a')) + QStringLiteral("Y") +
                                       QString(245, QLatin1Char('a')) + QStringLiteral("012345"));
}

TEST_F(MainPagesTest, StatusRepliesDriveTheClockLabelAndTheStoreStateBoxes) {
  open(Page::MainSetup);
  focus("Chk_Main_0");
  enter();
  // Before any reply arrives, Enter from Chk_Main_0 lands on the enabled Chk_Main_4 and the clock
  // label shows "<<?>>".
  EXPECT_EQ(focusName(), QStringLiteral("Chk_Main_4")) << "enabled until a reply says otherwise";
  EXPECT_EQ(shown(control(QStringLiteral("Lbl_Funkuhr"))), QStringLiteral("<<?>>"));

  // The controller on a scripted line in virtual time.
  VirtualClock clock;
  ScriptedPorts ports(clock);
  FakeController fake(ports);
  ASSERT_TRUE(fake.isOpen());
  fake.setWirePacing(false);
  FakeController::Live live;
  live.flags = 0x0040;  // a radio clock without signal, no stored states
  fake.setLive(live);
  LinkTimings timings = fastTimings();
  timings.Reply_Timeout = 100;
  DeviceLink link(timings, ports.makePort(), clock);
  window->setDeviceLink(&link);
  ASSERT_EQ(link.OpenComPort(fake.slavePath()), OpenResult::Opened);
  // waitFor advances the virtual clock by up to 3000 until the label shows text 443. After that
  // the store-state box and the interval are disabled, and Enter skips past them to Chk_Main_1.
  EXPECT_TRUE(clock.waitFor(
      [&] { return shown(control(QStringLiteral("Lbl_Funkuhr"))) == program.Texts[443]; }, 3000));
  EXPECT_FALSE(control(QStringLiteral("Chk_Main_4"))->isEnabled());
  EXPECT_FALSE(control(QStringLiteral("T_Restore_Interval"))->isEnabled());
  focus("Chk_Main_0");
  enter();
  EXPECT_EQ(focusName(), QStringLiteral("Chk_Main_1"));

  live.flags = 0xC0C0;
  fake.setLive(live);
  // Once the live flags change, the label shows text 444 and Chk_Main_4 is enabled again.
  EXPECT_TRUE(clock.waitFor(
      [&] { return shown(control(QStringLiteral("Lbl_Funkuhr"))) == program.Texts[444]; }, 3000));
  EXPECT_TRUE(control(QStringLiteral("Chk_Main_4"))->isEnabled());

  // The clock button asks the link to set the controller's clock.
  get<QPushButton>("Command1")->click();
  EXPECT_TRUE(link.setClockPending());

  // A silent controller stops replying, and the label falls back to "<<?>>".
  fake.setSilent(true);
  EXPECT_TRUE(clock.waitFor(
      [&] { return shown(control(QStringLiteral("Lbl_Funkuhr"))) == QStringLiteral("<<?>>"); }, 3000));
  // The window must drop its pointer to the link before the local link goes out of scope.
  window->setDeviceLink(nullptr);
}

// A time-on-bus tile opens the advanced page on its list; Down moves the
// group from C-D to E-F.
TEST_F(MainPagesTest, TimeOnBusTileOpensTheListAndDownMovesTheGroup) {
  // Group 1 covers channels 16 to 31 as TimeOnBus, and channel 40 is a Master. Pressing Down moves
  // the group to 2, which returns 16 to 31 to Basic1 and claims 32 to 47.
  setByte(project, gs::TimeOnBusGroup, 1);
  for (int ch = 16; ch <= 31; ++ch) {
    project.ChannelParams[ch][0] = TimeOnBus;
    project.ChannelTypeBackup[ch] = TimeOnBus;
  }
  project.ChannelParams[40][0] = Master;
  F_main main(context);
  F_Tools tools(context);
  // The three windows are wired together so that a tile click in the main window can open the
  // settings window.
  connectWindows(main, *window, tools);
  main.show();

  // Clicking tile 16 must bring up the settings window on the Advanced page, with the focus
  // reaching ComboTrivaneUr within 20 seconds.
  main.Image1_Click(16);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->page(), Page::Advanced);
  ASSERT_TRUE(QTest::qWaitFor([] { return focusName() == QStringLiteral("ComboTrivaneUr"); }, 20000))
      << focusName().toStdString();
  // A rebuild (the window's activation runs one) keeps the focus on the
  // list, also once what it put off has run.
  window->Update_Option_Form_elements(F_options::PageFocus::Keep);
  // runPendingEvents runs the work the rebuild put off, and the focus must still be on the list
  // afterwards.
  ASSERT_TRUE(test::runPendingEvents());
  EXPECT_EQ(focusName(), QStringLiteral("ComboTrivaneUr"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);

  EXPECT_EQ(project.GeneralSettings[gs::TimeOnBusGroup], 2);
  for (int ch = 16; ch <= 31; ++ch) {
    EXPECT_EQ(project.funcType(ch), Basic1) << ch;
  }
  for (int ch = 32; ch <= 47; ++ch) {
    EXPECT_EQ(project.funcType(ch), TimeOnBus) << ch;
  }
  EXPECT_TRUE(project.Modified);
  // The window must drop its pointer to the local main window before that window is destroyed.
  window->setMainWindow(nullptr);
}

// --- Language page ---------------------------------------------------------

class LanguagePageTest : public MainPagesTest {
 protected:
  // A copy of the shipped English file under another language name, with
  // record 9 changed so that a reload shows.
  QString languageFile(const char* name, const char* caption9) {
    // Reads the shipped English file and appends record 331 with the name and record 9 with
    // caption9, using the same CRLF line ends. The copy is written into the temporary folder.
    QFile shipped(QStringLiteral(HVX_SOURCE_DIR "/assets/Language/English.dat"));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray bytes = shipped.readAll();
    bytes += QByteArray("\r\n331,\"") + name + "\"\r\n9,\"" + caption9 + "\"\r\n";
    const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".dat");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  void SetUp() override {
    MainPagesTest::SetUp();
    // The three slots point at the shipped files under their own names, and slot 0 (English) is
    // current.
    for (int slot = 0; slot < 3; ++slot) {
      program.LanguagePaths[slot] = QStringLiteral(HVX_SOURCE_DIR "/assets/Language/") +
                                    kShippedLanguages[slot] + QStringLiteral(".dat");
      program.LanguageNames[slot] = kShippedLanguages[slot];
    }
    program.CurLanguage = 0;
  }

  // Returns six values in slot order, the file path and then the name for each slot, as read from
  // the settings store.
  QStringList storedKeys() const {
    QStringList keys;
    for (int slot = 0; slot < 3; ++slot) {
      keys << settings.get(QStringLiteral("LanguageFile#%1").arg(slot))
           << settings.get(QStringLiteral("Language%1").arg(slot));
    }
    return keys;
  }

  QTemporaryDir dir;
};

TEST_F(LanguagePageTest, BrowseTakesAValidFileForItsSlotOnly) {
  open(Page::Language);
  EXPECT_EQ(focusName(), QStringLiteral("C_FindLang_0"));
  EXPECT_EQ(shown(control(QStringLiteral("T_Language_2"))), QStringLiteral("Dansk"));
  const QString file = languageFile("Testisk", "Grundlag");
  // The scripted dialog returns the new file. Browsing slot 2 must ask exactly once, using text 32
  // as the title, the .dat filter and the slot's current file as the start.
  dialogs.file(file);
  get<QPushButton>("C_FindLang_2")->click();

  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, program.Texts[32]);
  EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Marquel NG language(*.dat)|*.dat"));
  EXPECT_EQ(dialogs.fileRequests[0].start, QStringLiteral(HVX_SOURCE_DIR "/assets/Language/Dansk.dat"))
      << "the dialog starts at the slot's own file";
  EXPECT_EQ(shown(control(QStringLiteral("T_Language_2"))), QStringLiteral("Testisk"));
  EXPECT_EQ(program.LanguagePaths[2], file);
  // Only slot 2's keys change. Slot 2 is not the current language, so the texts are not reloaded.
  EXPECT_EQ(storedKeys(),
            (QStringList{program.LanguagePaths[0], QStringLiteral("English"), program.LanguagePaths[1],
                         QStringLiteral("Deutsch"), file, QStringLiteral("Testisk")}));
  EXPECT_EQ(program.Texts[9], QStringLiteral("Basic setup")) << "the texts change only when the slot loads";
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(LanguagePageTest, AnInvalidFileOrACancelChangesNothing) {
  open(Page::Language);
  const QString bad = dir.path() + QStringLiteral("/Bad.dat");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A file holding a single record is rejected with one message box, and slot 1 keeps its name and
  // path.
  file.write("0,\"only one record\"\r\n");
  file.close();
  dialogs.file(bad).answer(msg::Ok);
  get<QPushButton>("C_FindLang_1")->click();
  EXPECT_EQ(dialogs.boxes.size(), 1u) << "the check's own message";
  EXPECT_EQ(shown(control(QStringLiteral("T_Language_1"))), QStringLiteral("Deutsch"));
  EXPECT_EQ(program.LanguagePaths[1], QStringLiteral(HVX_SOURCE_DIR "/assets/Language/Deutsch.dat"));

  // A cancel returns no file: no box appears and none of the six keys is stored.
  dialogs.file(std::nullopt);
  get<QPushButton>("C_FindLang_1")->click();
  EXPECT_EQ(dialogs.boxes.size(), 1u) << "a cancel is silent";
  EXPECT_EQ(storedKeys(), QStringList(6, QString())) << "nothing stored";
}

TEST_F(LanguagePageTest, OkReloadsTheCurrentSlotAndShowsTheAboutPage) {
  open(Page::Language);
  dialogs.file(languageFile("Testisk", "Grundlag"));
  // Slot 0 is current, so OK reloads it: text 9 becomes "Grundlag" and the window switches to the
  // About page.
  get<QPushButton>("C_FindLang_0")->click();
  dialogs.answer(msg::Ok);  // the help file of "Testisk.dat", "Tes_hlp.dat", does not exist
  get<QPushButton>("C_langOk")->click();
  EXPECT_EQ(program.Texts[9], QStringLiteral("Grundlag"));
  EXPECT_EQ(window->page(), Page::About);
  EXPECT_FALSE(window->widgets().Frame_Welcome->isHidden());
  EXPECT_TRUE(window->widgets().Frame_SelectLanguage->isHidden());
  ASSERT_EQ(dialogs.boxes.size(), 1u);
}

// One screenshot a page and language, with the program's pictures, and the
// layout check on pages that show their radio frames.
TEST_F(MainPagesTest, PagesFitAndLeaveScreenshots) {
  // Each page is checked with ShowTimeOnBus set by the preparation, and its screenshots are named
  // "page_<tag>".
  for (Page page : {Page::About, Page::MainSetup, Page::Advanced, Page::Language}) {
    expectPageLayoutFits(
        *window, program, page, [this] { project.ShowTimeOnBus = 1; },
        QStringLiteral("page_") + F_options::pageTag(page));
  }
}

}  // namespace
}  // namespace hvx::test

namespace hvx::test {
namespace {

// F1 on any control of the controller pages finds a help text in every
// shipped language.
TEST_F(MainPagesTest, EveryControlHasItsHelpInEveryLanguage) {
  const QStringList helpFiles = {QStringLiteral("English"), QStringLiteral("Deutsch"),
                                 QStringLiteral("Dansk")};
  // Each slot points at the shipped file of its language, and every slot's help is loaded for
  // every page.
  for (int slot = 0; slot < 3; ++slot) {
    program.LanguagePaths[slot] =
        QStringLiteral(HVX_SOURCE_DIR "/assets/Language/") + helpFiles[slot] + QStringLiteral(".dat");
  }
  for (Page page :
       {Page::About, Page::MainSetup, Page::Advanced, Page::ComSetup, Page::Language, Page::Sms}) {
    const std::string tag = F_options::pageTag(page).toStdString();
    build(page);
    BindingTable* table = window->pageTable(page);
    ASSERT_NE(table, nullptr) << tag;
    for (int slot = 0; slot < 3; ++slot) {
      // Each language's help texts, up to kLastHelp, are loaded before that page's rows are
      // checked against them.
      ASSERT_TRUE(LoadLanguageFile(program, settings, slot, TextFileKind::Help, kLastHelp)) << slot;
      for (const Row& row : table->rows()) {
        const QWidget* w = table->widget(row.name);
        if (w == nullptr || w->focusPolicy() == Qt::NoFocus) {
          continue;  // labels, frames and pictures take no focus and ask no help
        }
        // Each control that takes focus needs a positive help number. The if keeps HelpTexts from
        // being indexed with a number of zero or below after that expectation fails.
        EXPECT_GT(row.helpId, 0) << tag << ": " << row.name.toStdString() << " has no help number";
        if (row.helpId > 0) {
          EXPECT_FALSE(program.HelpTexts[row.helpId].isEmpty())
              << tag << ": help " << row.helpId << " of " << row.name.toStdString() << " in "
              << helpFiles[slot].toStdString();
        }
      }
    }
  }
}

}  // namespace
}  // namespace hvx::test
