/*
 * Tests a binding table of channel-page rows built on a bare 300×300 frame: four common-siren
 * check boxes, the ISA operating-mode list and the channel-setting Enter rows. The fixture creates
 * the table and fills it with 5 once. Each test then writes project settings, refills where the
 * boxes must reread them, drives the widgets and reads back what the table stored in the project.
 * The mode list's refresh callback only counts its calls, so a test can check how often the page
 * asked for the ISA panel to be redrawn.
 */
#include "settings/controller/ChannelPageRows.h"

#include "model/GeneralSettings.h"

#include "SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace hvx::test {
namespace {

class ChannelPageRowsTest : public SettingsContextTest {
 protected:
  ChannelPageRowsTest() {
    frame.resize(300, 300);
    table = new BindingTable(context, &frame);
    for (int index = 0; index < 4; ++index) {
      // The boxes stand 300 apart vertically, so index 3 sits at y = 120 + 900 = 1020; the mode
      // list follows at 1500, below the last box.
      table->add(commonSirenBox(index, -1).at(120, 120 + 300 * index, 2000, 255));
    }
    // The callback only increments isaRefreshes, which lets a test count how many times a stored
    // mode asked the page to refresh.
    table->add(isaOpModeList([this](PageScope&) { ++isaRefreshes; }).at(120, 1500, 2000, 315));
    addChannelSettingEnterRows(*table);
    table->create();
    table->fill(5);
  }

  // Looks a box up by its indexed control name, e.g. index 2 gives the name ending in "(2)".
  QCheckBox* box(int index) const {
    return table->get<QCheckBox>(QStringLiteral("C_F\u00e6llesSirene(%1)").arg(index));
  }

  QWidget frame;
  BindingTable* table = nullptr;
  int isaRefreshes = 0;
};

TEST_F(ChannelPageRowsTest, CommonSirenBoxesAddUpTheMask) {
  struct Case {
    std::vector<int> ticked;
    int mask;
  };
  // Box order is not bit order: box 2 alone gives 1, box 0 gives 4, box 1 gives 2, box 3 gives 8,
  // and all four tick up to 1 + 2 + 4 + 8 = 15.
  const Case cases[] = {{{2}, 1}, {{0}, 4}, {{1}, 2}, {{3}, 8}, {{0, 1, 2, 3}, 15}};
  for (const Case& c : cases) {
    // Clearing the mask and refilling starts every box unticked, so each click adds just its own
    // bit.
    project.GeneralSettings[gs::CommonSirenMask] = 0;
    table->fill(5);
    for (int index : c.ticked) {
      box(index)->click();
    }
    EXPECT_EQ(project.GeneralSettings[gs::CommonSirenMask], c.mask);
  }
  // 0x40 | 8 is 72: box 3 shows the 8 bit ticked, and unticking it must clear only that bit and
  // leave 0x40 untouched.
  project.GeneralSettings[gs::CommonSirenMask] = 0x40 | 8;
  table->fill(5);
  EXPECT_TRUE(box(3)->isChecked());
  box(3)->click();
  EXPECT_EQ(project.GeneralSettings[gs::CommonSirenMask], 0x40) << "a bit no box shows stays";
}

TEST_F(ChannelPageRowsTest, IsaModeStoresAndRefreshesThePanel) {
  auto* list = table->get<QComboBox>(QStringLiteral("Combo_ISAOpmode"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentText(), QStringLiteral("Normal"));
  // Cleared first, so that only the store made by the activation can set it again.
  project.Modified = false;
  // setCurrentIndex does not emit activated, so the test emits it by hand, as a user's pick would.
  list->setCurrentIndex(1);
  emit list->activated(1);
  EXPECT_EQ(project.GeneralSettings[gs::IsaOpMode], 1);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(isaRefreshes, 1);
  // A second activation with the index already stored must neither store nor refresh.
  emit list->activated(1);
  EXPECT_EQ(isaRefreshes, 1) << "the same mode again stores nothing";
}

}  // namespace
}  // namespace hvx::test
