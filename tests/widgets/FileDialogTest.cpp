// The real save dialog of the dialog layer, driven by keys while it runs.

#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace hvx {
namespace {

// Choosing a filter in Qt's own save dialog puts the filter's suffix in place
// of the proposed name's. The all-files filter must leave the name as it is:
// "New.*" would be saved as a file of that name.
TEST(QtDialogs, TheAllFilesFilterKeepsTheProposedName) {
  QTemporaryDir folder;
  const QString proposed = folder.filePath(QStringLiteral("New.x16"));
  struct Choice {
    Qt::Key key;  // on the filter list
    const char* filter;
    const char* name;
  };
  const Choice choices[] = {
      {Qt::Key_End, "All(*.*)", "New.x16"},
      {Qt::Key_Down, "HVX (*.hvx)", "New.hvx"},
  };
  for (const Choice& choice : choices) {
    SCOPED_TRACE(choice.filter);
    QtDialogs dialogs;
    QString filterShown;
    QString nameShown;
    QTimer::singleShot(0, qApp, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (filters == nullptr || name == nullptr) {
        dialog->reject();
        FAIL() << "not Qt's own file dialog";
      }
      QTest::keyClick(filters, choice.key);
      filterShown = filters->currentText();
      nameShown = name->text();
      QTest::keyClick(name, Qt::Key_Return);
      if (dialog->isVisible()) {
        dialog->reject();
      }
    });
    const std::optional<QString> chosen = dialogs.SaveFile(
        {QStringLiteral("Save as..."),
         QStringLiteral("Marquel NG (*.x16)|*.x16|HVX (*.hvx)|*.hvx|All(*.*)|*.*"), proposed});
    EXPECT_TRUE(filterShown.startsWith(QLatin1String(choice.filter))) << filterShown.toStdString();
    EXPECT_EQ(nameShown.toStdString(), choice.name);
    EXPECT_EQ(chosen.value_or(QStringLiteral("(cancelled)")).toStdString(),
              folder.filePath(QLatin1String(choice.name)).toStdString());
  }
}

}  // namespace
}  // namespace hvx
