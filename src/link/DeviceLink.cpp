#include "link/DeviceLink.h"

#include "link/ComPorts.h"

#include <algorithm>
#include <span>
#include <utility>

namespace hvx {

namespace {

// Longer than any reply; a line that keeps talking past this is judged at once
// instead of keeping the reply-end timer alive for ever.
constexpr qsizetype kMaxReplyBytes = 512;
constexpr int kPollKinds = 5;
constexpr qint64 kNanosPerMilli = 1000000;
// The longest request of a transfer: a block write (address, function, block
// address, count, byte count, 128 bytes, CRC).
constexpr int kWriteBlockFrameBytes = 7 + kBlockSize + 2;

}  // namespace

DeviceLink::DeviceLink(QObject* parent) : DeviceLink(LinkTimings{}, parent) {}

DeviceLink::DeviceLink(const LinkTimings& timings, QObject* parent)
    : DeviceLink(timings, makeSerialLinkPort(), makeSystemLinkClock(), parent) {}

DeviceLink::DeviceLink(const LinkTimings& timings, std::unique_ptr<LinkPort> port, LinkClock& clock,
                       QObject* parent)
    : QObject(parent), timings_(timings), time_(clock), port_(std::move(port)) {
  setUpTimers();
  connect(port_.get(), &LinkPort::readyRead, this, &DeviceLink::onReadyRead);
  connect(port_.get(), &LinkPort::errorOccurred, this, &DeviceLink::onPortError);
}

DeviceLink::DeviceLink(const LinkTimings& timings, std::unique_ptr<LinkPort> port,
                       std::unique_ptr<LinkClock> ownClock, QObject* parent)
    : DeviceLink(timings, std::move(port), *ownClock, parent) {
  ownClock_ = std::move(ownClock);
}

DeviceLink::~DeviceLink() {
  // The timers go before the port, and both before a clock of our own.
  for (std::unique_ptr<LinkTimer>* timer : {&pollTimer_, &replyEndTimer_, &noReplyTimer_, &paceTimer_,
                                            &pauseTimer_, &quietTimer_, &startTimer_, &portFailureTimer_}) {
    timer->reset();
  }
  if (port_->isOpen()) {
    port_->close();
  }
  port_.reset();
}

void DeviceLink::setUpTimers() {
  auto make = [this](bool repeating, void (DeviceLink::*handler)()) {
    return time_.makeTimer(repeating, [this, handler] { (this->*handler)(); });
  };
  pollTimer_ = make(true, &DeviceLink::onPollTick);
  replyEndTimer_ = make(false, &DeviceLink::judgeReply);
  noReplyTimer_ = make(false, &DeviceLink::onNoReply);
  // Blocks go out on a repeating tick, so that a transfer of n blocks takes n
  // ticks on a clean line instead of drifting by each pause's rounding.
  paceTimer_ = make(true, &DeviceLink::onPaceTick);
  pauseTimer_ = make(false, &DeviceLink::onPause);
  quietTimer_ = make(false, &DeviceLink::onQuietWaited);
  startTimer_ = make(false, &DeviceLink::onStartDue);
  portFailureTimer_ = make(false, &DeviceLink::onPortFailureDue);
}

// ---------------------------------------------------------------------------
// The port

OpenResult DeviceLink::OpenComPort(const QString& devicePath) {
  if (busy()) {
    return OpenResult::Busy;
  }
  const bool wasOpen = status_.PortOpen;
  closePortNow();
  status_.PortName.clear();
  if (!port_->open(devicePath)) {
    // Asked before the port is closed: closing clears the error.
    openFailureDetail_ =
        portOpenFailureDetail(describePortOpenFailure(devicePath, port_->error(), port_->errorString()));
    if (port_->isOpen()) {
      port_->close();
    }
    if (wasOpen) {
      emit portOpenChanged(false);
    }
    return OpenResult::Failed;
  }
  openFailureDetail_.clear();
  ++portGeneration_;
  portFailed_ = false;
  status_.PortOpen = true;
  status_.PortName = devicePath;
  status_.RequestAddress = Default_Address;
  pollTimer_->start(timings_.Poll_Interval);
  emit portOpenChanged(true);
  return OpenResult::Opened;
}

bool DeviceLink::closePort() {
  if (busy()) {
    return false;
  }
  const bool wasOpen = status_.PortOpen;
  closePortNow();
  if (wasOpen) {
    emit portOpenChanged(false);
  }
  return true;
}

void DeviceLink::closePortNow() {
  portFailed_ = false;
  pollTimer_->stop();
  replyEndTimer_->stop();
  awaitingReply_ = false;
  inReply_ = false;
  rx_.clear();
  status_.PortOpen = false;
  if (port_->isOpen()) {
    port_->close();
  }
  // Nothing answers a closed port: the controller that answered on it is no
  // longer there, and the windows must not go on showing it.
  if (status_.LinkState != 0) {
    markLost();
  }
}

void DeviceLink::onPortError(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !status_.PortOpen) {
    return;
  }
  // Noted at once, so that no try is judged and no result told on a port that
  // has already failed (see losePortIfFailed). Closed from the event loop: the
  // error may come from inside a write or read that one of our own handlers is
  // in the middle of.
  portFailed_ = true;
  failedGeneration_ = portGeneration_;
  portFailureTimer_->start(0);
}

void DeviceLink::onPortFailureDue() {
  if (failedGeneration_ == portGeneration_) {
    onPortFailure();
  }
}

// The port went away (adapter unplugged, device gone). The controller counts as
// lost at once, not after three missed polls, and a reply in flight is judged
// now with what has arrived. The loss is told first: judging the reply may end
// a transfer, and whoever shows that result must already see the controller
// gone.
void DeviceLink::onPortFailure() {
  if (!status_.PortOpen) {
    return;
  }
  losePort();
  judgeReply();
}

void DeviceLink::losePort() {
  status_.PortOpen = false;
  portFailed_ = false;
  pollTimer_->stop();
  port_->close();
  if (status_.LinkState != 0) {
    markLost();
  }
  emit portOpenChanged(false);
}

// The queued failure may come after timers that are already due: under load
// the reply window of a request whose write failed can run out first, and the
// transfer would end as an unanswered block on a port it still counts as open,
// the controller still shown as there. So wherever a try is judged or a
// result told, a failure already reported is acted on first; called only
// outside the port's own functions.
bool DeviceLink::losePortIfFailed() {
  if (!portFailed_ || !status_.PortOpen) {
    return false;
  }
  losePort();
  return true;
}

// ---------------------------------------------------------------------------
// Requests and replies

bool DeviceLink::sendRequest(RequestKind kind, const QByteArray& frame) {
  replyEndTimer_->stop();
  awaitingReply_ = false;
  inReply_ = false;
  rx_.clear();
  lastRequest_ = kind;
  if (!status_.PortOpen) {
    // Nothing can answer a closed port: say so now instead of after the
    // reply windows.
    if (status_.LinkState != 0) {
      markLost();
    }
    return false;
  }
  port_->clearInput();
  const bool written = port_->write(frame) == frame.size();
  if (written) {
    port_->flush();
  }
  // A port that failed in there is lost now, before the caller tells its
  // result: nothing can answer the request.
  if (!written || portFailed_) {
    losePort();
    return false;
  }
  ++requestSeq_;
  awaitingReply_ = true;
  if (job_ != Job::None) {
    noteRequestOwed();
  }
  const uint8_t requestAddress = isPoll(kind) ? status_.RequestAddress : target_;
  // The window opens when the request has left the wire: a block write
  // takes 12 ms of it at 115200 baud, which the controller needs before it
  // can answer at all.
  replyEndTimer_->start(wireTimeMs(frame.size()) +
                        Turnaround_Time(kind, status_.ReplyAddress, requestAddress, timings_));
  if (!noReplyTimer_->isActive()) {
    noReplyTimer_->start(timings_.Reply_Timeout);
  }
  return true;
}

void DeviceLink::onReadyRead() {
  const QByteArray bytes = port_->readAll();
  if (bytes.isEmpty()) {
    return;
  }
  const qint64 now = time_.nowNs();
  if (lastRxNs_ < 0 || now - lastRxNs_ >= qint64{timings_.ReplyEnd} * kNanosPerMilli) {
    noteAnswerStarts(now);
  }
  lastRxNs_ = now;
  lineQuiet_.start();
  if (!awaitingReply_) {
    // After the reply was judged: the tail of a late reply, a reply to a try
    // given up on, or noise. It answers nothing asked now, and the next block
    // waits until the line is quiet again.
    lineSuspect_ = true;
    return;
  }
  rx_ += bytes;
  if (rx_.size() > kMaxReplyBytes) {
    judgeReply();
    return;
  }
  // The reply ends ReplyEnd after its last byte. Bytes come in bursts a
  // fraction of a millisecond apart; the timer is re-armed only when it fires
  // (judgeReply), not for every burst.
  lastByte_.start();
  if (!inReply_) {
    inReply_ = true;
    replyEndTimer_->start(timings_.ReplyEnd);
  }
}

// A request of the transfer has gone out: the controller owes its answer.
// A request before it after which the line has stayed quiet for the check's
// whole quiet time (longer than any answer of this transfer kept it waiting)
// owes nothing any more: the controller did not hear it (it cannot listen
// while it talks) or its answer ran into another. Left owed, it would have
// each later answer timed against the request before its own, a check read's
// answer against the quiet wait before it, and every check wait longer than
// the last.
void DeviceLink::noteRequestOwed() {
  const qint64 now = time_.nowNs();
  const qint64 quietNs = qint64{checkQuietMs()} * kNanosPerMilli;
  while (!owedNs_.empty() && now - std::max(owedNs_.front(), lastRxNs_) >= quietNs) {
    owedNs_.pop_front();
  }
  owedNs_.push_back(now);
  // A controller owes no more answers than a block has tries; older entries
  // belong to requests it never heard.
  while (owedNs_.size() > static_cast<std::size_t>(std::max(1, timings_.TriesPerBlock))) {
    owedNs_.pop_front();
  }
}

// An answer starts after a silence: it answers the oldest request of the
// transfer still owed, whichever request is waiting now. What the check after
// retries waits for is a quiet line, so what counts is how long the
// controller kept the line quiet before this answer: from its request, or from
// the answer before it when that ended later (it works on one request at a
// time and answers in turn).
void DeviceLink::noteAnswerStarts(qint64 nowNs) {
  if (owedNs_.empty()) {
    return;
  }
  slowestAnswerNs_ = std::max(slowestAnswerNs_, nowNs - std::max(owedNs_.front(), lastRxNs_));
  owedNs_.pop_front();
}

void DeviceLink::judgeReply() {
  replyEndTimer_->stop();
  if (!awaitingReply_) {
    return;
  }
  // A busy event loop may run this timer before the receive notification of
  // bytes that came in time: take them in first.
  if (status_.PortOpen && rx_.size() <= kMaxReplyBytes) {
    const uint32_t request = requestSeq_;
    port_->takeArrived();
    if (!awaitingReply_ || request != requestSeq_) {
      return;  // judged (and maybe followed by another request) in there
    }
  }
  // What has come is all that will: judged now, with the controller lost.
  losePortIfFailed();
  if (inReply_ && rx_.size() <= kMaxReplyBytes) {
    const qint64 quiet = lastByte_.elapsed();
    if (quiet < timings_.ReplyEnd) {
      replyEndTimer_->start(static_cast<int>(timings_.ReplyEnd - quiet));
      return;
    }
  }
  awaitingReply_ = false;
  inReply_ = false;
  const QByteArray frame = std::exchange(rx_, QByteArray());
  handleReply(lastRequest_, frame);
}

void DeviceLink::handleReply(RequestKind kind, const QByteArray& frame) {
  if (isPoll(kind)) {
    const bool good = handlePollReply(kind, frame);
    if (good) {
      noteGoodReply();
      emit liveStatusChanged();
    } else {
      // Its late answer must not meet the first block of a transfer.
      noteFailedTry();
    }
    if (phase_ == Phase::Starting) {
      beginBlocks();
    } else if (phase_ == Phase::Readiness && kind == RequestKind::Req_Status && good) {
      evaluateReadiness(status_.DeviceStatus);
    }
    return;
  }
  bool good = false;
  std::optional<BlockData> block;
  if (kind == RequestKind::Req_ReadBlock) {
    block = decodeBlock(frame);
    good = block.has_value();
    if (good && job_ == Job::Read && phase_ == Phase::Blocks) {
      std::copy(block->begin(), block->end(), image_->begin() + blockAddress());
    }
  } else if (kind == RequestKind::Req_WriteBlock) {
    const uint8_t sub = job_ == Job::Firmware ? Blk_Firmware : Blk_Config;
    good = checkAck(frame, fn::writeBlock(sub)) == ReplyFault::None;
  } else {
    good = checkAck(frame, fn::Commit) == ReplyFault::None;
  }
  if (good) {
    noteGoodReply();
    // The link has taken an answer for this request, and it asks one thing
    // at a time: nothing asked up to now is owed any more.
    owedNs_.clear();
  } else {
    noteFailedTry();
  }
  if (phase_ == Phase::CommitReply) {
    onCommitReply(good);
  } else if (phase_ == Phase::Blocks) {
    onBlockReply(good);
  } else if (phase_ == Phase::Check) {
    onCheckReply(good, kind == RequestKind::Req_ReadBlock ? block : std::nullopt);
  }
}

bool DeviceLink::handlePollReply(RequestKind kind, const QByteArray& frame) {
  switch (kind) {
    case RequestKind::Req_Identify: {
      const std::optional<Identification> id = decodeIdentification(frame);
      if (!id) {
        return false;
      }
      status_.Ident = *id;
      status_.ReplyAddress = id->Address;
      if (status_.RequestAddress == Default_Address) {
        status_.RequestAddress = status_.ReplyAddress;
      }
      status_.LinkState = 1;
      status_.MissedReplies = 0;
      emit identified(*id);
      return true;
    }
    case RequestKind::Req_Status: {
      const std::optional<StatusReply> s = decodeStatus(frame);
      if (!s) {
        return false;
      }
      status_.Status = *s;
      status_.DeviceStatus = s->DeviceStatus;
      status_.DeviceFlags = s->DeviceFlags;
      emit statusReceived(*s);
      return true;
    }
    case RequestKind::Req_ChannelStates: {
      const std::optional<ChannelStates> map = decodeChannelStates(frame);
      if (!map) {
        return false;
      }
      status_.ChannelStateMap = *map;
      emit channelStatesReceived();
      return true;
    }
    case RequestKind::Req_AnalogueWords: {
      const std::optional<AnalogueWords> words = decodeAnalogueWords(frame);
      if (!words) {
        return false;
      }
      const std::size_t base = status_.WordBlockBase;
      for (std::size_t i = 0; i < words->size() && base + i < status_.LiveWords.size(); ++i) {
        status_.LiveWords[base + i] = (*words)[i];
      }
      emit analogueWordsReceived(status_.WordBlockBase);
      return true;
    }
    case RequestKind::Req_ImeiText: {
      const std::optional<QString> text = decodeModemText(frame);
      if (!text) {
        return false;
      }
      status_.ModemIdText = *text;
      emit modemTextReceived(*text);
      return true;
    }
    case RequestKind::Req_SetClock: return checkAck(frame, fn::WriteRegisters) == ReplyFault::None;
    default: return false;
  }
}

void DeviceLink::noteGoodReply() {
  if (noReplyTimer_->isActive()) {
    noReplyTimer_->start(timings_.Reply_Timeout);  // a good reply starts the count again
  }
  status_.MissedReplies = 0;
}

void DeviceLink::onNoReply() {
  // Transfers keep their own count of tries; only polls count as missed.
  if (!isPoll(lastRequest_)) {
    return;
  }
  ++status_.MissedReplies;
  if (status_.MissedReplies >= timings_.MissesForLost) {
    markLost();
  }
}

void DeviceLink::markLost() {
  status_.LinkState = 0;
  status_.LiveWords.fill(0);
  status_.ReplyAddress = Default_Address;
  status_.RequestAddress = Default_Address;
  status_.MissedReplies = 0;
  emit deviceLost();
}

// ---------------------------------------------------------------------------
// The poll cycle: identification, status, channel states, live words and the
// modem text, one kind a tick, each once a second.

void DeviceLink::onPollTick() {
  if (!status_.PortOpen || busy()) {
    return;
  }
  status_.PollStep = (status_.PollStep + 1) % kPollKinds;
  emit polled(status_.PollStep);
  if (setClockRequest_) {
    setClockRequest_ = false;
    sendRequest(RequestKind::Req_SetClock, pollFrame(RequestKind::Req_SetClock));
    return;
  }
  const auto kind = static_cast<RequestKind>(status_.PollStep);
  sendRequest(kind, pollFrame(kind));
}

QByteArray DeviceLink::pollFrame(RequestKind kind) {
  switch (kind) {
    case RequestKind::Req_Identify: return identifyFrame();
    case RequestKind::Req_Status: return statusFrame(status_.RequestAddress);
    case RequestKind::Req_ChannelStates: return channelStatesFrame(status_.ReplyAddress);
    case RequestKind::Req_AnalogueWords:
      status_.WordBlockBase = nextWordBlockBase(status_.WordBlockBase);
      return analogueWordsFrame(status_.ReplyAddress, status_.WordBlockBase);
    case RequestKind::Req_ImeiText: return imeiTextFrame(status_.ReplyAddress);
    case RequestKind::Req_SetClock: return setClockFrame(status_.ReplyAddress, clock_());
    default: return {};
  }
}

void DeviceLink::resumePolling() {
  if (status_.PortOpen) {
    pollTimer_->start(timings_.Poll_Interval);
  }
}

// ---------------------------------------------------------------------------
// Transfers

bool DeviceLink::ReadDeviceImage(uint8_t address) {
  if (busy()) {
    return false;
  }
  // A separate image: the caller's project changes only after a good read.
  image_ = std::make_unique<DeviceImage>();
  image_->fill(0);
  readImage_.reset();
  return startJob(Job::Read, address);
}

bool DeviceLink::WriteDeviceImage(const DeviceImage& image, uint8_t address) {
  if (busy()) {
    return false;
  }
  image_ = std::make_unique<DeviceImage>(image);
  return startJob(Job::Write, address);
}

bool DeviceLink::DownloadFirmware(const FirmwareBytes& image, const FwHeader& header, uint8_t address) {
  if (busy()) {
    return false;
  }
  firmware_ = std::make_unique<FirmwareBytes>(image);
  firmwareHeader_ = header;
  return startJob(Job::Firmware, address);
}

bool DeviceLink::CommitFirmware() {
  if (phase_ != Phase::FirmwareHeld) {
    return false;
  }
  stopRequested_ = false;
  // The commit goes out from the event loop, like every other start.
  phase_ = Phase::CommitPause;
  pauseTimer_->start(0);
  return true;
}

void DeviceLink::requestStop() {
  if (job_ == Job::None) {
    return;
  }
  if (phase_ == Phase::FirmwareHeld) {
    endJob();  // the download is given up; nothing to report
    emit busyChanged(false);
    return;
  }
  stopRequested_ = true;
  // A wait between requests ends now, from the event loop: a quiet wait may
  // last seconds on a line that keeps talking, the check's gaps and the pause
  // before the commit are long. A request on its way is judged first (its
  // block is done then), and a commit once sent and the readiness wait after
  // it run to their end: the controller is storing by then, and only that
  // wait tells whether it stored.
  if (waitingQuiet_ && (phase_ == Phase::Blocks || phase_ == Phase::Check)) {
    quietTimer_->start(0);
  } else if (phase_ == Phase::CommitPause && job_ == Job::Write) {
    pauseTimer_->start(0);
  }
}

std::optional<DeviceImage> DeviceLink::takeReadImage() {
  if (!readImage_) {
    return std::nullopt;
  }
  std::optional<DeviceImage> image(*readImage_);
  readImage_.reset();
  return image;
}

bool DeviceLink::startJob(Job job, uint8_t address) {
  job_ = job;
  target_ = address;
  stopRequested_ = false;
  block_ = 0;
  tries_ = 0;
  retries_ = 0;
  retriedBlocks_.clear();
  owedNs_.clear();
  slowestAnswerNs_ = 0;
  status_.RequestAddress = address;
  pollTimer_->stop();
  phase_ = Phase::Starting;
  emit busyChanged(true);
  // A poll still waiting for its reply goes first; its judgement starts the
  // blocks. Otherwise they start from the event loop.
  if (!awaitingReply_) {
    startTimer_->start(0);
  }
  return true;
}

void DeviceLink::onStartDue() {
  if (phase_ == Phase::Starting && !awaitingReply_) {
    beginBlocks();
  }
}

void DeviceLink::beginBlocks() {
  if (stopRequested_) {
    finishJob(stoppedCode());
    return;
  }
  phase_ = Phase::Blocks;
  block_ = 0;
  tries_ = 0;
  paceTimer_->start(timings_.BlockPause);
  sendBlockWhenClear();
}

int DeviceLink::blockCount() const {
  return (job_ == Job::Firmware ? kFirmwareImageBytes : kConfigImageBytes) / kBlockSize;
}

uint16_t DeviceLink::blockAddress() const { return static_cast<uint16_t>(block_ * kBlockSize); }

// A whole reply's time: the window the controller has to begin its reply and
// the wire time of the longest reply. A controller that has heard a request
// has answered it within this, so a line quiet for this long carries nothing
// more about earlier tries.
int DeviceLink::quietTimeMs() const {
  return Turnaround_Time(RequestKind::Req_ReadBlock, status_.ReplyAddress, target_, timings_) +
         wireTimeMs(kLongestReplyBytes);
}

void DeviceLink::noteFailedTry() {
  lineSuspect_ = true;
  lineQuiet_.start();
}

// After a failed try, or bytes that belonged to no request, the controller may
// still be answering something asked earlier: such an answer would be taken
// for the next block's (a write then ends "stored" with a block missing, a read
// puts one block's bytes at another's place). So the next try waits until the
// line has been quiet for a whole reply's time; sendRequest drops whatever came
// meanwhile.
int DeviceLink::msUntilQuiet() const { return lineSuspect_ ? msUntilQuietFor(quietTimeMs()) : 0; }

// Until the line has been quiet for `quietMs`.
int DeviceLink::msUntilQuietFor(int quietMs) const {
  if (!status_.PortOpen || !lineQuiet_.isValid()) {
    return 0;
  }
  const qint64 quiet = lineQuiet_.elapsed();
  return quiet < quietMs ? static_cast<int>(quietMs - quiet) : 0;
}

void DeviceLink::sendBlockWhenClear() {
  if (const int wait = msUntilQuiet(); wait > 0) {
    if (!waitingQuiet_) {
      quietWaitClock_.start();
    }
    waitingQuiet_ = true;
    quietTimer_->start(wait);
    return;
  }
  waitingQuiet_ = false;
  // A retry may be answered twice, once late for the try before it: the line
  // stays suspect until it has been quiet after this block as well.
  lineSuspect_ = tries_ > 0;
  sendBlock();
}

void DeviceLink::onQuietWaited() {
  const auto waiting = [this] {
    return (phase_ == Phase::Blocks || phase_ == Phase::Check) && waitingQuiet_;
  };
  if (!waiting()) {
    return;
  }
  // Bytes may wait in the port without their notification yet.
  if (status_.PortOpen) {
    port_->takeArrived();
    if (!waiting()) {
      return;
    }
  }
  losePortIfFailed();
  // The user's stop needs no quiet line.
  if (stopRequested_) {
    finishJob(stoppedCode());
    return;
  }
  if (phase_ == Phase::Check) {
    checkWhenQuiet();
    return;
  }
  // A line that never falls quiet (another device talking, noise) would keep
  // the transfer waiting for ever: after the time all tries of a block may
  // take, it counts as a block that got no good reply.
  if (msUntilQuiet() > 0 && quietWaitExpired()) {
    finishJob(noReplyCode());
    return;
  }
  sendBlockWhenClear();
}

int DeviceLink::quietWaitLimitMs() const {
  return timings_.TriesPerBlock * (phase_ == Phase::Check ? checkQuietMs() : quietTimeMs());
}

bool DeviceLink::quietWaitExpired() const {
  return quietWaitClock_.isValid() && quietWaitClock_.elapsed() >= quietWaitLimitMs();
}

void DeviceLink::sendBlock() {
  try_ = Try::Pending;
  ticks_ = 0;
  if (!sendBlockRequest(job_ == Job::Read, blockAddress())) {
    finishJob(noReplyCode());
  }
}

// A read of the block at `address`, or a write of it from the image being
// sent.
bool DeviceLink::sendBlockRequest(bool read, uint16_t address) {
  if (read) {
    return sendRequest(RequestKind::Req_ReadBlock, readBlockFrame(target_, address));
  }
  const bool firmware = job_ == Job::Firmware;
  const uint8_t* data = firmware ? firmware_->data() + address : image_->data() + address;
  const std::span<const uint8_t, kBlockSize> block(data, kBlockSize);
  return sendRequest(RequestKind::Req_WriteBlock,
                     writeBlockFrame(target_, address, firmware ? Blk_Firmware : Blk_Config, block));
}

void DeviceLink::onPaceTick() {
  if (phase_ != Phase::Blocks) {
    return;
  }
  ++ticks_;
  advanceBlock();
}

void DeviceLink::onPause() {
  switch (phase_) {
    case Phase::CommitPause:
      // Until the commit goes out the user can still stop: the controller
      // keeps the blocks and stores nothing.
      if (stopRequested_ && job_ == Job::Write) {
        finishJob(stoppedCode());
        break;
      }
      // After a block that needed a retry the commit, too, waits for a quiet
      // line: a late block answer must not pass for the commit's. A line that
      // does not fall quiet in time gets no commit.
      if (const int wait = msUntilQuiet(); wait > 0) {
        if (!waitingQuiet_) {
          waitingQuiet_ = true;
          quietWaitClock_.start();
        } else if (quietWaitExpired()) {
          finishJob(static_cast<int>(WriteResult::CommitNoReply));
          break;
        }
        pauseTimer_->start(wait);
        break;
      }
      waitingQuiet_ = false;
      sendCommit();
      break;
    case Phase::Readiness: onReadinessTick(); break;
    default: break;
  }
}

void DeviceLink::onBlockReply(bool good) {
  try_ = good ? Try::Good : Try::Bad;
  if (!good) {
    ++retries_;
  }
  advanceBlock();
}

// A try ends when its reply has been judged and at least one block tick has
// come since it went out (two for a device behind the forwarding controller,
// which needs the time to pass the next block on).
void DeviceLink::advanceBlock() {
  losePortIfFailed();
  if (try_ == Try::Bad && !status_.PortOpen) {
    finishJob(noReplyCode());
    return;
  }
  if (try_ == Try::Pending || waitingQuiet_) {
    return;
  }
  const bool good = try_ == Try::Good;
  const int ticksNeeded = good && isForwarded(status_.ReplyAddress, target_) ? 2 : 1;
  if (ticks_ < ticksNeeded) {
    return;
  }
  try_ = Try::Pending;  // decided: later ticks change nothing
  if (good) {
    emit progress(percentDone());
    if (stopRequested_) {
      finishJob(stoppedCode());
      return;
    }
    ++block_;
    tries_ = 0;
    if (block_ >= blockCount()) {
      blocksDone();
      return;
    }
    sendBlockWhenClear();
    return;
  }
  ++tries_;
  if (retriedBlocks_.empty() || retriedBlocks_.back() != block_) {
    retriedBlocks_.push_back(block_);
  }
  if (stopRequested_) {
    finishJob(stoppedCode());
    return;
  }
  if (tries_ >= timings_.TriesPerBlock) {
    finishJob(noReplyCode());
    return;
  }
  sendBlockWhenClear();
}

void DeviceLink::blocksDone() {
  paceTimer_->stop();
  // A block that needed a retry may have taken an answer that belonged to an
  // earlier try, and the block after it the retry's own answer: a read then
  // holds bytes of the wrong block, a write lost a block that was
  // acknowledged. Neither names its block, so the transfer checks itself.
  // So does a firmware download, which would otherwise be programmed with a
  // block missing.
  if (!retriedBlocks_.empty()) {
    beginCheck();
    return;
  }
  afterBlocks();
}

void DeviceLink::afterBlocks() {
  // A stop during the check's last read.
  if (stopRequested_) {
    finishJob(stoppedCode());
    return;
  }
  switch (job_) {
    case Job::Read:
      // Nothing is handed over from a controller of another model.
      if (!isSupportedModel(*image_)) {
        finishJob(static_cast<int>(ReadResult::WrongModel));
        return;
      }
      readImage_ = std::move(image_);
      finishJob(static_cast<int>(ReadResult::Ok));
      return;
    case Job::Write:
      phase_ = Phase::CommitPause;
      pauseTimer_->start(timings_.CommitPause);
      return;
    case Job::Firmware:
      // Polling stays off and the device stays chosen until the commit.
      phase_ = Phase::FirmwareHeld;
      emit firmwareDownloadFinished(static_cast<int>(DownloadResult::Ok));
      return;
    case Job::None: return;
  }
}

// ---------------------------------------------------------------------------
// The check after retries: each block that needed a retry and the block after
// it are read again, each read once the line has been quiet for longer than
// the slowest answer of this transfer, until two reads of a block agree. A
// read takes the agreed bytes; a write compares them with its image and
// writes a block that differs again, then checks it again. A block that gives
// no two equal reads, or will not take, ends the transfer with its no-reply
// code. Firmware cannot be read back: a download writes each of these blocks
// again on the quiet line, until one try is acknowledged in its own window;
// nothing else is owed on a line that quiet, so that answer is the block's.

void DeviceLink::beginCheck() {
  phase_ = Phase::Check;
  checkBlocks_.clear();
  for (const int block : retriedBlocks_) {
    for (const int b : {block, block + 1}) {
      if (b < blockCount() && std::find(checkBlocks_.begin(), checkBlocks_.end(), b) == checkBlocks_.end()) {
        checkBlocks_.push_back(b);
      }
    }
  }
  std::sort(checkBlocks_.begin(), checkBlocks_.end());
  checkIndex_ = 0;
  startBlockCheck(true);
}

void DeviceLink::startBlockCheck(bool nextBlock) {
  if (nextBlock) {
    rewrites_ = 0;
  }
  checkStep_ = job_ == Job::Firmware ? CheckStep::Rewrite : CheckStep::Read;
  checkReads_.clear();
  checkTries_ = 0;
  checkWhenQuiet();
}

uint16_t DeviceLink::checkAddress() const {
  return static_cast<uint16_t>(checkBlocks_[checkIndex_] * kBlockSize);
}

int DeviceLink::checkQuietMs() const {
  const auto slowest = static_cast<int>((slowestAnswerNs_ + kNanosPerMilli - 1) / kNanosPerMilli);
  return std::max({timings_.CheckQuiet, quietTimeMs(), std::min(slowest, longestUsableAnswerMs())});
}

// The longest a block's answer can keep the line quiet and still be taken: an
// answer to the block's first try that comes in the window of its last, all
// the tries later, each try a reply window and the quiet wait before the next.
// A controller that takes longer has the block given up before it answers, so
// a quiet wait longer than this protects nothing the link could accept; it
// only stretches the check, and with it the user's wait.
int DeviceLink::longestUsableAnswerMs() const {
  const int window = wireTimeMs(kWriteBlockFrameBytes) +
                     Turnaround_Time(RequestKind::Req_WriteBlock, status_.ReplyAddress, target_, timings_);
  return std::max(1, timings_.TriesPerBlock) * (window + quietTimeMs());
}

void DeviceLink::checkWhenQuiet() {
  // The user's stop needs no quiet line, and no check gap delays it.
  if (stopRequested_) {
    finishJob(stoppedCode());
    return;
  }
  if (const int wait = msUntilQuietFor(checkQuietMs()); wait > 0) {
    if (!waitingQuiet_) {
      waitingQuiet_ = true;
      quietWaitClock_.start();
    } else if (quietWaitExpired()) {
      finishJob(noReplyCode());
      return;
    }
    quietTimer_->start(wait);
    return;
  }
  waitingQuiet_ = false;
  if (!sendBlockRequest(checkStep_ == CheckStep::Read, checkAddress())) {
    finishJob(noReplyCode());
  }
}

void DeviceLink::onCheckReply(bool good, const std::optional<BlockData>& read) {
  losePortIfFailed();
  if (!status_.PortOpen) {
    finishJob(noReplyCode());
    return;
  }
  if (checkStep_ == CheckStep::Rewrite && job_ == Job::Firmware) {
    onFirmwareRewritten(good);
    return;
  }
  // Whether a block written again took, the reads back tell.
  if (checkStep_ == CheckStep::Rewrite) {
    startBlockCheck(false);
    return;
  }
  if (read && std::find(checkReads_.begin(), checkReads_.end(), *read) != checkReads_.end()) {
    checkAgreed(*read);
    return;
  }
  if (read) {
    checkReads_.push_back(*read);
  } else {
    ++checkTries_;
  }
  if (static_cast<int>(checkReads_.size()) + checkTries_ >= timings_.TriesPerBlock) {
    finishJob(noReplyCode());
    return;
  }
  checkWhenQuiet();
}

void DeviceLink::checkAgreed(const BlockData& data) {
  const uint16_t address = checkAddress();
  if (job_ == Job::Read) {
    std::copy(data.begin(), data.end(), image_->begin() + address);
  } else if (!std::equal(data.begin(), data.end(), image_->begin() + address)) {
    if (++rewrites_ > timings_.TriesPerBlock) {
      finishJob(noReplyCode());
      return;
    }
    checkStep_ = CheckStep::Rewrite;
    checkWhenQuiet();
    return;
  }
  nextCheckBlock();
}

void DeviceLink::onFirmwareRewritten(bool acknowledged) {
  if (acknowledged) {
    nextCheckBlock();
    return;
  }
  if (++checkTries_ >= timings_.TriesPerBlock) {
    finishJob(noReplyCode());
    return;
  }
  checkWhenQuiet();
}

void DeviceLink::nextCheckBlock() {
  if (++checkIndex_ >= checkBlocks_.size()) {
    afterBlocks();
    return;
  }
  startBlockCheck(true);
}

void DeviceLink::sendCommit() {
  phase_ = Phase::CommitReply;
  lineSuspect_ = false;
  const bool firmware = job_ == Job::Firmware;
  const QByteArray frame =
      firmware ? firmwareCommitFrame(target_, firmwareHeader_.FwHdr_CommitHigh,
                                     firmwareHeader_.FwHdr_CommitWord, ImageChecksum(*firmware_))
               : configCommitFrame(target_, ImageChecksum(*image_));
  if (!sendRequest(firmware ? RequestKind::Req_CommitFirmware : RequestKind::Req_CommitConfig, frame)) {
    finishJob(static_cast<int>(WriteResult::CommitNoReply));
  }
}

void DeviceLink::onCommitReply(bool good) {
  if (!good) {
    finishJob(static_cast<int>(WriteResult::CommitNoReply));
    return;
  }
  beginReadiness();
}

// The controller stores the new data and reports busy, then ready or an error.
void DeviceLink::beginReadiness() {
  phase_ = Phase::Readiness;
  status_.DeviceStatus = device_status::None;
  readinessClock_.start();
  if (status_.LinkState == 0) {
    finishJob(static_cast<int>(ReadyResult::Lost));
    return;
  }
  pauseTimer_->start(timings_.ReadinessPoll);
}

void DeviceLink::onReadinessTick() {
  if (readinessClock_.elapsed() > timings_.ReadinessDeadline) {
    finishJob(static_cast<int>(ReadyResult::TimedOut));
    return;
  }
  if (status_.LinkState == 0) {
    finishJob(static_cast<int>(ReadyResult::Lost));
    return;
  }
  if (!sendRequest(RequestKind::Req_Status, statusFrame(target_))) {
    finishJob(static_cast<int>(ReadyResult::Lost));
    return;
  }
  pauseTimer_->start(timings_.ReadinessPoll);
}

// Ready is ready, whether or not a busy status was seen first: a controller
// that stores quickly may be done before the first status request. A status
// the wait does not know (6, 7, 8, above 9) proves nothing either way: the wait
// goes on until the deadline.
void DeviceLink::evaluateReadiness(int deviceStatus) {
  switch (deviceStatus) {
    case device_status::Ready: finishJob(static_cast<int>(ReadyResult::Ready)); return;
    case device_status::Error3: finishJob(static_cast<int>(ReadyResult::DeviceStatus3)); return;
    case device_status::Error4: finishJob(static_cast<int>(ReadyResult::DeviceStatus4)); return;
    case device_status::Error5: finishJob(static_cast<int>(ReadyResult::DeviceStatus5)); return;
    default: return;  // busy (1, 2), none yet (9), or unknown
  }
}

DeviceLink::Job DeviceLink::endJob() {
  const Job job = job_;
  paceTimer_->stop();
  pauseTimer_->stop();
  quietTimer_->stop();
  startTimer_->stop();
  waitingQuiet_ = false;
  job_ = Job::None;
  phase_ = Phase::Idle;
  stopRequested_ = false;
  image_.reset();
  firmware_.reset();
  status_.RequestAddress = status_.ReplyAddress;
  if (job == Job::Firmware) {
    status_.PollStep = 1;
  }
  resumePolling();
  return job;
}

// Every state is restored before the result goes out, so a slot may start the
// next transfer at once.
void DeviceLink::finishJob(int code) {
  // Lost first, then the result: whoever shows it must see the controller gone.
  losePortIfFailed();
  const bool downloading = phase_ == Phase::Starting || phase_ == Phase::Blocks || phase_ == Phase::Check;
  switch (endJob()) {
    case Job::Read: emit readFinished(code); break;
    case Job::Write: emit writeFinished(code); break;
    case Job::Firmware:
      if (downloading) {
        emit firmwareDownloadFinished(code);
      } else {
        emit firmwareCommitFinished(code);
      }
      break;
    case Job::None: break;
  }
  emit busyChanged(false);
}

DeviceLink::TransferKind DeviceLink::transferKind() const {
  switch (job_) {
    case Job::Read: return TransferKind::Read;
    case Job::Write: return TransferKind::Write;
    case Job::Firmware: return TransferKind::Firmware;
    case Job::None: break;
  }
  return TransferKind::None;
}

int DeviceLink::noReplyCode() const {
  switch (job_) {
    case Job::Read: return static_cast<int>(ReadResult::NoReply);
    case Job::Write: return static_cast<int>(WriteResult::NoReply);
    default: return static_cast<int>(DownloadResult::NoReply);
  }
}

int DeviceLink::stoppedCode() const {
  switch (job_) {
    case Job::Read: return static_cast<int>(ReadResult::Stopped);
    case Job::Write: return static_cast<int>(WriteResult::Stopped);
    default: return static_cast<int>(DownloadResult::Stopped);
  }
}

int DeviceLink::percentDone() const {
  const int last = (job_ == Job::Firmware ? kFirmwareImageBytes : kConfigImageBytes) - 1;
  return blockAddress() * 100 / last;
}

}  // namespace hvx
