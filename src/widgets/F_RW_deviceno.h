#pragma once

#include "platform/Dialogs.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace hvx {

// The device number dialog's controls by their design names; tests reach
// them through F_RW_deviceno::widgets().
struct F_RW_devicenoWidgets {
  QLabel* Label2 = nullptr;
  QComboBox* Combo1 = nullptr;      // "1" .. "32"
  QPushButton* Command1 = nullptr;  // Ok
  QPushButton* Command2 = nullptr;  // Cancel
};

// The device number dialog, asked before a transfer when the controller that
// answers is the forwarding controller at address 32: the user picks the
// device behind it. The answer travels in Tag ("1" Ok, "2" cancelled); the
// chosen number in RequestAddress(), 32 until the user picks an entry.
class F_RW_deviceno : public QDialog, private F_RW_devicenoWidgets {
  Q_OBJECT

 public:
  // `label` is the caption of the list, in the user's language.
  explicit F_RW_deviceno(const QString& label, QWidget* parent = nullptr);

  // Caption, the number shown at first (the answering address) and Tag "0"
  // while the dialog is open.
  void prepare(const QString& caption, int replyAddress);
  int RequestAddress() const { return requestAddress_; }

  // The answer: "1" Ok, "2" cancelled, "0" while the dialog is open.
  const QString& tag() const { return Tag; }

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const F_RW_devicenoWidgets& widgets() const { return *this; }

 public slots:
  // Escape, the close box and Cancel all answer "cancelled".
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Combo1_Click(int index);
  void Command1_Click();

  QString Tag;
  int requestAddress_ = 32;
};

// Shows the dialog modally and returns the answer (QtDialogs::DeviceNumber).
DeviceNumberAnswer askDeviceNumber(const DeviceNumberRequest& request, QWidget* parent);

}  // namespace hvx
