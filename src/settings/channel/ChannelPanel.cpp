/*
 * Implements the helpers that PanelContext gives every panel routine, and the small routines of
 * the ChannelPanel base. Each helper looks up the widget behind a ControlRef and does nothing when
 * there is none, or when it is not of the kind the helper expects. setText and selectOption block
 * the widget's signals, so a routine can fill a box without running its handlers. keptMatrixCursor
 * picks the cell where a matrix draws its cursor when a build redraws it.
 */
#include "settings/channel/ChannelPanel.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

namespace hvx {

QString arrayName(const char* name, int index) {
  return QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(index);
}

// ---------------------------------------------------------------------------
// Helpers of the page's panel routines
// ---------------------------------------------------------------------------

void PanelContext::focusControl(const ControlRef& control) {
  QWidget* target = control.widget();
  // isVisibleTo asks whether the control would show when the table's frame is shown, so a control
  // in a hidden panel never takes the focus.
  if (target != nullptr && target->isEnabled() && target->isVisibleTo(table().frame())) {
    target->setFocus(Qt::OtherFocusReason);
  }
}

void PanelContext::showFrame(const ControlRef& frame, bool raise) {
  if (QWidget* w = frame.widget()) {
    w->setVisible(true);
    if (raise) {
      w->raise();
    }
  }
}

void PanelContext::setVisible(const ControlRef& control, bool visible) {
  if (QWidget* w = control.widget()) {
    w->setVisible(visible);
  }
}

void PanelContext::setEnabled(const ControlRef& control, bool enabled) {
  if (QWidget* w = control.widget()) {
    w->setEnabled(enabled);
  }
}

void PanelContext::setText(const ControlRef& box, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(box.widget())) {
    // The blocker lasts until the end of the block. While it holds, the edit sends no change
    // signals, so neither the row's handlers nor any marking of Modified run.
    const QSignalBlocker blocker(edit);
    edit->setText(text);
  }
}

void PanelContext::selectOption(const ControlRef& option) {
  if (auto* button = qobject_cast<QAbstractButton*>(option.widget())) {
    const QSignalBlocker blocker(button);
    button->setChecked(true);
  }
}

// ---------------------------------------------------------------------------
// The panels' base
// ---------------------------------------------------------------------------

ChannelPanel::ChannelPanel(PanelContext& page)
    : page_(page), ctx_(page.appContext()), table_(&page.table()) {}

// A count of zero or less gives no beep.
void ChannelPanel::beep(int times) {
  for (int i = 0; i < times; ++i) {
    ctx_.dialogs.Beep();
  }
}

// For example, with CurMatrixCell 17, a build that keeps the page and a shown cursor gives 17. If
// either condition is false, the result is 0.
int ChannelPanel::keptMatrixCursor(bool cursorShown) const {
  // A matrix drawn afresh starts at cell 0; the page filled again as it
  // stands keeps the cell the user selected.
  return page_.keepsMatrix() && cursorShown ? ctx_.project.CurMatrixCell : 0;
}

}  // namespace hvx
