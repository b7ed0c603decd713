// The meeting of windows on a real desktop: a click into an inactive window
// and the key after it, a page open while the main window retypes its
// channel, the wheel over a list, the links button. Each runs once without a
// window manager and once with one; the event order differs between the two.
#include "DesktopFixture.h"

#include "main_window/ChannelTypeRules.h"
#include "model/ChannelFields.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "model/LinkList.h"
#include "settings/Bindings.h"
#include "settings/ChannelPage.h"
#include "tools/LinksPage.h"
#include "tools/LogicPage.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace hvx::test {
namespace {

using WindowsAndFocus = DesktopTest;

// The logic page waits in the inactive tools window; the user clicks line
// 5's operator and presses O: line 5 gets Or, line 0 stays as it was.
TEST_F(WindowsAndFocus, AClickIntoTheInactiveLogicPageTakesTheKey) {
  main->widgets().Menu_Edit_Logic_Setup->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tools, 20000));
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  LogicPage* page = tools->logicPage();

  x.click(page->widgets().T_logicOPR[5]);
  ASSERT_TRUE(waitUntil([&] { return tools->isActiveWindow(); }, "the tools window is active"));
  settle();
  // The box took the focus as a box does: F1 names it.
  EXPECT_EQ(focus.FocusTag, controlTag(page->widgets().T_logicOPR[5]));
  x.key(QStringLiteral("o"));

  ASSERT_TRUE(waitUntil(
      [&] {
        return field::Logic::operatorOf(project.LogicRows[5][field::Logic::LogicFlags]) == field::Logic::OpOr;
      },
      "line 5 has the operator Or"));
  settle();
  EXPECT_EQ(project.LogicRows[0], LogicRow{});
  EXPECT_EQ(page->widgets().T_logicOPR[5]->text(), QStringLiteral("Or"));
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_logicOPR[5]);
  EXPECT_TRUE(project.Modified);
}

// Ext.Ref. brings the tools window forward with the keyboard in the net box.
// Later, with the main window in front again, a click into the channel box
// takes the letters and digits, and a click on a row selects it for Remove.
TEST_F(WindowsAndFocus, ExtRefTypesTheNetAtOnceAndTheInactiveLinksPageTakesItsClicks) {
  for (int ch = 0; ch < 3; ++ch) {
    links::addLink(project, 0, 5, 10 + ch);
  }
  x.click(main->Image1(0));
  ASSERT_TRUE(waitUntil(
      [&] {
        return options->isActiveWindow() && options->channelPage() != nullptr &&
               options->channelPage()->channel() == 0;
      },
      "the settings window shows A1"));
  settle();
  x.click(options->channelPage()->table().widget(QStringLiteral("Cmd_Links")));
  ASSERT_TRUE(waitUntil([&] { return tools->isActiveWindow(); }, "Ext.Ref. activates the tools window"));
  settle();
  LinksPage* page = tools->linksPage();
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_NetNo[0]);
  x.type(QStringLiteral("7"));
  EXPECT_TRUE(waitUntil([&] { return page->widgets().T_NetNo[0]->text() == QLatin1String("07"); },
                        "the net shows 07"));

  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  x.click(page->widgets().T_NetChannel[0]);
  ASSERT_TRUE(waitUntil([&] { return tools->isActiveWindow(); }, "the tools window is active"));
  settle();
  x.type(QStringLiteral("b3"));
  EXPECT_TRUE(waitUntil([&] { return page->widgets().T_NetChannel[0]->text() == QLatin1String("B3"); },
                        "the channel box shows B3"));
  settle();
  EXPECT_EQ(page->netChannelValue(0), 10);
  EXPECT_EQ(page->widgets().T_NetNo[0]->text(), QStringLiteral("---"));

  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  QListWidget* list = page->widgets().List1[0];
  x.click(list->viewport(), list->visualItemRect(list->item(1)).center());
  ASSERT_TRUE(waitUntil([&] { return tools->isActiveWindow(); }, "the tools window is active"));
  settle();
  ASSERT_TRUE(page->widgets().Command2[0]->isEnabled()) << "the row clicked stays selected";
  x.click(page->widgets().Command2[0]);
  EXPECT_TRUE(waitUntil([&] { return links::linkRows(project, 0).size() == 2; }, "one link is removed"));
  EXPECT_EQ(links::linkRows(project, 0), QStringList({QStringLiteral("05  B3"), QStringLiteral("05  B5")}));
}

// A1 is a real-time channel and its page is open. In the main window: Home,
// then T, which retypes A1 and steps on to A2. The page goes with the
// selection at once; a click where A1's program 0 Monday box was writes
// nothing into A1's timer, and the saved file holds a timer.
TEST_F(WindowsAndFocus, AChannelRetypedUnderItsOpenPageTakesNoClickForTheOldType) {
  main->SetChannelType(0, RealTime);
  x.click(main->Image1(0));
  ASSERT_TRUE(waitUntil(
      [&] {
        ChannelPage* page = options->channelPage();
        QWidget* day = page != nullptr ? page->table().widget(QStringLiteral("DaysSet1_0")) : nullptr;
        return options->isActiveWindow() && day != nullptr && page->channel() == 0 && day->isVisible();
      },
      "the settings window shows A1's week programs"));
  settle();
  QWidget* monday = options->channelPage()->table().widget(QStringLiteral("DaysSet1_0"));
  const QPoint mondayPlace = monday->mapTo(options, QPoint(6, monday->height() / 2));

  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  x.key(QStringLiteral("Home"));
  x.key(QStringLiteral("t"));
  ASSERT_TRUE(waitUntil([&] { return project.funcType(0) == Timer_NoPulse; }, "A1 is a timer"));
  Project expected;
  NewProject_Defaults(expected, context.clock);
  assignChannelType(expected, 0, Timer_NoPulse);
  ASSERT_TRUE(waitUntil([&] { return options->channelPage()->channel() == 1; }, "the page shows A2"));
  EXPECT_EQ(project.CurChannel, 1);

  x.click(options, mondayPlace);
  ASSERT_TRUE(waitUntil([&] { return options->isActiveWindow(); }, "the settings window is active"));
  settle();
  EXPECT_EQ(project.ChannelParams[0], expected.ChannelParams[0]);
  const Project saved = saveAndReadBack();
  EXPECT_EQ(saved.ChannelParams[0], expected.ChannelParams[0]);
}

// The advanced page is open behind the main window. The pointer passes over
// its lists with a turn of the wheel: nothing changes, neither while the
// window is behind nor once a click on it brought it forward. Only a list the
// user clicked takes the wheel.
TEST_F(WindowsAndFocus, TheWheelTurnsOnlyAListTheUserClicked) {
  main->widgets().Menu_Edit_Advanced->trigger();
  BindingTable* page = options->pageTable(F_options::Page::Advanced);
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  project.Modified = false;
  const Project before = project;
  const QStringList lists = {QStringLiteral("Combo_Counter"), QStringLiteral("Combo_MuxCount"),
                             QStringLiteral("Combo_MuxDelay")};
  const auto wheelOverTheLists = [&](const char* when) {
    for (const QString& name : lists) {
      x.moveTo(page->widget(name));
      x.wheel(-1);
    }
    settle();
    EXPECT_EQ(project.GeneralSettings, before.GeneralSettings) << when;
    EXPECT_EQ(project.ChannelParams, before.ChannelParams) << when;
    EXPECT_FALSE(project.Modified) << when;
  };
  wheelOverTheLists("the window behind the main window");

  // A click beside the page (on the status lines) brings the window forward.
  QLabel* below = options->widgets().Label_GenInfo[2];
  ASSERT_NO_FATAL_FAILURE(activateByClick(options, below->mapTo(options, below->rect().center())));
  EXPECT_EQ(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr) << "no list has the focus";
  wheelOverTheLists("the window brought forward");

  // In the window, the user's click opens a list, and his keys choose in it.
  auto* mux = qobject_cast<QComboBox*>(page->widget(QStringLiteral("Combo_MuxCount")));
  x.click(mux);
  ASSERT_TRUE(waitUntil([&] { return mux->view()->isVisible(); }, "the multiplexer list is open"));
  x.key(QStringLiteral("Down Return"));
  ASSERT_TRUE(
      waitUntil([&] { return project.GeneralSettings[gs::MuxCount] == 1; }, "the keys chose 2 inputs"));
  EXPECT_EQ(project.funcType(0), Multiplexer);
  settle();

  // Now it is the user's list, and the wheel turns it.
  ASSERT_TRUE(waitUntil([&] { return mux->hasFocus(); }, "the multiplexer list has the focus"));
  x.moveTo(mux);
  x.wheel(-1);
  EXPECT_TRUE(
      waitUntil([&] { return project.GeneralSettings[gs::MuxCount] == 2; }, "the wheel chose 3 inputs"));
}

// A description in the settings window: Ctrl+A selects its text and the
// letters after it replace it. The main window's hot keys and type letters
// stay out of it: no channel is retyped and the selection stays on A2.
TEST_F(WindowsAndFocus, CtrlAThenLettersEditOnlyTheDescription) {
  x.click(main->Image1(1));
  ASSERT_TRUE(waitUntil(
      [&] {
        return options->isActiveWindow() && options->channelPage() != nullptr &&
               options->channelPage()->channel() == 1;
      },
      "the settings window shows A2"));
  settle();
  auto* description = options->findChild<QLineEdit*>(QStringLiteral("Txt_Beskriv_0"));
  ASSERT_NE(description, nullptr);
  x.click(description);
  ASSERT_TRUE(waitUntil([&] { return description->hasFocus(); }, "the description has the focus"));
  x.type(QStringLiteral("old"));
  ASSERT_TRUE(
      waitUntil([&] { return description->text() == QLatin1String("old"); }, "the description reads old"));
  const Project before = project;

  x.key(QStringLiteral("ctrl+a"));
  x.type(QStringLiteral("tr"));
  ASSERT_TRUE(waitUntil([&] { return description->text() == QLatin1String("tr"); },
                        "the letters replaced the selected text"));
  settle();
  EXPECT_TRUE(description->hasFocus());
  EXPECT_TRUE(options->isActiveWindow());
  EXPECT_EQ(project.ChannelDescription[1], QStringLiteral("tr"));
  EXPECT_EQ(project.ChannelParams, before.ChannelParams);
  EXPECT_EQ(project.CurChannel, 1);
  const Project saved = saveAndReadBack();
  EXPECT_EQ(saved.ChannelDescription[1], QStringLiteral("tr"));
  EXPECT_EQ(saved.ChannelParams, before.ChannelParams);
}

}  // namespace
}  // namespace hvx::test
