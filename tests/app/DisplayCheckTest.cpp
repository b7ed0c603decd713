// A start without a display it can reach: the program says so and ends with
// an error code, where Qt's X platform would abort it.

#include "app/DisplayCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace hvx {
namespace {

// Which X display Qt would open, by platform (argument before environment)
// and session; nothing where Qt goes elsewhere.
struct DisplayCase {
  // Shown by SCOPED_TRACE, so a failing case names itself.
  const char* what;
  QStringList arguments;
  // In the cases below its four strings are the platform, the X display, the Wayland display and
  // the session type.
  DisplayEnvironment environment;
  // Nothing means Qt opens no X display; an empty QByteArray means X with no display set, as in
  // "no platform, no display".
  std::optional<QByteArray> display;
};

TEST(DisplayCheck, TheXDisplayIsCheckedOnlyWhereQtWouldOpenOne) {
  // An argument beats the environment: "-platform offscreen" over "xcb" opens nothing, "--platform
  // xcb" over "offscreen" takes ":2" from DISPLAY, and "-display :3" wins over ":0". A platform
  // list counts by its first entry.
  const std::vector<DisplayCase> cases = {
      {"no platform named", {}, {"", ":0", "", ""}, QByteArray(":0")},
      {"no platform, no display", {}, {"", "", "", ""}, QByteArray()},
      {"X named", {}, {"xcb", ":1", "", ""}, QByteArray(":1")},
      {"X with options", {}, {"xcb:nomitshm", ":1", "", ""}, QByteArray(":1")},
      {"X first of a list", {}, {"xcb;offscreen", ":1", "", ""}, QByteArray(":1")},
      {"offscreen", {}, {"offscreen", "", "", ""}, std::nullopt},
      {"wayland named", {}, {"wayland", "", "wayland-0", ""}, std::nullopt},
      {"wayland first of a list", {}, {"wayland;xcb", ":0", "wayland-0", ""}, std::nullopt},
      {"no platform in a Wayland session", {}, {"", "", "wayland-0", ""}, std::nullopt},
      {"no platform, Wayland session type", {}, {"", "", "", "wayland"}, std::nullopt},
      {"argument over environment", {"-platform", "offscreen"}, {"xcb", "", "", ""}, std::nullopt},
      {"argument with two dashes", {"--platform", "xcb"}, {"offscreen", ":2", "", ""}, QByteArray(":2")},
      {"display argument", {"-display", ":3", "project.x16"}, {"", ":0", "", ""}, QByteArray(":3")},
      {"a project file only", {"project.x16"}, {"", ":0", "", ""}, QByteArray(":0")},
  };
  // EXPECT_EQ lets every case run even after one fails.
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(xDisplayToOpen(c.arguments, c.environment), c.display);
  }
}

// An empty name, a dead display and a malformed name all give false.
TEST(DisplayCheck, AnUnsetOrDeadDisplayIsNotReached) {
  EXPECT_FALSE(xDisplayReachable(QByteArray()));
  EXPECT_FALSE(xDisplayReachable(QByteArrayLiteral(":4711")));
  EXPECT_FALSE(xDisplayReachable(QByteArrayLiteral("not a display")));
}

// The program itself, started without a display it can reach.
struct NoDisplayStart {
  const char* what;
  QStringList arguments;
  std::optional<QString> platform;  // QT_QPA_PLATFORM; nothing: unset
  std::optional<QString> display;   // DISPLAY; nothing: unset
  const char* told;                 // what the terminal line says of the display
};

// Runs the built program as a child process and reads what it writes to standard error.
TEST(DisplayCheck, TheProgramSaysThatNoDisplayCouldBeReachedAndEndsWithAnErrorCode) {
  const std::vector<NoDisplayStart> starts = {
      {"DISPLAY unset", {}, std::nullopt, std::nullopt, "DISPLAY is not set"},
      {"X named, DISPLAY unset", {}, QStringLiteral("xcb"), std::nullopt, "DISPLAY is not set"},
      {"nobody at the display", {}, std::nullopt, QStringLiteral(":4711"), "\":4711\" does not open"},
      {"X by argument",
       {QStringLiteral("-platform"), QStringLiteral("xcb")},
       QStringLiteral("offscreen"),
       std::nullopt,
       "DISPLAY is not set"},
  };
  // The program is looked for next to the test executable.
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/hvx-config");
  for (const NoDisplayStart& start : starts) {
    SCOPED_TRACE(start.what);
    // Whatever happens, nothing of the user's is touched.
    QTemporaryDir home;
    // Inherited variables that choose a platform or session are removed first, so only the case's
    // own values decide.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
      environment.remove(QString::fromLatin1(name));
    }
    if (start.platform) {
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), *start.platform);
    }
    if (start.display) {
      environment.insert(QStringLiteral("DISPLAY"), *start.display);
    }
    // Settings and data go into the temporary directory; the config directory is not created here,
    // so its existence afterwards shows a write.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, start.arguments);
    // A program that does not start stops the whole test.
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    // A program still running after 60 seconds is killed and reaped before FAIL() ends the test,
    // so no child is left behind.
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      FAIL() << "the program did not end";
    }
    const QString told = QString::fromLocal8Bit(process.readAllStandardError());
    // A normal exit rules out the crash or abort of Qt's X platform; the standard error text goes
    // with each failure message.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << told.toStdString();
    EXPECT_EQ(process.exitCode(), kNoDisplayExitCode) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("no display could be reached"))) << told.toStdString();
    // The second check finds the reason for the case, such as an unset DISPLAY or a display that
    // does not open.
    EXPECT_TRUE(told.contains(QString::fromLatin1(start.told))) << told.toStdString();
    // Nothing was started: no settings were written.
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("config"))).exists());
  }
}

}  // namespace
}  // namespace hvx
