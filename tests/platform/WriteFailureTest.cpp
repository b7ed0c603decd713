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
    WriteFailureReason reason;
  };
  const Case cases[] = {
      {EROFS, true, WriteFailureReason::WriteProtected},
      {EACCES, true, WriteFailureReason::WriteProtected},
      {EPERM, true, WriteFailureReason::WriteProtected},
      {ENOSPC, true, WriteFailureReason::NoRoom},
      {EDQUOT, true, WriteFailureReason::NoRoom},
      {ENOENT, false, WriteFailureReason::FolderMissing},
      {ENOTDIR, false, WriteFailureReason::FolderMissing},
      // The folder is there: "no such file" says nothing about a missing one.
      {ENOENT, true, WriteFailureReason::Other},
      {ENOTDIR, true, WriteFailureReason::Other},
      // A write-protected file stays one wherever its folder is.
      {EACCES, false, WriteFailureReason::WriteProtected},
      {ENOSPC, false, WriteFailureReason::NoRoom},
      {EIO, true, WriteFailureReason::Other},
      {EFBIG, true, WriteFailureReason::Other},
      {EISDIR, true, WriteFailureReason::Other},
      {0, true, WriteFailureReason::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(writeFailureReason({c.error, c.folderExists}), c.reason)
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
    WriteFailureReason reason;
  };
  const Case cases[] = {
      {"nothing there yet", folder.filePath(QStringLiteral("new.pdf")), WriteFailureReason::Other},
      {"an old file", old, WriteFailureReason::Other},
      // Neither is opened: a pipe would wait for a reader, a device be written.
      {"a pipe", pipe, WriteFailureReason::Other},
      {"a device", device, ownDevice ? WriteFailureReason::Other : WriteFailureReason::WriteProtected},
      {"a missing folder", folder.filePath(QStringLiteral("gone/report.pdf")),
       WriteFailureReason::FolderMissing},
      {"a file where the folder should be", plain + QStringLiteral("/report.pdf"),
       WriteFailureReason::FolderMissing},
      {"a folder that takes no new names", QStringLiteral("/proc/cl3.pdf"), WriteFailureReason::Other},
      {"a folder that refuses new files", QStringLiteral("/sys/cl3.pdf"), WriteFailureReason::WriteProtected},
      {"a write-protected file", QStringLiteral("/sys/kernel/notes"), WriteFailureReason::WriteProtected},
  };
  for (const Case& c : cases) {
    const WriteTrial trial = tryWriting(c.path);
    EXPECT_EQ(writeFailureReason(trial), c.reason)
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
  EXPECT_EQ(writeFailureReason({error, true}), WriteFailureReason::NoRoom);

  QTemporaryDir dir;
  QFile roomy(dir.filePath(QStringLiteral("trial")));
  ASSERT_TRUE(roomy.open(QIODevice::WriteOnly));
  EXPECT_EQ(writeTrialBytes(roomy.handle()), 0);
}

}  // namespace
}  // namespace hvx
