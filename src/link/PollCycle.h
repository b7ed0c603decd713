#pragma once

#include "link/LinkTimings.h"
#include "link/Replies.h"
#include "link/RequestFrames.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace hvx {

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

// The poll cycle without the port and the timers: which request a poll tick
// sends (identification, status, channel states, live words and the modem
// text, one kind a tick, each once a second), what a poll's reply changes in
// the live status, and when missed replies mean the controller is gone. The
// link sends, times and signals.
class PollCycle {
 public:
  explicit PollCycle(LiveStatus& status, int missesForLost = LinkTimings{}.MissesForLost)
      : status_(status), missesForLost_(missesForLost) {}

  struct Request {
    RequestKind kind = RequestKind::Req_Identify;
    QByteArray frame;
  };
  // A tick: the cycle moves on a step (PollStep).
  void step();
  // The request of the step, or the set-clock request (with `now`) in its
  // place.
  Request request(bool setClock, const QDateTime& now);

  // What a good reply to a poll told, for the link to signal.
  struct Reply {
    bool good = false;
    std::optional<Identification> identified;
    std::optional<StatusReply> status;
    bool words = false;  // live words came for status.WordBlockBase
    bool other = false;  // frames came that answer something else
  };
  // A frame that matched the poll of `kind` in everything it carries; good
  // when it also decodes, and then taken into the live status.
  Reply take(RequestKind kind, const QByteArray& frame);
  // All that came in the reply window of the poll of `kind` sent as
  // `requestFrame`: the reply is the first frame that matches the request in
  // everything it carries and decodes; other frames (a late answer to an
  // earlier poll run together with it, another device's) answer something
  // else. A good reply starts the count of missed replies again.
  Reply judge(RequestKind kind, const QByteArray& requestFrame, const QByteArray& received);

  // The controller answered (a poll, or a transfer's request): the count of
  // missed replies starts again.
  void goodReply() { status_.MissedReplies = 0; }
  // What a no-reply time that ran out after a request of `kind` means.
  enum class Missed {
    KeepPolling,  // not yet enough in a row, or not a poll: the next tick polls as usual
    Lost,         // the controller is gone: the link calls lose() and says so
  };
  Missed replyWindowClosed(RequestKind kind);
  // The controller is gone (missed polls, or the port): the display shows
  // nothing of it, and requests go to the identification address again.
  void lose();
  bool linkUp() const { return status_.LinkState != 0; }

 private:
  QByteArray frameFor(RequestKind kind, const QDateTime& now);

  LiveStatus& status_;
  int missesForLost_;
};

}  // namespace hvx
