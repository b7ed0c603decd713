// The one method that redraws a tile, and the edits of the other windows
// that lead to it.

#include "MainWindowFixture.h"
#include "model/ChannelFields.h"
#include "settings/F_options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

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

// A click on a settings page reaches the tile through the project's
// editor alone: the windows are not connected to each other at all.
TEST_F(RefreshTileTest, FollowsAnEditOnASettingsPageWithoutAnyRequestBetweenWindows) {
  F_options options(context);
  putType(10, Basic1);
  window->RefreshTile(10);
  ASSERT_EQ(window->Image1(10)->picture(), window->Image2(Basic1));
  project.CurChannel = 10;
  options.showPage(F_options::Page::Channel);
  auto* option = options.findChild<QCheckBox*>(QStringLiteral("Chk_Basic_2"));
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(option->isVisibleTo(&options));
  option->click();
  EXPECT_EQ(project.ChannelParams[10][field::BasicOption], 1);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(window->Image1(10)->picture(), window->Image3(1));
}

// The same for a description typed on the page: the tooltip follows.
TEST_F(RefreshTileTest, FollowsADescriptionTypedOnASettingsPage) {
  F_options options(context);
  putType(9, Water_Siren);
  project.CurChannel = 9;
  options.showPage(F_options::Page::Channel);
  auto* line = options.findChild<QLineEdit*>(QStringLiteral("Txt_Beskriv_0"));
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, QStringLiteral("cellar"));
  EXPECT_EQ(project.ChannelDescription[9], QStringLiteral("cellar"));
  EXPECT_EQ(window->Image1(9)->toolTip(), QStringLiteral("B2: Type17 >> cellar"));
}

}  // namespace
}  // namespace hvx::test
