#pragma once

#include <QtGlobal>

namespace hvx {

// The link's clocks count nanoseconds; its timings are milliseconds.
inline constexpr qint64 kNanosPerMilli = 1000000;
constexpr qint64 msNs(qint64 ms) { return ms * kNanosPerMilli; }

// Every delay of the device link, in milliseconds. The defaults are the
// controller's; tests shorten some of them so a 288-block transfer does not take
// six seconds per case.
struct LinkTimings {
  int Poll_Interval = 200;        // one poll request per tick
  int ReplyEnd = 5;               // silence after a byte that ends a reply
  int Reply_Timeout = 500;        // a poll without a good reply counts as missed
  int ReplyBase = 15;             // reply window of a request
  int ForwardedReplyBase = 135;   // ... of a block or commit to a device behind address 32
  int CommitFactor = 50;          // commits take this many windows
  int BlockPause = 20;            // least time per block try
  int CommitPause = 500;          // between the last block and the commit
  int ReadinessPoll = 200;        // status requests while the controller stores
  int ReadinessDeadline = 20000;  // the controller must be ready within this
  int TriesPerBlock = 10;
  int CheckQuiet = 100;   // least quiet line before each request of the check after retries
  int MissesForLost = 3;  // missed polls in a row that mean the controller is gone
};

}  // namespace hvx
