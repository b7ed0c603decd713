#pragma once

#include <atomic>
#include <cstdint>
#include <stop_token>
#include <thread>

namespace hvx::test {

// Watches a thread of this process from a thread of its own and counts the
// times the system held it up: it waited for a processor longer than
// `limitNs` at a stretch, as on a loaded machine. A test on a real clock can
// then tell whether the program under test kept its own time.
//
// The kernel's scheduler statistics of the thread give its waits; they are
// read every millisecond, and a wait shows whole when it ends. Readings that
// come late add up the short waits in between: a busy machine may count as
// holding the thread up when it did not, never the other way round.
class ThreadHoldUps {
 public:
  // Watches the calling thread.
  explicit ThreadHoldUps(int64_t limitNs);
  ~ThreadHoldUps();
  ThreadHoldUps(const ThreadHoldUps&) = delete;
  ThreadHoldUps& operator=(const ThreadHoldUps&) = delete;

  // The hold-ups so far; -1 where the system does not tell (then nothing
  // can be said of the thread's time).
  int count() const;

 private:
  void run(const std::stop_token& stop, long tid);

  int64_t limitNs_;
  std::atomic<int> count_{0};
  std::atomic<bool> known_{true};
  std::jthread thread_;  // last: it stops before anything it uses goes away
};

}  // namespace hvx::test
