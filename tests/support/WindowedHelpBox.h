#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace hvx::test {

// A help box that is a real window: it takes the activation from the window
// F1 was pressed in while it is open, as the message box does.
class WindowedHelpBox final : public Dialogs {
 public:
  void Beep() override {}
  std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
  QStringList shown;

 protected:
  int showMessage(const QString& text, int, const QString&) override {
    shown << text;
    QWidget box;
    box.resize(120, 60);
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    box.close();
    return msg::Ok;
  }
};

}  // namespace hvx::test
