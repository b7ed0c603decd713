#pragma once

#include "link/LinkPort.h"
#include "support/VirtualClock.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace hvx::test {

class ScriptedPort;

// The serial devices of a test machine in virtual time, by path. A device
// (a fake controller) adds itself and answers what a port that opened it
// writes; the link opens the ports that makePort() gives by the device's path,
// as it opens a real one.
class ScriptedPorts {
 public:
  explicit ScriptedPorts(VirtualClock& clock) : clock_(clock) {}
  ~ScriptedPorts();
  ScriptedPorts(const ScriptedPorts&) = delete;
  ScriptedPorts& operator=(const ScriptedPorts&) = delete;

  VirtualClock& clock() { return clock_; }
  std::unique_ptr<LinkPort> makePort();

  // The device side. `receive` takes what the port writes; the path is the
  // device's name.
  QString addDevice(std::function<void(const QByteArray&)> receive);
  // Bytes on the wire to the port that has the device open (none: lost).
  void send(const QString& path, const QByteArray& bytes);
  // The device vanishes (an adapter pulled out): a port that has it open
  // fails, and the path opens no more.
  void removeDevice(const QString& path);

 private:
  friend class ScriptedPort;
  struct Device {
    std::function<void(const QByteArray&)> receive;
    ScriptedPort* port = nullptr;
  };
  bool attach(const QString& path, ScriptedPort* port);
  void detach(const QString& path, ScriptedPort* port);
  void receive(const QString& path, const QByteArray& bytes);

  VirtualClock& clock_;
  QHash<QString, Device> devices_;
  int nextDevice_ = 0;
};

// A port on one of those devices. Bytes the device sends are announced as
// they come, from the clock's events, as QSerialPort announces them from the
// event loop; nothing waits unannounced.
class ScriptedPort final : public LinkPort {
  Q_OBJECT

 public:
  explicit ScriptedPort(ScriptedPorts& ports) : ports_(ports) {}
  ~ScriptedPort() override;

  bool open(const QString& device) override;
  void close() override;
  bool isOpen() const override { return open_; }
  qint64 write(const QByteArray& bytes) override;
  void flush() override {}
  QByteArray readAll() override;
  void clearInput() override { input_.clear(); }
  void takeArrived() override {}
  QSerialPort::SerialPortError error() const override { return error_; }
  QString errorString() const override { return errorString_; }

 private:
  friend class ScriptedPorts;
  void deliver(const QByteArray& bytes);
  void deviceGone();
  void fail(QSerialPort::SerialPortError error, const QString& text);

  ScriptedPorts& ports_;
  QString device_;
  bool open_ = false;
  bool gone_ = false;
  QByteArray input_;
  QSerialPort::SerialPortError error_ = QSerialPort::NoError;
  QString errorString_;
};

}  // namespace hvx::test
