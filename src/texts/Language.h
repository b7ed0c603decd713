#pragma once

#include "model/ProgramState.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace hvx {

class Dialogs;
class SettingsStore;

// Which table a text file fills: the language table `Texts` (0..450) or the
// help table `HelpTexts` (0..2000). The numbers are the classic FileKind.
enum class TextFileKind : int { Language = 0, Help = 1 };

inline constexpr const char* kLanguageFormatTag = "xx15-0100";

// The outcome of loading or checking a text file. A failure carries the
// classic message for the box and a detail that names the file and the line,
// so that whoever fixes the file knows where to look.
struct TextFileResult {
  bool ok = true;
  QString message;
  QString detail;

  explicit operator bool() const { return ok; }
  // The text for the message box: the classic message, then the detail.
  QString boxText() const;
};

// Records of a language or help file: one per line, an index and a text.
// Blank lines and records with an empty index are skipped; the file is read
// to its end. An index that is not a whole number, below 0 or above lastIndex
// makes the whole file bad (failedLine > 0, reason says why).
struct TextRecords {
  std::vector<std::pair<int, QString>> entries;  // in file order
  int failedLine = 0;
  QString reason;

  bool ok() const { return failedLine == 0 && reason.isEmpty(); }
};
TextRecords ParseTextRecords(const QByteArray& bytes, int lastIndex);

// The help file of a language file: the same folder, the first three letters
// of the language file's name, then "_hlp.dat" ("/x/Language/English.dat"
// gives "/x/Language/Eng_hlp.dat"). An empty language path has no help file.
QString HelpFilePath(const QString& languagePath);

// Loads `Texts`[0..lastIndex] (Language) or `HelpTexts`[0..lastIndex] (Help)
// from the language file of slot langNo or from its help file. The file is
// read into a copy of the table, which replaces the program's table only when
// the whole file loaded cleanly; otherwise the old table stays as it was.
// A missing or unreadable file, a language file without a single text, or a
// slot outside 0..5, is a failure.
// On success with the language table: `CurLanguage` := langNo, and the
// settings key "CurrentLanguage" is written (only when it differs, so that a
// start-up with matching settings writes nothing).
TextFileResult LoadLanguageFile(ProgramState& program, SettingsStore& settings, int langNo,
                                TextFileKind fileKind, int lastIndex);

// The help table of language slot langNo (entries 0..2000). A help file that
// does not load leaves the help table empty rather than as it was: the help
// still in it belongs to the language used before and would answer F1 in
// that language.
TextFileResult LoadHelpOfLanguage(ProgramState& program, SettingsStore& settings, int langNo);

// Checks a language file before it is given to slot langNo: every index is a
// whole number 0..450, record 330 is the format tag "xx15-0100" and record 331
// (the language's name) is not empty. Only a valid file changes the slot
// (`LanguageNames`[langNo] := the name, `LanguagePaths`[langNo] := fileName).
TextFileResult CheckLanguageFile(ProgramState& program, const QString& fileName, int langNo);

// Shows a failed load or check with an OK button; a success shows nothing.
void ShowTextFileResult(Dialogs& dialogs, const TextFileResult& result);

// The help box for help id helpId. An id 1..2000 with a help text shows that
// text under `Texts`[17]; any other id shows `Texts`[200] under the title
// helpKey followed by the id in the classic number form (a blank where a
// plus sign would go: "Timer" and 203 give "Timer 203", -5 gives "Timer-5").
void ShowHelpText(Dialogs& dialogs, const ProgramState& program, int helpId, const QString& helpKey);

}  // namespace hvx
