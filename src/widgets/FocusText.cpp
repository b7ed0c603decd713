#include "widgets/FocusText.h"

#include "texts/Language.h"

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

namespace {

bool selectAllOf(QWidget* obj) {
  if (auto* line = qobject_cast<QLineEdit*>(obj)) {
    line->setSelection(0, static_cast<int>(line->text().size()));
    return true;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(obj)) {
    plain->selectAll();
    return true;
  }
  if (auto* rich = qobject_cast<QTextEdit*>(obj)) {
    rich->selectAll();
    return true;
  }
  return false;
}

// A box that gets the focus from a mouse click sees the click after the focus
// event, and the click places the cursor, which drops the selection. Selecting
// again once the events already queued have run keeps the whole text selected
// without running a nested event loop inside the focus handler.
void selectAgainAfterPendingEvents(QWidget* obj) {
  QTimer::singleShot(0, obj, [box = QPointer<QWidget>(obj)] {
    if (box && box->hasFocus()) {
      selectAllOf(box);
    }
  });
}

}  // namespace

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

void keepActivationFocusOffControls(QWidget* window) {
  if (window == nullptr) {
    return;
  }
  QWidget* focused = window->focusWidget();
  if (focused == nullptr || (focused != window && !focused->isVisibleTo(window))) {
    window->setFocus(Qt::OtherFocusReason);
  }
}

namespace {

// A box the user types text into (a description, a phone number), not a
// locked entry box.
bool isFreeText(const QWidget* obj) {
  if (const auto* line = qobject_cast<const QLineEdit*>(obj)) {
    return !line->isReadOnly();
  }
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(obj)) {
    return !plain->isReadOnly();
  }
  if (const auto* rich = qobject_cast<const QTextEdit*>(obj)) {
    return !rich->isReadOnly();
  }
  return false;
}

}  // namespace

void Select_FocusText(ProgramState& program, QWidget* obj, Qt::FocusReason reason) {
  if (obj == nullptr) {
    NoteFocus(program, QString(), 0);
    return;
  }
  // The user went to another window and came back: the text stays as he
  // left it, or the next letter would replace the whole description he was
  // typing ("Hall", a look at the grid, "e" gave "e").
  const bool windowCameBack = reason == Qt::ActiveWindowFocusReason && isFreeText(obj);
  if (obj->property(kComingBackProperty).toBool() || windowCameBack) {
    // The keyboard only came back: the text stays as the user left it, and
    // an entry in progress goes on.
    const bool firstKey = program.FirstKey;
    NoteFocus(program, controlTag(obj), helpContextId(obj));
    program.FirstKey = firstKey;
    return;
  }
  if (selectAllOf(obj)) {
    selectAgainAfterPendingEvents(obj);
  }
  NoteFocus(program, controlTag(obj), helpContextId(obj));
}

}  // namespace hvx
