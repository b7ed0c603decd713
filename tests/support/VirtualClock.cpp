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
  due_.emplace(std::max(atNs, nowNs_), id);
  actions_.emplace(id, std::move(action));
  return id;
}

VirtualClock::EventId VirtualClock::after(int ms, std::function<void()> action) {
  return schedule(nowNs_ + static_cast<qint64>(ms) * kNanosPerMilli, std::move(action));
}

void VirtualClock::cancel(EventId id) { actions_.erase(id); }

// The event is taken off the queue before it runs: it may schedule, cancel
// and wait.
bool VirtualClock::runNextUntil(qint64 limitNs) {
  while (!due_.empty() && !actions_.contains(due_.top().second)) {
    due_.pop();
  }
  if (due_.empty() || due_.top().first > limitNs) {
    return false;
  }
  const auto [at, id] = due_.top();
  due_.pop();
  const auto action = actions_.extract(id);
  nowNs_ = at;
  action.mapped()();
  return true;
}

// Qt's own events (a slot a window queued, the window system) run once a
// virtual millisecond and whenever a wait begins or ends: after every event
// they would cost more than the link's whole work.
void VirtualClock::runQtEvents() {
  if (qtEventsRunNs_ >= 0 && nowNs_ - qtEventsRunNs_ < kNanosPerMilli) {
    return;
  }
  qtEventsRunNs_ = nowNs_;
  QCoreApplication::processEvents();
}

bool VirtualClock::waitFor(const std::function<bool()>& predicate, int ms) {
  const qint64 deadline = nowNs_ + static_cast<qint64>(ms) * kNanosPerMilli;
  QCoreApplication::processEvents();
  for (;;) {
    if (predicate()) {
      return true;
    }
    if (!runNextUntil(deadline)) {
      break;
    }
    runQtEvents();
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
