/*
 * Checks that four common siren check boxes, put in a binding table on a plain frame and linked by
 * addCommonSirenEnterRows, store their ticks as bits of one general settings byte. The fixture
 * builds, creates and fills the table once. Each case clears the byte, refills the table so the
 * boxes match it, clicks boxes and reads the byte back.
 */
#include "settings/channel/CommonSirenPanel.h"

#include "model/GeneralSettings.h"

#include "support/SettingsFixture.h"

#include <QCheckBox>

namespace hvx::test {
namespace {

class CommonSirenRowsTest : public SettingsContextTest {
 protected:
  CommonSirenRowsTest() {
    frame.resize(300, 300);
    table = new BindingTable(context, &frame);
    std::array<Control<QCheckBox>, 4> boxes;
    for (int index = 0; index < 4; ++index) {
      boxes[static_cast<std::size_t>(index)] =
          table->add(commonSirenBox(index, -1).at(120, 120 + 300 * index, 2000, 255));
    }
    addCommonSirenEnterRows(*table, boxes, {});
    table->create();
    table->fill(5);
  }

  // By object name, as help and tags find them.
  QCheckBox* box(int index) const {
    return table->get<QCheckBox>(QStringLiteral("C_FaellesSirene_%1").arg(index));
  }

  QWidget frame;
  BindingTable* table = nullptr;
};

TEST_F(CommonSirenRowsTest, CommonSirenBoxesAddUpTheMask) {
  struct Case {
    std::vector<int> ticked;
    int mask;
  };
  // Box 2 gives 1, box 1 gives 2, box 0 gives 4 and box 3 gives 8, so a box's index is not its bit
  // position; all four together give 15.
  const Case cases[] = {{{2}, 1}, {{0}, 4}, {{1}, 2}, {{3}, 8}, {{0, 1, 2, 3}, 15}};
  for (const Case& c : cases) {
    project.GeneralSettings[gs::CommonSirenMask] = 0;
    table->fill(5);
    for (int index : c.ticked) {
      box(index)->click();
    }
    EXPECT_EQ(project.GeneralSettings[gs::CommonSirenMask], c.mask);
  }
  // 0x40 is a bit no box stands for. Clearing box 3 must take away only its 8 and leave 0x40.
  project.GeneralSettings[gs::CommonSirenMask] = 0x40 | 8;
  table->fill(5);
  EXPECT_TRUE(box(3)->isChecked());
  box(3)->click();
  EXPECT_EQ(project.GeneralSettings[gs::CommonSirenMask], 0x40) << "a bit no box shows stays";
}

}  // namespace
}  // namespace hvx::test
