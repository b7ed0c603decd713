#include "widgets/QtDialogs.h"

#include "widgets/F_RW_deviceno.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>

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
// Nor is a Yes/No question to be closed or minimised by the window manager.
// Its flags ask for a title bar without those buttons; window managers that
// read the Motif hints drop them, but openbox keeps both on every window with
// a title bar. Its close box then does nothing (closeEvent), and its minimise
// would hide the main window with the question, which without a task bar
// leaves a program that looks frozen: the question comes straight back. It
// keeps its title bar, so the user can still move it off what he must read.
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
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    if (!dismissable_ && event->type() == QEvent::WindowStateChange && isMinimized()) {
      // Not inside the state change itself: the window manager finishes it first.
      QTimer::singleShot(0, this, [this] {
        if (parentWidget() != nullptr && parentWidget()->window()->isMinimized()) {
          parentWidget()->window()->showNormal();
        }
        showNormal();
        raise();
        activateWindow();
      });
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

KeyboardBack::KeyboardBack(QWidget* fallback) : from_(QApplication::activeWindow()) {
  if (from_ == nullptr && fallback != nullptr) {
    from_ = fallback->window();
  }
}

KeyboardBack::~KeyboardBack() {
  if (from_ != nullptr && from_->isVisible() && !from_->isMinimized()) {
    from_->activateWindow();
  }
}

int QtDialogs::showMessage(const QString& text, int style, const QString& title) {
  const KeyboardBack back(parent_);
  ClassicMessageBox box(style, title.isEmpty() ? defaultMsgTitle() : title, text, parent_);
  switch (msg::buttonsOf(style)) {
    case msg::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case msg::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case msg::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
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
  const KeyboardBack back(parent_);
  const QString path = QFileDialog::getOpenFileName(parent_, request.title, request.start,
                                                    qtFilterFromClassic(request.filter));
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return path;
}

std::optional<QString> QtDialogs::SaveFile(const FileDialogRequest& request) {
  const KeyboardBack back(parent_);
  const QString path = QFileDialog::getSaveFileName(parent_, request.title, request.start,
                                                    qtFilterFromClassic(request.filter));
  if (path.isEmpty()) {
    return std::nullopt;
  }
  return path;
}

bool QtDialogs::PrintDialog(QPrinter& printer, const QString& title) {
  const KeyboardBack back(parent_);
  QPrintDialog dialog(&printer, parent_);
  dialog.setWindowTitle(title);
  return dialog.exec() == QDialog::Accepted;
}

DeviceNumberAnswer QtDialogs::DeviceNumber(const DeviceNumberRequest& request) {
  return askDeviceNumber(request, parent_);
}

}  // namespace hvx
