// The one method through which the settings window redraws a tile after a
// change made on its pages.

#include "MainWindowFixture.h"
#include "app/WindowWiring.h"
#include "model/ChannelFields.h"
#include "settings/F_options.h"
#include "tools/F_Tools.h"

namespace hvx::test {
namespace {

using RefreshTileTest = MainWindowTest;

TEST_F(RefreshTileTest, AppliesTheTileRuleAndTheTooltip) {
  putType(9, Water_Siren);
  project.ChannelDescription[9] = QStringLiteral("cellar");
  window->RefreshTile(9);
  EXPECT_EQ(window->Image1(9)->picture(), window->Image2(Water_Siren));
  EXPECT_EQ(window->Image1(9)->toolTip(), QStringLiteral("B2: Type17 >> cellar"));

  // An output with its link option takes the alternative picture.
  putType(10, Basic1);
  project.ChannelParams[10][field::BasicOption] = 1;
  window->RefreshTile(10);
  EXPECT_EQ(window->Image1(10)->picture(), window->Image3(1));

  // A master follows its two flags and the language slot.
  putType(11, Master);
  project.ChannelParams[11][field::Master::UseRealtime] = 1;
  program.CurLanguage = 0;
  window->RefreshTile(11);
  EXPECT_EQ(window->Image1(11)->picture(), window->Image3(7));
  EXPECT_FALSE(project.Modified);
}

TEST_F(RefreshTileTest, IgnoresChannelsOutsideTheGrid) {
  window->RefreshTile(-1);
  window->RefreshTile(128);
  EXPECT_EQ(dialogs.beeps, 0);
}

// The settings window asks for it by its request, connected as start-up
// connects the windows.
TEST_F(RefreshTileTest, IsWhatTheSettingsWindowAsksFor) {
  F_options options(context);
  F_Tools tools(context);
  connectWindows(*window, options, tools);
  putType(9, Water_Siren);
  emit options.refreshTileRequested(9);
  EXPECT_EQ(window->Image1(9)->picture(), window->Image2(Water_Siren));
}

}  // namespace
}  // namespace hvx::test
