#include "platform/WholeFile.h"

#include "platform/WriteFailure.h"

#include <QSaveFile>

namespace hvx {

namespace {

WholeFileResult failure(const QString& path, const QString& error) {
  return {error.isEmpty() ? QStringLiteral("unknown error") : error, writeFailureText(tryWriting(path))};
}

}  // namespace

WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes beside the target and renames only after a complete
  // write; it gives a new file the umask's mode and a replaced one its own.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return failure(path, file.errorString());
  }
  if (file.write(bytes) != bytes.size()) {
    // Tried while the part written still takes its room, as it did when the
    // write failed.
    const WholeFileResult result = failure(path, file.errorString());
    file.cancelWriting();
    return result;
  }
  if (!file.commit()) {
    return failure(path, file.errorString());
  }
  return {};
}

}  // namespace hvx
