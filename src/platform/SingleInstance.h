#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace hvx {

// The previous-instance test: a lock file in the user's runtime folder, held
// for as long as the program runs.
class SingleInstance {
 public:
  explicit SingleInstance(const QString& lockPath = defaultLockPath());
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process holds the lock; false when another copy runs.
  bool tryAcquire();
  static QString defaultLockPath();

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace hvx
