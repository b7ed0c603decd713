#pragma once

#include "support/ProjectFixture.h"

#include <QDateTime>
#include <QTest>
#include <QWidget>

namespace hvx::test {

// A new project and the program state the settings window works on.
class SettingsContextTest : public ProjectFixture {
 protected:
  SettingsContextTest() : ProjectFixture(QDateTime(QDate(2026, 12, 12), QTime(10, 20, 30))) {}

  // Shows w as the active window so that it can take the focus.
  static void activate(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
};

}  // namespace hvx::test
