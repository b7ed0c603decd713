#pragma once

#include "context/AppContext.h"
#include "model/Project.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "widgets/FocusSession.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

namespace hvx::test {

// A new project and the program state the windows under test share through
// one AppContext, with scripted dialogs and a settings store in a temporary
// folder. The clock stands still at `now`, so that the dates the program
// writes (the new project's, a report's) are known to the test.
class ProjectFixture : public ::testing::Test {
 protected:
  explicit ProjectFixture(const QDateTime& now) {
    context.clock = [now] { return now; };
    NewProject_Defaults(project, context.clock);
  }

  TempSettings temp;
  Project project;
  ProgramState program;
  FocusSession focus;
  ScriptedDialogs dialogs;
  SettingsStore settings;
  AppContext context{project, program, focus, dialogs, settings, QStringLiteral("/nonexistent")};
};

}  // namespace hvx::test
