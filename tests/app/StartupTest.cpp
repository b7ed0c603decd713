/*
 * Runs the whole start-up through Main and checks what it shows, reads and writes. Each test uses
 * the fixture's context, a temporary program folder, a separate lock folder and a fake controller
 * on a pseudo-terminal. Dialog answers are queued before Main runs. Afterwards a test checks the
 * boxes raised in order, the windows recorded as shown, the settings file's bytes and the windows
 * Main returns. The cases cover a second copy, missing or damaged language and settings files, a
 * command-line project, the wiring between windows, and opening the serial port.
 */
#include "app/Startup.h"
#include "main_window/ChannelTile.h"
#include "main_window/LinkWindowFixture.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "storage/ProjectFile.h"
#include "support/FakeController.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPort.h"
#include "support/SpecialFiles.h"
#include "support/TempSettings.h"
#include "support/VirtualClock.h"
#include "tools/FirmwarePage.h"
#include "tools/LogicPage.h"
#include "widgets/FocusSession.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace hvx {
namespace {

// Records which windows were shown, in order.
class ShowRecorder : public QObject {
 public:
  // The filter sits on the application, so it sees the Show events of windows that Main creates
  // and this test never holds.
  ShowRecorder() { qApp->installEventFilter(this); }
  ~ShowRecorder() override { qApp->removeEventFilter(this); }
  QStringList shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only top-level windows count; controls shown inside a window are left out of the list.
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      // The object name is recorded, which is why the tests compare against class-like names such
      // as F_options and F_main.
      shown << watched->objectName();
    }
    // Returning false lets every event go on to its target unchanged.
    return false;
  }
};

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  // A file that cannot be opened yields an empty array, so a missing file compares equal to an
  // empty one.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  // Creates the parent folder first, taken as the text before the last '/':
  // ".../Language/Deutsch.dat" gives ".../Language".
  QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
  QFile file(path);
  // Inside this void helper a failed ASSERT only returns from the helper; the failure is still
  // recorded against the calling test.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Members are built in declaration order, so ctx_ finds its referenced members already
// constructed. The constructor body runs after all members exist, including controller_, which is
// declared last.
class StartupTest : public ::testing::Test {
 protected:
  // Port 1 is a controller on a pseudo-terminal, so that start-up finds a
  // port to open whatever ports the machine has.
  StartupTest() { settings_.set(QStringLiteral("ComPortDevice1"), controller_.slavePath()); }

  QString folder() const { return programFolder_.path(); }
  // The lock file lives in its own temporary folder, apart from the program folder that Main
  // searches.
  QString lockPath() const { return lockFolder_.path() + QStringLiteral("/hvx.lock"); }

  // Writes a language file and a help file as CRLF lines of number,"text". Text 17 and help entry
  // 10 are the values the tests read back.
  void writeGermanFiles() {
    writeFile(folder() + QStringLiteral("/Language/Deutsch.dat"),
              "330,\"xx15-0100\"\r\n331,\"Deutsch\"\r\n17,\"Hilfe\"\r\n");
    writeFile(folder() + QStringLiteral("/Language/Deu_hlp.dat"), "10,\"Allgemeine Hilfe\"\r\n");
  }

  test::TempSettings temp_;
  QTemporaryDir programFolder_;
  QTemporaryDir lockFolder_;
  Project project_;
  ProgramState program_;
  FocusSession focus_;
  test::ScriptedDialogs dialogs_;
  SettingsStore settings_;
  AppContext ctx_{project_, program_, focus_, dialogs_, settings_, programFolder_.path()};
  ShowRecorder windowsShown_;
  test::FakeController controller_;
};

TEST_F(StartupTest, ASecondCopyIsRefusedBeforeAnySettingIsWrittenOrWindowShown) {
  SingleInstance firstCopy(lockPath());
  ASSERT_TRUE(firstCopy.tryAcquire());
  SingleInstance secondCopy(lockPath());
  // The settings are from another folder: a reset would rewrite them all.
  settings_.set(QStringLiteral("Startup"), QStringLiteral("/where/the/first/copy/runs"));
  // The file's bytes are taken before Main runs, so the last check can compare them byte for byte.
  const QByteArray before = fileBytes(SettingsStore::defaultFilePath());
  // One Ok is queued for the single refusal box.
  dialogs_.answer(msg::Ok);

  const std::optional<StartupWindows> windows = Main(ctx_, secondCopy, {QStringLiteral("house.x16")});

  // A refused start returns no windows at all.
  EXPECT_FALSE(windows);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(dialogs_.boxes[0].text, QStringLiteral("Application already running"));
  EXPECT_EQ(dialogs_.boxes[0].style, 48);
  EXPECT_TRUE(windowsShown_.shown.isEmpty()) << windowsShown_.shown.join(',').toStdString();
  // Identical bytes show that nothing was written to the settings file, not even unchanged values.
  EXPECT_EQ(fileBytes(SettingsStore::defaultFilePath()), before);
}

TEST_F(StartupTest, StartsInTheDefaultLanguageWithANewProjectAndShowsOptionsThenMain) {
  writeGermanFiles();
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(QColor(Qt::red));
  ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/oem")));
  ASSERT_TRUE(picture.save(folder() + QStringLiteral("/oem/user.oem"), "PNG"));
  // The application icon is null before Main, so the non-null window icons checked below were set
  // during start-up.
  ASSERT_TRUE(QApplication::windowIcon().isNull());
  SingleInstance instance(lockPath());

  // No box is scripted: a command-line name ending in .txt is neither loaded nor reported, and the
  // project stays New.x16.
  std::optional<StartupWindows> windows = Main(ctx_, instance, {QStringLiteral("/home/u/house.txt")});

  ASSERT_TRUE(windows);
  EXPECT_EQ(windowsShown_.shown, QStringList({QStringLiteral("F_options"), QStringLiteral("F_main")}));
  EXPECT_TRUE(windows->main->isVisible());
  EXPECT_TRUE(windows->options->isVisible());
  EXPECT_FALSE(windows->main->windowIcon().isNull());
  EXPECT_FALSE(windows->options->windowIcon().isNull());

  // CommandLine keeps the argument exactly as given.
  EXPECT_EQ(program_.CommandLine, QStringLiteral("/home/u/house.txt"));
  EXPECT_FALSE(windows->tools->windowIcon().isNull());
  // Language 1 is in use, and its texts come from the Deutsch.dat written above.
  EXPECT_EQ(program_.CurLanguage, 1);
  EXPECT_EQ(program_.text(17), QStringLiteral("Hilfe"));
  EXPECT_EQ(program_.HelpTexts[10], QStringLiteral("Allgemeine Hilfe"));
  EXPECT_EQ(program_.ProjectTitle, QStringLiteral("New.x16"));
  EXPECT_EQ(program_.ProjectPath, QStringLiteral("New.x16"));
  // The projects go to the user's own folder.
  EXPECT_EQ(settings_.get(QStringLiteral("DataFileLoc")), temp_.projectsPath() + QStringLiteral("/*.x16"));
  // A fresh project's defaults: function type 1 on channel 0 and 127 as the last channel.
  EXPECT_EQ(project_.funcType(0), 1);
  EXPECT_EQ(project_.lastChannel(), 127);

  SingleInstance anotherCopy(lockPath());
  // Main keeps the lock after it returns, so a later copy cannot take it.
  EXPECT_FALSE(anotherCopy.tryAcquire()) << "the running program holds the instance lock";
}

TEST_F(StartupTest, MissingLanguageAndHelpFilesAreReportedAndStartUpGoesOn) {
  SingleInstance instance(lockPath());
  // Two Oks are queued, one for the language box and one for the help box, in that order.
  dialogs_.answer(msg::Ok).answer(msg::Ok);

  std::optional<StartupWindows> windows = Main(ctx_, instance, {});

  ASSERT_TRUE(windows);
  ASSERT_EQ(dialogs_.boxes.size(), 2u);
  EXPECT_TRUE(dialogs_.boxes[0].text.startsWith(QStringLiteral("Bad or Corrupted language file...")));
  // The message names the path where the language file was expected, under the program folder.
  EXPECT_TRUE(dialogs_.boxes[0].text.contains(folder() + QStringLiteral("/Language/Deutsch.dat")));
  EXPECT_TRUE(dialogs_.boxes[1].text.startsWith(QStringLiteral("Bad or Corrupted Help file...")));
  EXPECT_EQ(windowsShown_.shown, QStringList({QStringLiteral("F_options"), QStringLiteral("F_main")}));
}

TEST_F(StartupTest, AStartWithMatchingSettingsWritesNoKey) {
  writeGermanFiles();
  settings_.set(QStringLiteral("RevisionLevel"), QStringLiteral("Version 1.20"));
  settings_.set(QStringLiteral("Startup"), folder());
  settings_.set(QStringLiteral("Author"), QStringLiteral("someone"));
  settings_.set(QStringLiteral("CurrentLanguage"), QStringLiteral("1"));
  // The store drops comments whenever it writes: an unchanged file with its
  // comment proves that start-up wrote nothing, not even the same values.
  const QString ini = SettingsStore::defaultFilePath();
  // Puts a comment line in front of the current contents.
  writeFile(ini, "; untouched unless the program writes\n" + fileBytes(ini));
  const QByteArray before = fileBytes(ini);
  // A fresh store is built after the file gained its comment; settings_ was built before the file
  // was changed.
  SettingsStore settings;
  AppContext ctx{project_, program_, focus_, dialogs_, settings, folder()};
  SingleInstance instance(lockPath());

  std::optional<StartupWindows> windows = Main(ctx, instance, {});

  ASSERT_TRUE(windows);
  EXPECT_EQ(program_.text(17), QStringLiteral("Hilfe"));
  EXPECT_EQ(fileBytes(ini), before);
}

// The German texts of the settings file's problems and their reasons.
void writeGermanSettingsTexts(const QString& folder) {
  writeFile(folder + QStringLiteral("/Language/Deutsch.dat"),
            "330,\"xx15-0100\"\r\n331,\"Deutsch\"\r\n434,\"Nicht lesbar.\"\r\n"
            "441,\"Keine Datei.\"\r\n446,\"Nicht gespeichert.\"\r\n");
  writeFile(folder + QStringLiteral("/Language/Deu_hlp.dat"), "10,\"Hilfe\"\r\n");
}

// A folder where the settings file should be: every start resets the
// settings, and the user hears why, once, in the language of the run.
TEST_F(StartupTest, SettingsThatCannotBeKeptAreToldOnceAndStartUpGoesOn) {
  writeGermanSettingsTexts(folder());
  const QString ini = SettingsStore::defaultFilePath();
  ASSERT_TRUE(QFile::remove(ini));
  // A folder takes the settings file's name, so no write to that path can succeed.
  ASSERT_TRUE(QDir().mkdir(ini));
  SettingsStore settings;
  // This fresh store needs the controller's port again, because the fixture's setting went into
  // settings_.
  settings.set(QStringLiteral("ComPortDevice1"), controller_.slavePath());
  AppContext ctx{project_, program_, focus_, dialogs_, settings, folder()};
  SingleInstance instance(lockPath());
  dialogs_.answer(msg::Ok);

  std::optional<StartupWindows> windows = Main(ctx, instance, {});

  ASSERT_TRUE(windows);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  // Expected message: text 446, then text 441, a blank line, then the path with the reason it
  // cannot be written.
  EXPECT_EQ(dialogs_.boxes[0].text, QStringLiteral("Nicht gespeichert.\nKeine Datei.\n\n") + ini +
                                        QStringLiteral(": this is a folder, not a file"));
  EXPECT_EQ(dialogs_.boxes[0].style, msg::Exclamation);
  EXPECT_EQ(windowsShown_.shown, QStringList({QStringLiteral("F_options"), QStringLiteral("F_main")}));
  EXPECT_TRUE(windows->link->portOpen());
  // Later writes are not told again.
  settings.set(QStringLiteral("File1"), QStringLiteral("/p/a.x16"));
  // The later set raises no new box, so the problem is reported once per run.
  EXPECT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_EQ(test::nodeKind(ini), 'd');
}

// A settings file that is no INI text is set aside before a key is read:
// the readable settings of this installation go on without a reset, and the
// user learns where the old file is.
TEST_F(StartupTest, AnUnreadableSettingsFileIsSetAsideAndTold) {
  writeGermanSettingsTexts(folder());
  const QString ini = SettingsStore::defaultFilePath();
  // The leading control bytes make the file unreadable as INI text, while the lines after them
  // hold valid keys for this folder and port.
  const QByteArray damaged =
      "\x01\x02 no settings\n[Data]\nRevisionLevel=Version 1.20\nStartup=" + folder().toUtf8() +
      "\nAuthor=someone\nCurrentLanguage=1\nComPortDevice1=" + controller_.slavePath().toUtf8() + "\n";
  writeFile(ini, damaged);
  SettingsStore settings;
  AppContext ctx{project_, program_, focus_, dialogs_, settings, folder()};
  SingleInstance instance(lockPath());
  dialogs_.answer(msg::Ok);

  std::optional<StartupWindows> windows = Main(ctx, instance, {});

  ASSERT_TRUE(windows);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_TRUE(dialogs_.boxes[0].text.startsWith(QStringLiteral("Nicht lesbar.\n\n") + ini))
      << dialogs_.boxes[0].text.toStdString();
  EXPECT_TRUE(dialogs_.boxes[0].text.contains(ini + QStringLiteral(".damaged")));
  // The set-aside copy keeps the damaged bytes exactly as they were.
  EXPECT_EQ(fileBytes(ini + QStringLiteral(".damaged")), damaged);
  // No reset: the author stays the one the old file named.
  EXPECT_EQ(settings.get(QStringLiteral("Author")), QStringLiteral("someone"));
  // The port comes from ComPortDevice1 in the old file, so those keys were still read.
  EXPECT_TRUE(windows->link->portOpen());
}

TEST_F(StartupTest, TheCommandLineProjectIsLoadedIntoTheWiredWindows) {
  writeGermanFiles();
  Project file;
  // A fixed clock gives the saved file a known date; the box later shows it as 2004.09.29.
  NewProject_Defaults(file, [] { return QDateTime(QDate(2004, 9, 29), QTime(14, 5, 33)); });
  file.GroupTexts[8] = QStringLiteral("Villa");
  // The folder name has a space and the extension is upper case; the title checked below keeps
  // that case.
  const QString path = folder() + QStringLiteral("/My Projects/Villa.X16");
  ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/My Projects")));
  // The project is saved through settings_, the same store that Main uses through ctx_.
  ASSERT_TRUE(SaveProjectFile(path, file, settings_).ok());
  SingleInstance instance(lockPath());
  dialogs_.answer(msg::Ok);  // the programming date of the loaded file

  // Two arguments: CommandLine joins them with a space, and the path is the file that gets loaded.
  std::optional<StartupWindows> windows = Main(ctx_, instance, {QStringLiteral("-x"), path});

  ASSERT_TRUE(windows);
  EXPECT_EQ(program_.CommandLine, QStringLiteral("-x ") + path);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_TRUE(dialogs_.boxes[0].text.contains(QStringLiteral("2004.09.29")));
  EXPECT_EQ(project_.GroupTexts[8], QStringLiteral("Villa"));
  EXPECT_EQ(program_.ProjectPath, path);
  EXPECT_EQ(program_.ProjectTitle, QStringLiteral("Villa.X16"));
  // The loaded file becomes the first entry of the recent files.
  EXPECT_EQ(program_.RecentFiles[0], path);
  // After the load the settings window is on its main setup page.
  EXPECT_EQ(windows->options->page(), F_options::Page::MainSetup);
  EXPECT_EQ(windowsShown_.shown, QStringList({QStringLiteral("F_options"), QStringLiteral("F_main")}));
}

TEST_F(StartupTest, ACommandLineFileThatIsNotThereIsReportedAndTheProjectStaysNew) {
  writeGermanFiles();
  SingleInstance instance(lockPath());
  // The single Ok answers the box that reports the file cannot be found.
  dialogs_.answer(msg::Ok);

  std::optional<StartupWindows> windows = Main(ctx_, instance, {QStringLiteral("/home/u/house.x16")});

  ASSERT_TRUE(windows);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  EXPECT_TRUE(dialogs_.boxes[0].text.contains(QStringLiteral("/home/u/house.x16")));
  EXPECT_EQ(program_.ProjectTitle, QStringLiteral("New.x16"));
  EXPECT_EQ(program_.ProjectPath, QStringLiteral("New.x16"));
  EXPECT_TRUE(windows->main->isVisible());
}

TEST_F(StartupTest, TheMainWindowOpensTheSettingsAndToolsWindowsItWasGiven) {
  writeGermanFiles();
  SingleInstance instance(lockPath());
  std::optional<StartupWindows> windows = Main(ctx_, instance, {});
  ASSERT_TRUE(windows);

  // The settings window is left hidden on another page, so the click must both reopen it and
  // switch it to the channel page.
  windows->options->selectPage(F_options::Page::About);
  windows->options->hide();
  // Clicking tile 9 asks for the settings window on the channel page.
  QTest::mouseClick(windows->main->Image1(9), Qt::LeftButton);
  EXPECT_EQ(windows->options->page(), F_options::Page::Channel);
  EXPECT_TRUE(windows->options->isVisible());

  // The holiday menu item opens the tools window on its holiday page.
  windows->main->widgets().Menu_Edit_Holiday_setup->trigger();
  EXPECT_TRUE(windows->tools->isVisible());
  EXPECT_EQ(windows->tools->page(), F_Tools::Page::Holiday);

  // Exit closes the other two windows and ends the program.
  bool ended = false;
  QObject::connect(windows->main.get(), &F_main::closed, [&] { ended = true; });
  // Yes answers the quit question that Exit raises.
  dialogs_.answer(msg::Yes);
  windows->main->widgets().M_File_Exit->trigger();
  EXPECT_TRUE(ended);
  EXPECT_FALSE(windows->options->isVisible());
  EXPECT_FALSE(windows->tools->isVisible());
}

TEST_F(StartupTest, TheFirmwarePageSwitchesTheOtherWindowsAndShowsTheDownload) {
  writeGermanFiles();
  SingleInstance instance(lockPath());
  std::optional<StartupWindows> windows = Main(ctx_, instance, {});
  ASSERT_TRUE(windows);
  // What the page says as a download starts and ends.
  FirmwarePage* page = windows->tools->firmwarePage();

  // The page's signals are emitted directly, in the order a download raises them.
  emit page->transferRunningChanged(true);
  EXPECT_FALSE(windows->main->isEnabled());
  EXPECT_FALSE(windows->options->isEnabled());
  EXPECT_TRUE(windows->main->widgets().ProgressBar1->isVisibleTo(windows->main.get()));
  emit page->transferDeviceChanged(QStringLiteral("Device 7"));
  EXPECT_EQ(windows->main->widgets().Lbl_RWdev->text(), "Device 7");
  EXPECT_TRUE(windows->main->widgets().Lbl_RWdev->isVisibleTo(windows->main.get()));

  // An empty device name hides the label; the device is cleared before the end of the download.
  emit page->transferDeviceChanged(QString());
  emit page->transferRunningChanged(false);
  EXPECT_TRUE(windows->main->isEnabled());
  EXPECT_TRUE(windows->options->isEnabled());
  EXPECT_FALSE(windows->main->widgets().ProgressBar1->isVisibleTo(windows->main.get()));
  EXPECT_FALSE(windows->main->widgets().Lbl_RWdev->isVisibleTo(windows->main.get()));
}

TEST_F(StartupTest, TheLogicPageMarksTilesAndHandsTheKeyboardBackToTheMainWindow) {
  writeGermanFiles();
  SingleInstance instance(lockPath());
  std::optional<StartupWindows> windows = Main(ctx_, instance, {});
  ASSERT_TRUE(windows);
  // The logic menu item opens the tools window with its logic page visible.
  windows->main->widgets().Menu_Edit_Logic_Setup->trigger();
  LogicPage* page = windows->tools->logicPage();
  ASSERT_TRUE(page->isVisibleTo(windows->tools.get()));

  // Output A3 and the operator And: the row drives A3, whose tile says so.
  page->lineKeyDown(logic::Column::Out, 0, '3', 0);
  page->lineKeyDown(logic::Column::Opr, 0, 'A', 0);
  // Tile index 2 is the tile that is checked for output A3.
  EXPECT_TRUE(windows->main->Image1(2)->toolTip().startsWith(QStringLiteral("!! ")));
  // A blank operator clears the row's operator, and with it the tile's mark.
  page->lineKeyDown(logic::Column::Opr, 0, ' ', 0);
  EXPECT_FALSE(windows->main->Image1(2)->toolTip().startsWith(QStringLiteral("!! ")));

  // The tools window is made active first, so that the main window becoming active afterwards can
  // only come from the key.
  windows->tools->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(windows->tools.get()));
  // Key code 13 with the shift mask in column In2 of row 3.
  page->lineKeyDown(logic::Column::In2, 3, 13, logic::ShiftMask);
  EXPECT_TRUE(QTest::qWaitForWindowActive(windows->main.get()));
}

// --- The serial port -----------------------------------------------------------

// The link at the controller's own timings on a scripted line in virtual time.
TEST_F(StartupTest, TheStoredPortIsOpenedAndTheMainWindowShowsTheController) {
  writeGermanFiles();
  test::VirtualClock clock;
  // The ports run on the virtual clock, so the link's timings pass without real waiting.
  test::ScriptedPorts ports(clock);
  test::FakeController second(ports);
  // Address 12 is what Label1 is expected to show once the controller answers.
  second.setAddress(12);
  // ComPortUsing 2 selects device 2, which is the second controller, not the fixture's controller
  // on port 1.
  settings_.set(QStringLiteral("ComPortUsing"), QStringLiteral("2"));
  settings_.set(QStringLiteral("ComPortDevice2"), second.slavePath());
  SingleInstance instance(lockPath());

  // The extra argument builds the DeviceLink on a scripted port with the default timings and the
  // virtual clock.
  std::optional<StartupWindows> windows = Main(ctx_, instance, {}, [&ports, &clock] {
    return std::make_unique<DeviceLink>(LinkTimings{}, ports.makePort(), clock);
  });

  ASSERT_TRUE(windows);
  ASSERT_TRUE(windows->link);
  EXPECT_TRUE(dialogs_.boxes.empty());
  EXPECT_TRUE(windows->link->portOpen());
  EXPECT_EQ(windows->link->status().PortName, second.slavePath());
  EXPECT_EQ(windows->main->deviceLink(), windows->link.get());
  // The view menu's com item at index 2 is checked for the port in use.
  EXPECT_TRUE(windows->main->widgets().M_View_Com[2]->isChecked());
  // The controller's timings: identified at the fifth poll, a second on.
  ASSERT_TRUE(clock.waitFor([&] { return windows->main->widgets().M_File_Read->isEnabled(); }, 4000));
  EXPECT_TRUE(windows->main->widgets().Label1->text().contains(QStringLiteral(":  12  via Com  2")));
}

TEST_F(StartupTest, APortThatDoesNotOpenIsReportedAndStartUpGoesOn) {
  writeFile(folder() + QStringLiteral("/Language/Deutsch.dat"),
            "330,\"xx15-0100\"\r\n331,\"Deutsch\"\r\n177,\"Port nicht offen\"\r\n");
  writeFile(folder() + QStringLiteral("/Language/Deu_hlp.dat"), "10,\"Hilfe\"\r\n");
  // Port 1 now points at a path that does not exist, so opening it fails.
  settings_.set(QStringLiteral("ComPortDevice1"), QStringLiteral("/nonexistent/ttyX"));
  SingleInstance instance(lockPath());
  dialogs_.answer(msg::Ok);

  std::optional<StartupWindows> windows = Main(ctx_, instance, {});

  ASSERT_TRUE(windows);
  ASSERT_EQ(dialogs_.boxes.size(), 1u);
  // Expected message: text 177, a blank line, then the path with its reason.
  EXPECT_TRUE(dialogs_.boxes[0].text.startsWith(
      QStringLiteral("Port nicht offen\n\n/nonexistent/ttyX does not exist")))
      << dialogs_.boxes[0].text.toStdString();
  EXPECT_EQ(dialogs_.boxes[0].style, msg::OkOnly);
  EXPECT_FALSE(windows->link->portOpen());
  EXPECT_TRUE(windows->main->isVisible());
  // With no open port, reading and writing stay disabled.
  EXPECT_FALSE(windows->main->widgets().M_File_Read->isEnabled());
  EXPECT_FALSE(windows->main->widgets().M_File_Write->isEnabled());
}

}  // namespace
}  // namespace hvx
