#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace hvx {

namespace {

// The language files are what the program cannot do without.
bool holdsProgramFiles(const QString& folder) {
  return QFileInfo(folder + QStringLiteral("/Language")).isDir();
}

}  // namespace

QString programFolder() { return programFolderOf(QCoreApplication::applicationDirPath()); }

QString programFolderOf(const QString& executableFolder) {
  if (!holdsProgramFiles(executableFolder)) {
    const QString installed = installedFilesFolder(executableFolder);
    if (holdsProgramFiles(installed)) {
      return installed;
    }
  }
  // Beside the program; where nothing is found, the missing files are
  // reported by name when they are loaded.
  return executableFolder;
}

QString installedFilesFolder(const QString& executableFolder) {
  // The build system gives the installed layout as a path from bin/.
  return QDir::cleanPath(executableFolder + QStringLiteral("/" HVX_FILES_FROM_BIN));
}

QString projectsFolder() {
  // Asked each time: XDG_DATA_HOME is the user's to change between starts.
  const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      QStringLiteral("/hvx-config-projects");
  QDir().mkpath(own);
  return own;
}

QString programPath(const QString& folder, const QString& relative) {
  QString tail = relative;
  tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!tail.startsWith(QLatin1Char('/'))) {
    tail.prepend(QLatin1Char('/'));
  }
  return folder + tail;
}

}  // namespace hvx
