/*
 * Decides, before the Qt application object exists, whether the program is about to open an X
 * display that will not open, and words the terminal message for that case.
 * unreachableDisplayMessage chains the two steps: xDisplayToOpen picks the platform (command line
 * first, then environment, then Qt's own default) and the display name, and xDisplayReachable
 * makes a trial xcb connection to that name. displayEnvironment collects the four environment
 * variables the decision reads, so the first two steps can also be called with a made-up
 * environment.
 */
#include "app/DisplayCheck.h"

#include <xcb/xcb.h>

namespace hvx {

namespace {

// The value after option `name` ("-name value"; Qt takes "--name" too).
std::optional<QString> optionValue(const QStringList& arguments, const QString& name) {
  std::optional<QString> value;
  // The loop stops one short of the end because an option needs a value after it; a later
  // occurrence wins, so "-display :1 -display :2" gives ":2".
  for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == QLatin1Char('-') + name || arguments[i] == QStringLiteral("--") + name) {
      value = arguments[i + 1];
    }
  }
  return value;
}

// The plugin Qt tries first: "xcb" of "xcb:option=1" or of "xcb;wayland".
QByteArray firstPlugin(const QByteArray& platform) {
  // " xcb :a=1;wayland" gives "xcb": the part before the first ';', then before the first ':',
  // trimmed.
  return platform.split(';').first().split(':').first().trimmed();
}

}  // namespace

std::optional<QByteArray> xDisplayToOpen(const QStringList& arguments,
                                         const DisplayEnvironment& environment) {
  const std::optional<QString> platformOption = optionValue(arguments, QStringLiteral("platform"));
  // The command line outranks QT_QPA_PLATFORM.
  const QByteArray platform = platformOption ? platformOption->toLocal8Bit() : environment.platform;
  if (platform.trimmed().isEmpty()) {
    // Without a platform named, Qt goes to Wayland in a Wayland session.
    if (!environment.waylandDisplay.isEmpty() || environment.sessionType == "wayland") {
      return std::nullopt;
    }
  } else if (firstPlugin(platform) != "xcb") {
    return std::nullopt;
  }
  const std::optional<QString> displayOption = optionValue(arguments, QStringLiteral("display"));
  // The result can be empty when neither the argument nor DISPLAY names a display.
  return displayOption ? displayOption->toLocal8Bit() : environment.display;
}

bool xDisplayReachable(const QByteArray& name) {
  // An empty name counts as unreachable without any connection being tried.
  if (name.isEmpty()) {
    return false;
  }
  int screen = 0;
  // xcb_connect returns a connection object even on failure, so the error is read from it, and it
  // is disconnected in both cases.
  xcb_connection_t* connection = xcb_connect(name.constData(), &screen);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

std::optional<QString> unreachableDisplayMessage(const QStringList& arguments,
                                                 const DisplayEnvironment& environment) {
  const std::optional<QByteArray> display = xDisplayToOpen(arguments, environment);
  // No message when Qt goes to another platform or when the display opens.
  if (!display || xDisplayReachable(*display)) {
    return std::nullopt;
  }
  // The wording depends on whether a display name was found at all.
  const QString why = display->isEmpty()
                          ? QStringLiteral("no display could be reached: DISPLAY is not set")
                          : QStringLiteral("no display could be reached: the X display \"%1\" does not open")
                                .arg(QString::fromLocal8Bit(*display));
  return QStringLiteral("hvx-config: ") + why +
         QStringLiteral(
             ". The program shows windows: start it on a desktop, or set DISPLAY to a running X "
             "server.");
}

DisplayEnvironment displayEnvironment() {
  // The values go in the order of the struct's fields: platform, display, Wayland display, session
  // type.
  return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
          qgetenv("XDG_SESSION_TYPE")};
}

}  // namespace hvx
