/*
 * Tests the project file format end to end. WriteProjectBytes and ReadProjectBytes turn a Project
 * into file bytes and back; SaveProjectFile and LoadProjectFile do the same through a path and
 * record that path in a SettingsStore. The tests pin down several things: a save and reload give
 * the same tables and the same bytes; the written layout has a fixed count of lines and fields per
 * section; the first channel field holds both the type and the event flags; and quotes in texts
 * become apostrophes. Links come back in their own signed or unsigned form. A hand-typed fixture,
 * with its header swapped for older tags, loads to one expected project.
 */
#include "storage/ProjectFile.h"

#include "ProjectFileTestSupport.h"
#include "model/ChannelFields.h"
#include "model/LinkList.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hvx::projectfile_test {
namespace {

// Gives an empty array when the file cannot be opened, so a missing fixture shows up as empty
// rather than as an error.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// HVX_SOURCE_DIR is joined to the literal at compile time, so the fixture is read from the source
// tree, not from the build folder.
QString fixturePath() { return QStringLiteral(HVX_SOURCE_DIR "/tests/storage/fixtures/small_project.x16"); }

// Each test gets a fresh temporary folder. settings_ is declared after dir_ so that dir_ already
// exists when the settings path is built, because members are built in declaration order.
class ProjectFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  SettingsStore settings_{dir_.filePath(QStringLiteral("settings.ini"))};
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
};

// The second save of the loaded project must match the first byte for byte, so the writer adds
// nothing that a read drops and nothing that varies between runs.
TEST_F(ProjectFileTest, FullProjectRoundTripsExactly) {
  Project original = fullProject();
  const QString file = path("full.x16");
  ASSERT_TRUE(SaveProjectFile(file, original, settings_).ok());
  EXPECT_TRUE(original.Modified) << "marking the project saved is the editor's";

  Project loaded;
  const ProjectFileResult result = LoadProjectFile(file, *newProject(), loaded, settings_);
  ASSERT_TRUE(result.ok()) << str(result.detail);
  expectSameTables(original, loaded);
  EXPECT_FALSE(loaded.Modified);

  // Saving what was read gives the same bytes again.
  const QString again = path("again.x16");
  ASSERT_TRUE(SaveProjectFile(again, loaded, settings_).ok());
  EXPECT_EQ(readAll(file), readAll(again));
}

// The value is overwritten with "x" before loading, so the check after the load shows that loading
// records the path too, not only saving.
TEST_F(ProjectFileTest, BothOperationsRememberThePathAsDataFileLoc) {
  Project project = *newProject();
  const QString file = path("remembered.x16");
  ASSERT_TRUE(SaveProjectFile(file, project, settings_).ok());
  EXPECT_EQ(str(settings_.get(QStringLiteral("DataFileLoc"))), str(file));

  settings_.set(QStringLiteral("DataFileLoc"), QStringLiteral("x"));
  Project loaded;
  ASSERT_TRUE(LoadProjectFile(file, *newProject(), loaded, settings_).ok());
  EXPECT_EQ(str(settings_.get(QStringLiteral("DataFileLoc"))), str(file));
}

// The count of CR LF pairs equals the count of LF bytes only if no line ends in a bare LF.
TEST(ProjectFileLayout, NewProjectHas418LinesWithTheFieldCountsOfEachSection) {
  Project project = *newProject();
  const QByteArray bytes = WriteProjectBytes(project);
  EXPECT_EQ(bytes.count("\r\n"), kFileLines);
  EXPECT_EQ(bytes.count('\n'), kFileLines) << "every line ends in CR LF";
  EXPECT_TRUE(bytes.endsWith("\r\n"));

  const QList<QByteArray> lines = fileLines(bytes);
  ASSERT_EQ(lines.size(), kFileLines);
  struct Section {
    int first;
    int count;
    int fields;
  };
  // Each entry gives the first line index (0-based), the number of lines and the fields per line.
  // The lines add up to 1+1+128+8+8+16+128+128 = 418.
  const Section sections[] = {{0, 1, 2},
                              {1, 1, 1},
                              {kChannelLine0, 128, 65},
                              {kLogicLine0, 8, 33},
                              {kGeneralLine0, 8, 32},
                              {kSmsLine0, 16, 1},
                              {kLinkLine0, 128, 32},
                              {kDescr2Line0, 128, 1}};
  for (const Section& s : sections) {
    for (int i = s.first; i < s.first + s.count; ++i) {
      // Counting commas only works because a new project's texts are empty.
      EXPECT_EQ(lines[i].count(',') + 1, s.fields) << "line " << i + 1;  // no text holds a comma
    }
  }
  EXPECT_EQ(lines[0], R"("HVX 20/HVX 21","Version 1.20")");
  EXPECT_EQ(lines[1], R"("")");
  EXPECT_EQ(lines[kChannelLine0], "1" + QByteArray(",0").repeated(63) + R"(,"")");
  EXPECT_EQ(lines[kLogicLine0], "0" + QByteArray(",0").repeated(31) + R"(,"")");
  EXPECT_EQ(lines[kLinkLine0], "0" + QByteArray(",0").repeated(31));
  EXPECT_EQ(lines[kDescr2Line0 + 127], R"("")");
}

TEST(ProjectFileLayout, GeneralLinesOverlapByOneByteAndStopAt248) {
  Project project = *newProject();
  for (int i = 0; i < 256; ++i) {
    project.GeneralSettings[i] = static_cast<uint8_t>(i);
  }
  project.GeneralSettings[11] = 127;
  const QList<QByteArray> lines = fileLines(WriteProjectBytes(project));
  for (int g = 0; g < 8; ++g) {
    const QList<QByteArray> fields = lines[kGeneralLine0 + g].split(',');
    ASSERT_EQ(fields.size(), 32);
    EXPECT_EQ(fields.first().toInt(), g == 0 ? 0 : 31 * g) << "line " << g;
    EXPECT_EQ(fields.last().toInt(), 31 * g + 31) << "line " << g;
  }
  EXPECT_EQ(lines[kGeneralLine0 + 7].split(',').last(), "248");
}

// The reverse time 3*256+232 = 1000 is not below 500, so no repair changes it. The first field is
// the type plus the flags: 104 here with flag 64.
TEST(ProjectFileLayout, TypeAndEventFlagsShareTheFirstChannelField) {
  Project project = *newProject();
  project.ChannelParams[6][0] = RollerBlind;
  project.ChannelParams[6][3] = 3;
  project.ChannelParams[6][4] = 232;
  project.ChannelEventFlags[6] = 64;
  const QByteArray bytes = WriteProjectBytes(project);
  EXPECT_EQ(fileLines(bytes)[kChannelLine0 + 6].split(',').first(), "104");

  Project loaded;
  ASSERT_TRUE(ReadProjectBytes(bytes, QStringLiteral("t.x16"), *newProject(), loaded).ok());
  EXPECT_EQ(loaded.ChannelParams[6][0], RollerBlind);
  EXPECT_EQ(loaded.ChannelEventFlags[6], 64);
  // The reader fills the type backup from the type alone, without the flag bits.
  EXPECT_EQ(loaded.ChannelTypeBackup[6], RollerBlind);
}

TEST(ProjectFileLayout, QuotesInEveryTextFieldBecomeApostrophes) {
  Project project = *newProject();
  const QString quoted = QStringLiteral("say \"hi\", \"x\"");
  const QString expected = QStringLiteral("say 'hi', 'x'");
  for (int ch = 0; ch < kChannels; ++ch) {
    project.ChannelDescription[ch] = quoted;
    project.ChannelDescription2[ch] = quoted;
  }
  for (QString& text : project.GroupTexts) {
    text = quoted;
  }
  // GeneralTexts 14 and 15 carry SmsIdText split into two 16-character halves, so only texts 0..13
  // are set on their own.
  for (int i = 0; i < 14; ++i) {
    project.GeneralTexts[i] = quoted;
  }
  project.SmsIdText = quoted;
  const QByteArray bytes = WriteProjectBytes(project);
  // Two quotes per text field and no others: 2 + 1 + 128 + 8 + 16 + 128 fields.
  EXPECT_EQ(bytes.count('"'), 2 * 283);

  Project loaded;
  const ProjectFileResult result = ReadProjectBytes(bytes, QStringLiteral("q.x16"), *newProject(), loaded);
  ASSERT_TRUE(result.ok()) << str(result.detail);
  for (int ch = 0; ch < kChannels; ++ch) {
    EXPECT_EQ(str(loaded.ChannelDescription[ch]), str(expected));
    EXPECT_EQ(str(loaded.ChannelDescription2[ch]), str(expected));
  }
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(str(loaded.GroupTexts[i]), str(expected)) << i;
  }
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(str(loaded.GeneralTexts[i]), str(expected)) << i;
  }
  EXPECT_EQ(str(loaded.SmsIdText), str(expected));
}

// Links made by the links editor are written as negative numbers, entries
// read from a controller as their unsigned pattern; the file gives each back
// in its own form.
TEST(ProjectFileLayout, LinksAreWrittenInTheirOwnFormAndReadBackEqual) {
  // Entries from the links editor are negative. 0x837F on line[2] is the same bit pattern as
  // -31873 on line[0] (33663 - 65536), but it is written unsigned because it was stored unsigned.
  Project project = *newProject();
  ASSERT_EQ(links::addLink(project, 5, 3, 127), links::AddResult::Added);  // net 3, P8
  ASSERT_EQ(links::addLink(project, 5, 32, 0), links::AddResult::Added);   // net 32, A1
  project.ChannelLinks[5][2] = 0x837F;  // net 3, P8 as read from a controller
  project.ChannelLinks[127][31] = field::Link::makeEntry(1, 64);
  const QByteArray bytes = WriteProjectBytes(project);
  const QList<QByteArray> line = fileLines(bytes)[kLinkLine0 + 5].split(',');
  ASSERT_EQ(line.size(), 32);
  EXPECT_EQ(line[0], "-31873");
  EXPECT_EQ(line[1], "-24576");
  EXPECT_EQ(line[2], "33663");
  EXPECT_EQ(line[3], "0");
  // makeEntry(1, 64) is 0x8140, which is 33088 unsigned and -32448 signed: net 1, low byte 64.
  EXPECT_EQ(fileLines(bytes)[kLinkLine0 + 127].split(',').last(), "-32448");

  Project loaded;
  const ProjectFileResult result = ReadProjectBytes(bytes, QStringLiteral("l.x16"), *newProject(), loaded);
  ASSERT_TRUE(result.ok()) << str(result.detail);
  // A link alone in the last entry comes back at the head of its list.
  project.ChannelLinks[127] = {field::Link::makeEntry(1, 64)};
  EXPECT_EQ(loaded.ChannelLinks, project.ChannelLinks);
}

// The fixture was typed from the format table, not written by this program:
// loading it pins the layout of every section.
Project fixtureExpectation() {
  Project p = *newProject();
  p.GroupTexts[8] = QStringLiteral("Boiler house, west wing\r\nsecond line");

  p.ChannelParams[0] = {Timer_Pulse, 90, 0, 0, 0, 0, 0, 112, 17, 1, 0, 0, 0, 0, 0, 9, 0, 1, 30, 19, 26, 40};
  p.ChannelDescription[0] = QStringLiteral("Hall, light");
  p.ChannelParams[2] = {RollerBlind, 30, 0, 3, 232, 248, 255, 1};
  p.ChannelEventFlags[2] = 128;
  p.ChannelDescription[2] = QStringLiteral("Blind east");
  p.ChannelParams[3] = {RollerBlind_Pair};
  // Reverse time 0, 100 is below 500 and is repaired, event flag or not.
  p.ChannelParams[4] = {RollerBlind, 20, 0, 1, 244, 248};
  p.ChannelEventFlags[4] = 64;
  p.ChannelDescription[4] = QStringLiteral("Blind south");
  p.ChannelParams[5] = {RollerBlind_Pair};
  p.ChannelParams[9] = {Master, 124, 6, 48, 34, 21};
  p.ChannelParams[9][21] = 1;
  p.ChannelBlock[9][0] = 192;
  p.ChannelBlock[9][16] = 224;
  p.ChannelBlock[9][31] = 1;
  p.ChannelDescription[9] = QStringLiteral("Master");
  p.ChannelParams[17][0] = Basic2;
  p.ChannelEventFlags[17] = 192;
  p.ChannelDescription[17] = QStringLiteral("\u00C6r\u00F8 \u20AC");
  p.ChannelParams[31] = {Vantrel_GeneralSensor, 5, 248, 248, 0, 255, 0, 255, 156, 255, 255};
  p.ChannelDescription[31] = QStringLiteral("Temp");
  // Channel F1 is above LastChannel 31: type 1, no description; the rest stays.
  p.ChannelParams[40][1] = 1;
  p.ChannelEventFlags[40] = 64;
  p.ChannelBlock[40][0] = 255;
  // The reader sets every type backup from the type it reads, so the expectation does the same
  // after all the types are set.
  for (int ch = 0; ch < kChannels; ++ch) {
    p.ChannelTypeBackup[ch] = static_cast<int16_t>(p.ChannelParams[ch][0]);
  }

  p.LogicRows[0] = {5, 9, 130, 36};
  p.LogicRows[7] = {10, 11, 12, 168};
  p.LogicRows[63] = {127, 128, 207, 255};
  p.GroupTexts[0] = QStringLiteral("Block, one");
  p.GroupTexts[7] = QStringLiteral("Last");

  auto& gs = p.GeneralSettings;
  // LastChannel 31 means channels 32 and above, such as F1, get type 1 and no description on load.
  gs[11] = 31;
  gs[3] = 20, gs[4] = 5, gs[5] = 41, gs[6] = 3, gs[7] = 9, gs[8] = 32, gs[9] = 4, gs[10] = 51;
  gs[31] = 1;
  gs[62] = 1;
  gs[64] = 128;
  gs[96] = 18, gs[97] = 36, gs[98] = 18, gs[99] = 38;
  gs[248] = 77;
  gs[250] = 9;  // not in the file: comes from the starting point

  p.GeneralTexts[0] = QStringLiteral("4512345678");
  p.GeneralTexts[8] = QStringLiteral("1234");
  // "Boiler house 7, " is exactly 16 characters, so the split of SmsIdText falls after the comma
  // and the space.
  p.GeneralTexts[14] = QStringLiteral("Boiler house 7, ");
  p.GeneralTexts[15] = QStringLiteral("north");
  p.SmsIdText = QStringLiteral("Boiler house 7, north");

  p.ChannelLinks[0][0] = 0xA005;  // net 32, A6
  p.ChannelLinks[0][1] = -32511;  // net 1, A2 in the links editor's negative form
  p.ChannelLinks[9][0] = 0x8105;  // 0x8081, 0x1234 and 0xA17F after it are cleared

  p.ChannelDescription2[0] = QStringLiteral("Hall, second line");
  p.ChannelDescription2[17] = QStringLiteral("Zweite Zeile \u00DF");
  p.ChannelDescription2[127] = QStringLiteral("last");
  return p;
}

// Byte 250 is not in the file. It is set in the starting project to show that a load keeps what
// the file does not cover.
TEST_F(ProjectFileTest, HandWrittenFixtureLoadsToTheExpectedTables) {
  Project start = *newProject();
  start.GeneralSettings[250] = 9;
  Project loaded;
  const ProjectFileResult result = LoadProjectFile(fixturePath(), start, loaded, settings_);
  ASSERT_TRUE(result.ok()) << str(result.detail);
  expectSameTables(fixtureExpectation(), loaded);
}

// Only the first line is replaced. Everything from the first CR LF on is kept, so each old tag has
// to yield the same tables as the current one.
TEST(ProjectFileHeader, OldTagsAreReadLikeTheCurrentOne) {
  const QByteArray current = readAll(fixturePath());
  ASSERT_FALSE(current.isEmpty());
  Project start = *newProject();
  start.GeneralSettings[250] = 9;
  for (const char* header :
       {R"("W71xx16","Version 1.00")", R"("HVX1","")", R"("HVX 20/HVX 21","Version 9")"}) {
    SCOPED_TRACE(header);
    const QByteArray bytes = QByteArray(header) + current.mid(current.indexOf("\r\n"));
    Project loaded;
    const ProjectFileResult result = ReadProjectBytes(bytes, QStringLiteral("old.x16"), start, loaded);
    ASSERT_TRUE(result.ok()) << str(result.detail);
    expectSameTables(fixtureExpectation(), loaded);
  }
}

}  // namespace
}  // namespace hvx::projectfile_test
