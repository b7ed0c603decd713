#include "platform/SettingsStore.h"

#include "support/TempSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace hvx {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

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

}  // namespace
}  // namespace hvx
