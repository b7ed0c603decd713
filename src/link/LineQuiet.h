#pragma once

#include "link/LinkTimings.h"
#include "link/RequestFrames.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace hvx {

// What the transfer engine knows of the line between its requests, and the
// waits for it to fall quiet. The line is suspect once it may carry answers
// nobody waits for (a missed window, a refusal, bytes that made no frame, an
// answer owed to an earlier request). It is clean again by time, once it has
// been quiet for the longest answer this controller has kept it waiting
// (never less than a whole reply's time) since its last byte, the last try
// given up on and the last request still owed; or by count, once every
// request is answered and nothing but the expected answers came.
//
// A wait for a quiet line has a limit: a line that never falls quiet
// (another device talking, noise) ends it after the time all tries of a
// block may take.
//
// Only the times and the verdicts; the engine judges the frames and tells
// what they were. Kept apart from it so that the waits can be tested without
// a controller.
class LineQuiet {
 public:
  enum class Wait { Go, Wait, Expired };

  explicit LineQuiet(const LinkTimings& timings) : timings_(timings) {}

  // A transfer starts between these devices (a device behind the forwarding
  // controller answers later, so every measure is longer) on a line that the
  // owner found suspect or not, quiet since quietSinceNs (-1: no byte yet).
  void start(uint8_t replyAddress, uint8_t target, bool suspect, qint64 quietSinceNs);

  // The line carries answers nobody waits for. `other`: not even an answer
  // to the block in hand, so that the line cannot be clean by count until
  // the next block begins.
  void markSuspect(bool other);
  // Something happened on the line at nowNs (a byte came, a try was given
  // up on and may still be answered): it counts as quiet only from then.
  void quietFrom(qint64 nowNs);
  // The controller kept the line quiet this long before an answer.
  void answeredAfter(qint64 silenceNs);
  // A barrier's answer showed that nothing asked before it is owed.
  void proveClean() { suspect_ = false; }
  // A new block is under way: from now on only its answers are expected.
  void blockUnderWay() { others_ = false; }

  bool suspect() const { return suspect_; }
  // Since the block's first try the line carried more than its answers.
  bool others() const { return others_; }
  qint64 quietSinceNs() const { return quietSinceNs_; }
  // When the line will have been quiet for quietMs.
  qint64 quietAtNs(int quietMs) const;

  // When the line is clean by time, given the newest request still owed.
  qint64 cleanAtNs(std::optional<qint64> newestOwedNs) const;
  // Whether the line is clean now; a suspect line that has become clean
  // stays so until it is marked again. Never while a request waits for its
  // answer. `allAnswered`: nothing is owed and the last burst is over.
  bool clean(qint64 nowNs, bool requestWaiting, bool allAnswered, std::optional<qint64> newestOwedNs);

  // Whether the next request may go at nowNs, or the wait goes on until
  // readyNs (wakeNs), or has reached its limit: the block's tries times
  // quietMs since the wait began.
  Wait waitUntil(qint64 nowNs, qint64 readyNs, int quietMs);
  // No wait runs any more (the transfer moved on without one).
  void endWait();
  bool waiting() const { return wakeNs_ >= 0; }
  qint64 wakeNs() const { return wakeNs_; }

  // A whole reply's time.
  int quietTimeMs() const;
  // How long the line must be quiet before nothing more is owed.
  int blockQuietMs() const;
  // ... before each request of the check.
  int checkQuietMs() const;
  // The longest a block's answer can keep the line quiet and still be taken.
  int longestUsableAnswerMs() const;

 private:
  LinkTimings timings_;
  uint8_t replyAddress_ = Default_Address;
  uint8_t target_ = Default_Address;
  bool suspect_ = false;
  bool others_ = false;
  qint64 quietSinceNs_ = -1;  // the last byte, or the last failed try
  qint64 slowestNs_ = 0;      // the longest the controller kept the line quiet before an answer
  qint64 waitSinceNs_ = -1;   // a wait for a quiet line began (-1: none)
  qint64 wakeNs_ = -1;        // that wait ends
};

}  // namespace hvx
