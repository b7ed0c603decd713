#include "platform/WholeFile.h"

#include "platform/WriteFailure.h"

#include <QSaveFile>

namespace hvx {

namespace {

// The file's own error, where it has one: a file that merely stopped taking
// bytes has none, and QIODevice's "Unknown error" says nothing.
WholeFileResult failure(const QString& path, const QSaveFile& file) {
  return {true, file.error() != QFileDevice::NoError ? file.errorString() : QString(),
          writeFailureReason(tryWriting(path))};
}

// Writes all of `bytes`. A write that takes only part of them has met the
// end of the room without an error of its own; the write of the rest then
// fails and says why (no room, too large a file).
bool writeAll(QSaveFile& file, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes beside the target and renames only after a complete
  // write; it gives a new file the umask's mode and a replaced one its own.
  // Unbuffered, each write reaches the drive at once and a failing one tells
  // its own error.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return failure(path, file);
  }
  if (!writeAll(file, bytes)) {
    // Tried while the part written still takes its room, as it did when the
    // write failed.
    const WholeFileResult result = failure(path, file);
    file.cancelWriting();
    return result;
  }
  if (!file.commit()) {
    return failure(path, file);
  }
  return {};
}

}  // namespace hvx
