#pragma once

#include "link/LinkClock.h"

#include <QSignalSpy>

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hvx::test {

// The link's time source in virtual time: nothing happens between events, so
// a transfer's waits cost no real time and a loaded machine stretches none of
// them. Time moves only inside waitFor and runFor, event by event in time
// order (events due at the same moment in the order they were scheduled).
// Qt's own events (queued slots, the window system, Qt timers) run once every
// virtual millisecond, as the program's event loop would run them beside the
// link. An event may itself wait (a message box that stays open): the clock
// runs on inside it.
class VirtualClock final : public LinkClock {
 public:
  using EventId = uint64_t;

  qint64 nowNs() const override { return nowNs_; }
  std::unique_ptr<LinkTimer> makeTimer(bool repeating, std::function<void()> onTimeout) override;

  EventId schedule(qint64 atNs, std::function<void()> action);
  // `ms` from now, as QTimer::singleShot.
  EventId after(int ms, std::function<void()> action);
  void cancel(EventId id);

  // Runs the events due within `ms` of virtual time until the predicate holds,
  // and says whether it holds.
  bool waitFor(const std::function<bool()>& predicate, int ms);
  // Runs `ms` of virtual time.
  void runFor(int ms);
  // The first argument of the spy's first signal, the result code of a
  // transfer; -1 when none came within `ms`.
  int waitForCode(QSignalSpy& spy, int ms);

 private:
  bool runNextUntil(qint64 limitNs);
  void runQtEvents();

  qint64 nowNs_ = 0;
  qint64 qtEventsRunNs_ = -1;
  EventId nextId_ = 1;
  // Due times, earliest first (then the order of scheduling); an event that
  // was cancelled has no action left and is passed over.
  using Due = std::pair<qint64, EventId>;
  std::priority_queue<Due, std::vector<Due>, std::greater<>> due_;
  std::unordered_map<EventId, std::function<void()>> actions_;
};

}  // namespace hvx::test
