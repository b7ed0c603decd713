#include "platform/WriteFailure.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace hvx {
namespace {

// About what a project file or a printed report takes: a drive with less
// room than this could not have taken the file either.
constexpr std::size_t kTrialBytes = 64 * 1024;
constexpr std::size_t kTrialBlock = 4 * 1024;

// errno of opening an existing file for writing; nothing is changed in it.
int openForWritingError(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return errno;
  }
  ::close(fd);
  return 0;
}

}  // namespace

WriteTrial tryWriting(const QString& path) {
  const QFileInfo target(path);
  WriteTrial trial;
  if (target.isFile()) {
    trial.error = openForWritingError(QFile::encodeName(target.absoluteFilePath()));
    if (trial.error != 0) {
      return trial;
    }
  }
  QByteArray name = QFile::encodeName(target.absolutePath()) + "/.write-trial-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    trial.error = errno;
    // A folder that is there and still gives "no such file" takes no new
    // names of its own kind (/proc): that is no missing folder.
    trial.folderExists = QFileInfo(target.absolutePath()).isDir();
    return trial;
  }
  trial.error = writeTrialBytes(fd);
  // Network drives may tell a full drive only when the file is closed.
  if (::close(fd) != 0 && trial.error == 0) {
    trial.error = errno;
  }
  ::unlink(name.constData());
  return trial;
}

int writeTrialBytes(int fd) {
  const std::array<char, kTrialBlock> block{};
  std::size_t done = 0;
  while (done < kTrialBytes) {
    const std::size_t inBlock = done % block.size();
    const ssize_t written = ::write(fd, block.data() + inBlock, block.size() - inBlock);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0) {
      return errno;
    }
    if (written == 0) {
      return EIO;  // takes nothing and tells no reason: never wait on it
    }
    // A short write is followed by one that fails and says why.
    done += static_cast<std::size_t>(written);
  }
  // Drives that take room only when the data reach them fail here. A file
  // system without flushing (EINVAL) has nothing left to fail.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    return errno;
  }
  return 0;
}

WriteFailureReason writeFailureReason(const WriteTrial& trial) {
  switch (trial.error) {
    case EROFS:
    case EACCES:
    case EPERM: return WriteFailureReason::WriteProtected;
    case ENOSPC:
    case EDQUOT: return WriteFailureReason::NoRoom;
    case ENOENT:
    case ENOTDIR: return trial.folderExists ? WriteFailureReason::Other : WriteFailureReason::FolderMissing;
    default: return WriteFailureReason::Other;
  }
}

}  // namespace hvx
