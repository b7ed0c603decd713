// When the line is clean again, how long the waits for it may last, and the
// quiet a controller's answers call for, without a controller.

#include "link/LineQuiet.h"
#include "link/RequestFrames.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace hvx {
namespace {

constexpr qint64 kMs = 1000000;
constexpr uint8_t kDevice = 7;

// A direct device's transfer on a line quiet since 1 s.
LineQuiet started(const LinkTimings& timings = LinkTimings{}, bool suspect = true) {
  LineQuiet line(timings);
  line.start(kDevice, kDevice, suspect, 1000 * kMs);
  return line;
}

TEST(LineQuiet, ASuspectLineIsCleanByTimeOrByCount) {
  const qint64 quietNs = started().blockQuietMs() * kMs;
  ASSERT_GT(quietNs, 0);
  struct Case {
    const char* what;
    bool suspect;                  // as the owner found it
    std::vector<bool> marks;       // markSuspect(other) after the start
    bool underWay;                 // a new block began after that
    std::optional<qint64> owedMs;  // the newest request still owed
    bool waiting;                  // a request waits for its answer
    bool allAnswered;              // nothing owed, the last burst over
    qint64 afterQuietMs;           // now, after a quiet time since 1 s
    bool clean;
  };
  const std::vector<Case> cases{
      {"a line found clean", false, {}, false, std::nullopt, false, false, -900, true},
      {"quiet not yet long enough", true, {}, false, std::nullopt, false, false, -1, false},
      {"quiet long enough", true, {}, false, std::nullopt, false, false, 0, true},
      {"a request waits", true, {}, false, std::nullopt, true, true, 5000, false},
      {"quiet, but a later request may still be answered", true, {}, false, 50, false, false, 49, false},
      {"quiet since the newest request owed", true, {}, false, 50, false, false, 50, true},
      {"a request older than the quiet counts not", true, {}, false, -500, false, false, 0, true},
      // By count: only when nothing came but the expected answers.
      {"only the block's own late answer", false, {false}, false, std::nullopt, false, true, -900, true},
      {"answered, but another's answer came", false, {true}, false, std::nullopt, false, true, -900, false},
      {"another's, then its own", false, {true, false}, false, std::nullopt, false, true, -900, false},
      {"... and the quiet then came", false, {true}, false, std::nullopt, false, true, 0, true},
      {"another's answer in the block before", false, {true}, true, std::nullopt, false, true, -900, true},
      // The owner's suspect line may have carried anything.
      {"found suspect, all answered since", true, {}, false, std::nullopt, false, true, -900, false},
      {"found suspect, a new block under way", true, {}, true, std::nullopt, false, true, -900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineQuiet line = started(LinkTimings{}, c.suspect);
    for (const bool other : c.marks) {
      line.markSuspect(other);
    }
    if (c.underWay) {
      line.blockUnderWay();
    }
    const std::optional<qint64> owedNs =
        c.owedMs ? std::optional<qint64>(1000 * kMs + *c.owedMs * kMs) : std::nullopt;
    const qint64 nowNs = 1000 * kMs + quietNs + c.afterQuietMs * kMs;
    EXPECT_EQ(line.clean(nowNs, c.waiting, c.allAnswered, owedNs), c.clean);
    EXPECT_EQ(line.suspect(), !c.clean);
  }
}

// A line once clean stays so until something new happens on it; a try given
// up on counts as something, and an earlier moment does not move the quiet
// back.
TEST(LineQuiet, CleanStaysCleanUntilTheLineIsMarkedAgain) {
  LineQuiet line = started();
  const qint64 quietNs = line.blockQuietMs() * kMs;
  const qint64 cleanNs = 1000 * kMs + quietNs;
  ASSERT_TRUE(line.clean(cleanNs, false, false, std::nullopt));
  EXPECT_TRUE(line.clean(cleanNs, true, false, std::nullopt)) << "a request sent since changes nothing";

  line.markSuspect(false);
  line.quietFrom(cleanNs);
  line.quietFrom(500 * kMs);
  EXPECT_EQ(line.quietSinceNs(), cleanNs);
  EXPECT_EQ(line.cleanAtNs(std::nullopt), cleanNs + quietNs);
  EXPECT_FALSE(line.clean(cleanNs + quietNs - 1, false, false, std::nullopt));
  EXPECT_TRUE(line.clean(cleanNs + quietNs, false, false, std::nullopt));

  line.markSuspect(false);
  line.proveClean();
  EXPECT_FALSE(line.suspect()) << "a barrier's answer proves the line";
}

// The wait goes on until its ready time, but never longer than the block's
// tries times its quiet, counted from the moment it began: a line that never
// falls quiet must not hold the transfer for ever.
TEST(LineQuiet, AWaitEndsAtItsReadyTimeOrAtItsLimit) {
  LinkTimings timings;
  timings.TriesPerBlock = 3;
  constexpr int kQuietMs = 40;  // the limit: 120 ms after the wait began
  struct Step {
    qint64 nowMs;
    qint64 readyMs;
    LineQuiet::Wait result;
    qint64 wakeMs;  // -1: no wait runs
  };
  using W = LineQuiet::Wait;
  const std::vector<Step> steps{
      {0, 50, W::Wait, 50},        // ready before the limit
      {50, 50, W::Go, -1},         // ready: the wait is over
      {100, 900, W::Wait, 220},    // a new wait: its limit counts from now
      {200, 900, W::Wait, 220},    // the ready time moved on; the limit stays
      {210, 215, W::Wait, 215},    // the ready time before the limit
      {220, 900, W::Expired, -1},  // the limit
      {230, 900, W::Wait, 350},    // after the limit a wait starts afresh
  };
  LineQuiet line = started(timings);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.nowMs);
    EXPECT_EQ(line.waitUntil(s.nowMs * kMs, s.readyMs * kMs, kQuietMs), s.result);
    EXPECT_EQ(line.waiting(), s.wakeMs >= 0);
    EXPECT_EQ(line.wakeNs(), s.wakeMs >= 0 ? s.wakeMs * kMs : -1);
  }
  // A transfer that moves on without the wait ends it: the next one counts
  // its limit from its own start.
  line.endWait();
  EXPECT_FALSE(line.waiting());
  EXPECT_EQ(line.waitUntil(400 * kMs, 900 * kMs, kQuietMs), W::Wait);
  EXPECT_EQ(line.wakeNs(), 520 * kMs);
  // A controller set to no tries still waits a quiet time once.
  timings.TriesPerBlock = 0;
  LineQuiet once = started(timings);
  EXPECT_EQ(once.waitUntil(0, 900 * kMs, kQuietMs), W::Wait);
  EXPECT_EQ(once.wakeNs(), 40 * kMs);
}

// At the controller's own timings: a whole reply's time is a block read's
// window and the longest reply's wire time (12 ms at 115200 baud); the
// quiet follows the slowest answer seen, up to the longest an answer could
// wait and still be taken (all tries of a block write). A device behind the
// forwarding controller answers later: every measure is longer, and a slow
// answer that is useless from a device near is still waited for.
TEST(LineQuiet, MeasuresFollowTheSlowestAnswerAndTheForwardingController) {
  struct Case {
    const char* what;
    uint8_t replyAddress;
    std::vector<qint64> silencesNs;  // the quiet before each answer seen
    int quietTimeMs;
    int longestUsableMs;
    int blockQuietMs;
    int checkQuietMs;
  };
  const std::vector<Case> cases{
      {"near, no answer yet", kDevice, {}, 27, 540, 27, 100},
      {"near, quick answers", kDevice, {5 * kMs, 26 * kMs + 1}, 27, 540, 27, 100},
      {"near, a slow answer, rounded up", kDevice, {150 * kMs + 200000, 30 * kMs}, 27, 540, 151, 151},
      {"near, too slow to be of use", kDevice, {2000 * kMs}, 27, 540, 540, 540},
      {"behind, no answer yet", Forwarding_Address, {}, 147, 2940, 147, 147},
      {"behind, a slow answer", Forwarding_Address, {2000 * kMs}, 147, 2940, 2000, 2000},
      {"behind, too slow to be of use", Forwarding_Address, {5000 * kMs}, 147, 2940, 2940, 2940},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineQuiet line{LinkTimings{}};
    line.start(c.replyAddress, kDevice, false, -1);
    for (const qint64 silence : c.silencesNs) {
      line.answeredAfter(silence);
    }
    EXPECT_EQ(line.quietTimeMs(), c.quietTimeMs);
    EXPECT_EQ(line.longestUsableAnswerMs(), c.longestUsableMs);
    EXPECT_EQ(line.blockQuietMs(), c.blockQuietMs);
    EXPECT_EQ(line.checkQuietMs(), c.checkQuietMs);
    // The next transfer learns its controller afresh.
    line.start(c.replyAddress, kDevice, false, -1);
    EXPECT_EQ(line.blockQuietMs(), c.quietTimeMs);
  }
}

}  // namespace
}  // namespace hvx
