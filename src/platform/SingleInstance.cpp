#include "platform/SingleInstance.h"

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

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath)) {}

SingleInstance::~SingleInstance() = default;

// QLockFile takes over a lock whose process has died, so a crash does not
// keep the program from starting again.
bool SingleInstance::tryAcquire() { return lock_->isLocked() || lock_->tryLock(0); }

}  // namespace hvx
