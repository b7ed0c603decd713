// The readiness wait's clock and verdicts, without a controller.

#include "link/ReadinessWait.h"
#include "link/Replies.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

// These are nanoseconds per millisecond: the wait's constructor takes milliseconds, while begin,
// due and polled take nanoseconds.
constexpr qint64 kMs = 1000000;

TEST(ReadinessWait, OnlyReadyAndTheErrorStatusesEndTheWait) {
  struct Case {
    int status;
    std::optional<ReadyResult> result;
  };
  // Busy statuses, unlisted numbers and None all leave the wait running.
  const std::vector<Case> cases{
      {device_status::Ready, ReadyResult::Ready},
      {device_status::Busy1, std::nullopt},
      {device_status::Busy2, std::nullopt},
      {device_status::Error3, ReadyResult::DeviceStatus3},
      {device_status::Error4, ReadyResult::DeviceStatus4},
      {device_status::Error5, ReadyResult::DeviceStatus5},
      {6, std::nullopt},
      {8, std::nullopt},
      {device_status::None, std::nullopt},
      {12, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadinessWait::resultOf(c.status), c.result) << "status " << c.status;
  }
}

TEST(ReadinessWait, AStatusRequestEveryIntervalUntilTheDeadlineHasPassed) {
  // A status request every 100 ms, with the deadline 250 ms after begin, at 1250 ms.
  ReadinessWait wait(100, 250);
  wait.begin(1000 * kMs);
  EXPECT_EQ(wait.due(1099 * kMs), ReadinessWait::Due::NotYet);
  EXPECT_EQ(wait.due(1100 * kMs), ReadinessWait::Due::Poll);
  wait.polled(1100 * kMs);
  EXPECT_EQ(wait.nextNs(), 1200 * kMs);
  EXPECT_EQ(wait.due(1150 * kMs), ReadinessWait::Due::NotYet);
  // Polled late, at the deadline itself, so the next poll would fall at 1350 ms, past it.
  wait.polled(1250 * kMs);
  // At the deadline itself one more request goes; after it the wait ends.
  EXPECT_EQ(wait.due(1350 * kMs), ReadinessWait::Due::TimedOut);
  ReadinessWait exact(100, 300);
  exact.begin(0);
  exact.polled(200 * kMs);
  // After polling at 200 ms, the next poll at 300 ms meets the 300 ms deadline exactly and still
  // goes out.
  EXPECT_EQ(exact.due(300 * kMs), ReadinessWait::Due::Poll);
  EXPECT_EQ(exact.due(301 * kMs), ReadinessWait::Due::TimedOut);
}

}  // namespace
}  // namespace hvx
