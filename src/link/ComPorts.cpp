#include "link/ComPorts.h"

#include "platform/SettingsStore.h"

#include <QSerialPortInfo>

#include <algorithm>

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

QString comPortDeviceKey(int comNumber) {
  return QStringLiteral("ComPortDevice%1").arg(comNumber);
}

QString comPortDevice(int comNumber, const std::optional<QString>& configured,
                      std::vector<SerialPortCandidate> ports) {
  if (configured && !configured->trimmed().isEmpty()) {
    return configured->trimmed();
  }
  std::stable_sort(ports.begin(), ports.end(), [](const SerialPortCandidate& a, const SerialPortCandidate& b) {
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
    ports.push_back({info.systemLocation(), looksLikeUsb(info)});
  }
  return ports;
}

QString comPortDevice(int comNumber, const SettingsStore& settings) {
  const QString key = comPortDeviceKey(comNumber);
  std::optional<QString> configured;
  if (settings.contains(QString::fromLatin1(SettingsStore::kSection), key)) {
    configured = settings.get(key);
  }
  if (configured && !configured->trimmed().isEmpty()) {
    return comPortDevice(comNumber, configured, {});
  }
  return comPortDevice(comNumber, configured, availableSerialPorts());
}

}  // namespace hvx
