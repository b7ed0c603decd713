#pragma once

#include "context/AppContext.h"
#include "link/DeviceLink.h"
#include "main_window/F_main.h"
#include "settings/F_options.h"
#include "tools/F_Tools.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace hvx {

class SingleInstance;

// The windows and the device link start-up creates; the caller owns them for
// the run. The settings and tools windows and the link are handed to the main
// window, which opens the windows and shows and drives the link. Declared in
// the order they are to go: the main window holds guarded pointers to the
// others.
struct StartupWindows {
  std::unique_ptr<DeviceLink> link;
  std::unique_ptr<F_options> options;
  std::unique_ptr<F_Tools> tools;
  std::unique_ptr<F_main> main;
};

// The program's entry procedure, after the application object exists:
// refuses a second copy (before any setting is written), reads and if need be
// resets the settings, names the new project "New.x16", loads the language
// and help tables of the current slot (a failure is shown and start-up goes
// on), fills a new project, creates F_main, F_options and F_Tools with the
// "oem/user.oem" icon, shows F_options, then F_main, and loads the project
// file the command line names (the first argument with ".x16" or ".x15"),
// and opens the serial port of `ComPort` (text 177 when it does not open).
// `arguments` is the command line without the program name.
// Returns nothing when the program is to end at once.
std::optional<StartupWindows> Main(AppContext& ctx, SingleInstance& instance, const QStringList& arguments);

// Opens the device of port number `ComPort` (comPortDevice) on the link once
// the windows are up; polling starts with it. When it does not open, language
// text 177 says so and the program runs without a port until the user picks
// one in the COM menu. Returns whether the port opened.
bool openStartupPort(AppContext& ctx, DeviceLink& link);

// Starts the program: settings, language, a new project, the two windows.
// Returns the exit code of the event loop. When the X display it would go
// to does not open, it says so on the terminal instead and returns
// kNoDisplayExitCode (DisplayCheck.h).
int runProgram(int argc, char** argv);

}  // namespace hvx
