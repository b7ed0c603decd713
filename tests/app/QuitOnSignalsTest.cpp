// The program told to end by a signal (the desktop session ending, kill,
// Ctrl+C): it ends as Exit does without its questions, with its port closed
// and the port's lock file gone, and saves nothing.

#include "app/QuitOnSignals.h"
#include "app/Startup.h"
#include "link/ComPorts.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "storage/ProjectFile.h"
#include "support/FakeController.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "widgets/FocusSession.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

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

}  // namespace
}  // namespace hvx
