#include "platform/LockFilesAtExit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace hvx {

namespace {

// Plain bytes and C calls: the exit handler runs after Qt may be half gone.
struct LockFileRegistry {
  std::mutex mutex;
  std::vector<std::string> paths;
};

LockFileRegistry& registry() {
  static LockFileRegistry paths;
  return paths;
}

bool removeIfOwnedBy(const char* path, long long pid) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    return false;
  }
  long long owner = 0;
  const bool named = std::fscanf(file, " %lld", &owner) == 1;
  std::fclose(file);
  return named && owner == pid && ::unlink(path) == 0;
}

extern "C" void removeOwnedLockFiles() {
  LockFileRegistry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  const long long self = ::getpid();
  for (const std::string& path : r.paths) {
    removeIfOwnedBy(path.c_str(), self);
  }
}

}  // namespace

void removeAtExitWhileOwned(const QString& path) {
  // The registry first: made before the handler is registered, it is
  // destroyed only after the handler has run.
  LockFileRegistry& r = registry();
  static const bool registered = std::atexit(removeOwnedLockFiles) == 0;
  if (!registered) {
    return;
  }
  const std::string bytes = path.toLocal8Bit().toStdString();
  const std::lock_guard<std::mutex> lock(r.mutex);
  if (std::find(r.paths.begin(), r.paths.end(), bytes) == r.paths.end()) {
    r.paths.push_back(bytes);
  }
}

bool removeLockFileOwnedBy(const QString& path, qint64 pid) {
  return removeIfOwnedBy(path.toLocal8Bit().constData(), pid);
}

}  // namespace hvx
