#pragma once

#include "main_window/F_main.h"
#include "support/ProjectFixture.h"

#include <QApplication>
#include <QDateTime>

#include <memory>

namespace hvx::test {

// A new project with a few language texts and a main window on it. The
// window is built in SetUp, after a test's own fixture constructor; a test
// that changes the tables calls Update_Form_Elements, as the program does.
class MainWindowTest : public ProjectFixture {
 protected:
  MainWindowTest() : ProjectFixture(QDateTime(QDate(2024, 3, 4), QTime(10, 20, 30))) {
    for (int type = 0; type < 64; ++type) {
      program.Texts[100 + type] = QStringLiteral("Type%1").arg(type);
    }
    program.Texts[184] = QStringLiteral("Copy");
    program.Texts[185] = QStringLiteral("Paste");
    program.Texts[360] = QStringLiteral("Ctrl+");
    program.Texts[361] = QStringLiteral("Alt+");
    program.Texts[352] = QStringLiteral("C");
    program.Texts[353] = QStringLiteral("V");
  }

  // The window's key filter goes on the application as start-up puts it.
  void SetUp() override {
    window = std::make_unique<F_main>(context);
    qApp->installEventFilter(window->applicationKeyFilter());
  }

  // Gives channel ch a type straight in the tables, as a file would.
  void putType(int ch, int type) {
    project.ChannelParams[ch][0] = type;
    project.ChannelTypeBackup[ch] = static_cast<int16_t>(type);
  }

  int cur() const { return project.CurChannel; }

  std::unique_ptr<F_main> window;
};

}  // namespace hvx::test
