// The program told to end by a signal (the desktop session ending, kill,
// Ctrl+C): it ends as Exit does without its questions, with its port closed
// and the port's lock file gone, and saves nothing.

#include "app/QuitOnSignals.h"
#include "app/Startup.h"
#include "link/ComPorts.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "storage/ProjectFile.h"
#include "support/FakeController.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TempSettings.h"
#include "widgets/FocusSession.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <sys/stat.h>

namespace hvx {
namespace {

using namespace std::chrono_literals;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Counts the message boxes that showed.
class BoxRecorder : public QObject {
 public:
  BoxRecorder() { qApp->installEventFilter(this); }
  ~BoxRecorder() override { qApp->removeEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr) {
      ++shown;
    }
    return false;
  }
};

// Start-up on a program folder with the German texts, port 1 a controller on
// a pseudo-terminal; the handlers are taken before start-up, as the program
// takes them.
class QuitOnSignalsTest : public ::testing::Test {
 protected:
  QuitOnSignalsTest() {
    settings_.set(QStringLiteral("ComPortDevice1"), controller_.slavePath());
    writeFile(folder() + QStringLiteral("/Language/Deutsch.dat"),
              "330,\"xx15-0100\"\r\n331,\"Deutsch\"\r\n17,\"Hilfe\"\r\n");
  }

  QString folder() const { return programFolder_.path(); }
  QString projectPath() const { return folder() + QStringLiteral("/Data/Villa.x16"); }
  void writeHelpFile() {
    writeFile(folder() + QStringLiteral("/Language/Deu_hlp.dat"), "10,\"Allgemeine Hilfe\"\r\n");
  }

  // The project of a file, changed since it was saved: Exit would ask to
  // save it there.
  void changeProjectOfFile() {
    Project saved;
    NewProject_Defaults(saved, [] { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)); });
    saved.GroupTexts[8] = QStringLiteral("Villa");
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/Data")));
    ASSERT_TRUE(SaveProjectFile(projectPath(), saved, settings_).ok());
    savedBytes_ = fileBytes(projectPath());
    program_.ProjectPath = projectPath();
    program_.ProjectTitle = QStringLiteral("Villa.x16");
    program_.ProjectOrigin_ = ProjectOrigin::File;
    project_.GroupTexts[8] = QStringLiteral("Villa, changed");
    project_.Modified = true;
  }

  // The program's event loop; a program that does not end is stopped after
  // two minutes with 99, so that the failure shows instead of a hang.
  static int runEventLoop() {
    QTimer::singleShot(2min, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
  }

  void expectEndedWithoutPortOrSave(const StartupWindows& windows) {
    EXPECT_FALSE(windows.link->portOpen());
    EXPECT_TRUE(findSerialLock(controller_.slavePath()).path.isEmpty()) << "the port's lock file is left";
    EXPECT_FALSE(windows.main->isVisible());
    EXPECT_FALSE(windows.options->isVisible());
    EXPECT_FALSE(windows.tools->isVisible());
    EXPECT_EQ(fileBytes(projectPath()), savedBytes_) << "the project file was written";
  }

  test::TempSettings temp_;
  QTemporaryDir programFolder_;
  QTemporaryDir lockFolder_;
  Project project_;
  ProgramState program_;
  FocusSession focus_;
  SettingsStore settings_;
  test::FakeController controller_;
  QByteArray savedBytes_;
};

// Whichever of the three signals comes, the program ends with 128 + the
// signal's number, as a shell reports it, the port
// closed and its lock file gone; no question shows (the scripted dialogs
// fail the test on any box) and the changed project stays unsaved.
TEST_F(QuitOnSignalsTest, ASignalClosesThePortAndEndsTheProgramWithoutAskingOrSaving) {
  writeHelpFile();
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    test::ScriptedDialogs dialogs;
    AppContext ctx{project_, program_, focus_, dialogs, settings_, folder()};
    SingleInstance instance(lockFolder_.filePath(QStringLiteral("hvx%1.lock").arg(signal)));
    QuitOnSignals quitOnSignals;
    std::optional<StartupWindows> windows = Main(ctx, instance, {});
    ASSERT_TRUE(windows);
    quitOnSignals.endProgramOf(*windows);
    ASSERT_TRUE(windows->link->portOpen());
    ASSERT_FALSE(findSerialLock(controller_.slavePath()).path.isEmpty())
        << "the open port's lock file is looked for where it is";
    changeProjectOfFile();

    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_EQ(runEventLoop(), 128 + signal);

    EXPECT_EQ(quitOnSignals.received(), signal);
    expectEndedWithoutPortOrSave(*windows);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(project_.Modified);
  }
}

// The signal comes while the quit question is open, the desktop's real box:
// the box goes as its close box would take it, which saves nothing, and the
// program ends.
TEST_F(QuitOnSignalsTest, ASignalWhileTheQuitQuestionIsOpenEndsTheProgramAndSavesNothing) {
  writeHelpFile();
  QtDialogs dialogs;
  AppContext ctx{project_, program_, focus_, dialogs, settings_, folder()};
  SingleInstance instance(lockFolder_.filePath(QStringLiteral("hvx.lock")));
  QuitOnSignals quitOnSignals;
  std::optional<StartupWindows> windows = Main(ctx, instance, {});
  ASSERT_TRUE(windows);
  quitOnSignals.endProgramOf(*windows);
  changeProjectOfFile();
  BoxRecorder boxes;

  // Both are due at once: the first opens the question, whose own event loop
  // runs the second.
  QTimer::singleShot(0, windows->main.get(), [&windows] { windows->main->widgets().M_File_Exit->trigger(); });
  QTimer::singleShot(0, [] { std::raise(SIGTERM); });
  EXPECT_EQ(runEventLoop(), 128 + SIGTERM);

  EXPECT_EQ(boxes.shown, 1) << "the question was open when the signal came";
  expectEndedWithoutPortOrSave(*windows);
}

// The signal comes while start-up shows a box (here: the help file is
// missing). No port is open yet; start-up's boxes close as their close box
// would, start-up comes to its end, and the program ends as soon as its
// event loop runs, with the port it opened closed again.
TEST_F(QuitOnSignalsTest, ASignalDuringStartUpEndsTheProgramOnceTheWindowsAreUp) {
  QtDialogs dialogs;
  AppContext ctx{project_, program_, focus_, dialogs, settings_, folder()};
  SingleInstance instance(lockFolder_.filePath(QStringLiteral("hvx.lock")));
  QuitOnSignals quitOnSignals;
  BoxRecorder boxes;
  QTimer::singleShot(0, [] { std::raise(SIGTERM); });

  std::optional<StartupWindows> windows = Main(ctx, instance, {});

  ASSERT_TRUE(windows);
  EXPECT_GE(boxes.shown, 1) << "the signal came during a box of start-up";
  EXPECT_EQ(quitOnSignals.received(), SIGTERM);
  quitOnSignals.endProgramOf(*windows);
  EXPECT_EQ(runEventLoop(), 128 + SIGTERM);
  expectEndedWithoutPortOrSave(*windows);
}

// Pipes where start-up reads its files: the language file, the help file
// beside it, and the project named on the command line. None is waited for
// (a wait would hold the window thread in the open, and with it every window
// and the signal): each is told with its name, start-up comes to its end,
// and a termination signal ends the program as ever.
TEST_F(QuitOnSignalsTest, PipesAsStartUpsFilesAreToldAndASignalStillEndsTheProgram) {
  const QString language = folder() + QStringLiteral("/Language/Deutsch.dat");
  const QString help = folder() + QStringLiteral("/Language/Deu_hlp.dat");
  const QString project = folder() + QStringLiteral("/Data/Pipe.x16");
  ASSERT_TRUE(QFile::remove(language));
  ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/Data")));
  for (const QString& path : {language, help, project}) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  }
  test::ScriptedDialogs dialogs;
  dialogs.answer(msg::Ok).answer(msg::Ok).answer(msg::Ok);
  AppContext ctx{project_, program_, focus_, dialogs, settings_, folder()};
  SingleInstance instance(lockFolder_.filePath(QStringLiteral("hvx.lock")));
  QuitOnSignals quitOnSignals;

  std::optional<StartupWindows> windows = Main(ctx, instance, {project});

  ASSERT_TRUE(windows);
  ASSERT_EQ(dialogs.boxes.size(), 3U) << dialogs.texts().join(QStringLiteral(" | ")).toStdString();
  const QString paths[] = {language, help, project};
  for (std::size_t i = 0; i < dialogs.boxes.size(); ++i) {
    EXPECT_TRUE(dialogs.boxes[i].text.contains(paths[i] + QStringLiteral(": this is a device or a pipe")))
        << dialogs.boxes[i].text.toStdString();
  }
  quitOnSignals.endProgramOf(*windows);
  QTimer::singleShot(0, [] { std::raise(SIGTERM); });
  EXPECT_EQ(runEventLoop(), 128 + SIGTERM);
  EXPECT_EQ(quitOnSignals.received(), SIGTERM);
  expectEndedWithoutPortOrSave(*windows);
}

// The program itself, started with a pipe as its language file, as the help
// file beside it and as the project named on its command line, ends on
// SIGTERM with 128 + SIGTERM: no open of a pipe holds its window thread (where one did,
// no signal could end it).
TEST(QuitOnSignalsProgram, TheProgramWithPipesForItsFilesEndsOnSigterm) {
  QTemporaryDir home;
  const QDir folder(home.path());
  const QString language = folder.filePath(QStringLiteral("Pipe.dat"));
  const QString help = folder.filePath(QStringLiteral("Pip_hlp.dat"));
  const QString project = folder.filePath(QStringLiteral("Pipe.x16"));
  for (const QString& path : {language, help, project}) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  }
  const QString config = folder.filePath(QStringLiteral("config"));
  {
    // Settings of this program folder, so that start-up keeps them, with
    // the pipe in the current language slot.
    SettingsStore settings(config + QLatin1Char('/') + QString::fromLatin1(SettingsStore::kApplication)
                                                           .replace(QLatin1Char('/'), QLatin1Char('_')) +
                           QStringLiteral(".ini"));
    settings.set(QStringLiteral("Author"), QStringLiteral("test"));
    settings.set(QStringLiteral("RevisionLevel"), QStringLiteral("Version 1.20"));
    settings.set(QStringLiteral("Startup"), programFolder());
    settings.set(QStringLiteral("CurrentLanguage"), QStringLiteral("1"));
    settings.set(QStringLiteral("LanguageFile#1"), language);
    settings.set(QStringLiteral("ComPortDevice1"), folder.filePath(QStringLiteral("no-port")));
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
  environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/hvx-config"), {project});
  ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();

  // The single-instance lock is taken after the signal handlers: from then
  // on a signal is the program's to handle.
  const QString lock = folder.filePath(QStringLiteral("hvx-config.lock"));
  const bool locked =
      QTest::qWaitFor([&] { return QFile::exists(lock) || process.state() != QProcess::Running; }, 120000);
  ASSERT_TRUE(locked && process.state() == QProcess::Running)
      << QString::fromLocal8Bit(process.readAllStandardError()).toStdString();
  process.terminate();  // SIGTERM
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    FAIL() << "SIGTERM did not end the program";
  }
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 128 + SIGTERM) << QString::fromLocal8Bit(process.readAllStandardError()).toStdString();
  for (const QString& path : {language, help, project}) {
    EXPECT_EQ(test::nodeKind(path), 'p');
  }
}

}  // namespace
}  // namespace hvx
