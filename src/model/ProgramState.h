#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace hvx {

inline constexpr int kLastText = 450;     // language table entries 0..450
inline constexpr int kLastHelp = 2000;    // help table entries 0..2000
inline constexpr int kLanguageSlots = 6;  // slots 0..2 are offered

using LanguageTable = std::array<QString, kLastText + 1>;
using HelpTable = std::array<QString, kLastHelp + 1>;

// Where the current project came from.
enum class ProjectOrigin : int16_t { New = 0, Device = 1, File = 2 };

// The program's own state beside the project: texts, language slots and the
// project's file name. None of it is stored in a project file, and a new
// project leaves it as it is. (Where the keyboard is belongs to the windows:
// widgets/FocusSession.h.)
struct ProgramState {
  LanguageTable Texts;
  HelpTable HelpTexts;
  uint8_t CurLanguage = 1;
  uint8_t ComPort = 1;
  std::array<QString, kLanguageSlots> LanguagePaths;
  std::array<QString, kLanguageSlots> LanguageNames;

  QString ProjectTitle;
  QString ProjectPath;
  ProjectOrigin ProjectOrigin_ = ProjectOrigin::New;
  std::array<QString, 4> RecentFiles;
  QString CommandLine;

  // A language text, empty when the index is outside the table.
  const QString& text(int index) const {
    static const QString empty;
    return index >= 0 && index <= kLastText ? Texts[index] : empty;
  }
};

}  // namespace hvx
