#pragma once

#include "model/ProgramState.h"

#include <QString>

namespace hvx {

class SettingsStore;

// The settings layout this program writes; any other stored revision means
// the settings belong to an older layout and are set afresh.
inline constexpr const char* kRevisionLevel = "Version 1.20";
// Written to "Author" by a reset. An empty "Author" marks settings that no
// installation of this program has written yet.
inline constexpr const char* kAuthorMark = "hvx-config";

// The three keys that decide the reset rule, as they were stored.
struct StartupMarks {
  QString RevisionLevel;
  QString Startup;
  QString Author;
};

// Reads the program's keys into the program state, each with its default
// when missing (paths below programFolder and the user's projects folder,
// written with "/"). A stored
// "CurrentLanguage" that is not a slot 0..2, or a "ComPortUsing" that is not
// a port 1..4, becomes 1; the repair stays in memory. Writes nothing.
StartupMarks ReadProgramSettings(ProgramState& program, const SettingsStore& settings,
                                 const QString& programFolder);

// The settings belong to another installation (the program has moved), to
// no installation (empty "Author") or to another settings layout.
bool SettingsNeedReset(const StartupMarks& marks, const QString& programFolder);

// Sets the language slots, the project folder and the recent files afresh
// and writes every key of the program.
void ResetProgramSettings(ProgramState& program, SettingsStore& settings, const QString& programFolder);

// The settings half of start-up: read, and reset when the rule says so.
// Nothing is written unless the reset runs, or "DataFileLoc" still holds an
// earlier version's default project folder beside the program, which it
// points at the user's projects folder. Returns whether the reset ran.
bool LoadProgramSettings(ProgramState& program, SettingsStore& settings, const QString& programFolder);

}  // namespace hvx
