#include "platform/ProgramFolder.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

class ProjectsFolderTest : public ::testing::Test {
 protected:
  // Restores XDG_DATA_HOME after the test, whatever the test set it to.
  test::TempSettings temp_;
};

TEST_F(ProjectsFolderTest, TheUsersOwnMadeOnFirstUse) {
  ASSERT_FALSE(QFileInfo::exists(temp_.projectsPath()));
  EXPECT_EQ(projectsFolder(), temp_.projectsPath());
  EXPECT_TRUE(QFileInfo(temp_.projectsPath()).isDir());
}

// Installed into ~/.local, the program's own files are
// $XDG_DATA_HOME/hvx-config: the projects lie beside that folder, not in it,
// even where an earlier version left a Data/ there; and a changed
// XDG_DATA_HOME is followed at once.
TEST_F(ProjectsFolderTest, ApartFromThePerUserInstallAndFollowingXdgDataHome) {
  QTemporaryDir home;
  const QString bin = home.filePath(QStringLiteral(".local/bin"));
  const QString files = installedFilesFolder(bin);
  ASSERT_TRUE(QDir().mkpath(files + QStringLiteral("/Language")));
  ASSERT_TRUE(QDir().mkpath(files + QStringLiteral("/Data")));
  ASSERT_EQ(programFolderOf(bin), files);
  const QString share = home.filePath(QStringLiteral(".local/share"));
  ASSERT_EQ(files, share + QStringLiteral("/hvx-config")) << "the per-user prefix's layout";
  qputenv("XDG_DATA_HOME", share.toLocal8Bit());

  const QString projects = projectsFolder();
  EXPECT_EQ(projects, share + QStringLiteral("/hvx-config-projects"));
  EXPECT_FALSE(projects.startsWith(files + QLatin1Char('/'))) << projects.toStdString();

  const QString elsewhere = home.filePath(QStringLiteral("data"));
  qputenv("XDG_DATA_HOME", elsewhere.toLocal8Bit());
  EXPECT_EQ(projectsFolder(), elsewhere + QStringLiteral("/hvx-config-projects"));
}

}  // namespace
}  // namespace hvx
