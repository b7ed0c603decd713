/*
 * Helpers behind the main window's project commands: the window caption, the folder and file a
 * file dialog starts with, the recent-file list and its menu captions, the last-programming text,
 * choosing a project file from the command line, and a message for a file name that did not
 * decode. They take plain values and return new ones; storeRecentFiles writes to the settings
 * store it is given, and the folder helpers check the file system for folders that exist.
 */
#include "main_window/ProjectCommandRules.h"

#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "model/TextIds.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>

#include <algorithm>

namespace hvx {
namespace {

constexpr int kRecentNameMinLength = 4;  // shorter entries name no file

}  // namespace

QString projectWindowCaption(const QString& projectTitle) {
  return QStringLiteral("HVX 20/HVX 21 [") + projectTitle + QLatin1Char(']');
}

QString fileNameOfPath(const QString& path) {
  // Either separator counts, so Windows paths split too; with neither, the cut is -1 and the whole
  // path is kept, e.g. "C:\\p\\a.x16" gives "a.x16".
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}

namespace {

// The folder of an absolute path whose folder exists, else nothing. Paths
// from settings written on Windows may carry "\" separators.
std::optional<QString> existingFolderOf(QString path) {
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QFileInfo file(path);
  // Relative or empty paths give no folder, so the caller goes on to the next candidate.
  if (path.isEmpty() || !file.isAbsolute()) {
    return std::nullopt;
  }
  const QString folder = file.absolutePath();
  if (!QFileInfo(folder).isDir()) {
    return std::nullopt;
  }
  return folder;
}

}  // namespace

QString fileDialogFolder(const QString& projectPath, const QString& dataFileLoc) {
  // The project's own folder wins over the stored data location; the projects folder is used only
  // when neither has an existing folder.
  for (const QString& path : {projectPath, dataFileLoc}) {
    if (const std::optional<QString> folder = existingFolderOf(path)) {
      return *folder;
    }
  }
  return projectsFolder();
}

QString fileDialogStart(const QString& folder, const QString& fileName) {
  const QString name = fileNameOfPath(fileName);
  // An empty name leaves just the folder, so the dialog opens without a proposed file.
  return name.isEmpty() ? folder : folder + QLatin1Char('/') + name;
}

RecentFileList rotateRecentFiles(const RecentFileList& list, const QString& ny) {
  // Already at the top: the list stays as it is and nothing moves.
  if (ny == list[0]) {
    return list;
  }
  // Where ny stood, or the last entry, drops out; the ones above it move down.
  qsizetype dropped = list.size() - 1;
  // The last index needs no check: when ny stands there it drops out anyway. With [a, b, c, d], ny
  // = c gives [c, a, b, d]; ny = e gives [e, a, b, c].
  for (qsizetype i = 1; i < dropped; ++i) {
    if (list[i] == ny) {
      dropped = i;
      break;
    }
  }
  RecentFileList rotated = list;
  for (qsizetype i = dropped; i > 0; --i) {
    rotated[i] = list[i - 1];
  }
  rotated[0] = ny;
  return rotated;
}

void storeRecentFiles(SettingsStore& settings, const RecentFileList& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    // Keys are numbered from 1, so list[0] goes under File(1).
    settings.set(settings_key::File(static_cast<int>(i) + 1), list[i]);
  }
}

RecentFileEntry recentFileEntry(int k, const QString& path) {
  RecentFileEntry entry;
  // An entry shorter than four characters stays disabled and keeps its raw text in the caption;
  // e.g. 2 and "/p/x.x16" give an enabled "2 x.x16".
  entry.enabled = path.size() >= kRecentNameMinLength;
  entry.caption = QString::number(k) + QLatin1Char(' ') + (entry.enabled ? fileNameOfPath(path) : path);
  return entry;
}

QString programmingDateText(const Project& project, const ProgramState& program) {
  const auto b = [&project](int byte) { return HexByte(project.GeneralSettings[byte]); };
  // The classic text broke its lines with a carriage return; a line feed is
  // the break this platform's message boxes know.
  const QChar lineBreak = QLatin1Char('\n');
  // Each stamp byte goes through HexByte and takes the form "date CCYY.MM.DD", then "time
  // hh:mm.ss".
  return program.text(kTextLastProgrammed) + lineBreak + program.text(kTextDate) + QLatin1Char(' ') +
         b(gs::StampCentury) + b(gs::StampYear) + QLatin1Char('.') + b(gs::StampMonth) + QLatin1Char('.') +
         b(gs::StampDay) + lineBreak + program.text(kTextTime) + QLatin1Char(' ') + b(gs::StampHour) +
         QLatin1Char(':') + b(gs::StampMinute) + QLatin1Char('.') + b(gs::StampSecond);
}

std::optional<QString> projectFileFromArguments(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    // A match anywhere in the argument counts, in any case, so "A.X16" is taken; the first
    // matching argument wins.
    if (argument.contains(QLatin1String(".x16"), Qt::CaseInsensitive) ||
        argument.contains(QLatin1String(".x15"), Qt::CaseInsensitive)) {
      return argument;
    }
  }
  return std::nullopt;
}

std::optional<QString> undecodableFileName(const QString& path) {
  // Only a name with a replacement character that names no existing file gets the message; any
  // other path gives nothing.
  if (!path.contains(QChar::ReplacementCharacter) || QFileInfo::exists(path)) {
    return std::nullopt;
  }
  return QStringLiteral("%1: the file's name holds bytes that are not UTF-8 (shown as %2), which the "
                        "program cannot hand back to the system; give the file a UTF-8 name to open it")
      .arg(path, QString(QChar::ReplacementCharacter));
}

}  // namespace hvx
