#include "texts/Language.h"

#include "model/TextIds.h"
#include "platform/Dialogs.h"
#include "platform/ReadFile.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "texts/RecordFile.h"

#include <algorithm>
#include <optional>

namespace hvx {

namespace {

QString badFileMessage(TextFileKind kind) {
  return kind == TextFileKind::Help ? QStringLiteral("Bad or Corrupted Help file...")
                                    : QStringLiteral("Bad or Corrupted language file...");
}

TextFileResult failure(TextFileKind kind, const QString& detail) {
  return TextFileResult{false, badFileMessage(kind), detail};
}

QString lineDetail(const QString& path, int line, const QString& reason) {
  // One multi-argument arg(): a file name holding "%2" must stay as it is.
  return QStringLiteral("%1, line %2: %3").arg(path, QString::number(line), reason);
}

QString fileDetail(const QString& path, const QString& reason) {
  return path.isEmpty() ? reason : QStringLiteral("%1: %2").arg(path, reason);
}

// A language file is some 20 KB and a help file a few hundred; anything far
// larger is neither, and reading it whole would only take the memory.
constexpr qint64 kMaxTextFileBytes = 16 * 1024 * 1024;

struct FileBytes {
  QByteArray bytes;
  QString error;  // empty when the file was read
};

// A pipe named as a language or help file is not waited for, nor a device
// read without end (platform/ReadFile.h).
FileBytes readTextFile(const QString& path) {
  if (path.isEmpty()) {
    return {{}, QStringLiteral("no file is named for this language slot")};
  }
  ReadFileResult read = readRegularFile(path, kMaxTextFileBytes);
  return {std::move(read.bytes), read.error};
}

bool validSlot(int langNo) { return langNo >= 0 && langNo < kLanguageSlots; }

// The last text a file gives an index, as a load would leave it.
std::optional<QString> lastTextOf(const TextRecords& records, int index) {
  std::optional<QString> text;
  for (const auto& [entryIndex, entryText] : records.entries) {
    if (entryIndex == index) {
      text = entryText;
    }
  }
  return text;
}

// Reads the file into a copy of the table and hands the copy back only when
// every record was good, so a bad file never leaves a half-filled table.
template <typename Table>
TextFileResult loadTable(Table& table, const QString& path, TextFileKind kind, int lastIndex) {
  const FileBytes file = readTextFile(path);
  if (!file.error.isEmpty()) {
    return failure(kind, fileDetail(path, file.error));
  }
  const int last = std::clamp(lastIndex, 0, static_cast<int>(table.size()) - 1);
  const TextRecords records = ParseTextRecords(file.bytes, last);
  if (!records.ok()) {
    return failure(kind, lineDetail(path, records.failedLine, records.reason));
  }
  // An emptied language file (a copy that failed, a full disk) would blank
  // every caption and menu, this start and the next. A help file without
  // texts only means no help, which the help box says on its own.
  if (kind == TextFileKind::Language && records.entries.empty()) {
    return failure(kind, fileDetail(path, QStringLiteral("the file holds no texts")));
  }
  Table fresh = table;
  std::fill(fresh.begin(), fresh.begin() + last + 1, QString());
  for (const auto& [index, text] : records.entries) {
    fresh[static_cast<std::size_t>(index)] = text;
  }
  table = std::move(fresh);
  return {};
}

// The classic number-to-text form: a blank where the sign of a positive
// number would stand.
QString classicNumberText(int value) {
  return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

}  // namespace

QString TextFileResult::boxText() const {
  return detail.isEmpty() ? message : message + QLatin1Char('\n') + detail;
}

TextRecords ParseTextRecords(const QByteArray& bytes, int lastIndex) {
  TextRecords result;
  RecordReader reader(bytes);
  auto fail = [&](int line, const QString& reason) {
    result.entries.clear();
    result.failedLine = std::max(line, 1);
    result.reason = reason;
    return result;
  };
  while (const auto record = reader.next()) {
    const RecordField& indexField = record->front();
    if (indexField.text.trimmed().isEmpty()) {
      continue;  // a blank line, or a record without an index
    }
    const std::optional<qint64> index = indexField.number();
    if (!index) {
      return fail(reader.line(),
                  QStringLiteral("the index \"%1\" is not a whole number").arg(indexField.text));
    }
    if (*index < 0 || *index > lastIndex) {
      return fail(reader.line(), QStringLiteral("the index %1 is outside 0..%2").arg(*index).arg(lastIndex));
    }
    if (record->size() != 2) {
      return fail(reader.line(), QStringLiteral("a record holds an index and one text, this one "
                                                "has %1 fields (is a comma outside quotes?)")
                                     .arg(record->size()));
    }
    result.entries.emplace_back(static_cast<int>(*index), record->at(1).text);
  }
  if (reader.failed()) {
    return fail(reader.errorLine(), reader.error());
  }
  return result;
}

QString HelpFilePath(const QString& languagePath) {
  if (languagePath.isEmpty()) {
    return {};
  }
  const qsizetype slash = languagePath.lastIndexOf(QLatin1Char('/'));
  const QString folder = languagePath.left(slash + 1);
  const QString name = languagePath.mid(slash + 1);
  return folder + name.left(3) + QStringLiteral("_hlp.dat");
}

TextFileResult LoadLanguageFile(ProgramState& program, SettingsStore& settings, int langNo,
                                TextFileKind fileKind, int lastIndex) {
  if (!validSlot(langNo)) {
    return failure(fileKind, QStringLiteral("there is no language slot %1").arg(langNo));
  }
  const QString& languagePath = program.LanguagePaths[static_cast<std::size_t>(langNo)];
  if (fileKind == TextFileKind::Help) {
    return loadTable(program.HelpTexts, HelpFilePath(languagePath), fileKind, lastIndex);
  }
  TextFileResult result = loadTable(program.Texts, languagePath, fileKind, lastIndex);
  if (result) {
    program.CurLanguage = static_cast<uint8_t>(langNo);
    const QString stored = QString::number(langNo);
    if (settings.get(settings_key::CurrentLanguage) != stored) {
      settings.set(settings_key::CurrentLanguage, stored);
    }
  }
  return result;
}

TextFileResult LoadHelpOfLanguage(ProgramState& program, SettingsStore& settings, int langNo) {
  TextFileResult result = LoadLanguageFile(program, settings, langNo, TextFileKind::Help, kLastHelp);
  if (!result) {
    std::fill(program.HelpTexts.begin(), program.HelpTexts.end(), QString());
  }
  return result;
}

TextFileResult CheckLanguageFile(ProgramState& program, const QString& fileName, int langNo) {
  constexpr TextFileKind kind = TextFileKind::Language;
  if (!validSlot(langNo)) {
    return failure(kind, QStringLiteral("there is no language slot %1").arg(langNo));
  }
  const FileBytes file = readTextFile(fileName);
  if (!file.error.isEmpty()) {
    return failure(kind, fileDetail(fileName, file.error));
  }
  const TextRecords records = ParseTextRecords(file.bytes, kLastText);
  if (!records.ok()) {
    return failure(kind, lineDetail(fileName, records.failedLine, records.reason));
  }
  if (lastTextOf(records, kTextFormatTag) != QLatin1String(kLanguageFormatTag)) {
    return failure(kind, fileDetail(fileName, QStringLiteral("record %1 is not the format tag \"%2\"")
                                                  .arg(kTextFormatTag)
                                                  .arg(QLatin1String(kLanguageFormatTag))));
  }
  const QString name = lastTextOf(records, kTextLanguageName).value_or(QString());
  if (name.isEmpty()) {
    return failure(
        kind,
        fileDetail(
            fileName,
            QStringLiteral("record %1 (the language's name) is missing or empty").arg(kTextLanguageName)));
  }
  program.LanguageNames[static_cast<std::size_t>(langNo)] = name;
  program.LanguagePaths[static_cast<std::size_t>(langNo)] = fileName;
  return {};
}

void ShowTextFileResult(Dialogs& dialogs, const TextFileResult& result) {
  if (!result) {
    dialogs.MsgBox(result.boxText(), msg::OkOnly);
  }
}

void ShowHelpText(Dialogs& dialogs, const ProgramState& program, int helpId, const QString& helpKey) {
  const bool inTable = helpId >= 1 && helpId <= kLastHelp;
  if (inTable && !program.HelpTexts[static_cast<std::size_t>(helpId)].isEmpty()) {
    dialogs.MsgBox(program.HelpTexts[static_cast<std::size_t>(helpId)], msg::OkOnly, program.text(kTextHelp));
    return;
  }
  dialogs.MsgBox(program.text(kTextNoHelp), msg::OkOnly, helpKey + classicNumberText(helpId));
}

}  // namespace hvx
