#include "platform/SingleInstance.h"

#include "platform/LockFilesAtExit.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace hvx {

QString SingleInstance::defaultLockPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) {
    folder = QDir::tempPath();
  }
  return folder + QStringLiteral("/hvx-config.lock");
}

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath), lock_(std::make_unique<QLockFile>(lockPath)) {}

SingleInstance::~SingleInstance() = default;

// QLockFile takes over a lock whose process has died, so a crash does not
// keep the program from starting again; an end through exit() without the
// destructor (the display lost) removes it all the same.
bool SingleInstance::tryAcquire() {
  if (lock_->isLocked()) {
    return true;
  }
  if (!lock_->tryLock(0)) {
    return false;
  }
  removeAtExitWhileOwned(path_);
  return true;
}

}  // namespace hvx
