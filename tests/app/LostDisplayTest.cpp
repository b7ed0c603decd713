// The program on an X server that goes away under it (the X server ends, an
// ssh -X session drops): Qt's X11 platform ends the program with exit(1) from
// inside its event loop, past every destructor of main(). The port's lock
// file and the instance lock must go all the same, or the next program to
// open the device, and the program started again, run into them.

#include "link/ComPorts.h"
#include "platform/SettingsStore.h"
#include "support/FakeController.h"
#include "support/TempSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace hvx {
namespace {

using namespace std::chrono_literals;

// A private Xvfb on a display number it picks itself; it ends with the object.
class PrivateXServer {
 public:
  PrivateXServer() {
    server_.setProgram(QStringLiteral("Xvfb"));
    // The display number comes on standard output once it takes clients.
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start();
    if (!server_.waitForStarted()) {
      return;
    }
    const QDeadlineTimer deadline(60s);
    QByteArray told;
    while (!told.contains('\n') && server_.state() == QProcess::Running && !deadline.hasExpired()) {
      server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
      told += server_.readAllStandardOutput();
    }
    if (told.contains('\n')) {
      display_ = QLatin1Char(':') + QString::fromLatin1(told.trimmed());
    }
  }
  ~PrivateXServer() { end(); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // Nothing when no X server could start here.
  const std::optional<QString>& display() const { return display_; }
  void end() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      server_.waitForFinished(30000);
    }
  }

 private:
  QProcess server_;
  std::optional<QString> display_;
};

TEST(LostDisplay, TheProgramEndsAndLeavesNeitherThePortLockNorTheInstanceLock) {
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
    GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh test installs it)";
  }
  PrivateXServer x;
  if (!x.display()) {
    GTEST_SKIP() << "no X server could start here";
  }
  test::TempSettings temp;
  test::FakeController controller;
  ASSERT_TRUE(controller.isOpen());
  SettingsStore().set(QStringLiteral("ComPortDevice1"), controller.slavePath());
  ASSERT_TRUE(findSerialLock(controller.slavePath()).path.isEmpty());
  QTemporaryDir runtime;  // the instance lock, apart from any running copy
  const QString instanceLock = runtime.filePath(QStringLiteral("hvx-config.lock"));

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), *x.display());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  // exit() from inside the event loop leaves every object of the program
  // allocated: no leak to report.
  environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/hvx-config"), {});
  ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();

  // The port is opened last in start-up, once the windows are up.
  const QDeadlineTimer deadline(120s);
  bool locked = false;
  while (!locked && program.state() == QProcess::Running && !deadline.hasExpired()) {
    locked = !findSerialLock(controller.slavePath()).path.isEmpty() && QFileInfo::exists(instanceLock);
    QThread::msleep(50);
  }
  x.end();
  const bool ended = program.waitForFinished(60000);
  if (!ended) {
    program.kill();
    program.waitForFinished(10000);
  }
  const std::string output = QString::fromLocal8Bit(program.readAll()).toStdString();
  ASSERT_TRUE(locked) << "the program did not take its port and its instance lock: " << output;
  ASSERT_TRUE(ended) << "the program did not end with its display: " << output;
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_NE(program.exitCode(), 0) << output;
  EXPECT_TRUE(findSerialLock(controller.slavePath()).path.isEmpty()) << "the port's lock file is left";
  EXPECT_FALSE(QFileInfo::exists(instanceLock)) << "the instance lock is left";
}

}  // namespace
}  // namespace hvx
