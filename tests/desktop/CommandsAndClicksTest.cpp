// What the user sees is what a command or a click acts on, on a real desktop:
// a hot key after a value typed into a box not yet left, a click into the
// inactive settings window after the main window moved its selection, a
// click into an inactive matrix and the key after it, the first click on a
// list of an inactive window. Each runs without and with a window manager.
#include "DesktopFixture.h"

#include "main_window/ChannelTypeRules.h"
#include "model/ChannelFields.h"
#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "model/FunctionTypes.h"
#include "settings/Bindings.h"
#include "settings/ChannelMatrix.h"
#include "settings/ChannelPage.h"
#include "storage/ProjectFile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

namespace hvx::test {
namespace {

class CommandsAndClicks : public DesktopTest {
 protected:
  // The page of channel ch, open and active after a click on its tile.
  void openPageOf(int ch) {
    x.click(main->Image1(ch));
    ASSERT_TRUE(waitUntil(
        [&] {
          return options->isActiveWindow() && options->channelPage() != nullptr &&
                 options->channelPage()->channel() == ch;
        },
        "the settings window shows the channel"));
    settle();
  }

  // Presses `keys`, a save command's hot key, answers its file dialog with a
  // file of the test, waits for the save and reads that file back.
  Project saveByKey(const QString& keys) {
    const QString path = lockFolder.path() + QStringLiteral("/typed.x16");
    dialogs.file(path);
    x.key(keys);
    Project saved;
    if (!waitUntil([&] { return dialogs.allAnswersUsed() && !project.Modified; }, "the project is saved")) {
      return saved;
    }
    settle();
    Project fresh;
    NewProject_Defaults(fresh, context.clock);
    EXPECT_TRUE(LoadProjectFile(path, fresh, saved, settings).ok());
    return saved;
  }
};

// A1's range maximum: a click, 45 typed, Ctrl+S at once. The saved file
// holds 45, as the box shows.
TEST_F(CommandsAndClicks, CtrlSSavesTheValueTypedIntoABoxNotYetLeft) {
  main->SetChannelType(0, Vantrel_GeneralSensor);
  ASSERT_NO_FATAL_FAILURE(openPageOf(0));
  auto* maximum = options->channelPage()->table().get<QLineEdit>(QStringLiteral("Txt_Vantrel_2"));
  x.click(maximum);
  settle();
  x.type(QStringLiteral("45"));
  ASSERT_TRUE(waitUntil([&] { return maximum->text() == QLatin1String("45"); }, "the box shows 45"));

  const Project saved = saveByKey(QStringLiteral("ctrl+s"));
  EXPECT_EQ(maximum->text(), QStringLiteral("45.0"));
  EXPECT_EQ(Byte3toStr(saved, 0, field::Vantrel::RangeMax), QStringLiteral("45.0"));
}

// A1 and A2 are timers and A1's page is open. In the main window Right moves
// the selection to A2; a click on the impulser option of the inactive
// settings window makes A2 the impulser, the one the page shows.
TEST_F(CommandsAndClicks, AClickAfterTheSelectionMovedActsOnTheChannelShown) {
  main->SetChannelType(0, Timer_NoPulse);
  main->SetChannelType(1, Timer_NoPulse);
  ASSERT_NO_FATAL_FAILURE(openPageOf(0));
  QWidget* impulser = options->channelPage()->table().widget(QStringLiteral("O_TimerMode_1"));
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  x.key(QStringLiteral("Right"));
  ASSERT_TRUE(waitUntil([&] { return options->channelPage()->channel() == 1; }, "the page shows A2"));
  EXPECT_TRUE(options->windowTitle().startsWith(QStringLiteral("A2 ")));
  EXPECT_TRUE(main->isActiveWindow());

  x.click(impulser, QPoint(6, impulser->height() / 2));
  ASSERT_TRUE(waitUntil([&] { return project.funcType(1) == Timer_Impulser; }, "A2 is the impulser"));
  settle();
  EXPECT_EQ(project.funcType(0), Timer_NoPulse);
  EXPECT_EQ(options->channelPage()->channel(), 1);
}

// B1 is a master; its page waits behind the main window. A click on cell D3
// changes it and puts the cursor there; the key 1 then sets D3 On and moves
// on. Cell A1 stays as it was.
TEST_F(CommandsAndClicks, AClickIntoAnInactiveMatrixTakesTheKeyAfterIt) {
  constexpr int kB1 = 8;
  constexpr int kD3 = 26;
  main->SetChannelType(kB1, Master);
  ASSERT_NO_FATAL_FAILURE(openPageOf(kB1));
  ChannelMatrix* matrix = options->channelPage()->I_Master();
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  const int a1 = GetMaster(project, 0, kB1);
  const int d3 = GetMaster(project, kD3, kB1);

  x.click(matrix, matrix->cellRect(kD3).center());
  ASSERT_TRUE(waitUntil([&] { return GetMaster(project, kD3, kB1) != d3; }, "the click changed D3"));
  ASSERT_TRUE(waitUntil([&] { return options->isActiveWindow(); }, "the settings window is active"));
  settle();
  EXPECT_EQ(project.CurMatrixCell, kD3);
  x.key(QStringLiteral("1"));
  ASSERT_TRUE(waitUntil([&] { return project.CurMatrixCell == kD3 + 1; }, "the cursor moved on"));
  EXPECT_EQ(GetMaster(project, kD3, kB1), 2);
  EXPECT_EQ(GetMaster(project, 0, kB1), a1);
}

// The advanced page waits behind the main window. The first click on its
// multiplexer list opens the list, and it stays open as the window comes
// forward; Down and Enter then choose in it.
TEST_F(CommandsAndClicks, TheFirstClickOnAListOfAnInactiveWindowOpensIt) {
  main->widgets().Menu_Edit_Advanced->trigger();
  BindingTable* page = options->pageTable(F_options::Page::Advanced);
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  auto* mux = qobject_cast<QComboBox*>(page->widget(QStringLiteral("Combo_MuxCount")));
  x.click(mux);
  ASSERT_TRUE(waitUntil([&] { return mux->view()->isVisible(); }, "the list is open"));
  settle();
  ASSERT_TRUE(mux->view()->isVisible()) << "the window's activation closed the list";
  x.key(QStringLiteral("Down Return"));
  EXPECT_TRUE(
      waitUntil([&] { return project.GeneralSettings[gs::MuxCount] == 1; }, "the keys chose 2 inputs"));
}

// In German, Strg+U is Save As. The X desktop's text boxes take Ctrl+U for
// their own (delete the whole line): typed into A2's description, "Halle"
// must stay, and Save As must run at the first press.
TEST_F(CommandsAndClicks, TheGermanSaveAsKeyInADescriptionSavesAndKeepsTheText) {
  main->widgets().Menu_View_Sprog[1]->trigger();
  ASSERT_EQ(main->widgets().M_File_SaveAs->shortcuts().value(0), QKeySequence(Qt::CTRL | Qt::Key_U));
  ASSERT_NO_FATAL_FAILURE(openPageOf(1));
  auto* description = options->findChild<QLineEdit*>(QStringLiteral("Txt_Beskriv_0"));
  ASSERT_NE(description, nullptr);
  x.click(description);
  ASSERT_TRUE(waitUntil([&] { return description->hasFocus(); }, "the description has the focus"));
  x.type(QStringLiteral("Halle"));
  ASSERT_TRUE(waitUntil([&] { return description->text() == QLatin1String("Halle"); },
                        "the description reads Halle"));

  const Project saved = saveByKey(QStringLiteral("ctrl+u"));
  EXPECT_EQ(description->text(), QStringLiteral("Halle"));
  EXPECT_EQ(saved.ChannelDescription[1], QStringLiteral("Halle"));
}

}  // namespace
}  // namespace hvx::test
