#include "widgets/TextRefill.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace hvx {

void refillText(QLineEdit& box, const QString& text, bool sameRecord) {
  if (sameRecord && box.text() == text) {
    return;
  }
  box.setText(text);
}

void refillText(QPlainTextEdit& box, const QString& text, bool sameRecord) {
  if (sameRecord && box.toPlainText() == text) {
    return;
  }
  box.setPlainText(text);
}

}  // namespace hvx
