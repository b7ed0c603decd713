#pragma once

// A report printed into a PDF file: why the file could not be written, told
// in the user's language for the common reasons, and whether a written file
// is whole.

#include <QString>

#include <cstdint>

namespace hvx {

// Language texts of the common reasons.
inline constexpr int kWriteProtectedText = 436;
inline constexpr int kNoRoomText = 437;
inline constexpr int kFolderMissingText = 438;

// What the file system says about a report's target after a write failed.
struct ReportTargetState {
  bool folderExists = true;
  bool folderWritable = true;
  bool fileExists = false;
  bool fileWritable = true;
  bool readOnlyVolume = false;
  qint64 bytesAvailable = -1;  // free room on the target's drive; -1 unknown
};

ReportTargetState probeReportTarget(const QString& path);

// The language text of the reason a write to a target in this state failed:
// the folder is missing (438), the file, its folder or its drive is
// write-protected (436), or the drive has no room left (437); 0 when none of
// these explains it (the English detail then stands alone).
int reportFailureText(const ReportTargetState& state);

// True when the file ends with a PDF's end mark: a PDF cut short by a full
// drive or a lost device lacks it.
bool isCompletePdf(const QString& path);

}  // namespace hvx
