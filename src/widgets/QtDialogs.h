#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace hvx {

// Gives the keyboard back, when it goes, to the window that was active when
// it was made (or to `fallback`'s window when none was): every dialog of the
// program lives inside one. Without a window manager nobody else does: X
// leaves its focus on the root window when a dialog closes, where the
// program's hot keys are dead while keys typed with the pointer over a window
// still reach whatever control that window last gave the focus to.
class KeyboardBack {
 public:
  explicit KeyboardBack(QWidget* fallback);
  ~KeyboardBack();
  KeyboardBack(const KeyboardBack&) = delete;
  KeyboardBack& operator=(const KeyboardBack&) = delete;

 private:
  QPointer<QWidget> from_;
};

// The real dialogs: QMessageBox, QFileDialog, QPrintDialog, the device
// number dialog (F_RW_deviceno) and the desktop's beep. Each gives the
// keyboard back to the window it was opened from when it closes
// (KeyboardBack).
class QtDialogs final : public Dialogs {
 public:
  void Beep() override;
  std::optional<QString> OpenFile(const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(const FileDialogRequest& request) override;
  bool PrintDialog(QPrinter& printer, const QString& title) override;
  DeviceNumberAnswer DeviceNumber(const DeviceNumberRequest& request) override;
  void setParentWidget(QWidget* parent) override { parent_ = parent; }

 private:
  int showMessage(const QString& text, int style, const QString& title) override;
  QPointer<QWidget> parent_;
};

}  // namespace hvx
