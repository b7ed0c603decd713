/*
 * Builds a fixed-size modal dialog that lists device numbers 1 to 32 under a caption, with Ok and
 * Cancel buttons, and reports which number was chosen and how the dialog ended. `prepare` sets the
 * title, puts Tag at "0" and preselects the answering address. Picking an entry replaces that
 * address, Ok sets Tag "1", and Cancel, Escape or the close box set "2". `askDeviceNumber` runs
 * these steps in order and returns both values.
 */
#include "widgets/F_RW_deviceno.h"

#include "platform/Twips.h"
#include "widgets/QtDialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace hvx {
namespace {

constexpr int kHighestDevice = 32;

}  // namespace

F_RW_deviceno::F_RW_deviceno(const QString& label, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_RW_deviceno"));
  setModal(true);
  setFixedSize(twips(3000), twips(1500));

  Label2 = new QLabel(label, this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(twips(120), twips(150), twips(1400), twips(300));

  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setGeometry(twips(1560), twips(120), twips(1200), twips(330));
  for (int n = 1; n <= kHighestDevice; ++n) {
    Combo1->addItem(QString::number(n));
  }
  Combo1->setPlaceholderText(QStringLiteral("----"));
  // With no entry current, the list shows the "----" placeholder until `prepare` selects one.
  Combo1->setCurrentIndex(-1);
  connect(Combo1, &QComboBox::activated, this, &F_RW_deviceno::Combo1_Click);

  Command1 = new QPushButton(QStringLiteral("Ok"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(twips(240), twips(750), twips(1100), twips(420));
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, &F_RW_deviceno::Command1_Click);

  Command2 = new QPushButton(QStringLiteral("Cancel"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(twips(1660), twips(750), twips(1100), twips(420));
  connect(Command2, &QPushButton::clicked, this, &F_RW_deviceno::reject);

  // Tag reads "cancelled" until `prepare` runs.
  Tag = QStringLiteral("2");
}

void F_RW_deviceno::prepare(const QString& caption, int replyAddress) {
  setWindowTitle(caption);
  Tag = QStringLiteral("0");
  // The answering address is what the list shows; the transfer goes there
  // unless the user picks another entry.
  requestAddress_ = replyAddress;
  // An address outside 1..32 gives index -1, so the placeholder shows while `requestAddress_`
  // still holds that address.
  const int index = Combo1->findText(QString::number(replyAddress));
  Combo1->setCurrentIndex(index);
}

void F_RW_deviceno::Combo1_Click(int index) {
  // Entry n-1 holds the number n, so index 4 gives device 5; any other index leaves the address
  // unchanged.
  if (index >= 0 && index < kHighestDevice) {
    requestAddress_ = index + 1;
  }
}

void F_RW_deviceno::Command1_Click() {
  Tag = QStringLiteral("1");
  done(QDialog::Accepted);
}

void F_RW_deviceno::reject() {
  Tag = QStringLiteral("2");
  QDialog::reject();
}

void F_RW_deviceno::closeEvent(QCloseEvent* event) {
  Tag = QStringLiteral("2");
  QDialog::closeEvent(event);
}

DeviceNumberAnswer askDeviceNumber(const DeviceNumberRequest& request, QWidget* parent) {
  const KeyboardBack back(parent);
  F_RW_deviceno dialog(request.label, parent);
  dialog.prepare(request.caption, request.replyAddress);
  dialog.exec();
  // Tag converts to 1 for Ok or 2 for cancelled.
  return {dialog.tag().toInt(), dialog.RequestAddress()};
}

}  // namespace hvx
