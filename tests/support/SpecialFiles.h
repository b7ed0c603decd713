#pragma once

// Nodes of the file system that are no regular file, for the tests of what a
// save must refuse, a look at what a path holds afterwards, and a drive that
// fills up.

#include <QFile>
#include <QString>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace hvx::test {

// A character device like /dev/full, made at `path` where this user may make
// device nodes. Elsewhere /dev/null, whose folder such a user cannot write
// either, so a save that missed its check could not replace that node.
inline QString characterDevice(const QString& path) {
  if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
    return path;
  }
  return QStringLiteral("/dev/null");
}

// The kind of node at path, the node itself and not what a link names:
// 'f' regular file, 'd' folder, 'p' pipe, 'c' character device, '?' anything
// else or nothing.
inline char nodeKind(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return '?';
  if (S_ISREG(st.st_mode)) return 'f';
  if (S_ISDIR(st.st_mode)) return 'd';
  if (S_ISFIFO(st.st_mode)) return 'p';
  if (S_ISCHR(st.st_mode)) return 'c';
  return '?';
}

// Makes the file at path (created where missing) a gigabyte long, what it
// held kept at its start: a sparse file, so it takes no room on the drive, for
// the tests of a reader that must refuse it unread.
inline bool growToAGigabyte(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) && file.resize(qint64{1} << 30);
}

// Lowers the file size limit for its lifetime: writes beyond it fail with
// EFBIG, for root as well, like a disk that fills up half-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace hvx::test
