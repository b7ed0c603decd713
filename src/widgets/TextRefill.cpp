#include "widgets/TextRefill.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace hvx {

namespace {

// Where a position of `before` stands in `after`: the parts at the start and
// at the end that both texts share keep their places (a quote turned into an
// apostrophe moves nothing); a position inside what changed stays inside
// what replaced it.
class PositionMap {
 public:
  PositionMap(const QString& before, const QString& after)
      : beforeLength_(static_cast<int>(before.size())), afterLength_(static_cast<int>(after.size())) {
    const int shorter = std::min(beforeLength_, afterLength_);
    while (head_ < shorter && before[head_] == after[head_]) {
      ++head_;
    }
    while (tail_ < shorter - head_ && before[beforeLength_ - 1 - tail_] == after[afterLength_ - 1 - tail_]) {
      ++tail_;
    }
  }

  int operator()(int position) const {
    position = std::clamp(position, 0, beforeLength_);
    if (position <= head_) {
      return position;
    }
    if (position >= beforeLength_ - tail_) {
      return position - beforeLength_ + afterLength_;
    }
    return std::min(position, afterLength_ - tail_);
  }

 private:
  int beforeLength_;
  int afterLength_;
  int head_ = 0;
  int tail_ = 0;
};

}  // namespace

void refillText(QLineEdit& box, const QString& text, bool sameRecord) {
  const QString before = box.text();
  if (sameRecord && before == text) {
    return;
  }
  if (!sameRecord) {
    box.setText(text);
    return;
  }
  const int cursor = box.cursorPosition();
  int anchor = cursor;
  if (box.hasSelectedText()) {
    const int start = box.selectionStart();
    anchor = start == cursor ? box.selectionEnd() : start;
  }
  const PositionMap map(before, text);
  box.setText(text);
  if (anchor != cursor) {
    box.setSelection(map(anchor), map(cursor) - map(anchor));
  } else {
    box.setCursorPosition(map(cursor));
  }
}

void refillText(QPlainTextEdit& box, const QString& text, bool sameRecord) {
  const QString before = box.toPlainText();
  if (sameRecord && before == text) {
    return;
  }
  if (!sameRecord) {
    box.setPlainText(text);
    return;
  }
  // Taken as numbers: a cursor kept across setPlainText would follow the
  // text out and in again.
  const int anchor = box.textCursor().anchor();
  const int position = box.textCursor().position();
  const int scrolled = box.verticalScrollBar()->value();
  const PositionMap map(before, text);
  box.setPlainText(text);
  QTextCursor cursor(box.document());
  cursor.setPosition(map(anchor));
  cursor.setPosition(map(position), QTextCursor::KeepAnchor);
  box.setTextCursor(cursor);
  box.verticalScrollBar()->setValue(scrolled);
}

}  // namespace hvx
