// The logic page's output marks on the main window's tiles: the tools window
// beside a real main window, connected as start-up connects them.

#include "app/WindowWiring.h"
#include "main_window/ChannelTile.h"
#include "main_window/F_main.h"
#include "model/ChannelFields.h"
#include "settings/F_options.h"
#include "tools/LogicPage.h"
#include "tools/ToolsPageFixture.h"

namespace hvx {
namespace {

class LogicPageTest : public test::ToolsPageFixture {
 protected:
  LogicPage* page = tools.logicPage();
};

TEST_F(LogicPageTest, OutputMarksAreGainedAndLostOnTheTiles) {
  F_main mainWindow(context);
  F_options options(context);
  connectWindows(mainWindow, options, tools);
  open(Page::Logic);
  auto tip = [&mainWindow](int ch) { return mainWindow.Image1(ch)->toolTip(); };
  ASSERT_FALSE(tip(2).startsWith("!! "));

  // Output A3 (2) on an inactive row; And makes the row active.
  focus(page->widgets().T_LogicOut[0]);
  press(page->widgets().T_LogicOut[0], Qt::Key_3);
  EXPECT_FALSE(tip(2).startsWith("!! "));
  focus(page->widgets().T_logicOPR[0]);
  press(page->widgets().T_logicOPR[0], Qt::Key_A);
  EXPECT_TRUE(project.LogicOutputFlag[2]);
  EXPECT_TRUE(tip(2).startsWith("!! A3: ")) << tip(2).toStdString();

  // The output moves to B3: A3 loses its mark at once, B3 gains one.
  focus(page->widgets().T_LogicOut[0]);
  press(page->widgets().T_LogicOut[0], Qt::Key_B);
  EXPECT_FALSE(tip(2).startsWith("!! ")) << tip(2).toStdString();
  EXPECT_TRUE(tip(10).startsWith("!! B3: "));

  // Deactivating the row takes the mark away.
  focus(page->widgets().T_logicOPR[0]);
  press(page->widgets().T_logicOPR[0], Qt::Key_Delete);
  EXPECT_FALSE(project.LogicOutputFlag[10]);
  EXPECT_FALSE(tip(10).startsWith("!! "));

  // An input mode alone makes the row active, without an operator.
  focus(page->widgets().T_logicIn1[0]);
  press(page->widgets().T_logicIn1[0], Qt::Key_Minus);
  EXPECT_EQ(project.LogicRows[0][field::Logic::LogicFlags], 32);
  EXPECT_EQ(page->widgets().T_logicOPR[0]->text(), "");
  EXPECT_TRUE(tip(10).startsWith("!! B3: "));
}

}  // namespace
}  // namespace hvx
