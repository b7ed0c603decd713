#pragma once

#include <QtGlobal>

namespace hvx {

// The blocks of a transfer in turn, and the tries of the block in hand: which
// block goes, when its try is over, when it has failed, how far the transfer
// has come. Kept apart from the engine so that these rules can be read, and
// tested, without the line.
//
// A try is over once its answer has been judged and the block ticks the
// controller needs have come since it went out: one, or two after a good try
// to a device behind the forwarding controller, which needs the time to pass
// the block on. So on a clean line a transfer goes one block a block tick. A
// block fails when its missed tries reach the tries a block has.
//
// A miss while the controller was still answering earlier requests (a
// backlog) says it is busy, not gone, and does not use up a try: up to as
// many again as a block has, and over the whole transfer up to a few blocks'
// worth, one more for every so many blocks, so that a long transfer keeps its
// patience with a controller that is slow over a block now and then. Without
// that bound a line where nearly every miss is forgiven (answers that cannot
// be told from those still owed to blocks alike) would keep a transfer going
// for ever at a quiet wait a request. The check after the blocks forgives its
// misses by the same rule and budget.
//
// Only counts and times: the engine sends the requests, judges the answers
// and tells here what each try came to.
class BlockSequence {
 public:
  // The try in hand: none, on its way, answered, missed. The check after the
  // blocks uses Idle and InFlight for its own requests.
  enum class Try { Idle, InFlight, Good, Bad };

  BlockSequence(int triesPerBlock, int blockPauseMs);

  // Tests transfer fewer blocks: the first `configBlocks` of the image and
  // the first `firmwareBlocks` of the firmware.
  void setBlockCounts(int configBlocks, int firmwareBlocks);

  // A transfer of the configuration image or the firmware starts, its first
  // block tick one tick after nowNs. `forwarded`: to a device behind the
  // forwarding controller.
  void start(bool firmware, bool forwarded, qint64 nowNs);

  int block() const { return block_; }
  int count() const { return count_; }
  Try tryState() const { return try_; }
  // No try of the block in hand has missed yet.
  bool firstTry() const { return tries_ + forgiven_ == 0; }
  // Missed tries of the transfer's blocks, forgiven or not: 0 on a clean line.
  int retries() const { return retries_; }
  // How much of the image lies before the block in hand (0..99).
  int percentDone() const;
  qint64 nextTickNs() const { return nextTickNs_; }

  // The block ticks up to nowNs come.
  void tick(qint64 nowNs);
  // The try in hand has been judged and has had its ticks.
  bool tryOver() const;

  // A try goes out; its ticks count from now.
  void sent();
  // It got the block's answer.
  void answered();
  // It got none: a retry is due.
  void missed();
  // No try is in hand.
  void idle() { try_ = Try::Idle; }

  // The missed try is over: forgiven where `backlog` (the controller answered
  // an earlier request since it went out) and the bounds allow, counted
  // otherwise. False when the block has used up its tries.
  bool tryFailed(bool backlog);
  // Whether a miss is forgiven (and then counted as such).
  bool forgive(bool backlog);
  // On to the next block; false when every block is done.
  bool nextBlock();
  // A block of the check begins: its misses are forgiven afresh.
  void startCheckBlock();

 private:
  int triesPerBlock_;
  qint64 tickNs_;
  int configBlocks_;
  int firmwareBlocks_;
  int count_ = 0;
  int imageBytes_ = 0;
  bool forwarded_ = false;

  int block_ = 0;
  int tries_ = 0;          // missed tries of the block that counted
  int forgiven_ = 0;       // misses of the block (or of the block checked) that did not count
  int forgivenTotal_ = 0;  // misses forgiven in the transfer
  int retries_ = 0;
  Try try_ = Try::Idle;
  qint64 nextTickNs_ = 0;
  int ticks_ = 0;  // block ticks since the try went out
};

}  // namespace hvx
