#include "link/DeviceLink.h"

#include "link/ComPorts.h"
#include "model/Encodings.h"

#include <algorithm>
#include <utility>

namespace hvx {

namespace {

// Longer than any reply; a line that keeps talking past this is judged at once
// instead of keeping the reply-end timer alive for ever.
constexpr qsizetype kMaxReplyBytes = 512;

}  // namespace

QString failureDetail(const TransferEngine::Failure& failure) {
  const QString address = QStringLiteral("0x") + HexWord(failure.address);
  switch (failure.reason) {
    case TransferEngine::FailureReason::ShortBlocks:
      return QStringLiteral(
                 "The controller answered with incomplete blocks (fewer than 128 bytes) at address %1.")
          .arg(address);
    case TransferEngine::FailureReason::Unprovable:
      return QStringLiteral(
                 "The block at address %1 could not be told from answers still owed to blocks alike; "
                 "the line was too disturbed to prove it.")
          .arg(address);
    case TransferEngine::FailureReason::None: break;
  }
  return {};
}

QString messageWithDetail(const QString& languageText, const QString& detail) {
  if (detail.isEmpty()) {
    return languageText;
  }
  if (languageText.isEmpty()) {
    return detail;
  }
  return languageText + QStringLiteral("\n\n") + detail;
}

DeviceLink::DeviceLink(QObject* parent) : DeviceLink(LinkTimings{}, parent) {}

DeviceLink::DeviceLink(const LinkTimings& timings, QObject* parent)
    : DeviceLink(timings, makeSerialLinkPort(), makeSystemLinkClock(), parent) {}

DeviceLink::DeviceLink(const LinkTimings& timings, std::unique_ptr<LinkPort> port, LinkClock& clock,
                       QObject* parent)
    : QObject(parent),
      timings_(timings),
      time_(clock),
      port_(std::move(port)),
      engine_(std::make_unique<TransferEngine>(timings)) {
  // A stop asked for on hearing of a block ends the transfer after it.
  engine_->setHoldAfterBlocks(true);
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
  for (std::unique_ptr<LinkTimer>* timer :
       {&pollTimer_, &replyEndTimer_, &noReplyTimer_, &engineTimer_, &startTimer_, &portFailureTimer_}) {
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
  engineTimer_ = make(false, &DeviceLink::onEngineDue);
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
  // A download held for programming went to the controller on this port.
  engine_->releaseHeld();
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
  if (poll_.linkUp()) {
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
  if (job_ != TransferKind::None && engineStarted_) {
    engine_->onPortLost(time_.nowNs());
    afterEngine();
    return;
  }
  judgeReply();
}

void DeviceLink::losePort() {
  status_.PortOpen = false;
  portFailed_ = false;
  pollTimer_->stop();
  port_->close();
  if (poll_.linkUp()) {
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
// Polls and their replies

bool DeviceLink::sendRequest(RequestKind kind, const QByteArray& frame) {
  replyEndTimer_->stop();
  awaitingReply_ = false;
  inReply_ = false;
  rx_.clear();
  lastRequest_ = kind;
  lastRequestFrame_ = frame;
  if (!status_.PortOpen) {
    // Nothing can answer a closed port: say so now instead of after the
    // reply windows.
    if (poll_.linkUp()) {
      markLost();
    }
    return false;
  }
  port_->clearInput();
  const bool written = port_->write(frame) == frame.size();
  if (written) {
    port_->flush();
  }
  // A port that failed in there is lost now: nothing can answer the request.
  if (!written || portFailed_) {
    losePort();
    return false;
  }
  ++requestSeq_;
  awaitingReply_ = true;
  // The window opens when the request has left the wire.
  replyEndTimer_->start(wireTimeMs(frame.size()) +
                        Turnaround_Time(kind, status_.ReplyAddress, status_.RequestAddress, timings_));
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
  quietSinceNs_ = now;
  if (job_ != TransferKind::None && engineStarted_) {
    engine_->onBytes(bytes, now);
    afterEngine();
    return;
  }
  if (!awaitingReply_) {
    // After the reply was judged: the tail of a late reply, a reply to a
    // request given up on, or noise. It answers nothing asked now, and the
    // next transfer starts on a quiet line.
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
  const QByteArray received = std::exchange(rx_, QByteArray());
  handleReply(lastRequest_, received);
}

void DeviceLink::handleReply(RequestKind kind, const QByteArray& received) {
  const PollCycle::Reply reply = poll_.judge(kind, lastRequestFrame_, received);
  if (reply.identified) {
    emit identified(*reply.identified);
  }
  if (reply.status) {
    emit statusReceived(*reply.status);
  }
  if (reply.words) {
    emit analogueWordsReceived(status_.WordBlockBase);
  }
  if (reply.good) {
    lastPollAnswerNs_ = time_.nowNs();
    noteGoodReply();
    emit liveStatusChanged();
  }
  if (!reply.good || reply.other) {
    // Its late answer must not meet the first block of a transfer.
    noteFailedPoll();
  }
  if (job_ != TransferKind::None && !engineStarted_) {
    startEngine();
  }
}

void DeviceLink::noteGoodReply() {
  if (noReplyTimer_->isActive()) {
    noReplyTimer_->start(timings_.Reply_Timeout);  // a good reply starts the count again
  }
  poll_.goodReply();
}

void DeviceLink::noteFailedPoll() {
  lineSuspect_ = true;
  quietSinceNs_ = time_.nowNs();
}

void DeviceLink::onNoReply() {
  if (poll_.replyWindowClosed(lastRequest_) == PollCycle::Missed::Lost) {
    markLost();
  }
}

void DeviceLink::markLost() {
  poll_.lose();
  if (job_ != TransferKind::None) {
    engine_->onLinkLost();
  }
  emit deviceLost();
}

// ---------------------------------------------------------------------------
// The poll cycle: identification, status, channel states, live words and the
// modem text, one kind a tick, each once a second.

void DeviceLink::onPollTick() {
  if (!status_.PortOpen || busy()) {
    return;
  }
  poll_.step();
  emit polled(status_.PollStep);
  const bool setClock = std::exchange(setClockRequest_, false);
  const PollCycle::Request request = poll_.request(setClock, setClock ? clock_() : QDateTime());
  sendRequest(request.kind, request.frame);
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
  readImage_.reset();
  return startJob(TransferKind::Read, false, address);
}

bool DeviceLink::WriteDeviceImage(const DeviceImage& image, uint8_t address) {
  if (busy()) {
    return false;
  }
  startImage_ = std::make_unique<DeviceImage>(image);
  return startJob(TransferKind::Write, false, address);
}

bool DeviceLink::DownloadFirmware(const FirmwareBytes& image, const FwHeader& header, uint8_t address) {
  if (busy()) {
    return false;
  }
  startFirmware_ = std::make_unique<FirmwareBytes>(image);
  startHeader_ = header;
  return startJob(TransferKind::Firmware, false, address);
}

bool DeviceLink::CommitFirmware() {
  if (busy() || !engine_->held()) {
    return false;
  }
  // Polling ran since the download: the commit starts like every transfer,
  // after a poll still waiting for its reply, to the device that took the
  // download.
  return startJob(TransferKind::Firmware, true, engine_->target());
}

void DeviceLink::requestStop() {
  if (job_ == TransferKind::None) {
    engine_->releaseHeld();  // a held download is given up; nothing to report
    return;
  }
  // The firmware commit, once asked for, runs to its end.
  if (commit_) {
    return;
  }
  if (!engineStarted_) {
    stopBeforeStart_ = true;
    return;
  }
  // A wait between requests ends now, from the event loop; a request on its
  // way is judged first (its block is done then); a commit once sent and the
  // readiness wait after it run to their end: the controller is storing by
  // then, and only that wait tells whether it stored.
  engine_->requestStop(time_.nowNs());
  armEngineTimer();
}

std::optional<DeviceImage> DeviceLink::takeReadImage() {
  if (!readImage_) {
    return std::nullopt;
  }
  std::optional<DeviceImage> image(*readImage_);
  readImage_.reset();
  return image;
}

bool DeviceLink::startJob(TransferKind job, bool commit, uint8_t address) {
  failureDetail_.clear();
  job_ = job;
  commit_ = commit;
  target_ = address;
  engineStarted_ = false;
  stopBeforeStart_ = false;
  status_.RequestAddress = address;
  pollTimer_->stop();
  emit busyChanged(true);
  // A poll still waiting for its reply goes first; its judgement starts the
  // blocks. Otherwise they start from the event loop.
  if (!awaitingReply_) {
    startTimer_->start(0);
  }
  return true;
}

void DeviceLink::onStartDue() {
  if (job_ != TransferKind::None && !engineStarted_ && !awaitingReply_) {
    startEngine();
  }
}

void DeviceLink::startEngine() {
  startTimer_->stop();
  if (stopBeforeStart_) {
    finishBeforeStart(stoppedCode());
    return;
  }
  engineStarted_ = true;
  TransferEngine::Line line;
  line.suspect = lineSuspect_;
  line.quietSinceNs = quietSinceNs_;
  line.linkUp = poll_.linkUp();
  line.lastAnswerNs = std::exchange(lastPollAnswerNs_, -1);
  lineSuspect_ = false;
  const qint64 now = time_.nowNs();
  const uint8_t replyAddress = status_.ReplyAddress;
  switch (job_) {
    case TransferKind::Read: engine_->startRead(target_, replyAddress, line, now); break;
    case TransferKind::Write: engine_->startWrite(*startImage_, target_, replyAddress, line, now); break;
    case TransferKind::Firmware:
      if (!commit_) {
        engine_->startFirmware(*startFirmware_, startHeader_, target_, replyAddress, line, now);
      } else if (!engine_->commitFirmware(replyAddress, line, now)) {
        // Given up meanwhile (the port changed): nothing was sent.
        finishBeforeStart(static_cast<int>(ReadyResult::CommitNoReply));
        return;
      }
      break;
    case TransferKind::None: return;
  }
  startImage_.reset();
  startFirmware_.reset();
  afterEngine();
}

// The engine's requests go out here, right after the call that sent them,
// and count for the no-reply time as every request does. One that cannot be
// written ends the transfer there.
void DeviceLink::writeEngineRequests() {
  for (const TransferEngine::Request& request : engine_->takeRequests()) {
    if (!writeTransferRequest(request.kind, request.frame)) {
      engine_->onWriteFailed(time_.nowNs());
      return;
    }
  }
}

bool DeviceLink::writeTransferRequest(RequestKind kind, const QByteArray& frame) {
  lastRequest_ = kind;
  if (!status_.PortOpen) {
    lostInSend_ = true;
    return false;
  }
  const bool written = port_->write(frame) == frame.size();
  if (written) {
    port_->flush();
  }
  if (!written || portFailed_) {
    lostInSend_ = true;
    return false;
  }
  if (!noReplyTimer_->isActive()) {
    noReplyTimer_->start(timings_.Reply_Timeout);
  }
  return true;
}

void DeviceLink::onEngineDue() {
  if (job_ == TransferKind::None || !engineStarted_) {
    return;
  }
  // Bytes that came while the program was held up count as they came: take
  // them in before the engine judges a window by the clock.
  if (status_.PortOpen) {
    port_->takeArrived();
    if (job_ == TransferKind::None) {
      return;  // it ended in there
    }
  }
  const qint64 now = time_.nowNs();
  // A port that failed is lost before anything is judged on it.
  if (losePortIfFailed()) {
    engine_->onPortLost(now);
  } else {
    engine_->onTime(now);
  }
  afterEngine();
}

// Tells what the engine did, in order: the controller's loss before any
// result, so that whoever shows the result sees the controller gone.
void DeviceLink::afterEngine() {
  if (inEngine_) {
    return;  // the outer call tells it all
  }
  inEngine_ = true;
  for (;;) {
    writeEngineRequests();
    if (std::exchange(lostInSend_, false)) {
      if (status_.PortOpen) {
        losePort();
      } else if (poll_.linkUp()) {
        markLost();
      }
    }
    std::vector<TransferEngine::Event> events = engine_->takeEvents();
    if (events.empty()) {
      if (engine_->heldAfterBlock()) {
        engine_->resumeAfterBlock();
        continue;
      }
      break;
    }
    for (const TransferEngine::Event& event : events) {
      switch (event.type) {
        case TransferEngine::Event::Type::GoodReply: noteGoodReply(); break;
        case TransferEngine::Event::Type::Progress: emit progress(event.value); break;
        case TransferEngine::Event::Type::Status:
          status_.Status = event.status;
          status_.DeviceStatus = event.status.DeviceStatus;
          status_.DeviceFlags = event.status.DeviceFlags;
          emit statusReceived(event.status);
          emit liveStatusChanged();
          break;
        default: finishTransfer(event.type, event.value); break;
      }
    }
  }
  inEngine_ = false;
  armEngineTimer();
}

void DeviceLink::armEngineTimer() {
  const std::optional<qint64> wake = engine_->nextWakeNs();
  if (job_ == TransferKind::None || !engineStarted_ || !wake) {
    engineTimer_->stop();
    return;
  }
  const qint64 ns = std::max<qint64>(0, *wake - time_.nowNs());
  engineTimer_->start(static_cast<int>((ns + kNanosPerMilli - 1) / kNanosPerMilli));
}

// Every state is restored before the result goes out, so a slot may start the
// next transfer at once.
void DeviceLink::finishTransfer(TransferEngine::Event::Type type, int code) {
  losePortIfFailed();
  using Type = TransferEngine::Event::Type;
  // A download that went down whole is held by the engine for the commit;
  // the transfer is over, and polling resumes meanwhile, so the display shows
  // whether the controller is still there.
  failureDetail_ = failureDetail(engine_->failure());
  if (type == Type::ReadFinished && code == static_cast<int>(ReadResult::Ok)) {
    if (std::optional<DeviceImage> image = engine_->takeReadImage()) {
      readImage_ = std::make_unique<DeviceImage>(*image);
    }
  }
  endJob();
  switch (type) {
    case Type::ReadFinished: emit readFinished(static_cast<ReadResult>(code)); break;
    case Type::WriteFinished: emit writeFinished(static_cast<WriteResult>(code)); break;
    case Type::DownloadFinished: emit firmwareDownloadFinished(static_cast<DownloadResult>(code)); break;
    case Type::CommitFinished: emit firmwareCommitFinished(static_cast<ReadyResult>(code)); break;
    default: break;
  }
  emit busyChanged(false);
}

// A transfer stopped before its first block.
void DeviceLink::finishBeforeStart(int code) {
  losePortIfFailed();
  const bool commit = commit_;
  switch (endJob()) {
    case TransferKind::Read: emit readFinished(static_cast<ReadResult>(code)); break;
    case TransferKind::Write: emit writeFinished(static_cast<WriteResult>(code)); break;
    case TransferKind::Firmware:
      if (commit) {
        emit firmwareCommitFinished(static_cast<ReadyResult>(code));
      } else {
        emit firmwareDownloadFinished(static_cast<DownloadResult>(code));
      }
      break;
    case TransferKind::None: break;
  }
  emit busyChanged(false);
}

TransferKind DeviceLink::endJob() {
  const TransferKind job = job_;
  const bool commit = std::exchange(commit_, false);
  job_ = TransferKind::None;
  engineStarted_ = false;
  stopBeforeStart_ = false;
  startTimer_->stop();
  engineTimer_->stop();
  startImage_.reset();
  startFirmware_.reset();
  status_.RequestAddress = status_.ReplyAddress;
  // After a download the poll starts again at the status request.
  if (job == TransferKind::Firmware && !commit) {
    status_.PollStep = 1;
  }
  resumePolling();
  return job;
}

int DeviceLink::stoppedCode() const {
  switch (job_) {
    case TransferKind::Read: return static_cast<int>(ReadResult::Stopped);
    case TransferKind::Write: return static_cast<int>(WriteResult::Stopped);
    default: return static_cast<int>(DownloadResult::Stopped);
  }
}

}  // namespace hvx
