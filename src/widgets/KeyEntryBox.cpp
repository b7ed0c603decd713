#include "widgets/KeyEntryBox.h"

#include "platform/KeyCodes.h"
#include "widgets/FocusSession.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace hvx {
namespace {

bool hasCtrlOrAlt(const QKeyEvent& event) {
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier;
}

}  // namespace

KeyEntryBox::KeyEntryBox(FocusSession& focus, QWidget* parent) : QLineEdit(parent), focus_(focus) {
  // Read-only is the line edit's own lock: typing, paste (keys, menu or the
  // middle button), drops and input-method text never change the text, while
  // setText from the handler and the selection still work.
  setReadOnly(true);
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFocusPolicy(Qt::StrongFocus);
}

bool KeyEntryBox::sendKey(int keyCode, int shiftMask) {
  if (!handler_) {
    return false;
  }
  const bool used = handler_(keyCode, shiftMask);
  emit keyDown(keyCode, shiftMask);
  return used;
}

bool KeyEntryBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (isTextEditingKey(*keyEvent)) {
      // Select all, copy and the other editing keys are the box's, as in
      // every text box, even where a hot key has their letter (Ctrl+A is
      // Save As in English); the box being locked, only the selection and
      // copy do anything.
      event->accept();
      return true;
    }
    if (hasCtrlOrAlt(*keyEvent)) {
      // Any other key the line edit would keep for itself is left to the
      // program's hot keys, or to nothing.
      event->ignore();
      return false;
    }
  }
  return QLineEdit::event(event);
}

void KeyEntryBox::keyPressEvent(QKeyEvent* event) {
  const int qtKey = event->key();
  if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab || qtKey == Qt::Key_F1 || isModifierKey(qtKey)) {
    event->ignore();
    return;
  }
  const bool enter = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
  if (hasCtrlOrAlt(*event) && !enter) {
    // No value is typed with Ctrl or Alt held (Enter with them still leaves
    // a box where its handler says so); the locked line edit selects and
    // copies, and refuses the rest of the editing keys itself.
    if (isTextEditingKey(*event)) {
      QLineEdit::keyPressEvent(event);
    }
    event->accept();
    return;
  }
  if (!handler_) {
    // A box without a handler takes nothing, but a key it does not know is
    // still no text: it ends here.
    event->accept();
    return;
  }
  if (sendKey(classicKeyCode(*event), classicShiftMask(event->modifiers()))) {
    event->accept();
  } else {
    event->ignore();
  }
}

void KeyEntryBox::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

void KeyEntryBox::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

void KeyEntryBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  focus_.Select_FocusText(this, event->reason());
  emit focusEntered();
}

void KeyEntryBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  emit focusLeft();
}

void KeyEntryBox::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }

void KeyEntryBox::dropEvent(QDropEvent* event) { event->ignore(); }

}  // namespace hvx
