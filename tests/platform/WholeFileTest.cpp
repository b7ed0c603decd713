// A file of the user's written whole or not at all, with the mode an
// ordinary file of his has: project saves and printed reports alike.

#include "platform/WholeFile.h"
#include "platform/WriteFailure.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace hvx {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned modeOf(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777U : 0U;
}

// The umask of the process for the life of the object.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

// A new file gets the mode the umask gives, as any program's new file does;
// a file replaced keeps its own mode, whatever the umask.
TEST(WholeFile, ANewFileGetsTheUmasksModeAndAReplacedOneKeepsItsOwn) {
  struct Case {
    mode_t umask;
    std::optional<unsigned> existing;  // the mode of the file there before; none: a new file
    unsigned mode;
  };
  const Case cases[] = {
      {022, std::nullopt, 0644}, {002, std::nullopt, 0664}, {077, std::nullopt, 0600}, {022, 0600, 0600},
      {022, 0640, 0640},         {077, 0664, 0664},         {002, 0604, 0604},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << ", before "
                                    << (c.existing ? *c.existing : 0U));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Villa.x16"));
    if (c.existing) {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
      old.close();
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), *c.existing), 0);
    }
    const Umask mask(c.umask);

    const WholeFileResult result = writeWholeFile(path, "new bytes");

    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(fileBytes(path), QByteArray("new bytes"));
    EXPECT_EQ(modeOf(path), c.mode) << std::oct << modeOf(path);
  }
}

// A write that fails says why in the platform's words and by its common
// reason, and leaves nothing behind.
TEST(WholeFile, AFileThatCannotBeWrittenIsToldWithItsReason) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("missing/Villa.x16"));

  const WholeFileResult result = writeWholeFile(path, "new bytes");

  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_EQ(result.reason, WriteFailureReason::FolderMissing);
  EXPECT_FALSE(QFileInfo::exists(path));
}

// A drive that fills up half-way: the first write takes what fits without an
// error of its own; what is told is the error of the write that failed, not
// "Unknown error", and the old file stays whole.
TEST(WholeFile, AWriteThatFailsHalfWayTellsTheFailingWritesError) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Villa.x16"));
  ASSERT_TRUE(writeWholeFile(path, "old").ok());

  WholeFileResult result;
  {
    const test::FileSizeLimit limit(4096);
    result = writeWholeFile(path, QByteArray(64 * 1024, 'x'));
  }

  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error.toStdString(), std::strerror(EFBIG));
  // Too large a file is none of the common reasons.
  EXPECT_EQ(result.reason, WriteFailureReason::Other);
  EXPECT_EQ(fileBytes(path), QByteArray("old"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Villa.x16")});
}

}  // namespace
}  // namespace hvx
