#include "settings/controller/ControllerPage.h"

#include "settings/controller/EnterRules.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace hvx {
namespace {

// Calls back when the user comes to its control: a new visit. The focus
// also comes back to the control when its open list closes and when the
// window is active again after the user looked at another one; that is the
// same visit, and its backup must keep the types from before the visit, or a
// second choice would give back the types the first one claimed.
class FocusInWatcher : public QObject {
 public:
  FocusInWatcher(QObject* parent, std::function<void()> onFocus) : QObject(parent), onFocus_(std::move(onFocus)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && onFocus_) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      const bool sameVisit = reason == Qt::PopupFocusReason || (reason == Qt::ActiveWindowFocusReason && visiting_);
      if (!sameVisit) {
        visiting_ = true;
        onFocus_();
      }
    } else if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        visiting_ = false;
      }
    } else if (event->type() == QEvent::Hide) {
      // A closed window ends the visit (a rebuild hides and shows the page
      // frame and does not).
      const auto* control = qobject_cast<QWidget*>(watched);
      if (control != nullptr && !control->window()->isVisible()) {
        visiting_ = false;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onFocus_;
  bool visiting_ = false;
};

// Sees Enter before the control and the binding table do.
class EnterKeyWatcher : public QObject {
 public:
  EnterKeyWatcher(QObject* parent, std::function<bool()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && onEnter_) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && onEnter_()) {
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool()> onEnter_;
};

}  // namespace

ControllerPage::ControllerPage(AppContext& ctx, QWidget* frame, ControllerPageHooks hooks)
    : QObject(frame), ctx_(ctx), hooks_(std::move(hooks)), frame_(frame), table_(new BindingTable(ctx, frame)) {}

QString ControllerPage::element(const char* name, int index) {
  return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

void ControllerPage::addEnterRules(const QStringList& controls) {
  for (const QString& from : controls) {
    for (const QString& to : controls) {
      if (from == to) {
        continue;
      }
      table_->addEnter(from, to, [from, to](const PageScope& s) {
        const QWidget* storeState = s.table.widget(QStringLiteral("Chk_Main_4"));
        const EnterContext context{s.project(), storeState != nullptr && storeState->isEnabled()};
        return enterTarget(context, from) == to;
      });
    }
  }
}

void ControllerPage::onFocusIn(const QString& name, std::function<void()> onFocus) {
  if (QWidget* control = table_->widget(name)) {
    control->installEventFilter(new FocusInWatcher(control, std::move(onFocus)));
  }
}

}  // namespace hvx

namespace hvx {

void ControllerPage::onEnterKey(const QString& name, std::function<bool()> onEnter) {
  if (QWidget* control = table_->widget(name)) {
    // Installed after the table's own filter, so it runs first.
    control->installEventFilter(new EnterKeyWatcher(control, std::move(onEnter)));
  }
}

}  // namespace hvx
