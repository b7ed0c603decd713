#include "link/ComPorts.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

#include <unistd.h>

namespace hvx {

namespace {

bool looksLikeUsb(const QSerialPortInfo& info) {
  const QString name = info.portName();
  return info.hasVendorIdentifier() || name.startsWith(QLatin1String("ttyUSB")) ||
         name.startsWith(QLatin1String("ttyACM"));
}

// "ttyUSB2" before "ttyUSB10": the trailing number compares as a number.
bool naturalLess(const QString& a, const QString& b) {
  auto split = [](const QString& s) {
    qsizetype digits = s.size();
    while (digits > 0 && s[digits - 1].isDigit()) {
      --digits;
    }
    return std::pair<QString, qulonglong>(s.left(digits), s.mid(digits).toULongLong());
  };
  const auto [prefixA, numberA] = split(a);
  const auto [prefixB, numberB] = split(b);
  if (prefixA != prefixB) {
    return prefixA < prefixB;
  }
  if (numberA != numberB) {
    return numberA < numberB;
  }
  return a < b;
}

}  // namespace

QString comPortDeviceKey(int comNumber) { return settings_key::ComPortDevice(comNumber); }

QString comPortDevice(int comNumber, const std::optional<QString>& configured,
                      std::vector<SerialPortCandidate> ports) {
  if (configured && !configured->trimmed().isEmpty()) {
    return configured->trimmed();
  }
  std::stable_sort(ports.begin(), ports.end(),
                   [](const SerialPortCandidate& a, const SerialPortCandidate& b) {
                     if (a.usb != b.usb) {
                       return a.usb;
                     }
                     return naturalLess(a.systemLocation, b.systemLocation);
                   });
  const int index = comNumber - 1;
  if (index >= 0 && index < static_cast<int>(ports.size())) {
    return ports[static_cast<std::size_t>(index)].systemLocation;
  }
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
  if (configured && !configured->trimmed().isEmpty()) {
    return comPortDevice(comNumber, configured, {});
  }
  return comPortDevice(comNumber, configured, availableSerialPorts());
}

namespace {

// The device a path leads to: a link of /dev/serial/by-id names a ttyUSB.
QString resolvedDevice(const QString& device) {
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
  if (error == QSerialPort::DeviceNotFoundError || !deviceExists) {
    return PortOpenProblem::NotFound;
  }
  if (error == QSerialPort::PermissionError) {
    return deviceAccessible ? PortOpenProblem::Busy : PortOpenProblem::PermissionDenied;
  }
  return PortOpenProblem::Other;
}

QString portOpenFailureDetail(const PortOpenFailure& failure) {
  const QString& device = failure.device;
  switch (failure.problem) {
    case PortOpenProblem::PermissionDenied:
      if (failure.ownerGroup.isEmpty()) {
        return QStringLiteral(
                   "%1: permission denied. Your user must be allowed to use the device "
                   "(usually through a group such as \"dialout\"); log out and in again after "
                   "it has been added.")
            .arg(device);
      }
      return QStringLiteral(
                 "%1: permission denied. The device belongs to the group \"%2\": your user must "
                 "be a member of \"%2\" (sudo usermod -aG %2 $USER), then log out and in again.")
          .arg(device, failure.ownerGroup);
    case PortOpenProblem::Busy:
      return QStringLiteral(
                 "%1 is busy: another program holds the device (its lock file or an exclusive "
                 "open). Close that program and choose the port again.")
          .arg(device);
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
  const bool accessible = ::access(nativeNode.constData(), R_OK | W_OK) == 0;
  failure.problem = classifyPortOpenError(error, info.exists(), accessible);
  failure.ownerGroup = info.exists() ? info.group() : QString();
  if (failure.problem == PortOpenProblem::NotFound) {
    failure.ports = availableSerialPorts();
  }
  return failure;
}

QString portNotOpenedMessage(const QString& languageText, const QString& detail) {
  if (detail.isEmpty()) {
    return languageText;
  }
  if (languageText.isEmpty()) {
    return detail;
  }
  return languageText + QStringLiteral("\n\n") + detail;
}

}  // namespace hvx
