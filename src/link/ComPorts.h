#pragma once

#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace hvx {

class SettingsStore;

// A serial port the machine has.
struct SerialPortCandidate {
  QString systemLocation;  // "/dev/ttyUSB0"
  bool usb = false;        // USB adapters come first: they are what a laptop has
  QString description;     // "FT232R USB UART"; empty where the system knows none
};

// Port numbers 1..4 stay numbers in the settings ("ComPortUsing"); each maps to
// a device: the one the settings name under "ComPortDevice<n>", else the n-th of
// the machine's ports with USB adapters first, else /dev/ttyS<n-1>.
QString comPortDevice(int comNumber, const std::optional<QString>& configured,
                      std::vector<SerialPortCandidate> ports);

// The machine's serial ports, as QSerialPortInfo sees them.
std::vector<SerialPortCandidate> availableSerialPorts();

// The whole rule, with the settings store and the machine's ports.
QString comPortDevice(int comNumber, const SettingsStore& settings);

// The settings key that names port n's device.
QString comPortDeviceKey(int comNumber);

// What the COM menu shows beside a number: the device and, where the system
// knows one, its description ("/dev/ttyUSB0, FT232R USB UART"). `resolved` is
// the device the path leads to (a /dev/serial/by-id/... link names a ttyUSB).
QString comPortLabel(const QString& device, const QString& resolved,
                     const std::vector<SerialPortCandidate>& ports);
// The same for port number n, from the settings and the machine's ports.
QString comPortLabel(int comNumber, const SettingsStore& settings);

// Why a port did not open, as far as the platform tells.
enum class PortOpenProblem {
  PermissionDenied,  // the user may not open the device
  Busy,              // another program holds it (Qt's lock file or an exclusive open)
  LeftLock,          // a lock file whose program no longer runs, and which the user may not remove
  NotFound,          // no such device
  Other,
};
// QSerialPort reports a lock held by another program, and a device that
// refuses a second open, as a permission error; whether the user may open
// the device node at all tells the two apart.
PortOpenProblem classifyPortOpenError(QSerialPort::SerialPortError error, bool deviceExists,
                                      bool deviceAccessible);

// A serial port's lock file, as the program that took it wrote it: its
// process number on the first line (Qt's lock files and the classic UUCP
// ones alike), then, in Qt's, the program and the host.
struct SerialLock {
  QString path;           // empty: no lock file found
  QString fileOwner;      // the user the file belongs to
  qint64 pid = 0;         // 0 when the file names no process
  bool ownerRuns = true;  // false only when the process is known to be gone
};
// The lock file name of `device` as Qt's serial port (and lockdev) takes it:
// "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3.
QString serialLockFileName(const QString& device);
// The lock folders where programs put those files, the usual first.
QStringList serialLockFolders();
// The lock file of `device` found in `folders`, read.
SerialLock findSerialLock(const QString& device, const QStringList& folders = serialLockFolders());
// Reads the lock file at `path`; whether its process still runs is asked of
// the system (a process of another user counts as running).
SerialLock readSerialLock(const QString& path);

// A group whose members a permission problem may be solved by: one that may
// read and write the device (`mode`: the node's permission bits, 0660) and is
// not one of the system's privileged groups, whose membership gives far
// more than a serial port.
bool groupToJoin(unsigned mode, const QString& group);

struct PortOpenFailure {
  QString device;
  PortOpenProblem problem = PortOpenProblem::Other;
  QString ownerGroup;                      // the group of the device node ("dialout"); empty when unknown
  QString errorText;                       // the platform's own words
  std::vector<SerialPortCandidate> ports;  // the machine's serial ports
  QString owner{};                         // the user the device node belongs to
  unsigned mode = 0;                       // the node's permission bits (0660)
  SerialLock lock{};                       // LeftLock: the lock file left behind
};
// One line in English that names the device and the cause: for a permission
// the group the user must join, or how to give the device one; for a busy
// device the other program; for a lock left behind the lock file; for a
// missing one the ports there are.
QString portOpenFailureDetail(const PortOpenFailure& failure);
// Fills the failure from the device node, its lock file and the machine's
// ports.
PortOpenFailure describePortOpenFailure(const QString& device, QSerialPort::SerialPortError error,
                                        const QString& errorText);
// The box of a port that did not open: the language text (177), and below
// it the detail, as the project-file messages have theirs.
QString portNotOpenedMessage(const QString& languageText, const QString& detail);

}  // namespace hvx
