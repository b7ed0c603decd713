#pragma once

// Why a file could not be written, told by its common reason: write-protected,
// no room left, or no folder to put it in. Project saves and printed reports
// show the same reasons in the user's language before the English detail.
//
// The reason is taken from a trial write in the file's place, made after the
// real write failed, not guessed from what the file system shows (a drive's
// free room, permission bits): Qt's file classes tell a failure as text and
// the PDF writer not at all, and errno after them is no longer theirs. The
// trial makes the same system calls a write makes, each checked at once, so
// its errno is the one the real write ran into, root's included, who passes
// every permission bit but not a read-only drive.

#include <QString>

namespace hvx {

// The common reasons a write fails; the windows show each in the user's
// language (texts/WriteFailureText.h).
enum class WriteFailureReason : int {
  Other,           // none of the common reasons: the English detail stands alone
  WriteProtected,  // a read-only drive or a denied write
  NoRoom,          // a full drive or an exhausted quota
  FolderMissing,   // no folder, or a file where the folder should be
  NotAFile,        // a folder, a device or a pipe where a file should be
};

// What a trial write in a file's place ran into.
struct WriteTrial {
  int error = 0;             // errno of the step that failed; 0 when every step went through
  bool folderExists = true;  // the file's folder is there, as a folder
};

// The trial write for `path`, which it leaves as it was: an existing regular
// file is opened for writing (neither cut nor written); then a new file is
// made in its folder, written with about what a project or a report takes,
// flushed to the drive and removed again.
WriteTrial tryWriting(const QString& path);

// The trial's writing step on an open file: its errno, 0 when every byte
// went through and reached the drive.
int writeTrialBytes(int fd);

// The trial's common reason: write-protected for a read-only drive or a
// denied write, no room for a full drive or an exhausted quota, folder
// missing when the folder is not there (a missing folder or a file where the
// folder should be); Other for anything else, a folder that is there but
// takes no new files included.
WriteFailureReason writeFailureReason(const WriteTrial& trial);

}  // namespace hvx
