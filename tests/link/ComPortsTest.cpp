#include "link/ComPorts.h"
#include "link/DeviceLink.h"
#include "platform/SettingsStore.h"
#include "support/FakeController.h"
#include "support/TempSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

TEST(ComPorts, SettingFirstThenUsbAdaptersThenSerialDevices) {
  const std::vector<SerialPortCandidate> ports{{"/dev/ttyS0", false, ""},
                                               {"/dev/ttyUSB10", true, ""},
                                               {"/dev/ttyS1", false, ""},
                                               {"/dev/ttyUSB2", true, ""}};
  EXPECT_EQ(comPortDevice(1, QStringLiteral("/dev/pts/7"), ports), QStringLiteral("/dev/pts/7"));
  EXPECT_EQ(comPortDevice(1, std::nullopt, ports), QStringLiteral("/dev/ttyUSB2"));
  EXPECT_EQ(comPortDevice(2, std::nullopt, ports), QStringLiteral("/dev/ttyUSB10"));
  EXPECT_EQ(comPortDevice(3, std::nullopt, ports), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(comPortDevice(4, std::nullopt, ports), QStringLiteral("/dev/ttyS1"));
  EXPECT_EQ(comPortDevice(4, std::nullopt, {}), QStringLiteral("/dev/ttyS3"));
  EXPECT_EQ(comPortDevice(2, QStringLiteral("  "), {}), QStringLiteral("/dev/ttyS1"))
      << "blank is no setting";
}

TEST(ComPorts, SettingsKeyNamesTheDevice) {
  test::TempSettings temp;
  SettingsStore settings;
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
  const std::vector<Case> cases{
      {"permission",
       {"/dev/ttyUSB0", PortOpenProblem::PermissionDenied, "dialout", "Permission denied", {}},
       {"/dev/ttyUSB0", "permission denied", "\"dialout\"", "member", "log out and in again"}},
      {"permission, group unknown",
       {"/dev/ttyUSB0", PortOpenProblem::PermissionDenied, "", "Permission denied", {}},
       {"/dev/ttyUSB0", "permission denied", "log out and in again"}},
      {"busy",
       {"/dev/ttyUSB0", PortOpenProblem::Busy, "dialout", "Permission error while locking the device", {}},
       {"/dev/ttyUSB0", "busy", "another program", "lock file", "exclusive"}},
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
    EXPECT_FALSE(detail.contains(QLatin1Char('\n'))) << "one line";
    const QString box = portNotOpenedMessage(QStringLiteral("Port not opened."), detail);
    EXPECT_EQ(box.toStdString(), "Port not opened.\n\n" + detail.toStdString());
  }
  EXPECT_EQ(portNotOpenedMessage(QStringLiteral("Port not opened."), {}).toStdString(), "Port not opened.");
}

// The link's own open: a device that is not there, and one another program
// holds. (Tests run as root, who may open any node: the permission case is
// the table's.)
TEST(ComPorts, TheLinkSaysWhyItsPortDidNotOpen) {
  DeviceLink link;
  EXPECT_EQ(link.OpenComPort(QStringLiteral("/dev/hvx-no-such-port")), OpenResult::Failed);
  EXPECT_TRUE(link.openFailureDetail().startsWith(QStringLiteral("/dev/hvx-no-such-port does not exist")))
      << link.openFailureDetail().toStdString();
  EXPECT_TRUE(link.openFailureDetail().contains(QStringLiteral("Serial ports on this machine: ")));

  test::FakeController controller;
  ASSERT_TRUE(controller.isOpen());
  DeviceLink holder;
  ASSERT_EQ(holder.OpenComPort(controller.slavePath()), OpenResult::Opened);
  EXPECT_EQ(link.OpenComPort(controller.slavePath()), OpenResult::Failed);
  EXPECT_TRUE(link.openFailureDetail().startsWith(controller.slavePath() + QStringLiteral(" is busy")))
      << link.openFailureDetail().toStdString();

  holder.closePort();
  EXPECT_EQ(link.OpenComPort(controller.slavePath()), OpenResult::Opened);
  EXPECT_TRUE(link.openFailureDetail().isEmpty());
}

}  // namespace
}  // namespace hvx
