// The windows as start-up connects them: each request one window makes
// reaches the window it is meant for and does there what that window offers.
// The requests are raised here as their windows raise them; what leads a
// window to raise one is its own tests' matter.

#include "app/WindowWiring.h"
#include "main_window/ChannelTile.h"
#include "main_window/F_main.h"
#include "model/FunctionTypes.h"
#include "settings/ChannelPage.h"
#include "settings/F_options.h"
#include "support/ProjectFixture.h"
#include "tools/F_Tools.h"
#include "tools/LogicPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <functional>

namespace hvx {
namespace {

// Fills type texts and wires the three windows once, so that every case runs on connected windows.
class WindowWiringTest : public test::ProjectFixture {
 protected:
  WindowWiringTest() : ProjectFixture(QDateTime(QDate(2024, 3, 4), QTime(10, 20, 30))) {
    for (int type = 0; type < 64; ++type) {
      // Text entries 100 to 163 get "Type0" to "Type63": for example, Texts[109] is "Type9".
      program.Texts[100 + type] = QStringLiteral("Type%1").arg(type);
    }
    // The members are built before this body runs, so connectWindows gets fully built windows.
    connectWindows(main, options, tools);
  }

  // True only if every settings page frame and the logic page have enabled equal to !locked. With
  // locked set to true, any frame that is still enabled returns false.
  bool pagesLocked(bool locked) const {
    for (const QGroupBox* frame : options.pageFrames()) {
      if (frame->isEnabled() == locked) {
        return false;
      }
    }
    return tools.logicPage()->isEnabled() != locked;
  }

  F_main main{context};
  F_options options{context};
  F_Tools tools{context};
};

TEST_F(WindowWiringTest, EachRequestReachesItsWindow) {
  struct Case {
    const char* what;
    std::function<void()> ask;
    std::function<bool()> done;
  };
  // The cases run in order and share window state: a download starts, shows its device and then
  // ends over three cases.
  const Case cases[] = {
      // The settings window's pages.
      {"Ext.Ref. opens the links of the channel", [&] { emit options.channelLinksRequested(); },
       [&] { return tools.isVisible() && tools.page() == F_Tools::Page::Links; }},
      {"the keyboard goes back from the settings window",
       [&] {
         // The request is emitted only once the tools window is active; otherwise the main
         // window's activation would prove nothing.
         main.show();
         tools.activateWindow();
         if (QTest::qWaitForWindowActive(&tools)) {
           emit options.mainWindowFocusRequested();
         }
       },
       [&] { return QTest::qWaitForWindowActive(&main); }},
      {"the settings window closed gives the main window input and the keyboard",
       [&] {
         // The main window is disabled first, so that finding it enabled shows that closing the
         // settings window did it.
         main.setEnabled(false);
         options.show();
         options.activateWindow();
         if (QTest::qWaitForWindowActive(&options)) {
           options.close();
         }
       },
       [&] { return main.isEnabled() && QTest::qWaitForWindowActive(&main); }},

      // The tools window's pages.
      {"the keyboard goes back from the tools window",
       [&] {
         tools.activateWindow();
         if (QTest::qWaitForWindowActive(&tools)) {
           emit tools.mainWindowFocusRequested();
         }
       },
       [&] { return QTest::qWaitForWindowActive(&main); }},
      {"a firmware download holds the other windows and shows its progress",
       [&] { emit tools.firmwareTransferRunning(true); },
       [&] {
         // At its start the download's progress bar is visible at 0.
         return !main.isEnabled() && !options.isEnabled() &&
                main.widgets().ProgressBar1->isVisibleTo(&main) && main.widgets().ProgressBar1->value() == 0;
       }},
      {"the download's device shows under the grid",
       [&] { emit tools.firmwareTransferDevice(QStringLiteral("Writing to 7")); },
       [&] {
         return main.widgets().Lbl_RWdev->text() == QStringLiteral("Writing to 7") &&
                main.widgets().Lbl_RWdev->isVisibleTo(&main);
       }},
      {"the end of the download lets them go",
       [&] {
         // The device is cleared before the download ends, in the same order the firmware page
         // uses.
         emit tools.firmwareTransferDevice(QString());
         emit tools.firmwareTransferRunning(false);
       },
       [&] {
         return main.isEnabled() && options.isEnabled() && !main.widgets().ProgressBar1->isVisibleTo(&main) &&
                !main.widgets().Lbl_RWdev->isVisibleTo(&main);
       }},

      // The main window's commands.
      {"a menu opens a settings page", [&] { emit main.settingsPageRequested(F_options::Page::ComSetup); },
       [&] { return options.isVisible() && options.page() == F_options::Page::ComSetup; }},
      {"a tile opens a settings page on its list",
       [&] { emit main.settingsWindowRequested(F_options::Page::Advanced, QStringLiteral("Combo_Counter")); },
       [&] {
         // The named control holds focus inside the settings window.
         return options.page() == F_options::Page::Advanced && options.focusWidget() != nullptr &&
                options.focusWidget()->objectName() == QStringLiteral("Combo_Counter");
       }},
      {"a menu opens a tools page", [&] { emit main.toolsPageRequested(F_Tools::Page::Holiday); },
       [&] { return tools.isVisible() && tools.page() == F_Tools::Page::Holiday; }},
      {"the firmware page takes the settings window's place",
       [&] {
         // The settings window is moved off its place, so equal positions show that the tools
         // window took its place.
         options.move(options.pos() + QPoint(20, 30));
         emit main.firmwarePageRequested();
       },
       [&] { return tools.page() == F_Tools::Page::Firmware && tools.pos() == options.pos(); }},
      {"the channel page follows the selection",
       [&] {
         // The page opens on channel 3, and CurChannel moves to 4 before the signal, so the page
         // must read the new selection.
         project.CurChannel = 3;
         options.showPage(F_options::Page::Channel);
         project.CurChannel = 4;
         emit main.selectionMoved();
       },
       [&] { return options.channelPage()->channel() == 4; }},
      {"a transfer locks the pages", [&] { emit main.projectLockChanged(true); },
       [&] { return pagesLocked(true); }},
      {"and frees them", [&] { emit main.projectLockChanged(false); }, [&] { return pagesLocked(false); }},
      {"the end of the program closes the other windows",
       [&] {
         // The tools window is shown first, so that finding it hidden afterwards shows the ending
         // closed it.
         tools.show();
         emit main.ending();
       },
       [&] { return !options.isVisible() && !tools.isVisible(); }},
  };
  for (const Case& c : cases) {
    c.ask();
    EXPECT_TRUE(c.done()) << c.what;
  }
}

// An edit, whichever window makes it, goes through the project's editor;
// each window shows it from the editor's announcement, with no request from
// the window that made it.
TEST_F(WindowWiringTest, EachEditShowsWhereverItIsShown) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    std::function<bool()> shown;
  };
  // The editor through which all these edits pass, taken from the context.
  ProjectEditor& editor = context.editor;
  const Case cases[] = {
      {"a changed type shows on its tile", [&] { editor.setChannelElement(9, 0, Water_Siren); },
       [&] { return main.Image1(9)->picture() == main.Image2(Water_Siren); }},
      {"a changed description shows in its tooltip",
       [&] { editor.setChannelDescription(10, 0, QStringLiteral("cellar")); },
       [&] { return main.Image1(10)->toolTip().contains(QStringLiteral("cellar")); }},
      {"a reservation redraws the main window",
       [&] {
         program.ProjectTitle = QStringLiteral("Villa.x16");
         // An empty change still raises the announcement, which redraws the title with the new
         // project title.
         editor.editControllerSettings([](Project&) {});
       },
       [&] { return main.windowTitle().contains(QStringLiteral("Villa.x16")); }},
      {"the open links page follows its channel's record",
       [&] {
         // Opens the links page and marks the title stale, so that a redrawn title shows the page
         // followed the edit of CurChannel.
         tools.openChannelLinks();
         tools.setWindowTitle(QStringLiteral("stale"));
         editor.setChannelElement(project.CurChannel, 1, 1);
       },
       [&] { return tools.windowTitle() != QStringLiteral("stale"); }},
      {"a language read redraws every window",
       [&] {
         program.ProjectTitle = QStringLiteral("Hus.x16");
         tools.setWindowTitle(QStringLiteral("stale"));
         editor.languageLoaded();
       },
       [&] {
         return main.windowTitle().contains(QStringLiteral("Hus.x16")) &&
                tools.windowTitle() != QStringLiteral("stale");
       }},
      {"a logic mark shows in its tooltip",
       [&] {
         // Expected to give tile 2 the same "!! " mark as setting output A3 on the logic page.
         editor.setLogicRow(0, LogicRow{2, 0, 0, 1});
       },
       [&] { return main.Image1(2)->toolTip().startsWith(QStringLiteral("!! ")); }},
      {"a project read or loaded shows on the main settings page",
       [&] {
         // The settings window is hidden and the loaded copy differs at channel 20, so both the
         // reopening and the tile change can be seen.
         options.hide();
         Project loaded = project;
         loaded.ChannelParams[20][0] = Water_Siren;
         editor.replaceProject(loaded, ProjectOrigin::File);
       },
       [&] {
         return options.isVisible() && options.page() == F_options::Page::MainSetup &&
                main.Image1(20)->picture() == main.Image2(Water_Siren);
       }},
  };
  for (const Case& c : cases) {
    c.edit();
    EXPECT_TRUE(c.shown()) << c.what;
  }
}

// The windows' key filters see a key wherever it goes, once start-up's
// wiring has put them on the application: F1 in any control of the settings
// window is its key preview's help key. Windows left unwired see no key of
// their controls' keys before the controls do.
TEST_F(WindowWiringTest, TheWiringPutsTheWindowsKeyFiltersOnTheApplication) {
  // The edit box is owned by the settings window, which deletes it with itself.
  auto* box = new QLineEdit(&options);
  dialogs.answer(msg::Ok);
  QTest::keyClick(box, Qt::Key_F1);
  // The box comes from the settings window's key filter, which sees F1 before the edit box does.
  EXPECT_EQ(dialogs.boxes.size(), 1U) << "F1 in a control of the settings window shows help";
}

// Same fixture and clock, but connectWindows is never called.
class UnwiredWindowsTest : public test::ProjectFixture {
 protected:
  UnwiredWindowsTest() : ProjectFixture(QDateTime(QDate(2024, 3, 4), QTime(10, 20, 30))) {}

  F_main main{context};
  F_options options{context};
};

TEST_F(UnwiredWindowsTest, NoWindowPutsItsKeyFilterOnTheApplicationItself) {
  auto* box = new QLineEdit(&options);
  QTest::keyClick(box, Qt::Key_F1);
  // Without the wiring, F1 reaches only the edit box, and no box is raised.
  EXPECT_TRUE(dialogs.boxes.empty()) << "the wiring is the one place that installs the filters";
}

}  // namespace
}  // namespace hvx
