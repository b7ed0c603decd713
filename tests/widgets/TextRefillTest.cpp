#include "widgets/TextRefill.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>

namespace hvx {
namespace {

// What the box shows, with the selection in brackets and a lone cursor as |.
QString marked(const QString& text, int anchor, int position) {
  QString shown = text;
  if (anchor == position) {
    return shown.insert(position, QLatin1Char('|'));
  }
  shown.insert(std::max(anchor, position), QLatin1Char(']'));
  return shown.insert(std::min(anchor, position), QLatin1Char('['));
}

struct Refill {
  const char* what;
  QString before;
  int anchor;
  int position;
  QString after;
  bool sameRecord;
  QString expected;  // marked()
};

// A text repaired for the same record (a quote become an apostrophe, a
// character taken out) keeps the cursor and the selection where they stood
// in the text; another record starts afresh, the cursor at the end as a new
// text puts it.
const Refill kRefills[] = {
    {"quote at the cursor's left", "Pump \"A", 7, 7, "Pump 'A", true, "Pump 'A|"},
    {"cursor in the middle", "Hall \"B\" east", 11, 11, "Hall 'B' east", true, "Hall 'B' ea|st"},
    {"cursor before the change", "ab\"cd", 1, 1, "ab'cd", true, "a|b'cd"},
    {"selection across the change", "x\"yz", 0, 3, "x'yz", true, "[x'y]z"},
    {"selection made leftwards", "Tank \"2\" low", 12, 10, "Tank '2' low", true, "Tank '2' l[ow]"},
    {"a character taken out before the cursor", "a\"bc", 3, 3, "abc", true, "ab|c"},
    {"the cursor inside what was replaced", "ab---cd", 4, 4, "ab?cd", true, "ab?|cd"},
    {"the same text", "same", 2, 2, "same", true, "sa|me"},
    {"another record", "Pump \"A", 2, 2, "Hall", false, "Hall|"},
};

TEST(TextRefill, ARepairOfTheSameRecordKeepsCursorAndSelectionInALine) {
  for (const Refill& r : kRefills) {
    SCOPED_TRACE(r.what);
    QLineEdit box(r.before);
    box.setSelection(r.anchor, r.position - r.anchor);
    refillText(box, r.after, r.sameRecord);
    const int position = box.cursorPosition();
    int anchor = position;
    if (box.hasSelectedText()) {
      anchor = box.selectionStart() == position ? box.selectionEnd() : box.selectionStart();
    }
    EXPECT_EQ(marked(box.text(), anchor, position), r.expected);
  }
}

TEST(TextRefill, ARepairOfTheSameRecordKeepsCursorAndSelectionInANote) {
  for (const Refill& r : kRefills) {
    SCOPED_TRACE(r.what);
    QPlainTextEdit box(r.before);
    QTextCursor cursor(box.document());
    cursor.setPosition(r.anchor);
    cursor.setPosition(r.position, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    refillText(box, r.after, r.sameRecord);
    const QTextCursor now = box.textCursor();
    // A new text puts the cursor of a note at its start.
    const QString expected = r.sameRecord ? r.expected : QLatin1Char('|') + r.after;
    EXPECT_EQ(marked(box.toPlainText(), now.anchor(), now.position()), expected);
  }
}

// Only the same text for the same record leaves the box alone: its undo
// history stays for Ctrl+Z.
TEST(TextRefill, TheSameTextKeepsTheUndoHistory) {
  QLineEdit line(QStringLiteral("a"));
  line.insert(QStringLiteral("b"));
  refillText(line, QStringLiteral("ab"), true);
  EXPECT_TRUE(line.isUndoAvailable());
  refillText(line, QStringLiteral("ab"), false);
  EXPECT_FALSE(line.isUndoAvailable());
}

}  // namespace
}  // namespace hvx
