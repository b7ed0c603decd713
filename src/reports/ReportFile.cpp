#include "reports/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace hvx {
namespace {

// Below this the drive is taken as full: a report needs tens of kilobytes.
constexpr qint64 kFullDriveBytes = 1024 * 1024;

}  // namespace

ReportTargetState probeReportTarget(const QString& path) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  ReportTargetState state;
  state.folderExists = folder.isDir();
  state.folderWritable = state.folderExists && folder.isWritable();
  state.fileExists = file.exists();
  state.fileWritable = !state.fileExists || file.isWritable();
  if (state.folderExists) {
    const QStorageInfo volume(folder.absoluteFilePath());
    if (volume.isValid()) {
      state.readOnlyVolume = volume.isReadOnly();
      state.bytesAvailable = volume.bytesAvailable();
    }
  }
  return state;
}

int reportFailureText(const ReportTargetState& state) {
  if (!state.folderExists) {
    return kFolderMissingText;
  }
  if (state.readOnlyVolume || !state.folderWritable || (state.fileExists && !state.fileWritable)) {
    return kWriteProtectedText;
  }
  if (state.bytesAvailable >= 0 && state.bytesAvailable < kFullDriveBytes) {
    return kNoRoomText;
  }
  return 0;
}

bool isCompletePdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  constexpr qint64 kTail = 64;
  if (file.size() > kTail) {
    file.seek(file.size() - kTail);
  }
  return file.readAll().trimmed().endsWith("%%EOF");
}

}  // namespace hvx
