#pragma once

#include <QPlainTextEdit>

namespace hvx {

// A multi-line description box with a length limit, as a line edit's maximum
// length works: a key, a paste, a drop or an input method's text that would
// make the text longer than the limit is refused (a paste or drop gives only
// what fits), never taken at the cost of the text's end. A line break counts
// as one character, as the stored text holds it. A longer text set by the
// program (a file may hold one) is shown whole and can only be shortened.
class LimitedTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  LimitedTextEdit(int maxLength, QWidget* parent = nullptr);

  int maxLength() const { return maxLength_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // How many characters may still come in place of the selection.
  int room() const;

  int maxLength_;
};

}  // namespace hvx
