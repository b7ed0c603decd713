#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace hvx {

// One of the link's timers: single-shot or repeating, as it was made.
class LinkTimer {
 public:
  virtual ~LinkTimer() = default;
  // (Re)starts the timer: it fires `ms` from now (and, repeating, every `ms`
  // after that). 0 fires as soon as the event loop comes round.
  virtual void start(int ms) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
};

// The link's time source: a monotonic clock and the timers that run on it.
// The program uses the system's (QtLinkClock); tests give one that runs in
// virtual time, so that the link's waits cost no real time and no machine load
// can stretch them.
class LinkClock {
 public:
  virtual ~LinkClock() = default;
  virtual qint64 nowNs() const = 0;
  virtual std::unique_ptr<LinkTimer> makeTimer(bool repeating, std::function<void()> onTimeout) = 0;
};

// QTimer (Qt::PreciseTimer) and QElapsedTimer.
std::unique_ptr<LinkClock> makeSystemLinkClock();

// Time since a moment on a LinkClock, in whole milliseconds as QElapsedTimer
// counts them. Invalid until started.
class LinkStopwatch {
 public:
  explicit LinkStopwatch(const LinkClock& clock) : clock_(&clock) {}
  void start() { startNs_ = clock_->nowNs(); }
  bool isValid() const { return startNs_ >= 0; }
  qint64 elapsed() const { return (clock_->nowNs() - startNs_) / 1000000; }

 private:
  const LinkClock* clock_;
  qint64 startNs_ = -1;
};

}  // namespace hvx
