// Every file the program reads is read through one door: a regular file
// within its bound is read whole; a pipe is never waited for, a device never
// read, and a file far too large never taken into memory.

#include "platform/ReadFile.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace hvx {
namespace {

// Every kind of path is read with a bound of one mebibyte; only the plain file and the link to it
// may pass.
TEST(ReadFile, OnlyARegularFileWithinItsBoundIsRead) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  const QString plain = folder.filePath(QStringLiteral("plain.dat"));
  {
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content, CR LF included, is compared byte for byte below, so a read that altered line
    // ends would fail.
    file.write("330,\"xx15-0100\"\r\n");
  }
  const QString link = folder.filePath(QStringLiteral("link.dat"));
  ASSERT_TRUE(QFile::link(plain, link));
  const QString pipe = folder.filePath(QStringLiteral("pipe.dat"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString linkToPipe = folder.filePath(QStringLiteral("link-to-pipe.dat"));
  // The link to the pipe must be refused like the pipe itself, so the check has to look at what
  // the link points to.
  ASSERT_TRUE(QFile::link(pipe, linkToPipe));
  // A gigabyte of zeros that takes no room on the drive.
  const QString huge = folder.filePath(QStringLiteral("huge.dat"));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // qint64{1} << 30 is 1073741824 bytes, which the error text names as 1024.0 MiB.
    ASSERT_TRUE(file.resize(qint64{1} << 30));
  }
  struct Case {
    const char* what;
    QString path;
    ReadFileFault fault;
    const char* inError;
  };
  // A missing file is CannotRead with no required text; every other fault must name what the path
  // holds or its size.
  const Case cases[] = {
      {"a plain file", plain, ReadFileFault::None, ""},
      {"a link to a plain file", link, ReadFileFault::None, ""},
      {"a pipe", pipe, ReadFileFault::NotAFile, "pipe"},
      {"a link to a pipe", linkToPipe, ReadFileFault::NotAFile, "pipe"},
      {"a device without end", QStringLiteral("/dev/zero"), ReadFileFault::NotAFile, "device"},
      {"a folder", dir.path(), ReadFileFault::NotAFile, "folder"},
      {"a gigabyte", huge, ReadFileFault::TooLarge, "1024.0 MiB"},
      {"nothing there", folder.filePath(QStringLiteral("missing.dat")), ReadFileFault::CannotRead, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bound of 1024 * 1024 bytes puts the gigabyte file 1024 times over it.
    const ReadFileResult read = readRegularFile(c.path, 1024 * 1024);
    EXPECT_EQ(read.fault, c.fault) << read.error.toStdString();
    EXPECT_TRUE(read.error.contains(QLatin1String(c.inError))) << read.error.toStdString();
    if (c.fault == ReadFileFault::None) {
      EXPECT_EQ(read.bytes, QByteArray("330,\"xx15-0100\"\r\n"));
    } else {
      // A refused read hands out no partial bytes and always carries an error text.
      EXPECT_TRUE(read.bytes.isEmpty());
      EXPECT_FALSE(read.error.isEmpty());
    }
  }
  // After all the reads the pipe must still be a named pipe.
  EXPECT_EQ(test::nodeKind(pipe), 'p');
}

TEST(ReadFile, TheBoundIsTheLargestSizeRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ten.dat"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
  }
  // A size equal to the bound is read, while one byte over the bound counts as too large, so the
  // bound is inclusive.
  EXPECT_TRUE(readRegularFile(path, 10).ok());
  EXPECT_EQ(readRegularFile(path, 9).fault, ReadFileFault::TooLarge);
}

TEST(ReadFile, WhatIsNoRegularFileIsNamed) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  // A missing path yields nullopt; only an existing node that is no regular file gets a text
  // naming its kind.
  EXPECT_EQ(notARegularFile(dir.filePath(QStringLiteral("missing"))), std::nullopt);
  EXPECT_TRUE(notARegularFile(pipe).value_or(QString()).contains(QLatin1String("pipe")));
  EXPECT_TRUE(notARegularFile(dir.path()).value_or(QString()).contains(QLatin1String("folder")));
}

}  // namespace
}  // namespace hvx
