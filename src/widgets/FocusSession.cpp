#include "widgets/FocusSession.h"

#include "platform/Dialogs.h"
#include "texts/Language.h"
#include "widgets/FocusText.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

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

// The one focus-in handler of the watched controls.
class FocusSession::FocusNoter : public QObject {
 public:
  explicit FocusNoter(FocusSession& session) : session_(session) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      if (auto* control = qobject_cast<QWidget*>(watched)) {
        session_.Select_FocusText(control, static_cast<QFocusEvent*>(event)->reason());
      }
    }
    return false;
  }

 private:
  FocusSession& session_;
};

// One F1 from the box's opening until the keyboard is back in the window
// the help was asked in, or the user went on elsewhere. Watches the whole
// application meanwhile: a window manager may hand the activation to the
// main window first (the box's parent), which is no going elsewhere, while a
// click or a key in another window is.
class FocusSession::HelpTrip : public QObject {
 public:
  HelpTrip(FocusSession& session, QWidget* window, QWidget* control)
      : session_(session), window_(window), control_(control) {
    qApp->installEventFilter(this);
  }
  ~HelpTrip() override { finish(); }
  HelpTrip(const HelpTrip&) = delete;
  HelpTrip& operator=(const HelpTrip&) = delete;

  void finish() {
    if (!done_) {
      done_ = true;
      qApp->removeEventFilter(this);
    }
  }

  QWidget* window() const { return window_; }
  QWidget* control() const { return control_; }
  bool done() const { return done_; }
  // The help box is up.
  bool open = true;
  // The box took the keyboard from the window while it was up.
  bool left = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (done_ || window_ == nullptr) {
      return false;
    }
    switch (event->type()) {
      case QEvent::WindowDeactivate:
        if (open && watched == window_) {
          left = true;
        }
        break;
      case QEvent::WindowActivate:
        if (!open && watched == window_) {
          session_.endHelpTrip(true);
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
        if (!open) {
          const auto* widget = qobject_cast<QWidget*>(watched);
          if (widget != nullptr && widget->window() != window_) {
            session_.endHelpTrip(false);
          }
        }
        break;
      default: break;
    }
    return false;
  }

 private:
  FocusSession& session_;
  QPointer<QWidget> window_;
  QPointer<QWidget> control_;
  bool done_ = false;
};

FocusSession::FocusSession() : noter_(std::make_unique<FocusNoter>(*this)) {}

FocusSession::~FocusSession() = default;

void FocusSession::NoteFocus(const QString& tag, int helpId) {
  FirstKey = true;
  FocusTag = tag;
  FocusHelpId = helpId;
}

void FocusSession::Select_FocusText(QWidget* obj, Qt::FocusReason reason) {
  if (obj == nullptr) {
    NoteFocus(QString(), 0);
    return;
  }
  // The user went to another window and came back: the text stays as he
  // left it, or the next letter would replace the whole description he was
  // typing ("Hall", a look at the grid, "e" gave "e").
  const bool windowCameBack = reason == Qt::ActiveWindowFocusReason && isFreeText(obj);
  const bool backFromHelp = comingBack_ != nullptr && obj == comingBack_;
  if (backFromHelp) {
    comingBack_.clear();
  }
  if (isComingBack(obj) || windowCameBack || backFromHelp) {
    // The keyboard only came back: the text stays as the user left it, and
    // an entry in progress goes on.
    const bool firstKey = FirstKey;
    NoteFocus(controlTag(obj), helpContextId(obj));
    FirstKey = firstKey;
    return;
  }
  if (selectAllOf(obj)) {
    selectAgainAfterPendingEvents(obj);
  }
  NoteFocus(controlTag(obj), helpContextId(obj));
}

void FocusSession::watch(QWidget* control) {
  if (control != nullptr) {
    control->installEventFilter(noter_.get());
  }
}

void FocusSession::showHelp(QWidget* window, Dialogs& dialogs, const ProgramState& program) {
  QWidget* control = QApplication::focusWidget();
  if (control != nullptr && control->window() != window) {
    control = nullptr;
  }
  trip_ = std::make_unique<HelpTrip>(*this, window, control);
  {
    const FocusEventMute quiet(window);
    ShowHelpText(dialogs, program, FocusHelpId, FocusTag);
  }
  if (!trip_ || trip_->done()) {
    return;
  }
  trip_->open = false;
  if (!trip_->left || window == nullptr || window->isActiveWindow()) {
    // The box never took the keyboard, or gave it back while it closed: there
    // is nothing to come back to.
    endHelpTrip(false);
    return;
  }
  // The box belongs to the main window, which may take the activation when
  // it closes; the keyboard goes back to the window the help was asked in.
  if (window->isVisible()) {
    window->activateWindow();
  }
}

void FocusSession::endHelpTrip(bool backInWindow) {
  if (!trip_ || trip_->done()) {
    return;
  }
  trip_->finish();
  if (!backInWindow) {
    return;
  }
  backFromHelp_ = trip_->window();
  comingBack_ = trip_->control();
  // Both marks serve this one activation, whose focus event comes within it.
  QTimer::singleShot(0, noter_.get(), [this] {
    backFromHelp_.clear();
    comingBack_.clear();
  });
}

bool FocusSession::comesBackFromHelp(const QWidget* window) {
  if (window == nullptr || backFromHelp_ != window) {
    return false;
  }
  backFromHelp_.clear();
  return true;
}

}  // namespace hvx
