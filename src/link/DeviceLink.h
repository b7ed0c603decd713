#pragma once

#include "link/FirmwareFile.h"
#include "link/LinkClock.h"
#include "link/LinkPort.h"
#include "link/LinkTimings.h"
#include "link/PollCycle.h"
#include "link/Replies.h"
#include "link/RequestFrames.h"
#include "link/TransferEngine.h"
#include "model/Project.h"
#include "storage/DeviceImage.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace hvx {

// One English line on why a transfer failed, for below the language text;
// empty when nothing more is known than that the controller did not answer.
QString failureDetail(const TransferEngine::Failure& failure);
// A language text with a detail line below it, as the file messages show
// theirs.
QString messageWithDetail(const QString& languageText, const QString& detail);

// Result of OpenComPort.
enum class OpenResult : int {
  Opened = 0,
  Failed = 1,  // no such port, in use, or not configurable (text 177)
  Busy = 2,    // a transfer runs; the port stays as it is
};

// The serial link to the controller: the port, the poll cycle that keeps
// LiveStatus current, and the transfers (configuration read and write with
// commit and readiness wait, firmware download and commit). Everything runs
// on the caller's event loop: waits are timer states, never nested loops.
// A transfer is started by one call and ends with its finished signal; while it
// runs busy() is true, polling is off and the port cannot be changed. The
// transfers themselves (blocks, tries, the checks, the commit, the readiness
// wait) are the TransferEngine's; the link hands it the line's bytes and the
// time, and puts its requests on the port.
class DeviceLink : public QObject {
  Q_OBJECT

 public:
  explicit DeviceLink(QObject* parent = nullptr);
  explicit DeviceLink(const LinkTimings& timings, QObject* parent = nullptr);
  // The port and the time source from outside (tests: a scripted port in
  // virtual time). The clock must outlive the link.
  DeviceLink(const LinkTimings& timings, std::unique_ptr<LinkPort> port, LinkClock& clock,
             QObject* parent = nullptr);
  ~DeviceLink() override;

  // Closes any open port and opens `devicePath` at 115200,N,8,1; polling
  // starts at once and the request address goes back to 200.
  OpenResult OpenComPort(const QString& devicePath);
  // Why the last OpenComPort that failed did not open its device: one English
  // line for the box below text 177 (portOpenFailureDetail). Empty after a
  // port opened.
  const QString& openFailureDetail() const { return openFailureDetail_; }
  // False while a transfer runs.
  bool closePort();
  bool portOpen() const { return status_.PortOpen; }

  const LiveStatus& status() const { return status_; }
  const LinkTimings& timings() const { return timings_; }
  // The next poll tick sends the PC clock in place of its poll.
  void requestSetClock() { setClockRequest_ = true; }
  bool setClockPending() const { return setClockRequest_; }
  // Where the set-clock request takes the time from; tests fix it.
  void setClock(Clock clock) { clock_ = std::move(clock); }

  bool busy() const { return job_ != TransferKind::None; }
  // What the running transfer does (the firmware commit too is Firmware);
  // None while idle.
  TransferKind transferKind() const { return job_; }
  // Failed tries of the running or last transfer's blocks: 0 on a clean line.
  int transferRetries() const { return engine_->retries(); }

  // Each start returns false, and does nothing, while another transfer runs.
  // `address` is the device that takes the transfer: the identification
  // address, or the number the user chose behind the forwarding address.
  bool ReadDeviceImage(uint8_t address);
  bool WriteDeviceImage(const DeviceImage& image, uint8_t address);
  // Sends the firmware. A download that went down whole ends the transfer
  // (polling resumes, the display follows the controller) and is held until
  // CommitFirmware(), requestStop(), another transfer or another port.
  bool DownloadFirmware(const FirmwareBytes& image, const FwHeader& header, uint8_t address);
  // Commits the held download to the device that received it and waits until
  // it is ready: a transfer of its own, reported by firmwareCommitFinished.
  // False when no download is held or a transfer runs.
  bool CommitFirmware();
  bool firmwareHeld() const { return engine_->held(); }

  // Ends a running transfer: after the request on its way, at once in a wait
  // between requests (for a quiet line, in the check after retries, before
  // the commit). Releases a held download. A commit once sent and the
  // readiness wait after it run to their end, and so does the firmware
  // commit once asked for.
  void requestStop();

  // Why the last transfer that ended with its no-reply code failed, where
  // more can be said: one English line for the box below text 182 (empty
  // otherwise).
  const QString& transferFailureDetail() const { return failureDetail_; }

  // The image of the last read that ended with code 0, once.
  std::optional<DeviceImage> takeReadImage();

 signals:
  void portOpenChanged(bool open);
  void polled(int pollStep);                          // each poll tick (the LED's blink step)
  void identified(const hvx::Identification& ident);  // every identification reply
  void deviceLost();                                  // third missed poll, or the port went away
  void statusReceived(const hvx::StatusReply& status);
  void analogueWordsReceived(int wordBlockBase);
  void liveStatusChanged();  // after every good poll reply
  void busyChanged(bool busy);
  void progress(int percent);  // 0..99 after each block
  void readFinished(hvx::ReadResult result);
  void writeFinished(hvx::WriteResult result);
  void firmwareDownloadFinished(hvx::DownloadResult result);
  void firmwareCommitFinished(hvx::ReadyResult result);

 private:
  DeviceLink(const LinkTimings& timings, std::unique_ptr<LinkPort> port, std::unique_ptr<LinkClock> ownClock,
             QObject* parent);
  void setUpTimers();
  void closePortNow();
  void onPortError(QSerialPort::SerialPortError error);
  void onPortFailureDue();
  void onPortFailure();
  void losePort();
  bool losePortIfFailed();

  // Polls and their replies.
  bool sendRequest(RequestKind kind, const QByteArray& frame);
  void onReadyRead();
  void judgeReply();
  void handleReply(RequestKind kind, const QByteArray& received);
  void noteGoodReply();
  void noteFailedPoll();
  void onNoReply();
  void markLost();

  // Poll cycle.
  void onPollTick();
  void resumePolling();

  // Transfers: the engine's requests, events and wake-ups.
  bool startJob(TransferKind job, bool commit, uint8_t address);
  void onStartDue();
  void startEngine();
  void writeEngineRequests();
  bool writeTransferRequest(RequestKind kind, const QByteArray& frame);
  void onEngineDue();
  void afterEngine();
  void armEngineTimer();
  void finishTransfer(TransferEngine::Event::Type type, int code);
  void finishBeforeStart(int code);
  TransferKind endJob();
  int stoppedCode() const;

  LinkTimings timings_;
  Clock clock_ = systemClock();          // the PC clock the set-clock request sends
  std::unique_ptr<LinkClock> ownClock_;  // the system's, unless one came from outside
  LinkClock& time_;
  std::unique_ptr<LinkPort> port_;
  std::unique_ptr<LinkTimer> pollTimer_;         // Timer_Poll_Request
  std::unique_ptr<LinkTimer> replyEndTimer_;     // Timer_TurnaRound (polls)
  std::unique_ptr<LinkTimer> noReplyTimer_;      // Timer_NoResponce
  std::unique_ptr<LinkTimer> engineTimer_;       // the transfer's next window, tick or wait
  std::unique_ptr<LinkTimer> startTimer_;        // starts the blocks from the event loop
  std::unique_ptr<LinkTimer> portFailureTimer_;  // acts on a port error from the event loop
  int portGeneration_ = 0;    // tells a late error of a closed port from one of the open port
  int failedGeneration_ = 0;  // the port that reported the error portFailureTimer_ acts on
  bool portFailed_ = false;   // the open port reported an error not yet acted on
  bool lostInSend_ = false;   // a transfer request found the port gone
  QString openFailureDetail_;
  QString failureDetail_;

  LiveStatus status_;
  PollCycle poll_{status_, timings_.MissesForLost};
  bool setClockRequest_ = false;

  // The poll reply being received.
  bool awaitingReply_ = false;
  uint32_t requestSeq_ = 0;        // counts requests sent
  bool inReply_ = false;           // bytes of the reply have come
  LinkStopwatch lastByte_{time_};  // since the last of them
  RequestKind lastRequest_ = RequestKind::Req_Identify;
  QByteArray lastRequestFrame_;  // what its reply must match
  QByteArray rx_;
  // What the next transfer must know of the line: a poll went unanswered or
  // bytes came that answered nothing, and since when the line is quiet.
  bool lineSuspect_ = false;
  qint64 quietSinceNs_ = -1;
  qint64 lastPollAnswerNs_ = -1;

  // The transfer.
  TransferKind job_ = TransferKind::None;
  bool commit_ = false;         // the transfer commits the held download
  bool engineStarted_ = false;  // false while a poll's reply goes first
  bool stopBeforeStart_ = false;
  uint8_t target_ = Default_Address;
  std::unique_ptr<DeviceImage> startImage_;
  std::unique_ptr<FirmwareBytes> startFirmware_;
  FwHeader startHeader_;
  std::unique_ptr<DeviceImage> readImage_;  // handed over after a good read
  std::unique_ptr<TransferEngine> engine_;
  bool inEngine_ = false;  // the engine's events are being told
};

}  // namespace hvx
