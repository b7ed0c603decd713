#include "settings/FocusText.h"

#include "texts/Language.h"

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

void setControlTag(QWidget* control, const QString& tag) {
  control->setProperty(kTagProperty, tag);
}

QString controlTag(const QWidget* control) { return control->property(kTagProperty).toString(); }

void setHelpContextId(QWidget* control, int helpId) {
  control->setProperty(kHelpContextProperty, helpId);
}

int helpContextId(const QWidget* control) {
  return control->property(kHelpContextProperty).toInt();
}

void Select_FocusText(ProgramState& program, QWidget* obj) {
  if (obj == nullptr) {
    NoteFocus(program, QString(), 0);
    return;
  }
  if (selectAllOf(obj)) {
    selectAgainAfterPendingEvents(obj);
  }
  NoteFocus(program, controlTag(obj), helpContextId(obj));
}

}  // namespace hvx
