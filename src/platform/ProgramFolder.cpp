#include "platform/ProgramFolder.h"

#include <QCoreApplication>

namespace hvx {

QString programFolder() { return QCoreApplication::applicationDirPath(); }

QString programPath(const QString& folder, const QString& relative) {
  QString tail = relative;
  tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!tail.startsWith(QLatin1Char('/'))) {
    tail.prepend(QLatin1Char('/'));
  }
  return folder + tail;
}

}  // namespace hvx
