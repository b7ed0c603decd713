#include "support/VirtualClock.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace hvx::test {

namespace {

constexpr qint64 kNanosPerMilli = 1000000;

// A timer on the virtual clock. Like a QTimer, a repeating timer whose handler
// is still running (it waits in an event loop of its own) is not run again
// meanwhile; it keeps its beat. A timer started again is a new timer.
class VirtualTimer final : public LinkTimer {
 public:
  VirtualTimer(VirtualClock& clock, bool repeating, std::function<void()> onTimeout)
      : clock_(clock), repeating_(repeating), onTimeout_(std::move(onTimeout)) {}
  ~VirtualTimer() override { stop(); }

  void start(int ms) override {
    stop();
    ++generation_;
    intervalNs_ = std::max(0, ms) * kNanosPerMilli;
    arm(clock_.nowNs() + intervalNs_);
  }
  void stop() override {
    if (id_ != 0) {
      clock_.cancel(id_);
      id_ = 0;
    }
  }
  bool isActive() const override { return id_ != 0; }

 private:
  void arm(qint64 atNs) {
    id_ = clock_.schedule(atNs, [this] { fire(); });
  }
  void fire() {
    id_ = 0;
    const int generation = generation_;
    if (repeating_) {
      arm(clock_.nowNs() + std::max(intervalNs_, kNanosPerMilli));
      if (runningGeneration_ == generation) {
        return;
      }
    }
    const int outer = std::exchange(runningGeneration_, generation);
    onTimeout_();
    runningGeneration_ = outer;
  }

  VirtualClock& clock_;
  bool repeating_;
  std::function<void()> onTimeout_;
  qint64 intervalNs_ = 0;
  VirtualClock::EventId id_ = 0;
  int generation_ = 0;
  int runningGeneration_ = -1;  // whose handler runs now
};

}  // namespace

std::unique_ptr<LinkTimer> VirtualClock::makeTimer(bool repeating, std::function<void()> onTimeout) {
  return std::make_unique<VirtualTimer>(*this, repeating, std::move(onTimeout));
}

VirtualClock::EventId VirtualClock::schedule(qint64 atNs, std::function<void()> action) {
  const EventId id = nextId_++;
  const qint64 at = std::max(atNs, nowNs_);
  events_.emplace(std::make_pair(at, id), std::move(action));
  due_.emplace(id, at);
  return id;
}

VirtualClock::EventId VirtualClock::after(int ms, std::function<void()> action) {
  return schedule(nowNs_ + static_cast<qint64>(ms) * kNanosPerMilli, std::move(action));
}

void VirtualClock::cancel(EventId id) {
  const auto due = due_.find(id);
  if (due == due_.end()) {
    return;
  }
  events_.erase(std::make_pair(due->second, id));
  due_.erase(due);
}

// The event is taken off the queue before it runs: it may schedule, cancel
// and wait.
bool VirtualClock::runNextUntil(qint64 limitNs) {
  if (events_.empty() || events_.begin()->first.first > limitNs) {
    return false;
  }
  auto next = events_.begin();
  const auto [at, id] = next->first;
  std::function<void()> action = std::move(next->second);
  events_.erase(next);
  due_.erase(id);
  nowNs_ = at;
  action();
  return true;
}

bool VirtualClock::waitFor(const std::function<bool()>& predicate, int ms) {
  const qint64 deadline = nowNs_ + static_cast<qint64>(ms) * kNanosPerMilli;
  for (;;) {
    QCoreApplication::processEvents();
    if (predicate()) {
      return true;
    }
    if (!runNextUntil(deadline)) {
      break;
    }
  }
  nowNs_ = std::max(nowNs_, deadline);
  QCoreApplication::processEvents();
  return predicate();
}

void VirtualClock::runFor(int ms) {
  waitFor([] { return false; }, ms);
}

int VirtualClock::waitForCode(QSignalSpy& spy, int ms) {
  if (!waitFor([&] { return !spy.isEmpty(); }, ms)) {
    return -1;
  }
  return spy.first().first().toInt();
}

}  // namespace hvx::test
