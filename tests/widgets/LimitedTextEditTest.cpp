// The multi-line description box refuses what would make its text too long,
// wherever the cursor stands, instead of cutting the text's end.

#include "widgets/LimitedTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace hvx {
namespace {

// One edit: the text set first, a cursor with characters selected after it, the action, and the
// text expected after.
struct Case {
  const char* what;
  QString start;
  int cursor;     // where the cursor stands
  int selection;  // characters selected after the cursor
  std::function<void(LimitedTextEdit&)> act;
  QString after;
};

void typeKey(LimitedTextEdit& box, Qt::Key key) { QTest::keyClick(&box, key); }

// Puts the text on the clipboard and calls the box's paste, so the limit sees it as a paste.
void paste(LimitedTextEdit& box, const QString& text) {
  QApplication::clipboard()->setText(text);
  box.paste();
}

TEST(LimitedTextEdit, RefusesWhatWouldMakeTheTextTooLong) {
  const QString full = QStringLiteral("abcdefgh");  // the limit is 8
  // With 6 characters and room for 2, "xyz" gives "xy"; "x\r\nyz" at the start gives "x" and one
  // line break, two characters, and "yz" is dropped.
  const Case cases[] = {
      {"a letter into a full text", full, 3, 0, [](LimitedTextEdit& b) { typeKey(b, Qt::Key_X); }, full},
      {"a line break into a full text", full, 3, 0, [](LimitedTextEdit& b) { typeKey(b, Qt::Key_Return); },
       full},
      {"a letter over a selection", full, 3, 1, [](LimitedTextEdit& b) { typeKey(b, Qt::Key_X); },
       QStringLiteral("abcxefgh")},
      {"a letter where there is room", QStringLiteral("abc"), 1, 0,
       [](LimitedTextEdit& b) { typeKey(b, Qt::Key_X); }, QStringLiteral("axbc")},
      {"backspace in a full text", full, 3, 0, [](LimitedTextEdit& b) { typeKey(b, Qt::Key_Backspace); },
       QStringLiteral("abdefgh")},
      {"a paste gives what fits", QStringLiteral("abcdef"), 6, 0,
       [](LimitedTextEdit& b) { paste(b, QStringLiteral("xyz")); }, QStringLiteral("abcdefxy")},
      {"a paste's line break counts once", QStringLiteral("abcdef"), 0, 0,
       [](LimitedTextEdit& b) { paste(b, QStringLiteral("x\r\nyz")); }, QStringLiteral("x\nabcdef")},
      {"a longer stored text is not lengthened", QStringLiteral("abcdefghij"), 10, 0,
       [](LimitedTextEdit& b) { typeKey(b, Qt::Key_X); }, QStringLiteral("abcdefghij")},
      {"a longer stored text can be shortened", QStringLiteral("abcdefghij"), 10, 0,
       [](LimitedTextEdit& b) { typeKey(b, Qt::Key_Backspace); }, QStringLiteral("abcdefghi")},
  };
  for (const Case& c : cases) {
    // Every case gets a new box with limit 8, so no state carries between cases.
    LimitedTextEdit box(8);
    box.setPlainText(c.start);
    QTextCursor cursor = box.textCursor();
    // The second setPosition keeps the anchor, selecting the given number of characters forward
    // from the cursor.
    cursor.setPosition(c.cursor);
    cursor.setPosition(c.cursor + c.selection, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    c.act(box);
    EXPECT_EQ(box.toPlainText(), c.after) << c.what;
  }
}

}  // namespace
}  // namespace hvx
