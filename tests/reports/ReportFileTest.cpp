// Whether a written report file is whole.

#include "reports/ReportFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hvx {
namespace {

// The "%%EOF" mark makes even a two-line file whole. A file cut off before it, an empty file and a
// missing path are all not whole.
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
    // Truncate clears the bytes of the previous case, since every case reuses the same path.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    EXPECT_EQ(isCompletePdf(path), c.whole) << c.bytes;
  }
  EXPECT_FALSE(isCompletePdf(dir.filePath(QStringLiteral("none.pdf"))));
}

}  // namespace
}  // namespace hvx
