#pragma once

#include "context/ProjectEditor.h"
#include "model/ProgramState.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QString>

#include <utility>

namespace hvx {

// Defined with the widgets (widgets/FocusSession.h), which are built on this
// folder; the context only hands it on.
class FocusSession;

// What the windows share: the one project, the program's state, where the
// keyboard is, and the platform services. The application owns one; tests
// build their own. Every edit of the project goes through `editor`, which
// announces it to the windows; `project` is there to be read.
struct AppContext {
  // The owner's project goes to the editor writable and to the windows
  // read-only, so that a window cannot write a table past the editor.
  AppContext(Project& owned, ProgramState& state, FocusSession& keyboard, Dialogs& platformDialogs,
             SettingsStore& store, QString folder)
      : project(owned),
        program(state),
        focus(keyboard),
        dialogs(platformDialogs),
        settings(store),
        programFolder(std::move(folder)),
        editor(owned) {}

  const Project& project;
  ProgramState& program;
  FocusSession& focus;
  Dialogs& dialogs;
  SettingsStore& settings;
  QString programFolder;
  Clock clock = systemClock();
  ProjectEditor editor;
};

}  // namespace hvx
