#include "tools/F_Tools.h"

#include "tools/HolidayPage.h"
#include "tools/LinksPage.h"
#include "widgets/KeyEntryBox.h"

#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "support/WindowedHelpBox.h"
#include "widgets/FocusSession.h"

#include <QFrame>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace hvx {
namespace {

class ToolsWindow : public ::testing::Test {
 protected:
  ToolsWindow() {
    NewProject_Defaults(project, context.clock);
    program.Texts[10] = QStringLiteral("Logic");
    program.Texts[14] = QStringLiteral("Holidays");
    program.Texts[298] = QStringLiteral("Firmware");
    program.Texts[411] = QStringLiteral("Links");
  }

  std::vector<QFrame*> visiblePages() const {
    std::vector<QFrame*> shown;
    for (QFrame* page : {tools.widgets().Frame_Holiday_Setup, tools.widgets().Frame_Logic_Setup,
                         tools.widgets().F_Firmware, tools.widgets().F_Ch_Links}) {
      if (page->isVisibleTo(&tools)) {
        shown.push_back(page);
      }
    }
    return shown;
  }

  test::TempSettings temp;
  Project project;
  ProgramState program;
  FocusSession focus;
  test::ScriptedDialogs dialogs;
  SettingsStore settings;
  AppContext context{project, program, focus, dialogs, settings, QStringLiteral("/tmp")};
  F_Tools tools{context};
};

// Every page, each with its Tag: a page added to the window without a case
// here fails the first check.
TEST_F(ToolsWindow, EachPageShowsExactlyItsFrameAndCaption) {
  project.CurChannel = 10;
  struct Case {
    F_Tools::Page page;
    const char* tag;
    QFrame* F_ToolsWidgets::*frame;
    const char* caption;
  };
  const Case cases[] = {
      {F_Tools::Page::Firmware, "ktfirm", &F_ToolsWidgets::F_Firmware, "Firmware"},
      {F_Tools::Page::Logic, "logic", &F_ToolsWidgets::Frame_Logic_Setup, "Logic"},
      {F_Tools::Page::Holiday, "Holiday", &F_ToolsWidgets::Frame_Holiday_Setup, "Holidays"},
      {F_Tools::Page::Links, "ExtRef", &F_ToolsWidgets::F_Ch_Links, "B3   Links"},
  };
  ASSERT_EQ(std::size(cases), std::size_t{F_Tools::kPages});
  for (const Case& c : cases) {
    EXPECT_EQ(F_Tools::pageTag(c.page), QString::fromLatin1(c.tag));
    tools.selectPage(c.page);
    tools.Update_Tools_Form_elements(false);
    EXPECT_EQ(visiblePages(), std::vector<QFrame*>{tools.widgets().*c.frame}) << c.tag;
    EXPECT_EQ(tools.windowTitle(), QString::fromLatin1(c.caption)) << c.tag;
  }
}

// Until an opener chooses a page, a build (start-up and the project commands
// refresh the window) shows none and leaves the caption.
TEST_F(ToolsWindow, BeforeAPageIsChosenABuildShowsNone) {
  const QString caption = tools.windowTitle();
  EXPECT_EQ(tools.page(), std::nullopt);
  tools.Update_Tools_Form_elements(false);
  EXPECT_TRUE(visiblePages().empty());
  EXPECT_EQ(tools.windowTitle(), caption);
}

TEST_F(ToolsWindow, F1ShowsTheHelpOfTheLastFocusedControl) {
  program.HelpTexts[1910] = QStringLiteral("Firmware help");
  program.Texts[17] = QStringLiteral("Help");
  focus.FocusHelpId = 1910;
  dialogs.answer(msg::Ok);
  tools.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
  tools.activateWindow();
  QTest::keyClick(&tools, Qt::Key_F1);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, "Firmware help");
}

// The tools window beside a help box that takes the activation as a real
// one does.
class ToolsWindowActivation : public ::testing::Test {
 protected:
  ToolsWindowActivation() { NewProject_Defaults(project); }

  // Builds the window on `page`, shown and active, as its command opens it
  // (the page puts the focus into its first box).
  void open(F_Tools::Page page) {
    window = std::make_unique<F_Tools>(context);
    window->selectPage(page);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Update_Tools_Form_elements(true);
  }

  test::TempSettings temp;
  Project project;
  ProgramState program;
  FocusSession focus;
  test::WindowedHelpBox dialogs;
  SettingsStore settings;
  AppContext context{project, program, focus, dialogs, settings, QStringLiteral("/tmp")};
  std::unique_ptr<F_Tools> window;
};

TEST_F(ToolsWindowActivation, ComingBackFromItsOwnHelpBoxKeepsThePageComingFromElsewhereRebuilds) {
  program.HelpTexts[1991] = QStringLiteral("Net help");
  ASSERT_NO_FATAL_FAILURE(open(F_Tools::Page::Links));
  F_Tools& tools = *window;
  QLineEdit* net = tools.linksPage()->widgets().T_NetNo[0];
  ASSERT_EQ(QApplication::focusWidget(), net);
  QTest::keyClick(net, Qt::Key_7);
  ASSERT_EQ(net->text(), "07");

  QTest::keyClick(net, Qt::Key_F1);
  EXPECT_EQ(dialogs.shown, QStringList{"Net help"});
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tools));
  QApplication::processEvents();
  EXPECT_EQ(net->text(), "07");
  EXPECT_EQ(QApplication::focusWidget(), net);

  // Another window in between: coming back rebuilds the page from the tables.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  tools.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tools));
  EXPECT_EQ(net->text(), "---");
}

// F1 in the middle of an entry: the help box takes the activation for a
// moment, but the box was not left. The digits go on (1, F1, 2 is 12) and the
// holiday period is filled in only when the box is really left.
TEST_F(ToolsWindowActivation, HelpInTheMiddleOfAnEntryNeitherLeavesTheBoxNorStartsItAgain) {
  ASSERT_NO_FATAL_FAILURE(open(F_Tools::Page::Holiday));
  F_Tools& tools = *window;
  HolidayPage* page = tools.holidayPage();
  QLineEdit* month = page->widgets().T_MonthStart[2];
  month->setFocus(Qt::TabFocusReason);
  QTest::keyClick(month, Qt::Key_1);

  QTest::keyClick(month, Qt::Key_F1);
  ASSERT_EQ(dialogs.shown.size(), 1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tools));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), month);
  // Not filled in: the box was not left.
  EXPECT_EQ(page->widgets().T_DateStart[2]->text(), "---");
  EXPECT_EQ(page->widgets().T_MonthEnd[2]->text(), "---");

  QTest::keyClick(month, Qt::Key_2);
  EXPECT_EQ(month->text(), "12");
  QTest::keyClick(month, Qt::Key_Tab);
  EXPECT_EQ(page->widgets().T_DateStart[2]->text(), "01");
  EXPECT_EQ(page->widgets().T_MonthEnd[2]->text(), "12");
  EXPECT_EQ(project.GeneralSettings[96 + 4 * 2 + 2], 0x12);
}

}  // namespace
}  // namespace hvx
