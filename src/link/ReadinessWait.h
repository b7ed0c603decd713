#pragma once

#include "link/TransferKinds.h"

#include <QtGlobal>

#include <optional>

namespace hvx {

// The wait after a commit while the controller stores: a status request
// every poll interval until a status that ends it, or the deadline. Ready is
// ready, whether or not a busy status was seen first (a controller that
// stores quickly may be done before the first request). A status the wait
// does not know proves nothing either way: the wait goes on.
//
// Only the times and the verdicts; the engine sends the requests.
class ReadinessWait {
 public:
  enum class Due { NotYet, Poll, TimedOut };

  ReadinessWait(int pollMs, int deadlineMs) : pollMs_(pollMs), deadlineMs_(deadlineMs) {}

  // The commit was answered: the first status request goes a poll interval
  // later.
  void begin(qint64 nowNs);
  // Whether a status request is due, or the deadline has passed.
  Due due(qint64 nowNs) const;
  // A status request went out.
  void polled(qint64 nowNs);
  qint64 nextNs() const { return nextNs_; }

  // The result a controller's status ends the wait with; none for busy and
  // unknown statuses.
  static std::optional<ReadyResult> resultOf(int deviceStatus);

 private:
  int pollMs_;
  int deadlineMs_;
  qint64 startNs_ = 0;
  qint64 nextNs_ = 0;
};

}  // namespace hvx
