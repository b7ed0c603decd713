#pragma once

#include "model/ProgramState.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QString>

namespace hvx {

// What the windows share: the one project, the program's state and the
// platform services. The application owns one; tests build their own.
struct AppContext {
  Project& project;
  ProgramState& program;
  Dialogs& dialogs;
  SettingsStore& settings;
  QString programFolder;
  Clock clock = systemClock();
};

}  // namespace hvx
