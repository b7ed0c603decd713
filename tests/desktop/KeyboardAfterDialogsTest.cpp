// The keyboard after a dialog of the program. Without a window manager
// nobody gives it back when a dialog closes: X leaves it on the root window,
// where the main window's hot keys are dead. The program gives it back to
// the window the dialog was opened from, with or without a window manager,
// and a box it was only lent to (F1) goes on where the user stopped.
#include "DesktopFixture.h"

#include "main_window/F_main.h"
#include "tools/F_Tools.h"
#include "tools/LogicPage.h"
#include "widgets/QtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace hvx::test {
namespace {

using KeyboardAfterADialog = DesktopTest;

// Ctrl+O, the open dialog, Escape: the main window has the keyboard again,
// and Ctrl+L opens the logic page from it.
TEST_F(KeyboardAfterADialog, AHotKeyWorksInTheMainWindowAfterAFileDialogClosedByEscape) {
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  QtDialogs real;
  real.setParentWidget(main);
  dialogs.realFileDialogs = &real;

  // The dialog runs its own event loop: the scenario inside it is started
  // from there, once the dialog is up.
  bool escaped = false;
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, qApp, [&] {
    QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return;
    }
    watch.stop();
    if (waitUntil([&] { return dialog.isNull() || (dialog->isVisible() && dialog->isActiveWindow()); },
                  "the file dialog is up and active")) {
      settle();
      x.key(QStringLiteral("Escape"));
      waitUntil([&] { return dialog.isNull() || !dialog->isVisible(); }, "Escape closes the file dialog");
    }
    if (dialog != nullptr && dialog->isVisible()) {
      dialog->reject();  // the test fails, it does not hang
    }
    escaped = true;
  });
  watch.start();

  x.key(QStringLiteral("ctrl+o"));
  ASSERT_TRUE(waitUntil([&] { return escaped && QApplication::activeModalWidget() == nullptr; },
                        "the open dialog came and went"));
  settle();
  EXPECT_EQ(dialogs.fileRequests.size(), 1U);
  EXPECT_TRUE(main->isActiveWindow());

  x.key(QStringLiteral("ctrl+l"));
  ASSERT_TRUE(waitUntil([&] { return tools->isActiveWindow() && tools->page() == F_Tools::Page::Logic; },
                        "Ctrl+L opened the logic page"));
  settle();
}

// F1 in the middle of the logic notes: the help box takes the keyboard and
// gives it back, and the next letter goes on where the user stopped. Asking
// for help leaves the box as it was (the quote stays until the box is left).
TEST_F(KeyboardAfterADialog, F1InTheMiddleOfTheLogicNotesKeepsTheTextAndTheCursor) {
  dialogs.boxesTakeTheKeyboard = true;
  main->widgets().Menu_Edit_Logic_Setup->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tools, 20000));
  settle();
  QPlainTextEdit* notes = tools->logicPage()->widgets().T_LogicDescription;
  x.click(notes);
  ASSERT_TRUE(waitUntil([&] { return notes->hasFocus(); }, "the notes have the focus"));
  settle();
  x.type(QStringLiteral("Pump \"A"));
  ASSERT_TRUE(waitUntil([&] { return notes->toPlainText() == QLatin1String("Pump \"A"); },
                        "the notes read Pump \"A"));

  dialogs.answer(msg::Ok);
  x.key(QStringLiteral("F1"));
  ASSERT_TRUE(
      waitUntil([&] { return dialogs.boxes.size() == 1 && tools->isActiveWindow() && notes->hasFocus(); },
                "the help came and the keyboard is back in the notes"));
  settle();
  x.type(QStringLiteral("1"));
  ASSERT_TRUE(waitUntil([&] { return notes->toPlainText() != QLatin1String("Pump \"A"); }, "the 1 arrived"));
  settle();
  EXPECT_EQ(notes->toPlainText(), QStringLiteral("Pump \"A1"));
  EXPECT_EQ(project.GroupTexts[project.CurLogicBlock], QStringLiteral("Pump \"A1"));

  x.key(QStringLiteral("Tab"));
  ASSERT_TRUE(waitUntil([&] { return !notes->hasFocus(); }, "Tab leaves the notes"));
  settle();
  EXPECT_EQ(project.GroupTexts[project.CurLogicBlock], QStringLiteral("Pump 'A1"));
}

}  // namespace
}  // namespace hvx::test
