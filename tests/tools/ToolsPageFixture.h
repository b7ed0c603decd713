#pragma once

// A tools window on a fresh project with the English texts, shown and active
// so that focus and key events reach its boxes as they do for a user.

#include "model/Encodings.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "texts/Language.h"
#include "tools/F_Tools.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace hvx::test {

inline const QString kLanguageDir = QStringLiteral(HVX_SOURCE_DIR "/assets/Language");

class ToolsPageFixture : public ::testing::Test {
 protected:
  ToolsPageFixture() {
    NewProject_Defaults(project, context.clock);
    loadLanguage(0, QStringLiteral("English.dat"));
  }

  // Loads a shipped language file and its help file into slot `slot`.
  void loadLanguage(int slot, const QString& file) {
    program.LanguagePaths[slot] = kLanguageDir + QLatin1Char('/') + file;
    ASSERT_TRUE(LoadLanguageFile(program, settings, slot, TextFileKind::Language, kLastText).ok);
    ASSERT_TRUE(LoadLanguageFile(program, settings, slot, TextFileKind::Help, kLastHelp).ok);
  }

  using Page = F_Tools::Page;

  // Shows the window on `page`, active, as the menu commands open it.
  void open(Page page) {
    tools.selectPage(page);
    tools.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    tools.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tools));
    tools.Update_Tools_Form_elements(true);
  }

  // Gives `box` the focus as a click or Tab would (the next digit replaces).
  void focus(QWidget* box) {
    if (box->hasFocus()) {
      box->clearFocus();
    }
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
  }

  // Keys typed into the focused box.
  static void type(QWidget* box, const char* keys) { QTest::keyClicks(box, QString::fromLatin1(keys)); }
  static void press(QWidget* box, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(box, key, mods);
  }

  TempSettings temp;
  Project project;
  ProgramState program;
  FocusSession focusSession;
  ScriptedDialogs dialogs;
  SettingsStore settings;
  AppContext context{project, program, focusSession, dialogs, settings, QStringLiteral("/tmp")};
  F_Tools tools{context};
};

}  // namespace hvx::test
