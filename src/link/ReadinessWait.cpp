/*
 * Tracks, in nanoseconds, when the next post-commit status request is due and whether the deadline
 * has passed, and maps a controller status to the result that ends the wait; begin starts both
 * clocks and polled moves the poll clock after each request.
 */
#include "link/ReadinessWait.h"

#include "link/LinkTimings.h"
#include "link/Replies.h"

namespace hvx {

void ReadinessWait::begin(qint64 nowNs) {
  startNs_ = nowNs;
  nextNs_ = nowNs + msNs(pollMs_);
}

ReadinessWait::Due ReadinessWait::due(qint64 nowNs) const {
  if (nowNs < nextNs_) {
    return Due::NotYet;
  }
  // The deadline counts from begin, not from the last poll, and is checked only once a poll is
  // due.
  return nowNs - startNs_ > msNs(deadlineMs_) ? Due::TimedOut : Due::Poll;
}

void ReadinessWait::polled(qint64 nowNs) { nextNs_ = nowNs + msNs(pollMs_); }

std::optional<ReadyResult> ReadinessWait::resultOf(int deviceStatus) {
  switch (deviceStatus) {
    case device_status::Ready: return ReadyResult::Ready;
    case device_status::Error3: return ReadyResult::DeviceStatus3;
    case device_status::Error4: return ReadyResult::DeviceStatus4;
    case device_status::Error5: return ReadyResult::DeviceStatus5;
    default: return std::nullopt;
  }
}

}  // namespace hvx
