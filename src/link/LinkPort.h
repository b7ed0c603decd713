#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <memory>

namespace hvx {

// What the device link needs of a serial port. The program's is QSerialPort
// (makeSerialLinkPort); tests give a scripted one that a fake controller
// answers in virtual time.
class LinkPort : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Opens `device` for reading and writing at 115200,N,8,1 with no flow
  // control, both buffers empty. False, with error() and errorString(), when
  // it cannot.
  virtual bool open(const QString& device) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // The bytes written, or -1.
  virtual qint64 write(const QByteArray& bytes) = 0;
  virtual void flush() = 0;
  virtual QByteArray readAll() = 0;
  // Drops what has been received and not read.
  virtual void clearInput() = 0;
  // Takes in bytes that have arrived but not yet been announced, and announces
  // them (readyRead) at once.
  virtual void takeArrived() = 0;
  virtual QSerialPort::SerialPortError error() const = 0;
  virtual QString errorString() const = 0;

 signals:
  void readyRead();
  void errorOccurred(QSerialPort::SerialPortError error);
};

std::unique_ptr<LinkPort> makeSerialLinkPort();

}  // namespace hvx
