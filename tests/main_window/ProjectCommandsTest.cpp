/*
 * Drives the main window's File commands end to end through their menu actions. The test's dialog
 * stub answers each message box and file request in the order queued and records what was shown.
 * New, Open, the recent-file entries, Save, Save As, Exit, the close box and command-line loading
 * are each checked against the project tables, the program state's title, path and origin, the
 * window caption, the stored recent list and the other windows' pages. A shared table of the
 * commands that replace the project proves that a cancelled or failed save stops each of them.
 */
#include "LinkWindowFixture.h"
#include "WindowCommandsFixture.h"

#include "model/FunctionTypes.h"
#include "support/ShippedTexts.h"
#include "support/SpecialFiles.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

namespace hvx::test {
namespace {

class ProjectCommandsTest : public WindowCommandsTest {
 protected:
  // Checks what a successful load leaves behind. This covers the description in GroupTexts[8],
  // channel 6 typed Master, no unsaved changes, the path as given, the title as the bare file
  // name, origin File, and the caption built from that name.
  void expectLoaded(const QString& file, const QString& description) {
    EXPECT_EQ(project.GroupTexts[8], description);
    EXPECT_EQ(project.funcType(6), Master);
    EXPECT_FALSE(project.Modified);
    EXPECT_EQ(program.ProjectPath, file);
    EXPECT_EQ(program.ProjectTitle, fileNameOfPath(file));
    EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::File);
    EXPECT_EQ(window->windowTitle(), projectWindowCaption(fileNameOfPath(file)));
  }
};

// --- New ---------------------------------------------------------------------

TEST_F(ProjectCommandsTest, NewDropsChangesOnNoAndShowsTheMainSettings) {
  // changeProject leaves unsaved edits. Answering No to the save question drops them.
  changeProject();
  program.ProjectTitle = QStringLiteral("Old.x16");
  program.ProjectOrigin_ = ProjectOrigin::File;
  // Channel 9 is selected and the settings window is minimized on another page. This shows that
  // New moves the selection back to channel 0 and brings the settings window back, restored, on
  // its main page.
  window->SelectChannel(9);
  options->selectPage(F_options::Page::Advanced);
  options->showMinimized();
  dialogs.answer(msg::No);

  window->widgets().M_File_New->trigger();

  // Only the save question appears: with No there is no save dialog and no error box.
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Save before new?"));
  EXPECT_EQ(dialogs.boxes[0].style, msg::YesNo);
  EXPECT_EQ(project.GroupTexts[8], QString());
  EXPECT_EQ(project.funcType(3), 1);
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("New.x16"));
  EXPECT_EQ(program.ProjectPath, QStringLiteral("New.x16"));
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::New);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("HVX 20/HVX 21 [New.x16]"));
  EXPECT_EQ(cur(), 0);
  // Border style 1 marks the selected tile, so the selection has moved from tile 9 to tile 0.
  EXPECT_EQ(window->Image1(0)->borderStyle(), 1);
  EXPECT_EQ(window->Image1(9)->borderStyle(), 0);
  EXPECT_EQ(options->page(), F_options::Page::MainSetup);
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->windowState(), Qt::WindowNoState);
  EXPECT_EQ(options->windowTitle(), QStringLiteral("Basic setup"));
}

TEST_F(ProjectCommandsTest, NewWithoutChangesAsksNothing) {
  window->widgets().M_File_New->trigger();
  // An unmodified project skips the question entirely.
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(options->page(), F_options::Page::MainSetup);
}

TEST_F(ProjectCommandsTest, NewSavesTheChangesFirstOnYes) {
  changeProject();
  // Yes leads to the save dialog, which the stub answers with kept.x16.
  dialogs.answer(msg::Yes).file(path(QStringLiteral("kept.x16")));

  window->widgets().M_File_New->trigger();

  Project saved;
  // Loading the saved file back into a second project shows that the old description was written
  // before New cleared the window's project.
  ASSERT_TRUE(LoadProjectFile(path(QStringLiteral("kept.x16")), project, saved, settings).ok());
  EXPECT_EQ(saved.GroupTexts[8], QStringLiteral("unsaved work"));
  EXPECT_EQ(project.GroupTexts[8], QString());
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("New.x16"));
  // The save put kept.x16 at the top of the stored recent list, even though the project now shown
  // is a new one.
  EXPECT_EQ(storedRecentFiles().first(), path(QStringLiteral("kept.x16")));
}

// --- Nothing unsaved is dropped --------------------------------------------------

struct ReplacingCommand {
  const char* name;
  // Pointer to the widget member that holds the command's action. It is null for the recent-file
  // entry, which is found through Load_fileno at index instead.
  QAction* F_mainWidgets::*action;
  int index;  // for the recent files
  // The save question the command asks first.
  const char* question;
  // The expected box style. Only Exit also offers Cancel.
  int style;
};

// Each command that would replace or end the open project. The recent-file row uses
// Load_fileno[1], which SetUp points at a real file.
const ReplacingCommand kReplacingCommands[] = {
    {"New", &F_mainWidgets::M_File_New, 0, "Save before new?", msg::YesNo},
    {"Open", &F_mainWidgets::M_File_Open, 0, "Save first?", msg::YesNo},
    {"Recent file", nullptr, 1, "Save first?", msg::YesNo},
    {"Read", &F_mainWidgets::M_File_Read, 0, "Save first?", msg::YesNo},
    {"Exit", &F_mainWidgets::M_File_Exit, 0, "Save before quitting?", msg::YesNoCancel},
};

// With a controller on the line, so that Read is offered too.
class CommandStopsWhenTheSaveDidNotHappen : public LinkWindowTest {
 protected:
  // Connects the fake controller so Read is enabled, and puts a real file into recent slot 1.
  // Refreshing the menu then enables that entry. Last, the project is made modified under a title,
  // so the checks can see that it was kept.
  void SetUp() override {
    LinkWindowTest::SetUp();
    connectController();
    program.RecentFiles[0] = writeProject(QStringLiteral("other.x16"), QStringLiteral("other"));
    window->RefreshFileList(QString(), true);
    window->show();
    changeProject();
    program.ProjectTitle = QStringLiteral("Work.x16");
    // closed is emitted only when the window really ends. TearDown breaks the connection because
    // the lambda captures the fixture.
    connect_ = QObject::connect(window.get(), &F_main::closed, [this] { ended = true; });
  }
  void TearDown() override { QObject::disconnect(connect_); }

  void run(const ReplacingCommand& command) {
    // Follows the member pointer to the action, or for a null pointer takes the recent entry at
    // command.index.
    QAction* action = command.action != nullptr ? window->widgets().*command.action
                                                : window->widgets().Load_fileno[command.index];
    action->trigger();
  }
  // A stopped command leaves the old project fully in place. The edits remain, no ReadBlock
  // request reaches the controller, no progress bar shows, the title and origin are unchanged, and
  // the window still stands.
  void expectNothingDropped(const ReplacingCommand& command) {
    EXPECT_TRUE(stillTheChangedProject()) << command.name;
    EXPECT_EQ(fake.requestCount(fn::ReadBlock), 0) << command.name;
    EXPECT_FALSE(window->widgets().ProgressBar1->isVisibleTo(window.get())) << command.name;
    EXPECT_EQ(program.ProjectTitle, QStringLiteral("Work.x16")) << command.name;
    EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::New) << command.name;
    EXPECT_FALSE(ended) << command.name;
    EXPECT_TRUE(window->isVisible()) << command.name;
  }

  bool ended = false;
  QMetaObject::Connection connect_;
};

TEST_F(CommandStopsWhenTheSaveDidNotHappen, CancelledSaveDialog) {
  for (const ReplacingCommand& command : kReplacingCommands) {
    // The fixture carries over between turns. Each command that stops correctly leaves the project
    // still modified for the next, so only the recorded boxes need clearing.
    dialogs.boxes.clear();
    // Yes to the question, then cancel the save dialog: no open dialog, no
    // load, no new project and no end follow (an unexpected one fails).
    dialogs.answer(msg::Yes).file(std::nullopt);
    run(command);
    // Exactly one box is expected, the question. A cancelled file dialog must lead to no error box
    // and no open dialog.
    ASSERT_EQ(dialogs.boxes.size(), 1u) << command.name;
    EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8(command.question));
    EXPECT_EQ(dialogs.boxes[0].style, command.style);
    expectNothingDropped(command);
  }
}

TEST_F(CommandStopsWhenTheSaveDidNotHappen, FailedSave) {
  // The folders on this path do not exist, so writing the file fails.
  const QString unwritable = path(QStringLiteral("no/such/folder/work.x16"));
  for (const ReplacingCommand& command : kReplacingCommands) {
    dialogs.boxes.clear();
    // Yes to the question, then the unwritable name in the dialog, then OK to the error box.
    dialogs.answer(msg::Yes).file(unwritable).answer(msg::Ok);
    run(command);
    // The second box is the error, naming the path and titled as the Save As that was attempted.
    ASSERT_EQ(dialogs.boxes.size(), 2u) << command.name;
    EXPECT_TRUE(dialogs.boxes[1].text.contains(unwritable)) << command.name;
    EXPECT_EQ(dialogs.boxes[1].title, QStringLiteral("Save as"));
    expectNothingDropped(command);
    // The failed name is not adopted: the path stays the fixture's New.x16.
    EXPECT_EQ(program.ProjectPath, QStringLiteral("New.x16")) << command.name;
  }
  // No file was created under the unwritable path by any command in the table.
  EXPECT_FALSE(QFile::exists(unwritable));
}

// --- Open ---------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, OpenLoadsTheChosenFileAndRefreshesEveryWindow) {
  const QString file = writeProject(QStringLiteral("Villa.x16"), QStringLiteral("Villa Nord"));
  // The tools window is left on Logic and the settings window on Advanced. After the load,
  // settings goes back to the main setup while tools stays on Logic.
  tools->selectPage(F_Tools::Page::Logic);
  options->selectPage(F_options::Page::Advanced);
  const QString current = writeProject(QStringLiteral("here.x16"), QStringLiteral("here"));
  // The open dialog is expected to start at the current project's own path.
  program.ProjectPath = current;
  dialogs.file(file).answer(msg::Ok);

  window->widgets().M_File_Open->trigger();

  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("Open file"));
  // The filter is a '|'-separated list of alternating labels and patterns.
  EXPECT_EQ(dialogs.fileRequests[0].filter,
            QStringLiteral("Marquel NG (*.x16)|*.x16|HVX (*.hvx)|*.hvx|All(*.*)|*.*"));
  EXPECT_EQ(dialogs.fileRequests[0].start, current);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  // After a load the window reports the programming date in an OK-only box.
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Programmed:\nDate 2004.09.29\nTime 14:05.33"));
  EXPECT_EQ(dialogs.boxes[0].style, msg::OkOnly);
  expectLoaded(file, QStringLiteral("Villa Nord"));
  // Tile 6 carries the loaded type under the name A7: tiles count from 0 and channel names from 1.
  EXPECT_EQ(window->Image1(6)->toolTip(), QStringLiteral("A7: Type7"));
  EXPECT_EQ(options->page(), F_options::Page::MainSetup);
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->windowTitle(), QStringLiteral("Basic setup"));
  EXPECT_EQ(tools->windowTitle(), QStringLiteral("Logic"));
  EXPECT_TRUE(tools->widgets().Frame_Logic_Setup->isVisibleTo(tools.get()));
  // Only the opened file is recorded, and the other three slots stay empty.
  EXPECT_EQ(storedRecentFiles(), QStringList({file, QString(), QString(), QString()}));
  // Menu entry 1 shows the number and file name. Entry 2 has no path and is disabled.
  EXPECT_EQ(window->widgets().Load_fileno[1]->text(), QStringLiteral("1 Villa.x16"));
  EXPECT_TRUE(window->widgets().Load_fileno[1]->isEnabled());
  EXPECT_FALSE(window->widgets().Load_fileno[2]->isEnabled());
}

TEST_F(ProjectCommandsTest, OpenCancelledChangesNothing) {
  changeProject();
  // No to the question, then the open dialog is cancelled, so nothing is loaded.
  dialogs.answer(msg::No).file(std::nullopt);
  window->widgets().M_File_Open->trigger();
  EXPECT_TRUE(stillTheChangedProject());
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("New.x16"));
  // The stored list stays empty because no load took place.
  EXPECT_EQ(storedRecentFiles(), QStringList({QString(), QString(), QString(), QString()}));
}

TEST_F(ProjectCommandsTest, AFileThatDoesNotLoadLeavesTheProjectAsItWas) {
  // A file whose first line is not a project header.
  writeBytes(QStringLiteral("letter.x16"), "\"Dear Sir\",\"Version 1.20\"\r\n");
  writeBytes(QStringLiteral("cut.x16"), "\"HVX 20/HVX 21\",\"Version 1.20\"\r\n\"desc\"\r\n1,2,3\r\n");
  const QString pipe = path(QStringLiteral("pipe.x16"));
  // A named pipe under a project name, so the loader meets a node that is not a regular file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  struct Case {
    QString file;
    QString startsWith;
    QString mentions;
  };
  const Case cases[] = {
      // A pipe is not opened: that would wait for a writer for ever.
      {pipe, QStringLiteral("File not opened.\nNot a file.\n\n") + pipe, QStringLiteral("pipe")},
      {path(QStringLiteral("letter.x16")), QStringLiteral("Not a project file."),
       path(QStringLiteral("letter.x16"))},
      {path(QStringLiteral("cut.x16")), QStringLiteral("Not a project file."), QStringLiteral("line 3")},
      // A missing file speaks the user's language too, then names the file.
      {path(QStringLiteral("gone.x16")), QStringLiteral("File not opened."),
       path(QStringLiteral("gone.x16"))},
  };
  // A recent list of this test's own, to show that a failed load does not add its file to the
  // list.
  program.RecentFiles = {QStringLiteral("/a/first.x16"), QString(), QString(), QString()};
  for (const Case& c : cases) {
    // Each turn restores a modified project taken from /w/Work.x16. Every check therefore compares
    // against the state before that command.
    changeProject();
    program.ProjectTitle = QStringLiteral("Work.x16");
    program.ProjectPath = QStringLiteral("/w/Work.x16");
    program.ProjectOrigin_ = ProjectOrigin::File;
    dialogs.boxes.clear();
    dialogs.answer(msg::No).file(c.file).answer(msg::Ok);

    window->widgets().M_File_Open->trigger();

    // Two boxes are expected: the save question answered No, then the load error.
    ASSERT_EQ(dialogs.boxes.size(), 2u) << c.file.toStdString();
    const auto& box = dialogs.boxes[1];
    EXPECT_TRUE(box.text.startsWith(c.startsWith)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(c.mentions)) << box.text.toStdString();
    // Every load failure uses the exclamation style and the Open file title.
    EXPECT_EQ(box.style, msg::Exclamation);
    EXPECT_EQ(box.title, QStringLiteral("Open file"));
    EXPECT_TRUE(stillTheChangedProject()) << c.file.toStdString();
    EXPECT_EQ(program.ProjectTitle, QStringLiteral("Work.x16"));
    EXPECT_EQ(program.ProjectPath, QStringLiteral("/w/Work.x16"));
    EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::File);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("HVX 20/HVX 21 [Work.x16]"));
    EXPECT_EQ(program.RecentFiles[0], QStringLiteral("/a/first.x16"));
  }
}

// A file whose texts are longer than the program keeps loads with them cut,
// and the user hears which before the programming date.
TEST_F(ProjectCommandsTest, AFileWithTooLongTextsLoadsAndSaysWhichWereCut) {
  // A 300-character description, longer than the 256 characters the program keeps.
  const QString file = writeProject(QStringLiteral("Long.x16"), QString(300, QLatin1Char('d')));
  dialogs.file(file).answer(msg::Ok).answer(msg::Ok);

  window->widgets().M_File_Open->trigger();

  // The cut report comes first and the programming-date box second.
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(
      dialogs.boxes[0].text,
      QStringLiteral("Texts cut.\n\n") + file +
          QStringLiteral(": line 2: the project description has 300 characters; the first 256 are kept"));
  EXPECT_EQ(dialogs.boxes[0].style, msg::Exclamation);
  EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Open file"));
  EXPECT_TRUE(dialogs.boxes[1].text.startsWith(QStringLiteral("Programmed:")));
  // The load still succeeds, with only the first 256 characters of the description.
  expectLoaded(file, QString(256, QLatin1Char('d')));
}

TEST_F(ProjectCommandsTest, FileDialogsStartInTheProjectsFolderNotTheWorkingFolder) {
  // Folders of their own, none of them the working folder. The program's
  // folder has a Data/ the user may write to, as a build tree made by an
  // earlier version has: the projects still go to the user's own folder.
  ASSERT_TRUE(folder.mkpath(QStringLiteral("current")));
  ASSERT_TRUE(folder.mkpath(QStringLiteral("last")));
  ASSERT_TRUE(folder.mkpath(QStringLiteral("program/Data")));
  context.programFolder = path(QStringLiteral("program"));
  // The user's projects folder, the fallback when neither the project's folder nor the last
  // project's folder exists.
  const QString projects = temp.projectsPath();
  const QString last = path(QStringLiteral("last/old.x16"));
  // DataFileLoc holds the last project's path, and its folder is the fallback when the current
  // project's folder is unusable.
  settings.set(QStringLiteral("DataFileLoc"), last);
  struct Case {
    const char* what;
    QString projectPath;
    QString dataFileLoc;
    QString openStart;
  };
  // The start always keeps the project's file name and takes the first folder that exists: the
  // project's own, then the folder of DataFileLoc, then the projects folder. For example,
  // removed/plant.x16 with last/old.x16 gives last/plant.x16, and New.x16, which has no folder,
  // gives last/New.x16.
  const Case cases[] = {
      {"a loaded project", path(QStringLiteral("current/plant.x16")), last,
       path(QStringLiteral("current/plant.x16"))},
      {"a new project", QStringLiteral("New.x16"), last, path(QStringLiteral("last/New.x16"))},
      {"its folder is gone", path(QStringLiteral("removed/plant.x16")), last,
       path(QStringLiteral("last/plant.x16"))},
      {"no last project either", QStringLiteral("Upload.x16"), QString(),
       projects + QStringLiteral("/Upload.x16")},
      {"the last project's folder is gone too", path(QStringLiteral("removed/plant.x16")),
       path(QStringLiteral("removed/old.x16")), projects + QStringLiteral("/plant.x16")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program.ProjectPath = c.projectPath;
    settings.set(QStringLiteral("DataFileLoc"), c.dataFileLoc);
    dialogs.fileRequests.clear();
    // Both dialogs are cancelled, so nothing is loaded or saved and the next case starts from the
    // same project.
    dialogs.file(std::nullopt).file(std::nullopt);
    window->widgets().M_File_Open->trigger();
    window->widgets().M_File_SaveAs->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].start, c.openStart);
    // Save As offers the name the dialog last held, in the same folder.
    EXPECT_EQ(dialogs.fileRequests[1].start, c.openStart);
  }
}

TEST_F(ProjectCommandsTest, AnInvalidTypeNeverShowsTheTileOfTheProjectBefore) {
  // Writes a default project with only channel 5's type changed. The save goes through a scratch
  // settings store rather than the test's own.
  const auto writeWithChannel5 = [&](const QString& name, int type) {
    Project file;
    NewProject_Defaults(file, context.clock);
    file.ChannelParams[5][0] = type;
    SettingsStore scratch(folder.filePath(QStringLiteral("scratch.ini")));
    EXPECT_TRUE(SaveProjectFile(path(name), file, scratch).ok());
    return path(name);
  };
  const QString timers = writeWithChannel5(QStringLiteral("timers.x16"), Timer_Pulse);
  const QString odd = writeWithChannel5(QStringLiteral("odd.x16"), 63);
  // Each open is answered with its file and an OK to the programming-date box.
  dialogs.file(timers).answer(msg::Ok).file(odd).answer(msg::Ok);
  window->widgets().M_File_Open->trigger();
  // First, the tile is confirmed to show the timer picture. Only then does the next load prove
  // that a real change happened.
  ASSERT_EQ(window->Image1(5)->picture(), window->Image2(Timer_Pulse));

  window->widgets().M_File_Open->trigger();
  ASSERT_EQ(project.funcType(5), 63);
  EXPECT_EQ(window->Image1(5)->picture(), window->Image2(63));
  EXPECT_EQ(window->Image1(5)->toolTip(), QStringLiteral("A6: Type63"));
  // The invalid type is signalled by exactly one beep, while the tile and tooltip still follow the
  // loaded type.
  EXPECT_EQ(dialogs.beeps, 1);
}

// --- Recent files ------------------------------------------------------------------

class RecentFilesTest : public ProjectCommandsTest {
 protected:
  // Four real project files fill the list in order a to d. RefreshFileList then rebuilds the menu
  // entries from that list.
  void SetUp() override {
    ProjectCommandsTest::SetUp();
    a = writeProject(QStringLiteral("a.x16"), QStringLiteral("A"));
    b = writeProject(QStringLiteral("b.x16"), QStringLiteral("B"));
    c = writeProject(QStringLiteral("c.x16"), QStringLiteral("C"));
    d = writeProject(QStringLiteral("d.x16"), QStringLiteral("D"));
    program.RecentFiles = {a, b, c, d};
    window->RefreshFileList(QString(), true);
  }
  QString a, b, c, d;
};

TEST_F(RecentFilesTest, OpeningEntryThreeMovesItToTheTop) {
  dialogs.file(c).answer(msg::Ok);
  window->widgets().M_File_Open->trigger();
  // Opening through the dialog rotates the list: c moves to the front, a and b shift down, and d
  // keeps slot 4.
  EXPECT_EQ(storedRecentFiles(), QStringList({c, a, b, d}));
  const QStringList captions = {
      window->widgets().Load_fileno[1]->text(), window->widgets().Load_fileno[2]->text(),
      window->widgets().Load_fileno[3]->text(), window->widgets().Load_fileno[4]->text()};
  EXPECT_EQ(captions, QStringList({QStringLiteral("1 c.x16"), QStringLiteral("2 a.x16"),
                                   QStringLiteral("3 b.x16"), QStringLiteral("4 d.x16")}));
}

TEST_F(RecentFilesTest, ARecentEntryLoadsWithoutReorderingTheList) {
  dialogs.answer(msg::Ok);
  window->widgets().Load_fileno[3]->trigger();
  expectLoaded(c, QStringLiteral("C"));
  // A recent entry loads without reordering RecentFiles, and nothing is written to the stored
  // settings.
  EXPECT_EQ(program.RecentFiles, (RecentFileList{a, b, c, d}));
  EXPECT_EQ(storedRecentFiles(), QStringList({QString(), QString(), QString(), QString()}));
}

TEST_F(RecentFilesTest, SavingUnderANewNameFirstStillLoadsTheEntryChosen) {
  changeProject();
  const QString saved = path(QStringLiteral("saved.x16"));
  // Yes, then a new name for the save, then OK to the programming-date box.
  dialogs.answer(msg::Yes).file(saved).answer(msg::Ok);

  window->widgets().Load_fileno[2]->trigger();

  // The save rotates the list before the load, so slot 2 then holds a. The file chosen by the
  // click, b, is still the one that loads.
  expectLoaded(b, QStringLiteral("B"));
  // The save pushed saved.x16 to the front and d off the end.
  EXPECT_EQ(storedRecentFiles(), QStringList({saved, a, b, c}));
  EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(RecentFilesTest, ARemovedEntryIsReportedAndNothingElseChanges) {
  // c is removed after the menu was built, so entry 3 is still enabled and its load fails.
  ASSERT_TRUE(QFile::remove(c));
  changeProject();
  program.ProjectTitle = QStringLiteral("Work.x16");
  program.ProjectPath = QStringLiteral("/w/Work.x16");
  program.ProjectOrigin_ = ProjectOrigin::File;
  dialogs.answer(msg::No).answer(msg::Ok);

  window->widgets().Load_fileno[3]->trigger();

  // Two boxes are expected: the save question answered No, then the error.
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  const auto& box = dialogs.boxes[1];
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("File not opened.\n\n"))) << box.text.toStdString();
  EXPECT_TRUE(box.text.contains(c)) << box.text.toStdString();
  EXPECT_EQ(box.style, msg::Exclamation);
  EXPECT_TRUE(stillTheChangedProject());
  EXPECT_EQ(program.ProjectPath, QStringLiteral("/w/Work.x16"));
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("Work.x16"));
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::File);
  // Loading a recent entry never reorders the list, a failed load included.
  EXPECT_EQ(program.RecentFiles, (RecentFileList{a, b, c, d}));
  // Entry 3 keeps its caption although its file is gone.
  EXPECT_EQ(window->widgets().Load_fileno[3]->text(), QStringLiteral("3 c.x16"));
}

TEST_F(RecentFilesTest, ShortEntriesAreOff) {
  program.RecentFiles = {QStringLiteral("abc"), a, QString(), QStringLiteral("/x.x16")};
  // Update_Form_Elements rebuilds the entries from the list just changed.
  window->Update_Form_Elements();
  // "abc" is too short and is disabled. The empty third slot is disabled too, and "/x.x16" shows
  // only its file name.
  EXPECT_EQ(window->widgets().Load_fileno[1]->text(), QStringLiteral("1 abc"));
  EXPECT_FALSE(window->widgets().Load_fileno[1]->isEnabled());
  EXPECT_TRUE(window->widgets().Load_fileno[2]->isEnabled());
  EXPECT_FALSE(window->widgets().Load_fileno[3]->isEnabled());
  EXPECT_EQ(window->widgets().Load_fileno[4]->text(), QStringLiteral("4 x.x16"));
}

// --- Save and Save As -----------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveOfANewProjectAsksForANameThenWritesInPlace) {
  // DataFileLoc points at last.x16 in the test folder, whose folder is where a new project's
  // dialog should start.
  settings.set(QStringLiteral("DataFileLoc"), path(QStringLiteral("last.x16")));
  project.GroupTexts[8] = QStringLiteral("first");
  project.Modified = true;
  const QString file = path(QStringLiteral("Plant.x16"));
  // Only one file answer is queued: the second Save must not ask for one.
  dialogs.file(file);

  window->widgets().M_File_Save->trigger();

  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, QStringLiteral("Save as"));
  // A new project has no folder: the dialog starts in the last project's.
  EXPECT_EQ(dialogs.fileRequests[0].start, path(QStringLiteral("New.x16")));
  EXPECT_EQ(program.ProjectPath, file);
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("Plant.x16"));
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::File);
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("HVX 20/HVX 21 [Plant.x16]"));
  // The first Save acts as a Save As and puts the file at the top of the stored list.
  EXPECT_EQ(storedRecentFiles().first(), file);

  // The second Save writes the same file without a dialog and leaves the list.
  program.RecentFiles[0] = QStringLiteral("/moved/on.x16");
  project.GroupTexts[8] = QStringLiteral("second");
  project.Modified = true;
  window->widgets().M_File_Save->trigger();
  EXPECT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_FALSE(project.Modified);
  // The same file was rewritten with the second description.
  EXPECT_TRUE(readBytes(file).contains("\"second\""));
  EXPECT_EQ(program.RecentFiles[0], QStringLiteral("/moved/on.x16"));
}

TEST_F(ProjectCommandsTest, SaveAsStartsFromTheLastNameAndKeepsATypedNameAsItIs) {
  const QString first = path(QStringLiteral("one.x16"));
  const QString typed = path(QStringLiteral("two"));
  dialogs.file(first).file(typed);
  window->widgets().M_File_SaveAs->trigger();
  window->widgets().M_File_SaveAs->trigger();
  ASSERT_EQ(dialogs.fileRequests.size(), 2u);
  // The second Save As starts at the name the first one saved under.
  EXPECT_EQ(dialogs.fileRequests[1].start, first);
  EXPECT_TRUE(QFile::exists(typed));
  // A name typed without an extension is saved exactly as typed, with no .x16 added.
  EXPECT_FALSE(QFile::exists(typed + QStringLiteral(".x16")));
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("two"));
  // Each Save As rotates the list, so two comes first and one second.
  EXPECT_EQ(storedRecentFiles(), QStringList({typed, first, QString(), QString()}));
}

TEST_F(ProjectCommandsTest, AFailedSaveIsReportedAndKeepsTheChanges) {
  // The project's path lies in a missing folder, so Save writes there without a dialog and fails.
  const QString gone = path(QStringLiteral("removed/Plant.x16"));
  program.ProjectPath = gone;
  program.ProjectTitle = QStringLiteral("Plant.x16");
  program.ProjectOrigin_ = ProjectOrigin::File;
  project.Modified = true;
  dialogs.answer(msg::Ok);

  window->widgets().M_File_Save->trigger();

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  // The error names the path and carries the Save title.
  EXPECT_TRUE(dialogs.boxes[0].text.contains(gone));
  EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Save"));
  // The edits stay unsaved.
  EXPECT_TRUE(project.Modified);
}

// A save that cannot be made says so in the user's language, with its
// common reason, and keeps the English detail. Its new file would be renamed
// over the target: a device node or a folder there is refused before
// anything changes, the writer's repairs of the project included.
TEST_F(ProjectCommandsTest, AFailedSaveIsToldInTheUsersLanguageAndChangesNothing) {
  // Loads the shipped German texts, so the parts of the message in the user's language can be
  // checked.
  ASSERT_TRUE(loadShippedTexts(program, QStringLiteral("Deutsch")));
  const QString old = writeProject(QStringLiteral("Villa.x16"), QStringLiteral("on disk"));
  const QByteArray oldBytes = readBytes(old);
  const QString folderTarget = path(QStringLiteral("Folder.x16"));
  ASSERT_TRUE(folder.mkdir(QStringLiteral("Folder.x16")));
  const QString device = characterDevice(path(QStringLiteral("full.x16")));
  const QString missing = path(QStringLiteral("removed/Plant.x16"));
  const QString notAFile = QStringLiteral("Dies ist keine Datei.");
  struct Target {
    QString path;
    // The kind of node expected at the path afterwards: 'c' for the device, 'd' for the folder,
    // '?' where nothing exists.
    char kind;
    QString reason;
    QString detail;  // English, after the path
  };
  const Target targets[] = {
      {device, 'c', notAFile, QStringLiteral(": this is a device or a pipe, not a file")},
      {folderTarget, 'd', notAFile, QStringLiteral(": this is a folder, not a file")},
      {missing, '?', QStringLiteral("Der Ordner existiert nicht."), QStringLiteral(": ")},
  };
  struct Command {
    QAction* F_mainWidgets::*action;
    QString title;
  };
  const Command commands[] = {{&F_mainWidgets::M_File_Save, QStringLiteral("Speichern")},
                              {&F_mainWidgets::M_File_SaveAs, QStringLiteral("Speichern unter...")}};
  for (const Command& command : commands) {
    for (const Target& t : targets) {
      SCOPED_TRACE((command.title + QLatin1Char(' ') + t.path).toStdString());
      // Save writes where the project came from; Save As, to a new place.
      const bool saveAs = command.action == &F_mainWidgets::M_File_SaveAs;
      // Save needs the target as the project's own path. Save As keeps old as the path and gets
      // the target from the dialog, so a failure must leave old's bytes untouched.
      const QString projectPath = saveAs ? old : t.path;
      program.ProjectPath = projectPath;
      program.ProjectTitle = fileNameOfPath(projectPath);
      program.ProjectOrigin_ = ProjectOrigin::File;
      program.RecentFiles = {projectPath, QString(), QString(), QString()};
      // The menu is rebuilt so the recent list shows this turn's path.
      window->Update_Form_Elements();
      changeProject();
      // Channels above the count: a save would reset channel 20.
      project.GeneralSettings[11] = 15;
      project.ChannelParams[20][0] = Master;
      dialogs.boxes.clear();
      // Only Save As opens a file dialog, so only it gets a queued name.
      if (saveAs) {
        dialogs.file(t.path);
      }
      dialogs.answer(msg::Ok);

      (window->widgets().*command.action)->trigger();

      ASSERT_EQ(dialogs.boxes.size(), 1u);
      const QString& shown = dialogs.boxes[0].text;
      const QStringList lines = shown.split(QLatin1Char('\n'));
      // Four lines are expected: the headline, the reason, a blank line, then the path with the
      // English detail.
      ASSERT_EQ(lines.size(), 4) << shown.toStdString();
      EXPECT_EQ(lines[0], QStringLiteral("Das Projekt konnte nicht gespeichert werden."));
      EXPECT_EQ(lines[1], t.reason);
      EXPECT_TRUE(lines[2].isEmpty());
      EXPECT_TRUE(lines[3].startsWith(t.path + t.detail)) << lines[3].toStdString();
      EXPECT_EQ(dialogs.boxes[0].title, command.title);
      EXPECT_TRUE(stillTheChangedProject());
      // Channel 20 is still Master, so the refusal came before the writer's repairs.
      EXPECT_EQ(project.ChannelParams[20][0], Master);
      EXPECT_EQ(program.ProjectPath, projectPath);
      EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::File);
      EXPECT_EQ(window->windowTitle(), projectWindowCaption(fileNameOfPath(projectPath)));
      // The recent list is unchanged: the project's own path first, no target added.
      EXPECT_EQ(program.RecentFiles[0], projectPath);
      EXPECT_TRUE(program.RecentFiles[1].isEmpty());
      EXPECT_EQ(readBytes(old), oldBytes);
      // The node at the target keeps its kind: the device and the folder remain, and the missing
      // path is still missing.
      EXPECT_EQ(nodeKind(t.path), t.kind);
    }
  }
}

// Qt's own save dialog turned the proposed "New.x16" into "New.*" when the
// user chose its all-files filter, and Return saved a file of that name,
// which became the title and a recent file. A name holding "*" or "?" is
// refused as a failed save is; the next plain name saves.
TEST_F(ProjectCommandsTest, ANameWithAWildcardIsRefusedAndBecomesNeitherTitleNorRecentFile) {
  // Loads the German texts again, so the refusal is given in the user's language.
  ASSERT_TRUE(loadShippedTexts(program, QStringLiteral("Deutsch")));
  changeProject();
  // Each name holds * or ?. The first is the kind the dialog produced.
  for (const QString& name : {QStringLiteral("New.*"), QStringLiteral("Pl?nt.x16"), QStringLiteral("*")}) {
    SCOPED_TRACE(name.toStdString());
    dialogs.boxes.clear();
    dialogs.file(path(name)).answer(msg::Ok);

    window->widgets().M_File_Save->trigger();

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    const QStringList lines = dialogs.boxes[0].text.split(QLatin1Char('\n'));
    // Here the path and its English reason are the third of three lines.
    ASSERT_EQ(lines.size(), 3) << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Das Projekt konnte nicht gespeichert werden."));
    EXPECT_TRUE(lines[2].startsWith(path(name) + QStringLiteral(": ")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("* or ?"))) << lines[2].toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(name)));
    EXPECT_TRUE(stillTheChangedProject());
    EXPECT_EQ(program.ProjectTitle, QStringLiteral("New.x16"));
    EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::New);
    EXPECT_EQ(window->windowTitle(), projectWindowCaption(QStringLiteral("New.x16")));
    EXPECT_EQ(storedRecentFiles(), QStringList({QString(), QString(), QString(), QString()}));
  }
  // No .x16 file and no file starting with New was left by any of the tried names.
  EXPECT_TRUE(folder.entryList({QStringLiteral("*.x16"), QStringLiteral("New*")}, QDir::Files).isEmpty());

  // A plain name then saves with no box. It becomes the path, origin File, and the only recent
  // entry.
  dialogs.boxes.clear();
  dialogs.file(path(QStringLiteral("New.x16")));
  window->widgets().M_File_Save->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("New.x16"))));
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::File);
  EXPECT_EQ(storedRecentFiles(),
            QStringList({path(QStringLiteral("New.x16")), QString(), QString(), QString()}));
}

// Cancelling the Save As dialog leaves the changes, the origin and the title as they were.
TEST_F(ProjectCommandsTest, SaveAsCancelledKeepsTheNameAndTheChanges) {
  project.Modified = true;
  dialogs.file(std::nullopt);
  window->widgets().M_File_SaveAs->trigger();
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::New);
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("New.x16"));
}

// --- The quit question ----------------------------------------------------------------

class QuitQuestionTest : public ProjectCommandsTest {
 protected:
  // All three windows are shown, so the handler can see whether the others closed before closed
  // fired.
  void SetUp() override {
    ProjectCommandsTest::SetUp();
    window->show();
    options->show();
    tools->show();
    QObject::connect(window.get(), &F_main::closed, [this] {
      // The other windows are gone before the program ends.
      otherWindowsClosedFirst = !options->isVisible() && !tools->isVisible();
      ++ended;
    });
  }
  int ended = 0;
  bool otherWindowsClosedFirst = false;
};

// The two ways of quitting, which must behave alike.
enum class Via { CloseBox, ExitMenu };

TEST_F(QuitQuestionTest, EveryAnswer) {
  const QString loaded = path(QStringLiteral("loaded.x16"));
  struct Case {
    const char* what;
    bool modified;
    ProjectOrigin origin;
    std::vector<int> answers;
    // Set to nullopt, the dialog is cancelled; set to a path, the project is saved there.
    std::optional<std::optional<QString>> saveDialog;  // unset: no dialog expected
    bool ends;
    QString written;          // a file that must exist afterwards
    bool writeFails = false;  // the project's own file cannot be written
  };
  // An unchanged project asks "Really quit?" with Yes and No. A changed one asks "Save before
  // quitting?" with Yes, No and Cancel. A new project or one read from the controller gets a save
  // dialog, while one from a file is written to its own path.
  const Case cases[] = {
      {"unchanged, Yes", false, ProjectOrigin::New, {msg::Yes}, {}, true, {}},
      {"unchanged, No", false, ProjectOrigin::New, {msg::No}, {}, false, {}},
      {"changed, No", true, ProjectOrigin::New, {msg::No}, {}, true, {}},
      {"changed, Cancel", true, ProjectOrigin::New, {msg::Cancel}, {}, false, {}},
      {"changed new, Yes, saved",
       true,
       ProjectOrigin::New,
       {msg::Yes},
       std::optional<QString>(path(QStringLiteral("saved.x16"))),
       true,
       path(QStringLiteral("saved.x16"))},
      // clang-format off
      {"changed new, Yes, dialog cancelled", true, ProjectOrigin::New, {msg::Yes},
       std::optional<QString>(), false, {}},
      {"changed from the controller, Yes, dialog cancelled", true, ProjectOrigin::Device,
       {msg::Yes}, std::optional<QString>(), false, {}},
      {"changed from a file, Yes: written in place", true, ProjectOrigin::File, {msg::Yes}, {},
       true, loaded},
      // clang-format on
      // The failure is reported and the program stays, with the changes.
      // clang-format off
      {"changed from a file, Yes: the write fails", true, ProjectOrigin::File,
       {msg::Yes, msg::Ok}, {}, false, {}, true},
      // clang-format on
  };
  for (Via via : {Via::CloseBox, Via::ExitMenu}) {
    for (const Case& c : cases) {
      const std::string name = std::string(c.what) + (via == Via::CloseBox ? " (close box)" : " (Exit)");
      // Files from earlier turns are removed, so an existence check sees only this turn's write.
      QFile::remove(path(QStringLiteral("saved.x16")));
      QFile::remove(loaded);
      window->show();
      options->show();
      tools->show();
      ended = 0;
      dialogs.boxes.clear();
      project.Modified = c.modified;
      program.ProjectOrigin_ = c.origin;
      // The failing case uses a path in a missing folder, so the in-place write fails.
      program.ProjectPath = c.writeFails ? path(QStringLiteral("gone/loaded.x16")) : loaded;
      for (int answer : c.answers) {
        dialogs.answer(answer);
      }
      if (c.saveDialog) {
        dialogs.file(*c.saveDialog);
      }

      if (via == Via::CloseBox) {
        window->close();
      } else {
        window->widgets().M_File_Exit->trigger();
      }

      // The question is expected, plus the error box when the write fails.
      ASSERT_EQ(dialogs.boxes.size(), c.writeFails ? 2u : 1u) << name;
      EXPECT_EQ(dialogs.boxes[0].text,
                c.modified ? QStringLiteral("Save before quitting?") : QStringLiteral("Really quit?"))
          << name;
      if (c.writeFails) {
        EXPECT_TRUE(dialogs.boxes[1].text.contains(program.ProjectPath)) << name;
        EXPECT_EQ(dialogs.boxes[1].title, QStringLiteral("Save")) << name;
        EXPECT_TRUE(project.Modified) << name;
        EXPECT_FALSE(QFile::exists(program.ProjectPath)) << name;
      }
      // The style follows the modified flag alone, whatever the origin.
      EXPECT_EQ(dialogs.boxes[0].style, c.modified ? msg::YesNoCancel : msg::YesNo) << name;
      EXPECT_EQ(ended, c.ends ? 1 : 0) << name;
      // The window is hidden exactly when the program ends.
      EXPECT_EQ(window->isVisible(), !c.ends) << name;
      if (c.ends) {
        // When the program ends, the settings and tools windows were hidden before closed was
        // emitted.
        EXPECT_TRUE(otherWindowsClosedFirst) << name;
      } else {
        EXPECT_TRUE(options->isVisible()) << name;
      }
      if (!c.written.isEmpty()) {
        EXPECT_TRUE(QFile::exists(c.written)) << name;
        EXPECT_FALSE(project.Modified) << name;
      }
      // A window that ended stays ended: a second close asks nothing.
      if (c.ends) {
        window->close();
        EXPECT_EQ(dialogs.boxes.size(), 1u) << name;
        EXPECT_EQ(ended, 1) << name;
      }
      // Start the next case with a live window.
      window = std::make_unique<F_main>(context);
      // The new window is wired to the other windows as start-up does and gets the same closed
      // handler, because the old connection went with the old window.
      connectWindows(*window, *options, *tools);
      QObject::connect(window.get(), &F_main::closed, [this] {
        otherWindowsClosedFirst = !options->isVisible() && !tools->isVisible();
        ++ended;
      });
    }
  }
}

// --- Command line -------------------------------------------------------------------

TEST_F(ProjectCommandsTest, TheCommandLineOpensTheArgumentThatNamesAProjectFile) {
  // A name with a space and an upper-case extension is still recognised.
  const QString file = writeProject(QStringLiteral("My House.X16"), QStringLiteral("House"));
  dialogs.answer(msg::Ok);
  // The options before the file are skipped and the file loads. The only box is the programming
  // date.
  EXPECT_TRUE(window->LoadCommandLineFile({QStringLiteral("--style"), QStringLiteral("fusion"), file}));
  expectLoaded(file, QStringLiteral("House"));
  EXPECT_EQ(storedRecentFiles().first(), file);
  EXPECT_EQ(options->page(), F_options::Page::MainSetup);

  // With no project-file argument nothing loads and no further box appears.
  EXPECT_FALSE(window->LoadCommandLineFile({QStringLiteral("--style"), QStringLiteral("fusion")}));
  EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// A path relative to the folder the program starts in goes into the recent
// list whole, so that opening the same file later finds the same entry.
TEST_F(ProjectCommandsTest, ARelativeCommandLinePathIsStoredWhole) {
  const QString file = writeProject(QStringLiteral("reopen.x16"), QStringLiteral("Reopened"));
  const QString started = QDir::currentPath();
  // The working folder is moved to the test folder so the relative argument resolves there. It is
  // restored before any assertion can leave the test.
  ASSERT_TRUE(QDir::setCurrent(folder.absolutePath()));
  dialogs.answer(msg::Ok);
  const bool loaded = window->LoadCommandLineFile({QStringLiteral("./sub/../reopen.x16")});
  QDir::setCurrent(started);
  ASSERT_TRUE(loaded);
  expectLoaded(file, QStringLiteral("Reopened"));
  // The stored entry is the full, cleaned path, equal to the one writeProject returned.
  EXPECT_EQ(storedRecentFiles().first(), file);

  dialogs.answer(msg::Ok).file(file);
  window->widgets().M_File_Open->trigger();
  // Opening the same file through the dialog rotates onto the existing entry, so the file is
  // listed only once.
  EXPECT_EQ(storedRecentFiles(), QStringList({file, QString(), QString(), QString()}));
}

TEST_F(ProjectCommandsTest, ACommandLineFileThatDoesNotLoadKeepsTheNewProject) {
  dialogs.answer(msg::Ok);
  // A missing .x15 file: the box names it, the new project stays, and nothing is stored.
  EXPECT_FALSE(window->LoadCommandLineFile({path(QStringLiteral("missing.x15"))}));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("File not opened.\n\n")))
      << dialogs.boxes[0].text.toStdString();
  EXPECT_TRUE(dialogs.boxes[0].text.contains(path(QStringLiteral("missing.x15"))));
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("New.x16"));
  EXPECT_EQ(program.ProjectPath, QStringLiteral("New.x16"));
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::New);
  EXPECT_EQ(storedRecentFiles(), QStringList({QString(), QString(), QString(), QString()}));
}

// A name whose bytes are no UTF-8 reaches the program with U+FFFD in their
// place, and no file can be opened under it: the message says so, names the
// cause and what to do, and the new project stays. A name that really holds
// U+FFFD is a name like any other.
TEST_F(ProjectCommandsTest, ACommandLineNameThatIsNoUtf8IsToldPlainly) {
  const QString written = writeProject(QStringLiteral("Anlæg.x16"), QStringLiteral("Latin"));
  // The file is renamed to a name whose raw bytes are not valid UTF-8.
  const QByteArray latin1Name = QFile::encodeName(folder.path()) + "/Anl\xE6g.x16";
  ASSERT_EQ(::rename(QFile::encodeName(written).constData(), latin1Name.constData()), 0);
  // decodeName gives the name as the program would receive it, with a replacement character.
  const QString asReceived = QFile::decodeName(latin1Name);
  ASSERT_TRUE(asReceived.contains(QChar::ReplacementCharacter));

  dialogs.answer(msg::Ok);
  EXPECT_FALSE(window->LoadCommandLineFile({asReceived}));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("File not opened.\n\n") + asReceived))
      << dialogs.boxes[0].text.toStdString();
  EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("bytes that are not UTF-8")));
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::New);

  // A file whose name really contains U+FFFD loads like any other.
  const QString replacement = writeProject(QStringLiteral("Anl\uFFFDg.x16"), QStringLiteral("Replaced"));
  dialogs.answer(msg::Ok);
  EXPECT_TRUE(window->LoadCommandLineFile({replacement}));
  expectLoaded(replacement, QStringLiteral("Replaced"));
}

}  // namespace
}  // namespace hvx::test
