#pragma once

#include <QLatin1String>
#include <QString>

// The names under which the program keeps its settings, every one of them
// here: the settings file outlives the program that wrote it, so a name once
// written is read by every later version and never changes its spelling.
namespace hvx::settings_key {

// The one section all of the program's settings live in.
inline constexpr QLatin1String kSection("Data");
// An earlier version wrote "DataFileLoc" from its project commands under this
// spelling of the section; a user's file may still hold keys there. Read
// where the program's own section lacks a key, never written.
inline constexpr QLatin1String kLegacySection("data");

// Settings layout version: anything but the current one resets the settings.
inline constexpr QLatin1String RevisionLevel("RevisionLevel");
// The language slot in use, 0..2.
inline constexpr QLatin1String CurrentLanguage("CurrentLanguage");
// The last project path, or the pattern the project dialogs start from.
inline constexpr QLatin1String DataFileLoc("DataFileLoc");
// The serial port number in use, 1..4.
inline constexpr QLatin1String ComPortUsing("ComPortUsing");
// The program folder at the last start: another folder resets the settings.
inline constexpr QLatin1String Startup("Startup");
// Installation mark: empty resets the settings.
inline constexpr QLatin1String Author("Author");
// Where the last firmware file was chosen.
inline constexpr QLatin1String BinFileLoc("BinFileLoc");

// "File1".."File4": the recent projects, most recent first.
inline QString File(int n) { return QStringLiteral("File%1").arg(n); }
// "LanguageFile#0".."#2": the language file of each slot.
inline QString LanguageFile(int slot) { return QStringLiteral("LanguageFile#%1").arg(slot); }
// "Language0".."2": the name each slot shows.
inline QString Language(int slot) { return QStringLiteral("Language%1").arg(slot); }
// "ComPortDevice1".."4": the device a port number stands for, where the user
// named one; otherwise the machine's serial ports decide.
inline QString ComPortDevice(int n) { return QStringLiteral("ComPortDevice%1").arg(n); }

}  // namespace hvx::settings_key
