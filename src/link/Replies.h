#pragma once

#include "link/RequestFrames.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace hvx {

// Why a reply was not taken. The checks run in this order, and no data byte is
// read before all of them have passed.
enum class ReplyFault : uint8_t {
  None,
  TooShort,       // fewer bytes than address, function and CRC, or than the data we need
  BadCrc,         // the CRC over the whole frame is not 0
  Exception,      // the controller answered our function with bit 7 set
  WrongFunction,  // the reply is to another function
  BadLength,      // the byte count disagrees with the frame's length
};

// The length of every frame the controller sends. A reply of another length
// is not the reply asked for, however well it checks otherwise.
inline constexpr int kExceptionReplyBytes = 5;  // address, function | 0x80, code, CRC
inline constexpr int kAckReplyBytes = 8;        // address, function, four echoed bytes, CRC
// The identification request asks for eight registers, as the status and
// modem-text requests do; a controller may send all sixteen bytes or only the
// ten the program reads, or any count between. Which request such a reply
// answers the order on the line tells, as for every poll: a status reply has
// the same function and may have the same length.
inline constexpr int kIdentificationDataBytes = 10;  // the fields read
inline constexpr int kIdentificationAskedBytes = 16;
inline constexpr int kShortestIdentificationReplyBytes = 3 + kIdentificationDataBytes + 2;
inline constexpr int kIdentificationReplyBytes = 3 + kIdentificationAskedBytes + 2;
inline constexpr int kStatusReplyBytes = 3 + 16 + 2;
inline constexpr int kChannelStatesReplyBytes = 3 + 16 + 2;
inline constexpr int kAnalogueWordsReplyBytes = 3 + 32 + 2;
inline constexpr int kModemTextReplyBytes = 3 + 16 + 2;
inline constexpr int kBlockReplyBytes = kLongestReplyBytes;

// A reply without data (block write, commit, clock): address, function, the
// four bytes it echoes, CRC.
ReplyFault checkAck(QByteArrayView frame, uint8_t function);

// A reply with data: address, function, byte count n, n data bytes, CRC. At
// least `needed` data bytes, or exactly that many when `exact`.
ReplyFault checkDataReply(QByteArrayView frame, uint8_t function, int needed, bool exact = false);

// Everything a reply carries that says which request it answers: a reply
// that differs in any of it answers another request (an earlier try, a poll,
// another device), wherever it falls.
struct ReplyPattern {
  uint8_t function = 0;
  int length = 0;
  // Where a data reply may be shorter: the least length it may have (its
  // byte count must still agree with the frame's length). 0: exactly length.
  int shortestLength = 0;
  // The answering address. None for a request to the default address, which
  // any controller answers in its own name. A device chosen behind the
  // forwarding controller answers in its own name, or the forwarding
  // controller relays its reply under its own address (relayAddress).
  std::optional<uint8_t> address;
  std::optional<uint8_t> relayAddress;
  // A block write's acknowledgement echoes the block's address.
  std::optional<uint16_t> echoedRegister;
};
// The pattern of the reply to `request`, a whole request frame of that kind.
ReplyPattern replyPatternFor(RequestKind kind, QByteArrayView request);
// The same, for a request that goes through the forwarding controller
// `replyAddress` to another device (isForwarded): the reply may carry either
// address.
ReplyPattern replyPatternFor(RequestKind kind, QByteArrayView request, uint8_t replyAddress);
// Whether a frame from `replyAddress` can answer a request to
// `requestAddress`; `relayAddress` is the forwarding controller's address
// when the request goes through it.
bool answersFrom(uint8_t requestAddress, uint8_t replyAddress, std::optional<uint8_t> relayAddress = {});

enum class ReplyMatch : uint8_t {
  Answer,     // the reply asked for
  Exception,  // the controller refused the request (its function with bit 7)
  Other,      // not an answer to this request: another's, a bad frame
};
ReplyMatch matchReply(const ReplyPattern& pattern, QByteArrayView frame);

// How long the frame that starts `bytes` is, as its function and byte count
// tell: 0 while too few bytes have come to tell, -1 when no frame of this
// protocol starts so (noise, or the middle of a frame).
int replyFrameLength(QByteArrayView bytes);

// Cuts a burst of received bytes (replies may follow each other without a
// pause) into whole frames with a good CRC, in order; whatever does not cut
// into such frames ends the cutting and is left out.
std::vector<QByteArray> splitReplies(QByteArrayView burst);

// The identification reply.
struct Identification {
  uint8_t Address = 0;     // rx0: the answering controller
  int DeviceType = 0;      // 321 is the supported type
  QString DeviceVersionA;  // "hh.hh"
  QString DeviceVersionB;
  QString DeviceIdWord;       // four hex digits
  QString DeviceVersionText;  // "0120"
  uint8_t VersionHigh = 0;    // rx11, rx12: the bytes of DeviceVersionText
  uint8_t VersionLow = 0;
};
inline constexpr int kSupportedDeviceTypeCode = 321;

// The real-time status reply. The clock bytes are packed BCD.
struct StatusReply {
  uint8_t Hour = 0;
  uint8_t Minute = 0;
  uint8_t Day = 0;
  uint8_t Month = 0;
  uint8_t YearHigh = 0;
  uint8_t YearLow = 0;
  uint8_t DeviceStatus = 0;
  uint16_t DeviceFlags = 0;
};

// Bits of DeviceFlags.
namespace flag {
inline constexpr uint16_t ModemPresent = 0x0020;
inline constexpr uint16_t RadioClock = 0x0040;
inline constexpr uint16_t RestoreAvailable = 0x0080;
inline constexpr uint16_t RadioClockSynced = 0x8000;
}  // namespace flag

// DeviceStatus values of the readiness wait.
namespace device_status {
inline constexpr int Ready = 0;
inline constexpr int Busy1 = 1;
inline constexpr int Busy2 = 2;
inline constexpr int Error3 = 3;
inline constexpr int Error4 = 4;
inline constexpr int Error5 = 5;
inline constexpr int None = 9;  // no status reply yet
}  // namespace device_status

using ChannelStates = std::array<uint8_t, 16>;
using AnalogueWords = std::array<uint16_t, 16>;
using BlockData = std::array<uint8_t, kBlockSize>;

// Ten to sixteen data bytes, as many as the frame's length says; the bytes
// after the tenth are not read.
std::optional<Identification> decodeIdentification(QByteArrayView frame);
std::optional<StatusReply> decodeStatus(QByteArrayView frame);
std::optional<ChannelStates> decodeChannelStates(QByteArrayView frame);
// Big-endian words.
std::optional<AnalogueWords> decodeAnalogueWords(QByteArrayView frame);
// Sixteen characters sent with each byte pair swapped.
std::optional<QString> decodeModemText(QByteArrayView frame);
// A block must carry all 128 bytes: a shorter one would leave stale bytes in
// the image, a longer one would run past the block.
std::optional<BlockData> decodeBlock(QByteArrayView frame);
// A block read's reply in good order but with fewer than 128 data bytes: the
// controller answered, but not with the whole block.
bool isShortBlock(QByteArrayView frame);

// The live state of a channel. The map holds 16-bit words with their bytes
// swapped: channels 0..7 are in byte 1, 8..15 in byte 0, 16..23 in byte 3 ..
bool channelState(const ChannelStates& map, int channel);

}  // namespace hvx
