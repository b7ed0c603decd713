/*
 * Tests how a serial port is chosen, named, diagnosed and opened. The device comes from a setting
 * or from the machine's candidate ports, and the menu labels it with the candidate's description.
 * When an open fails, the cause is classified and turned into one line that the "port not opened"
 * box appends. Lock files are found by a name derived from the device and judged by whether their
 * process still runs. The last test drives DeviceLink against a FakeController pseudo-terminal to
 * show these pieces together.
 */
#include "link/ComPorts.h"
#include "link/DeviceLink.h"
#include "platform/SettingsStore.h"
#include "support/FakeController.h"
#include "support/TempSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

TEST(ComPorts, SettingFirstThenUsbAdaptersThenSerialDevices) {
  // Candidates are listed out of order on purpose: USB adapters come first in number order, then
  // the other serial devices in the order given.
  const std::vector<SerialPortCandidate> ports{{"/dev/ttyS0", false, ""},
                                               {"/dev/ttyUSB10", true, ""},
                                               {"/dev/ttyS1", false, ""},
                                               {"/dev/ttyUSB2", true, ""}};
  // A setting wins over every candidate, even a device that is not among them.
  EXPECT_EQ(comPortDevice(1, QStringLiteral("/dev/pts/7"), ports), QStringLiteral("/dev/pts/7"));
  // Number order, not text order: ttyUSB2 comes before ttyUSB10 although "10" sorts before "2" as
  // text.
  EXPECT_EQ(comPortDevice(1, std::nullopt, ports), QStringLiteral("/dev/ttyUSB2"));
  EXPECT_EQ(comPortDevice(2, std::nullopt, ports), QStringLiteral("/dev/ttyUSB10"));
  // Once the two adapters are used up, port 3 takes the first non-USB candidate, ttyS0.
  EXPECT_EQ(comPortDevice(3, std::nullopt, ports), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(comPortDevice(4, std::nullopt, ports), QStringLiteral("/dev/ttyS1"));
  // With no candidates, port n falls back to /dev/ttyS(n-1): port 4 gives ttyS3.
  EXPECT_EQ(comPortDevice(4, std::nullopt, {}), QStringLiteral("/dev/ttyS3"));
  // A setting of only spaces counts as unset, so port 2 falls back to ttyS1.
  EXPECT_EQ(comPortDevice(2, QStringLiteral("  "), {}), QStringLiteral("/dev/ttyS1"))
      << "blank is no setting";
}

TEST(ComPorts, SettingsKeyNamesTheDevice) {
  test::TempSettings temp;
  SettingsStore settings;
  // The key from comPortDeviceKey is the one the settings overload of comPortDevice reads back for
  // the same port number.
  settings.set(comPortDeviceKey(3), QStringLiteral("/dev/pts/42"));
  EXPECT_EQ(comPortDevice(3, settings), QStringLiteral("/dev/pts/42"));
  EXPECT_EQ(comPortDeviceKey(1), QStringLiteral("ComPortDevice1"));
}

TEST(ComPorts, TheMenuNamesEachDeviceWithItsDescription) {
  const std::vector<SerialPortCandidate> ports{{"/dev/ttyUSB0", true, "FT232R USB UART"},
                                               {"/dev/ttyS0", false, ""}};
  struct Case {
    const char* device;
    const char* resolved;
    const char* label;
  };
  // A by-id link is matched to its candidate through the resolved path, so it gets the
  // description, but the label keeps the name as given. A device with no description, or one not
  // among the candidates, is labelled by its name alone.
  for (const Case& c :
       {Case{"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0, FT232R USB UART"},
        Case{"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "/dev/ttyUSB0",
             "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0, FT232R USB UART"},
        Case{"/dev/ttyS0", "/dev/ttyS0", "/dev/ttyS0"}, Case{"/dev/ttyS3", "/dev/ttyS3", "/dev/ttyS3"}}) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(
        comPortLabel(QString::fromLatin1(c.device), QString::fromLatin1(c.resolved), ports).toStdString(),
        c.label);
  }
}

TEST(ComPorts, AnOpenErrorIsToldByItsCause) {
  struct Case {
    const char* name;
    QSerialPort::SerialPortError error;
    bool exists;
    bool accessible;
    PortOpenProblem problem;
  };
  // For a permission error, the node's existence and access decide the cause. A node gone by then
  // is NotFound, one the user may not open is PermissionDenied, and one the user may open is Busy.
  const std::vector<Case> cases{
      {"no such device", QSerialPort::DeviceNotFoundError, false, false, PortOpenProblem::NotFound},
      {"gone meanwhile", QSerialPort::PermissionError, false, false, PortOpenProblem::NotFound},
      {"not the user's", QSerialPort::PermissionError, true, false, PortOpenProblem::PermissionDenied},
      // The user may open the node, yet the port is refused: someone holds it.
      {"locked or exclusive", QSerialPort::PermissionError, true, true, PortOpenProblem::Busy},
      {"not a serial device", QSerialPort::UnsupportedOperationError, true, true, PortOpenProblem::Other},
      {"anything else", QSerialPort::UnknownError, true, true, PortOpenProblem::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(classifyPortOpenError(c.error, c.exists, c.accessible), c.problem);
  }
}

// The box below text 177: one line that names the device and the cause.
TEST(ComPorts, TheBoxOfAPortThatDidNotOpenSaysWhy) {
  const std::vector<SerialPortCandidate> ports{{"/dev/ttyUSB1", true, "FT232R USB UART"},
                                               {"/dev/ttyS0", false, ""}};
  struct Case {
    const char* name;
    PortOpenFailure failure;
    std::vector<const char*> says;
  };
  // Each failure gives the device, its problem, the node's group, the system's error text and the
  // ports found. Some also give the owner, mode and the lock found: its path, its user, its
  // process and whether that process runs. Each case lists fragments the detail must contain.
  const std::vector<Case> cases{
      {"permission",
       {"/dev/ttyUSB0", PortOpenProblem::PermissionDenied, "dialout", "Permission denied", {}, "root", 0660},
       {"/dev/ttyUSB0", "permission denied", "\"dialout\"", "member", "log out and in again"}},
      {"permission, group unknown",
       {"/dev/ttyUSB0", PortOpenProblem::PermissionDenied, "", "Permission denied", {}},
       {"/dev/ttyUSB0", "permission denied", "log out and in again"}},
      {"busy",
       {"/dev/ttyUSB0", PortOpenProblem::Busy, "dialout", "Permission error while locking the device", {}},
       {"/dev/ttyUSB0", "busy", "another program", "lock file", "exclusive"}},
      {"lock left behind",
       {"/dev/ttyUSB0",
        PortOpenProblem::LeftLock,
        "dialout",
        "Permission error while locking the device",
        {},
        "root",
        0660,
        {"/run/lock/LCK..ttyUSB0", "anna", 4711, false}},
       {"/dev/ttyUSB0 is locked by the lock file /run/lock/LCK..ttyUSB0 of the user \"anna\"",
        "(process 4711) no longer runs", "may not remove it", "sudo rm /run/lock/LCK..ttyUSB0",
        "restart the computer"}},
      {"lock left behind elsewhere",
       {"/dev/ttyS0",
        PortOpenProblem::LeftLock,
        "dialout",
        "",
        {},
        "root",
        0660,
        {"/var/spool/locks/LCK..ttyS0", "", 815, false}},
       {"/dev/ttyS0 is locked by the lock file /var/spool/locks/LCK..ttyS0, whose program (process 815) "
        "no longer runs"}},
      {"not found",
       {"/dev/ttyUSB0", PortOpenProblem::NotFound, "", "No such file or directory", ports},
       {"/dev/ttyUSB0 does not exist", "/dev/ttyUSB1 (FT232R USB UART), /dev/ttyS0."}},
      {"not found, no ports",
       {"/dev/ttyUSB0", PortOpenProblem::NotFound, "", "No such file or directory", {}},
       {"/dev/ttyUSB0 does not exist", "none found"}},
      {"other",
       {"/dev/ttyS4", PortOpenProblem::Other, "dialout", "Inappropriate ioctl for device", {}},
       {"/dev/ttyS4 could not be opened: Inappropriate ioctl for device."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString detail = portOpenFailureDetail(c.failure);
    for (const char* part : c.says) {
      EXPECT_TRUE(detail.contains(QString::fromUtf8(part))) << detail.toStdString() << "\nlacks: " << part;
    }
    // The box adds a blank line between title and detail, so the detail must stay on one line.
    EXPECT_FALSE(detail.contains(QLatin1Char('\n'))) << "one line";
    // Advice to restart appears only for a lock under /run/. The /var/spool case checks that it is
    // left out there.
    if (c.failure.problem == PortOpenProblem::LeftLock &&
        !c.failure.lock.path.startsWith(QLatin1String("/run/"))) {
      EXPECT_FALSE(detail.contains(QStringLiteral("restart")))
          << "only the usual lock folder empties at a start";
    }
    // The box is the title, a blank line, then the detail. An empty detail leaves the title alone,
    // as the check after the loop shows.
    const QString box = portNotOpenedMessage(QStringLiteral("Port not opened."), detail);
    EXPECT_EQ(box.toStdString(), "Port not opened.\n\n" + detail.toStdString());
  }
  EXPECT_EQ(portNotOpenedMessage(QStringLiteral("Port not opened."), {}).toStdString(), "Port not opened.");
}

// A permission problem names a group to join only where joining it helps
// and gives nothing more: the group may read and write the device and is
// not one of the system's privileged groups. Otherwise the box says whom the
// device's bits let in and how an administrator gives it a group.
TEST(ComPorts, PermissionAdviceNamesOnlyAGroupThatHelpsAndIsSafeToJoin) {
  struct Case {
    unsigned mode;
    const char* owner;
    const char* group;
    const char* join;  // the group the box tells the user to join; nullptr: none of the node's
    std::vector<const char*> says;
  };
  // A group is offered only when the group bits allow both read and write (0660, 0670) and the
  // group is not root, wheel, sudo or adm. 0640 lacks group write, and 0606 lets in others, not
  // the group.
  const std::vector<Case> cases{
      {0660, "root", "dialout", "dialout", {"belongs to the group \"dialout\""}},
      {0660, "root", "uucp", "uucp", {"belongs to the group \"uucp\""}},
      {0670, "root", "dialout", "dialout", {}},
      {0600, "root", "root", nullptr, {"allow only its owner \"root\".", "udev rule", "GROUP=\"dialout\""}},
      {0660, "root", "root", nullptr, {"only its owner \"root\" and the system group \"root\"", "udev rule"}},
      {0660, "root", "wheel", nullptr, {"system group \"wheel\"", "udev rule"}},
      {0660, "root", "sudo", nullptr, {"system group \"sudo\"", "udev rule"}},
      {0660, "root", "adm", nullptr, {"system group \"adm\"", "udev rule"}},
      {0640, "root", "dialout", nullptr, {"allow only its owner \"root\".", "udev rule"}},
      {0620, "anna", "tty", nullptr, {"allow only its owner \"anna\".", "udev rule"}},
      {0606, "root", "dialout", nullptr, {"usually through a group"}},
  };
  for (const Case& c : cases) {
    // The trace shows the mode as four octal digits, for example "0660 root:dialout".
    SCOPED_TRACE(
        QStringLiteral("%1 %2:%3").arg(c.mode, 4, 8, QLatin1Char('0')).arg(c.owner, c.group).toStdString());
    // groupToJoin alone decides whether the node's group is offered, independent of the owner.
    EXPECT_EQ(groupToJoin(c.mode, QString::fromLatin1(c.group)), c.join != nullptr);
    PortOpenFailure failure;
    failure.device = QStringLiteral("/dev/ttyUSB0");
    failure.problem = PortOpenProblem::PermissionDenied;
    failure.ownerGroup = QString::fromLatin1(c.group);
    failure.owner = QString::fromLatin1(c.owner);
    failure.mode = c.mode;
    const QString detail = portOpenFailureDetail(failure);
    EXPECT_TRUE(detail.startsWith(QStringLiteral("/dev/ttyUSB0: permission denied. ")))
        << detail.toStdString();
    EXPECT_FALSE(detail.contains(QLatin1Char('\n'))) << "one line";
    for (const char* part : c.says) {
      EXPECT_TRUE(detail.contains(QString::fromUtf8(part))) << detail.toStdString() << "\nlacks: " << part;
    }
    // The one group the box may tell the user to join; the udev route names
    // the usual serial group for the device to be given.
    const QString joined = c.join != nullptr ? QString::fromLatin1(c.join) : QStringLiteral("dialout");
    // Each "usermod -aG " must be followed by the expected group. This proves no other group is
    // ever suggested: the node's group where joining helps, otherwise only dialout in the udev
    // advice.
    EXPECT_EQ(detail.count(QStringLiteral("usermod -aG ")),
              detail.count(QStringLiteral("usermod -aG ") + joined))
        << detail.toStdString();
  }
}

TEST(ComPorts, ALockFileIsNamedAfterTheDeviceAsTheSerialPortNamesIt) {
  struct Case {
    const char* device;
    const char* lockName;
  };
  // The name is "LCK.." plus the path after /dev/, with slashes turned into underscores. A path
  // outside /dev keeps its leading slash, which becomes an underscore.
  for (const Case& c : {Case{"/dev/ttyUSB0", "LCK..ttyUSB0"}, Case{"/dev/pts/3", "LCK..pts_3"},
                        Case{"/dev/serial/by-id/usb-FTDI-if00", "LCK..serial_by-id_usb-FTDI-if00"},
                        Case{"/tmp/hvx-1/ttyFake", "LCK.._tmp_hvx-1_ttyFake"}}) {
    EXPECT_EQ(serialLockFileName(QString::fromLatin1(c.device)).toStdString(), c.lockName);
  }
}

// Whether the program that took a lock still runs: asked of the system by
// the process number the lock names. Only a process known to be gone counts
// as gone: an unreadable file, a foreign host or another user's process do
// not.
TEST(ComPorts, ALockWhoseProcessIsGoneIsToldApartFromALiveOne) {
  // The number of a process that has ended: taken while it runs.
  QProcess child;
  // Starting, killing and reaping a child gives the number of a process known to have ended.
  child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(child.waitForStarted());
  const qint64 finishedPid = child.processId();
  child.kill();
  ASSERT_TRUE(child.waitForFinished());

  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
  struct Case {
    const char* name;
    QByteArray content;
    qint64 pid;
    bool runs;
  };
  // The UUCP form pads the number to ten characters and must still parse. A lock from another
  // host, or one with no readable number (pid 0), counts as running, so it is never taken for a
  // lock left behind.
  const std::vector<Case> cases{
      {"program gone", QByteArray::number(finishedPid) + "\nminicom\n" + host + "\n", finishedPid, false},
      {"UUCP lock of a program gone", QByteArray::number(finishedPid).rightJustified(10, ' ') + "\n",
       finishedPid, false},
      {"this program", self + "\nhvx-config\n" + host + "\n", self.toLongLong(), true},
      {"the system's first process", "1\ninit\n" + host + "\n", 1, true},
      {"taken on another host", QByteArray::number(finishedPid) + "\nminicom\nelsewhere.example\n",
       finishedPid, true},
      {"no process number", "garbage\n", 0, true},
      {"empty", "", 0, true},
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same lock path is rewritten for every case, with its content truncated first.
    const QString path = folder.filePath(QStringLiteral("LCK..ttyUSB0"));
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.content);
    }
    // The first search folder does not exist, so the search must go on to the next one. The path
    // returned is compared in canonical form.
    const SerialLock lock = findSerialLock(QStringLiteral("/dev/ttyUSB0"),
                                           {folder.filePath(QStringLiteral("none")), folder.path()});
    EXPECT_EQ(lock.path, QFileInfo(path).canonicalFilePath());
    EXPECT_EQ(lock.pid, c.pid);
    EXPECT_EQ(lock.ownerRuns, c.runs);
    // fileOwner is the file's owner on disk, which the "lock left behind" advice names.
    EXPECT_EQ(lock.fileOwner, QFileInfo(path).owner());
  }
  // A lock is found only under the name of the device asked for.
  EXPECT_TRUE(findSerialLock(QStringLiteral("/dev/ttyUSB1"), {folder.path()}).path.isEmpty());
}

// The link's own open: a device that is not there, and one another program
// holds. (A pseudo-terminal is its user's own, whoever runs the tests: the
// permission cases are the table's.)
TEST(ComPorts, TheLinkSaysWhyItsPortDidNotOpen) {
  DeviceLink link;
  // A missing device fails with a detail that says so and lists the machine's serial ports.
  EXPECT_EQ(link.OpenComPort(QStringLiteral("/dev/hvx-no-such-port")), OpenResult::Failed);
  EXPECT_TRUE(link.openFailureDetail().startsWith(QStringLiteral("/dev/hvx-no-such-port does not exist")))
      << link.openFailureDetail().toStdString();
  EXPECT_TRUE(link.openFailureDetail().contains(QStringLiteral("Serial ports on this machine: ")));

  test::FakeController controller;
  ASSERT_TRUE(controller.isOpen());
  DeviceLink holder;
  ASSERT_EQ(holder.OpenComPort(controller.slavePath()), OpenResult::Opened);
  // While one DeviceLink holds the pseudo-terminal, a second link's open of it fails as busy.
  EXPECT_EQ(link.OpenComPort(controller.slavePath()), OpenResult::Failed);
  EXPECT_TRUE(link.openFailureDetail().startsWith(controller.slavePath() + QStringLiteral(" is busy")))
      << link.openFailureDetail().toStdString();

  holder.closePort();
  // After the holder closes, the same link opens the port, and the failure detail is cleared.
  EXPECT_EQ(link.OpenComPort(controller.slavePath()), OpenResult::Opened);
  EXPECT_TRUE(link.openFailureDetail().isEmpty());
}

}  // namespace
}  // namespace hvx
