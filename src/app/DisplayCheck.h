#pragma once

// Whether the program can reach a display, asked before the application
// object exists: Qt's X platform aborts the program (SIGABRT) when it cannot
// open its display, with advice to reinstall the program. Start-up tells the
// user what is really wrong instead and ends with an error code.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace hvx {

// The exit code of a start without a display.
inline constexpr int kNoDisplayExitCode = 1;

// What of the environment decides the platform and the display.
struct DisplayEnvironment {
  QByteArray platform;        // QT_QPA_PLATFORM
  QByteArray display;         // DISPLAY
  QByteArray waylandDisplay;  // WAYLAND_DISPLAY
  QByteArray sessionType;     // XDG_SESSION_TYPE
};

// The X display Qt is going to open, when it is going to open one: the
// platform is X (xcb) by the "-platform" argument, else by QT_QPA_PLATFORM,
// else by default outside a Wayland session. The display is the "-display"
// argument's, else DISPLAY; empty when neither names one. Nothing when Qt
// goes to another platform (offscreen, wayland, vnc, ...), which then speaks
// for itself. `arguments` is the command line without the program name.
std::optional<QByteArray> xDisplayToOpen(const QStringList& arguments, const DisplayEnvironment& environment);

// Whether the X display of that name opens, as Qt would open it.
bool xDisplayReachable(const QByteArray& name);

// The line for the terminal when the program would go to an X display that
// does not open; nothing when it can start.
std::optional<QString> unreachableDisplayMessage(const QStringList& arguments,
                                                 const DisplayEnvironment& environment);

// This process's environment.
DisplayEnvironment displayEnvironment();

}  // namespace hvx
