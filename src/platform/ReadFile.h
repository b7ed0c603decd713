#pragma once

// Reading a file the user named, or one lying beside the program, whole and
// within bounds: every file the program reads goes through here (project,
// language and help files, firmware, pictures, the settings file's check).
//
// A path the user gives may name a pipe, which blocks whoever opens it until
// a writer comes (the window thread, every window, and a termination signal
// with them), or a device such as /dev/zero, which never ends. Neither is
// opened for reading: what is no regular file is refused before it is
// opened, and what is far larger than any file of its kind is refused before
// it is read.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace hvx {

enum class ReadFileFault : uint8_t {
  None,
  NotAFile,    // a folder, a pipe, a device, a socket
  TooLarge,    // above the bound the caller gave
  CannotRead,  // missing, not allowed, or failed while reading
};

struct ReadFileResult {
  QByteArray bytes;
  ReadFileFault fault = ReadFileFault::None;
  // Why the file was not read, in English, without the path: "this is a
  // device or a pipe, not a file". Empty when it was read.
  QString error;

  bool ok() const { return fault == ReadFileFault::None; }
};

// Why the node at `path` can be no file to read or replace: a folder, or a
// device, pipe or socket (a link counts as what it names). Nothing when it is
// a regular file or when nothing is there.
std::optional<QString> notARegularFile(const QString& path);

// The whole file at `path`, when it is a regular file of at most `maxBytes`.
// A pipe is never waited for and a device never read; a file that grows
// beyond the bound while it is read is refused as well.
ReadFileResult readRegularFile(const QString& path, qint64 maxBytes);

// The size text a TooLarge error gives ("12.0 MiB"), for tests and callers
// that name the bound.
QString byteSizeText(qint64 bytes);

}  // namespace hvx
