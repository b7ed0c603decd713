/*
 * Tests of loading and checking language and help text files: record parsing, the rejection of bad
 * records with a line number, the tables and settings left untouched when a load fails, help file
 * naming, and the refusal of pipes, devices and huge files. Each test writes its files into a
 * temporary folder of its own. TempSettings redirects the XDG folders, so the SettingsStore the
 * loads write the current language to is not the user's.
 */
#include "platform/SettingsStore.h"
#include "texts/Language.h"

#include "support/TempSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>

namespace hvx {
namespace {

// A language folder of its own for each test, and a settings store that is
// not the user's.
class LanguageFileTest : public ::testing::Test {
 protected:
  // Returns the path even when the file did not open; the EXPECT has then already failed the test.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.path() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Creates nothing, so it also serves for files that must be missing.
  QString pathOf(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  // Declared first: members are built in declaration order, so the environment is already
  // redirected when the ones below are built.
  test::TempSettings temp_;
  QTemporaryDir dir_;
  SettingsStore settings_;
  ProgramState program_;
};

// Covers records in any order, blank and all-space lines, commas kept inside quotes, unquoted text
// trimmed (record 17), Windows-1252 bytes, and a last line with no line end.
TEST_F(LanguageFileTest, ReadsRecordsInAnyOrderWithBlankLinesQuotedCommasAndWindows1252) {
  program_.LanguagePaths[2] = write(QStringLiteral("Dansk.dat"),
                                    "450,\"Schlie\xdf"
                                    "en\"\r\n"
                                    "\r\n"
                                    "   \r\n"
                                    "331,\"Dansk\"\r\n"
                                    "200,\"Ingen hj\xe6lp, desv\xe6rre\"\r\n"
                                    "\r\n"
                                    "17,  Hj\xe6lp  \r\n"
                                    "1,\"\x80 5, \xd8l\"\r\n"
                                    "0,\"first\"");  // no line end after the last record
  // Index 300 is not in the file; the test expects it to be empty after the load.
  program_.Texts[300] = QStringLiteral("left over from the old language");

  const TextFileResult result = LoadLanguageFile(program_, settings_, 2, TextFileKind::Language, kLastText);

  ASSERT_TRUE(result) << result.boxText().toStdString();
  EXPECT_EQ(program_.Texts[450], QStringLiteral("Schließen"));
  EXPECT_EQ(program_.Texts[331], QStringLiteral("Dansk"));
  EXPECT_EQ(program_.Texts[200], QStringLiteral("Ingen hjælp, desværre"));
  EXPECT_EQ(program_.Texts[17], QStringLiteral("Hjælp"));
  EXPECT_EQ(program_.Texts[1], QStringLiteral("€ 5, Øl"));
  EXPECT_EQ(program_.Texts[0], QStringLiteral("first"));
  EXPECT_TRUE(program_.Texts[300].isEmpty()) << "a new language starts from an empty table";
  EXPECT_EQ(program_.CurLanguage, 2);
  // The slot number is stored as text.
  EXPECT_EQ(settings_.get(QStringLiteral("CurrentLanguage")), QStringLiteral("2"));
}

TEST_F(LanguageFileTest, ReadsToTheEndNotJustLastIndexPlusOneRecords) {
  // Five records for a table of three entries: blank lines and repeated
  // indexes must not stop the reading early.
  program_.LanguagePaths[0] =
      write(QStringLiteral("English.dat"), "0,\"a\"\r\n\r\n\r\n1,\"old b\"\r\n1,\"b\"\r\n2,\"c\"\r\n");
  // With 2 as the highest index the table covers 0..2, so index 3 is expected to stay as it was;
  // index 1 comes twice and the later record wins.
  program_.Texts[3] = QStringLiteral("above the loaded range");

  ASSERT_TRUE(LoadLanguageFile(program_, settings_, 0, TextFileKind::Language, 2));
  EXPECT_EQ(program_.Texts[1], QStringLiteral("b"));
  EXPECT_EQ(program_.Texts[2], QStringLiteral("c"));
  EXPECT_EQ(program_.Texts[3], QStringLiteral("above the loaded range"));
}

struct BadFileCase {
  const char* name;
  QByteArray bytes;
  int badLine;
};
// Gives gtest the case name to print instead of the raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadLanguageFile : public LanguageFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadLanguageFile, IsRejectedAndLeavesTheOldTableAndSettingsAlone) {
  const BadFileCase& bad = GetParam();
  // A "%2" in the name must reach the message as it is.
  program_.LanguagePaths[0] = write(QStringLiteral("English %2.dat"), bad.bytes);
  program_.Texts[5] = QStringLiteral("old five");
  program_.Texts[6] = QStringLiteral("old six");
  // Set away from 0 so the test can see that a failed load leaves it alone.
  program_.CurLanguage = 1;

  const TextFileResult result = LoadLanguageFile(program_, settings_, 0, TextFileKind::Language, kLastText);

  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, QStringLiteral("Bad or Corrupted language file..."));
  EXPECT_TRUE(result.detail.contains(program_.LanguagePaths[0])) << result.detail.toStdString();
  // The detail names the file and the bad line as ", line N:".
  EXPECT_TRUE(result.detail.contains(QStringLiteral(", line %1:").arg(bad.badLine)))
      << result.detail.toStdString();
  // The good record before the bad one must not have reached the table.
  EXPECT_EQ(program_.Texts[5], QStringLiteral("old five"));
  EXPECT_EQ(program_.Texts[6], QStringLiteral("old six"));
  EXPECT_EQ(program_.CurLanguage, 1);
  EXPECT_FALSE(settings_.contains(QStringLiteral("CurrentLanguage")));
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, BadLanguageFile,
    ::testing::Values(BadFileCase{"AboveTheTable", "5,\"new\"\r\n\r\n451,\"x\"\r\n", 3},
                      BadFileCase{"Negative", "5,\"new\"\r\n-1,\"x\"\r\n", 2},
                      BadFileCase{"NotANumber", "5,\"new\"\r\nabc,\"x\"\r\n", 2},
                      BadFileCase{"NotAWholeNumber", "5,\"new\"\r\n6.5,\"x\"\r\n", 2},
                      BadFileCase{"HugeNumber", "5,\"new\"\r\n99999999999999999999,\"x\"\r\n", 2},
                      BadFileCase{"CommaOutsideQuotes", "5,\"new\"\r\n6,one, two\r\n", 2},
                      BadFileCase{"NoText", "5,\"new\"\r\n6\r\n", 2},
                      BadFileCase{"QuoteNeverCloses", "5,\"new\"\r\n6,\"open\r\n7,\"x\"\r\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageFileTest, MissingFileFailsWithAMessageAndChangesNothing) {
  program_.LanguagePaths[1] = pathOf(QStringLiteral("Deutsch.dat"));
  program_.Texts[17] = QStringLiteral("still here");

  const TextFileResult language = LoadLanguageFile(program_, settings_, 1, TextFileKind::Language, kLastText);
  EXPECT_FALSE(language);
  EXPECT_EQ(language.message, QStringLiteral("Bad or Corrupted language file..."));
  EXPECT_TRUE(language.detail.contains(program_.LanguagePaths[1]));
  EXPECT_EQ(program_.Texts[17], QStringLiteral("still here"));
  EXPECT_FALSE(settings_.contains(QStringLiteral("CurrentLanguage")));

  // The help path comes from the slot's language path: Deutsch.dat gives Deu_hlp.dat beside it.
  const TextFileResult help = LoadLanguageFile(program_, settings_, 1, TextFileKind::Help, kLastHelp);
  EXPECT_FALSE(help);
  EXPECT_EQ(help.message, QStringLiteral("Bad or Corrupted Help file..."));
  EXPECT_TRUE(help.detail.contains(pathOf(QStringLiteral("Deu_hlp.dat"))));
}

TEST_F(LanguageFileTest, EmptySlotOrSlotOutsideTheTableFails) {
  // No LanguagePaths are set here, so slot 4 has no path; slots 6 and -1 are the out-of-table
  // slots the test name refers to.
  EXPECT_FALSE(LoadLanguageFile(program_, settings_, 4, TextFileKind::Language, kLastText));
  EXPECT_FALSE(LoadLanguageFile(program_, settings_, 6, TextFileKind::Language, kLastText));
  EXPECT_FALSE(LoadLanguageFile(program_, settings_, -1, TextFileKind::Help, kLastHelp));
}

TEST_F(LanguageFileTest, HelpFileComesFromTheFirstThreeLettersBesideTheLanguageFile) {
  program_.LanguagePaths[0] = write(QStringLiteral("English.dat"), "0,\"x\"\r\n");
  write(QStringLiteral("Eng_hlp.dat"), "2000,\"last\"\r\n10,\"General help\"\r\n");
  program_.Texts[0] = QStringLiteral("language table untouched");
  program_.CurLanguage = 1;

  // A help load fills HelpTexts only; index 2000 is accepted with kLastHelp.
  ASSERT_TRUE(LoadLanguageFile(program_, settings_, 0, TextFileKind::Help, kLastHelp));
  EXPECT_EQ(program_.HelpTexts[10], QStringLiteral("General help"));
  EXPECT_EQ(program_.HelpTexts[2000], QStringLiteral("last"));
  EXPECT_EQ(program_.Texts[0], QStringLiteral("language table untouched"));
  // Only a language table names the language in use.
  EXPECT_EQ(program_.CurLanguage, 1);
  EXPECT_FALSE(settings_.contains(QStringLiteral("CurrentLanguage")));
}

TEST_F(LanguageFileTest, HelpIndexAboveTwoThousandMakesTheHelpFileBad) {
  // The language file itself need not exist: only its name is used to find Eng_hlp.dat.
  program_.LanguagePaths[0] = pathOf(QStringLiteral("English.dat"));
  write(QStringLiteral("Eng_hlp.dat"), "10,\"General help\"\r\n2001,\"too far\"\r\n");
  program_.HelpTexts[10] = QStringLiteral("old help");

  const TextFileResult result = LoadLanguageFile(program_, settings_, 0, TextFileKind::Help, kLastHelp);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, QStringLiteral("Bad or Corrupted Help file..."));
  EXPECT_EQ(program_.HelpTexts[10], QStringLiteral("old help"));
}

TEST(HelpFilePath, IsNamedFromTheLanguageFile) {
  // The rule: the first three characters of the base name plus "_hlp.dat", in the same folder;
  // "Da.dat" has a shorter stem, so the dot is taken as the third character.
  EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/hvx/Language/English.dat")),
            QStringLiteral("/opt/hvx/Language/Eng_hlp.dat"));
  EXPECT_EQ(HelpFilePath(QStringLiteral("/a/Da.dat")), QStringLiteral("/a/Da._hlp.dat"));
  EXPECT_EQ(HelpFilePath(QStringLiteral("Deutsch.dat")), QStringLiteral("Deu_hlp.dat"));
  // An empty path gives an empty help path.
  EXPECT_EQ(HelpFilePath(QString()), QString());
}

struct CheckCase {
  const char* name;
  QByteArray bytes;
  bool valid;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckLanguage : public LanguageFileTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckLanguage, AssignsTheSlotOnlyForAValidFile) {
  const CheckCase& check = GetParam();
  const QString file = write(QStringLiteral("Svenska.dat"), check.bytes);
  program_.LanguagePaths[2] = QStringLiteral("/old/Dansk.dat");
  program_.LanguageNames[2] = QStringLiteral("Dansk");

  // Checks the file and, only when it is valid, puts its path and the name from record 331 into
  // slot 2.
  const TextFileResult result = CheckLanguageFile(program_, file, 2);

  EXPECT_EQ(static_cast<bool>(result), check.valid) << result.boxText().toStdString();
  if (check.valid) {
    EXPECT_EQ(program_.LanguagePaths[2], file);
    EXPECT_EQ(program_.LanguageNames[2], QStringLiteral("Svenska"));
  } else {
    EXPECT_EQ(result.message, QStringLiteral("Bad or Corrupted language file..."));
    EXPECT_EQ(program_.LanguagePaths[2], QStringLiteral("/old/Dansk.dat"));
    EXPECT_EQ(program_.LanguageNames[2], QStringLiteral("Dansk"));
  }
}

// A valid file needs the tag record 330 with exactly this value and a non-empty 331; the order of
// the records and blank lines do not matter.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckLanguage,
    ::testing::Values(
        CheckCase{"Valid", "331,\"Svenska\"\r\n\r\n330,\"xx15-0100\"\r\n0,\"x\"\r\n", true},
        CheckCase{"WrongTag", "330,\"xx15-0200\"\r\n331,\"Svenska\"\r\n", false},
        CheckCase{"NoTag", "331,\"Svenska\"\r\n", false},
        CheckCase{"EmptyName", "330,\"xx15-0100\"\r\n331,\"\"\r\n", false},
        CheckCase{"NoName", "330,\"xx15-0100\"\r\n", false},
        CheckCase{"IndexAboveTheTable", "330,\"xx15-0100\"\r\n331,\"Svenska\"\r\n451,\"x\"\r\n", false},
        CheckCase{"NegativeIndex", "330,\"xx15-0100\"\r\n331,\"Svenska\"\r\n-3,\"x\"\r\n", false},
        CheckCase{"IndexNotANumber", "330,\"xx15-0100\"\r\nname,\"Svenska\"\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageFileTest, CheckingAMissingFileFailsAndKeepsTheSlot) {
  program_.LanguagePaths[0] = QStringLiteral("/old/English.dat");
  // A missing file never replaces the slot's earlier path.
  EXPECT_FALSE(CheckLanguageFile(program_, pathOf(QStringLiteral("Nowhere.dat")), 0));
  EXPECT_EQ(program_.LanguagePaths[0], QStringLiteral("/old/English.dat"));
}

// A pipe or a device as a language file, as the help file beside it, or
// chosen on the language page: a message that names the file and why, never
// a wait for a writer or a read without end; the tables and the slot stay.
TEST_F(LanguageFileTest, APipeOrADeviceIsRefusedWithoutBeingRead) {
  const QString pipeLanguage = pathOf(QStringLiteral("Pipe.dat"));
  // Opening a FIFO for reading would block until a writer came; the test expects a refusal without
  // any wait.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipeLanguage).constData(), 0600), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(pathOf(QStringLiteral("Pip_hlp.dat"))).constData(), 0600), 0);
  const QString zeroLanguage = pathOf(QStringLiteral("Zero.dat"));
  // Symbolic links to /dev/zero, a read of which never reaches an end.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLanguage));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pathOf(QStringLiteral("Zer_hlp.dat"))));
  // A file of many megabytes is no language file either: refused unread.
  const QString huge = pathOf(QStringLiteral("Huge.dat"));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse, so it takes no room on the drive, but it reports a size of 1 GiB.
    ASSERT_TRUE(file.resize(qint64{1} << 30));
  }
  struct Case {
    const char* what;
    QString path;
    const char* why;
  };
  const Case cases[] = {
      {"a pipe", pipeLanguage, "pipe"},
      {"/dev/zero", zeroLanguage, "device"},
      {"a gigabyte", huge, "far more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program_.LanguagePaths[1] = c.path;
    program_.Texts[17] = QStringLiteral("still here");
    program_.HelpTexts[10] = QStringLiteral("old help");

    const TextFileResult language = LoadLanguageFile(program_, settings_, 1, TextFileKind::Language, kLastText);
    EXPECT_FALSE(language);
    EXPECT_EQ(language.message, QStringLiteral("Bad or Corrupted language file..."));
    EXPECT_TRUE(language.detail.contains(c.path)) << language.detail.toStdString();
    // The detail must also say why the file was refused, not only which file.
    EXPECT_TRUE(language.detail.contains(QLatin1String(c.why))) << language.detail.toStdString();
    EXPECT_EQ(program_.Texts[17], QStringLiteral("still here"));

    // Skipped for the huge file because no Hug_hlp.dat exists, so its help load would fail as a
    // missing file without the "far more than" reason.
    if (c.path != huge) {
      const TextFileResult help = LoadLanguageFile(program_, settings_, 1, TextFileKind::Help, kLastHelp);
      EXPECT_FALSE(help);
      EXPECT_TRUE(help.detail.contains(HelpFilePath(c.path))) << help.detail.toStdString();
      EXPECT_TRUE(help.detail.contains(QLatin1String(c.why))) << help.detail.toStdString();
      EXPECT_EQ(program_.HelpTexts[10], QStringLiteral("old help"));
    }

    program_.LanguagePaths[2] = QStringLiteral("/old/Dansk.dat");
    const TextFileResult checked = CheckLanguageFile(program_, c.path, 2);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(checked.detail.contains(QLatin1String(c.why))) << checked.detail.toStdString();
    EXPECT_EQ(program_.LanguagePaths[2], QStringLiteral("/old/Dansk.dat"));
  }
  // None of the refused loads may have stored a current language.
  EXPECT_FALSE(settings_.contains(QStringLiteral("CurrentLanguage")));
}

}  // namespace
}  // namespace hvx
