/*
 * Backs the link's clock with Qt. A QElapsedTimer, started when the clock is built, gives
 * nanoseconds since that moment. Each timer made is a QTimer with precise timing, single-shot
 * unless it repeats, that calls the given callback on timeout.
 */
#include "link/LinkClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace hvx {

namespace {

class QtLinkTimer final : public LinkTimer {
 public:
  QtLinkTimer(bool repeating, std::function<void()> onTimeout) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(!repeating);
    // The QTimer is also the connection's context object, so the callback is disconnected when the
    // timer is destroyed.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onTimeout));
  }
  void start(int ms) override { timer_.start(ms); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

class QtLinkClock final : public LinkClock {
 public:
  QtLinkClock() { epoch_.start(); }
  qint64 nowNs() const override { return epoch_.nsecsElapsed(); }
  std::unique_ptr<LinkTimer> makeTimer(bool repeating, std::function<void()> onTimeout) override {
    return std::make_unique<QtLinkTimer>(repeating, std::move(onTimeout));
  }

 private:
  QElapsedTimer epoch_;
};

}  // namespace

std::unique_ptr<LinkClock> makeSystemLinkClock() { return std::make_unique<QtLinkClock>(); }

}  // namespace hvx
