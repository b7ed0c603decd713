/*
 * Three small steps, showing, raising and activating, that the window openers combine in the order
 * each needs.
 */
#include "widgets/WindowShowing.h"

#include <QWidget>

namespace hvx {

void restoreIfMinimised(QWidget* window) {
  if (window->windowState() & Qt::WindowMinimized) {
    window->setWindowState(Qt::WindowNoState);
  }
}

void showWindow(QWidget* window) {
  if (window->isVisible()) {
    window->raise();
  } else {
    window->show();
  }
}

void showAndActivate(QWidget* window) {
  showWindow(window);
  window->activateWindow();
}

}  // namespace hvx
