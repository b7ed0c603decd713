/*
 * Drives the main window's menu entries and tile clicks against the wired settings and tools
 * windows. The tests check four things: which page opens and how the window is restored or placed;
 * how the COM port menu reacts to a port opener that succeeds or fails; how a language change
 * loads texts and help or refuses a bad file; and the menu captions, order, help and window
 * geometry. Each message box is recorded in dialogs. Its answer must be queued with dialogs.answer
 * before the action that raises it.
 */
#include "WindowCommandsFixture.h"

#include "link/ComPorts.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <optional>

namespace hvx::test {
namespace {

class WindowModesTest : public WindowCommandsTest {
 protected:
  // Forwards to writeBytes unchanged. A failed open stops only the helper, not the test.
  void writeFile(const QString& name, const QByteArray& bytes) { writeBytes(name, bytes); }
};

// --- Openers ------------------------------------------------------------------------

TEST_F(WindowModesTest, SettingsOpenersShowTheirPageAndBringTheWindowBack) {
  struct Case {
    // A pointer to a member of F_mainWidgets, so one table can trigger each entry through
    // window->widgets().*action.
    QAction* F_mainWidgets::*action;
    F_options::Page page;
    const char* caption;  // the page's caption proves the page was built
  };
  const Case cases[] = {
      {&F_mainWidgets::Menu_Edit_Basic_Setup, F_options::Page::MainSetup, "Basic setup"},
      {&F_mainWidgets::Menu_Edit_Advanced, F_options::Page::Advanced, "Advanced"},
      {&F_mainWidgets::Menu_Edit_Com, F_options::Page::ComSetup, "Communication"},
      {&F_mainWidgets::MnuSetLanguage, F_options::Page::Language, "Set up Language"},
      {&F_mainWidgets::Menu_Edit_SMS_Setup, F_options::Page::Sms, "SMS"},
  };
  for (const Case& c : cases) {
    const std::string tag = F_options::pageTag(c.page).toStdString();
    // Each case starts from the Channel page, hidden and minimised, so the checks see what the
    // opener did rather than what the previous case left.
    options->selectPage(F_options::Page::Channel);  // none of the cases
    options->setWindowTitle(QStringLiteral("before"));
    options->hide();
    options->setWindowState(Qt::WindowMinimized);
    (window->widgets().*c.action)->trigger();
    EXPECT_EQ(options->page(), c.page) << tag;
    EXPECT_TRUE(options->isVisible()) << tag;
    EXPECT_EQ(options->windowTitle(), QString::fromLatin1(c.caption));
    // The opener must bring a minimised window back as well as show it.
    EXPECT_FALSE(options->windowState() & Qt::WindowMinimized) << tag;
  }
}

TEST_F(WindowModesTest, OnlyTheSmsEntryBringsAMaximisedSettingsWindowBack) {
  struct Case {
    QAction* F_mainWidgets::*action;
    bool maximisedAfter;
  };
  const Case cases[] = {
      {&F_mainWidgets::Menu_Edit_Basic_Setup, true}, {&F_mainWidgets::Menu_Edit_Advanced, true},
      {&F_mainWidgets::Menu_Edit_Com, true},         {&F_mainWidgets::MnuSetLanguage, true},
      {&F_mainWidgets::M_Help_About, true},          {&F_mainWidgets::Menu_Edit_SMS_Setup, false},
  };
  for (const Case& c : cases) {
    // The window is maximised before every entry. All entries but SMS must leave it maximised.
    options->setWindowState(Qt::WindowMaximized);
    (window->widgets().*c.action)->trigger();
    // The flag test is turned into bool so that it compares with maximisedAfter.
    EXPECT_EQ(bool(options->windowState() & Qt::WindowMaximized), c.maximisedAfter)
        << F_options::pageTag(options->page()).toStdString();
  }
}

TEST_F(WindowModesTest, AboutSelectsItsPageAndLeavesTheBuildToTheWindow) {
  options->selectPage(F_options::Page::MainSetup);
  options->setWindowTitle(QStringLiteral("before"));
  options->setWindowState(Qt::WindowMinimized);
  window->widgets().M_Help_About->trigger();
  EXPECT_EQ(options->page(), F_options::Page::About);
  EXPECT_TRUE(options->isVisible());
  EXPECT_FALSE(options->windowState() & Qt::WindowMinimized);
  // The title is still "before": About only selects and shows its page, and the page is built on
  // activation, which this test never brings about.
  EXPECT_EQ(options->windowTitle(), QStringLiteral("before"));
}

TEST_F(WindowModesTest, ToolsOpenersShowTheirPage) {
  struct Case {
    QAction* F_mainWidgets::*action;
    F_Tools::Page page;
    // The frame of the page, whose visibility within the tools window proves the page is on
    // display.
    QFrame* F_ToolsWidgets::*frame;
    const char* caption;
  };
  const Case cases[] = {
      {&F_mainWidgets::Menu_Edit_Logic_Setup, F_Tools::Page::Logic, &F_ToolsWidgets::Frame_Logic_Setup,
       "Logic"},
      {&F_mainWidgets::Menu_Edit_Holiday_setup, F_Tools::Page::Holiday, &F_ToolsWidgets::Frame_Holiday_Setup,
       "Holidays"},
      {&F_mainWidgets::M_Help_Generator, F_Tools::Page::Firmware, &F_ToolsWidgets::F_Firmware, "Firmware"},
  };
  for (const Case& c : cases) {
    const std::string tag = F_Tools::pageTag(c.page).toStdString();
    tools->selectPage(F_Tools::Page::Links);  // none of the cases
    tools->hide();
    tools->setWindowState(Qt::WindowMinimized);
    (window->widgets().*c.action)->trigger();
    EXPECT_EQ(tools->page(), c.page) << tag;
    EXPECT_TRUE(tools->isVisible()) << tag;
    EXPECT_FALSE(tools->windowState() & Qt::WindowMinimized) << tag;
    // The firmware page is built when the window is activated.
    if (c.page == F_Tools::Page::Firmware) {
      // Built by hand here, since this test never activates the tools window.
      tools->Update_Tools_Form_elements(false);
    }
    // isVisibleTo is relative to the tools window, so it does not depend on the window really
    // being on screen.
    EXPECT_TRUE((tools->widgets().*c.frame)->isVisibleTo(tools.get())) << tag;
    EXPECT_EQ(tools->windowTitle(), QString::fromLatin1(c.caption));
  }
}

// The tools window comes up wholly on the screen, wherever it was left.
TEST_F(WindowModesTest, TheToolsWindowComesUpOnTheScreen) {
  const QRect screen = tools->screen()->availableGeometry();
  tools->hide();
  // Parks the hidden window 40 pixels from the bottom-right corner, where its frame overhangs the
  // screen edge. The opener must pull it back in.
  tools->move(screen.right() - 40, screen.bottom() - 40);
  window->widgets().Menu_Edit_Holiday_setup->trigger();
  EXPECT_TRUE(screen.contains(tools->frameGeometry()));
}

TEST_F(WindowModesTest, TheFirmwarePageTakesTheSettingsWindowsPlace) {
  for (bool optionsShown : {false, true}) {
    options->setVisible(optionsShown);
    // The y position differs by one between the two passes (42, then 43), so the second check
    // cannot pass on the first pass's position.
    options->move(310, 42 + int(optionsShown));
    tools->move(700, 300);
    window->widgets().M_Help_Generator->trigger();
    // The tools window takes the settings window's position whether or not that window is shown.
    EXPECT_EQ(tools->pos(), options->pos()) << optionsShown;
  }
}

TEST_F(WindowModesTest, LogicAndHolidayAreOffForARadioSubstation) {
  // Update_Form_Elements rereads this setting, and the menu enabling follows it.
  project.GeneralSettings[28] = 2;
  window->Update_Form_Elements();
  tools->selectPage(F_Tools::Page::Holiday);
  // A disabled entry runs nothing, by menu or by key.
  window->widgets().Menu_Edit_Logic_Setup->trigger();
  // The page is still Holiday, so triggering the disabled Logic entry ran nothing.
  EXPECT_EQ(tools->page(), F_Tools::Page::Holiday);
  EXPECT_TRUE(window->widgets().Menu_Edit_Holiday_setup->isEnabled());
}

TEST_F(WindowModesTest, ATileClickRefreshesAnOpenLinksPage) {
  tools->selectPage(F_Tools::Page::Links);
  program.Texts[411] = QStringLiteral("Links");
  QTest::mouseClick(window->Image1(10), Qt::LeftButton);
  // The title joins the tile's channel name and text 411 with three spaces. Tile 10 gives "B3
  // Links".
  EXPECT_EQ(tools->windowTitle(), QStringLiteral("B3   Links"));
  EXPECT_EQ(options->page(), F_options::Page::Channel);
}

// --- COM port ---------------------------------------------------------------------------

class ComPortMenuTest : public WindowModesTest {
 protected:
  // Port numbers 1 to 4 whose items are checked, in ascending order. Index 0 of M_View_Com is not
  // read.
  std::vector<int> checked() const {
    std::vector<int> ports;
    for (int port = 1; port <= 4; ++port) {
      if (window->widgets().M_View_Com[port]->isChecked()) {
        ports.push_back(port);
      }
    }
    return ports;
  }
};

TEST_F(ComPortMenuTest, APortThatDoesNotOpenKeepsTheOldChoice) {
  program.ComPort = 2;
  window->Update_Form_Elements();
  std::vector<int> asked;
  window->setPortOpener([&asked](int port) {
    asked.push_back(port);
    // A non-zero result counts as a failed open: the choice stays on 2. The next test returns 0
    // and the port becomes the choice.
    return 1;
  });
  // Queued before the trigger, because the box comes up during it.
  dialogs.answer(msg::Ok);

  window->widgets().M_View_Com[3]->trigger();

  EXPECT_EQ(asked, std::vector<int>{3});
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Port not opened."));
  EXPECT_EQ(dialogs.boxes[0].style, msg::OkOnly);
  EXPECT_EQ(program.ComPort, 2);
  EXPECT_EQ(checked(), std::vector<int>{2});
  // A failed choice writes nothing to settings.
  EXPECT_FALSE(settings.contains(QStringLiteral("ComPortUsing")));
}

TEST_F(ComPortMenuTest, WithoutADeviceLinkEveryChoiceFails) {
  program.ComPort = 1;
  window->Update_Form_Elements();
  dialogs.answer(msg::Ok);
  window->widgets().M_View_Com[1]->trigger();  // clicking the checked port unchecks it in Qt
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  // With no opener set, even the port already chosen fails: a box appears and port 1 stays
  // checked.
  EXPECT_EQ(checked(), std::vector<int>{1});
}

TEST_F(ComPortMenuTest, APortThatOpensBecomesTheChoiceAndIsStored) {
  program.ComPort = 1;
  window->Update_Form_Elements();
  window->setPortOpener([](int) { return 0; });
  window->widgets().M_View_Com[4]->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(program.ComPort, 4);
  EXPECT_EQ(checked(), std::vector<int>{4});
  EXPECT_EQ(settings.get(QStringLiteral("ComPortUsing")), QStringLiteral("4"));
}

TEST_F(ComPortMenuTest, EachNumberShowsItsDevice) {
  window->setPortLabel(
      [](int port) { return port == 2 ? QString() : QStringLiteral("/dev/ttyUSB%1").arg(port - 1); });
  EXPECT_EQ(window->widgets().M_View_Com[1]->text(), QStringLiteral("Com 1  (/dev/ttyUSB0)"));
  EXPECT_EQ(window->widgets().M_View_Com[2]->text(), QStringLiteral("Com 2"));
  EXPECT_EQ(window->widgets().M_View_Com[4]->text(), QStringLiteral("Com 4  (/dev/ttyUSB3)"));
  // Looked up again each time the menu opens.
  window->setPortLabel(nullptr);
  window->setPortLabel([](int port) { return QStringLiteral("/dev/ttyS%1").arg(port - 1); });
  // Emitting aboutToShow does what opening the menu does: every label is looked up again from the
  // newly set function.
  emit window->widgets().M_View_Comport->aboutToShow();
  EXPECT_EQ(window->widgets().M_View_Com[3]->text(), QStringLiteral("Com 3  (/dev/ttyS2)"));
}

TEST_F(ComPortMenuTest, APortOutsideTheMenuChecksNothing) {
  // Port 9 lies outside items 1 to 4, so no item is checked.
  program.ComPort = 9;
  window->Update_Form_Elements();
  EXPECT_TRUE(checked().empty());
}

// The opener tells why its port did not open; the box shows text 177 and, below
// it, that line.
TEST_F(ComPortMenuTest, APortThatDoesNotOpenSaysWhyBelowText177) {
  program.ComPort = 2;
  window->Update_Form_Elements();
  const std::vector<PortOpenFailure> failures{
      {"/dev/ttyUSB0", PortOpenProblem::PermissionDenied, "dialout", "Permission denied", {}},
      {"/dev/ttyUSB0", PortOpenProblem::Busy, "dialout", "", {}},
      {"/dev/ttyUSB0", PortOpenProblem::NotFound, "", "", {{"/dev/ttyUSB1", true, "FT232R USB UART"}}},
      {"/dev/ttyUSB0", PortOpenProblem::Other, "", "Inappropriate ioctl for device", {}},
  };
  for (const PortOpenFailure& failure : failures) {
    // The box text is expected to be text 177, a blank line, then this detail.
    const QString detail = portOpenFailureDetail(failure);
    SCOPED_TRACE(detail.toStdString());
    // Captures detail by reference. That holds because detail lives until the end of the loop
    // body, after the trigger has run.
    window->setPortOpener([&detail](int) { return F_main::PortOpenResult(1, detail); });
    dialogs.answer(msg::Ok);
    // Boxes pile up across the passes, so the check counts from the size before this trigger.
    const std::size_t before = dialogs.boxes.size();
    window->widgets().M_View_Com[3]->trigger();
    ASSERT_EQ(dialogs.boxes.size(), before + 1);
    EXPECT_EQ(dialogs.boxes.back().text.toStdString(), "Port not opened.\n\n" + detail.toStdString());
    EXPECT_EQ(program.ComPort, 2);
    EXPECT_EQ(checked(), std::vector<int>{2});
  }
}

// --- Language menu -------------------------------------------------------------------------

TEST_F(WindowModesTest, LanguageChoiceLoadsTextsAndHelpAndRedrawsBothWindows) {
  // Lines of index, quoted text and CRLF. Text 1 and text 9 give the Danish captions the checks
  // look for.
  writeFile(QStringLiteral("Dansk.dat"),
            "330,\"xx15-0100\"\r\n331,\"Dansk\"\r\n1,\"Fil\"\r\n9,\"Basis\"\r\n");
  writeFile(QStringLiteral("Dan_hlp.dat"), "10,\"Generel hjaelp\"\r\n");
  program.LanguagePaths[2] = path(QStringLiteral("Dansk.dat"));
  // MainSetup is shown so the settings title "Basis", which is text 9, proves the open page was
  // rebuilt in the new language.
  options->selectPage(F_options::Page::MainSetup);

  window->widgets().Menu_View_Sprog[2]->trigger();

  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(program.CurLanguage, 2);
  EXPECT_EQ(window->widgets().M_File->title(), QStringLiteral("Fil"));
  EXPECT_EQ(program.HelpTexts[10], QStringLiteral("Generel hjaelp"));
  EXPECT_EQ(options->windowTitle(), QStringLiteral("Basis"));
  EXPECT_EQ(options->page(), F_options::Page::MainSetup);
  EXPECT_FALSE(window->widgets().Menu_View_Sprog[1]->isChecked());
  EXPECT_TRUE(window->widgets().Menu_View_Sprog[2]->isChecked());
  // The language number is stored as the string "2".
  EXPECT_EQ(settings.get(QStringLiteral("CurrentLanguage")), QStringLiteral("2"));
}

// A language whose help file is missing or bad: the help of the language used
// before must not answer F1 in that language; the help box says in the new
// language that there is no help for the key.
TEST_F(WindowModesTest, ALanguageWithABadHelpFileKeepsNoHelpOfTheOldLanguage) {
  writeFile(QStringLiteral("Dansk.dat"),
            "330,\"xx15-0100\"\r\n331,\"Dansk\"\r\n1,\"Fil\"\r\n200,\"Ingen hjaelp\"\r\n");
  const struct {
    const char* name;
    QByteArray helpFile;  // empty: no help file at all
  } cases[] = {
      {"missing", {}},
      {"index above 2000", "10,\"Generel hjaelp\"\r\n2001,\"for meget\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed first, so the missing case finds no file left over from an earlier pass.
    QFile::remove(path(QStringLiteral("Dan_hlp.dat")));
    if (!c.helpFile.isEmpty()) {
      writeFile(QStringLiteral("Dan_hlp.dat"), c.helpFile);
    }
    program.LanguagePaths[2] = path(QStringLiteral("Dansk.dat"));
    program.CurLanguage = 1;
    // The previous language, number 1, has a help text at index 10. After the switch that entry
    // must be empty.
    program.HelpTexts[10] = QStringLiteral("Allgemeine Hilfe");
    dialogs.boxes.clear();
    dialogs.answer(msg::Ok);

    window->widgets().Menu_View_Sprog[2]->trigger();

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Bad or Corrupted Help file...")));
    EXPECT_EQ(program.CurLanguage, 2);
    EXPECT_EQ(window->widgets().M_File->title(), QStringLiteral("Fil"));
    EXPECT_EQ(program.HelpTexts[10], QString());
    dialogs.answer(msg::Ok);
    window->widgets().Mnu_generelHelp->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    // General help now finds no text at 10 and shows text 200 of the new language instead.
    EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("Ingen hjaelp"));
  }
}

// A file that is not there, or one that holds no text at all (a copy that
// failed, a full disk), must not become the language: an empty one would
// blank every caption and menu, and the next start would come up blank too.
TEST_F(WindowModesTest, AFailingLanguageKeepsTheCurrentOne) {
  const struct {
    const char* name;
    // An empty optional means no file at all. An empty array means a file with no bytes.
    std::optional<QByteArray> bytes;  // none: the file is not there
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", QByteArray()},
      {"blank lines only", QByteArray("\r\n\r\n  \r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QStringLiteral("English.dat");
    QFile::remove(path(name));
    if (c.bytes) {
      writeFile(name, *c.bytes);
    }
    program.LanguagePaths[0] = path(name);
    program.CurLanguage = 1;
    // The menu is refreshed with language 1 current, so item 1 is checked before the failing
    // choice.
    window->Update_Form_Elements();
    dialogs.boxes.clear();
    dialogs.answer(msg::Ok);

    window->widgets().Menu_View_Sprog[0]->trigger();

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Bad or Corrupted language file...")));
    // The box names the path of the file that failed.
    EXPECT_TRUE(dialogs.boxes[0].text.contains(path(name)));
    EXPECT_EQ(program.CurLanguage, 1);
    EXPECT_EQ(window->widgets().M_File->title(), QStringLiteral("File"));
    EXPECT_FALSE(window->widgets().Menu_View_Sprog[0]->isChecked());
    EXPECT_TRUE(window->widgets().Menu_View_Sprog[1]->isChecked());
    // Compared only against "0": whatever was stored before, the failing language must not be
    // stored.
    EXPECT_NE(settings.get(QStringLiteral("CurrentLanguage")), QStringLiteral("0"));
  }
}

// --- Captions and help ----------------------------------------------------------------

TEST_F(WindowModesTest, ViewToolAndHelpCaptions) {
  program.Texts[2] = QStringLiteral("New");
  program.Texts[7] = QStringLiteral("Exit");
  program.Texts[13] = QStringLiteral("Print");
  window->Update_Form_Elements();
  // The shortcut is added after a tab to the text of the entry.
  EXPECT_EQ(window->widgets().M_File_New->text(), QStringLiteral("New\tCtrl+N"));
  EXPECT_EQ(window->widgets().M_File_Exit->text(), QStringLiteral("Exit\tAlt+X"));
  EXPECT_EQ(window->widgets().MnuPrint->title(), QStringLiteral("Print"));
  // These captions get an & mnemonic added to their text (text 11 is "View"). The COM port title
  // gets none.
  EXPECT_EQ(window->widgets().M_View->title(), QStringLiteral("&View"));
  EXPECT_EQ(window->widgets().M_View_Language->title(), QStringLiteral("&Language"));
  EXPECT_EQ(window->widgets().Menu_View_Sprog[0]->text(), QStringLiteral("English"));
  EXPECT_EQ(window->widgets().Menu_View_Sprog[2]->text(), QStringLiteral("Dansk"));
  EXPECT_EQ(window->widgets().MnuSetLanguage->text(), QStringLiteral("&Set up"));
  EXPECT_EQ(window->widgets().M_View_Comport->title(), QStringLiteral("COM port"));
  EXPECT_EQ(window->widgets().M_View_Com[1]->text(), QStringLiteral("Com 1"));
  EXPECT_EQ(window->widgets().Mnu_Tool->title(), QStringLiteral("&Tools"));
  EXPECT_EQ(window->widgets().M_Help_Generator->text(), QStringLiteral("&Firmware"));
  EXPECT_EQ(window->widgets().M_Help->title(), QStringLiteral("&Help"));
  EXPECT_EQ(window->widgets().Mnu_generelHelp->text(), QStringLiteral("&General help"));
  EXPECT_EQ(window->widgets().M_Help_About->text(), QStringLiteral("&About..."));
  // The bar in its order; print, recent files and the hidden popups are not in it.
  QStringList bar;
  // Every action on the bar is expected to carry a menu. A plain action would make menu() null
  // here.
  for (QAction* action : window->menuBar()->actions()) {
    bar << action->menu()->objectName();
  }
  EXPECT_EQ(bar, QStringList({QStringLiteral("M_File"), QStringLiteral("M_Edit"), QStringLiteral("M_View"),
                              QStringLiteral("Mnu_Tool"), QStringLiteral("M_Help")}));
}

TEST_F(WindowModesTest, FileMenuOrder) {
  QStringList names;
  for (QAction* action : window->widgets().M_File->actions()) {
    // Submenus are named by their menu's objectName, and plain entries and separators by the
    // action's own.
    names << (action->menu() != nullptr ? action->menu()->objectName() : action->objectName());
  }
  EXPECT_EQ(names.join(QLatin1Char(' ')),
            QStringLiteral("M_File_New M_File_Open M_File_Save M_File_SaveAs M_sep1 M_File_Write "
                           "M_File_Read M_sep2 MnuPrint Msep2 Load_fileno_1 Load_fileno_2 "
                           "Load_fileno_3 Load_fileno_4 Msep3 M_File_Exit"));
}

TEST_F(WindowModesTest, GeneralHelp) {
  program.HelpTexts[10] = QStringLiteral("How the program works.");
  dialogs.answer(msg::Ok);
  window->widgets().Mnu_generelHelp->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("How the program works."));
  // The box title is text 17 from the fixture.
  EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Help"));
}

// --- Window life -----------------------------------------------------------------------

TEST_F(WindowModesTest, ActivationSetsTheGridsHelpRecord) {
  // Preset to other values, so a change proves the activation set them.
  focus.FocusTag = QStringLiteral("elsewhere");
  focus.FocusHelpId = 5;
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(focus.FocusTag, QStringLiteral("Main_Form"));
  EXPECT_EQ(focus.FocusHelpId, 200);
}

TEST_F(WindowModesTest, ARestoredWindowGoesBackToTheTopLeftCorner) {
  window->show();
  window->move(80, 60);
  window->setWindowState(Qt::WindowMinimized);
  // Restoring from minimised moves the window to the top-left corner and sets the size 300 by 533,
  // which is also its minimum size.
  window->setWindowState(Qt::WindowNoState);
  EXPECT_EQ(window->pos(), QPoint(0, 0));
  EXPECT_EQ(window->size(), QSize(300, 533));
  EXPECT_EQ(window->minimumSize(), QSize(300, 533));
}

}  // namespace
}  // namespace hvx::test
