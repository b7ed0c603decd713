#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace hvx {

// Gives the keyboard back to the window a popup belongs to when the popup
// closes: a list box's open list, the channel-type popup, the group menu, the
// menus of the menu bar. Without a window manager nobody else does: a popup
// takes the X keyboard focus while it is open, and when it goes X leaves the
// focus on the root window, where every key goes to the window under the
// pointer, mostly the main window, whose type letters and Enter then act on
// the grid instead of the page the user was working in. (The dialogs do the
// same through KeyboardBack.)
//
// One instance for the program, made by start-up; it watches every window of
// the application. The window the user clicked or typed in to open the first
// popup of a chain (a menu and its submenus) gets the keyboard when the last
// one closes, before the command chosen in it runs, so a command that opens
// another window still brings that one forward.
class KeyboardAfterPopups : public QObject {
 public:
  KeyboardAfterPopups();
  ~KeyboardAfterPopups() override;
  KeyboardAfterPopups(const KeyboardAfterPopups&) = delete;
  KeyboardAfterPopups& operator=(const KeyboardAfterPopups&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void giveBack();

  bool open_ = false;            // a popup of the chain is shown
  QPointer<QWidget> lastInput_;  // the window of the last click or key
  QPointer<QWidget> owner_;      // the window the open chain belongs to
};

}  // namespace hvx
