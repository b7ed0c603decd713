// Why a file could not be written: the reason comes from a trial write in the
// file's place and from nothing the file system merely shows.

#include "platform/WriteFailure.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hvx {
namespace {

TEST(WriteFailure, EachErrorHasItsReason) {
  struct Case {
    int error;
    bool folderExists;
    int text;
  };
  const Case cases[] = {
      {EROFS, true, kWriteProtectedText},
      {EACCES, true, kWriteProtectedText},
      {EPERM, true, kWriteProtectedText},
      {ENOSPC, true, kNoRoomText},
      {EDQUOT, true, kNoRoomText},
      {ENOENT, false, kFolderMissingText},
      {ENOTDIR, false, kFolderMissingText},
      // The folder is there: "no such file" says nothing about a missing one.
      {ENOENT, true, 0},
      {ENOTDIR, true, 0},
      // A write-protected file stays one wherever its folder is.
      {EACCES, false, kWriteProtectedText},
      {ENOSPC, false, kNoRoomText},
      {EIO, true, 0},
      {EFBIG, true, 0},
      {EISDIR, true, 0},
      {0, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(writeFailureText({c.error, c.folderExists}), c.text)
        << std::strerror(c.error) << (c.folderExists ? "" : ", no folder");
  }
}

// Targets the tests can make or find, as root too, who passes every
// permission bit: /proc takes no new names ("no such file" in a folder that
// is there), /sys refuses them (write-protected, or a read-only drive).
TEST(WriteFailure, TheTrialFindsWhatFailsAndLeavesTheTargetAlone) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  const QString old = folder.filePath(QStringLiteral("old.pdf"));
  {
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  const QString plain = folder.filePath(QStringLiteral("plain"));
  {
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString pipe = folder.filePath(QStringLiteral("pipe.pdf"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString device = test::characterDevice(folder.filePath(QStringLiteral("full.pdf")));
  // Where no device can be made here, /dev/null stands in, in a folder this
  // user may not write.
  const bool ownDevice = device.startsWith(dir.path());

  struct Case {
    const char* what;
    QString path;
    int text;
  };
  const Case cases[] = {
      {"nothing there yet", folder.filePath(QStringLiteral("new.pdf")), 0},
      {"an old file", old, 0},
      // Neither is opened: a pipe would wait for a reader, a device be written.
      {"a pipe", pipe, 0},
      {"a device", device, ownDevice ? 0 : kWriteProtectedText},
      {"a missing folder", folder.filePath(QStringLiteral("gone/report.pdf")), kFolderMissingText},
      {"a file where the folder should be", plain + QStringLiteral("/report.pdf"), kFolderMissingText},
      {"a folder that takes no new names", QStringLiteral("/proc/cl3.pdf"), 0},
      {"a folder that refuses new files", QStringLiteral("/sys/cl3.pdf"), kWriteProtectedText},
      {"a write-protected file", QStringLiteral("/sys/kernel/notes"), kWriteProtectedText},
  };
  for (const Case& c : cases) {
    const WriteTrial trial = tryWriting(c.path);
    EXPECT_EQ(writeFailureText(trial), c.text)
        << c.what << ": " << c.path.toStdString() << ": " << std::strerror(trial.error);
  }
  QFile kept(old);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "kept");
  EXPECT_EQ(test::nodeKind(pipe), 'p');
  // No trial file is left behind.
  QStringList left = folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  left.sort();
  QStringList expected = {QStringLiteral("old.pdf"), QStringLiteral("pipe.pdf"), QStringLiteral("plain")};
  if (ownDevice) {
    expected.insert(0, QStringLiteral("full.pdf"));
  }
  EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
}

// /dev/full fails every write as a full drive does.
TEST(WriteFailure, TheTrialsWritingTellsAFullDrive) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0) << std::strerror(errno);
  const int error = writeTrialBytes(full);
  ::close(full);
  EXPECT_EQ(error, ENOSPC) << std::strerror(error);
  EXPECT_EQ(writeFailureText({error, true}), kNoRoomText);

  QTemporaryDir dir;
  QFile roomy(dir.filePath(QStringLiteral("trial")));
  ASSERT_TRUE(roomy.open(QIODevice::WriteOnly));
  EXPECT_EQ(writeTrialBytes(roomy.handle()), 0);
}

}  // namespace
}  // namespace hvx
