/*
 * Checks how LoadProgramSettings turns the stored keys of an installation in kFolder into a
 * ProgramState, and when it resets them. Each test writes keys through store(), which marks the
 * file so that fileBytes() shows whether the load wrote anything. It then loads with a fresh
 * SettingsStore and compares both the state and the file. The load resets, and returns true, when
 * Startup names another folder, Author is empty or absent, or RevisionLevel is absent or not
 * Version 1.20. A reset rewrites every key with defaults but keeps the port, while slots and ports
 * out of range become 1 in memory without a write.
 */
#include "app/ProgramSettings.h"
#include "platform/SettingsStore.h"
#include "support/TempSettings.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>

namespace hvx {
namespace {

// An installed program's folder.
const QString kFolder = QStringLiteral("/opt/hvx");

using StoredKeys = std::map<QString, std::optional<QString>>;  // nullopt: key absent

// Settings an earlier run of this installation left, with the user's own
// choices in them (a custom language in slot 1, recent files, port 3).
StoredKeys matchingKeys() {
  // Together these pass every reset check (Startup is kFolder, Author is not empty, RevisionLevel
  // is Version 1.20), so loading them unchanged resets nothing and the user's choices show
  // through.
  return {
      {QStringLiteral("RevisionLevel"), QStringLiteral("Version 1.20")},
      {QStringLiteral("CurrentLanguage"), QStringLiteral("2")},
      {QStringLiteral("DataFileLoc"), QStringLiteral("/home/u/projects/house.x16")},
      {QStringLiteral("File1"), QStringLiteral("/home/u/projects/house.x16")},
      {QStringLiteral("File2"), QStringLiteral("/home/u/projects/barn.x16")},
      {QStringLiteral("File3"), QString()},
      {QStringLiteral("File4"), QString()},
      {QStringLiteral("LanguageFile#0"), QStringLiteral("/opt/hvx/Language/English.dat")},
      {QStringLiteral("LanguageFile#1"), QStringLiteral("/home/u/lang/Custom.dat")},
      {QStringLiteral("LanguageFile#2"), QStringLiteral("/opt/hvx/Language/Dansk.dat")},
      {QStringLiteral("Language0"), QStringLiteral("English")},
      {QStringLiteral("Language1"), QStringLiteral("Custom")},
      {QStringLiteral("Language2"), QStringLiteral("Dansk")},
      {QStringLiteral("ComPortUsing"), QStringLiteral("3")},
      {QStringLiteral("Startup"), kFolder},
      {QStringLiteral("Author"), QStringLiteral("someone")},
  };
}

class ProgramSettingsTest : public ::testing::Test {
 protected:
  // Stores the keys, then marks the file with a comment line: the settings
  // store drops comments whenever it writes the file, so an unchanged file
  // proves that nothing was written.
  void store(const StoredKeys& keys) {
    {
      // The store is closed at the end of this block, before the file is read back and rewritten
      // with the marker.
      SettingsStore settings;
      for (const auto& [name, value] : keys) {
        // A nullopt value leaves the key out of the file, while an empty QString is still stored;
        // NoAuthor and EmptyAuthor differ only in this.
        if (value) {
          settings.set(name, *value);
        }
      }
    }
    QFile file(SettingsStore::defaultFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    // Truncating and writing the marker first keeps every stored key and puts the comment at the
    // top, so a load that writes anything drops it and the bytes differ.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("; untouched unless the program writes\n" + written);
  }

  static QByteArray fileBytes() {
    QFile file(SettingsStore::defaultFilePath());
    // A missing or unreadable file gives empty bytes rather than a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Where the projects of a program in kFolder go: the user's own folder.
  QString userData() const { return temp_.projectsPath(); }

  test::TempSettings temp_;
  // A fresh state for each test, though the case loop in
  // TheOldDefaultDataFolderBesideTheProgramGivesWay reuses it across its cases.
  ProgramState program_;
};

struct ResetCase {
  const char* name;
  StoredKeys changes;
  bool reset;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class ResetRule : public ProgramSettingsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetRule, ResetsOnlyForAnotherFolderNoAuthorOrAnotherRevision) {
  StoredKeys keys = matchingKeys();
  // Assignment through operator[] replaces a key's value or, with nullopt, marks it absent, so
  // each case changes only the keys it names.
  for (const auto& [name, value] : GetParam().changes) {
    keys[name] = value;
  }
  store(keys);
  const QByteArray before = fileBytes();

  SettingsStore settings;
  EXPECT_EQ(LoadProgramSettings(program_, settings, kFolder), GetParam().reset);

  if (!GetParam().reset) {
    EXPECT_EQ(fileBytes(), before) << "no key may be written when the settings match";
    // The stored numbers come through as they are: CurrentLanguage "2" gives slot 2 and
    // ComPortUsing "3" gives port 3.
    EXPECT_EQ(program_.CurLanguage, 2);
    EXPECT_EQ(program_.ComPort, 3);
    EXPECT_EQ(program_.ProjectPath, QStringLiteral("/home/u/projects/house.x16"));
    EXPECT_EQ(program_.RecentFiles[0], QStringLiteral("/home/u/projects/house.x16"));
    EXPECT_EQ(program_.RecentFiles[1], QStringLiteral("/home/u/projects/barn.x16"));
    EXPECT_EQ(program_.LanguagePaths[1], QStringLiteral("/home/u/lang/Custom.dat"));
    EXPECT_EQ(program_.LanguageNames[1], QStringLiteral("Custom"));
    return;
  }
  // The program state after a reset.
  EXPECT_EQ(program_.CurLanguage, 1);
  EXPECT_EQ(program_.ComPort, 3) << "the port survives a reset";
  EXPECT_EQ(program_.ProjectPath, userData() + QStringLiteral("/*"));
  EXPECT_TRUE(QFileInfo(userData()).isDir()) << "the user's projects folder is made when first asked for";
  for (const QString& recent : program_.RecentFiles) {
    EXPECT_TRUE(recent.isEmpty());
  }
  EXPECT_EQ(program_.LanguagePaths[0], QStringLiteral("/opt/hvx/Language/English.dat"));
  // Slot 1 goes back to Deutsch.dat in the program's Language folder, so the user's custom
  // language is dropped; slots 0 and 2 already held the defaults.
  EXPECT_EQ(program_.LanguagePaths[1], QStringLiteral("/opt/hvx/Language/Deutsch.dat"));
  EXPECT_EQ(program_.LanguagePaths[2], QStringLiteral("/opt/hvx/Language/Dansk.dat"));
  EXPECT_EQ(program_.LanguageNames[0], QStringLiteral("English"));
  EXPECT_EQ(program_.LanguageNames[1], QStringLiteral("Deutsch"));
  EXPECT_EQ(program_.LanguageNames[2], QStringLiteral("Dansk"));

  // What the next start reads.
  const std::map<QString, QString> expected = {
      {QStringLiteral("RevisionLevel"), QStringLiteral("Version 1.20")},
      {QStringLiteral("CurrentLanguage"), QStringLiteral("1")},
      {QStringLiteral("DataFileLoc"), userData() + QStringLiteral("/*.x16")},
      {QStringLiteral("File1"), QString()},
      {QStringLiteral("File2"), QString()},
      {QStringLiteral("File3"), QString()},
      {QStringLiteral("File4"), QString()},
      {QStringLiteral("LanguageFile#0"), QStringLiteral("/opt/hvx/Language/English.dat")},
      {QStringLiteral("LanguageFile#1"), QStringLiteral("/opt/hvx/Language/Deutsch.dat")},
      {QStringLiteral("LanguageFile#2"), QStringLiteral("/opt/hvx/Language/Dansk.dat")},
      {QStringLiteral("Language0"), QStringLiteral("English")},
      {QStringLiteral("Language1"), QStringLiteral("Deutsch")},
      {QStringLiteral("Language2"), QStringLiteral("Dansk")},
      {QStringLiteral("ComPortUsing"), QStringLiteral("3")},
      {QStringLiteral("Startup"), kFolder},
  };
  // A new store reads the rewritten file as the next start would.
  SettingsStore reread;
  for (const auto& [name, value] : expected) {
    EXPECT_TRUE(reread.contains(name)) << name.toStdString();
    EXPECT_EQ(reread.get(name), value) << name.toStdString();
  }
  // Author is left out of the expected map because only its being non-empty is checked.
  EXPECT_FALSE(reread.get(QStringLiteral("Author")).isEmpty());

  // The reset marks the settings as this installation's: the next start
  // leaves them alone.
  const QByteArray afterReset = fileBytes();
  ProgramState nextRun;
  // The rewritten Startup, RevisionLevel and Author pass the checks, so this second load returns
  // false and the file keeps its bytes.
  EXPECT_FALSE(LoadProgramSettings(nextRun, reread, kFolder));
  EXPECT_EQ(fileBytes(), afterReset);
}

// A missing Startup counts as this folder, but a missing RevisionLevel or Author resets; each test
// is named after its case.
INSTANTIATE_TEST_SUITE_P(
    StoredKeys, ResetRule,
    ::testing::Values(
        ResetCase{"AllMatching", {}, false},
        ResetCase{"MovedFolder", {{QStringLiteral("Startup"), QStringLiteral("/usr/old/hvx")}}, true},
        ResetCase{"StartupMissingCountsAsThisFolder", {{QStringLiteral("Startup"), std::nullopt}}, false},
        ResetCase{"EmptyAuthor", {{QStringLiteral("Author"), QString()}}, true},
        ResetCase{"NoAuthor", {{QStringLiteral("Author"), std::nullopt}}, true},
        ResetCase{"OldRevision", {{QStringLiteral("RevisionLevel"), QStringLiteral("Version 1.10")}}, true},
        ResetCase{"NoRevision", {{QStringLiteral("RevisionLevel"), std::nullopt}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With no stored keys the load resets to slot 1 and port 1, and writes the Startup and
// RevisionLevel that keep the next load from resetting.
TEST_F(ProgramSettingsTest, FirstStartWithNoSettingsResetsAndWritesEveryKey) {
  SettingsStore settings;
  EXPECT_TRUE(LoadProgramSettings(program_, settings, kFolder));
  EXPECT_EQ(program_.CurLanguage, 1);
  EXPECT_EQ(program_.ComPort, 1);
  EXPECT_EQ(settings.get(QStringLiteral("ComPortUsing")), QStringLiteral("1"));
  EXPECT_EQ(settings.get(QStringLiteral("Startup")), kFolder);
  EXPECT_EQ(settings.get(QStringLiteral("RevisionLevel")), QStringLiteral("Version 1.20"));
}

// An earlier version's default project folder beside the program (a build
// tree's Data/) gives way to the user's projects folder; a project the user
// saved there keeps its path.
TEST_F(ProgramSettingsTest, TheOldDefaultDataFolderBesideTheProgramGivesWay) {
  struct Case {
    const char* what;
    QString stored;
    QString expected;
  };
  const Case cases[] = {
      {"the old default", kFolder + QStringLiteral("/Data/*.x16"), userData() + QStringLiteral("/*.x16")},
      {"a project saved there", kFolder + QStringLiteral("/Data/plant.x16"),
       kFolder + QStringLiteral("/Data/plant.x16")},
      {"a folder of the user's", QStringLiteral("/home/u/projects/*.x16"),
       QStringLiteral("/home/u/projects/*.x16")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoredKeys keys = matchingKeys();
    keys[QStringLiteral("DataFileLoc")] = c.stored;
    store(keys);
    SettingsStore settings;
    EXPECT_FALSE(LoadProgramSettings(program_, settings, kFolder)) << "no reset";
    // The replaced value is in the file, since a fresh store reads it, yet the load still counts
    // as no reset.
    EXPECT_EQ(SettingsStore().get(QStringLiteral("DataFileLoc")), c.expected);
    EXPECT_EQ(program_.CurLanguage, 2) << "the other settings stay";
  }
}

struct RepairCase {
  const char* name;
  QString currentLanguage;
  QString comPort;
  int expectedLanguage;
  int expectedPort;
};
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class StoredNumberRepair : public ProgramSettingsTest, public ::testing::WithParamInterface<RepairCase> {};

// The cases show valid slots running 0 to 2 and valid ports 1 to 4. A slot of 3 or 256 and a port
// of 0 or 5 become 1, as do negatives, words and empty values. Each number is repaired on its own,
// so PortZero keeps slot 2.
TEST_P(StoredNumberRepair, OutOfRangeSlotOrPortBecomesOneInMemoryOnly) {
  StoredKeys keys = matchingKeys();
  keys[QStringLiteral("CurrentLanguage")] = GetParam().currentLanguage;
  keys[QStringLiteral("ComPortUsing")] = GetParam().comPort;
  store(keys);
  const QByteArray before = fileBytes();

  SettingsStore settings;
  EXPECT_FALSE(LoadProgramSettings(program_, settings, kFolder));
  EXPECT_EQ(program_.CurLanguage, GetParam().expectedLanguage);
  EXPECT_EQ(program_.ComPort, GetParam().expectedPort);
  // The repaired numbers stay out of the file.
  EXPECT_EQ(fileBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredNumberRepair,
    ::testing::Values(RepairCase{"InRange", QStringLiteral("0"), QStringLiteral("4"), 0, 4},
                      RepairCase{"SlotThree", QStringLiteral("3"), QStringLiteral("1"), 1, 1},
                      RepairCase{"Negative", QStringLiteral("-1"), QStringLiteral("-2"), 1, 1},
                      RepairCase{"TooLarge", QStringLiteral("256"), QStringLiteral("5"), 1, 1},
                      RepairCase{"PortZero", QStringLiteral("2"), QStringLiteral("0"), 2, 1},
                      RepairCase{"NotNumbers", QStringLiteral("two"), QStringLiteral("COM3"), 1, 1},
                      RepairCase{"Empty", QString(), QString(), 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a repair without a reset, a reset writes the repaired value: port 9 is stored as 1,
// whereas an in-range port survives a reset as itself.
TEST_F(ProgramSettingsTest, AResetWritesTheRepairedPort) {
  StoredKeys keys = matchingKeys();
  keys[QStringLiteral("ComPortUsing")] = QStringLiteral("9");
  keys[QStringLiteral("Author")] = QString();
  store(keys);

  SettingsStore settings;
  EXPECT_TRUE(LoadProgramSettings(program_, settings, kFolder));
  EXPECT_EQ(settings.get(QStringLiteral("ComPortUsing")), QStringLiteral("1"));
}

}  // namespace
}  // namespace hvx
