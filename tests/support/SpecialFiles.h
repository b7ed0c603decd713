#pragma once

// Nodes of the file system that are no regular file, for the tests of what a
// save must refuse, and a look at what a path holds afterwards.

#include <QFile>
#include <QString>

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

}  // namespace hvx::test
