#pragma once

#include "model/Project.h"
#include "model/TextIds.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace hvx {

class SettingsStore;

// The project file (*.x16): the whole configuration as comma-separated
// records, one a line ending in CR LF, texts in double quotes, Windows-1252.
//
//   line     fields  holds
//   1        2       "HVX 20/HVX 21","Version 1.20" (old tags "W71xx16", "HVX1" are read too)
//   2        1       GroupTexts[8], the project description (may span lines inside its quotes)
//   3..130   65      per channel: type + event flags, ChannelParams 1..31,
//                    ChannelBlock 0..31, ChannelDescription
//   131..138 33      per logic block: LogicRows block*8+0..7 (4 numbers each), GroupTexts[block]
//   139..146 32      GeneralSettings 31*g .. 31*g+31: each line starts on the byte
//                    the previous one ended with, so bytes 0..248 are stored
//   147..162 1       GeneralTexts 0..15 (14 and 15 carry SmsIdText)
//   163..290 32      per channel: ChannelLinks 0..31
//   291..418 1       per channel: ChannelDescription2
//
// Reading never changes the caller's project: it fills a copy and hands it
// over only when the whole file was read and checked. Writing replaces the
// old file only when the new one is complete.

inline constexpr const char* kProjectFileTag = "HVX 20/HVX 21";
inline constexpr const char* kProjectFileVersion = "Version 1.20";

enum class ProjectFileStatus : uint8_t {
  Ok,
  BadHeader,    // not a project file: show kTextNotAProjectFile
  Damaged,      // truncated or garbled: detail says where and what
  CannotRead,   // the file could not be opened or read
  CannotWrite,  // the new file could not be written; the old one is unchanged
};

// What the caller shows. Nothing here is shown by the storage code itself.
struct ProjectFileResult {
  ProjectFileStatus status = ProjectFileStatus::Ok;
  // Language text the caller shows (program.text(languageText)); 0 = none of
  // its own, the caller picks one (Damaged, CannotRead). CannotWrite has
  // kTextProjectNotSaved. A load that went through has kTextTextsCut when it
  // cut texts, else 0.
  int languageText = 0;
  // Language text of the common reason of a failed save or load, shown
  // after languageText: the path is no file (kTextNotAFile), or is
  // write-protected, has no room or no folder (texts/WriteFailureText.h);
  // 0 when none of these is why.
  int reasonText = 0;
  // English, names the file and what was wrong (line and field for a damaged
  // file, the texts cut by a load); the caller puts it after a language
  // text. Empty on a success without cuts.
  QString detail;
  // 1-based line where a damaged file went wrong, or of the first text a
  // load cut; 0 when not applicable.
  int line = 0;

  bool ok() const { return status == ProjectFileStatus::Ok; }
};

// Both operations first store the path as "DataFileLoc" in the settings
// store, whatever happens afterwards, as the program has always done.

// Reads the file at `path`. `startingPoint` is normally a new project
// (NewProject_Defaults): everything the file does not hold (GeneralSettings
// 249..255, the templates, LogicRows 64..127) comes from it. On success
// `loaded` receives the whole project with Modified cleared; on any failure
// `loaded` is not touched, so the caller may pass its current project.
//
// Checks and repairs while reading:
// - every channel element, block byte, logic element and general byte must be
//   a plain number 0..255 (digits only: no quotes, blanks or plus sign) and every line must have its exact field count,
//   otherwise the file is damaged;
// - the first channel field carries the type (bits 0-5) and ChannelEventFlags
//   (bits 6-7); ChannelTypeBackup takes the type;
// - a roller blind (type 40, whatever its event flags) whose reverse time
//   (element 3 And 127) * 256 + element 4 is below 500 gets 500 (1, 244);
// - link entries are 16-bit values (a negative number is the signed form:
//   its low 16 bits count); an entry whose high byte is outside 129..160, or
//   that is no 16-bit value at all, is cleared; kept entries are stored as
//   0..65535;
// - LastChannel (GeneralSettings[11]) is repaired by RepairedLastChannel;
//   channels above it get type 1, ChannelTypeBackup 1 and no description;
// - every text keeps at most what its field in the controller's memory
//   holds (DeviceImage.h: 32 characters of a description line, 256 of a
//   group text, 16 of a device text) and ends at a zero byte; a load that
//   cut a text still succeeds and says so (kTextTextsCut, detail);
// - only blank lines may follow the last section: anything more (junk, a
//   second copy of the project, zeros) makes the file damaged.
// A `path` that exists and is no regular file (a folder, a device, a pipe)
// is refused with CannotRead (reason kTextNotAFile) without being opened; a
// file far larger than any project (above 4 MiB) is refused as no project
// file (BadHeader, kTextNotAProjectFile) without being read.
ProjectFileResult LoadProjectFile(const QString& path, const Project& startingPoint, Project& loaded,
                                  SettingsStore& settings);

// Writes the file at `path` through a QSaveFile. A `path` that exists and is
// no regular file (a folder, a device, a pipe) is refused with CannotWrite
// (reason kTextNotAFile) before anything is written, and so is a file name
// with "*" or "?" (no reason text; the detail says why). The file holds the
// project with the writer's repairs (ApplyWriterRepairs); `project` takes
// them only when the file was written whole. A failed save leaves `project`
// as it was. Modified is left as it was either way: the program's editor
// marks the project saved.
ProjectFileResult SaveProjectFile(const QString& path, Project& project, SettingsStore& settings);

// The two halves without files or settings (tests, fuzzing, benchmarks).
// `fileName` only names the file in messages.
ProjectFileResult ReadProjectBytes(const QByteArray& bytes, const QString& fileName,
                                   const Project& startingPoint, Project& loaded);
// The file SaveProjectFile would write for `project`: the writer's repairs
// are made on a copy, and `project` is left as it is.
QByteArray WriteProjectBytes(const Project& project);

// The writer's repairs (SaveProjectFile): channels above LastChannel take
// DefaultParams, their ChannelTypeBackup its type, and lose their
// description; GeneralTexts 14 and 15 := SmsIdText characters 1-16 and 17-32.
void ApplyWriterRepairs(Project& project);

// The channel count a LastChannel byte stands for, as the highest index:
// 0 and values above 127 mean 127; others are rounded up to 15, 23, .. 127.
int RepairedLastChannel(int value);

// A link entry as read from a file: the number as written, in the negative
// form of the links editor or the positive form of a controller's entry, when
// its low 16 bits are a used link to net 1..32 (high byte 129..160); else 0.
int32_t RepairedLinkEntry(qint64 value);

}  // namespace hvx
