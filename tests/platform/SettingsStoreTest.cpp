#include "platform/SettingsStore.h"

#include "support/TempSettings.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(SettingsStore, SectionIsMatchedWithoutRegardToCase) {
  test::TempSettings temp;
  {
    SettingsStore store;
    store.setValue(QStringLiteral("data"), QStringLiteral("DataFileLoc"), QStringLiteral("/p/a.x16"));
  }
  SettingsStore store;
  EXPECT_EQ(store.value(QStringLiteral("Data"), QStringLiteral("DataFileLoc")), "/p/a.x16");
  // Writing under the other spelling updates the same entry.
  store.setValue(QStringLiteral("Data"), QStringLiteral("DataFileLoc"), QStringLiteral("/p/b.x16"));
  EXPECT_EQ(store.value(QStringLiteral("DATA"), QStringLiteral("DataFileLoc")), "/p/b.x16");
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
  EXPECT_FALSE(store.contains(QStringLiteral("Data"), QStringLiteral("ComPortUsing")));
  EXPECT_EQ(store.get(QStringLiteral("ComPortUsing"), QStringLiteral("1")), "1");
  EXPECT_EQ(store.get(QStringLiteral("Author")), QString());
}

}  // namespace
}  // namespace hvx
