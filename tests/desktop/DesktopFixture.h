#pragma once

// The program as a technician meets it, on a real X server: the windows that
// start-up makes, driven by real mouse and keyboard events that the X server
// delivers (and, with a window manager, the window manager first), in the
// order they deliver them. tests/desktop/run_on_xvfb.sh starts the server.
//
// A scenario clicks and types through `x`, then waits for what the program
// shows or stores:
//
//   x.click(page->widgets().T_logicOPR[5]);   // a control, wherever its window stands
//   x.key("o");                     // xdotool key names: "ctrl+a", "Home", "Down Return"
//   x.type("Hall 2");
//   ASSERT_TRUE(waitUntil([&] { return ...; }, "the operator is stored"));
//   settle();                       // what the events may still do, done
//
// Every wait is for a condition, with a generous cap, so a loaded machine
// only makes a scenario slower.

#include "app/Startup.h"
#include "platform/SingleInstance.h"
#include "support/ProjectFixture.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

class QWidget;

namespace hvx::test {

// Real input through XTEST (xdotool), at the screen place of a widget.
class XInput {
 public:
  // A left click at `at` (widget coordinates; default its centre).
  void click(QWidget* widget, std::optional<QPoint> at = std::nullopt);
  void moveTo(QWidget* widget, std::optional<QPoint> at = std::nullopt);
  // Wheel notches over where the pointer stands: > 0 away from the user (up),
  // < 0 towards him.
  void wheel(int notches);
  // Keys as xdotool names them, one after the other: "o", "ctrl+v",
  // "Home", "Down Return".
  void key(const QString& keys);
  // Text typed character by character.
  void type(const QString& text);
  // Asks the window manager to minimise the window of `window`, as its
  // minimise button does (nothing happens without a window manager).
  void minimise(QWidget* window);

  // The screen point of `at` in `widget`, in the X server's pixels.
  static QPoint screenPoint(QWidget* widget, std::optional<QPoint> at);

 private:
  void run(const QStringList& arguments);
};

// Start-up's windows on a new project, with the program folder of the
// build (its language files and pictures), scripted dialogs and settings
// in a temporary folder.
class DesktopTest : public ProjectFixture {
 protected:
  DesktopTest();
  ~DesktopTest() override;

  void SetUp() override;
  void TearDown() override;

  // Runs the event loop until `condition` holds; false (and a failure naming
  // `what`) when it does not within `ms`.
  bool waitUntil(const std::function<bool()>& condition, const char* what, int ms = 20000);
  // Runs the event loop until no input has arrived for a moment: whatever
  // the events sent so far still set off (a rebuild, a focus move) is done.
  static void settle();

  // Makes window `w` active the way a user does: a click on a place of it
  // that changes nothing (`at`, in w's coordinates).
  void activateByClick(QWidget* w, QPoint at);
  // The main window, active from a click on its row labels.
  void workInMainWindow();

  // Saves the project through the main window's Save As into a file of the
  // test and reads that file back.
  Project saveAndReadBack();

  QTemporaryDir lockFolder;
  std::unique_ptr<SingleInstance> instance;
  std::optional<StartupWindows> windows;
  F_main* main = nullptr;
  F_options* options = nullptr;
  F_Tools* tools = nullptr;
  XInput x;
};

}  // namespace hvx::test
