#pragma once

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
// text, one kind a tick, each once a second) and what a poll's reply changes
// in the live status. The link sends, times and signals.
class PollCycle {
 public:
  explicit PollCycle(LiveStatus& status) : status_(status) {}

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
  };
  // A frame that matched the poll of `kind` in everything it carries; good
  // when it also decodes, and then taken into the live status.
  Reply take(RequestKind kind, const QByteArray& frame);

 private:
  QByteArray frameFor(RequestKind kind, const QDateTime& now);

  LiveStatus& status_;
};

}  // namespace hvx
