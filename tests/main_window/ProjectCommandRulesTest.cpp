/*
 * Checks the rules behind the main window's project commands without building a window. The rules
 * covered are how the four-slot recent list rotates and is stored under File1 to File4, how a menu
 * entry's caption and enabled state follow from a path, how the eight-byte programming stamp
 * becomes the date text, which command-line argument counts as a project file, and how the window
 * caption is formed. Each test calls the rule functions directly, mostly through tables of cases.
 */
#include "main_window/ProjectCommandRules.h"

#include "model/GeneralSettings.h"
#include "platform/SettingsStore.h"
#include "support/TempSettings.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace hvx {
namespace {

// Four distinct listed paths, A to D, fill the list. N appears in none of them, so it shows what
// happens to a path not yet listed.
const QString A = QStringLiteral("/data/a.x16");
const QString B = QStringLiteral("/data/b.x16");
const QString C = QStringLiteral("/data/c.x16");
const QString D = QStringLiteral("/data/d.x16");
const QString N = QStringLiteral("/data/new.x16");

TEST(RecentFiles, RotationPutsTheNewPathFirst) {
  const RecentFileList list = {A, B, C, D};
  struct Case {
    QString ny;
    RecentFileList expected;
  };
  // A path already listed moves to the front, and the entries that stood before it shift down one
  // place. A new path pushes out the last entry, D.
  const Case cases[] = {
      {A, {A, B, C, D}},
      {B, {B, A, C, D}},
      {C, {C, A, B, D}},
      {D, {D, A, B, C}},
      {N, {N, A, B, C}},
      // Letter case counts: this is another file.
      {QStringLiteral("/data/A.x16"), {QStringLiteral("/data/A.x16"), A, B, C}},
  };
  // The failure message names the path that was rotated in, so a failing case can be told apart
  // from the others.
  for (const Case& c : cases) {
    EXPECT_EQ(rotateRecentFiles(list, c.ny), c.expected) << c.ny.toStdString();
  }
}

TEST(RecentFiles, AnEmptyListFillsFromTheTop) {
  RecentFileList list;
  // Each rotation puts the new path first. After A and then B the order is B, A.
  list = rotateRecentFiles(list, A);
  list = rotateRecentFiles(list, B);
  // The list starting empty still comes back with four slots, and the unfilled slots are empty
  // strings.
  EXPECT_EQ(list, (RecentFileList{B, A, QString(), QString()}));
}

TEST(RecentFiles, StoredUnderFile1ToFile4) {
  test::TempSettings temp;
  SettingsStore settings;
  // The empty third entry is still stored. Reading File3 with a default of "missing" gives an
  // empty string, not the default.
  storeRecentFiles(settings, {A, B, QString(), D});
  EXPECT_EQ(settings.get(QStringLiteral("File1")), A);
  EXPECT_EQ(settings.get(QStringLiteral("File2")), B);
  EXPECT_EQ(settings.get(QStringLiteral("File3"), QStringLiteral("missing")), QString());
  EXPECT_EQ(settings.get(QStringLiteral("File4")), D);
}

TEST(RecentFiles, MenuEntries) {
  struct Case {
    int k;
    QString path;
    QString caption;
    bool enabled;
  };
  // The caption is the 1-based number, a space and the file name after the last slash or
  // backslash. In these cases a path of four characters or more is enabled and one of three or
  // fewer is not, so "abc" and "/ab" are off and "abcd" is on.
  const Case cases[] = {
      {1, QStringLiteral("/home/u/Plant.x16"), QStringLiteral("1 Plant.x16"), true},
      {2, QStringLiteral("C:\\Data\\Plant.x16"), QStringLiteral("2 Plant.x16"), true},
      {3, QStringLiteral("abc"), QStringLiteral("3 abc"), false},
      {4, QString(), QStringLiteral("4 "), false},
      {1, QStringLiteral("abcd"), QStringLiteral("1 abcd"), true},
      // Three characters with a separator are still no file.
      {2, QStringLiteral("/ab"), QStringLiteral("2 /ab"), false},
  };
  for (const Case& c : cases) {
    const RecentFileEntry entry = recentFileEntry(c.k, c.path);
    EXPECT_EQ(entry.caption, c.caption) << c.path.toStdString();
    EXPECT_EQ(entry.enabled, c.enabled) << c.path.toStdString();
  }
}

class ProgrammingDate : public ::testing::Test {
 protected:
  ProgrammingDate() {
    // A fixed clock keeps the project's own stamp constant until a test overwrites it.
    NewProject_Defaults(project, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    program.Texts[186] = QStringLiteral("Last programmed:");
    program.Texts[264] = QStringLiteral("Date");
    program.Texts[267] = QStringLiteral("Time");
  }
  // Copies the eight bytes into GeneralSettings starting at offset gs::ProgStamp, over the stamp
  // the project already has.
  void stamp(std::array<uint8_t, 8> bytes) {
    std::copy(bytes.begin(), bytes.end(), project.GeneralSettings.begin() + gs::ProgStamp);
  }
  Project project;
  ProgramState program;
};

TEST_F(ProgrammingDate, BcdStampReadsAsDateAndTime) {
  // hour, minute, day, weekday, month, century, year, second
  stamp({0x14, 0x05, 0x29, 0x03, 0x09, 0x20, 0x04, 0x33});
  // Each byte is printed as its two hex digits. So 0x20 then 0x04 give the year 2004, and 0x33
  // gives second 33; the weekday byte never appears in the text.
  EXPECT_EQ(programmingDateText(project, program),
            QStringLiteral("Last programmed:\nDate 2004.09.29\nTime 14:05.33"));
}

TEST_F(ProgrammingDate, EveryByteShowsTwoDigits) {
  // Bytes that are not decimal digits are still printed as two hex digits: month 0x0A shows as 0A
  // and year 0xFF as FF. A zero byte shows as 00.
  stamp({0x00, 0x00, 0x01, 0x00, 0x0A, 0x20, 0xFF, 0x07});
  EXPECT_EQ(programmingDateText(project, program),
            QStringLiteral("Last programmed:\nDate 20FF.0A.01\nTime 00:00.07"));
}

TEST_F(ProgrammingDate, ANewProjectShowsItsOwnStamp) {
  // NewProject_Defaults stamps the project with the time its clock function returns, and
  // programmingDateText shows that time.
  NewProject_Defaults(project, [] { return QDateTime(QDate(2031, 12, 5), QTime(8, 9, 10)); });
  EXPECT_TRUE(programmingDateText(project, program).endsWith(QStringLiteral("2031.12.05\nTime 08:09.10")));
}

TEST(CommandLine, PicksTheArgumentThatNamesAProjectFile) {
  struct Case {
    QStringList arguments;
    std::optional<QString> expected;
  };
  // The first argument ending in .x16 or .x15, in either letter case, is chosen. Options before it
  // are skipped, and a bare "x16" without a dot does not count.
  const Case cases[] = {
      {{}, std::nullopt},
      {{QStringLiteral("-v"), QStringLiteral("/h/u/house.x16")}, QStringLiteral("/h/u/house.x16")},
      {{QStringLiteral("/h/My Projects/Old.X15")}, QStringLiteral("/h/My Projects/Old.X15")},
      {{QStringLiteral("HOUSE.X16"), QStringLiteral("b.x16")}, QStringLiteral("HOUSE.X16")},
      {{QStringLiteral("notes.txt"), QStringLiteral("x16")}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Arguments are joined with '|' in the failure message to show which list failed.
    EXPECT_EQ(projectFileFromArguments(c.arguments), c.expected)
        << c.arguments.join(QLatin1Char('|')).toStdString();
  }
}

TEST(Caption, TitleInBrackets) {
  // The title keeps its file name as given, inside square brackets after the fixed program name.
  EXPECT_EQ(projectWindowCaption(QStringLiteral("New.x16")), QStringLiteral("HVX 20/HVX 21 [New.x16]"));
}

}  // namespace
}  // namespace hvx
