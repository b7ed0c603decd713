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

}  // namespace hvx

namespace hvx {

void ControllerPage::onEnterKey(const QString& name, std::function<bool()> onEnter) {
  if (QWidget* control = table_->widget(name)) {
    // Installed after the table's own filter, so it runs first.
    control->installEventFilter(new EnterKeyWatcher(control, std::move(onEnter)));
  }
}

}  // namespace hvx
