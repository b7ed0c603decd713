#pragma once

#include "app/AppContext.h"
#include "model/Project.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

#include <QDateTime>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace hvx::test {

// A new project and the program state the settings window works on, with
// scripted dialogs and a settings store in a temporary folder.
class SettingsContextTest : public ::testing::Test {
 protected:
  SettingsContextTest() {
    context.clock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 20, 30)); };
    NewProject_Defaults(project, context.clock);
  }

  // Shows w as the active window so that it can take the focus.
  static void activate(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }

  TempSettings temp;
  Project project;
  ProgramState program;
  ScriptedDialogs dialogs;
  SettingsStore settings;
  AppContext context{project, program, dialogs, settings, QStringLiteral("/nonexistent")};
};

}  // namespace hvx::test
