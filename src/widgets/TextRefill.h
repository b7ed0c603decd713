#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace hvx {

// Shows the stored `text` in a free-text box: while its page is built, and
// when a leave rule has repaired what the box shows. A box that already shows
// this text for the same record (`sameRecord`: the same channel, logic block
// or setting, as when the window comes forward again) is left alone, so that
// Ctrl+Z and Ctrl+Y still reach the user's own edits; setting the text would
// throw that history away. Another text for the same record (a quote become
// an apostrophe) keeps the cursor and the selection where they stood in the
// text, so the next key goes where the user left off. Another record starts
// the box afresh: an undo never carries one record's text into another.
void refillText(QLineEdit& box, const QString& text, bool sameRecord);
void refillText(QPlainTextEdit& box, const QString& text, bool sameRecord);

}  // namespace hvx
