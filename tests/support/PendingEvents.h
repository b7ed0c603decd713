#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

namespace hvx::test {

// Runs the events already queued (a rebuild or a focus move put off until
// the current event is done) and those they queue in turn, `rounds` deep:
// each round queues a marker behind everything queued so far and runs the
// event loop until the marker has come. Waits for the queue, not for a time,
// so a loaded machine only makes it slower. False when a round did not end
// within the generous cap (an event loop that never comes back).
inline bool runPendingEvents(int rounds = 3) {
  constexpr int kCapMs = 20000;
  for (int i = 0; i < rounds; ++i) {
    bool came = false;
    const QObject marker;  // a marker still queued at the return goes with it
    QTimer::singleShot(0, &marker, [&came] { came = true; });
    if (!QTest::qWaitFor([&came] { return came; }, kCapMs)) {
      return false;
    }
  }
  return true;
}

}  // namespace hvx::test
