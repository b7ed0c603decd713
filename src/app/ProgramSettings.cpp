#include "app/ProgramSettings.h"

#include "platform/ProgramFolder.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <array>

namespace hvx {

namespace {

constexpr int kOfferedSlots = 3;
constexpr int kDefaultLanguage = 1;  // Deutsch
constexpr int kDefaultComPort = 1;
constexpr int kLastComPort = 4;

const std::array<const char*, kOfferedSlots> kLanguageFiles = {"Language/English.dat", "Language/Deutsch.dat",
                                                               "Language/Dansk.dat"};
const std::array<const char*, kOfferedSlots> kLanguageNames = {"English", "Deutsch", "Dansk"};

QString defaultLanguageFile(const QString& programFolder, int slot) {
  return programPath(programFolder, QString::fromLatin1(kLanguageFiles[static_cast<std::size_t>(slot)]));
}

// A stored number that must lie in first..last; anything else (out of range,
// not a number, missing) gives the fallback.
int numberInRange(const QString& stored, int first, int last, int fallback) {
  bool ok = false;
  const int value = stored.trimmed().toInt(&ok);
  return ok && value >= first && value <= last ? value : fallback;
}

}  // namespace

StartupMarks ReadProgramSettings(ProgramState& program, const SettingsStore& settings,
                                 const QString& programFolder) {
  StartupMarks marks;
  marks.RevisionLevel = settings.get(settings_key::RevisionLevel);
  program.CurLanguage = static_cast<uint8_t>(
      numberInRange(settings.get(settings_key::CurrentLanguage, QString::number(kDefaultLanguage)), 0,
                    kOfferedSlots - 1, kDefaultLanguage));
  const QString data = projectsFolder();
  program.ProjectPath = settings.get(settings_key::DataFileLoc, data + QStringLiteral("/Example"));
  for (std::size_t i = 0; i < program.RecentFiles.size(); ++i) {
    program.RecentFiles[i] = settings.get(settings_key::File(static_cast<int>(i) + 1), data);
  }
  for (int slot = 0; slot < kOfferedSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    program.LanguagePaths[s] =
        settings.get(settings_key::LanguageFile(slot), defaultLanguageFile(programFolder, slot));
    program.LanguageNames[s] =
        settings.get(settings_key::Language(slot), QString::fromLatin1(kLanguageNames[s]));
  }
  program.ComPort = static_cast<uint8_t>(
      numberInRange(settings.get(settings_key::ComPortUsing, QString::number(kDefaultComPort)), 1,
                    kLastComPort, kDefaultComPort));
  marks.Startup = settings.get(settings_key::Startup, programFolder);
  marks.Author = settings.get(settings_key::Author);
  return marks;
}

bool SettingsNeedReset(const StartupMarks& marks, const QString& programFolder) {
  return marks.Startup != programFolder || marks.Author.isEmpty() ||
         marks.RevisionLevel != QLatin1String(kRevisionLevel);
}

void ResetProgramSettings(ProgramState& program, SettingsStore& settings, const QString& programFolder) {
  for (int slot = 0; slot < kOfferedSlots; ++slot) {
    program.LanguagePaths[static_cast<std::size_t>(slot)] = defaultLanguageFile(programFolder, slot);
  }
  const QString data = projectsFolder();
  program.ProjectPath = data + QStringLiteral("/*");
  for (int slot = 0; slot < kOfferedSlots; ++slot) {
    program.LanguageNames[static_cast<std::size_t>(slot)] =
        QString::fromLatin1(kLanguageNames[static_cast<std::size_t>(slot)]);
  }
  program.CurLanguage = kDefaultLanguage;

  settings.set(settings_key::Author, QString::fromLatin1(kAuthorMark));
  settings.set(settings_key::RevisionLevel, QString::fromLatin1(kRevisionLevel));
  settings.set(settings_key::DataFileLoc, program.ProjectPath);
  for (std::size_t i = 0; i < program.RecentFiles.size(); ++i) {
    program.RecentFiles[i].clear();
    settings.set(settings_key::File(static_cast<int>(i) + 1), QString());
  }
  settings.set(settings_key::CurrentLanguage, QString::number(program.CurLanguage));
  for (int slot = 0; slot < kOfferedSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    settings.set(settings_key::LanguageFile(slot), program.LanguagePaths[s]);
    settings.set(settings_key::Language(slot), program.LanguageNames[s]);
  }
  settings.set(settings_key::Startup, programFolder);
  // The project dialogs start from this pattern; the project path itself is
  // set to the new project's name right after.
  settings.set(settings_key::DataFileLoc, data + QStringLiteral("/*.x16"));
  settings.set(settings_key::ComPortUsing, QString::number(program.ComPort));
}

bool LoadProgramSettings(ProgramState& program, SettingsStore& settings, const QString& programFolder) {
  const StartupMarks marks = ReadProgramSettings(program, settings, programFolder);
  if (!SettingsNeedReset(marks, programFolder)) {
    // An earlier version's reset pointed the project dialogs at a Data/
    // beside the program, which in the build tree goes with the build. That
    // default, which the user never chose, now gives way to the user's
    // projects folder. A project saved there keeps its path (the key then
    // names that file), and nothing in the old folder is moved or removed.
    if (settings.get(settings_key::DataFileLoc) == programFolder + QStringLiteral("/Data/*.x16")) {
      program.ProjectPath = projectsFolder() + QStringLiteral("/*.x16");
      settings.set(settings_key::DataFileLoc, program.ProjectPath);
    }
    return false;
  }
  ResetProgramSettings(program, settings, programFolder);
  return true;
}

}  // namespace hvx
