// The keyboard after a list box's open list. Without a window manager, a
// click into the inactive settings window opens the list under it and asks
// X for the keyboard while the list holds it; when the list closes, the keys
// must go on in the page, not to the main window under the pointer. Each
// scenario runs without and with a window manager.
#include "DesktopFixture.h"

#include "main_window/F_main.h"
#include "model/GeneralSettings.h"
#include "settings/Bindings.h"
#include "settings/F_options.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace hvx::test {
namespace {

class KeyboardAfterAList : public DesktopTest {
 protected:
  QWidget* advancedControl(const char* name) {
    return options->pageTable(F_options::Page::Advanced)->widget(QLatin1String(name));
  }
  QComboBox* counterRange() { return static_cast<QComboBox*>(advancedControl("Combo_Counter")); }

  // The advanced page open behind the main window, where the user works;
  // then a click opens the counter range list in the inactive page.
  void openTheCounterRangeListFromTheMainWindow() {
    main->widgets().Menu_Edit_Advanced->trigger();
    ASSERT_TRUE(
        waitUntil([&] { return options->page() == F_options::Page::Advanced && options->isVisible(); },
                  "the advanced page is shown"));
    ASSERT_NO_FATAL_FAILURE(workInMainWindow());
    x.click(counterRange());
    ASSERT_TRUE(waitUntil([&] { return counterRange()->view()->isVisible(); }, "the list is open"));
    settle();
  }

  // The pointer back on the main window's row labels, as a hand leaves it.
  void restThePointerOnTheMainWindow() {
    QWidget* tile = main->Image1(0);
    x.moveTo(main, tile->mapTo(main, QPoint(-tile->width() / 2 - 4, tile->height() / 2)));
    settle();
  }

  // Return, then 1 0 0 Return: the chain goes on to the counter value, which
  // takes 100, and on to the next box; no key reaches the grid (0 is a type
  // letter there, Return opens the selected channel).
  void goOnInTheEnterChain() {
    const auto params = project.ChannelParams;
    const int selected = project.CurChannel;
    x.key(QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return advancedControl("T_CntVal")->hasFocus(); },
                          "Return moves on to the counter value"));
    x.key(QStringLiteral("1 0 0 Return"));
    ASSERT_TRUE(waitUntil(
        [&] {
          return project.GeneralSettings[gs::CounterValue] == 100 &&
                 advancedControl("Chk_B1_reset")->hasFocus();
        },
        "the counter value is 100 and Return moved on"));
    settle();
    EXPECT_TRUE(project.ChannelParams == params) << "a type letter retyped a channel";
    EXPECT_EQ(project.CurChannel, selected);
    EXPECT_EQ(options->page(), F_options::Page::Advanced);
    EXPECT_TRUE(options->isActiveWindow());
  }
};

// Down and Return in the open list choose 0..99.
TEST_F(KeyboardAfterAList, AChoiceByKeyKeepsTheKeyboardOnThePage) {
  ASSERT_NO_FATAL_FAILURE(openTheCounterRangeListFromTheMainWindow());
  x.key(QStringLiteral("Down Return"));
  ASSERT_TRUE(waitUntil(
      [&] {
        return QApplication::activePopupWidget() == nullptr && project.GeneralSettings[gs::CounterMode] == 1;
      },
      "the list chose 0..99 and closed"));
  ASSERT_NO_FATAL_FAILURE(restThePointerOnTheMainWindow());
  ASSERT_NO_FATAL_FAILURE(goOnInTheEnterChain());
}

// A click on 0..9999 in the open list.
TEST_F(KeyboardAfterAList, AChoiceByClickKeepsTheKeyboardOnThePage) {
  ASSERT_NO_FATAL_FAILURE(openTheCounterRangeListFromTheMainWindow());
  QAbstractItemView* view = counterRange()->view();
  x.click(view->viewport(), view->visualRect(counterRange()->model()->index(2, 0)).center());
  ASSERT_TRUE(waitUntil(
      [&] {
        return QApplication::activePopupWidget() == nullptr && project.GeneralSettings[gs::CounterMode] == 2;
      },
      "the list chose 0..9999 and closed"));
  ASSERT_NO_FATAL_FAILURE(restThePointerOnTheMainWindow());
  ASSERT_NO_FATAL_FAILURE(goOnInTheEnterChain());
}

}  // namespace
}  // namespace hvx::test
