#pragma once

#include "context/AppContext.h"
#include "link/DeviceLink.h"
#include "main_window/F_main.h"
#include "settings/F_options.h"
#include "tools/F_Tools.h"
#include "widgets/KeyboardAfterPopups.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace hvx {

class SingleInstance;

// The windows and the device link start-up creates; the caller owns them for
// the run. The windows are connected to each other (connectWindows) and each
// is given the link; the main window drives it. Declared in the order they
// are to go: the windows hold guarded pointers to the link.
struct StartupWindows {
  // Every popup of the windows gives the keyboard back to its window.
  std::unique_ptr<KeyboardAfterPopups> popups;
  std::unique_ptr<DeviceLink> link;
  std::unique_ptr<F_options> options;
  std::unique_ptr<F_Tools> tools;
  std::unique_ptr<F_main> main;
};

// Makes the device link the windows share. The program's is a link on the
// machine's serial ports at the controller's timings; a test gives one on
// its own ports and clock.
using LinkFactory = std::function<std::unique_ptr<DeviceLink>()>;

// The program's entry procedure, after the application object exists:
// refuses a second copy (before any setting is written), sets a settings file
// it cannot read aside, reads and if need be resets the settings, names the
// new project "New.x16", loads the language and help tables of the current
// slot (a failure is shown and start-up goes on), from then on tells once
// what the settings file did not take, fills a new project, creates F_main, F_options and F_Tools with the
// "oem/user.oem" icon, shows F_options, then F_main, and loads the project
// file the command line names (the first argument with ".x16" or ".x15"),
// and opens the serial port of `ComPort` (text 177 when it does not open).
// `arguments` is the command line without the program name; `makeLink`
// makes the link (none: the program's own).
// Returns nothing when the program is to end at once.
std::optional<StartupWindows> Main(AppContext& ctx, SingleInstance& instance, const QStringList& arguments,
                                   const LinkFactory& makeLink = {});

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
