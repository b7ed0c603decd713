/*
 * Reads a file whole within a byte bound and refuses folders, devices, pipes, sockets and
 * oversized files, each refusal given as a fault and an English text without the path.
 * readRegularFile checks the node with stat before opening it, opens it without waiting, checks it
 * again with fstat, then reads 64 KiB chunks while holding the total to the bound. A Descriptor
 * closes the open file on each return. byteSizeText formats the sizes in TooLarge texts.
 */
#include "platform/ReadFile.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hvx {

namespace {

// Every node that is neither a regular file nor a folder gets the second text.
QString kindError(mode_t mode) {
  if (S_ISDIR(mode)) {
    return QStringLiteral("this is a folder, not a file");
  }
  return QStringLiteral("this is a device or a pipe, not a file");
}

// The caller passes errno straight after the failing call, before another call can change it.
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Empty bytes, the fault, and its text.
ReadFileResult failed(ReadFileFault fault, const QString& error) { return {{}, fault, error}; }

ReadFileResult tooLarge(qint64 size, qint64 maxBytes) {
  return failed(ReadFileFault::TooLarge,
                QStringLiteral("the file holds %1, far more than any such file (at most %2)")
                    .arg(byteSizeText(size), byteSizeText(maxBytes)));
}

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  // A negative descriptor, from a failed open, is never closed.
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Not copyable, so one descriptor is never closed twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

// Example: 1023 gives "1023 bytes", 1536 gives "1.5 KiB", 12582912 gives "12.0 MiB".
QString byteSizeText(qint64 bytes) {
  constexpr qint64 kKiB = 1024;
  constexpr qint64 kMiB = kKiB * 1024;
  if (bytes >= kMiB) {
    return QStringLiteral("%1 MiB").arg(static_cast<double>(bytes) / kMiB, 0, 'f', 1);
  }
  if (bytes >= kKiB) {
    return QStringLiteral("%1 KiB").arg(static_cast<double>(bytes) / kKiB, 0, 'f', 1);
  }
  return QStringLiteral("%1 bytes").arg(bytes);
}

std::optional<QString> notARegularFile(const QString& path) {
  struct stat st {};
  // An empty path or a failing stat (nothing there) gives nothing, as a regular file does; stat
  // follows links.
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return kindError(st.st_mode);
}

ReadFileResult readRegularFile(const QString& path, qint64 maxBytes) {
  const QByteArray name = QFile::encodeName(path);
  // Looked at before it is opened: opening a device may do something of its
  // own (a serial line raises its control lines).
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    return failed(ReadFileFault::CannotRead, systemError(errno));
  }
  if (!S_ISREG(st.st_mode)) {
    return failed(ReadFileFault::NotAFile, kindError(st.st_mode));
  }
  if (st.st_size > maxBytes) {
    return tooLarge(st.st_size, maxBytes);
  }
  // Without waiting, and looked at again once open: a pipe put in the file's
  // place meanwhile must not block the open either.
  const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    return failed(ReadFileFault::CannotRead, systemError(errno));
  }
  // fstat looks at the node actually opened, not at whatever the path names now.
  if (::fstat(fd.get(), &st) != 0) {
    return failed(ReadFileFault::CannotRead, systemError(errno));
  }
  if (!S_ISREG(st.st_mode)) {
    return failed(ReadFileFault::NotAFile, kindError(st.st_mode));
  }
  QByteArray bytes;
  // Reserved from the size fstat gave; the file may still change, so the loop reads on to its end.
  bytes.reserve(static_cast<qsizetype>(st.st_size));
  std::array<char, 64 * 1024> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
    if (got == 0) {
      break;
    }
    if (got < 0) {
      // A read interrupted by a signal is tried again.
      if (errno == EINTR) {
        continue;
      }
      return failed(ReadFileFault::CannotRead, systemError(errno));
    }
    // Example: with a bound of 100000, the second 64 KiB chunk brings the total to 131072, so
    // TooLarge reports 131072 and nothing more is read.
    if (bytes.size() + got > maxBytes) {
      return tooLarge(bytes.size() + got, maxBytes);
    }
    bytes.append(chunk.data(), got);
  }
  return {bytes, ReadFileFault::None, {}};
}

}  // namespace hvx
