#include "storage/ProjectFile.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/LinkList.h"
#include "platform/Codec.h"
#include "platform/ReadFile.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/WholeFile.h"
#include "storage/DeviceImage.h"
#include "texts/RecordFile.h"
#include "texts/WriteFailureText.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace hvx {
namespace {

constexpr int kChannelFields = 65;
constexpr int kLogicBlocks = 8;
constexpr int kLogicFields = 33;
constexpr int kGeneralLines = 8;
constexpr int kGeneralFields = 32;
constexpr int kGeneralStep = 31;  // lines overlap by one byte
constexpr int kSmsTextLines = 16;
constexpr int kLinkFields = 32;
constexpr int kLastChannelByte = 11;

// A load names this many of the texts it cut; the rest it counts.
constexpr int kCutTextsNamed = 5;

constexpr std::array<const char*, 3> kAcceptedTags = {kProjectFileTag, "W71xx16", "HVX1"};

bool isAcceptedTag(const RawField& field) {
  const QByteArrayView tag = field.quoted ? field.bytes : field.bytes.trimmed();
  return std::any_of(kAcceptedTags.begin(), kAcceptedTags.end(),
                     [&](const char* accepted) { return tag == QByteArrayView(accepted); });
}

// Thrown by the section readers when the file cannot be a whole project.
struct DamagedFile {
  QString problem;
  int line = 0;
};

// Reads the records of one file in order and checks each field where it is
// taken, so every complaint knows its line and field. Numbers are read from
// the bytes as they stand, and of a text no more is decoded than it keeps.
class SectionReader {
 public:
  explicit SectionReader(RecordReader& reader) : reader_(reader) {}

  // The next record, which must have exactly `count` fields.
  void take(int count, const QString& what) {
    if (!reader_.nextRaw(fields_)) {
      if (reader_.failed()) {
        throw DamagedFile{reader_.error(), reader_.errorLine()};
      }
      throw DamagedFile{
          QStringLiteral("the file ends after line %1; the %2 is missing").arg(reader_.line()).arg(what),
          reader_.line()};
    }
    what_ = what;
    if (static_cast<qsizetype>(fields_.size()) != count) {
      fail(QStringLiteral("the %1 has %2 fields instead of %3").arg(what).arg(fields_.size()).arg(count));
    }
  }

  // Field `index` (0-based) of the current record as a plain number.
  qint64 number(int index) const {
    const RawField& field = fields_[static_cast<std::size_t>(index)];
    const std::optional<qint64> value = field.quoted ? std::nullopt : parseRecordNumber(field.bytes);
    if (!value) {
      if (field.quoted) {
        failAt(index, QStringLiteral("is a text in quotes (\"%1\"); a number stands without quotes")
                          .arg(shortened(field.bytes)));
      }
      if (field.bytes.contains('\0')) {
        failAt(index, QStringLiteral("holds a zero byte, not a number"));
      }
      failAt(index, QStringLiteral("is \"%1\", not a number: a number is plain digits, without blanks "
                                   "or a plus sign")
                        .arg(shortened(field.bytes)));
    }
    return *value;
  }

  // Field `index` as a byte 0..255.
  uint8_t byte(int index) const {
    const qint64 value = number(index);
    if (value < 0 || value > 255) {
      failAt(index, QStringLiteral("is %1, outside 0..255").arg(value));
    }
    return static_cast<uint8_t>(value);
  }

  // Field `index` as a text of at most `limit` characters. A longer text
  // keeps its first `limit`; a zero byte ends it (nothing the program writes
  // holds one). Either cut is noted under `name`, and the file still loads.
  QString text(int index, int limit, const QString& name) {
    const RawField& field = fields_[static_cast<std::size_t>(index)];
    QByteArrayView kept = field.quoted ? field.bytes : field.bytes.trimmed();
    if (const qsizetype zero = kept.indexOf('\0'); zero >= 0) {
      noteCut(QStringLiteral("%1 holds a zero byte after %2 characters; the text ends there")
                  .arg(name)
                  .arg(zero));
      kept = kept.first(zero);
    }
    if (kept.size() > limit) {
      noteCut(QStringLiteral("%1 has %2 characters; the first %3 are kept")
                  .arg(name)
                  .arg(kept.size())
                  .arg(limit));
      kept = kept.first(limit);
    }
    return cp1252::decode(kept);
  }

  // After the last section only blank lines may follow (an editor's last
  // line end). Anything else, a second project, junk or zeros, means the
  // file is not the project it seems to be: it is refused rather than read
  // in part.
  void expectEnd() {
    const int lastLine = reader_.line();
    while (reader_.nextRaw(fields_)) {
      const bool blank = fields_.size() == 1 && !fields_.front().quoted &&
                         fields_.front().bytes.trimmed().isEmpty();
      if (!blank) {
        throw DamagedFile{QStringLiteral("line %1: the project ends on line %2, yet the file holds more "
                                         "after it (\"%3\"); is it damaged, or two files in one?")
                              .arg(reader_.line())
                              .arg(lastLine)
                              .arg(shortened(fields_.front().bytes)),
                          reader_.line()};
      }
    }
    if (reader_.failed()) {
      throw DamagedFile{QStringLiteral("after the project's last line %1: %2").arg(lastLine).arg(reader_.error()),
                        reader_.errorLine()};
    }
  }

  // What the texts cut so far lost, for the one notice of a load.
  const std::vector<QString>& cuts() const { return cuts_; }
  int cutCount() const { return cutCount_; }
  int firstCutLine() const { return firstCutLine_; }

 private:
  // Garbage can be long; a message shows its start, blanks and all.
  static QString shortened(QByteArrayView shown) {
    constexpr qsizetype kShown = 40;
    return shown.size() <= kShown ? cp1252::decode(shown)
                                  : cp1252::decode(shown.first(kShown)) + QStringLiteral("...");
  }
  [[noreturn]] void fail(const QString& problem) const {
    throw DamagedFile{QStringLiteral("line %1: %2").arg(reader_.line()).arg(problem), reader_.line()};
  }
  [[noreturn]] void failAt(int index, const QString& problem) const {
    fail(QStringLiteral("field %1 of the %2 %3").arg(index + 1).arg(what_, problem));
  }
  void noteCut(const QString& what) {
    if (cutCount_++ == 0) {
      firstCutLine_ = reader_.line();
    }
    if (static_cast<int>(cuts_.size()) < kCutTextsNamed) {
      cuts_.push_back(QStringLiteral("line %1: %2").arg(reader_.line()).arg(what));
    }
  }

  RecordReader& reader_;
  std::vector<RawField> fields_;
  QString what_;
  std::vector<QString> cuts_;
  int cutCount_ = 0;
  int firstCutLine_ = 0;
};

// A roller blind cannot reverse faster than 500 ms; older files hold less.
void repairReverseTime(ChannelRecord& record) {
  using namespace field::Roller;
  if (reverseTime(record[ReverseTimeHigh], record[ReverseTimeLow]) < kReverseTimeMin) {
    record[ReverseTimeHigh] = kReverseTimeMin / 256;
    record[ReverseTimeLow] = kReverseTimeMin % 256;
  }
}

void readChannel(SectionReader& in, Project& p, int ch) {
  in.take(kChannelFields, QStringLiteral("line of channel %1").arg(Num_2_Channel(ch)));
  ChannelRecord& record = p.ChannelParams[ch];
  for (int i = 0; i < kRecordElements; ++i) {
    record[i] = in.byte(i);
  }
  const uint8_t typeAndFlags = static_cast<uint8_t>(record[0]);
  if ((typeAndFlags & kTypeMask) == RollerBlind) {
    repairReverseTime(record);
  }
  for (int i = 0; i < kRecordElements; ++i) {
    p.ChannelBlock[ch][i] = in.byte(kRecordElements + i);
  }
  p.ChannelEventFlags[ch] = typeAndFlags & 192;
  record[0] = typeAndFlags & 63;
  p.ChannelTypeBackup[ch] = static_cast<int16_t>(record[0]);
  p.ChannelDescription[ch] = in.text(2 * kRecordElements, kDescriptionWidth,
                                     QStringLiteral("the description of channel %1").arg(Num_2_Channel(ch)));
}

void readLogicBlock(SectionReader& in, Project& p, int block) {
  in.take(kLogicFields, QStringLiteral("line of logic block %1").arg(block + 1));
  for (int line = 0; line < 8; ++line) {
    LogicRow& row = p.LogicRows[block * 8 + line];
    for (int e = 0; e < 4; ++e) {
      row[e] = in.byte(line * 4 + e);
    }
  }
  p.GroupTexts[block] = in.text(kLogicFields - 1, kGroupTextWidth,
                                QStringLiteral("the description of logic block %1").arg(block + 1));
}

void readGeneralLine(SectionReader& in, Project& p, int g) {
  in.take(kGeneralFields, QStringLiteral("controller settings line %1").arg(g + 1));
  for (int i = 0; i < kGeneralFields; ++i) {
    p.GeneralSettings[kGeneralStep * g + i] = in.byte(i);
  }
}

void readLinks(SectionReader& in, Project& p, int ch) {
  in.take(kLinkFields, QStringLiteral("link line of channel %1").arg(Num_2_Channel(ch)));
  for (int i = 0; i < kLinkFields; ++i) {
    p.ChannelLinks[ch][i] = RepairedLinkEntry(in.number(i));
  }
  links::closeLinkGaps(p.ChannelLinks[ch]);
}

void readSections(SectionReader& in, Project& p) {
  in.take(1, QStringLiteral("project description"));
  p.GroupTexts[8] = in.text(0, kGroupTextWidth, QStringLiteral("the project description"));
  for (int ch = 0; ch < kChannels; ++ch) {
    readChannel(in, p, ch);
  }
  for (int block = 0; block < kLogicBlocks; ++block) {
    readLogicBlock(in, p, block);
  }
  for (int g = 0; g < kGeneralLines; ++g) {
    readGeneralLine(in, p, g);
  }
  for (int i = 0; i < kSmsTextLines; ++i) {
    in.take(1, QStringLiteral("device text %1").arg(i));
    p.GeneralTexts[i] = in.text(0, kDeviceTextWidth, QStringLiteral("device text %1").arg(i));
  }
  p.SmsIdText = p.GeneralTexts[14] + p.GeneralTexts[15];
  for (int ch = 0; ch < kChannels; ++ch) {
    readLinks(in, p, ch);
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    in.take(1, QStringLiteral("second description of channel %1").arg(Num_2_Channel(ch)));
    p.ChannelDescription2[ch] = in.text(
        0, kDescriptionWidth, QStringLiteral("the second description of channel %1").arg(Num_2_Channel(ch)));
  }
}

// Channels beyond the configured count carry nothing.
void resetUnusedChannelsAfterReading(Project& p) {
  p.GeneralSettings[kLastChannelByte] =
      static_cast<uint8_t>(RepairedLastChannel(p.GeneralSettings[kLastChannelByte]));
  for (int ch = p.GeneralSettings[kLastChannelByte] + 1; ch < kChannels; ++ch) {
    p.ChannelParams[ch][0] = 1;
    p.ChannelTypeBackup[ch] = 1;
    p.ChannelDescription[ch].clear();
  }
}

}  // namespace

void ApplyWriterRepairs(Project& p) {
  const int last = RepairedLastChannel(p.GeneralSettings[kLastChannelByte]);
  for (int ch = last + 1; ch < kChannels; ++ch) {
    p.ChannelParams[ch] = p.DefaultParams;
    // The channel's own type goes with its record, as reading the file
    // gives it: a reservation that claims and frees the channel once the
    // count grows again must not bring back a type whose settings are gone.
    p.ChannelTypeBackup[ch] = static_cast<int16_t>(p.DefaultParams[0]);
    p.ChannelDescription[ch].clear();
  }
  p.GeneralTexts[14] = p.SmsIdText.left(16);
  p.GeneralTexts[15] = p.SmsIdText.mid(16, 16);
}

namespace {

void writeChannel(RecordWriter& out, const Project& p, int ch) {
  const ChannelRecord& record = p.ChannelParams[ch];
  out.number(record[0] + p.ChannelEventFlags[ch]);
  for (int i = 1; i < kRecordElements; ++i) {
    out.number(record[i]);
  }
  for (const uint8_t b : p.ChannelBlock[ch]) {
    out.number(b);
  }
  out.text(p.ChannelDescription[ch]);
  out.endRecord();
}

void writeLogicBlock(RecordWriter& out, const Project& p, int block) {
  for (int line = 0; line < 8; ++line) {
    for (const int32_t element : p.LogicRows[block * 8 + line]) {
      out.number(element);
    }
  }
  out.text(p.GroupTexts[block]);
  out.endRecord();
}

void writeSections(RecordWriter& out, const Project& p) {
  out.text(QLatin1String(kProjectFileTag)).text(QLatin1String(kProjectFileVersion)).endRecord();
  out.text(p.GroupTexts[8]).endRecord();
  for (int ch = 0; ch < kChannels; ++ch) {
    writeChannel(out, p, ch);
  }
  for (int block = 0; block < kLogicBlocks; ++block) {
    writeLogicBlock(out, p, block);
  }
  for (int g = 0; g < kGeneralLines; ++g) {
    for (int i = 0; i < kGeneralFields; ++i) {
      out.number(p.GeneralSettings[kGeneralStep * g + i]);
    }
    out.endRecord();
  }
  for (int i = 0; i < kSmsTextLines; ++i) {
    out.text(p.GeneralTexts[i]).endRecord();
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    for (const int32_t entry : p.ChannelLinks[ch]) {
      out.number(entry);
    }
    out.endRecord();
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    out.text(p.ChannelDescription2[ch]).endRecord();
  }
}

void rememberProjectPath(SettingsStore& settings, const QString& path) {
  settings.set(settings_key::DataFileLoc, path);
}

// A project file of 128 channels is some 60 KB; anything far larger is no
// project, and reading it whole would only take the memory.
constexpr qint64 kMaxProjectFileBytes = 4 * 1024 * 1024;

ProjectFileResult failure(ProjectFileStatus status, const QString& detail, int line = 0) {
  ProjectFileResult result;
  result.status = status;
  result.detail = detail;
  result.line = line;
  return result;
}

// `reason` may be empty where nothing said why: the path stands alone.
ProjectFileResult saveFailure(const QString& path, const QString& reason, int reasonText) {
  ProjectFileResult result = failure(ProjectFileStatus::CannotWrite,
                                     reason.isEmpty() ? path : QStringLiteral("%1: %2").arg(path, reason));
  result.languageText = kTextProjectNotSaved;
  result.reasonText = reasonText;
  return result;
}

// The one notice of a load whose texts were cut: which (the first few) and
// how many in all.
void noteCutTexts(ProjectFileResult& result, const SectionReader& in, const QString& fileName) {
  if (in.cutCount() == 0) {
    return;
  }
  QStringList named(in.cuts().begin(), in.cuts().end());
  const int unnamed = in.cutCount() - static_cast<int>(named.size());
  if (unnamed > 0) {
    named << QStringLiteral("and %1 more").arg(unnamed);
  }
  result.languageText = kTextTextsCut;
  result.detail = QStringLiteral("%1: %2").arg(fileName, named.join(QStringLiteral("; ")));
  result.line = in.firstCutLine();
}

// The file of a project that has had the writer's repairs.
QByteArray writeRepairedProject(const Project& project) {
  RecordWriter out;
  writeSections(out, project);
  return out.bytes();
}

}  // namespace

int RepairedLastChannel(int value) {
  if (value <= 0 || value > 127) {
    return 127;
  }
  return std::max(15, value | 7);
}

int32_t RepairedLinkEntry(qint64 value) {
  // Entries made by the links editor are negative (a signed 16-bit value
  // widened), entries read from a controller positive; each is kept in its
  // own form, so that a file reads back as it was written.
  if (value < -32768 || value > 65535) {
    return 0;
  }
  const auto entry = static_cast<int32_t>(value);
  return field::Link::isValidEntry(entry) ? entry : 0;
}

ProjectFileResult ReadProjectBytes(const QByteArray& bytes, const QString& fileName,
                                   const Project& startingPoint, Project& loaded) {
  RecordReader reader(bytes);
  std::vector<RawField> header;
  if (!reader.nextRaw(header) || !isAcceptedTag(header.front())) {
    ProjectFileResult result =
        failure(ProjectFileStatus::BadHeader,
                QStringLiteral("%1: the first line is not a project file header").arg(fileName), 1);
    result.languageText = kTextNotAProjectFile;
    return result;
  }
  if (header.size() != 2) {
    return failure(ProjectFileStatus::Damaged,
                   QStringLiteral("%1, line 1: the header has %2 fields instead of 2")
                       .arg(fileName, QString::number(header.size())),
                   1);
  }
  Project project = startingPoint;
  SectionReader in(reader);
  try {
    readSections(in, project);
    in.expectEnd();
  } catch (const DamagedFile& damaged) {
    return failure(ProjectFileStatus::Damaged, QStringLiteral("%1: %2").arg(fileName, damaged.problem),
                   damaged.line);
  }
  resetUnusedChannelsAfterReading(project);
  project.Modified = false;
  loaded = std::move(project);
  ProjectFileResult result;
  noteCutTexts(result, in, fileName);
  return result;
}

QByteArray WriteProjectBytes(const Project& project) {
  auto repaired = std::make_unique<Project>(project);
  ApplyWriterRepairs(*repaired);
  return writeRepairedProject(*repaired);
}

ProjectFileResult LoadProjectFile(const QString& path, const Project& startingPoint, Project& loaded,
                                  SettingsStore& settings) {
  rememberProjectPath(settings, path);
  // Opening a pipe waits for a writer that may never come, and a device
  // such as /dev/zero never ends: what is no file is not opened at all.
  const ReadFileResult file = readRegularFile(path, kMaxProjectFileBytes);
  switch (file.fault) {
    case ReadFileFault::None: break;
    case ReadFileFault::NotAFile: {
      ProjectFileResult result = failure(ProjectFileStatus::CannotRead,
                                         QStringLiteral("%1: %2; nothing was read").arg(path, file.error));
      result.reasonText = kTextNotAFile;
      return result;
    }
    case ReadFileFault::TooLarge: {
      ProjectFileResult result = failure(ProjectFileStatus::BadHeader,
                                         QStringLiteral("%1: %2; nothing was read").arg(path, file.error));
      result.languageText = kTextNotAProjectFile;
      return result;
    }
    case ReadFileFault::CannotRead:
      return failure(ProjectFileStatus::CannotRead, QStringLiteral("%1: %2").arg(path, file.error));
  }
  return ReadProjectBytes(file.bytes, path, startingPoint, loaded);
}

ProjectFileResult SaveProjectFile(const QString& path, Project& project, SettingsStore& settings) {
  rememberProjectPath(settings, path);
  // The save renames a new file over its target. Over a device node (in a
  // folder the user may write) that removes the device and "saves" nowhere;
  // over a folder or a pipe it fails only after the work is done. Neither is
  // a project file: refused before anything, the project included, changes.
  if (const std::optional<QString> why = notARegularFile(path)) {
    return saveFailure(path, *why + QStringLiteral("; nothing was saved"), kTextNotAFile);
  }
  // "*" and "?" stand for other names wherever a name is a pattern (the file
  // dialogs' filters, the shell): a project is never saved under one. Qt's
  // save dialog would propose "New.*" after its all-files filter.
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    return saveFailure(path,
                       QStringLiteral("a project's name holds no * or ?, which stand for other names; "
                                      "nothing was saved"),
                       0);
  }
  // The writer's repairs reach the project with the written file only: a
  // save that fails leaves the project as it was, to be saved elsewhere.
  auto written = std::make_unique<Project>(project);
  ApplyWriterRepairs(*written);
  const QByteArray bytes = writeRepairedProject(*written);
  // Written whole or not at all: a full disk or a crash never leaves half a
  // project behind.
  if (const WholeFileResult result = writeWholeFile(path, bytes); !result.ok()) {
    return saveFailure(path, result.error, writeFailureText(result.reason));
  }
  // Whether the project still counts as modified is the editor's to say
  // (ProjectEditor::markSaved): the file knows nothing of it.
  project = std::move(*written);
  return {};
}

}  // namespace hvx
