// The shipped language and help files against the numbers the program asks
// for. A missing or empty entry shows as a blank caption or an empty message
// box at run time; this test names the file and the number instead.

#include "model/FunctionTypes.h"
#include "model/ProgramState.h"
#include "texts/RecordFile.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hvx {
namespace {

const QString kLanguageDir = QStringLiteral(HVX_SOURCE_DIR "/assets/Language");
const QString kSourceDir = QStringLiteral(HVX_SOURCE_DIR "/src");

struct ShippedLanguage {
  const char* file;
  const char* helpFile;
  const char* name;  // record 331
};

constexpr std::array<ShippedLanguage, 3> kShipped = {{
    {"English.dat", "Eng_hlp.dat", "English"},
    {"Deutsch.dat", "Deu_hlp.dat", "Deutsch"},
    {"Dansk.dat", "Dan_hlp.dat", "Dansk"},
}};

constexpr int kFormatTagText = 330;
constexpr int kLanguageNameText = 331;
constexpr int kTypeNameText = 100;  // + function type code
constexpr int kTypeHelp = 200;      // + function type code (F1 on the main window)
constexpr int kGeneralHelp = 10;

// ---------------------------------------------------------------------------
// The numbers the program needs, by where they are used. A number may sit in
// more than one group. Written as blank-separated numbers and ranges a-b.

struct NumberGroup {
  const char* use;
  const char* numbers;
};

const NumberGroup kRequiredTexts[] = {
    // Main window caption pieces, menus and their submenus; settings and tools
    // window captions that reuse the menu texts.
    {"menus and window captions", "0-19 31 32 184 185 199 210 259-262 298 373 388 389 411"},
    // Hot-key letters of the menus (340..351), the copy and paste letters and the
    // shortcut prefixes placed after the tab of a menu caption.
    {"menu hot keys", "340-353 360 361"},
    // Items of the channel-type popup.
    {"channel type popup", "20-30 33-35 39 125 144 148"},
    // Group commands of the master matrix popup.
    {"master group menu", "164-166"},
    // Questions and messages of the project commands (a failed save or load
    // with its reason, a load that cut texts) and the programming-date box.
    {"project commands", "167-171 186 264 267 436-438 440 441 445 450"},
    // A settings file the program cannot read or write, with the reason.
    {"settings file", "434 436-438 441 446"},
    // Connection status, transfer results, device number and firmware update.
    {"device link and firmware",
     "19 174 176 177 179 181 182 309 362 364-372 374-386 408 409 418 435 439 442-444 448"},
    // About, main settings, advanced and language pages.
    {"about, main and advanced pages",
     "0 9 12 15 37 52-54 63 172 196 206 306 310 329 363 387 388 391 405 416 417 447"},
    // Communication page and the COM2 function list.
    {"communication page", "19 62 303 326 327 389 390 392-398 401-404 415 421-423"},
    // SMS page.
    {"SMS page", "61 210-216 314-317 319 320"},
    // Channel page header.
    {"channel header", "38 322 323 406"},
    // Basic panel (types 0, 1, 2) and the master's flip-flop box.
    {"basic panel", "102 202 285 311 412 414"},
    // Timer, impulser and motion panels.
    {"timer and motion panels", "42 43 55-59 62 275 285 290-292 308"},
    // Week-program panel: column heads, day labels, holiday box.
    {"week programs", "40-51 60 64"},
    // Master matrix legend and the roller master page.
    {"matrix panels", "65-69 79 80 85 98 286 297 301 304 305"},
    // Intruder, water, smoke, ISA and common siren panels.
    {"alarm panels", "25-27 29 61 70-89 96 97 290 293-295"},
    // Roller blind page.
    {"roller blind page", "85 252 287-289 296 301-303"},
    // Analogue value panel.
    {"analogue panel", "78 93 242 244 245 271-279 281 283 284 312 313 412"},
    // Tools window: logic blocks, holiday calendar, channel links.
    {"tools window pages", "10 14 35 39 90-95 197 263-266 288 289 407 411 412 419 420"},
    // Printed reports: headers, column heads, labels and units.
    {"reports",
     "1 10 14 19 27 38 40 41 45-51 61 62 64 69 78 81-85 89 98 130 131 203-205 210-216 "
     "250-253 255 258-261 270 275 285 287-291 296 297 300-303 308 317 319 388 411 412"},
    // Printing: the dialog title and the failure message.
    {"printing", "13 436-438 449"},
    // Label strip and device texts written into the controller's memory.
    {"controller texts", "252 264 267-269 318 324 325"},
    // Help box title, the no-help text and the weekday names 188 + weekday.
    {"help box and weekdays", "17 200 189-195"},
};

// Help numbers the settings and tools windows give their controls.
const NumberGroup kRequiredHelp[] = {
    {"general help", "10"},
    {"channel header", "99-102"},
    {"clock button", "323"},
    {"holiday calendar", "410-412"},
    {"roller blind and roller master", "610-615 621-624 627"},
    {"analogue panel", "810-821"},
    {"master and week-program trigger times", "710-714"},
    {"motion detector", "910-914"},
    {"timer", "1010-1019"},
    {"ISA alarm", "1110-1116 1120-1122"},
    {"basic channels", "1210 1220 1230-1232"},
    {"intruder alarm", "1310-1316 1321 1324 1330-1335"},
    {"week programs", "1410-1415"},
    {"smoke alarm", "1610-1614 1620-1623"},
    {"common siren", "1640"},
    {"water alarm", "1710-1714 1720-1723"},
    {"logic blocks", "1810-1813"},
    {"firmware update", "1910"},
    {"SMS and telephone", "1920 1930 1940 1960 1970 1980 1985"},
    {"channel links", "1990-1994"},
};

std::vector<int> parseNumbers(const char* spec) {
  std::vector<int> numbers;
  const QStringList parts = QString::fromLatin1(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    const QStringList ends = part.split(QLatin1Char('-'));
    const int first = ends.front().toInt();
    const int last = ends.back().toInt();
    for (int n = first; n <= last; ++n) {
      numbers.push_back(n);
    }
  }
  return numbers;
}

template <size_t N>
std::map<int, std::string> collect(const NumberGroup (&groups)[N]) {
  std::map<int, std::string> needed;  // number -> first use that needs it
  for (const NumberGroup& group : groups) {
    for (int n : parseNumbers(group.numbers)) {
      needed.emplace(n, group.use);
    }
  }
  return needed;
}

// ---------------------------------------------------------------------------
// Reading a shipped file in the record form.

struct ParsedFile {
  std::map<int, QString> entries;
  QStringList faults;
};

ParsedFile parseRecordFile(const QString& path, int lastIndex) {
  ParsedFile parsed;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    parsed.faults << QStringLiteral("cannot be opened");
    return parsed;
  }
  const QByteArray bytes = file.readAll();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const bool lf = bytes[i] == '\n';
    const bool cr = bytes[i] == '\r';
    if ((lf && (i == 0 || bytes[i - 1] != '\r')) || (cr && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
      parsed.faults << QStringLiteral("a line break at byte %1 is not CR LF").arg(i);
      break;
    }
  }

  RecordReader reader(bytes);
  int previous = -1;
  while (const auto record = reader.next()) {
    const QString at = QStringLiteral("line %1: ").arg(reader.line());
    if (record->size() == 1 && record->front().text.isEmpty() && !record->front().quoted) {
      continue;  // a blank line
    }
    if (record->size() != 2) {
      parsed.faults << at + QStringLiteral("%1 fields instead of 2").arg(record->size());
      continue;
    }
    const std::optional<qint64> index = (*record)[0].number();
    const RecordField& text = (*record)[1];
    if (!index || (*record)[0].quoted) {
      parsed.faults << at + QStringLiteral("the index is not a whole number");
      continue;
    }
    if (*index < 0 || *index > lastIndex) {
      parsed.faults << at + QStringLiteral("index %1 is outside 0..%2").arg(*index).arg(lastIndex);
      continue;
    }
    const int n = static_cast<int>(*index);
    if (!text.quoted) {
      parsed.faults << at + QStringLiteral("text %1 is not in double quotes").arg(n);
    }
    if (text.text.contains(QLatin1Char('"'))) {
      parsed.faults << at + QStringLiteral("text %1 holds a double quote").arg(n);
    }
    if (n <= previous) {
      parsed.faults << at + QStringLiteral("index %1 is not in ascending order").arg(n);
    }
    previous = n;
    parsed.entries[n] = text.text;
  }
  if (reader.failed()) {
    parsed.faults << reader.error();
  }
  return parsed;
}

QString languagePath(const char* name) { return kLanguageDir + QLatin1Char('/') + QLatin1String(name); }

ParsedFile languageFile(const char* name) { return parseRecordFile(languagePath(name), kLastText); }

ParsedFile helpFile(const char* name) { return parseRecordFile(languagePath(name), kLastHelp); }

QString entry(const ParsedFile& file, int n) {
  const auto it = file.entries.find(n);
  return it == file.entries.end() ? QString() : it->second;
}

// ---------------------------------------------------------------------------
// The language text numbers the code asks for with a literal number:
// program.text(177), ctx.program.text(9), a bare text(12) and Texts[17].
// Field accessors of other objects (in.text(0)) and the other tables
// (GeneralTexts[14], HelpTexts[10]) are not language texts.

const QRegularExpression& programTextCall() {
  static const QRegularExpression re(
      QStringLiteral(R"(\b\w*[Pp]rogram\w*\s*(?:\.|->)\s*text\s*\(\s*(\d+)\s*\))"));
  return re;
}

const QRegularExpression& bareTextCall() {
  static const QRegularExpression re(QStringLiteral(R"((?<![\w.>:])text\s*\(\s*(\d+)\s*\))"));
  return re;
}

const QRegularExpression& textsIndex() {
  static const QRegularExpression re(QStringLiteral(R"(\bTexts\s*\[\s*(\d+)\s*\])"));
  return re;
}

std::set<int> textNumbersIn(const QString& code) {
  std::set<int> numbers;
  for (const QRegularExpression* re : {&programTextCall(), &bareTextCall(), &textsIndex()}) {
    auto matches = re->globalMatch(code);
    while (matches.hasNext()) {
      numbers.insert(matches.next().captured(1).toInt());
    }
  }
  return numbers;
}

// Most windows name their texts: "constexpr int kWrongModel = 179;" and then
// text(kWrongModel), or text(Page::kWrongModel). A name can stand for more
// than one number when headers disagree; every one of them is checked.
using NamedConstants = std::map<QString, std::set<int>>;

std::set<int> namedTextNumbersIn(const QString& line, const NamedConstants& constants) {
  static const QRegularExpression re(QStringLiteral(R"(\btext\s*\(\s*(?:\w+::)*(k[A-Z]\w*)\s*\))"));
  std::set<int> numbers;
  auto matches = re.globalMatch(line);
  while (matches.hasNext()) {
    const auto it = constants.find(matches.next().captured(1));
    if (it != constants.end()) {
      numbers.insert(it->second.begin(), it->second.end());
    }
  }
  return numbers;
}

NamedConstants integerConstantsIn(const QString& code) {
  static const QRegularExpression re(QStringLiteral(R"(\bconstexpr\s+int\s+(k[A-Z]\w*)\s*=\s*(\d+)\s*;)"));
  NamedConstants constants;
  auto matches = re.globalMatch(code);
  while (matches.hasNext()) {
    const auto match = matches.next();
    constants[match.captured(1)].insert(match.captured(2).toInt());
  }
  return constants;
}

// The names a file can use: its own constants, and those of every header
// (a file sees a header's constants through its includes). A file's own
// definition hides a header's of the same name.
NamedConstants visibleConstants(const NamedConstants& own, const NamedConstants& headers) {
  NamedConstants visible = headers;
  for (const auto& [name, values] : own) {
    visible[name] = values;
  }
  return visible;
}

struct SourceFile {
  QString path;
  QString code;
};

std::vector<SourceFile> sourceFiles() {
  std::vector<SourceFile> files;
  QDirIterator it(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      files.push_back({path, QString::fromUtf8(file.readAll())});
    }
  }
  return files;
}

// number -> "file:line" of its first use below src/
std::map<int, std::string> textNumbersOfTheCode() {
  const std::vector<SourceFile> files = sourceFiles();
  NamedConstants headers;
  for (const SourceFile& file : files) {
    if (file.path.endsWith(QStringLiteral(".h"))) {
      for (const auto& [name, values] : integerConstantsIn(file.code)) {
        headers[name].insert(values.begin(), values.end());
      }
    }
  }
  std::map<int, std::string> uses;
  for (const SourceFile& file : files) {
    const NamedConstants constants = visibleConstants(integerConstantsIn(file.code), headers);
    const QStringList lines = file.code.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      std::set<int> numbers = textNumbersIn(lines[i]);
      numbers.merge(namedTextNumbersIn(lines[i], constants));
      for (int n : numbers) {
        const QString where =
            file.path.mid(kSourceDir.size() + 1) + QLatin1Char(':') + QString::number(i + 1);
        uses.emplace(n, where.toStdString());
      }
    }
  }
  return uses;
}

// ---------------------------------------------------------------------------
// A language text is looked up by its name in model/TextIds.h, never by a
// bare number: a number says nothing about the caption it stands for, and a
// mistyped one shows another caption without a sound. Besides the lookups
// above, a settings row takes its caption as the second argument of its
// factory (Row::label(name, caption) ...) and its tooltip through tip().

// The argument of a call after `open` (the offset just past the opening
// parenthesis) at `index` (0 = the first), or nothing when the call has fewer.
std::optional<QString> callArgument(const QString& code, qsizetype open, int index) {
  int depth = 0;
  int argument = 0;
  qsizetype start = open;
  for (qsizetype i = open; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == QLatin1Char('"')) {  // a string may hold parentheses and commas
      for (++i; i < code.size() && code[i] != QLatin1Char('"'); ++i) {
        i += code[i] == QLatin1Char('\\') ? 1 : 0;
      }
      continue;
    }
    if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
      ++depth;
    } else if (depth > 0 && (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))) {
      --depth;
    } else if (depth == 0 && (c == QLatin1Char(',') || c == QLatin1Char(')'))) {
      if (argument == index) {
        return code.mid(start, i - start).trimmed();
      }
      if (c == QLatin1Char(')')) {
        return std::nullopt;
      }
      ++argument;
      start = i + 1;
    }
  }
  return std::nullopt;
}

struct BareNumber {
  int number;
  qsizetype offset;
  bool operator==(const BareNumber&) const = default;
};

// The code with its comments blanked out, every offset kept: a comment may
// name a text by its number ("the language text (177)").
QString withoutComments(QString code) {
  bool inString = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (inString) {
      i += c == QLatin1Char('\\') ? 1 : 0;
      inString = c != QLatin1Char('"');
    } else if (c == QLatin1Char('"')) {
      inString = true;
    } else if (c == QLatin1Char('\'')) {  // a character literal, '"' among them
      i += i + 1 < code.size() && code[i + 1] == QLatin1Char('\\') ? 3 : 2;
    } else if (c == QLatin1Char('/') && i + 1 < code.size() && code[i + 1] == QLatin1Char('/')) {
      for (; i < code.size() && code[i] != QLatin1Char('\n'); ++i) {
        code[i] = QLatin1Char(' ');
      }
    }
  }
  return code;
}

// The offset just past the bracket that closes the one at `open`; strings
// and character literals may hold brackets.
qsizetype pastClosing(const QString& code, qsizetype open) {
  int depth = 0;
  for (qsizetype i = open; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == QLatin1Char('"')) {
      for (++i; i < code.size() && code[i] != QLatin1Char('"'); ++i) {
        i += code[i] == QLatin1Char('\\') ? 1 : 0;
      }
    } else if (c == QLatin1Char('\'')) {
      i += i + 1 < code.size() && code[i + 1] == QLatin1Char('\\') ? 3 : 2;
    } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
      ++depth;
    } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
      if (--depth == 0) {
        return i + 1;
      }
    }
  }
  return code.size();
}

// The pieces between the brackets at `open` and `end - 1`, split at the
// commas of their own level.
QStringList bracedFields(const QString& code, qsizetype open, qsizetype end) {
  QStringList fields;
  qsizetype start = open + 1;
  for (qsizetype i = open + 1; i < end - 1; ++i) {
    const QChar c = code[i];
    if (c == QLatin1Char('"')) {
      for (++i; i < end && code[i] != QLatin1Char('"'); ++i) {
        i += code[i] == QLatin1Char('\\') ? 1 : 0;
      }
    } else if (c == QLatin1Char('\'')) {
      i += i + 1 < end && code[i + 1] == QLatin1Char('\\') ? 3 : 2;
    } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
      i = pastClosing(code, i) - 1;
    } else if (c == QLatin1Char(',')) {
      fields << code.mid(start, i - start).trimmed();
      start = i + 1;
    }
  }
  fields << code.mid(start, end - 1 - start).trimmed();
  return fields;
}

// A table of rows that carry a language text: a struct of the file with a
// member named text or caption (or ending in Text or Caption), and an array
// of it written out row by row. The field of that member is a name, never a
// bare number: {0, 30, 'B', 1} says nothing of the caption it shows.
std::vector<BareNumber> bareTextNumbersInTables(const QString& code) {
  static const QRegularExpression structDef(QStringLiteral(R"(\bstruct\s+(\w+)\s*\{)"));
  static const QRegularExpression lastWord(QStringLiteral(R"((\w+)$)"));
  static const QRegularExpression captionName(QStringLiteral(R"(^(?:text|caption|\w+Text|\w+Caption)$)"));
  std::map<QString, int> captionField;  // struct name -> index of its caption member
  auto structs = structDef.globalMatch(code);
  while (structs.hasNext()) {
    const auto match = structs.next();
    const qsizetype open = match.capturedEnd() - 1;
    const QString body = code.mid(open + 1, pastClosing(code, open) - open - 2);
    int index = 0;
    for (const QString& declaration : body.split(QLatin1Char(';'))) {
      // A member is its declaration without its default value; functions
      // are no fields.
      const QString d = declaration.section(QLatin1Char('='), 0, 0).section(QLatin1Char('{'), 0, 0).trimmed();
      if (d.isEmpty() || d.contains(QLatin1Char('('))) {
        continue;
      }
      const auto m = lastWord.match(d);
      if (m.hasMatch() && captionName.match(m.captured(1)).hasMatch()) {
        captionField[match.captured(1)] = index;
        break;
      }
      ++index;
    }
  }
  std::vector<BareNumber> found;
  static const QRegularExpression literal(QStringLiteral(R"(^\d+$)"));
  for (const auto& [type, index] : captionField) {
    const QRegularExpression table(
        QStringLiteral(R"((?:std::array<\s*%1\s*,[^>]*>\s+\w+|\b%1\s+\w+\s*\[[^\]]*\])\s*=\s*\{)").arg(type));
    auto tables = table.globalMatch(code);
    while (tables.hasNext()) {
      qsizetype open = tables.next().capturedEnd() - 1;
      qsizetype end = pastClosing(code, open);
      // std::array's own braces around the rows: {{ {row}, {row} }}.
      const QStringList outer = bracedFields(code, open, end);
      if (outer.size() == 1 && outer.front().startsWith(QLatin1Char('{')) &&
          outer.front().mid(1).trimmed().startsWith(QLatin1Char('{'))) {
        open = code.indexOf(QLatin1Char('{'), open + 1);
        end = pastClosing(code, open);
      }
      for (qsizetype i = open + 1; i < end - 1; ++i) {
        if (code[i] != QLatin1Char('{')) {
          continue;
        }
        const qsizetype rowEnd = pastClosing(code, i);
        const QStringList fields = bracedFields(code, i, rowEnd);
        if (index < fields.size() && literal.match(fields[index]).hasMatch()) {
          found.push_back({fields[index].toInt(), i});
        }
        i = rowEnd - 1;
      }
    }
  }
  return found;
}

std::vector<BareNumber> bareTextNumbersIn(const QString& source) {
  const QString code = withoutComments(source);
  struct CaptionCall {
    QRegularExpression call;  // ends at the opening parenthesis
    int argument;
  };
  static const std::array<CaptionCall, 2> kCaptionCalls = {{
      {QRegularExpression(QStringLiteral(R"(\bRow::(?:frame|label|button|check|option)\s*\()")), 1},
      {QRegularExpression(QStringLiteral(R"(\.tip\s*\()")), 0},
  }};
  static const QRegularExpression literal(QStringLiteral(R"(^\d+$)"));
  std::vector<BareNumber> found;
  for (const CaptionCall& caption : kCaptionCalls) {
    auto calls = caption.call.globalMatch(code);
    while (calls.hasNext()) {
      const auto call = calls.next();
      const std::optional<QString> argument = callArgument(code, call.capturedEnd(), caption.argument);
      if (argument && literal.match(*argument).hasMatch()) {
        found.push_back({argument->toInt(), call.capturedStart()});
      }
    }
  }
  for (const QRegularExpression* re : {&programTextCall(), &bareTextCall(), &textsIndex()}) {
    auto matches = re->globalMatch(code);
    while (matches.hasNext()) {
      const auto match = matches.next();
      found.push_back({match.captured(1).toInt(), match.capturedStart()});
    }
  }
  for (const BareNumber& bare : bareTextNumbersInTables(code)) {
    found.push_back(bare);
  }
  return found;
}

TEST(TextNumbers, ScanFindsCaptionsGivenAsBareNumbers) {
  struct Case {
    const char* code;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {R"(t.add(Row::label(QStringLiteral("L_x"), 70).at(120, 120, 4695, 255));)", {70}},
      {R"(Row::check(arrayName("Chk_B", i), 402, generalByte(gs::B1Reset)).at(1, 2, 3, 4))", {402}},
      {R"(Row::option(arrayName("O", f(1, 2)), 71, store, QStringLiteral("a, b"), 3))", {71}},
      {R"(Row::button(QStringLiteral("C"), 294, [this](PageScope&) { click(1, 2); }))", {294}},
      {"Row::frame(name)\n  .in(x).tip(365)", {365}},
      {"label->setText(ctx_.program.text(42));", {42}},
      // Names, no caption, a caption built from a base, and other arguments.
      {R"(Row::label(QStringLiteral("L"), kTextHour).at(120, 240, 300, 255))", {}},
      {R"(Row::label(element("lbl", 1), -1); Row::frame(QStringLiteral("F")).at(1, 2, 3, 4))", {}},
      {R"(Row::option(arrayName("O", i), kTextTimerModeBase + i, mode, QStringLiteral("O"), 1))", {}},
      {R"(Row::number(QStringLiteral("T"), channelElement(3), 0, 99))", {}},
      {"// the language text (177), as Row::label(name, 70) would show it\nx = \"a // b\"; text(12)", {12}},
      {"c == '\"' ? text(13) : text(kTextOn); // text(14)", {13}},
      // Tables whose rows carry a caption: only that field counts.
      {"struct Item { int item; int text; char key; };\n"
       "constexpr std::array<Item, 3> kItems = {{\n  {0, 30, 'B'}, {1, kTextMono, '0'},\n  {2, 21, 0}}};",
       {30, 21}},
      {"struct Box { int caption; const char* tag; int help; };\n"
       "const std::array<Box, 2> boxes = {{{kTextInverted, \"{\", 1220}, {kTextOther, \"\", 1230}}};",
       {}},
      {"struct Message { int style = 0; int messageText = 0; };\n"
       "const Message kMessages[] = {{1, 376}, {msg::OkOnly, kTextNoAnswer}};",
       {376}},
  };
  for (const Case& c : cases) {
    std::vector<int> numbers;
    for (const BareNumber& bare : bareTextNumbersIn(QString::fromLatin1(c.code))) {
      numbers.push_back(bare.number);
    }
    EXPECT_EQ(numbers, c.numbers) << c.code;
  }
}

TEST(TextNumbers, TheCodeLooksUpNoTextByABareNumber) {
  for (const SourceFile& file : sourceFiles()) {
    for (const BareNumber& bare : bareTextNumbersIn(file.code)) {
      const qsizetype line = file.code.left(bare.offset).count(QLatin1Char('\n')) + 1;
      ADD_FAILURE() << "src/" << file.path.mid(kSourceDir.size() + 1).toStdString() << ":" << line
                    << " looks up language text " << bare.number
                    << " by its number; name it in model/TextIds.h";
    }
  }
}

// ---------------------------------------------------------------------------

TEST(TextNumbers, ScanFindsLiteralLanguageTextNumbersOnly) {
  struct Case {
    const char* code;
    std::set<int> numbers;
  };
  const Case cases[] = {
      {"dialogs.MsgBox(program.text(177));", {177}},
      {"caption = ctx.program.text( 9 ) + tab;", {9}},
      {"program_->text(360)", {360}},
      {"const QString t = text(12);", {12}},
      {"program.Texts[17] = x; state.Texts[ 200 ]", {17, 200}},
      {"p.GeneralTexts[14] + p.GroupTexts[8] + HelpTexts[10]", {}},
      {"in.text(0); line->text(); fields_[3].text(2)", {}},
      {"program.text(188 + weekday); program.text(kTypeNameText + t)", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textNumbersIn(QString::fromLatin1(c.code)), c.numbers) << c.code;
  }
}

TEST(TextNumbers, ScanResolvesNamedTextNumbers) {
  const QString code = QStringLiteral("constexpr int kWrongModel = 179;\nconstexpr int kBlockSize = 128;\n");
  const NamedConstants constants = integerConstantsIn(code);
  EXPECT_EQ(namedTextNumbersIn(QStringLiteral("MsgBox(text(kWrongModel));"), constants), std::set<int>{179});
  EXPECT_EQ(namedTextNumbersIn(QStringLiteral("ctx_.program.text( kWrongModel )"), constants),
            std::set<int>{179});
  // A constant used for something else, or a name the file does not define, is no text.
  EXPECT_TRUE(namedTextNumbersIn(QStringLiteral("resize(kBlockSize)"), constants).empty());
  EXPECT_TRUE(namedTextNumbersIn(QStringLiteral("text(kUnknown)"), constants).empty());
}

TEST(TextNumbers, ScanResolvesConstantsOfHeaders) {
  // A header names the text, another file shows it.
  const NamedConstants header =
      integerConstantsIn(QStringLiteral("inline constexpr int kTextFirmwareRejected = 376;\n"
                                        "struct Page { static constexpr int kCaption = 298; };\n"
                                        "inline constexpr int kShared = 5;\n"));
  const NamedConstants own = integerConstantsIn(QStringLiteral("constexpr int kShared = 17;\n"));
  const NamedConstants visible = visibleConstants(own, header);
  EXPECT_EQ(namedTextNumbersIn(QStringLiteral("MsgBox(text(kTextFirmwareRejected));"), visible),
            std::set<int>{376});
  EXPECT_EQ(namedTextNumbersIn(QStringLiteral("setWindowTitle(text(Page::kCaption));"), visible),
            std::set<int>{298});
  // The file's own definition hides the header's.
  EXPECT_EQ(namedTextNumbersIn(QStringLiteral("text(kShared)"), visible), std::set<int>{17});
  // Two headers that disagree: both numbers are checked.
  NamedConstants headers = header;
  headers[QStringLiteral("kShared")].insert(9);
  EXPECT_EQ(namedTextNumbersIn(QStringLiteral("text(kShared)"), visibleConstants({}, headers)),
            (std::set<int>{5, 9}));
}

TEST(TextNumbers, ShippedFilesAreWellFormed) {
  for (const ShippedLanguage& lang : kShipped) {
    const std::pair<const char*, ParsedFile> files[] = {{lang.file, languageFile(lang.file)},
                                                        {lang.helpFile, helpFile(lang.helpFile)}};
    for (const auto& [name, parsed] : files) {
      EXPECT_TRUE(parsed.faults.isEmpty())
          << name << ": " << parsed.faults.join(QStringLiteral("; ")).toStdString();
      EXPECT_FALSE(parsed.entries.empty()) << name << " holds no record";
    }
  }
}

TEST(TextNumbers, LanguageFilesCarryTheFormatTagAndTheirName) {
  for (const ShippedLanguage& lang : kShipped) {
    const ParsedFile file = languageFile(lang.file);
    EXPECT_EQ(entry(file, kFormatTagText), QStringLiteral("xx15-0100")) << lang.file;
    EXPECT_EQ(entry(file, kLanguageNameText), QString::fromLatin1(lang.name)) << lang.file;
  }
}

TEST(TextNumbers, LanguageFilesHoldEveryNumberTheProgramNeeds) {
  std::map<int, std::string> needed = collect(kRequiredTexts);
  for (int code = 0; code <= kFirstInvalidType; ++code) {
    needed.emplace(kTypeNameText + code, "function type names");
  }
  for (const ShippedLanguage& lang : kShipped) {
    const ParsedFile file = languageFile(lang.file);
    for (const auto& [n, use] : needed) {
      EXPECT_FALSE(entry(file, n).trimmed().isEmpty())
          << lang.file << " lacks text " << n << " (" << use << ")";
    }
  }
}

TEST(TextNumbers, LanguageFilesHoldEveryNumberTheCodeUses) {
  const std::map<int, std::string> uses = textNumbersOfTheCode();
  for (const ShippedLanguage& lang : kShipped) {
    const ParsedFile file = languageFile(lang.file);
    for (const auto& [n, where] : uses) {
      EXPECT_FALSE(entry(file, n).trimmed().isEmpty())
          << lang.file << " lacks text " << n << ", used at src/" << where;
    }
  }
}

// The named text numbers: a name stands for one text that every language
// has, and no text has two names. A run's base ("...Base" + a code) need not
// be a text itself; its runs are checked where they are used.
TEST(TextNumbers, EveryNamedTextIsInEveryLanguageUnderOneName) {
  QFile header(kSourceDir + QStringLiteral("/model/TextIds.h"));
  ASSERT_TRUE(header.open(QIODevice::ReadOnly));
  const NamedConstants named = integerConstantsIn(QString::fromUtf8(header.readAll()));
  ASSERT_FALSE(named.empty());
  std::vector<ParsedFile> languages;
  for (const ShippedLanguage& lang : kShipped) {
    languages.push_back(languageFile(lang.file));
  }
  std::map<int, QString> owner;
  for (const auto& [name, values] : named) {
    ASSERT_EQ(values.size(), 1u) << name.toStdString();
    const int n = *values.begin();
    EXPECT_TRUE(n >= 0 && n <= kLastText) << name.toStdString() << " = " << n;
    const auto [it, fresh] = owner.emplace(n, name);
    EXPECT_TRUE(fresh) << n << " is named both " << it->second.toStdString() << " and " << name.toStdString();
    if (name.endsWith(QStringLiteral("Base"))) {
      continue;
    }
    for (size_t i = 0; i < kShipped.size(); ++i) {
      EXPECT_FALSE(entry(languages[i], n).trimmed().isEmpty())
          << kShipped[i].file << " lacks text " << n << " (" << name.toStdString() << ")";
    }
  }
}

TEST(TextNumbers, TheThreeLanguagesShareOneSetOfNumbers) {
  auto numbers = [](const ParsedFile& file) {
    std::set<int> set;
    for (const auto& [n, text] : file.entries) {
      set.insert(n);
    }
    return set;
  };
  const ShippedLanguage& first = kShipped.front();
  for (const ShippedLanguage& lang : kShipped) {
    EXPECT_EQ(numbers(languageFile(lang.file)), numbers(languageFile(first.file)))
        << lang.file << " and " << first.file << " differ in their numbers";
    EXPECT_EQ(numbers(helpFile(lang.helpFile)), numbers(helpFile(first.helpFile)))
        << lang.helpFile << " and " << first.helpFile << " differ in their numbers";
  }
}

TEST(TextNumbers, HotKeysAreCapitalLettersThatTheKeyboardCanReach) {
  constexpr int kFirstHotKey = 340;
  constexpr int kLastHotKey = 351;
  constexpr int kCopyKey = 352;
  constexpr int kPasteKey = 353;
  for (const ShippedLanguage& lang : kShipped) {
    const ParsedFile file = languageFile(lang.file);
    std::map<QChar, int> taken;
    for (int n = kFirstHotKey; n <= kLastHotKey; ++n) {
      const QString key = entry(file, n);
      ASSERT_EQ(key.size(), 1) << lang.file << ": hot key " << n << " is not one letter";
      const QChar letter = key.front();
      // Form_KeyDown compares virtual key codes, which are the capital letters;
      // Ctrl+C and Ctrl+V are copy and paste before any hot key is looked at.
      EXPECT_TRUE(letter >= QLatin1Char('A') && letter <= QLatin1Char('Z'))
          << lang.file << ": hot key " << n << " is not a capital letter A..Z";
      EXPECT_NE(letter, QLatin1Char('C')) << lang.file << ": hot key " << n;
      EXPECT_NE(letter, QLatin1Char('V')) << lang.file << ": hot key " << n;
      const auto [it, fresh] = taken.emplace(letter, n);
      EXPECT_TRUE(fresh) << lang.file << ": hot keys " << it->second << " and " << n << " share the letter "
                         << QString(letter).toStdString();
    }
    EXPECT_EQ(entry(file, kCopyKey), QStringLiteral("C")) << lang.file;
    EXPECT_EQ(entry(file, kPasteKey), QStringLiteral("V")) << lang.file;
  }
}

TEST(TextNumbers, ControllerTextsFitTheirPlaces) {
  struct Limit {
    int text;
    int width;  // characters the controller keeps
  };
  // The label strip keeps 7 characters of 252, 264 and 267 and 5 of 268 and 269;
  // the device texts keep 48 characters of 318 and 16 of 324 and 325.
  const Limit limits[] = {{252, 7}, {264, 7}, {267, 7}, {268, 5}, {269, 5}, {318, 48}, {324, 16}, {325, 16}};
  for (const ShippedLanguage& lang : kShipped) {
    const ParsedFile file = languageFile(lang.file);
    for (const Limit& limit : limits) {
      EXPECT_LE(entry(file, limit.text).size(), limit.width)
          << lang.file << ": text " << limit.text << " is cut on the controller";
    }
  }
}

TEST(TextNumbers, FunctionTypesAndWeekdaysHaveDistinctNames) {
  constexpr int kFirstWeekday = 189;
  constexpr int kLastWeekday = 195;
  for (const ShippedLanguage& lang : kShipped) {
    const ParsedFile file = languageFile(lang.file);
    std::map<QString, int> names;
    auto expectDistinct = [&](int n) {
      const auto [it, fresh] = names.emplace(entry(file, n), n);
      EXPECT_TRUE(fresh) << lang.file << ": texts " << it->second << " and " << n << " read the same";
    };
    for (int code = 0; code <= kFirstInvalidType; ++code) {
      expectDistinct(kTypeNameText + code);
    }
    for (int n = kFirstWeekday; n <= kLastWeekday; ++n) {
      expectDistinct(n);
    }
  }
}

// The .dat files are written by make_language_files.py from one source per
// table; a file edited by hand or a source edited without running the script
// would let the languages drift apart.
std::array<std::map<int, QString>, 3> readSource(const char* name) {
  std::array<std::map<int, QString>, 3> languages;
  QFile file(languagePath(name));
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << name << " cannot be opened";
    return languages;
  }
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
      continue;
    }
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() != 4) {
      ADD_FAILURE() << name << ": " << line.toStdString();
      continue;
    }
    const int n = fields[0].trimmed().toInt();
    for (size_t lang = 0; lang < languages.size(); ++lang) {
      QString text = fields[static_cast<qsizetype>(lang) + 1].trimmed();
      text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
      text.replace(QStringLiteral("\\s"), QStringLiteral(" "));
      languages[lang][n] = text;
    }
  }
  return languages;
}

// The numbers whose text differs between a file and its source, or that only
// one of them has.
std::string differences(const std::map<int, QString>& file, const std::map<int, QString>& source) {
  std::set<int> numbers;
  for (const auto* table : {&file, &source}) {
    for (const auto& [n, text] : *table) {
      numbers.insert(n);
    }
  }
  QStringList differing;
  for (int n : numbers) {
    const auto inFile = file.find(n);
    const auto inSource = source.find(n);
    if (inFile == file.end() || inSource == source.end() || inFile->second != inSource->second) {
      differing << QString::number(n);
    }
  }
  return differing.join(QLatin1Char(' ')).toStdString();
}

TEST(TextNumbers, ShippedFilesAreWhatTheirSourceSays) {
  const auto texts = readSource("language_texts.txt");
  const auto helps = readSource("help_texts.txt");
  for (size_t lang = 0; lang < kShipped.size(); ++lang) {
    EXPECT_EQ(differences(languageFile(kShipped[lang].file).entries, texts[lang]), "")
        << kShipped[lang].file << " differs from language_texts.txt; run make_language_files.py";
    EXPECT_EQ(differences(helpFile(kShipped[lang].helpFile).entries, helps[lang]), "")
        << kShipped[lang].helpFile << " differs from help_texts.txt; run make_language_files.py";
  }
}

TEST(TextNumbers, HelpFilesHoldGeneralTypeAndFieldHelp) {
  std::map<int, std::string> needed = collect(kRequiredHelp);
  needed.emplace(kGeneralHelp, "general help");
  for (int code = 0; code <= kFirstInvalidType; ++code) {
    needed.emplace(kTypeHelp + code, "help of a function type");
  }
  for (const ShippedLanguage& lang : kShipped) {
    const ParsedFile file = helpFile(lang.helpFile);
    for (const auto& [n, use] : needed) {
      EXPECT_FALSE(entry(file, n).trimmed().isEmpty())
          << lang.helpFile << " lacks help " << n << " (" << use << ")";
    }
  }
}

}  // namespace
}  // namespace hvx
