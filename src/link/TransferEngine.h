#pragma once

#include "link/BlockCheck.h"
#include "link/BlockSequence.h"
#include "link/FirmwareFile.h"
#include "link/LineQuiet.h"
#include "link/LinkTimings.h"
#include "link/OwedRequests.h"
#include "link/ReadinessWait.h"
#include "link/Replies.h"
#include "link/ReplyBursts.h"
#include "link/RequestFrames.h"
#include "link/TransferKinds.h"
#include "storage/DeviceImage.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace hvx {

// The transfers of the device link without the port and the timers: the
// blocks and their tries, the commit, the readiness wait and the held
// firmware download. Bytes from the line and clock times go in; the requests
// to put on the line and what happened come out, each call's taken by the
// owner right after it. It does no I/O and keeps no time of its own, so that
// a test can drive it through thousands of controller schedules in virtual
// time.
//
// A reply counts for the request waiting only when everything it carries
// matches (length, function, address, the echoed block address), and a block
// read counts only when it cannot be an answer owed to an earlier request of
// another block: the controller answers the requests it hears in the order it
// heard them, so a read whose bytes differ from every block still owed is the
// block's own, and it answers for all that went before it. A block write's
// acknowledgement names its block. An answer to an earlier try of the block
// in hand is the block's, wherever it falls.
//
// After a missed window the line is suspect: the controller may still owe
// answers. Retries of the block go out once the line has been quiet for a
// whole reply's time; the next block (and the commit) only on a clean line:
// quiet for the longest answer this controller has kept it waiting (never
// less than a whole reply's time), or every request answered with nothing
// but the expected answers on the line. Where blocks alike could still be
// owed, a read of a block known to differ goes first: its answer shows that
// nothing before it is owed. Every block whose answer came while the line was
// suspect is checked before the transfer can succeed, unless every request of
// it was answered by its own answers alone: a read block by two agreeing
// reads on a quiet line, a written block by reading it back (and writing it
// again where it differs), a firmware block by writing it again on a quiet
// line until one try is acknowledged in its own window. On a clean line none
// of this costs a request or a moment: one block a block tick.
//
// The engine owns the line: the request waiting for its answer, what each
// frame answers and proves, and how quiet a line each request waits for.
// The rules that need no judgement of the answers are kept in its parts,
// each testable alone: ReplyBursts (the bytes cut into frames), BlockSequence (the blocks
// in turn, their tries, ticks and forgiven misses), OwedRequests (what the
// controller may still answer), LineQuiet (when the line is clean, and the
// waits for it), BlockCheck (the check's count) and ReadinessWait.
class TransferEngine {
 public:
  enum class Phase { Idle, Blocks, Check, CommitPause, CommitReply, Readiness, Held };

  // What happened, in order.
  struct Event {
    enum class Type {
      GoodReply,         // a request got its answer
      Progress,          // a block is done; value: the percent of the image done (0..99)
      Status,            // a status reply of the readiness wait
      ReadFinished,      // value: ReadResult
      WriteFinished,     // value: WriteResult
      DownloadFinished,  // value: DownloadResult; Ok leaves the download held
      CommitFinished,    // value: ReadyResult of the firmware commit
    };
    Type type = Type::GoodReply;
    int value = 0;
    StatusReply status;
  };

  // Why a transfer ended with its no-reply code, where more can be said
  // than that the controller did not answer.
  enum class FailureReason {
    None,
    ShortBlocks,  // the block's reads were answered with fewer than 128 bytes
    Unprovable,   // the block's answers could not be told from those owed to blocks alike
  };
  struct Failure {
    FailureReason reason = FailureReason::None;
    int address = -1;  // the block's address in the image
  };

  // A request for the line. It counts as sent at the time of the call that
  // made it: its reply window runs from then.
  struct Request {
    RequestKind kind = RequestKind::Req_Identify;
    QByteArray frame;
  };

  // What the owner knows of the line when a transfer starts.
  struct Line {
    bool suspect = false;      // a poll went unanswered, or bytes came that answered nothing
    qint64 quietSinceNs = -1;  // the line's last byte or failed poll (-1: none)
    bool linkUp = true;        // the controller is identified
    // A poll's good reply came then (-1: none since the last transfer). The
    // controller answers in turn: whatever it heard before that poll it has
    // answered, or never will.
    qint64 lastAnswerNs = -1;
  };

  explicit TransferEngine(const LinkTimings& timings);
  ~TransferEngine();
  TransferEngine(const TransferEngine&) = delete;
  TransferEngine& operator=(const TransferEngine&) = delete;

  // Whether the engine waits after each block's Progress event until the
  // owner resumes it: whatever the owner does on hearing of the block (a
  // stop, above all) then counts before the next request goes out. Without
  // it the transfer goes on at once.
  void setHoldAfterBlocks(bool hold) { holdAfterBlocks_ = hold; }
  bool heldAfterBlock() const { return heldAfterBlock_; }
  void resumeAfterBlock();

  // Tests transfer fewer blocks: the first `configBlocks` of the image and
  // the first `firmwareBlocks` of the firmware.
  void setBlockCounts(int configBlocks, int firmwareBlocks) {
    blocks_.setBlockCounts(configBlocks, firmwareBlocks);
  }

  // `target` takes the transfer; `replyAddress` answered identification (a
  // device behind the forwarding controller takes longer and a second tick).
  // Each start returns false, and does nothing, while a transfer runs.
  bool startRead(uint8_t target, uint8_t replyAddress, const Line& line, qint64 nowNs);
  bool startWrite(const DeviceImage& image, uint8_t target, uint8_t replyAddress, const Line& line,
                  qint64 nowNs);
  bool startFirmware(const FirmwareBytes& image, const FwHeader& header, uint8_t target, uint8_t replyAddress,
                     const Line& line, qint64 nowNs);
  // A download that went down whole is held, with no transfer running, until
  // it is committed, released or replaced by another transfer. The commit
  // goes to the device that took the download, and the readiness wait
  // follows. False when no download is held.
  bool commitFirmware(uint8_t replyAddress, const Line& line, qint64 nowNs);
  // Ends the transfer: after the request on its way, at once in a wait
  // between requests. A commit once sent and the readiness wait run to their
  // end; the firmware commit cannot be stopped once asked for.
  void requestStop(qint64 nowNs);
  // Gives up a held download, telling nothing.
  void releaseHeld();

  // Bytes from the line, as they come. The owner hands over whatever the
  // port holds before each onTime, so that a reply that came while the
  // program was held up counts as it came.
  void onBytes(QByteArrayView bytes, qint64 nowNs);
  // Time has passed: windows close, ticks come, waits end.
  void onTime(qint64 nowNs);
  // The port went away: a request on its way is judged now and the transfer
  // ends with the code of its step.
  void onPortLost(qint64 nowNs);
  // The controller stopped answering the readiness wait's status requests.
  void onLinkLost();
  // The request just taken could not be written (the port is gone): it
  // never left, nothing owes its answer, and the transfer ends at once with
  // the code of its step.
  void onWriteFailed(qint64 nowNs);

  // When onTime should come next; none while only bytes can move things on.
  std::optional<qint64> nextWakeNs() const;
  std::vector<Event> takeEvents();
  // What the last call put on the line, in order (one request at most: each
  // waits for its answer or its window). The owner writes it right away, and
  // calls onWriteFailed when it could not.
  std::vector<Request> takeRequests();
  // The image of the last read that ended with code 0, once.
  std::optional<DeviceImage> takeReadImage();

  TransferKind job() const { return job_; }
  Phase phase() const { return phase_; }
  bool busy() const { return job_ != TransferKind::None; }
  bool held() const { return phase_ == Phase::Held; }
  // The device the transfer goes (or the held download went) to.
  uint8_t target() const { return target_; }
  // Failed tries of the transfer's blocks: 0 on a clean line.
  int retries() const { return blocks_.retries(); }
  // Why the last transfer failed, when it ended with its no-reply code.
  const Failure& failure() const { return failure_; }
  // Blocks the transfer checked (or is checking) before it could succeed.
  int checkedBlocks() const { return check_.count(); }

 private:
  // What a frame is to the request waiting.
  enum class ToPending { Nothing, Answer, Refusal };

  // The request whose window is open.
  struct Pending {
    bool open = false;
    RequestKind kind = RequestKind::Req_Identify;
    int block = -1;
    uint32_t seq = 0;
    qint64 sentNs = 0;
    qint64 deadlineNs = 0;    // its answer must begin by then
    qint64 lastChanceNs = 0;  // an answer begun by the deadline must be whole by then
    ReplyPattern pattern;
    bool barrier = false;  // a read of a block already known, to learn that nothing earlier is owed
  };

  bool start(TransferKind job, uint8_t target, uint8_t replyAddress, const Line& line, qint64 nowNs,
             Phase first = Phase::Blocks);
  void advance();
  void advanceBlocks();
  void advanceCheck();
  void advanceCommitPause();
  void advanceReadiness();

  // Requests and the line.
  bool send(RequestKind kind, const QByteArray& frame, int block);
  bool sendBlockRequest(bool read, int block);
  ToPending toPending(const QByteArray& frame, uint32_t seq);
  void takeFrame(const QByteArray& frame, uint32_t seq, bool firstOfBurst);
  bool answersEarlierTry(const QByteArray& frame) const;
  bool answersEarlierCheckRead(const QByteArray& frame) const;
  void forgetOwed(const QByteArray& frame, int entry);
  OwedRequests::Blocks knownBlocks() const;
  bool freshRead(const QByteArray& frame, int block) const;
  bool earlierTransferOwes(uint8_t function, int block) const;
  bool sendBarrierIfNeeded(int block);
  void blockAnswered(const QByteArray& frame, int block);
  void closeBurstIfDue();
  void judgeWindowIfDue();
  void judge(bool good, const QByteArray& frame);
  bool ofBlockInHand(const QByteArray& frame) const;
  void settlePendingCheck();
  // When the line is clean: now, or the moment it will be by time.
  qint64 cleanLineNs();

  // Blocks.
  void blockDone();
  void nextBlock();
  void blockFailed();
  void blocksDone();
  void afterBlocks();

  // The check.
  void beginCheck();
  void startBlockCheck();
  void onCheckAnswer(bool good, const std::optional<BlockData>& read);
  void checkAgreed(const BlockData& data);
  void nextCheckBlock();

  // Commit and readiness.
  void sendCommit();
  void beginReadiness();

  void finish(int code);
  void noteShortBlock(int block);
  void emitEvent(Event::Type type, int value = 0);
  // Ends the transfer when the user stopped it or the port went away.
  bool endedByStopOrClosedPort();
  int noReplyCode() const;
  int stoppedCode() const;

  LinkTimings timings_;

  TransferKind job_ = TransferKind::None;
  Phase phase_ = Phase::Idle;
  uint32_t transfer_ = 0;
  uint8_t target_ = Default_Address;
  uint8_t replyAddress_ = Default_Address;
  bool portOpen_ = true;
  bool linkUp_ = true;
  bool stopRequested_ = false;
  bool holdAfterBlocks_ = false;
  bool heldAfterBlock_ = false;  // a block is done, and the owner has not resumed
  qint64 now_ = 0;
  std::vector<Event> events_;
  std::vector<Request> requests_;  // sent, not yet taken by the owner

  std::unique_ptr<DeviceImage> image_;      // being read, or being written
  std::unique_ptr<DeviceImage> readImage_;  // handed over after a good read
  std::unique_ptr<FirmwareBytes> firmware_;
  FwHeader header_;
  // Blocks whose content in the controller is known: read, or read back
  // equal to what was written. A read that equals one of them while its
  // request may still be owed proves nothing.
  std::vector<bool> known_;

  // The blocks.
  BlockSequence blocks_;
  bool acceptedSuspect_ = false;   // the answer taken came while the line was suspect
  ReplyPattern blockPattern_;      // what an answer to the block's requests carries
  ReplyPattern lastBlockPattern_;  // ... to the block just done
  int lastBlock_ = -1;
  int pendingCheck_ = -1;  // the block just done, taken while the line was suspect

  // The block in hand (or checked) got a read reply with too few bytes.
  int shortBlock_ = -1;
  // ... a read that could not be told from an answer still owed to another.
  int unprovableBlock_ = -1;
  Failure failure_;

  // The request on its way, and the line.
  Pending pending_;
  uint32_t sendSeq_ = 0;  // counts requests; a frame answers only one sent before it began
  bool backlog_ = false;  // since the last request went out, the controller answered an earlier one
  ReplyBursts bursts_;
  LineQuiet line_;           // suspect or clean, quiet since when, and the waits for it
  bool lineProven_ = false;  // a barrier read has just shown that nothing is owed
  OwedRequests owed_;

  BlockCheck check_;

  // Commit and readiness.
  qint64 pauseUntilNs_ = 0;
  ReadinessWait readiness_;
};

}  // namespace hvx
