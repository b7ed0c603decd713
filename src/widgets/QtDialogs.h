#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace hvx {

// The real dialogs: QMessageBox, QFileDialog, QPrintDialog, the device
// number dialog (F_RW_deviceno) and the desktop's beep.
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
