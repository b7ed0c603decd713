// Why a report file could not be written, and whether a written one is whole.

#include "reports/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(ReportFile, CommonReasonsHaveTheirLanguageTexts) {
  struct Case {
    const char* what;
    ReportTargetState state;
    int text;
  };
  constexpr qint64 kRoomy = qint64{50} * 1024 * 1024 * 1024;
  const Case cases[] = {
      {"folder missing", {false, false, false, true, false, -1}, kFolderMissingText},
      {"file write-protected", {true, true, true, false, false, kRoomy}, kWriteProtectedText},
      {"folder write-protected", {true, false, false, true, false, kRoomy}, kWriteProtectedText},
      {"read-only drive", {true, true, false, true, true, 0}, kWriteProtectedText},
      {"full drive", {true, true, false, true, false, 4096}, kNoRoomText},
      {"room unknown", {true, true, true, true, false, -1}, 0},
      {"nothing the file system shows", {true, true, false, true, false, kRoomy}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reportFailureText(c.state), c.text) << c.what;
  }
}

TEST(ReportFile, TheProbeSeesAMissingFolderAndAWritableOne) {
  QTemporaryDir dir;
  const ReportTargetState missing = probeReportTarget(dir.filePath(QStringLiteral("gone/report.pdf")));
  EXPECT_FALSE(missing.folderExists);
  EXPECT_EQ(reportFailureText(missing), kFolderMissingText);

  const ReportTargetState fine = probeReportTarget(dir.filePath(QStringLiteral("report.pdf")));
  EXPECT_TRUE(fine.folderExists);
  EXPECT_TRUE(fine.folderWritable);
  EXPECT_FALSE(fine.fileExists);
  EXPECT_GE(fine.bytesAvailable, 0);
}

TEST(ReportFile, APdfIsWholeOnlyWithItsEndMark) {
  QTemporaryDir dir;
  struct Case {
    const char* bytes;
    bool whole;
  };
  const Case cases[] = {
      {"%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\nstartxref\n9\n%%EOF\n", true},
      {"%PDF-1.4\n%%EOF", true},
      {"%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\nstartx", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    EXPECT_EQ(isCompletePdf(path), c.whole) << c.bytes;
  }
  EXPECT_FALSE(isCompletePdf(dir.filePath(QStringLiteral("none.pdf"))));
}

}  // namespace
}  // namespace hvx
