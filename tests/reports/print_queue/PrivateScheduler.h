#pragma once

// A CUPS scheduler of the test's own, with one cups-pdf queue. Its
// configuration, state, spool and log folders and its socket lie in one
// temporary folder, and this process's print clients (libcups reads
// CUPS_SERVER at its first call) are pointed at that socket. The machine's
// own scheduler, queues and configuration are neither asked nor changed.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace hvx::test {

class PrivateScheduler {
 public:
  static constexpr const char* kQueue = "hvx_pdf";

  PrivateScheduler() = default;
  // Stops the scheduler and points CUPS_SERVER back where it was.
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  // Starts the scheduler with its queue. Empty when it runs; otherwise why
  // no scheduler could start here (the test then skips).
  QString start();

  // The ids of the queue's finished jobs (completed, cancelled or aborted).
  QList<int> finishedJobs() const;
  // Waits until the queue has no job waiting or printing; false when one is
  // still there after `limit`.
  bool waitUntilIdle(std::chrono::seconds limit) const;
  // The PDF cups-pdf wrote for a job; empty when there is none.
  QString jobPdf(int job) const;
  // The end of the scheduler's log, for a failure message.
  QString logTail() const;

 private:
  QString path(const QString& relative) const;
  QString writeConfiguration();
  QString lpstat(const QStringList& arguments, bool* ok = nullptr) const;

  std::unique_ptr<QTemporaryDir> folder_;
  QProcess cupsd_;
  QString outputFolder_;
  bool outputFolderExisted_ = true;
  QByteArray oldServer_;
  bool hadOldServer_ = false;
  bool serverSet_ = false;
};

}  // namespace hvx::test
