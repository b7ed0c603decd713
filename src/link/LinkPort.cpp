#include "link/LinkPort.h"

#include "link/ComPorts.h"
#include "platform/LockFilesAtExit.h"

#include <QCoreApplication>

namespace hvx {

namespace {

class SerialLinkPort final : public LinkPort {
 public:
  SerialLinkPort() {
    connect(&port_, &QSerialPort::readyRead, this, &LinkPort::readyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &LinkPort::errorOccurred);
  }
  ~SerialLinkPort() override {
    if (port_.isOpen()) {
      port_.close();
    }
  }

  bool open(const QString& device) override {
    port_.setPortName(device);
    const bool opened = port_.open(QIODevice::ReadWrite) && port_.setBaudRate(QSerialPort::Baud115200) &&
                        port_.setParity(QSerialPort::NoParity) && port_.setDataBits(QSerialPort::Data8) &&
                        port_.setStopBits(QSerialPort::OneStop) &&
                        port_.setFlowControl(QSerialPort::NoFlowControl);
    if (opened) {
      port_.clear();
      freeLockFileAtExit(device);
    }
    return opened;
  }
  void close() override { port_.close(); }
  bool isOpen() const override { return port_.isOpen(); }
  qint64 write(const QByteArray& bytes) override { return port_.write(bytes); }
  void flush() override { port_.flush(); }
  QByteArray readAll() override { return port_.readAll(); }
  void clearInput() override { port_.clear(QSerialPort::Input); }
  void takeArrived() override { port_.waitForReadyRead(0); }
  QSerialPort::SerialPortError error() const override { return port_.error(); }
  QString errorString() const override { return port_.errorString(); }

 private:
  // QSerialPort removes the device's lock file when it closes; should the
  // program end through exit() with the port open (the display lost), the
  // file goes all the same, or it would bar the device to the next program.
  static void freeLockFileAtExit(const QString& device) {
    const SerialLock lock = findSerialLock(device);
    if (!lock.path.isEmpty() && lock.pid == QCoreApplication::applicationPid()) {
      removeAtExitWhileOwned(lock.path);
    }
  }

  QSerialPort port_;
};

}  // namespace

std::unique_ptr<LinkPort> makeSerialLinkPort() { return std::make_unique<SerialLinkPort>(); }

}  // namespace hvx
