/*
 * Runs the poll rotation over a LiveStatus held by reference, so its owner sees every change at
 * once. step moves PollStep through five kinds, and request builds that kind's frame, or a
 * set-clock frame in its place. judge finds the reply among what arrived, and take decodes that
 * reply into the status. Missed windows on polls count up toward losing the controller. lose
 * resets addresses and live words so that identification starts again.
 */
#include "link/PollCycle.h"

namespace hvx {

namespace {

// step wraps PollStep at this value, so 4 goes to 0; request casts PollStep straight to
// RequestKind.
constexpr int kPollKinds = 5;

}  // namespace

void PollCycle::step() { status_.PollStep = (status_.PollStep + 1) % kPollKinds; }

PollCycle::Request PollCycle::request(bool setClock, const QDateTime& now) {
  // A clock set takes the tick's place without changing PollStep.
  const RequestKind kind = setClock ? RequestKind::Req_SetClock : static_cast<RequestKind>(status_.PollStep);
  Request request;
  request.kind = kind;
  request.frame = frameFor(kind, now);
  return request;
}

QByteArray PollCycle::frameFor(RequestKind kind, const QDateTime& now) {
  switch (kind) {
    case RequestKind::Req_Identify: return identifyFrame();
    // Status requests go to RequestAddress; the other polls go to ReplyAddress, which is 0 until
    // the first identification reply.
    case RequestKind::Req_Status: return statusFrame(status_.RequestAddress);
    case RequestKind::Req_ChannelStates: return channelStatesFrame(status_.ReplyAddress);
    case RequestKind::Req_AnalogueWords:
      // The base moves on before the frame is built, and take stores the reply at the current
      // base, so the two agree as long as no other words request is built in between.
      status_.WordBlockBase = nextWordBlockBase(status_.WordBlockBase);
      return analogueWordsFrame(status_.ReplyAddress, status_.WordBlockBase);
    case RequestKind::Req_ImeiText: return imeiTextFrame(status_.ReplyAddress);
    case RequestKind::Req_SetClock: return setClockFrame(status_.ReplyAddress, now);
    // Any other kind gives an empty frame.
    default: return {};
  }
}

PollCycle::Reply PollCycle::take(RequestKind kind, const QByteArray& frame) {
  Reply reply;
  switch (kind) {
    case RequestKind::Req_Identify: {
      const std::optional<Identification> id = decodeIdentification(frame);
      if (!id) {
        return reply;
      }
      status_.Ident = *id;
      status_.ReplyAddress = id->Address;
      // The request address follows the identified address only while it is still at
      // Default_Address, so an address set elsewhere is kept.
      if (status_.RequestAddress == Default_Address) {
        status_.RequestAddress = status_.ReplyAddress;
      }
      status_.LinkState = 1;
      status_.MissedReplies = 0;
      reply.identified = *id;
      break;
    }
    case RequestKind::Req_Status: {
      const std::optional<StatusReply> s = decodeStatus(frame);
      if (!s) {
        return reply;
      }
      status_.Status = *s;
      status_.DeviceStatus = s->DeviceStatus;
      status_.DeviceFlags = s->DeviceFlags;
      reply.status = *s;
      break;
    }
    case RequestKind::Req_ChannelStates: {
      const std::optional<ChannelStates> map = decodeChannelStates(frame);
      if (!map) {
        return reply;
      }
      status_.ChannelStateMap = *map;
      break;
    }
    case RequestKind::Req_AnalogueWords: {
      const std::optional<AnalogueWords> words = decodeAnalogueWords(frame);
      if (!words) {
        return reply;
      }
      const std::size_t base = status_.WordBlockBase;
      // Words are stored from the base on, and any past the 128 channels are dropped; with base
      // 120 and 16 words, only channels 120..127 are filled.
      for (std::size_t i = 0; i < words->size() && base + i < status_.LiveWords.size(); ++i) {
        status_.LiveWords[base + i] = (*words)[i];
      }
      reply.words = true;
      break;
    }
    case RequestKind::Req_ImeiText: {
      const std::optional<QString> text = decodeModemText(frame);
      if (!text) {
        return reply;
      }
      status_.ModemIdText = *text;
      break;
    }
    case RequestKind::Req_SetClock:
      if (checkAck(frame, fn::WriteRegisters) != ReplyFault::None) {
        return reply;
      }
      break;
    default: return reply;
  }
  // This is reached only by cases whose decode or check succeeded.
  reply.good = true;
  return reply;
}

PollCycle::Reply PollCycle::judge(RequestKind kind, const QByteArray& requestFrame,
                                  const QByteArray& received) {
  const ReplyPattern pattern = replyPatternFor(kind, requestFrame, status_.ReplyAddress);
  Reply judged;
  bool other = false;
  for (const QByteArray& frame : splitReplies(received)) {
    // A matching frame that fails to decode is not counted as other, so a later frame can still be
    // the reply. Once one frame is good, every later frame counts as other.
    if (!judged.good && matchReply(pattern, frame) == ReplyMatch::Answer) {
      judged = take(kind, frame);
    } else {
      other = true;
    }
  }
  judged.other = other;
  if (judged.good) {
    goodReply();
  }
  return judged;
}

PollCycle::Missed PollCycle::replyWindowClosed(RequestKind kind) {
  // Transfers keep their own count of tries; only polls (and the status
  // requests of the readiness wait) count as missed.
  if (!isPoll(kind)) {
    return Missed::KeepPolling;
  }
  // With missesForLost 3, the third miss in a row returns Lost, and any good reply in between
  // resets the count.
  ++status_.MissedReplies;
  return status_.MissedReplies >= missesForLost_ ? Missed::Lost : Missed::KeepPolling;
}

void PollCycle::lose() {
  status_.LinkState = 0;
  // Live words go to zero, while Ident, the flags and the state map keep their last values.
  status_.LiveWords.fill(0);
  status_.ReplyAddress = Default_Address;
  status_.RequestAddress = Default_Address;
  status_.MissedReplies = 0;
}

}  // namespace hvx
