#pragma once

#include "link/Replies.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace hvx {

// The check of the blocks whose answer came while the line was suspect, in
// block order, once the blocks are through. A read block takes two equal
// reads; a written block is read back the same way, written again where it
// differs and read again. Firmware cannot be read back: its block is written
// again until one try is acknowledged in its own window. A block that does
// not settle in its tries fails the transfer.
//
// This keeps the count; the engine sends the requests, judges their
// answers, compares what was read with what was written and tells the result
// here.
class BlockCheck {
 public:
  enum class Step { Read, Rewrite };
  // What an answer did to the block checked.
  enum class Outcome {
    Again,     // another request of the block goes (reads again after a rewrite)
    Agreed,    // two reads agreed: agreed() holds the block's bytes
    Done,      // a firmware block written again was acknowledged
    Exhausted  // the block used up its tries
  };

  explicit BlockCheck(int triesPerBlock) : tries_(triesPerBlock) {}

  void clear();
  // A block to check (once, however often it is named).
  void add(int block);
  bool empty() const { return blocks_.empty(); }
  int count() const { return static_cast<int>(blocks_.size()); }

  // The first block's check begins; `rewriteOnly` for firmware.
  void begin(bool rewriteOnly);
  int block() const { return blocks_[index_]; }
  Step step() const { return step_; }
  // What a read of the block checked carries, once one has gone out.
  const ReplyPattern& readPattern() const { return readPattern_; }
  void setReadPattern(const ReplyPattern& pattern) { readPattern_ = pattern; }

  // The answer to a rewrite: acknowledged (`good`) or not; `forgiven` when a
  // miss does not count.
  Outcome onRewriteAnswer(bool good, bool forgiven);
  // The answer to a read: the block's bytes, or none when it got no good
  // answer.
  Outcome onRead(const std::optional<BlockData>& read, bool forgiven);
  const BlockData& agreed() const { return agreed_; }
  // The agreed bytes differ from what was written: the block is written
  // again, unless it has been too often.
  bool rewrite();
  // The next block's check begins; false when every block is checked.
  bool nextBlock();

 private:
  void startBlock(bool rewriteOnly);

  int tries_;
  std::vector<int> blocks_;
  std::size_t index_ = 0;
  bool rewriteOnly_ = false;
  Step step_ = Step::Read;
  ReplyPattern readPattern_;
  std::vector<BlockData> reads_;  // fresh reads of the block since it was (re)written
  int failedTries_ = 0;           // its requests that got no good answer
  int rewrites_ = 0;
  BlockData agreed_{};
};

}  // namespace hvx
