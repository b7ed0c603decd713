#include "widgets/KeyboardAfterPopups.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace hvx {
namespace {

bool isPopup(const QObject* object) {
  if (!object->isWidgetType()) {
    return false;
  }
  const auto* widget = static_cast<const QWidget*>(object);
  return widget->isWindow() && widget->windowType() == Qt::Popup;
}

}  // namespace

KeyboardAfterPopups::KeyboardAfterPopups() { qApp->installEventFilter(this); }

KeyboardAfterPopups::~KeyboardAfterPopups() {
  if (qApp != nullptr) {
    qApp->removeEventFilter(this);
  }
}

bool KeyboardAfterPopups::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      // The window the user acts in; a click into an inactive window opens
      // the list under it before the window is active.
      if (!open_ && watched->isWidgetType() && !isPopup(watched)) {
        lastInput_ = static_cast<QWidget*>(watched)->window();
      }
      return false;
    case QEvent::Show:
      if (!open_ && isPopup(watched)) {
        open_ = true;
        owner_ = lastInput_ ? lastInput_.data() : QApplication::activeWindow();
      }
      return false;
    case QEvent::Hide:
      // Qt has taken the popup off its stack before the hide event: none
      // left means the last one of the chain is gone.
      if (open_ && isPopup(watched) && QApplication::activePopupWidget() == nullptr) {
        open_ = false;
        giveBack();
      }
      return false;
    default: return false;
  }
}

void KeyboardAfterPopups::giveBack() {
  QWidget* owner = owner_;
  owner_.clear();
  if (owner == nullptr || !owner->isVisible() || owner->isMinimized()) {
    return;
  }
  // Qt may still count the window active (a popup never takes the
  // activation from it), and activateWindow() would then see nothing to do:
  // the request goes to the window system itself.
  if (QWindow* handle = owner->windowHandle()) {
    handle->requestActivate();
  }
}

}  // namespace hvx
