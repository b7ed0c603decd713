#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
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
// Yes/No question ignores both, where QMessageBox would take them for No.
//
// Nor does a Yes/No question offer a close or minimise button. Window
// managers that read the Motif hints would drop them from the window's flags
// alone, but openbox keeps both on every window with a title bar, and its
// minimise hides the main window with the question, which without a task bar
// leaves a program that looks frozen. So the question comes without the
// window manager's frame and draws its own border.
class ClassicMessageBox final : public QMessageBox {
 public:
  ClassicMessageBox(int style, const QString& title, const QString& text, QWidget* parent)
      : QMessageBox(iconFor(style), title, text, QMessageBox::NoButton, parent),
        dismissable_(msg::dismissAnswer(style).has_value()) {
    if (!dismissable_) {
      setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QMessageBox::paintEvent(event);
    if (!dismissable_) {
      QPainter painter(this);
      painter.setPen(palette().color(QPalette::Dark));
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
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
