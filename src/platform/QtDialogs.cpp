/*
 * Puts Qt's message box, beep, file dialogs and print dialog behind the program's own message
 * style codes and answers, each window parented to parent_. showMessage splits a style into an
 * icon and a button set, runs the box modally, and turns Qt's button back into a msg answer. The
 * file dialogs turn the classic filter into Qt's form with qtFilterFromClassic and return nothing
 * when no path comes back.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace hvx {
namespace {

// A style whose icon is none of the four listed gets no icon at all.
QMessageBox::Icon iconFor(int style) {
  switch (msg::iconOf(style)) {
    case msg::Critical: return QMessageBox::Critical;
    case msg::Question: return QMessageBox::Question;
    case msg::Exclamation: return QMessageBox::Warning;
    case msg::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int QtDialogs::showMessage(const QString& text, int style, const QString& title) {
  // An empty title falls back to defaultMsgTitle(); NoButton here is replaced by the switch below.
  QMessageBox box(iconFor(style), title.isEmpty() ? defaultMsgTitle() : title, text,
                  QMessageBox::NoButton, parent_);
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
    // Any other button set, OkOnly included, gets a single Ok button.
    default:
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return msg::Ok;
    case QMessageBox::Yes: return msg::Yes;
    case QMessageBox::No: return msg::No;
    case QMessageBox::Cancel: return msg::Cancel;
    // Example: a YesNo style closed without a button gives a result none of the four cases match,
    // so the answer is msg::No.
    default:
      // Escape or the close box: the classic boxes answer Cancel where there is one.
      return msg::buttonsOf(style) == msg::YesNo ? msg::No
             : msg::buttonsOf(style) == msg::OkOnly ? msg::Ok
                                                    : msg::Cancel;
  }
}

void QtDialogs::Beep() { QApplication::beep(); }

// Qt gives an empty path when the dialog is cancelled; that becomes std::nullopt, so callers never
// take an empty string as a chosen file.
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

// The dialog writes the chosen settings into `printer`; the result is true only when the user
// accepted.
bool QtDialogs::PrintDialog(QPrinter& printer, const QString& title) {
  QPrintDialog dialog(&printer, parent_);
  dialog.setWindowTitle(title);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace hvx
