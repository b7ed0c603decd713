// The tools window on the desktop: where it comes up, and that the keyboard
// goes with it when a command opens it. Without a window manager nothing but
// the program places or activates a window.
#include "DesktopFixture.h"

#include "model/ChannelFields.h"
#include "tools/LogicPage.h"
#include "widgets/KeyEntryBox.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace hvx::test {
namespace {

using ToolsWindow = DesktopTest;

// Ctrl+L in the main window opens the logic page beside the other windows
// with the keyboard in its first output box: "b3 Enter c1 Enter a Enter"
// writes line 0 (B3 = C1 And ...) and leaves the grid alone, which stays in
// sight and takes the next click.
TEST_F(ToolsWindow, CtrlLOpensTheLogicPageBesideTheGridWithTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  const Project before = project;
  x.key(QStringLiteral("ctrl+l"));
  ASSERT_TRUE(waitUntil([&] { return tools->isActiveWindow(); }, "the tools window is active"));
  settle();
  LogicPage* page = tools->logicPage();
  ASSERT_EQ(QApplication::focusWidget(), page->widgets().T_LogicOut[0]);

  x.type(QStringLiteral("b3"));
  x.key(QStringLiteral("Return"));
  x.type(QStringLiteral("c1"));
  x.key(QStringLiteral("Return"));
  x.type(QStringLiteral("a"));
  x.key(QStringLiteral("Return"));
  namespace Logic = field::Logic;
  ASSERT_TRUE(
      waitUntil([&] { return Logic::operatorOf(project.LogicRows[0][Logic::LogicFlags]) == Logic::OpAnd; },
                "line 0 has the operator And"));
  settle();
  EXPECT_EQ(project.LogicRows[0][Logic::LogicOut], 10);  // B3
  EXPECT_EQ(project.LogicRows[0][Logic::LogicIn1], 16);  // C1
  EXPECT_EQ(project.ChannelParams, before.ChannelParams) << "a key retyped a channel";
  EXPECT_EQ(project.CurChannel, before.CurChannel);
  EXPECT_TRUE(tools->isActiveWindow());

  // Each window in its own place, all of them on the screen.
  const QRect screen = main->screen()->availableGeometry();
  for (QWidget* w :
       {static_cast<QWidget*>(main), static_cast<QWidget*>(options), static_cast<QWidget*>(tools)}) {
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->objectName().toStdString();
  }
  EXPECT_FALSE(tools->frameGeometry().intersects(main->frameGeometry()));
  EXPECT_FALSE(tools->geometry().intersects(options->geometry()));
  // The grid is in sight: a click on B1 selects it.
  x.click(main->Image1(8));
  EXPECT_TRUE(waitUntil([&] { return project.CurChannel == 8; }, "the click selected B1"));
}

}  // namespace
}  // namespace hvx::test
