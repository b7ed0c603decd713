// How the main window's openers bring the settings and tools windows up to
// date: by activating them where the window builds its own page, by
// rebuilding them where the language changes.
#include "WindowCommandsFixture.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace hvx::test {
namespace {

class WindowActivationTest : public WindowCommandsTest {};

// An open settings or tools window builds its page on activation: an opener
// that only brought it forward left the page it showed before.
TEST_F(WindowActivationTest, OpenersActivateAnOpenWindowSoItShowsTheNewPage) {
  window->show();
  options->show();
  tools->show();
  struct Case {
    std::function<void()> open;
    QWidget *target;
    const char *title;
  };
  const Case cases[] = {
      {[this] { QTest::mouseClick(window->Image1(10), Qt::LeftButton); },
       options.get(), "B3"},
      {[this] { window->M_Help_About->trigger(); }, options.get(), "About"},
      {[this] { window->M_Help_Generator->trigger(); }, tools.get(),
       "Firmware"},
  };
  for (const Case &c : cases) {
    // The user comes from the main window, as with a menu or a tile.
    window->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    options->setWindowTitle(QStringLiteral("before"));
    tools->setWindowTitle(QStringLiteral("before"));
    c.open();
    for (int pass = 0; pass < 5; ++pass) {
      QApplication::processEvents();
    }
    EXPECT_TRUE(c.target->isActiveWindow()) << c.title;
    EXPECT_TRUE(
        c.target->windowTitle().startsWith(QString::fromLatin1(c.title)))
        << c.title << ": " << c.target->windowTitle().toStdString();
  }
}

// Openers that build their page themselves leave the keyboard with the main
// window: a key typed right after New or a settings entry still reaches the
// grid and the File menu's shortcuts.
TEST_F(WindowActivationTest, OpenersThatBuildTheirPageKeepTheMainWindowActive) {
  window->show();
  options->show();
  tools->show();
  QAction *F_main::*const entries[] = {&F_main::M_File_New,
                                       &F_main::Menu_Edit_Basic_Setup,
                                       &F_main::Menu_Edit_Holiday_setup};
  for (QAction *F_main::*entry : entries) {
    window->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    (window.get()->*entry)->trigger();
    for (int pass = 0; pass < 5; ++pass) {
      QApplication::processEvents();
    }
    EXPECT_TRUE(window->isActiveWindow())
        << (window.get()->*entry)->objectName().toStdString();
  }
}

TEST_F(WindowActivationTest, LanguageChoiceRedrawsAnOpenToolsPage) {
  writeBytes(QStringLiteral("Dansk.dat"),
             "330,\"xx15-0100\"\r\n331,\"Dansk\"\r\n14,\"Helligdage\"\r\n");
  writeBytes(QStringLiteral("Dan_hlp.dat"), "10,\"Generel hjaelp\"\r\n");
  program.LanguagePaths[2] = path(QStringLiteral("Dansk.dat"));
  window->Menu_Edit_Holiday_setup->trigger();
  ASSERT_EQ(tools->windowTitle(), QStringLiteral("Holidays"));

  window->Menu_View_Sprog[2]->trigger();

  EXPECT_EQ(program.CurLanguage, 2);
  EXPECT_EQ(tools->Tag, QStringLiteral("Holiday"));
  EXPECT_EQ(tools->windowTitle(), QStringLiteral("Helligdage"));
}

} // namespace
} // namespace hvx::test
