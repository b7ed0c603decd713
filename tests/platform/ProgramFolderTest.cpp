#include "platform/ProgramFolder.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace hvx {
namespace {

TEST(ProgramFolder, ClassicRelativePathsUseSlashes) {
  EXPECT_EQ(programPath(QStringLiteral("/opt/hvx"), QStringLiteral("\\oem\\user.oem")),
            "/opt/hvx/oem/user.oem");
  EXPECT_EQ(programPath(QStringLiteral("/opt/hvx"), QStringLiteral("Language/English.dat")),
            "/opt/hvx/Language/English.dat");
}

// The program's files beside the program file (the build tree), in the
// installed layout, or nowhere.
TEST(ProgramFolder, FoundBesideTheProgramOrInTheInstalledLayout) {
  QTemporaryDir prefix;
  const QString bin = prefix.filePath(QStringLiteral("bin"));
  const QString installed = installedFilesFolder(bin);
  ASSERT_TRUE(QDir().mkpath(bin));
  EXPECT_FALSE(installed.startsWith(bin + QLatin1Char('/'))) << installed.toStdString();

  EXPECT_EQ(programFolderOf(bin), bin) << "nothing found: beside the program";
  ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/Language")));
  EXPECT_EQ(programFolderOf(bin), installed);
  ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Language")));
  EXPECT_EQ(programFolderOf(bin), bin) << "the files beside the program come first";
}

class DataFolderTest : public ::testing::Test {
 protected:
  QString userData() const { return temp_.dataPath() + QStringLiteral("/hvx-config/Data"); }

  test::TempSettings temp_;
  QTemporaryDir program_;
};

TEST_F(DataFolderTest, TheProgramsOwnWhereTheUserMayWriteInIt) {
  ASSERT_TRUE(QDir(program_.path()).mkdir(QStringLiteral("Data")));
  EXPECT_EQ(dataFolder(program_.path()), program_.filePath(QStringLiteral("Data")));
  EXPECT_FALSE(QFileInfo::exists(userData()));
}

TEST_F(DataFolderTest, TheUsersOwnMadeOnFirstUseWhereTheProgramHasNone) {
  ASSERT_FALSE(QFileInfo::exists(userData()));
  EXPECT_EQ(dataFolder(program_.path()), userData());
  EXPECT_TRUE(QFileInfo(userData()).isDir());
  EXPECT_FALSE(QFileInfo::exists(program_.filePath(QStringLiteral("Data"))))
      << "nothing is made in the program's folder";
}

TEST_F(DataFolderTest, TheUsersOwnWhereTheProgramsIsWriteProtected) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write into any folder";
  }
  const QString data = program_.filePath(QStringLiteral("Data"));
  ASSERT_TRUE(QDir(program_.path()).mkdir(QStringLiteral("Data")));
  ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  EXPECT_EQ(dataFolder(program_.path()), userData());
  QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
}  // namespace hvx
