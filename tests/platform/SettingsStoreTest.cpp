#include "platform/SettingsStore.h"

#include "platform/WriteFailure.h"
#include "support/SpecialFiles.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace hvx {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What a store told through its reporter.
struct Told {
  std::vector<SettingsFileProblem> problems;
  SettingsStore::ProblemReporter reporter() {
    return [this](const SettingsFileProblem& problem) { problems.push_back(problem); };
  }
};

// Every key goes into the section "Data". An earlier version wrote the
// project path into "data": a user's file may hold keys there, read where
// "Data" lacks them and overridden by the next write.
TEST(SettingsStore, KeysLiveInDataAndAnEarlierLowerCaseSectionIsStillRead) {
  test::TempSettings temp;
  const QString ini = SettingsStore::defaultFilePath();
  writeFile(ini,
            "[Data]\nAuthor=someone\nComPortUsing=2\n"
            "[data]\nDataFileLoc=/p/old.x16\nComPortUsing=4\n");
  SettingsStore store;
  EXPECT_EQ(store.get(QStringLiteral("DataFileLoc")), "/p/old.x16");
  EXPECT_TRUE(store.contains(QStringLiteral("DataFileLoc")));
  // The program's own section wins where both hold a key.
  EXPECT_EQ(store.get(QStringLiteral("ComPortUsing")), "2");
  EXPECT_FALSE(store.contains(QStringLiteral("File1")));

  store.set(QStringLiteral("DataFileLoc"), QStringLiteral("/p/new.x16"));
  EXPECT_EQ(store.get(QStringLiteral("DataFileLoc")), "/p/new.x16");
  const QSettings raw(ini, QSettings::IniFormat);
  EXPECT_EQ(raw.value(QStringLiteral("Data/DataFileLoc")).toString(), "/p/new.x16");
  // Other spellings are no section of the program's.
  writeFile(temp.path() + QStringLiteral("/other.ini"), "[DATA]\nDataFileLoc=/p/upper.x16\n");
  const SettingsStore other(temp.path() + QStringLiteral("/other.ini"));
  EXPECT_FALSE(other.contains(QStringLiteral("DataFileLoc")));
}

TEST(SettingsStore, FileLandsUnderXdgConfigHome) {
  test::TempSettings temp;
  SettingsStore store;
  store.set(QStringLiteral("Author"), QStringLiteral("x"));
  const QFileInfo file(store.filePath());
  EXPECT_EQ(file.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
  EXPECT_EQ(file.fileName(), "HVX 20_HVX 21.ini");
  EXPECT_TRUE(file.exists());
}

TEST(SettingsStore, MissingKeyYieldsItsDefault) {
  test::TempSettings temp;
  SettingsStore store;
  EXPECT_FALSE(store.contains(QStringLiteral("ComPortUsing")));
  EXPECT_EQ(store.get(QStringLiteral("ComPortUsing"), QStringLiteral("1")), "1");
  EXPECT_EQ(store.get(QStringLiteral("Author")), QString());
}

// Where the settings cannot be written, the program says so once, with the
// reason and the file, and goes on with what it set for the rest of the run.
// The node in the file's place is never opened (a pipe would wait for a
// writer for ever) and stays as it was.
TEST(SettingsStoreProblems, SettingsThatCannotBeKeptAreToldOnceWithReasonAndFile) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  const QString folderInPlace = folder.filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(folder.mkdir(QStringLiteral("folder.ini")));
  writeFile(folderInPlace + QStringLiteral("/inside.txt"), "kept");
  const QString pipe = folder.filePath(QStringLiteral("pipe.ini"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString device = test::characterDevice(folder.filePath(QStringLiteral("device.ini")));
  const QString plain = folder.filePath(QStringLiteral("plain"));
  writeFile(plain, "x");
  const QString zero = folder.filePath(QStringLiteral("zero.ini"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  // A gigabyte that takes no room on the drive: neither read nor replaced.
  const QString huge = folder.filePath(QStringLiteral("huge.ini"));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64{1} << 30));
  }
  struct Case {
    const char* what;
    QString path;
    WriteFailureReason reason;
    const char* inDetail;
    char kind;  // what the path holds afterwards
  };
  const Case cases[] = {
      {"a folder in the file's place", folderInPlace, WriteFailureReason::NotAFile, "folder", 'd'},
      {"a pipe in the file's place", pipe, WriteFailureReason::NotAFile, "pipe", 'p'},
      {"a device in the file's place", device, WriteFailureReason::NotAFile, "device", 'c'},
      {"a link to /dev/zero in the file's place", zero, WriteFailureReason::NotAFile, "device", '?'},
      {"a gigabyte in the file's place", huge, WriteFailureReason::Other, "far more than any settings file",
       'f'},
      // As for root too: /sys takes no new files, and no folder in it.
      {"a folder that takes no files", QStringLiteral("/sys/hvx.ini"), WriteFailureReason::WriteProtected, "",
       '?'},
      {"a folder that cannot be made", QStringLiteral("/sys/hvx-config/hvx.ini"),
       WriteFailureReason::FolderMissing, std::strerror(ENOENT), '?'},
      {"a file where the folder should be", plain + QStringLiteral("/hvx.ini"),
       WriteFailureReason::FolderMissing, std::strerror(ENOTDIR), '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsStore store(c.path);
    store.set(QStringLiteral("Author"), QStringLiteral("hvx-config"));
    Told told;
    // Met before anyone listened: told when the reporter comes.
    store.setProblemReporter(told.reporter());
    store.set(QStringLiteral("File1"), QStringLiteral("/p/a.x16"));
    store.set(QStringLiteral("ComPortUsing"), QStringLiteral("2"));
    ASSERT_EQ(told.problems.size(), 1u);
    EXPECT_EQ(told.problems[0].fault, SettingsFileFault::NotKept);
    EXPECT_EQ(told.problems[0].reason, c.reason);
    const QString detail = told.problems[0].detail;
    EXPECT_TRUE(detail.startsWith(c.path)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QLatin1String(c.inDetail))) << detail.toStdString();
    // What the program set holds for the rest of the run.
    EXPECT_EQ(store.get(QStringLiteral("File1")), "/p/a.x16");
    EXPECT_EQ(store.get(QStringLiteral("ComPortUsing"), QStringLiteral("1")), "2");
    EXPECT_EQ(test::nodeKind(c.path), c.kind);
  }
  EXPECT_EQ(fileBytes(folderInPlace + QStringLiteral("/inside.txt")), "kept");
  EXPECT_EQ(fileBytes(plain), "x");
  EXPECT_EQ(QFileInfo(huge).size(), qint64{1} << 30);
}

// A drive that fills up while the settings are written: the store finds out
// after the write, tells it at once and once, and the old file stays whole.
TEST(SettingsStoreProblems, AWriteThatFailsIsToldAtOnceWithTheReasonOfTheFailingWrite) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hvx.ini"));
  {
    SettingsStore store(path);
    store.set(QStringLiteral("Author"), QStringLiteral("hvx-config"));
  }
  const QByteArray before = fileBytes(path);
  SettingsStore store(path);
  Told told;
  store.setProblemReporter(told.reporter());
  EXPECT_TRUE(told.problems.empty());
  {
    const test::FileSizeLimit limit(8);
    store.set(QStringLiteral("DataFileLoc"), QStringLiteral("/home/u/projects/house.x16"));
    store.set(QStringLiteral("File1"), QStringLiteral("/home/u/projects/house.x16"));
  }
  ASSERT_EQ(told.problems.size(), 1u);
  EXPECT_EQ(told.problems[0].fault, SettingsFileFault::NotKept);
  // Too large a file is none of the common reasons; the detail says it.
  EXPECT_EQ(told.problems[0].reason, WriteFailureReason::Other);
  EXPECT_EQ(told.problems[0].detail,
            path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_EQ(fileBytes(path), before);
}

// A settings file that holds what is no settings text would be replaced by
// the next write, and what could not be read in it lost. It is set aside
// whole under a name that says so; the program's settings that could be
// read go on in a new file. Told once.
TEST(SettingsStoreProblems, AFileThatCannotBeReadIsSetAsideAndWhatCouldBeReadIsKept) {
  QByteArray binary;
  for (int i = 0; i < 2000; ++i) {
    binary.append(static_cast<char>((i * 37) % 256));
  }
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* author;  // what "Author" reads afterwards
    const char* dataFileLoc;
  };
  const Case cases[] = {
      {"lines that are no key", "garbage line\n[Data]\nAuthor=someone\nDataFileLoc=/p/a.x16\n", "someone",
       "/p/a.x16"},
      {"a section that never closes", "[Data\nAuthor=someone\n", "someone", ""},
      {"binary content", binary, "", ""},
      {"the earlier lower-case section", "[data]\nDataFileLoc=/p/old.x16\nno key here\n", "", "/p/old.x16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempSettings temp;
    const QString path = SettingsStore::defaultFilePath();
    const QString aside = path + QStringLiteral(".damaged");
    writeFile(path, c.bytes);
    writeFile(aside, "an older copy");
    SettingsStore store;
    Told told;
    store.setProblemReporter(told.reporter());
    EXPECT_TRUE(told.problems.empty());

    store.setAsideUnreadableFile();
    store.setAsideUnreadableFile();
    store.set(QStringLiteral("ComPortUsing"), QStringLiteral("3"));

    EXPECT_EQ(fileBytes(aside), c.bytes);
    ASSERT_EQ(told.problems.size(), 1u);
    EXPECT_EQ(told.problems[0].fault, SettingsFileFault::Unreadable);
    EXPECT_EQ(told.problems[0].reason, WriteFailureReason::Other);
    EXPECT_TRUE(told.problems[0].detail.startsWith(path)) << told.problems[0].detail.toStdString();
    EXPECT_TRUE(told.problems[0].detail.contains(aside)) << told.problems[0].detail.toStdString();
    // The new file is one the store reads whole, everything in "Data".
    const QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.status(), QSettings::NoError);
    EXPECT_EQ(raw.childGroups(), QStringList{QStringLiteral("Data")});
    EXPECT_EQ(raw.value(QStringLiteral("Data/Author")).toString(), c.author);
    EXPECT_EQ(raw.value(QStringLiteral("Data/DataFileLoc")).toString(), c.dataFileLoc);
    EXPECT_EQ(raw.value(QStringLiteral("Data/ComPortUsing")).toString(), "3");
  }
}

// A file the store reads whole, comments and all, is left alone.
TEST(SettingsStoreProblems, AReadableFileIsNotSetAside) {
  test::TempSettings temp;
  const QString path = SettingsStore::defaultFilePath();
  const QByteArray bytes = "; the user's note\n[Data]\nAuthor=someone\n\n[General]\nOther=1\n";
  writeFile(path, bytes);
  SettingsStore store;
  Told told;
  store.setProblemReporter(told.reporter());
  store.setAsideUnreadableFile();
  EXPECT_EQ(fileBytes(path), bytes);
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged")));
  EXPECT_EQ(store.get(QStringLiteral("Author")), "someone");
  EXPECT_TRUE(told.problems.empty());
}

}  // namespace
}  // namespace hvx
