#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace hvx {

class SettingsStore;

// A serial port the machine has.
struct SerialPortCandidate {
  QString systemLocation;  // "/dev/ttyUSB0"
  bool usb = false;        // USB adapters come first: they are what a laptop has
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

}  // namespace hvx
