#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>

namespace hvx {
namespace {

QMessageBox::Icon iconFor(int style) {
  switch (msg::iconOf(style)) {
    case msg::Critical: return QMessageBox::Critical;
    case msg::Question: return QMessageBox::Question;
    case msg::Exclamation: return QMessageBox::Warning;
    case msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A message box that leaves Escape and the close box to dismissAnswer(): a
// Yes/No question offers no close box and ignores both, where QMessageBox
// would take them for No.
class ClassicMessageBox final : public QMessageBox {
 public:
  ClassicMessageBox(int style, const QString& title, const QString& text, QWidget* parent)
      : QMessageBox(iconFor(style), title, text, QMessageBox::NoButton, parent),
        dismissable_(msg::dismissAnswer(style).has_value()) {
    if (!dismissable_) {
      setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!dismissable_ && event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  // A button's answer closes the box without a close event; this one comes
  // from the window manager's close box (or Alt+F4).
  void closeEvent(QCloseEvent* event) override {
    if (!dismissable_) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  bool dismissable_;
};

}  // namespace

int QtDialogs::showMessage(const QString& text, int style, const QString& title) {
  ClassicMessageBox box(style, title.isEmpty() ? defaultMsgTitle() : title, text, parent_);
  switch (msg::buttonsOf(style)) {
    case msg::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case msg::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case msg::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return msg::Ok;
    case QMessageBox::Yes: return msg::Yes;
    case QMessageBox::No: return msg::No;
    case QMessageBox::Cancel: return msg::Cancel;
    default:
      // Escape or the close box (never on a Yes/No question).
      return msg::dismissAnswer(style).value_or(msg::Cancel);
  }
}

void QtDialogs::Beep() { QApplication::beep(); }

std::optional<QString> QtDialogs::OpenFile(const FileDialogRequest& request) {
  const QString path = QFileDialog::getOpenFileName(parent_, request.title, request.start,
                                                    qtFilterFromClassic(request.filter));
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return path;
}

std::optional<QString> QtDialogs::SaveFile(const FileDialogRequest& request) {
  const QString path = QFileDialog::getSaveFileName(parent_, request.title, request.start,
                                                    qtFilterFromClassic(request.filter));
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return path;
}

bool QtDialogs::PrintDialog(QPrinter& printer, const QString& title) {
  QPrintDialog dialog(&printer, parent_);
  dialog.setWindowTitle(title);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace hvx
