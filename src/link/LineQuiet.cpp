#include "link/LineQuiet.h"

#include <algorithm>

namespace hvx {

namespace {

// The longest request of a transfer: a block write (address, function, block
// address, count, byte count, 128 bytes, CRC).
constexpr int kWriteBlockFrameBytes = 7 + kBlockSize + 2;

}  // namespace

void LineQuiet::start(uint8_t replyAddress, uint8_t target, bool suspect, qint64 quietSinceNs) {
  replyAddress_ = replyAddress;
  target_ = target;
  suspect_ = suspect;
  others_ = suspect;
  quietSinceNs_ = quietSinceNs;
  slowestNs_ = 0;
  endWait();
}

void LineQuiet::markSuspect(bool other) {
  suspect_ = true;
  others_ = others_ || other;
}

void LineQuiet::quietFrom(qint64 nowNs) { quietSinceNs_ = std::max(quietSinceNs_, nowNs); }

void LineQuiet::answeredAfter(qint64 silenceNs) { slowestNs_ = std::max(slowestNs_, silenceNs); }

qint64 LineQuiet::quietAtNs(int quietMs) const { return quietSinceNs_ + msNs(quietMs); }

// Since the line's last byte, the last try given up on and the last request
// still owed: an answer to any of them may keep the line quiet that long.
qint64 LineQuiet::cleanAtNs(std::optional<qint64> newestOwedNs) const {
  qint64 since = quietSinceNs_;
  if (newestOwedNs) {
    since = std::max(since, *newestOwedNs);
  }
  return since + msNs(blockQuietMs());
}

// By count the line is clean only when nothing came but the expected
// answers: an answer to another request means the controller may still owe
// more than anyone counted.
bool LineQuiet::clean(qint64 nowNs, bool requestWaiting, bool allAnswered,
                      std::optional<qint64> newestOwedNs) {
  if (suspect_ && !requestWaiting && (nowNs >= cleanAtNs(newestOwedNs) || (allAnswered && !others_))) {
    suspect_ = false;
  }
  return !suspect_;
}

LineQuiet::Wait LineQuiet::waitUntil(qint64 nowNs, qint64 readyNs, int quietMs) {
  if (nowNs >= readyNs) {
    endWait();
    return Wait::Go;
  }
  if (waitSinceNs_ < 0) {
    waitSinceNs_ = nowNs;
  }
  const qint64 limitNs =
      waitSinceNs_ + msNs(static_cast<qint64>(std::max(1, timings_.TriesPerBlock)) * quietMs);
  if (nowNs >= limitNs) {
    endWait();
    return Wait::Expired;
  }
  wakeNs_ = std::min(readyNs, limitNs);
  return Wait::Wait;
}

void LineQuiet::endWait() {
  waitSinceNs_ = -1;
  wakeNs_ = -1;
}

// The window the controller has to begin its reply and the wire time of the
// longest reply: a controller that answers at once has answered within this.
int LineQuiet::quietTimeMs() const {
  return Turnaround_Time(RequestKind::Req_ReadBlock, replyAddress_, target_, timings_) +
         wireTimeMs(kLongestReplyBytes);
}

// The longest the controller has kept the line quiet before an answer, never
// less than a whole reply's time, nor more than an answer could wait and
// still be taken.
int LineQuiet::blockQuietMs() const {
  const auto slowest = static_cast<int>((slowestNs_ + kNanosPerMilli - 1) / kNanosPerMilli);
  return std::max(quietTimeMs(), std::min(slowest, longestUsableAnswerMs()));
}

// The check waits at least its own quiet time: its requests follow retries,
// where a slow controller is likeliest.
int LineQuiet::checkQuietMs() const { return std::max(timings_.CheckQuiet, blockQuietMs()); }

// An answer to the block's first try that comes in the window of its last,
// all the tries later, each try a reply window and the quiet wait before the
// next. A quiet wait longer than this protects nothing the link could accept;
// it only stretches the user's wait.
int LineQuiet::longestUsableAnswerMs() const {
  const int window = wireTimeMs(kWriteBlockFrameBytes) +
                     Turnaround_Time(RequestKind::Req_WriteBlock, replyAddress_, target_, timings_);
  return std::max(1, timings_.TriesPerBlock) * (window + quietTimeMs());
}

}  // namespace hvx
