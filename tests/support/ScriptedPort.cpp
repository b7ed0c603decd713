/*
 * Simulates serial devices keyed by path for tests. ScriptedPorts keeps each device's receive
 * callback and at most one attached ScriptedPort. A port's open attaches to the path, its writes
 * go straight to that callback, and the device's send goes through deliver into the port's input
 * buffer, followed by readyRead. Removing a device marks the port gone at once, so writes fail,
 * and reports the error later through an event on the VirtualClock.
 */
#include "support/ScriptedPort.h"

#include <QPointer>

#include <utility>

namespace hvx::test {

ScriptedPorts::~ScriptedPorts() {
  // Any port still attached is marked gone, so its later writes fail with a resource error.
  for (const Device& device : std::as_const(devices_)) {
    if (device.port != nullptr) {
      device.port->gone_ = true;
    }
  }
}

std::unique_ptr<LinkPort> ScriptedPorts::makePort() { return std::make_unique<ScriptedPort>(*this); }

QString ScriptedPorts::addDevice(std::function<void(const QByteArray&)> receive) {
  // Paths are numbered in the order they are added (ttyV0, then ttyV1, ...), and the counter never
  // goes back, so a removed path is never handed out again.
  const QString path = QStringLiteral("/virtual/ttyV%1").arg(nextDevice_++);
  devices_[path].receive = std::move(receive);
  return path;
}

void ScriptedPorts::send(const QString& path, const QByteArray& bytes) {
  const auto device = devices_.constFind(path);
  // With no port attached the bytes are lost; empty sends are dropped, so readyRead never fires
  // without data.
  if (device != devices_.cend() && device->port != nullptr && !bytes.isEmpty()) {
    device->port->deliver(bytes);
  }
}

// The port learns it at once (writes fail from now on) and reports it from
// the event loop, as QSerialPort reports a device that went away.
void ScriptedPorts::removeDevice(const QString& path) {
  const auto device = devices_.find(path);
  if (device == devices_.end()) {
    return;
  }
  if (ScriptedPort* port = device->port; port != nullptr) {
    port->gone_ = true;
    // Scheduled for the current moment, so it runs at the clock's next event; the QPointer turns
    // null if the port is destroyed before then.
    clock_.schedule(clock_.nowNs(), [port = QPointer<ScriptedPort>(port)] {
      if (port) {
        port->deviceGone();
      }
    });
  }
  // Once the entry is erased, attach fails for this path, and a later open reports
  // DeviceNotFoundError.
  devices_.erase(device);
}

bool ScriptedPorts::attach(const QString& path, ScriptedPort* port) {
  const auto device = devices_.find(path);
  // One port per device: a second open of a path that is already held fails like a missing device.
  if (device == devices_.end() || device->port != nullptr) {
    return false;
  }
  device->port = port;
  return true;
}

void ScriptedPorts::detach(const QString& path, ScriptedPort* port) {
  const auto device = devices_.find(path);
  // Only the port that attached can detach, so a port that failed to open never unhooks the
  // device's real owner.
  if (device != devices_.end() && device->port == port) {
    device->port = nullptr;
  }
}

void ScriptedPorts::receive(const QString& path, const QByteArray& bytes) {
  const auto device = devices_.constFind(path);
  if (device != devices_.cend() && device->receive) {
    device->receive(bytes);
  }
}

ScriptedPort::~ScriptedPort() { close(); }

bool ScriptedPort::open(const QString& device) {
  // Closing first releases any earlier device; on failure the port stays closed with device_
  // empty.
  close();
  if (!ports_.attach(device, this)) {
    fail(QSerialPort::DeviceNotFoundError, QStringLiteral("No such file or directory"));
    return false;
  }
  device_ = device;
  open_ = true;
  // Reopening clears the gone flag, the last error and any stale input.
  gone_ = false;
  error_ = QSerialPort::NoError;
  errorString_.clear();
  input_.clear();
  return true;
}

void ScriptedPort::close() {
  // An empty device_ means nothing is attached, for example after a failed open.
  if (!device_.isEmpty()) {
    ports_.detach(device_, this);
  }
  device_.clear();
  open_ = false;
  input_.clear();
}

qint64 ScriptedPort::write(const QByteArray& bytes) {
  if (!open_) {
    return -1;
  }
  // Open but gone: every write fails and emits errorOccurred again.
  if (gone_) {
    fail(QSerialPort::ResourceError, QStringLiteral("Input/output error"));
    return -1;
  }
  // The device callback runs inside this call; a reply it sends at once lands in input_ and emits
  // readyRead before write returns.
  ports_.receive(device_, bytes);
  return bytes.size();
}

QByteArray ScriptedPort::readAll() { return std::exchange(input_, QByteArray()); }

void ScriptedPort::deliver(const QByteArray& bytes) {
  // Bytes that arrive for a closed port are discarded.
  if (!open_) {
    return;
  }
  input_ += bytes;
  emit readyRead();
}

void ScriptedPort::deviceGone() {
  // A port closed between the removal and this event reports nothing.
  if (open_) {
    fail(QSerialPort::ResourceError, QStringLiteral("Input/output error"));
  }
}

void ScriptedPort::fail(QSerialPort::SerialPortError error, const QString& text) {
  error_ = error;
  errorString_ = text;
  emit errorOccurred(error);
}

}  // namespace hvx::test
