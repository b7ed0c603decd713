/*
 * Tells whether a PDF file is whole by looking for its end mark among its last 64 bytes.
 */
#include "reports/ReportFile.h"

#include <QFile>

namespace hvx {

bool isCompletePdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  constexpr qint64 kTail = 64;
  if (file.size() > kTail) {
    file.seek(file.size() - kTail);
  }
  return file.readAll().trimmed().endsWith("%%EOF");
}

}  // namespace hvx
