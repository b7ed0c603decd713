#include "platform/LockFilesAtExit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hvx {
namespace {

// Only a lock file that names this process goes: one another program has
// taken meanwhile stays, and so does a file that names no process.
TEST(LockFilesAtExit, RemovesOnlyAFileThatNamesTheProcess) {
  const qint64 self = QCoreApplication::applicationPid();
  struct Case {
    const char* what;
    QByteArray content;
    bool removed;
  };
  const Case cases[] = {
      {"QLockFile's: pid, program, host", QByteArray::number(self) + "\nhvx-config\nhost\n", true},
      {"a UUCP lock: the pid right-aligned", QByteArray::number(self).rightJustified(10, ' ') + "\n", true},
      {"another process's", QByteArray::number(self + 1) + "\nhvx-config\nhost\n", false},
      {"the pid's digits inside a longer number", QByteArray::number(self) + "0\n", false},
      {"no process named", "hvx-config\n", false},
      {"empty", "", false},
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = folder.filePath(QStringLiteral("LCK..ttyUSB0"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.content);
    file.close();
    EXPECT_EQ(removeLockFileOwnedBy(path, self), c.removed);
    EXPECT_EQ(QFileInfo::exists(path), !c.removed);
  }
  EXPECT_FALSE(removeLockFileOwnedBy(folder.filePath(QStringLiteral("none")), self));
}

}  // namespace
}  // namespace hvx
