#pragma once

// A key handler put in front of a control's other filters (the binding
// table's Enter chain included): it sees each key press first and consumes
// it by returning true. Owned by its parent (the page).

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace hvx {

class KeyHook : public QObject {
 public:
  using Handler = std::function<bool(QKeyEvent& event)>;
  KeyHook(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

  // Installs a new hook on `control`; the last installed filter runs first.
  static void install(QObject* owner, QObject* control, Handler handler) {
    if (control != nullptr) {
      control->installEventFilter(new KeyHook(owner, std::move(handler)));
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && handler_(*static_cast<QKeyEvent*>(event))) {
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Handler handler_;
};

// A key a control leaves to the window or the focus chain: keys held with
// Ctrl or Alt, F1, Tab, Escape and the lone modifier keys.
inline bool isWindowKey(const QKeyEvent& event) {
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier) {
    return true;
  }
  switch (event.key()) {
    case Qt::Key_F1:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
  }
}

inline bool isEnterKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace hvx
