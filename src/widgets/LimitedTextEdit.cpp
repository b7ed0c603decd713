/*
 * Keeps the text at or below maxLength_ by checking every way text comes in: keys, pastes and
 * drops, and input method commits. Each check is measured against room(), which counts the
 * characters that may replace the current selection. A key that does not fit is swallowed whole,
 * while pasted or committed text is cut to what fits. A text already over the limit gives a
 * negative room, so nothing more enters, but deleting still works.
 */
#include "widgets/LimitedTextEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace hvx {

LimitedTextEdit::LimitedTextEdit(int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength) {}

// Selected characters count as free because whatever comes in replaces them: with a limit of 10, 8
// characters and 3 of them selected, room is 10 - (8 - 3) = 5.
int LimitedTextEdit::room() const {
  const QTextCursor cursor = textCursor();
  const int selected = static_cast<int>(cursor.selectionEnd() - cursor.selectionStart());
  return maxLength_ - (static_cast<int>(toPlainText().size()) - selected);
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool tab = event->key() == Qt::Key_Tab && !tabChangesFocus();
  // Only printable text, Return/Enter and a Tab the box keeps count as insertions; shortcuts with
  // Ctrl, Alt or Meta and keys without text such as Backspace always pass.
  const bool inserts = !command && (lineBreak || tab || (!typed.isEmpty() && typed.front().isPrint()));
  const int length = lineBreak || tab ? 1 : static_cast<int>(typed.size());
  if (inserts && length > room()) {
    event->accept();  // refused, as a full line edit refuses it
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) {
    return;
  }
  // Line breaks of every platform become the one break the text holds.
  QString text = source->text();
  // "\r\n" is replaced before the lone '\r', or a Windows break would become two breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A negative room (text over the limit) cuts the paste to nothing.
  text.truncate(std::max(0, room()));
  if (!text.isEmpty()) {
    insertPlainText(text);
  }
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  // The commit removes replacementLength characters first, so they add to the room: with room 2, a
  // replacement of 1 and a commit "abcd", fits is 3 and "abc" goes in.
  const int fits = std::max(0, room() + event->replacementLength());
  if (event->commitString().size() > fits) {
    // The preedit text and its attributes are kept, so only the committed part is shortened.
    QInputMethodEvent shortened(event->preeditString(), event->attributes());
    shortened.setCommitString(event->commitString().left(fits), event->replacementStart(),
                              event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&shortened);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace hvx
