/*
 * Counts how often the constructing thread was held up waiting for a processor. A jthread started
 * in the constructor reads that thread's schedstat every millisecond and counts each interval in
 * which the wait total grew by more than limitNs. An unreadable or malformed file sets known_
 * false and ends the watching. Destroying the jthread requests a stop and joins it.
 */
#include "support/ThreadHoldUps.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

namespace hvx::test {

namespace {

// The nanoseconds the thread has spent waiting for a processor, from the
// second field of its schedstat.
std::optional<int64_t> waitedNs(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    return std::nullopt;
  }
  unsigned long long running = 0;
  unsigned long long waiting = 0;
  // schedstat holds the time spent running, then the time spent waiting; only the second is used.
  const int fields = std::fscanf(file, "%llu %llu", &running, &waiting);
  std::fclose(file);
  if (fields != 2) {
    return std::nullopt;
  }
  return static_cast<int64_t>(waiting);
}

}  // namespace

ThreadHoldUps::ThreadHoldUps(int64_t limitNs) : limitNs_(limitNs) {
  // Read here, on the watched thread, because run executes on the watcher thread.
  const long tid = ::syscall(SYS_gettid);
  thread_ = std::jthread([this, tid](const std::stop_token& stop) { run(stop, tid); });
}

ThreadHoldUps::~ThreadHoldUps() = default;

// -1 once the readings fail, even if hold-ups were counted before that.
int ThreadHoldUps::count() const { return known_ ? count_.load() : -1; }

void ThreadHoldUps::run(const std::stop_token& stop, long tid) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/schedstat";
  std::optional<int64_t> last = waitedNs(path);
  if (!last) {
    known_ = false;
    return;
  }
  // A reading a millisecond; the stop ends the wait between them at once.
  std::mutex mutex;
  std::condition_variable_any tick;
  std::unique_lock lock(mutex);
  for (;;) {
    // The predicate never holds, so each wait ends after 1 ms or as soon as a stop is requested.
    tick.wait_for(lock, stop, std::chrono::milliseconds(1), [] { return false; });
    if (stop.stop_requested()) {
      return;
    }
    const std::optional<int64_t> now = waitedNs(path);
    if (!now) {
      known_ = false;
      return;
    }
    // Example: with limitNs 5000000, a rise from 10 ms to 16 ms of waiting between two readings
    // counts as one hold-up.
    if (*now - *last > limitNs_) {
      ++count_;
    }
    last = now;
  }
}

}  // namespace hvx::test
