#pragma once

// The parts of the File menu's project commands that need no window: the
// recent-file list, the programming-date text, the window caption and the
// pick of a project file from the command line.

#include "model/ProgramState.h"
#include "model/Project.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace hvx {

class SettingsStore;

// Both file dialogs of the project commands offer these files.
inline constexpr const char* kProjectFileFilter = "Marquel NG (*.x16)|*.x16|HVX (*.hvx)|*.hvx|All(*.*)|*.*";
// Title and path of a project that has no file yet.
inline constexpr const char* kNewProjectName = "New.x16";

// "HVX 20/HVX 21 [title]".
QString projectWindowCaption(const QString& projectTitle);

// The file name part of a path: the text after its last "/" (or "\", the
// separator of paths written on Windows), the whole text when it has none.
QString fileNameOfPath(const QString& path);

// Where the Open and Save As dialogs start: the folder of the current
// project's file, else that of the last project (the "DataFileLoc" setting),
// else the user's projects folder (projectsFolder). Only an absolute path
// names a folder (a new project's "New.x16" names none), and a folder that no
// longer exists gives way to the next.
QString fileDialogFolder(const QString& projectPath, const QString& dataFileLoc);

// The start of a file dialog: `fileName`'s name part in `folder`.
QString fileDialogStart(const QString& folder, const QString& fileName);

// ---------------------------------------------------------------------------
// Recent files: entries 1..4 are held at indexes 0..3, entry 1 the newest.
// ---------------------------------------------------------------------------

using RecentFileList = std::array<QString, 4>;

// The list with `ny` put first. Paths compare exactly (letter case counts):
// ny equal to entry 1 leaves the list as it is; equal to entry 2 or 3 moves
// it to the top and closes the gap; otherwise entry 4 drops off.
RecentFileList rotateRecentFiles(const RecentFileList& list, const QString& ny);

// Writes the list as "File1" .. "File4".
void storeRecentFiles(SettingsStore& settings, const RecentFileList& list);

// What the menu shows for entry k (1..4) holding `path`: "k name". An entry of
// 3 characters or fewer names no file: it shows its whole text and is off.
struct RecentFileEntry {
  QString caption;
  bool enabled = false;
};
RecentFileEntry recentFileEntry(int k, const QString& path);

// ---------------------------------------------------------------------------
// The programming date
// ---------------------------------------------------------------------------

// Language text 186, then a line with text 264 and the stamp's date
// (century year.month.day), then a line with text 267 and its time
// (hour:minute.second). Each stamp byte shows as two hexadecimal digits,
// which for the packed BCD bytes are its two decimal digits.
QString programmingDateText(const Project& project, const ProgramState& program);

// ---------------------------------------------------------------------------
// Command line
// ---------------------------------------------------------------------------

// The first argument that names a project file: it contains ".x16" or ".x15",
// in any letter case. Nothing when no argument does.
std::optional<QString> projectFileFromArguments(const QStringList& arguments);

// A file name from the command line comes as the system's bytes, which the
// program takes as UTF-8; a byte that is no UTF-8 becomes U+FFFD and is lost,
// so no file of the name can be opened again. For such a name that names no
// file: the English detail that says so (the name, the cause, the remedy).
// Nothing for a name that arrived whole or names a file all the same.
std::optional<QString> undecodableFileName(const QString& path);

}  // namespace hvx
