#include "link/TransferEngine.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

namespace hvx {

namespace {

// Phases one call may pass through (a check that is done at once, a read that
// ends with its last block).
constexpr int kMaxPhaseSteps = 8;

uint8_t byteAt(const QByteArray& frame, qsizetype i) { return static_cast<uint8_t>(frame[i]); }

}  // namespace

TransferEngine::TransferEngine(const LinkTimings& timings)
    : timings_(timings),
      blocks_(timings.TriesPerBlock, timings.BlockPause),
      bursts_(timings.ReplyEnd),
      line_(timings),
      check_(timings.TriesPerBlock),
      readiness_(timings.ReadinessPoll, timings.ReadinessDeadline) {}

TransferEngine::~TransferEngine() = default;

// ---------------------------------------------------------------------------
// Starting, stopping, time

bool TransferEngine::startRead(uint8_t target, uint8_t replyAddress, const Line& line, qint64 nowNs) {
  if (busy()) {
    return false;
  }
  // A separate image: whoever asked gets it only after a good read.
  image_ = std::make_unique<DeviceImage>();
  image_->fill(0);
  readImage_.reset();
  firmware_.reset();  // a held download is given up
  return start(TransferKind::Read, target, replyAddress, line, nowNs);
}

bool TransferEngine::startWrite(const DeviceImage& image, uint8_t target, uint8_t replyAddress,
                                const Line& line, qint64 nowNs) {
  if (busy()) {
    return false;
  }
  image_ = std::make_unique<DeviceImage>(image);
  firmware_.reset();  // a held download is given up
  return start(TransferKind::Write, target, replyAddress, line, nowNs);
}

bool TransferEngine::startFirmware(const FirmwareBytes& image, const FwHeader& header, uint8_t target,
                                   uint8_t replyAddress, const Line& line, qint64 nowNs) {
  if (busy()) {
    return false;
  }
  firmware_ = std::make_unique<FirmwareBytes>(image);
  header_ = header;
  return start(TransferKind::Firmware, target, replyAddress, line, nowNs);
}

bool TransferEngine::start(TransferKind job, uint8_t target, uint8_t replyAddress, const Line& line,
                           qint64 nowNs, Phase first) {
  now_ = std::max(now_, nowNs);
  job_ = job;
  ++transfer_;
  target_ = target;
  replyAddress_ = replyAddress;
  portOpen_ = true;
  linkUp_ = line.linkUp;
  stopRequested_ = false;
  heldAfterBlock_ = false;
  blocks_.start(job == TransferKind::Firmware, isForwarded(replyAddress, target), now_);
  acceptedSuspect_ = false;
  blockPattern_ = ReplyPattern{};
  lastBlockPattern_ = ReplyPattern{};
  lastBlock_ = -1;
  pendingCheck_ = -1;
  pending_ = Pending{};
  lineProven_ = false;
  bursts_.reset(line.quietSinceNs);
  line_.start(replyAddress, target, line.suspect, line.quietSinceNs);
  shortBlock_ = -1;
  unprovableBlock_ = -1;
  failure_ = Failure{};
  // Requests of an earlier transfer the controller may still answer: what
  // their answers hold is unknown here. Those before a poll that has been
  // answered since, and those older than anything a block's tries could
  // take, are not owed any more.
  const qint64 horizon = msNs(line_.longestUsableAnswerMs());
  owed_.forgetStale(now_, horizon, line.lastAnswerNs);
  known_.assign(static_cast<std::size_t>(blocks_.count()), false);
  check_.clear();
  phase_ = first;
  pauseUntilNs_ = now_;
  advance();
  return true;
}

bool TransferEngine::commitFirmware(uint8_t replyAddress, const Line& line, qint64 nowNs) {
  if (phase_ != Phase::Held || !firmware_) {
    return false;
  }
  // The controller was polled since the download: what the owner knows of
  // the line counts, as at the start of any transfer. The commit goes to the
  // device that took the download, once the line is clean. What the engine
  // itself saw of the line at the download's end counts too.
  Line merged = line;
  merged.suspect = line.suspect || line_.suspect();
  merged.quietSinceNs = std::max(line.quietSinceNs, line_.quietSinceNs());
  return start(TransferKind::Firmware, target_, replyAddress, merged, nowNs, Phase::CommitPause);
}

void TransferEngine::requestStop(qint64 nowNs) {
  if (job_ == TransferKind::None) {
    return;
  }
  now_ = std::max(now_, nowNs);
  stopRequested_ = true;
}

void TransferEngine::releaseHeld() {
  if (phase_ != Phase::Held) {
    return;
  }
  job_ = TransferKind::None;
  phase_ = Phase::Idle;
  firmware_.reset();
}

void TransferEngine::onTime(qint64 nowNs) {
  now_ = std::max(now_, nowNs);
  closeBurstIfDue();
  judgeWindowIfDue();
  advance();
}

void TransferEngine::onPortLost(qint64 nowNs) {
  now_ = std::max(now_, nowNs);
  portOpen_ = false;
  linkUp_ = false;
  // What has come is all that will.
  if (pending_.open) {
    judge(false, QByteArray());
  }
  advance();
}

void TransferEngine::onLinkLost() { linkUp_ = false; }

void TransferEngine::onWriteFailed(qint64 nowNs) {
  now_ = std::max(now_, nowNs);
  portOpen_ = false;
  requests_.clear();
  if (job_ == TransferKind::None) {
    return;
  }
  // A request is the last thing a call does: the one that failed is the one
  // waiting. It never left, so nothing owes its answer.
  if (pending_.open) {
    pending_.open = false;
    if (owed_.size() > 0) {
      owed_.eraseAt(static_cast<int>(owed_.size()) - 1);
    }
    --sendSeq_;
  }
  switch (phase_) {
    case Phase::CommitReply: finish(static_cast<int>(WriteResult::CommitNoReply)); return;
    case Phase::Readiness: finish(static_cast<int>(ReadyResult::Lost)); return;
    default: finish(noReplyCode()); return;
  }
}

std::vector<TransferEngine::Event> TransferEngine::takeEvents() { return std::exchange(events_, {}); }

std::vector<TransferEngine::Request> TransferEngine::takeRequests() { return std::exchange(requests_, {}); }

std::optional<DeviceImage> TransferEngine::takeReadImage() {
  if (!readImage_) {
    return std::nullopt;
  }
  std::optional<DeviceImage> image(*readImage_);
  readImage_.reset();
  return image;
}

std::optional<qint64> TransferEngine::nextWakeNs() const {
  qint64 wake = std::numeric_limits<qint64>::max();
  const auto consider = [&wake](qint64 at) { wake = std::min(wake, at); };
  if (bursts_.midFrame()) {
    consider(bursts_.burstEndNs());
  }
  if (pending_.open) {
    consider(now_ < pending_.deadlineNs ? pending_.deadlineNs : pending_.lastChanceNs);
  }
  const BlockSequence::Try inHand = blocks_.tryState();
  const bool waiting = inHand == BlockSequence::Try::Idle && line_.waiting();
  switch (phase_) {
    case Phase::Blocks:
      if (inHand == BlockSequence::Try::Good || inHand == BlockSequence::Try::Bad) {
        consider(blocks_.nextTickNs());
      }
      break;
    case Phase::CommitPause:
      if (stopRequested_ && job_ == TransferKind::Write) {
        consider(now_);
      } else if (!line_.waiting()) {
        consider(pauseUntilNs_);
      }
      break;
    case Phase::Readiness: consider(readiness_.nextNs()); break;
    default: break;
  }
  if (waiting) {
    consider(stopRequested_ ? now_ : line_.wakeNs());
  }
  if (wake == std::numeric_limits<qint64>::max()) {
    return std::nullopt;
  }
  return std::max(wake, now_);
}

// ---------------------------------------------------------------------------
// The phases

void TransferEngine::advance() {
  if (heldAfterBlock_) {
    return;
  }
  for (int step = 0; step < kMaxPhaseSteps; ++step) {
    const Phase before = phase_;
    switch (phase_) {
      case Phase::Blocks: advanceBlocks(); break;
      case Phase::Check: advanceCheck(); break;
      case Phase::CommitPause: advanceCommitPause(); break;
      case Phase::Readiness: advanceReadiness(); break;
      case Phase::Idle:
      case Phase::CommitReply:
      case Phase::Held: return;
    }
    if (phase_ == before) {
      return;
    }
  }
}

// A try ends when its reply has been judged and its block ticks have come
// (see BlockSequence).
void TransferEngine::advanceBlocks() {
  blocks_.tick(now_);
  switch (blocks_.tryState()) {
    case BlockSequence::Try::InFlight: return;
    case BlockSequence::Try::Good:
      if (blocks_.tryOver()) {
        blockDone();
      }
      return;
    case BlockSequence::Try::Bad:
      if (!portOpen_) {
        finish(noReplyCode());
      } else if (blocks_.tryOver()) {
        blockFailed();
      }
      return;
    case BlockSequence::Try::Idle: break;
  }
  // The user's stop needs no quiet line.
  if (endedByStopOrClosedPort()) {
    return;
  }
  // A retry goes once the line has been quiet for as long as this
  // controller has kept it waiting for an answer (at least a whole reply's
  // time): an answer that comes meanwhile, late or held up on its way by a
  // busy machine, is the block's all the same, and no retry is needed. A new
  // block goes only on a clean line, where no answer to another can come.
  const int quietMs = line_.blockQuietMs();
  const qint64 readyNs = blocks_.firstTry() ? cleanLineNs() : line_.quietAtNs(quietMs);
  switch (line_.waitUntil(now_, readyNs, quietMs)) {
    case LineQuiet::Wait::Wait: return;
    case LineQuiet::Wait::Expired: finish(noReplyCode()); return;
    case LineQuiet::Wait::Go: break;
  }
  if (blocks_.firstTry()) {
    // A block is under way: the one before is settled, and from now on only
    // this block's answers are expected.
    settlePendingCheck();
    line_.blockUnderWay();
    shortBlock_ = -1;
    unprovableBlock_ = -1;
  }
  blocks_.sent();
  acceptedSuspect_ = false;
  if (sendBarrierIfNeeded(blocks_.block())) {
    return;
  }
  if (!portOpen_) {
    finish(noReplyCode());
    return;
  }
  if (!sendBlockRequest(job_ == TransferKind::Read, blocks_.block())) {
    finish(noReplyCode());
    return;
  }
  blockPattern_ = pending_.pattern;
}

void TransferEngine::blockDone() {
  blocks_.idle();
  lastBlockPattern_ = std::exchange(blockPattern_, ReplyPattern{});
  lastBlock_ = blocks_.block();
  pendingCheck_ = acceptedSuspect_ ? lastBlock_ : -1;
  emitEvent(Event::Type::Progress, blocks_.percentDone());
  if (holdAfterBlocks_) {
    heldAfterBlock_ = true;
    return;
  }
  nextBlock();
}

void TransferEngine::resumeAfterBlock() {
  if (!std::exchange(heldAfterBlock_, false)) {
    return;
  }
  // On from where the block ended, as if it had not been held.
  const Phase before = phase_;
  nextBlock();
  if (phase_ != before) {
    advance();
  }
}

void TransferEngine::nextBlock() {
  if (stopRequested_) {
    finish(stoppedCode());
    return;
  }
  if (!blocks_.nextBlock()) {
    blocksDone();
    return;
  }
  advanceBlocks();
}

void TransferEngine::blockFailed() {
  // A try missed while the controller was still answering earlier requests
  // says it is busy, not gone: it may be forgiven.
  const bool triesLeft = blocks_.tryFailed(backlog_);
  if (stopRequested_) {
    finish(stoppedCode());
    return;
  }
  if (!triesLeft) {
    finish(noReplyCode());
    return;
  }
  advanceBlocks();
}

void TransferEngine::blocksDone() {
  settlePendingCheck();
  if (!check_.empty()) {
    beginCheck();
    return;
  }
  afterBlocks();
}

void TransferEngine::afterBlocks() {
  // A stop during the check's last request.
  if (stopRequested_) {
    finish(stoppedCode());
    return;
  }
  switch (job_) {
    case TransferKind::Read:
      // Nothing is handed over from a controller of another model.
      if (!isSupportedModel(*image_)) {
        finish(static_cast<int>(ReadResult::WrongModel));
        return;
      }
      readImage_ = std::move(image_);
      finish(static_cast<int>(ReadResult::Ok));
      return;
    case TransferKind::Write:
      phase_ = Phase::CommitPause;
      pauseUntilNs_ = now_ + msNs(timings_.CommitPause);
      line_.endWait();
      return;
    case TransferKind::Firmware:
      // The transfer is over and the download is held for the commit; the
      // owner polls the controller meanwhile.
      job_ = TransferKind::None;
      phase_ = Phase::Held;
      pending_.open = false;
      blocks_.idle();
      line_.endWait();
      image_.reset();
      emitEvent(Event::Type::DownloadFinished, static_cast<int>(DownloadResult::Ok));
      return;
    case TransferKind::None: return;
  }
}

// ---------------------------------------------------------------------------
// The check: each block whose answer came while the line was suspect, once
// the line has been quiet for the check's quiet time. A read takes two equal
// reads of the block; a write reads its blocks back the same way and writes a
// block that differs again, then reads it again. Firmware cannot be read
// back: such a block is written again until one try is acknowledged in its
// own window. A block that does not settle ends the transfer with its
// no-reply code.

void TransferEngine::beginCheck() {
  phase_ = Phase::Check;
  check_.begin(job_ == TransferKind::Firmware);
  startBlockCheck();
}

// A block's check starts afresh: its misses, and what its answers said of it.
void TransferEngine::startBlockCheck() {
  blocks_.startCheckBlock();
  shortBlock_ = -1;
  unprovableBlock_ = -1;
}

void TransferEngine::advanceCheck() {
  if (blocks_.tryState() == BlockSequence::Try::InFlight) {
    return;
  }
  // The user's stop needs no quiet line, and no gap of the check delays it.
  if (endedByStopOrClosedPort()) {
    return;
  }
  const int quietMs = line_.checkQuietMs();
  const qint64 readyNs =
      std::exchange(lineProven_, false) ? now_ : std::max(line_.quietAtNs(quietMs), cleanLineNs());
  switch (line_.waitUntil(now_, readyNs, quietMs)) {
    case LineQuiet::Wait::Wait: return;
    case LineQuiet::Wait::Expired: finish(noReplyCode()); return;
    case LineQuiet::Wait::Go: break;
  }
  blocks_.sent();
  const bool read = check_.step() == BlockCheck::Step::Read;
  if (read && sendBarrierIfNeeded(check_.block())) {
    return;
  }
  if (!portOpen_) {
    finish(noReplyCode());
    return;
  }
  if (!sendBlockRequest(read, check_.block())) {
    finish(noReplyCode());
    return;
  }
  if (read) {
    check_.setReadPattern(pending_.pattern);
  }
}

void TransferEngine::onCheckAnswer(bool good, const std::optional<BlockData>& read) {
  blocks_.idle();
  if (!good && !portOpen_) {
    finish(noReplyCode());
    return;
  }
  // As in the blocks, a miss while the controller answered earlier requests
  // does not count.
  const bool forgive = !good && blocks_.forgive(backlog_);
  const BlockCheck::Outcome outcome = check_.step() == BlockCheck::Step::Rewrite
                                          ? check_.onRewriteAnswer(good, forgive)
                                          : check_.onRead(read, forgive);
  switch (outcome) {
    case BlockCheck::Outcome::Again: return;
    case BlockCheck::Outcome::Agreed: checkAgreed(check_.agreed()); return;
    case BlockCheck::Outcome::Done: nextCheckBlock(); return;
    case BlockCheck::Outcome::Exhausted: finish(noReplyCode()); return;
  }
}

void TransferEngine::checkAgreed(const BlockData& data) {
  const int block = check_.block();
  uint8_t* const at = image_->data() + static_cast<std::ptrdiff_t>(block) * kBlockSize;
  if (job_ == TransferKind::Read) {
    std::copy(data.begin(), data.end(), at);
  } else if (!std::equal(data.begin(), data.end(), at)) {
    known_[static_cast<std::size_t>(block)] = false;
    if (!check_.rewrite()) {
      finish(noReplyCode());
    }
    return;
  }
  known_[static_cast<std::size_t>(block)] = true;
  nextCheckBlock();
}

void TransferEngine::nextCheckBlock() {
  if (!check_.nextBlock()) {
    afterBlocks();
    return;
  }
  startBlockCheck();
}

// ---------------------------------------------------------------------------
// Commit and readiness

void TransferEngine::advanceCommitPause() {
  // Until the commit goes out the user can still stop a write: the
  // controller keeps the blocks and stores nothing.
  if (stopRequested_ && job_ == TransferKind::Write) {
    finish(static_cast<int>(WriteResult::Stopped));
    return;
  }
  if (now_ < pauseUntilNs_) {
    return;
  }
  // The commit too goes only on a clean line: a late block answer must not
  // keep the controller talking while the commit comes. A line that does not
  // fall quiet in time gets no commit.
  if (portOpen_) {
    switch (line_.waitUntil(now_, cleanLineNs(), line_.blockQuietMs())) {
      case LineQuiet::Wait::Wait: return;
      case LineQuiet::Wait::Expired: finish(static_cast<int>(WriteResult::CommitNoReply)); return;
      case LineQuiet::Wait::Go: break;
    }
  }
  sendCommit();
}

void TransferEngine::sendCommit() {
  phase_ = Phase::CommitReply;
  const bool firmware = job_ == TransferKind::Firmware;
  const QByteArray frame = firmware ? firmwareCommitFrame(target_, header_.FwHdr_CommitHigh,
                                                          header_.FwHdr_CommitWord, ImageChecksum(*firmware_))
                                    : configCommitFrame(target_, ImageChecksum(*image_));
  blocks_.sent();
  if (!send(firmware ? RequestKind::Req_CommitFirmware : RequestKind::Req_CommitConfig, frame, -1)) {
    finish(static_cast<int>(WriteResult::CommitNoReply));
  }
}

// The controller stores the new data and reports busy, then ready or an
// error.
void TransferEngine::beginReadiness() {
  phase_ = Phase::Readiness;
  blocks_.idle();
  readiness_.begin(now_);
  if (!linkUp_) {
    finish(static_cast<int>(ReadyResult::Lost));
  }
}

void TransferEngine::advanceReadiness() {
  switch (readiness_.due(now_)) {
    case ReadinessWait::Due::NotYet: return;
    case ReadinessWait::Due::TimedOut: finish(static_cast<int>(ReadyResult::TimedOut)); return;
    case ReadinessWait::Due::Poll: break;
  }
  if (!linkUp_) {
    finish(static_cast<int>(ReadyResult::Lost));
    return;
  }
  // A status request still unanswered is given up for the next.
  pending_.open = false;
  if (!send(RequestKind::Req_Status, statusFrame(target_), -1)) {
    finish(static_cast<int>(ReadyResult::Lost));
    return;
  }
  readiness_.polled(now_);
}

void TransferEngine::finish(int code) {
  const TransferKind job = job_;
  const bool downloading = phase_ == Phase::Blocks || phase_ == Phase::Check;
  // A block that got only incomplete answers failed for that, and the user
  // is told so rather than that the controller is silent.
  if (downloading && code == noReplyCode() && failure_.reason == FailureReason::None) {
    if (shortBlock_ >= 0) {
      failure_ = Failure{FailureReason::ShortBlocks, shortBlock_ * kBlockSize};
    } else if (unprovableBlock_ >= 0) {
      failure_ = Failure{FailureReason::Unprovable, unprovableBlock_ * kBlockSize};
    }
  }
  job_ = TransferKind::None;
  phase_ = Phase::Idle;
  heldAfterBlock_ = false;
  pending_.open = false;
  blocks_.idle();
  line_.endWait();
  stopRequested_ = false;
  image_.reset();
  firmware_.reset();
  switch (job) {
    case TransferKind::Read: emitEvent(Event::Type::ReadFinished, code); break;
    case TransferKind::Write: emitEvent(Event::Type::WriteFinished, code); break;
    case TransferKind::Firmware:
      emitEvent(downloading ? Event::Type::DownloadFinished : Event::Type::CommitFinished, code);
      break;
    case TransferKind::None: break;
  }
}

void TransferEngine::noteShortBlock(int block) { shortBlock_ = block; }

void TransferEngine::emitEvent(Event::Type type, int value) {
  Event event;
  event.type = type;
  event.value = value;
  events_.push_back(event);
}

// ---------------------------------------------------------------------------
// Requests and the line

bool TransferEngine::sendBlockRequest(bool read, int block) {
  const auto address = static_cast<uint16_t>(block * kBlockSize);
  if (read) {
    return send(RequestKind::Req_ReadBlock, readBlockFrame(target_, address), block);
  }
  const bool firmware = job_ == TransferKind::Firmware;
  const uint8_t* data = (firmware ? firmware_->data() : image_->data()) + address;
  const std::span<const uint8_t, kBlockSize> bytes(data, kBlockSize);
  return send(RequestKind::Req_WriteBlock,
              writeBlockFrame(target_, address, firmware ? Blk_Firmware : Blk_Config, bytes), block);
}

bool TransferEngine::send(RequestKind kind, const QByteArray& frame, int block) {
  if (!portOpen_) {
    return false;
  }
  // One request waits at a time, and the owner takes it before the next
  // call: onWriteFailed relies on it to undo the one that failed.
  Q_ASSERT(requests_.empty());
  requests_.push_back(Request{kind, frame});
  ++sendSeq_;
  backlog_ = false;
  pending_.open = true;
  pending_.kind = kind;
  pending_.block = block;
  pending_.barrier = false;
  pending_.seq = sendSeq_;
  pending_.sentNs = now_;
  pending_.pattern = replyPatternFor(kind, frame, replyAddress_);
  // The window opens when the request has left the wire: a block write
  // takes 12 ms of it at 115200 baud, which the controller needs before it
  // can answer at all.
  pending_.deadlineNs =
      now_ + msNs(wireTimeMs(frame.size()) + Turnaround_Time(kind, replyAddress_, target_, timings_));
  pending_.lastChanceNs = pending_.deadlineNs + msNs(wireTimeMs(pending_.pattern.length) + timings_.ReplyEnd);
  OwedRequests::Owed owed;
  owed.sentNs = now_;
  owed.function = pending_.pattern.function;
  owed.block = block;
  owed.transfer = transfer_;
  owed_.add(owed);
  return true;
}

void TransferEngine::onBytes(QByteArrayView bytes, qint64 nowNs) {
  if (bytes.isEmpty()) {
    return;
  }
  now_ = std::max(now_, nowNs);
  const std::vector<ReplyBursts::Frame> frames = bursts_.take(bytes, now_, sendSeq_);
  line_.quietFrom(now_);
  for (const ReplyBursts::Frame& frame : frames) {
    takeFrame(frame.bytes, frame.seq, frame.firstOfBurst);
  }
  advance();
}

void TransferEngine::closeBurstIfDue() {
  // The burst ended with bytes that make no frame: a damaged reply, noise,
  // or a reply cut by a pause. A request whose answer this was is judged at
  // its deadline.
  if (bursts_.dropIfEnded(now_)) {
    line_.markSuspect(true);
  }
}

void TransferEngine::judgeWindowIfDue() {
  if (!pending_.open || now_ < pending_.deadlineNs) {
    return;
  }
  // A reply that began in the window is waited for until it is whole.
  const bool replying = bursts_.midFrame() && bursts_.seq() == pending_.seq;
  if (replying && now_ < pending_.lastChanceNs) {
    return;
  }
  judge(false, QByteArray());
}

// What a frame that began after the request waiting went out is to it.
TransferEngine::ToPending TransferEngine::toPending(const QByteArray& frame, uint32_t seq) {
  if (!pending_.open || seq != pending_.seq) {
    return ToPending::Nothing;
  }
  switch (matchReply(pending_.pattern, frame)) {
    case ReplyMatch::Answer: break;
    case ReplyMatch::Exception: return ToPending::Refusal;
    case ReplyMatch::Other: return ToPending::Nothing;
  }
  if (pending_.kind != RequestKind::Req_ReadBlock) {
    return earlierTransferOwes(pending_.pattern.function, pending_.block) ? ToPending::Nothing
                                                                          : ToPending::Answer;
  }
  // A read names no block: it is this block's only when no other block still
  // owed could have given the same bytes (and a barrier's only when it holds
  // what the block is known to hold).
  if (freshRead(frame, pending_.block) &&
      (!pending_.barrier || decodeBlock(frame) == blockOfImage(image_->data(), pending_.block))) {
    return ToPending::Answer;
  }
  // A read in the block's turn that may still be another's answer.
  if (!pending_.barrier) {
    unprovableBlock_ = pending_.block;
  }
  return ToPending::Nothing;
}

void TransferEngine::takeFrame(const QByteArray& frame, uint32_t seq, bool firstOfBurst) {
  const ToPending toWaiting = toPending(frame, seq);
  const bool answer = toWaiting == ToPending::Answer;
  const bool refused = toWaiting == ToPending::Refusal;
  const bool earlierTry = !answer && !refused && answersEarlierTry(frame);
  const int checkBlock = phase_ == Phase::Check ? check_.block() : -1;
  const bool earlierCheckRead = !answer && !refused && answersEarlierCheckRead(frame);
  std::optional<int> answered;
  if (answer) {
    answered = pending_.block;
  } else if (earlierTry) {
    answered = blocks_.block();
  } else if (earlierCheckRead) {
    answered = checkBlock;
  }
  // Behind the forwarding controller, the device's answers may come under
  // either address (see matchReply).
  const bool ours =
      answersFrom(target_, byteAt(frame, 0),
                  isForwarded(replyAddress_, target_) ? std::optional<uint8_t>(replyAddress_) : std::nullopt);
  if (ours && isShortBlock(frame)) {
    noteShortBlock(pending_.open && pending_.kind == RequestKind::Req_ReadBlock ? pending_.block
                   : checkBlock >= 0                                            ? checkBlock
                                                                                : blocks_.block());
  }
  const int entry = ours ? owed_.indexFor(frame, answered, transfer_) : -1;
  if (firstOfBurst && entry >= 0) {
    const OwedRequests::Owed& owed = owed_.at(entry);
    line_.answeredAfter(bursts_.silenceBeforeBurst(owed.sentNs));
  }
  if (answered) {
    // It answers a request of its block, and everything asked before that
    // request is answered or was never heard: the controller answers in turn.
    if (entry >= 0) {
      owed_.eraseThrough(entry);
    }
    if (answer) {
      judge(true, frame);
    } else {
      // The request in flight, if any, is owed like the others.
      pending_.open = false;
      line_.endWait();
      emitEvent(Event::Type::GoodReply);
      if (earlierTry) {
        blockAnswered(frame, blocks_.block());
      } else {
        onCheckAnswer(true, decodeBlock(frame));
      }
    }
    return;
  }
  if (entry >= 0) {
    forgetOwed(frame, entry);
  }
  if (refused) {
    judge(false, frame);
    return;
  }
  // Not the answer to the request waiting: an answer owed to an earlier one,
  // another device's, a damaged one. The line carries answers nobody waits
  // for; only another answer of the block in hand is expected.
  line_.markSuspect(!ofBlockInHand(frame));
}

// An answer to an earlier try of the block being transferred, come between
// the windows or in a later try's, is the block's all the same: a slow
// controller answers every try, and the one it answers first need not be the
// one waiting.
bool TransferEngine::answersEarlierTry(const QByteArray& frame) const {
  const BlockSequence::Try inHand = blocks_.tryState();
  const int block = blocks_.block();
  return phase_ == Phase::Blocks && (!blocks_.firstTry() || inHand == BlockSequence::Try::Bad) &&
         inHand != BlockSequence::Try::Good && blockPattern_.length > 0 &&
         matchReply(blockPattern_, frame) == ReplyMatch::Answer &&
         (job_ == TransferKind::Read ? freshRead(frame, block)
                                     : !earlierTransferOwes(blockPattern_.function, block));
}

// So is a read of the check that comes after its window: it reads the block,
// and the check wants two equal reads.
bool TransferEngine::answersEarlierCheckRead(const QByteArray& frame) const {
  return phase_ == Phase::Check && check_.step() == BlockCheck::Step::Read &&
         matchReply(check_.readPattern(), frame) == ReplyMatch::Answer && freshRead(frame, check_.block());
}

// A frame that answers an owed request, though not the one waiting. What it
// tells of the controller's order: an acknowledgement names its block, so
// everything asked before that is answered or was never heard; anything else
// answers one request of its kind, and says no more.
void TransferEngine::forgetOwed(const QByteArray& frame, int entry) {
  if (owed_.at(entry).sentNs < pending_.sentNs) {
    backlog_ = true;
  }
  const bool namesItsBlock =
      (byteAt(frame, 1) & 0xF0) == fn::WriteBlockBase && frame.size() == kAckReplyBytes;
  if (namesItsBlock) {
    owed_.eraseThrough(entry);
  } else {
    owed_.eraseAt(entry);
  }
}

OwedRequests::Blocks TransferEngine::knownBlocks() const {
  return OwedRequests::Blocks{known_, image_ ? image_->data() : nullptr};
}

bool TransferEngine::freshRead(const QByteArray& frame, int block) const {
  return owed_.freshRead(frame, block, transfer_, knownBlocks());
}

bool TransferEngine::earlierTransferOwes(uint8_t function, int block) const {
  return owed_.earlierTransferOwes(function, block, transfer_);
}

// After a slow controller the line may still owe reads whose bytes a read of
// the block could equal (the blocks of an image are often alike): then a read
// of a block known to differ from all of them goes first. Its answer, being
// that block's, says that the controller has answered (or never heard)
// everything asked before it, and the read of the block that follows is the
// block's whatever it holds.
bool TransferEngine::sendBarrierIfNeeded(int block) {
  const int barrier = owed_.barrierBlock(block, transfer_, knownBlocks());
  if (barrier < 0) {
    return false;
  }
  if (!send(RequestKind::Req_ReadBlock, readBlockFrame(target_, static_cast<uint16_t>(barrier * kBlockSize)),
            barrier)) {
    finish(noReplyCode());
    return true;
  }
  pending_.barrier = true;
  return true;
}

void TransferEngine::judge(bool good, const QByteArray& frame) {
  const RequestKind kind = pending_.kind;
  const int block = pending_.block;
  const bool barrier = pending_.barrier;
  pending_.open = false;
  if (barrier && good) {
    // Nothing asked before it is owed any more: the line is clean, and the
    // block itself goes next.
    emitEvent(Event::Type::GoodReply);
    blocks_.idle();
    line_.proveClean();
    lineProven_ = true;
    return;
  }
  if (good) {
    emitEvent(Event::Type::GoodReply);
  } else {
    // A window missed says only that this request is owed; a reply refused
    // says the controller does not take it.
    line_.markSuspect(!frame.isEmpty());
    // A controller may still be answering a try given up on: the line counts
    // as quiet only from now.
    line_.quietFrom(now_);
  }
  switch (phase_) {
    case Phase::Blocks:
      if (good) {
        blockAnswered(frame, block);
      } else {
        blocks_.missed();
      }
      return;
    case Phase::Check:
      onCheckAnswer(good, good && kind == RequestKind::Req_ReadBlock ? decodeBlock(frame) : std::nullopt);
      return;
    case Phase::CommitReply:
      if (good) {
        beginReadiness();
      } else {
        finish(static_cast<int>(WriteResult::CommitNoReply));
      }
      return;
    case Phase::Readiness:
      if (good && kind == RequestKind::Req_Status) {
        if (const std::optional<StatusReply> status = decodeStatus(frame)) {
          Event event;
          event.type = Event::Type::Status;
          event.status = *status;
          events_.push_back(event);
          if (const std::optional<ReadyResult> result = ReadinessWait::resultOf(status->DeviceStatus)) {
            finish(static_cast<int>(*result));
          }
        }
      }
      return;
    default: return;
  }
}

// The block has its answer; whether it is checked later depends on whether
// the line was suspect meanwhile.
void TransferEngine::blockAnswered(const QByteArray& frame, int block) {
  blocks_.answered();
  acceptedSuspect_ = line_.suspect();
  if (job_ == TransferKind::Read) {
    if (const std::optional<BlockData> data = decodeBlock(frame)) {
      std::copy(data->begin(), data->end(),
                image_->begin() + static_cast<std::ptrdiff_t>(block) * kBlockSize);
      known_[static_cast<std::size_t>(block)] = true;
    }
  }
}

// Another answer to a request of the block in hand, or of the block just
// done: a slow controller answers every try. For a read it must hold what
// the block does (the block just done: what was taken for it).
bool TransferEngine::ofBlockInHand(const QByteArray& frame) const {
  if (blockPattern_.length > 0 && matchReply(blockPattern_, frame) == ReplyMatch::Answer &&
      (job_ != TransferKind::Read || freshRead(frame, blocks_.block()))) {
    return true;
  }
  return lastBlock_ >= 0 && lastBlockPattern_.length > 0 &&
         matchReply(lastBlockPattern_, frame) == ReplyMatch::Answer &&
         (job_ != TransferKind::Read ||
          (image_ && decodeBlock(frame) == blockOfImage(image_->data(), lastBlock_)));
}

// The block whose answer came while the line was suspect is checked, unless
// the line has since proved clean by count: every request answered, and
// nothing came but the block's own answers. Then its answer was its own.
void TransferEngine::settlePendingCheck() {
  if (pendingCheck_ < 0) {
    return;
  }
  const bool proven = owed_.empty() && !line_.others() && !bursts_.midFrame();
  if (!proven) {
    check_.add(pendingCheck_);
  }
  pendingCheck_ = -1;
}

// When the line is clean: now, or once it has been quiet long enough since
// its last byte, the last try given up on and the last request still owed.
// Clean by count too: every request answered, nothing but the expected
// answers came, and the last of them is over.
qint64 TransferEngine::cleanLineNs() {
  const std::optional<qint64> newestOwedNs =
      owed_.empty() ? std::nullopt : std::optional<qint64>(owed_.newest().sentNs);
  if (line_.clean(now_, pending_.open, bursts_.quiet(now_) && owed_.empty(), newestOwedNs)) {
    return now_;
  }
  return line_.cleanAtNs(newestOwedNs);
}

// ---------------------------------------------------------------------------
// Result codes

bool TransferEngine::endedByStopOrClosedPort() {
  if (stopRequested_) {
    finish(stoppedCode());
    return true;
  }
  if (!portOpen_) {
    finish(noReplyCode());
    return true;
  }
  return false;
}

int TransferEngine::noReplyCode() const {
  switch (job_) {
    case TransferKind::Read: return static_cast<int>(ReadResult::NoReply);
    case TransferKind::Write: return static_cast<int>(WriteResult::NoReply);
    default: return static_cast<int>(DownloadResult::NoReply);
  }
}

int TransferEngine::stoppedCode() const {
  switch (job_) {
    case TransferKind::Read: return static_cast<int>(ReadResult::Stopped);
    case TransferKind::Write: return static_cast<int>(WriteResult::Stopped);
    default: return static_cast<int>(DownloadResult::Stopped);
  }
}

}  // namespace hvx
