/*
 * Tracks the check, one block at a time, of the blocks gathered after a transfer. add collects
 * distinct block numbers, and begin sorts them and starts the first. The engine then reports each
 * answer through onRewriteAnswer or onRead, and moves on with rewrite and nextBlock. Fresh reads
 * of the block in hand stay in reads_ until one repeats, and reads and unforgiven misses together
 * use up the block's tries.
 */
#include "link/BlockCheck.h"

#include <algorithm>

namespace hvx {

void BlockCheck::clear() {
  blocks_.clear();
  index_ = 0;
  reads_.clear();
  failedTries_ = 0;
  rewrites_ = 0;
}

void BlockCheck::add(int block) {
  // The linear search keeps blocks_ free of duplicates: add(5), add(3), add(5) leaves {5, 3},
  // which begin later sorts to {3, 5}.
  if (std::find(blocks_.begin(), blocks_.end(), block) == blocks_.end()) {
    blocks_.push_back(block);
  }
}

void BlockCheck::begin(bool rewriteOnly) {
  rewriteOnly_ = rewriteOnly;
  std::sort(blocks_.begin(), blocks_.end());
  index_ = 0;
  rewrites_ = 0;
  startBlock(rewriteOnly_);
}

void BlockCheck::startBlock(bool rewriteOnly) {
  step_ = rewriteOnly ? Step::Rewrite : Step::Read;
  readPattern_ = ReplyPattern{};
  reads_.clear();
  failedTries_ = 0;
}

BlockCheck::Outcome BlockCheck::onRewriteAnswer(bool good, bool forgiven) {
  // Outside rewrite-only mode the answer itself is not judged; startBlock(false) clears the reads,
  // so agreement must come from reads made after the rewrite.
  if (!rewriteOnly_) {
    // Whether a block written again took, the reads back tell.
    startBlock(false);
    return Outcome::Again;
  }
  if (good) {
    return Outcome::Done;
  }
  // Forgiven misses never reach failedTries_: with tries_ 3, the third unforgiven miss returns
  // Exhausted.
  return !forgiven && ++failedTries_ >= tries_ ? Outcome::Exhausted : Outcome::Again;
}

BlockCheck::Outcome BlockCheck::onRead(const std::optional<BlockData>& read, bool forgiven) {
  // Agreement needs a read equal to an earlier one since the block was (re)written: reads A, B, A
  // give Again, Again, Agreed.
  if (read && std::find(reads_.begin(), reads_.end(), *read) != reads_.end()) {
    agreed_ = *read;
    return Outcome::Agreed;
  }
  if (read) {
    reads_.push_back(*read);
  } else if (!forgiven) {
    ++failedTries_;
  }
  // Distinct reads and unforgiven misses share one limit: with tries_ 3, reads A and B plus one
  // miss exhaust the block.
  return static_cast<int>(reads_.size()) + failedTries_ >= tries_ ? Outcome::Exhausted : Outcome::Again;
}

bool BlockCheck::rewrite() {
  // rewrites_ is reset only per block, so with tries_ 3 the fourth call returns false.
  if (++rewrites_ > tries_) {
    return false;
  }
  step_ = Step::Rewrite;
  failedTries_ = 0;
  return true;
}

bool BlockCheck::nextBlock() {
  if (++index_ >= blocks_.size()) {
    return false;
  }
  rewrites_ = 0;
  startBlock(rewriteOnly_);
  return true;
}

}  // namespace hvx
