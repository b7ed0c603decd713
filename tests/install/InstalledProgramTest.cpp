// The program installed into a temporary prefix, laid out as "cmake --install"
// or a distribution package lays it out. This test program runs from the
// prefix's bin/, beside the installed program, so that it finds the
// program's files the way the program does.

#include "app/Startup.h"
#include "link/ComPorts.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "support/FakeController.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "widgets/FocusSession.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>

namespace hvx::test {
namespace {

using namespace std::chrono_literals;

QString installedProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/hvx-config"); }

// Starts the installed program offscreen, with its instance lock in `runtime`.
void startInstalledProgram(QProcess& program, const QTemporaryDir& runtime) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(installedProgram(), {});
}

class InstalledProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo(installedProgram()).isExecutable()) {
      GTEST_SKIP() << "runs from the bin/ of an installed prefix: ctest -R test_install";
    }
  }

  QString userData() const { return temp_.projectsPath(); }

  TempSettings temp_;
};

// The installed program itself, started with fresh settings: its first start
// writes where it found its files and where it keeps the projects.
TEST_F(InstalledProgramTest, FirstStartFindsItsFilesAndKeepsProjectsInTheUsersFolder) {
  {
    // No serial port of the machine is opened.
    SettingsStore settings;
    settings.set(QStringLiteral("ComPortDevice1"), QStringLiteral("/nonexistent/hvx-port"));
  }
  QTemporaryDir runtime;  // its instance lock, apart from any running copy
  QProcess program;
  startInstalledProgram(program, runtime);
  ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();

  // The first start writes every key afresh, the port last; then the program
  // waits for its user.
  bool written = false;
  static_cast<void>(QTest::qWaitFor(
      [&] {
        written = SettingsStore().contains(QStringLiteral("ComPortUsing"));
        return written || program.state() != QProcess::Running;
      },
      120000));
  const bool ranOn = program.state() == QProcess::Running;
  program.terminate();
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished(10000);
  }
  ASSERT_TRUE(ranOn) << "the installed program ended: "
                     << QString::fromLocal8Bit(program.readAll()).toStdString();
  ASSERT_TRUE(written) << "the installed program wrote no settings";

  const QString files = programFolder();
  EXPECT_NE(files, QCoreApplication::applicationDirPath()) << "the files are not beside bin/";
  const SettingsStore settings;
  EXPECT_EQ(settings.get(QStringLiteral("Startup")), files);
  const QString english = settings.get(QStringLiteral("LanguageFile#0"));
  EXPECT_EQ(english, files + QStringLiteral("/Language/English.dat"));
  EXPECT_TRUE(QFileInfo(english).isFile()) << english.toStdString();
  EXPECT_EQ(settings.get(QStringLiteral("DataFileLoc")), userData() + QStringLiteral("/*.x16"));
  EXPECT_TRUE(QFileInfo(userData()).isDir());
  EXPECT_FALSE(QFileInfo::exists(files + QStringLiteral("/Data")))
      << "no project folder in the installed tree";
}

// The installed program ended by SIGTERM, as the desktop session ends it at
// logout: it ends as its Exit command does, without its questions, and exits
// with 128 + SIGTERM, as a shell reports a program the signal ended; its
// port's lock file goes with it, so that the device is free for the next
// program.
TEST_F(InstalledProgramTest, ATerminationSignalEndsTheProgramNormallyAndFreesItsPort) {
  FakeController controller;
  ASSERT_TRUE(controller.isOpen());
  {
    SettingsStore settings;
    settings.set(QStringLiteral("ComPortDevice1"), controller.slavePath());
  }
  ASSERT_TRUE(findSerialLock(controller.slavePath()).path.isEmpty());
  QTemporaryDir runtime;  // its instance lock, apart from any running copy
  QProcess program;
  startInstalledProgram(program, runtime);
  ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();

  // The port is opened last in start-up, once the windows are up.
  bool opened = false;
  static_cast<void>(QTest::qWaitFor(
      [&] {
        opened = !findSerialLock(controller.slavePath()).path.isEmpty();
        return opened || program.state() != QProcess::Running;
      },
      120000));
  program.terminate();
  const bool ended = program.waitForFinished(60000);
  if (!ended) {
    program.kill();
    program.waitForFinished(10000);
  }
  const std::string output = QString::fromLocal8Bit(program.readAll()).toStdString();
  ASSERT_TRUE(opened) << "the installed program did not open its port: " << output;
  ASSERT_TRUE(ended) << "the installed program did not end: " << output;
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(program.exitCode(), 128 + SIGTERM) << output;
  EXPECT_TRUE(findSerialLock(controller.slavePath()).path.isEmpty()) << "the port's lock file is left";
}

// The menu entry's icon, in the theme every desktop falls back to, is a
// picture the desktop can draw (the install test has validated the entry).
TEST_F(InstalledProgramTest, TheMenuEntrysIconIsAPicture) {
  const QSvgRenderer icon(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/../share/icons/hicolor/scalable/apps/hvx-config.svg"));
  EXPECT_TRUE(icon.isValid());
  EXPECT_EQ(icon.defaultSize(), QSize(128, 128));
}

// The start-up of the program on the installed files: the language and help
// texts, first the default German, then English from the View menu, and the
// window pictures. A file that is not found shows a box, which fails the test.
TEST_F(InstalledProgramTest, StartUpLoadsTheInstalledTextsAndPictures) {
  FakeController controller;
  QTemporaryDir lockFolder;
  Project project;
  ProgramState program;
  FocusSession focus;
  ScriptedDialogs dialogs;
  SettingsStore settings;
  settings.set(QStringLiteral("ComPortDevice1"), controller.slavePath());
  AppContext context{project, program, focus, dialogs, settings, programFolder()};
  SingleInstance instance(lockFolder.filePath(QStringLiteral("hvx.lock")));

  std::optional<StartupWindows> windows = Main(context, instance, {});

  ASSERT_TRUE(windows);
  EXPECT_FALSE(windows->main->windowIcon().isNull()) << "the program's picture oem/user.oem";
  EXPECT_EQ(program.text(17), QStringLiteral("Hilfe"));

  windows->main->widgets().Menu_View_Sprog[0]->trigger();

  EXPECT_EQ(program.CurLanguage, 0);
  EXPECT_EQ(program.text(17), QStringLiteral("Help"));
  EXPECT_EQ(windows->main->widgets().M_View_Language->title(), QStringLiteral("&Language"));
  EXPECT_TRUE(program.HelpTexts[10].startsWith(QStringLiteral("This program")))
      << program.HelpTexts[10].toStdString();
}

}  // namespace
}  // namespace hvx::test
