#pragma once

#include "link/LinkTimings.h"

#include <QEventLoop>
#include <QObject>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace hvx::test {

// The controller's timings with the per-block pause and the waits around the
// commit shortened, so a 288-block transfer takes a second or two. The reply
// windows, the miss count and the no-reply time stay as the link has them.
inline LinkTimings fastTimings() {
  LinkTimings t;
  t.Poll_Interval = 20;
  t.ReplyEnd = 2;
  t.BlockPause = 1;
  t.CommitPause = 20;
  t.ReadinessPoll = 20;
  t.ReadinessDeadline = 1000;
  return t;
}

// Runs a real event loop until the predicate holds or `ms` have passed, and
// says whether it holds. QTest::qWaitFor sleeps up to 10 ms between rounds
// of events; this loop never sleeps, so the link's millisecond timers keep
// their order with the bytes arriving on the pseudo-terminal.
inline bool waitFor(const std::function<bool()>& predicate, int ms) {
  if (predicate()) {
    return true;
  }
  QEventLoop loop;
  QTimer check;
  check.setTimerType(Qt::PreciseTimer);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (predicate()) loop.quit();
  });
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  check.start(2);
  loop.exec();
  return predicate();
}

// Lets the event loop run for `ms`, as the program does between user actions.
inline void runFor(int ms) {
  waitFor([] { return false; }, ms);
}

// Waits for the first signal of `spy` and gives its first argument, the
// result code of a transfer; -1 when none came within `ms`.
inline int waitForCode(QSignalSpy& spy, int ms) {
  if (!waitFor([&] { return !spy.isEmpty(); }, ms)) {
    return -1;
  }
  return spy.first().first().toInt();
}

}  // namespace hvx::test
