#include "storage/ProjectFile.h"

#include "ProjectFileTestSupport.h"
#include "model/GeneralSettings.h"
#include "model/Reservations.h"
#include "platform/SettingsStore.h"
#include "platform/WriteFailure.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace hvx::projectfile_test {
namespace {

// A project whose texts hold no commas or line breaks, so tests can edit its
// file field by field.
QByteArray plainFile(Project project = *newProject()) { return WriteProjectBytes(project); }

Project readBack(const QByteArray& bytes) {
  Project loaded;
  const ProjectFileResult result = ReadProjectBytes(bytes, QStringLiteral("t.x16"), *newProject(), loaded);
  EXPECT_TRUE(result.ok()) << str(result.detail);
  return loaded;
}

TEST(ProjectFileRepairs, RollerBlindReverseTimeBelow500BecomesDefault500) {
  struct Case {
    int type;
    uint8_t flags;
    int e3, e4;
    int want3, want4;
  };
  const Case cases[] = {
      {RollerBlind, 0, 0, 100, 1, 244},       // 100 -> 500
      {RollerBlind, 64, 0, 100, 1, 244},      // with an event flag (first field 104)
      {RollerBlind, 192, 1, 243, 1, 244},     // 499
      {RollerBlind, 0, 128, 100, 1, 244},     // bit 7 of the high byte does not count
      {RollerBlind, 0, 1, 244, 1, 244},       // 500 stays
      {RollerBlind, 0, 131, 232, 131, 232},   // 1000 with bit 7 stays as it is
      {RollerBlind_Pair, 0, 0, 100, 0, 100},  // only the head is a roller blind
      {RollerMaster, 0, 0, 100, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " flags " << int(c.flags) << " " << c.e3 << "," << c.e4);
    Project p = *newProject();
    p.ChannelParams[12][0] = c.type;
    p.ChannelEventFlags[12] = c.flags;
    p.ChannelParams[12][3] = c.e3;
    p.ChannelParams[12][4] = c.e4;
    const Project loaded = readBack(plainFile(p));
    EXPECT_EQ(loaded.ChannelParams[12][0], c.type);
    EXPECT_EQ(loaded.ChannelEventFlags[12], c.flags);
    EXPECT_EQ(loaded.ChannelParams[12][3], c.want3);
    EXPECT_EQ(loaded.ChannelParams[12][4], c.want4);
  }
}

TEST(ProjectFileRepairs, LinkEntriesAreKeptInTheirFormWithHighByte129To160AndPacked) {
  struct Case {
    const char* written;
    int32_t read;
  };
  const Case cases[] = {
      {"40965", 0x8000 + 32 * 256 + 5},  // net 32, A6
      {"-24571", -24571},                // the same entry as the links editor makes it
      {"33025", 0x8101},                 // net 1, A2
      {"41087", 0xA07F},                 // net 32, P8
      {"4660", 0},                       // 0x1234: not a used link
      {"32773", 0},                      // 0x8005: high byte 128
      {"-32763", 0},                     // 0x8005 signed
      {"32897", 0},                      // 0x8081: high byte 128, not 129
      {"41216", 0},                      // 0xA100: net 33
      {"65535", 0},
      {"98309", 0},  // 0x18005: no 16-bit value
      {"-40000", 0},
      {"0", 0},
  };
  QByteArray bytes = plainFile();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    bytes = withField(bytes, kLinkLine0 + 3, i, cases[i].written);
  }
  const Project loaded = readBack(bytes);
  // What is kept stands packed from entry 0, in the file's order: a cleared
  // entry leaves no gap that would hide the links behind it.
  LinkRecord expected{};
  int kept = 0;
  for (const Case& c : cases) {
    if (c.read != 0) {
      expected[kept++] = c.read;
    }
  }
  EXPECT_EQ(loaded.ChannelLinks[3], expected);
}

TEST(ProjectFileRepairs, LastChannelIsRepairedAndChannelsAboveItAreReset) {
  struct Case {
    int stored;
    int last;
  };
  const Case cases[] = {{0, 127}, {20, 23},   {23, 23},   {24, 31},  {15, 15},
                        {1, 15},  {127, 127}, {128, 127}, {255, 127}};
  Project p = *newProject();
  for (int ch = 0; ch < kChannels; ++ch) {
    p.ChannelParams[ch][0] = Timer_NoPulse;
    p.ChannelParams[ch][1] = 7;
    p.ChannelDescription[ch] = QStringLiteral("d");
    p.ChannelDescription2[ch] = QStringLiteral("d2");
  }
  const QByteArray all = plainFile(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // LastChannel is field 12 of the first controller settings line.
    const Project loaded = readBack(withField(all, kGeneralLine0, 11, QByteArray::number(c.stored)));
    EXPECT_EQ(loaded.GeneralSettings[11], c.last);
    for (int ch = 0; ch < kChannels; ++ch) {
      const bool used = ch <= c.last;
      ASSERT_EQ(loaded.ChannelParams[ch][0], used ? Timer_NoPulse : Basic1) << ch;
      ASSERT_EQ(loaded.ChannelTypeBackup[ch], used ? Timer_NoPulse : Basic1) << ch;
      ASSERT_EQ(str(loaded.ChannelDescription[ch]), used ? "d" : "") << ch;
      ASSERT_EQ(str(loaded.ChannelDescription2[ch]), "d2") << ch;
    }
  }
}

TEST(ProjectFileRepairs, WriterStoresTemplateChannelsAboveLastChannelAndSplitsSmsId) {
  Project p = *newProject();
  p.GeneralSettings[11] = 15;
  for (int ch = 0; ch < kChannels; ++ch) {
    p.ChannelParams[ch] = {Timer_Impulser, 9, 9};
    p.ChannelTypeBackup[ch] = Timer_Impulser;
    p.ChannelDescription[ch] = QStringLiteral("d");
  }
  p.SmsIdText = QStringLiteral("0123456789abcdefGHIJKLMNOPQRSTUV");
  const Project unwritten = p;
  const QList<QByteArray> lines = fileLines(WriteProjectBytes(p));
  // The file has the repairs; the project it was written from does not: a
  // writer leaves its input alone, and the save applies them itself.
  expectSameTables(unwritten, p);
  EXPECT_TRUE(lines[kChannelLine0 + 15].startsWith("4,9,9,"));
  EXPECT_TRUE(lines[kChannelLine0 + 15].endsWith(R"("d")"));
  ApplyWriterRepairs(p);
  EXPECT_EQ(fileLines(WriteProjectBytes(p)), lines) << "the file of the repaired project is the same";
  for (int ch = 16; ch < kChannels; ++ch) {
    ASSERT_EQ(lines[kChannelLine0 + ch], "1" + QByteArray(",0").repeated(63) + R"(,"")") << ch;
    ASSERT_EQ(p.ChannelParams[ch], p.DefaultParams) << ch;
    // The saved project is the one its file reads back: the type a
    // reservation would give back went with the record.
    ASSERT_EQ(p.ChannelTypeBackup[ch], Basic1) << ch;
    ASSERT_TRUE(p.ChannelDescription[ch].isEmpty()) << ch;
  }
  EXPECT_EQ(p.ChannelTypeBackup[15], Timer_Impulser);
  EXPECT_EQ(lines[kSmsLine0 + 14], R"("0123456789abcdef")");
  EXPECT_EQ(lines[kSmsLine0 + 15], R"("GHIJKLMNOPQRSTUV")");
}

// A technician puts the time on the bus on group O-P, shrinks the channel
// count to 16 and saves; later grows it again and takes the time off the
// bus. The save emptied those channels, type and all: the project as saved
// and the file as reopened give them back the same way, as free channels,
// not as the timers they were before with their settings gone.
TEST(ProjectFileRepairs, AChannelTheSaveEmptiedComesBackAsTheReopenedFileHasIt) {
  constexpr int kGroupOP = 7;
  constexpr int kSixteenChannels = 14;
  Project saved = *newProject();
  for (int ch = 112; ch < kChannels; ++ch) {
    saved.ChannelParams[ch] = {Timer_Impulser, 9, 9};
    saved.ChannelTypeBackup[ch] = Timer_Impulser;
  }
  ASSERT_TRUE(chooseTimeOnBusGroup(saved, kGroupOP).stored);
  ASSERT_TRUE(chooseChannelCount(saved, kSixteenChannels).stored);
  Project reopened = readBack(plainFile(saved));
  ApplyWriterRepairs(saved);  // what the save leaves in the project
  for (Project* p : {&saved, &reopened}) {
    ASSERT_TRUE(chooseChannelCount(*p, 0).stored);
    ASSERT_TRUE(chooseTimeOnBusGroup(*p, 0).stored);
  }
  for (int ch = 112; ch < kChannels; ++ch) {
    ASSERT_EQ(reopened.ChannelParams[ch][0], Basic1) << ch;
    ASSERT_EQ(saved.ChannelParams[ch], reopened.ChannelParams[ch]) << ch;
  }
}

// A text of `length` letters, for the fields of a file.
QByteArray letters(int length) {
  QByteArray text(length, 'x');
  for (int i = 0; i < length; ++i) {
    text[i] = static_cast<char>('a' + i % 26);
  }
  return text;
}

QByteArray quoted(const QByteArray& text) { return '"' + text + '"'; }

// Each text keeps what its field in the controller's memory holds and ends
// at a zero byte; the file loads and says which text it cut. What is saved
// then reads back without a cut.
TEST(ProjectFileTexts, TextsLongerThanTheirFieldAreCutAndTheLoadSaysSo) {
  struct Field {
    const char* name;
    int line;  // 0-based
    int field;
    int limit;
    std::function<QString(const Project&)> read;
  };
  const Field fields[] = {
      {"the project description", 1, 0, 256, [](const Project& p) { return p.GroupTexts[8]; }},
      {"the description of channel A6", kChannelLine0 + 5, 64, 32,
       [](const Project& p) { return p.ChannelDescription[5]; }},
      {"the description of logic block 3", kLogicLine0 + 2, 32, 256,
       [](const Project& p) { return p.GroupTexts[2]; }},
      {"device text 3", kSmsLine0 + 3, 0, 16, [](const Project& p) { return p.GeneralTexts[3]; }},
      {"the second description of channel P8", kDescr2Line0 + 127, 0, 32,
       [](const Project& p) { return p.ChannelDescription2[127]; }},
  };
  const QByteArray good = plainFile();
  for (const Field& f : fields) {
    struct Variant {
      QByteArray written;
      QByteArray kept;
      const char* said;  // nullptr: nothing cut
    };
    const Variant variants[] = {
        {letters(f.limit), letters(f.limit), nullptr},
        {letters(f.limit + 1), letters(f.limit), "has %1 characters; the first %2 are kept"},
        {letters(100000), letters(f.limit), "has %1 characters; the first %2 are kept"},
        {"abcd" + QByteArray(1, '\0') + "efgh", "abcd",
         "holds a zero byte after 4 characters; the text ends there"},
    };
    for (const Variant& v : variants) {
      SCOPED_TRACE(testing::Message() << f.name << ", " << v.written.size() << " bytes");
      Project loaded;
      const ProjectFileResult result = ReadProjectBytes(withField(good, f.line, f.field, quoted(v.written)),
                                                        QStringLiteral("Plant.x16"), *newProject(), loaded);
      ASSERT_TRUE(result.ok()) << str(result.detail);
      EXPECT_EQ(f.read(loaded).toLatin1(), v.kept);
      EXPECT_FALSE(loaded.Modified);
      if (v.said == nullptr) {
        EXPECT_EQ(result.languageText, 0);
        EXPECT_TRUE(result.detail.isEmpty()) << str(result.detail);
        continue;
      }
      EXPECT_EQ(result.languageText, kTextTextsCut);
      EXPECT_EQ(result.line, f.line + 1);
      const QString said = QString::fromLatin1(v.said).contains(QLatin1String("%1"))
                               ? QString::fromLatin1(v.said).arg(v.written.size()).arg(f.limit)
                               : QString::fromLatin1(v.said);
      EXPECT_EQ(
          str(result.detail),
          str(QStringLiteral("Plant.x16: line %1: %2 %3").arg(f.line + 1).arg(QLatin1String(f.name), said)));
      // Saved, the cut text is what the file holds.
      Project again;
      const ProjectFileResult reread =
          ReadProjectBytes(WriteProjectBytes(loaded), QStringLiteral("again.x16"), *newProject(), again);
      EXPECT_TRUE(reread.ok() && reread.languageText == 0) << str(reread.detail);
      EXPECT_EQ(f.read(again).toLatin1(), v.kept);
    }
  }
}

TEST(ProjectFileTexts, ALoadNamesTheFirstFiveCutTextsAndCountsTheRest) {
  QByteArray bytes = plainFile();
  for (int ch = 0; ch < kChannels; ++ch) {
    bytes = withField(bytes, kChannelLine0 + ch, 64, quoted(letters(40)));
  }
  Project loaded;
  const ProjectFileResult result =
      ReadProjectBytes(bytes, QStringLiteral("Plant.x16"), *newProject(), loaded);
  ASSERT_TRUE(result.ok()) << str(result.detail);
  EXPECT_EQ(result.languageText, kTextTextsCut);
  EXPECT_EQ(result.line, kChannelLine0 + 1);
  EXPECT_EQ(result.detail.count(QStringLiteral("has 40 characters")), 5) << str(result.detail);
  EXPECT_TRUE(result.detail.contains(QStringLiteral("channel A5 has 40")));
  EXPECT_TRUE(result.detail.endsWith(QStringLiteral("; and 123 more"))) << str(result.detail);
  EXPECT_EQ(loaded.ChannelDescription[127], QString::fromLatin1(letters(32)));
}

// A target that differs from every file the tests read, so any write shows.
Project sentinel() {
  Project p = fullProject();
  p.Modified = true;
  p.CurChannel = 77;
  return p;
}

void expectUntouched(const Project& target) {
  const Project before = sentinel();
  expectSameTables(before, target);
  EXPECT_TRUE(target.Modified);
  EXPECT_EQ(target.CurChannel, 77);
}

TEST(ProjectFileFaults, DamagedFilesAreRejectedAndSayWhereAndWhat) {
  const QByteArray good = plainFile();
  const QList<QByteArray> lines = fileLines(good);
  struct Case {
    const char* name;
    QByteArray bytes;
    int line;
    std::vector<const char*> detail;
  };
  const std::vector<Case> cases = {
      {"ends inside the channels",
       joinLines(lines.mid(0, 50)),
       50,
       {"ends after line 50", "line of channel G1"}},
      {"ends inside a line",
       joinLines(lines.mid(0, 14)) + lines[14].left(50),
       15,
       {"line 15", "channel B5", "26 fields instead of 65"}},
      {"last line missing",
       joinLines(lines.mid(0, kFileLines - 1)),
       417,
       {"second description of channel P8"}},
      {"quote never closes", good.left(good.indexOf("\r\n") + 2) + "\"half a description", 2, {"never ends"}},
      {"element above 255",
       withField(good, kChannelLine0 + 3, 2, "256"),
       6,
       {"line 6", "field 3", "channel A4", "256"}},
      {"negative block byte",
       withField(good, kChannelLine0 + 127, 40, "-1"),
       130,
       {"line 130", "field 41", "channel P8"}},
      {"word for a number",
       withField(good, kGeneralLine0 + 2, 5, "abc"),
       141,
       {"line 141", "field 6", "\"abc\""}},
      {"quoted number",
       withField(good, kLogicLine0 + 1, 0, "\"12\""),
       132,
       {"field 1", "logic block 2", "is a text in quotes (\"12\"); a number stands without quotes"}},
      // A number is plain digits, as the writer writes it.
      {"plus sign", withField(good, kLogicLine0, 2, "+12"), 131, {"field 3", "is \"+12\", not a number"}},
      {"blanks around a number",
       withField(good, kGeneralLine0 + 1, 4, " 12 "),
       140,
       {"line 140", "field 5", "is \" 12 \", not a number"}},
      // The description's closing quote is missing: the next quote (that of
      // channel A1's description) is taken for it, and the fault is told on
      // the line it lies on, not on the line where that went wrong.
      {"quote missing on a line",
       [&lines] {
         QList<QByteArray> cut = lines;
         cut[1] = "\"half a description";
         return joinLines(cut);
       }(),
       2,
       {"line 2 has no closing quote", "on line 3"}},
      // Nothing but blank lines may follow the last section.
      {"junk after the project",
       good + "junk\r\n",
       419,
       {"line 419", "the project ends on line 418", "\"junk\""}},
      {"the file twice", good + good, 419, {"line 419", "\"HVX 20/HVX 21\""}},
      {"zeros after the project", good + QByteArray(4096, '\0'), 419, {"line 419", "ends on line 418"}},
      {"logic value 300", withField(good, kLogicLine0 + 7, 31, "300"), 138, {"field 32", "300"}},
      {"link not a number",
       withField(good, kLinkLine0, 0, "0x8105"),
       163,
       {"field 1", "link line of channel A1"}},
      {"channel line one field short",
       withField(good, kChannelLine0 + 8, 64, "").replace(",\r\n", "\r\n"),
       11,
       {"line of channel B1", "64 fields instead of 65"}},
      // A zero byte is no end of a number: "1", zero, "2" is no 1.
      {"zero byte inside a number",
       withField(good, kChannelLine0 + 4, 1,
                 QByteArray("1\0"
                            "2",
                            3)),
       7,
       {"line 7", "field 2", "channel A5", "zero byte"}},
      {"zero byte after a number",
       withField(good, kGeneralLine0, 3, QByteArray("7\0", 2)),
       139,
       {"line 139", "field 4", "zero byte"}},
      {"zero byte before a link entry",
       withField(good, kLinkLine0 + 1, 0,
                 QByteArray("\0"
                            "33025",
                            6)),
       164,
       {"field 1", "link line of channel A2", "zero byte"}},
      {"two signs", withField(good, kLogicLine0, 2, "+-5"), 131, {"field 3", "logic block 1", "\"+-5\""}},
      {"header with one field",
       "\"HVX1\"\r\n" + good.mid(good.indexOf("\r\n") + 2),
       1,
       {"header has 1 fields"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Project target = sentinel();
    const ProjectFileResult result =
        ReadProjectBytes(c.bytes, QStringLiteral("Plant.x16"), *newProject(), target);
    EXPECT_EQ(result.status, ProjectFileStatus::Damaged);
    EXPECT_EQ(result.languageText, 0);
    EXPECT_EQ(result.line, c.line) << str(result.detail);
    EXPECT_TRUE(result.detail.startsWith(QStringLiteral("Plant.x16"))) << str(result.detail);
    for (const char* part : c.detail) {
      EXPECT_TRUE(result.detail.contains(QLatin1String(part))) << str(result.detail) << " lacks " << part;
    }
    expectUntouched(target);
  }
}

TEST(ProjectFileFaults, WrongHeaderGivesText171AndChangesNothing) {
  const QByteArray body = plainFile().mid(plainFile().indexOf("\r\n"));
  const QByteArray files[] = {
      QByteArray(),
      "\r\n" + body,
      R"("hvx 20/hvx 21","Version 1.20")" + body,
      R"("HVX 21","Version 1.20")" + body,
      R"(HVX 20,"Version 1.20")" + body,
      QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
      "\"never closed",
  };
  for (const QByteArray& bytes : files) {
    SCOPED_TRACE(bytes.left(30).toStdString());
    Project target = sentinel();
    const ProjectFileResult result =
        ReadProjectBytes(bytes, QStringLiteral("Other.x16"), *newProject(), target);
    EXPECT_EQ(result.status, ProjectFileStatus::BadHeader);
    EXPECT_EQ(result.languageText, kTextNotAProjectFile);
    EXPECT_EQ(result.languageText, 171);
    expectUntouched(target);
  }
}

class ProjectFileOnDisk : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  SettingsStore settings_{dir_.filePath(QStringLiteral("settings.ini"))};
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  void put(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
};

// An editor's last line ends after the project are no more than that.
TEST(ProjectFileFaults, BlankLinesAfterTheProjectAreNoMore) {
  Project loaded;
  const ProjectFileResult result =
      ReadProjectBytes(plainFile() + "\r\n  \r\n\n", QStringLiteral("Plant.x16"), *newProject(), loaded);
  EXPECT_TRUE(result.ok()) << str(result.detail);
}

TEST_F(ProjectFileOnDisk, RejectedAndMissingFilesLeaveTheTargetAlone) {
  const QString badHeader = path("bad.x16");
  put(badHeader, "\"HVX 30\",\"Version 1.20\"\r\n");
  const QString truncated = path("short.x16");
  put(truncated, plainFile().left(3000));
  struct Case {
    QString file;
    ProjectFileStatus status;
    int reasonText;
  };
  const QString pipe = path("pipe.x16");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString device = test::characterDevice(path("device.x16"));
  // A project, then a gigabyte of zeros (taking no room on the drive): not
  // read at all, let alone whole.
  const QString huge = path("huge.x16");
  put(huge, plainFile());
  ASSERT_TRUE(test::growToAGigabyte(huge));
  const Case cases[] = {{badHeader, ProjectFileStatus::BadHeader, 0},
                        {huge, ProjectFileStatus::BadHeader, 0},
                        {truncated, ProjectFileStatus::Damaged, 0},
                        {path("missing.x16"), ProjectFileStatus::CannotRead, 0},
                        // What is no file is not opened: a pipe would wait
                        // for a writer, /dev/zero never end.
                        {dir_.path(), ProjectFileStatus::CannotRead, kTextNotAFile},
                        {pipe, ProjectFileStatus::CannotRead, kTextNotAFile},
                        {device, ProjectFileStatus::CannotRead, kTextNotAFile},
                        {QStringLiteral("/dev/zero"), ProjectFileStatus::CannotRead, kTextNotAFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.file));
    Project target = sentinel();
    const ProjectFileResult result = LoadProjectFile(c.file, *newProject(), target, settings_);
    EXPECT_EQ(result.status, c.status) << str(result.detail);
    EXPECT_EQ(result.reasonText, c.reasonText) << str(result.detail);
    if (c.status != ProjectFileStatus::BadHeader || c.file == huge) {
      EXPECT_TRUE(result.detail.contains(c.file)) << str(result.detail);
    }
    expectUntouched(target);
  }
  EXPECT_EQ(test::nodeKind(pipe), 'p');
}

// A failed save says why in the user's language where the reason is a
// common one, and leaves the project as it was (the writer's repairs
// included) and the target too. A save renames its new file over the
// target: over a device node that would remove the device (where the folder
// is writable) and save nowhere, so a target that is no regular file is
// refused. Other reasons are what a write in the file's place runs into,
// root included, who passes every permission bit: a folder that is not there
// (or is a file), one that refuses new files (/sys), or one that takes no
// new names at all (/proc: "no such file" in a folder that is there, none of
// the common reasons).
TEST_F(ProjectFileOnDisk, AFailedSaveTellsItsReasonAndChangesNothing) {
  const QString folder = path("folder.x16");
  ASSERT_TRUE(QDir().mkdir(folder));
  put(folder + QStringLiteral("/inside.txt"), "kept");
  const QString pipe = path("pipe.x16");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString device = test::characterDevice(path("full.x16"));
  const QString notAFolder = path("plain");
  put(notAFolder, "x");
  struct Case {
    QString target;
    int reasonText;
    char kind;  // what the target is, before and after
  };
  const Case cases[] = {
      {folder, kTextNotAFile, 'd'},
      {pipe, kTextNotAFile, 'p'},
      {device, kTextNotAFile, 'c'},
      {notAFolder + QStringLiteral("/Plant.x16"), kTextFolderMissing, '?'},
      {path("removed/Plant.x16"), kTextFolderMissing, '?'},
      {QStringLiteral("/sys/Plant.x16"), kTextWriteProtected, '?'},
      {QStringLiteral("/proc/Plant.x16"), 0, '?'},
      // Names that would stand for other files in a pattern are refused.
      {path("New.*"), 0, '?'},
      {path("Pl?nt.x16"), 0, '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.target));
    Project project = sentinel();
    // The writer would reset channels 16..127 of this project.
    project.GeneralSettings[11] = 15;
    const auto before = std::make_unique<Project>(project);
    const ProjectFileResult result = SaveProjectFile(c.target, project, settings_);
    EXPECT_EQ(result.status, ProjectFileStatus::CannotWrite);
    EXPECT_EQ(result.languageText, kTextProjectNotSaved);
    EXPECT_EQ(result.reasonText, c.reasonText) << str(result.detail);
    EXPECT_TRUE(result.detail.contains(c.target)) << str(result.detail);
    expectSameTables(*before, project);
    EXPECT_TRUE(project.Modified);
    EXPECT_EQ(test::nodeKind(c.target), c.kind);
  }
  EXPECT_EQ(contents(folder + QStringLiteral("/inside.txt")), "kept");
  EXPECT_EQ(contents(notAFolder), "x");
  // No temporary file is left beside the targets.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files),
            QStringList({QStringLiteral("plain"), QStringLiteral("settings.ini")}));

  // Saved where it can be, the project takes the repairs its file holds.
  Project project = sentinel();
  project.GeneralSettings[11] = 15;
  ASSERT_NE(project.ChannelParams[16], project.DefaultParams);
  ASSERT_TRUE(SaveProjectFile(path("Plant.x16"), project, settings_).ok());
  EXPECT_EQ(project.ChannelParams[16], project.DefaultParams);
  // Marking the project saved is the editor's (ProjectEditor::markSaved).
  EXPECT_TRUE(project.Modified);
}

TEST_F(ProjectFileOnDisk, WriteThatFailsHalfWayKeepsTheOldFileWhole) {
  const QString file = path("Plant.x16");
  Project old = fullProject();
  ASSERT_TRUE(SaveProjectFile(file, old, settings_).ok());
  const QByteArray before = contents(file);
  ASSERT_GT(before.size(), 8192);

  Project changed = fullProject();
  changed.GroupTexts[8] = QStringLiteral("changed");
  changed.Modified = true;
  ProjectFileResult result;
  {
    const test::FileSizeLimit limit(4096);
    result = SaveProjectFile(file, changed, settings_);
  }
  EXPECT_EQ(result.status, ProjectFileStatus::CannotWrite);
  EXPECT_EQ(result.languageText, kTextProjectNotSaved);
  // Too large a file is none of the common reasons: no reason is made up,
  // and the detail is the failing write's own.
  EXPECT_EQ(result.reasonText, 0);
  EXPECT_EQ(str(result.detail),
            str(file + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG))));
  EXPECT_TRUE(changed.Modified);
  EXPECT_EQ(contents(file), before);
  // No half-written temporary file is left beside it.
  const QStringList left = QDir(dir_.path()).entryList(QDir::Files);
  EXPECT_EQ(left, QStringList({QStringLiteral("Plant.x16"), QStringLiteral("settings.ini")}));
}

}  // namespace
}  // namespace hvx::projectfile_test
