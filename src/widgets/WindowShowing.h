#pragma once

class QWidget;

namespace hvx {

// How the openers bring a window up. They differ on purpose from command to
// command (see the openers of F_options and F_Tools), so each takes the steps
// it needs from these.

// A window brought back from the task bar; a maximised one stays maximised.
void restoreIfMinimised(QWidget* window);

// A hidden window is shown; an open one, which may lie behind the others,
// comes to the front.
void showWindow(QWidget* window);

// showWindow, and the window takes the activation: for the openers that
// leave the build to the window, which rebuilds the page selected when it
// becomes active (an open window that merely came forward would keep showing
// the page it had before).
void showAndActivate(QWidget* window);

}  // namespace hvx
