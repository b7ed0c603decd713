/*
 * Finds the serial device behind a COM number and explains why opening it failed. comPortDevice
 * takes a configured path from settings, or else orders the ports Qt lists (USB first, then by
 * natural name) and picks one by position. comPortLabel adds the matching port's description. When
 * an open fails, describePortOpenFailure classifies the Qt error using existence and access checks
 * on the resolved node, and looks for a LCK.. lock file when the port seems busy.
 * portOpenFailureDetail then turns that result into a message for the user.
 */
#include "link/ComPorts.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <cerrno>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hvx {

namespace {

// A port counts as USB when Qt knows a vendor ID or its name starts with ttyUSB or ttyACM.
bool looksLikeUsb(const QSerialPortInfo& info) {
  const QString name = info.portName();
  return info.hasVendorIdentifier() || name.startsWith(QLatin1String("ttyUSB")) ||
         name.startsWith(QLatin1String("ttyACM"));
}

// "ttyUSB2" before "ttyUSB10": the trailing number compares as a number.
bool naturalLess(const QString& a, const QString& b) {
  // Splits off the trailing digits: "ttyUSB10" becomes ("ttyUSB", 10); a name without digits gets
  // 0 from the empty tail.
  auto split = [](const QString& s) {
    qsizetype digits = s.size();
    while (digits > 0 && s[digits - 1].isDigit()) {
      --digits;
    }
    return std::pair<QString, qulonglong>(s.left(digits), s.mid(digits).toULongLong());
  };
  const auto [prefixA, numberA] = split(a);
  const auto [prefixB, numberB] = split(b);
  // Different prefixes compare as plain strings, so ttyACM0 sorts before ttyUSB0.
  if (prefixA != prefixB) {
    return prefixA < prefixB;
  }
  if (numberA != numberB) {
    return numberA < numberB;
  }
  // Equal numbers from different spellings, such as "ttyS01" and "ttyS1", still get a strict order
  // from the whole string.
  return a < b;
}

}  // namespace

QString comPortDeviceKey(int comNumber) { return settings_key::ComPortDevice(comNumber); }

QString comPortDevice(int comNumber, const std::optional<QString>& configured,
                      std::vector<SerialPortCandidate> ports) {
  // A configured path that is not blank wins outright, trimmed of surrounding spaces.
  if (configured && !configured->trimmed().isEmpty()) {
    return configured->trimmed();
  }
  // stable_sort keeps Qt's order among equal entries. USB ports come first, then natural order,
  // for example ttyUSB0, ttyUSB1, ttyS0.
  std::stable_sort(ports.begin(), ports.end(),
                   [](const SerialPortCandidate& a, const SerialPortCandidate& b) {
                     if (a.usb != b.usb) {
                       return a.usb;
                     }
                     return naturalLess(a.systemLocation, b.systemLocation);
                   });
  // COM numbers count from 1: COM1 picks the first port after sorting.
  const int index = comNumber - 1;
  if (index >= 0 && index < static_cast<int>(ports.size())) {
    return ports[static_cast<std::size_t>(index)].systemLocation;
  }
  // Past the list it falls back to /dev/ttyS with the number less one: COM5 with two ports gives
  // /dev/ttyS4, and COM0 or a negative number gives /dev/ttyS0.
  return QStringLiteral("/dev/ttyS%1").arg(std::max(0, index));
}

std::vector<SerialPortCandidate> availableSerialPorts() {
  std::vector<SerialPortCandidate> ports;
  const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
  for (const QSerialPortInfo& info : infos) {
    ports.push_back({info.systemLocation(), looksLikeUsb(info), info.description().trimmed()});
  }
  return ports;
}

QString comPortDevice(int comNumber, const SettingsStore& settings) {
  const QString key = comPortDeviceKey(comNumber);
  std::optional<QString> configured;
  if (settings.contains(key)) {
    configured = settings.get(key);
  }
  // With a configured path the port enumeration is skipped and an empty list passed, since the
  // path is returned before the list is used.
  if (configured && !configured->trimmed().isEmpty()) {
    return comPortDevice(comNumber, configured, {});
  }
  return comPortDevice(comNumber, configured, availableSerialPorts());
}

namespace {

// The device a path leads to: a link of /dev/serial/by-id names a ttyUSB.
QString resolvedDevice(const QString& device) {
  // canonicalFilePath follows links and is empty when the path does not exist; the path as given
  // is then kept.
  const QString canonical = QFileInfo(device).canonicalFilePath();
  return canonical.isEmpty() ? device : canonical;
}

QString portList(const std::vector<SerialPortCandidate>& ports) {
  if (ports.empty()) {
    return QStringLiteral("none found");
  }
  QStringList names;
  for (const SerialPortCandidate& port : ports) {
    names << (port.description.isEmpty()
                  ? port.systemLocation
                  : port.systemLocation + QStringLiteral(" (") + port.description + QLatin1Char(')'));
  }
  return names.join(QStringLiteral(", "));
}

}  // namespace

QString comPortLabel(const QString& device, const QString& resolved,
                     const std::vector<SerialPortCandidate>& ports) {
  // Matching both the given path and its resolved target lets a by-id link find the ttyUSB entry
  // that Qt lists.
  const auto known = std::find_if(ports.begin(), ports.end(), [&](const SerialPortCandidate& port) {
    return port.systemLocation == device || port.systemLocation == resolved;
  });
  if (known == ports.end() || known->description.isEmpty()) {
    return device;
  }
  return device + QStringLiteral(", ") + known->description;
}

QString comPortLabel(int comNumber, const SettingsStore& settings) {
  const QString device = comPortDevice(comNumber, settings);
  return comPortLabel(device, resolvedDevice(device), availableSerialPorts());
}

PortOpenProblem classifyPortOpenError(QSerialPort::SerialPortError error, bool deviceExists,
                                      bool deviceAccessible) {
  // A missing node means NotFound whatever error Qt reported.
  if (error == QSerialPort::DeviceNotFoundError || !deviceExists) {
    return PortOpenProblem::NotFound;
  }
  if (error == QSerialPort::PermissionError) {
    // A permission error on a node this process may read and write means another holder blocks it,
    // so Busy; otherwise the user lacks rights.
    return deviceAccessible ? PortOpenProblem::Busy : PortOpenProblem::PermissionDenied;
  }
  return PortOpenProblem::Other;
}

QString serialLockFileName(const QString& device) {
  // Drops /dev/ and turns the remaining slashes into underscores: "/dev/ttyUSB0" gives
  // "LCK..ttyUSB0", and "/dev/serial/by-id/x" gives "LCK..serial_by-id_x".
  QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return QStringLiteral("LCK..") + name;
}

QStringList serialLockFolders() {
  return {QStringLiteral("/var/lock"),       QStringLiteral("/run/lock"), QStringLiteral("/var/spool/locks"),
          QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),      QStringLiteral("/var/tmp")};
}

SerialLock findSerialLock(const QString& device, const QStringList& folders) {
  const QString name = serialLockFileName(device);
  // Folders are tried in order; the first that holds a regular file of that name is read, and none
  // gives an empty SerialLock.
  for (const QString& folder : folders) {
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo(path).isFile()) {
      return readSerialLock(path);
    }
  }
  return {};
}

namespace {

bool processRuns(qint64 pid) {
  // A process of another user answers EPERM: it runs.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

SerialLock readSerialLock(const QString& path) {
  SerialLock lock;
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  // The canonical path lets the message name the real file behind a link.
  lock.path = canonical.isEmpty() ? path : canonical;
  lock.fileOwner = info.owner();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return lock;
  }
  constexpr qint64 kLockBytes = 512;
  // At most 512 bytes are read. The first line must be the process id, and the third line, when
  // present, is compared with this host's name.
  const QList<QByteArray> lines = file.read(kLockBytes).split('\n');
  bool number = false;
  const qint64 pid = lines.value(0).trimmed().toLongLong(&number);
  // Without a positive number the lock is returned with its path and owner but no pid.
  if (!number || pid <= 0) {
    return lock;
  }
  lock.pid = pid;
  // A lock taken on another host (a shared lock folder) names a process this
  // machine cannot see.
  const QByteArray host = lines.value(2).trimmed();
  // A lock naming another host is returned without probing the process.
  if (!host.isEmpty() && QString::fromUtf8(host) != QSysInfo::machineHostName()) {
    return lock;
  }
  lock.ownerRuns = processRuns(pid);
  return lock;
}

namespace {

constexpr unsigned kGroupReadWrite = 060;
constexpr unsigned kOtherReadWrite = 006;

bool privilegedGroup(const QString& group) {
  // Membership of these gives administration, the system's logs or every
  // device: nobody is to join one for a serial port.
  static constexpr std::array kPrivileged{"root", "wheel", "sudo", "adm", "admin"};
  return std::any_of(kPrivileged.begin(), kPrivileged.end(),
                     [&group](const char* privileged) { return group == QLatin1String(privileged); });
}

}  // namespace

bool groupToJoin(unsigned mode, const QString& group) {
  // A group is offered to join only when the group bits give both read and write and the group is
  // not privileged: mode 0660 with group dialout gives true, and 0640 gives false.
  return !group.isEmpty() && (mode & kGroupReadWrite) == kGroupReadWrite && !privilegedGroup(group);
}

namespace {

QString permissionDetail(const PortOpenFailure& failure) {
  const QString& device = failure.device;
  const QString& group = failure.ownerGroup;
  // mode stays 0 when the node was missing or stat failed.
  if (group.isEmpty() || failure.mode == 0 || (failure.mode & kOtherReadWrite) == kOtherReadWrite) {
    // Nothing in the node's bits to go by (or they would let everyone in).
    return QStringLiteral(
               "%1: permission denied. Your user must be allowed to use the device "
               "(usually through a group such as \"dialout\"); log out and in again after "
               "it has been added.")
        .arg(device);
  }
  if (groupToJoin(failure.mode, group)) {
    return QStringLiteral(
               "%1: permission denied. The device belongs to the group \"%2\": your user must "
               "be a member of \"%2\" (sudo usermod -aG %2 $USER), then log out and in again.")
        .arg(device, group);
  }
  const QString owner = failure.owner.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(failure.owner);
  // A privileged group is named only when it has some group bit, so the message does not list it
  // as allowed when it has none.
  const QString allowed =
      privilegedGroup(group) && (failure.mode & kGroupReadWrite) != 0
          ? QStringLiteral(
                "only its owner%1 and the system group \"%2\", which is not a group to join for "
                "a serial port")
                .arg(owner, group)
          : QStringLiteral("only its owner%1").arg(owner);
  return QStringLiteral(
             "%1: permission denied. The device's permissions allow %2. To grant access, an "
             "administrator gives the device a group with read and write rights, for example by a "
             "udev rule that sets GROUP=\"dialout\", MODE=\"0660\" for it; then your user joins that "
             "group (sudo usermod -aG dialout $USER) and logs out and in again.")
      .arg(device, allowed);
}

QString leftLockDetail(const PortOpenFailure& failure) {
  const SerialLock& lock = failure.lock;
  const QString owner =
      lock.fileOwner.isEmpty() ? QString() : QStringLiteral(" of the user \"%1\"").arg(lock.fileOwner);
  // The usual lock folder is emptied at every start of the computer.
  const QString restart =
      lock.path.startsWith(QLatin1String("/run/")) ? QStringLiteral(", or restart the computer") : QString();
  return QStringLiteral(
             "%1 is locked by the lock file %2%3, whose program (process %4) no longer runs; you "
             "may not remove it. Ask its owner or an administrator to delete it (sudo rm %2)%5, "
             "then choose the port again.")
      .arg(failure.device, lock.path, owner, QString::number(lock.pid), restart);
}

}  // namespace

QString portOpenFailureDetail(const PortOpenFailure& failure) {
  const QString& device = failure.device;
  switch (failure.problem) {
    case PortOpenProblem::PermissionDenied: return permissionDetail(failure);
    case PortOpenProblem::Busy:
      return QStringLiteral(
                 "%1 is busy: another program holds the device (its lock file or an exclusive "
                 "open). Close that program and choose the port again.")
          .arg(device);
    case PortOpenProblem::LeftLock: return leftLockDetail(failure);
    case PortOpenProblem::NotFound:
      return QStringLiteral(
                 "%1 does not exist (is the adapter plugged in?). Serial ports on this machine: %2.")
          .arg(device, portList(failure.ports));
    case PortOpenProblem::Other: break;
  }
  const QString reason =
      failure.errorText.trimmed().isEmpty() ? QStringLiteral("unknown error") : failure.errorText.trimmed();
  return QStringLiteral("%1 could not be opened: %2.").arg(device, reason);
}

PortOpenFailure describePortOpenFailure(const QString& device, QSerialPort::SerialPortError error,
                                        const QString& errorText) {
  PortOpenFailure failure;
  failure.device = device;
  failure.errorText = errorText;
  const QString node = resolvedDevice(device);
  const QFileInfo info(node);
  const QByteArray nativeNode = QFile::encodeName(node);
  // access checks read and write rights on the resolved node, which feeds the Busy versus
  // PermissionDenied choice.
  const bool accessible = ::access(nativeNode.constData(), R_OK | W_OK) == 0;
  failure.problem = classifyPortOpenError(error, info.exists(), accessible);
  if (info.exists()) {
    failure.ownerGroup = info.group();
    failure.owner = info.owner();
    struct stat status {};
    if (::stat(nativeNode.constData(), &status) == 0) {
      // Masking with 07777 keeps the permission and special bits and drops the file type.
      failure.mode = status.st_mode & 07777U;
    }
  }
  if (failure.problem == PortOpenProblem::Busy) {
    // A lock left by a program that ended without removing it stops the
    // open as a live one does when the user may not remove it (another
    // user's file in the sticky lock folder): say so, and where it is.
    SerialLock lock = findSerialLock(device);
    // An empty path means no lock file was found, and a running owner leaves the problem as Busy.
    if (!lock.path.isEmpty() && !lock.ownerRuns) {
      failure.problem = PortOpenProblem::LeftLock;
      failure.lock = std::move(lock);
    }
  }
  if (failure.problem == PortOpenProblem::NotFound) {
    // Ports are listed only for NotFound, where the message offers them as alternatives.
    failure.ports = availableSerialPorts();
  }
  return failure;
}

QString portNotOpenedMessage(const QString& languageText, const QString& detail) {
  // When either text is empty the other stands alone; when both are present a blank line separates
  // them.
  if (detail.isEmpty()) {
    return languageText;
  }
  if (languageText.isEmpty()) {
    return detail;
  }
  return languageText + QStringLiteral("\n\n") + detail;
}

}  // namespace hvx
