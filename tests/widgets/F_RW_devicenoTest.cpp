/*
 * Tests the device number dialog. prepare sets the title and fills the list with 1 up to the given
 * count, choosing the last entry. The result travels as a string in tag(): "0" once prepared, "1"
 * after Ok and "2" otherwise, while RequestAddress() reads the chosen entry. A table drives each
 * way of leaving the shown dialog, and a last test reaches the dialog through
 * QtDialogs::DeviceNumber, answering from a timer inside the modal loop.
 */
#include "widgets/F_RW_deviceno.h"

#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace hvx {
namespace {

class DeviceNumberDialogTest : public ::testing::Test {
 protected:
  const QString label = QStringLiteral("Device no.");
};

TEST_F(DeviceNumberDialogTest, ShowsTheAnsweringAddressAndTheNumbers1To32) {
  F_RW_deviceno dialog(label);
  EXPECT_EQ(dialog.tag(), QStringLiteral("2")) << "loading answers cancelled";
  dialog.prepare(QStringLiteral("Write"), 32);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Write"));
  EXPECT_EQ(dialog.widgets().Label2->text(), QStringLiteral("Device no."));
  EXPECT_EQ(dialog.tag(), QStringLiteral("0"));
  ASSERT_EQ(dialog.widgets().Combo1->count(), 32);
  EXPECT_EQ(dialog.widgets().Combo1->itemText(0), QStringLiteral("1"));
  EXPECT_EQ(dialog.widgets().Combo1->itemText(31), QStringLiteral("32"));
  EXPECT_EQ(dialog.widgets().Combo1->currentText(), QStringLiteral("32"));
  EXPECT_EQ(dialog.RequestAddress(), 32);
  EXPECT_EQ(dialog.widgets().Command1->text(), QStringLiteral("Ok"));
  EXPECT_EQ(dialog.widgets().Command2->text(), QStringLiteral("Cancel"));
}

// Each way the user leaves the dialog, after picking an entry or not.
TEST_F(DeviceNumberDialogTest, TheAnswerTravelsInTheTag) {
  struct Case {
    const char* what;
    const char* typed;  // keys typed into the list first; empty: no choice
    std::function<void(F_RW_deviceno&)> leave;
    QString tag;
    int address;
  };
  // Cancel and Escape keep the typed number in RequestAddress, so only the tag tells them from Ok;
  // with nothing typed, the address stays at the preselected 32.
  const Case cases[] = {
      {"Ok after choosing 7", "7",
       [](F_RW_deviceno& d) { QTest::mouseClick(d.widgets().Command1, Qt::LeftButton); }, QStringLiteral("1"),
       7},
      {"Ok without a choice", "",
       [](F_RW_deviceno& d) { QTest::mouseClick(d.widgets().Command1, Qt::LeftButton); }, QStringLiteral("1"),
       32},
      {"Cancel", "12", [](F_RW_deviceno& d) { QTest::mouseClick(d.widgets().Command2, Qt::LeftButton); },
       QStringLiteral("2"), 12},
      {"Escape", "3", [](F_RW_deviceno& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QStringLiteral("2"), 3},
      {"the close box", "", [](F_RW_deviceno& d) { d.close(); }, QStringLiteral("2"), 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    F_RW_deviceno dialog(label);
    dialog.prepare(QStringLiteral("Read"), 32);
    dialog.show();
    if (*c.typed != '\0') {
      // Typing into the list picks the entry whose text begins with the keys. It is checked at
      // once, so a wrong start shows here and not as a wrong address.
      QTest::keyClicks(dialog.widgets().Combo1, QString::fromLatin1(c.typed));
      EXPECT_EQ(dialog.widgets().Combo1->currentText(), QString::fromLatin1(c.typed));
    }
    c.leave(dialog);
    EXPECT_EQ(dialog.tag(), c.tag);
    EXPECT_EQ(dialog.RequestAddress(), c.address);
    EXPECT_FALSE(dialog.isVisible());
  }
}

// The dialog layer's device number dialog is this dialog, shown modally.
TEST_F(DeviceNumberDialogTest, TheDialogLayerWaitsForTheModalAnswer) {
  QWidget parent;
  QtDialogs dialogs;
  dialogs.setParentWidget(&parent);
  // Answered from inside the dialog's own event loop: pick 9 by the list's
  // arrow keys, then Ok.
  QTimer::singleShot(0, [this] {
    auto* dialog = qobject_cast<F_RW_deviceno*>(QApplication::activeModalWidget());
    // A failed ASSERT here returns only from the lambda, leaving the dialog open for the fallback
    // timer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Write"));
    EXPECT_EQ(dialog->widgets().Label2->text(), label);
    EXPECT_EQ(dialog->widgets().Combo1->currentText(), QStringLiteral("32"));
    dialog->widgets().Combo1->setFocus();
    // Typing 8 picks entry 8, and Down moves on to 9, the address expected.
    QTest::keyClicks(dialog->widgets().Combo1, QStringLiteral("8"));
    QTest::keyClick(dialog->widgets().Combo1, Qt::Key_Down);
    QTest::mouseClick(dialog->widgets().Command1, Qt::LeftButton);
  });
  // Should the answer above fail, the dialog still goes.
  QTimer::singleShot(3000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  // The request carries title, label and entry count; the answer's tag is an int here, 1 for Ok.
  const DeviceNumberAnswer answer = dialogs.DeviceNumber({QStringLiteral("Write"), label, 32});
  EXPECT_EQ(answer.tag, 1);
  EXPECT_EQ(answer.address, 9);
}

}  // namespace
}  // namespace hvx
