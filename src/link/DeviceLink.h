#pragma once

#include "link/FirmwareFile.h"
#include "link/LinkClock.h"
#include "link/LinkPort.h"
#include "link/LinkTimings.h"
#include "link/Replies.h"
#include "link/RequestFrames.h"
#include "model/Project.h"
#include "storage/DeviceImage.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace hvx {

// Result of ReadDeviceImage (readFinished).
enum class ReadResult : int {
  Ok = 0,       // all blocks read, model text "KT7000"; takeReadImage() has the image
  NoReply = 1,  // a block got no good reply in its tries, or gave no two equal reads in the check (text 182)
  WrongModel = 2,  // the image is not of the supported model (text 179)
  Stopped = 3,     // requestStop() (a beep)
};

// Result of WriteDeviceImage (writeFinished). 0..5 are the readiness results.
enum class WriteResult : int {
  Ok = 0,             // written, committed, the controller is ready (text 181)
  DeviceStatus3 = 1,  // text 382
  DeviceStatus4 = 2,  // text 384, critical
  DeviceStatus5 = 3,  // text 418, critical
  NotReady = 4,       // no ready status before the deadline (text 383)
  NoReply =
      5,  // a block got no good reply or did not take, or the controller was lost while storing (text 182)
  CommitNoReply = 6,  // the commit got no good reply (text 182)
  Stopped = 7,        // requestStop() (two beeps); no commit was sent
};

// Result of the readiness wait after a commit (firmwareCommitFinished; the
// write's codes 0..5 are the same). The firmware commit adds 6 for a commit
// without a good reply.
enum class ReadyResult : int {
  Ready = 0,  // status 0 (busy 1 and 2 and unknown statuses wait on)
  DeviceStatus3 = 1,
  DeviceStatus4 = 2,
  DeviceStatus5 = 3,
  TimedOut = 4,
  Lost = 5,  // the controller stopped answering, or the port went away
  CommitNoReply = 6,
};

// Result of DownloadFirmware (firmwareDownloadFinished).
enum class DownloadResult : int {
  Ok = 0,       // all 512 blocks acknowledged; CommitFirmware() may follow
  NoReply = 1,  // a block got no good reply in its tries, or none when written again after retries
  Stopped = 2,  // requestStop()
};

// Result of OpenComPort.
enum class OpenResult : int {
  Opened = 0,
  Failed = 1,  // no such port, in use, or not configurable (text 177)
  Busy = 2,    // a transfer runs; the port stays as it is
};

// What the link knows of the controller; the windows display it.
struct LiveStatus {
  bool PortOpen = false;
  QString PortName;
  uint8_t RequestAddress = Default_Address;  // block, commit and status requests go here
  // The controller that answered identification. 0 until the first
  // identification reply (the live-state polls go there until then), 200 after
  // a lost controller.
  uint8_t ReplyAddress = 0;
  int LinkState = 0;  // 1 identified, 0 none or lost
  int MissedReplies = 0;
  int PollStep = 0;           // the kind the last poll tick sent (0..4)
  uint8_t WordBlockBase = 0;  // start of the last block of live words
  Identification Ident;       // DeviceType, versions, id word, version text
  StatusReply Status;         // clock bytes of the last status reply
  int DeviceStatus = device_status::None;
  uint16_t DeviceFlags = 0;
  QString ModemIdText;
  ChannelStates ChannelStateMap{};
  std::array<uint16_t, 128> LiveWords{};  // live 16-bit value per channel
};

// The serial link to the controller: the port, the poll cycle that keeps
// LiveStatus current, and the transfers (configuration read and write with
// commit and readiness wait, firmware download and commit). Everything runs
// on the caller's event loop: waits are timer states, never nested loops.
// A transfer is started by one call and ends with its finished signal; while it
// runs busy() is true, polling is off and the port cannot be changed.
// A configuration read or write in which a block needed a retry checks itself
// before it reports success (reads back, on a quiet line, the blocks an answer
// meant for another request may have reached), and a firmware download writes
// those blocks again on a quiet line; on a clean line it sends its blocks and
// nothing more.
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

  bool busy() const { return job_ != Job::None; }
  // What the running transfer does; None while idle.
  enum class TransferKind { None, Read, Write, Firmware };
  TransferKind transferKind() const;
  // Failed tries of the running or last transfer's blocks: 0 on a clean line.
  int transferRetries() const { return retries_; }

  // Each start returns false, and does nothing, while another transfer runs.
  // `address` is the device that takes the transfer: the identification
  // address, or the number the user chose behind the forwarding address.
  bool ReadDeviceImage(uint8_t address);
  bool WriteDeviceImage(const DeviceImage& image, uint8_t address);
  // Sends the firmware; on success the link holds the download (still busy,
  // polling still off) until CommitFirmware() or requestStop().
  bool DownloadFirmware(const FirmwareBytes& image, const FwHeader& header, uint8_t address);
  // Commits the held download to the device that received it and waits until
  // it is ready. False when no download is held.
  bool CommitFirmware();
  bool firmwareHeld() const { return phase_ == Phase::FirmwareHeld; }

  // Ends a running transfer: after the request on its way, at once in a wait
  // between requests (for a quiet line, in the check after retries, before
  // the commit). Releases a held download. A commit once sent and the
  // readiness wait after it run to their end.
  void requestStop();

  // The image of the last read that ended with code 0, once.
  std::optional<DeviceImage> takeReadImage();

 signals:
  void portOpenChanged(bool open);
  void polled(int pollStep);                          // each poll tick (the LED's blink step)
  void identified(const hvx::Identification& ident);  // every identification reply
  void deviceLost();                                  // third missed poll, or the port went away
  void statusReceived(const hvx::StatusReply& status);
  void channelStatesReceived();
  void analogueWordsReceived(int wordBlockBase);
  void modemTextReceived(const QString& text);
  void liveStatusChanged();  // after every good poll reply
  void busyChanged(bool busy);
  void progress(int percent);               // 0..99 after each block
  void readFinished(int code);              // ReadResult
  void writeFinished(int code);             // WriteResult
  void firmwareDownloadFinished(int code);  // DownloadResult
  void firmwareCommitFinished(int code);    // ReadyResult

 private:
  enum class Job { None, Read, Write, Firmware };
  enum class Phase { Idle, Starting, Blocks, Check, CommitPause, CommitReply, Readiness, FirmwareHeld };
  enum class Try { Pending, Good, Bad };

  DeviceLink(const LinkTimings& timings, std::unique_ptr<LinkPort> port, std::unique_ptr<LinkClock> ownClock,
             QObject* parent);
  void setUpTimers();
  void closePortNow();
  void onPortError(QSerialPort::SerialPortError error);
  void onPortFailureDue();
  void onPortFailure();
  void losePort();
  bool losePortIfFailed();

  // Requests and replies.
  bool sendRequest(RequestKind kind, const QByteArray& frame);
  void onReadyRead();
  void noteRequestOwed();
  void noteAnswerStarts(qint64 nowNs);
  void judgeReply();
  void handleReply(RequestKind kind, const QByteArray& frame);
  bool handlePollReply(RequestKind kind, const QByteArray& frame);
  void noteGoodReply();
  void onNoReply();
  void markLost();

  // Poll cycle.
  void onPollTick();
  QByteArray pollFrame(RequestKind kind);
  void resumePolling();

  // Transfers.
  bool startJob(Job job, uint8_t address);
  void onStartDue();
  void beginBlocks();
  int blockCount() const;
  uint16_t blockAddress() const;
  void sendBlockWhenClear();
  void onQuietWaited();
  void sendBlock();
  bool sendBlockRequest(bool read, uint16_t address);
  void onPaceTick();
  void onPause();
  void onBlockReply(bool good);
  void noteFailedTry();
  int quietTimeMs() const;
  int msUntilQuiet() const;
  int msUntilQuietFor(int quietMs) const;
  int quietWaitLimitMs() const;
  bool quietWaitExpired() const;
  void advanceBlock();
  void blocksDone();
  void afterBlocks();
  // The check after retries.
  void beginCheck();
  void startBlockCheck(bool nextBlock);
  void checkWhenQuiet();
  void onCheckReply(bool good, const std::optional<BlockData>& read);
  void checkAgreed(const BlockData& data);
  void onFirmwareRewritten(bool acknowledged);
  void nextCheckBlock();
  uint16_t checkAddress() const;
  int checkQuietMs() const;
  int longestUsableAnswerMs() const;
  void sendCommit();
  void onCommitReply(bool good);
  void beginReadiness();
  void onReadinessTick();
  void evaluateReadiness(int deviceStatus);
  Job endJob();
  void finishJob(int code);
  int noReplyCode() const;
  int stoppedCode() const;
  int percentDone() const;

  LinkTimings timings_;
  Clock clock_ = systemClock();          // the PC clock the set-clock request sends
  std::unique_ptr<LinkClock> ownClock_;  // the system's, unless one came from outside
  LinkClock& time_;
  std::unique_ptr<LinkPort> port_;
  std::unique_ptr<LinkTimer> pollTimer_;         // Timer_Poll_Request
  std::unique_ptr<LinkTimer> replyEndTimer_;     // Timer_TurnaRound
  std::unique_ptr<LinkTimer> noReplyTimer_;      // Timer_NoResponce
  std::unique_ptr<LinkTimer> paceTimer_;         // Timer_XPcomp: the repeating block tick
  std::unique_ptr<LinkTimer> pauseTimer_;        // the pause before a commit and the readiness polls
  std::unique_ptr<LinkTimer> quietTimer_;        // waits for a quiet line before a block is tried again
  std::unique_ptr<LinkTimer> startTimer_;        // starts the blocks from the event loop
  std::unique_ptr<LinkTimer> portFailureTimer_;  // acts on a port error from the event loop
  int portGeneration_ = 0;    // tells a late error of a closed port from one of the open port
  int failedGeneration_ = 0;  // the port that reported the error portFailureTimer_ acts on
  bool portFailed_ = false;   // the open port reported an error not yet acted on
  QString openFailureDetail_;

  LiveStatus status_;
  bool setClockRequest_ = false;

  // The reply being received.
  bool awaitingReply_ = false;
  uint32_t requestSeq_ = 0;        // counts requests sent
  bool inReply_ = false;           // bytes of the reply have come
  LinkStopwatch lastByte_{time_};  // since the last of them
  // Since the line last carried a byte (answered or not) or a try failed. A
  // controller may still be answering a try that we gave up on; until the line
  // has been quiet for a whole reply's time, no block goes out (lineSuspect_).
  LinkStopwatch lineQuiet_{time_};
  bool lineSuspect_ = false;
  RequestKind lastRequest_ = RequestKind::Req_Identify;
  QByteArray rx_;

  // The transfer.
  Job job_ = Job::None;
  Phase phase_ = Phase::Idle;
  uint8_t target_ = Default_Address;
  int block_ = 0;
  int tries_ = 0;
  int ticks_ = 0;                        // block ticks since the current try went out
  bool waitingQuiet_ = false;            // the next try (or the commit) waits for a quiet line
  LinkStopwatch quietWaitClock_{time_};  // since that wait began
  int retries_ = 0;
  std::vector<int> retriedBlocks_;  // blocks of this transfer that needed a retry
  Try try_ = Try::Pending;
  bool stopRequested_ = false;
  LinkStopwatch readinessClock_{time_};
  std::unique_ptr<DeviceImage> image_;      // being read, or being written
  std::unique_ptr<DeviceImage> readImage_;  // handed over after a good read
  std::unique_ptr<FirmwareBytes> firmware_;
  FwHeader firmwareHeader_;

  // How long the controller kept the line quiet before an answer, for the
  // check's quiet time: the times requests of this transfer went out that it
  // may still answer, oldest first, each taken by the next answer that starts
  // on the line (noteRequestOwed, noteAnswerStarts).
  std::deque<qint64> owedNs_;
  qint64 slowestAnswerNs_ = 0;
  qint64 lastRxNs_ = -1;  // the last byte received

  // The check after retries: the blocks it reads again, in order.
  enum class CheckStep { Read, Rewrite };
  std::vector<int> checkBlocks_;
  std::size_t checkIndex_ = 0;
  CheckStep checkStep_ = CheckStep::Read;
  std::vector<BlockData> checkReads_;  // good reads of the block since it was (re)written
  int checkTries_ = 0;                 // reads of it (firmware: writes) that got no good reply
  int rewrites_ = 0;
};

}  // namespace hvx
