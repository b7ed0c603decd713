#pragma once

// Writing a file of the user's whole or not at all: project saves and
// printed reports go through here.

#include "platform/WriteFailure.h"

#include <QByteArray>
#include <QString>

namespace hvx {

struct WholeFileResult {
  bool ok() const { return !failed; }
  bool failed = false;
  // Why the file was not written, in the platform's English words: the
  // failing write's own error; empty when nothing told one.
  QString error;
  WriteFailureReason reason = WriteFailureReason::Other;  // the common reason, if any
};

// Writes `bytes` as the file at `path`: into a new file beside it that takes
// its place only once complete, so that a full drive or a crash never leaves
// half a file and a failed write leaves an existing file as it was. The file
// is an ordinary file of the user's: a new one gets the mode the umask
// gives, a replaced one keeps its mode. A file that is there and may not be
// written is refused. On a failure the common reason is taken from a trial
// write made while the part written still takes its room.
WholeFileResult writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace hvx
