#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace hvx {

// Shows the stored `text` in a free-text box while its page is built. A box
// that already shows this text for the same record (`sameRecord`: the same
// channel, logic block or setting, as when the window comes forward again) is
// left alone, so that Ctrl+Z and Ctrl+Y still reach the user's own edits;
// setting the text would throw that history away. Any other text, or another
// record, starts the box afresh: an undo never carries one record's text
// into another.
void refillText(QLineEdit& box, const QString& text, bool sameRecord);
void refillText(QPlainTextEdit& box, const QString& text, bool sameRecord);

}  // namespace hvx
