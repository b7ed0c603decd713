/*
 * Counts a transfer's blocks and each block's tries against a block tick derived from the pause.
 * start resets the counters and sets the first tick. For each try the engine calls sent, then
 * answered or missed, and advances time with tick. tryOver tells when the try has had its ticks,
 * and tryFailed or nextBlock moves on. forgive spends forgiven misses from a per-block allowance
 * and a per-transfer budget; startCheckBlock renews only the per-block allowance.
 */
#include "link/BlockSequence.h"

#include "link/LinkTimings.h"
#include "link/RequestFrames.h"

#include <algorithm>

namespace hvx {

namespace {

// Misses forgiven in one transfer, in blocks' worth of tries: a few, and one
// more for every so many blocks.
constexpr int kForgivenBlocksPerTransfer = 3;
constexpr int kBlocksPerForgivenBlock = 32;

}  // namespace

// A pause below 1 ms counts as 1 ms, so tickNs_ stays positive and the loop in tick() ends.
BlockSequence::BlockSequence(int triesPerBlock, int blockPauseMs)
    : triesPerBlock_(triesPerBlock),
      tickNs_(std::max(1, blockPauseMs) * kNanosPerMilli),
      configBlocks_(kConfigImageBytes / kBlockSize),
      firmwareBlocks_(kFirmwareImageBytes / kBlockSize) {}

void BlockSequence::setBlockCounts(int configBlocks, int firmwareBlocks) {
  // Clamping to 1 through the image's block count gives every transfer at least one block and
  // never more than the image holds.
  configBlocks_ = std::clamp(configBlocks, 1, kConfigImageBytes / kBlockSize);
  firmwareBlocks_ = std::clamp(firmwareBlocks, 1, kFirmwareImageBytes / kBlockSize);
}

void BlockSequence::start(bool firmware, bool forwarded, qint64 nowNs) {
  count_ = firmware ? firmwareBlocks_ : configBlocks_;
  imageBytes_ = firmware ? kFirmwareImageBytes : kConfigImageBytes;
  forwarded_ = forwarded;
  block_ = 0;
  tries_ = 0;
  forgiven_ = 0;
  forgivenTotal_ = 0;
  retries_ = 0;
  try_ = Try::Idle;
  ticks_ = 0;
  nextTickNs_ = nowNs + tickNs_;
}

// block_ counts the blocks already done, so block 0 gives 0 and the integer division rounds down.
int BlockSequence::percentDone() const { return block_ * kBlockSize * 100 / (imageBytes_ - 1); }

void BlockSequence::tick(qint64 nowNs) {
  // A late call catches up on every tick passed. nextTickNs_ moves in whole steps, so ticks stay
  // on the grid set by start.
  while (nextTickNs_ <= nowNs) {
    ++ticks_;
    nextTickNs_ += tickNs_;
  }
}

bool BlockSequence::tryOver() const {
  switch (try_) {
    // A good try to a forwarded device waits two ticks so the controller can pass the block on; a
    // bad try waits only one.
    case Try::Good: return ticks_ >= (forwarded_ ? 2 : 1);
    case Try::Bad: return ticks_ >= 1;
    case Try::Idle:
    case Try::InFlight: break;
  }
  return false;
}

void BlockSequence::sent() {
  try_ = Try::InFlight;
  ticks_ = 0;
}

void BlockSequence::answered() { try_ = Try::Good; }

void BlockSequence::missed() {
  try_ = Try::Bad;
  ++retries_;
}

bool BlockSequence::tryFailed(bool backlog) {
  try_ = Try::Idle;
  if (!forgive(backlog)) {
    // Only unforgiven misses count: with triesPerBlock_ 3, the third counted miss returns false.
    ++tries_;
  }
  return tries_ < triesPerBlock_;
}

bool BlockSequence::forgive(bool backlog) {
  // With 3 tries per block and 100 blocks the budget is (3 + 100 / 32) * 3 = 18 forgiven misses
  // for the whole transfer.
  const int budget = (kForgivenBlocksPerTransfer + count_ / kBlocksPerForgivenBlock) * triesPerBlock_;
  // A miss is forgiven only when it is a backlog, the block has had fewer than triesPerBlock_
  // forgiven, and the transfer budget is not spent.
  if (!backlog || forgiven_ >= triesPerBlock_ || forgivenTotal_ >= budget) {
    return false;
  }
  ++forgiven_;
  ++forgivenTotal_;
  return true;
}

bool BlockSequence::nextBlock() {
  ++block_;
  tries_ = 0;
  // forgiven_ restarts per block, while forgivenTotal_ keeps counting against the transfer's
  // budget.
  forgiven_ = 0;
  return block_ < count_;
}

void BlockSequence::startCheckBlock() {
  // tries_ is left alone here; only the per-block forgiven count and the try state restart.
  forgiven_ = 0;
  try_ = Try::Idle;
}

}  // namespace hvx
