#include "widgets/FocusText.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace hvx {

void setControlTag(QWidget* control, const QString& tag) { control->setProperty(kTagProperty, tag); }

QString controlTag(const QWidget* control) { return control->property(kTagProperty).toString(); }

void setHelpContextId(QWidget* control, int helpId) { control->setProperty(kHelpContextProperty, helpId); }

int helpContextId(const QWidget* control) { return control->property(kHelpContextProperty).toInt(); }

namespace {
constexpr const char* kUserFocusProperty = "hvxUserFocus";
// Set on a control while it takes the keyboard back in leaveAndComeBack.
constexpr const char* kComingBackProperty = "hvxComingBack";
}  // namespace

void markUserFocus(QWidget* control, bool byUser) {
  if (control != nullptr) {
    control->setProperty(kUserFocusProperty, byUser);
  }
}

bool hasUserFocus(const QWidget* control) {
  return control != nullptr && control->property(kUserFocusProperty).toBool();
}

FocusEventMute::FocusEventMute(QWidget* window) : window_(window) { qApp->installEventFilter(this); }

FocusEventMute::~FocusEventMute() { qApp->removeEventFilter(this); }

bool FocusEventMute::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::FocusAboutToChange: {
      const auto* widget = qobject_cast<QWidget*>(watched);
      return widget != nullptr && widget->window() == window_;
    }
    default: return false;
  }
}

namespace {

bool canTakeFocusBack(const QWidget* control, const QWidget* window) {
  return control->isVisibleTo(window) && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

}  // namespace

FocusKeeper::FocusKeeper(QWidget* window, Mode mode) : window_(window), mode_(mode) {
  if (window == nullptr) {
    return;
  }
  QWidget* focused = window->focusWidget();
  // Only the application's focus moves when its frame is hidden. A control
  // that is merely the one its inactive window gives the focus back to (the
  // window may be just coming forward) stays that one, and gets its focus
  // event when the window gives it.
  if (focused == nullptr || focused == window || focused != QApplication::focusWidget()) {
    return;
  }
  control_ = focused;
  userFocus_ = hasUserFocus(focused);
  if (mode == Mode::SamePage) {
    const FocusEventMute mute(window);
    window->setFocus(Qt::OtherFocusReason);
  } else {
    window->setFocus(Qt::OtherFocusReason);
  }
}

FocusKeeper::~FocusKeeper() {
  if (mode_ == Mode::PlacedByBuild || !window_ || !control_) {
    return;
  }
  if (window_->focusWidget() != window_) {
    return;  // the build moved the focus itself
  }
  if (!canTakeFocusBack(control_, window_)) {
    if (mode_ == Mode::SamePage && window_->isActiveWindow()) {
      // It lost the focus unnoticed: now it is told, as any control that is
      // left.
      QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
      QApplication::sendEvent(control_, &left);
    }
    return;
  }
  if (mode_ == Mode::SamePage) {
    const FocusEventMute mute(window_);
    control_->setFocus(Qt::OtherFocusReason);
  } else {
    control_->setFocus(Qt::OtherFocusReason);
  }
  markUserFocus(control_, userFocus_);
}

void leaveAndComeBack(QWidget* window) {
  if (window == nullptr) {
    return;
  }
  QWidget* focused = window->focusWidget();
  if (focused == nullptr || focused == window || focused != QApplication::focusWidget()) {
    return;
  }
  const QPointer<QWidget> control(focused);
  const bool userFocus = hasUserFocus(focused);
  // The reason of a window switch: a text box keeps its selection when it
  // loses the focus this way, and selects nothing new when it gets it back.
  window->setFocus(Qt::ActiveWindowFocusReason);
  if (!control || window->focusWidget() != window || !canTakeFocusBack(control, window)) {
    return;  // a leave rule sent the keyboard elsewhere, or took the control away
  }
  control->setProperty(kComingBackProperty, true);
  control->setFocus(Qt::ActiveWindowFocusReason);
  control->setProperty(kComingBackProperty, false);
  markUserFocus(control, userFocus);
}

bool isComingBack(const QWidget* control) {
  return control != nullptr && control->property(kComingBackProperty).toBool();
}

void keepActivationFocusOffControls(QWidget* window) {
  if (window == nullptr) {
    return;
  }
  QWidget* focused = window->focusWidget();
  if (focused == nullptr || (focused != window && !focused->isVisibleTo(window))) {
    window->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace hvx
