/*
 * Gives each controller page its binding table in the page's frame and two ways to react to Enter.
 * addEnterRules turns the shared Enter rules into table rows between a page's controls, and
 * onEnterKey puts a per-control watcher ahead of the table.
 */
#include "settings/controller/ControllerPage.h"

#include "settings/controller/EnterRules.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace hvx {
namespace {

// Sees Enter before the control and the binding table do.
class EnterKeyWatcher : public QObject {
 public:
  EnterKeyWatcher(QObject* parent, std::function<bool()> onEnter)
      : QObject(parent), onEnter_(std::move(onEnter)) {}

 protected:
  // Only a plain Return or Enter counts: the keypad flag is masked off, so keypad Enter passes
  // while Shift, Ctrl or Alt with Enter fall through. When onEnter_ returns false, the key goes on
  // to the table's own filter.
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

ControllerPage::ControllerPage(AppContext& ctx, QWidget* frame)
    : QObject(frame), ctx_(ctx), frame_(frame), table_(new BindingTable(ctx, frame)) {}

QString ControllerPage::element(const char* name, int index) {
  return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// With n controls this adds n*(n-1) rows; 7 controls give 42. Each row's test is true only for the
// control that enterTarget names, so at most one row from a control fires, and none when the rule
// gives an empty name.
void ControllerPage::addEnterRules(const std::vector<ControlRef>& controls, ControlRef storeState) {
  for (const ControlRef& from : controls) {
    for (const ControlRef& to : controls) {
      if (from == to) {
        continue;
      }
      // The rules are written with the controls' object names.
      table_->addEnter(from, to, [from, to, storeState](const PageScope& s) {
        const QWidget* store = storeState.widget();
        // An empty storeState, or one whose widget is gone, makes the rules see Chk_Main(4) as
        // disabled.
        const EnterContext context{s.project(), store != nullptr && store->isEnabled()};
        return enterTarget(context, from.name()) == to.name();
      });
    }
  }
}

}  // namespace hvx

namespace hvx {

void ControllerPage::onEnterKey(const ControlRef& target, std::function<bool()> onEnter) {
  // The watcher's parent is the control, so it is deleted with it.
  if (QWidget* control = target.widget()) {
    // Installed after the table's own filter, so it runs first.
    control->installEventFilter(new EnterKeyWatcher(control, std::move(onEnter)));
  }
}

}  // namespace hvx
