#pragma once

namespace hvx {

// What a transfer of the device link does. The engine, the link and the
// windows that show a transfer all speak of it in these terms.
enum class TransferKind { None, Read, Write, Firmware };

// Result of a configuration read (DeviceLink::readFinished).
enum class ReadResult : int {
  Ok = 0,       // all blocks read, model text "KT7000"; the image is handed over
  NoReply = 1,  // a block got no good reply in its tries, or gave no two equal reads in the check (text 182)
  WrongModel = 2,  // the image is not of the supported model (text 179)
  Stopped = 3,     // stopped by the user (a beep)
};

// Result of a configuration write (DeviceLink::writeFinished). 0..5 are the
// readiness results.
enum class WriteResult : int {
  Ok = 0,             // written, committed, the controller is ready (text 181)
  DeviceStatus3 = 1,  // text 382
  DeviceStatus4 = 2,  // text 384, critical
  DeviceStatus5 = 3,  // text 418, critical
  NotReady = 4,       // no ready status before the deadline (text 383)
  NoReply =
      5,  // a block got no good reply or did not take, or the controller was lost while storing (text 182)
  CommitNoReply = 6,  // the commit got no good reply (text 182)
  Stopped = 7,        // stopped by the user (two beeps); no commit was sent
};

// Result of the readiness wait after a commit (DeviceLink::firmwareCommitFinished;
// the write's codes 0..5 are the same). The firmware commit adds 6 for a
// commit without a good reply.
enum class ReadyResult : int {
  Ready = 0,  // status 0 (busy 1 and 2 and unknown statuses wait on)
  DeviceStatus3 = 1,
  DeviceStatus4 = 2,
  DeviceStatus5 = 3,
  TimedOut = 4,
  Lost = 5,  // the controller stopped answering, or the port went away
  CommitNoReply = 6,
};

// Result of a firmware download (DeviceLink::firmwareDownloadFinished).
enum class DownloadResult : int {
  Ok = 0,       // all blocks acknowledged; the commit may follow
  NoReply = 1,  // a block got no good reply in its tries, or none when written again on a quiet line
  Stopped = 2,  // stopped by the user
};

}  // namespace hvx
