/*
 * Checks, matches and decodes the controller's reply frames. checkFrame and the check functions
 * judge the frame's length, CRC, function and byte count before any decoder reads a data byte.
 * replyPatternFor records what the reply to one request frame must look like, and matchReply
 * compares a received frame against that pattern. replyFrameLength and splitReplies cut raw
 * received bytes into frames using only the function byte and byte count. The decoders return
 * nothing for any frame that fails its check, so their callers never see partial data.
 */
#include "link/Replies.h"

#include "link/Crc16.h"
#include "model/Encodings.h"
#include "model/Project.h"
#include "platform/Codec.h"

namespace hvx {

namespace {

constexpr int kHeadAndCrc = 4;  // address, function, two CRC bytes
constexpr int kDataOffset = 3;  // address, function, byte count

uint8_t at(QByteArrayView frame, int index) { return static_cast<uint8_t>(frame[index]); }

// The faults are tested in the order of the ReplyFault enum, so a frame with a bad CRC is reported
// as BadCrc even if its function is also wrong.
ReplyFault checkFrame(QByteArrayView frame, uint8_t function) {
  if (frame.size() < kHeadAndCrc) {
    return ReplyFault::TooShort;
  }
  // Running the Modbus CRC over a frame that includes its own two CRC bytes gives 0 when the frame
  // is intact.
  if (crc16Modbus(frame) != 0) {
    return ReplyFault::BadCrc;
  }
  const uint8_t replyFunction = at(frame, 1);
  // The exception check must come before the function check: otherwise a refusal would be reported
  // as WrongFunction.
  if (replyFunction == (function | fn::ExceptionBit)) {
    return ReplyFault::Exception;
  }
  if (replyFunction != function) {
    return ReplyFault::WrongFunction;
  }
  return ReplyFault::None;
}

// The data bytes of a reply that passed checkDataReply.
QByteArrayView dataOf(QByteArrayView frame) { return frame.sliced(kDataOffset, at(frame, 2)); }

// Two bytes joined by a dot, in the "hh.hh" form the Identification fields expect.
QString hexPair(uint8_t a, uint8_t b) { return HexByte(a) + QLatin1Char('.') + HexByte(b); }

}  // namespace

ReplyFault checkAck(QByteArrayView frame, uint8_t function) {
  if (const ReplyFault fault = checkFrame(frame, function); fault != ReplyFault::None) {
    return fault;
  }
  // A frame of 5 to 7 bytes passes checkFrame but is still TooShort here; a 9-byte frame is
  // BadLength.
  if (frame.size() < kAckReplyBytes) {
    return ReplyFault::TooShort;
  }
  return frame.size() == kAckReplyBytes ? ReplyFault::None : ReplyFault::BadLength;
}

ReplyFault checkDataReply(QByteArrayView frame, uint8_t function, int needed, bool exact) {
  if (const ReplyFault fault = checkFrame(frame, function); fault != ReplyFault::None) {
    return fault;
  }
  if (frame.size() < kDataOffset + 2) {
    return ReplyFault::TooShort;
  }
  // The byte count must agree exactly with the frame's length: 16 data bytes means a 21-byte
  // frame. For example, with needed 10 and exact false, a count of 12 in a 17-byte frame passes.
  const int count = at(frame, 2);
  if (frame.size() != kDataOffset + count + 2) {
    return ReplyFault::BadLength;
  }
  if (count < needed) {
    return ReplyFault::TooShort;
  }
  if (exact && count != needed) {
    return ReplyFault::BadLength;
  }
  return ReplyFault::None;
}

std::optional<Identification> decodeIdentification(QByteArrayView frame) {
  // The identification reply may carry 10 to 16 data bytes; anything above the 16 asked for is
  // refused.
  if (checkDataReply(frame, fn::ReadInfo, kIdentificationDataBytes) != ReplyFault::None ||
      at(frame, 2) > kIdentificationAskedBytes) {
    return std::nullopt;
  }
  const QByteArrayView d = dataOf(frame);
  // rx(i) is byte i of the whole frame, so rx(3) is the first data byte.
  auto rx = [&](int i) { return static_cast<uint8_t>(d[i - kDataOffset]); };
  Identification id;
  id.Address = at(frame, 0);
  // The type is big-endian: the bytes 0x01 and 0x41 give 321.
  id.DeviceType = rx(3) * 256 + rx(4);
  id.DeviceVersionA = hexPair(rx(5), rx(6));
  id.DeviceVersionB = hexPair(rx(7), rx(8));
  id.DeviceIdWord = HexByte(rx(9)) + HexByte(rx(10));
  id.VersionHigh = rx(11);
  id.VersionLow = rx(12);
  id.DeviceVersionText = HexByte(rx(11)) + HexByte(rx(12));
  return id;
}

std::optional<StatusReply> decodeStatus(QByteArrayView frame) {
  if (checkDataReply(frame, fn::ReadInfo, 16, true) != ReplyFault::None) {
    return std::nullopt;
  }
  const QByteArrayView d = dataOf(frame);
  auto rx = [&](int i) { return static_cast<uint8_t>(d[i - kDataOffset]); };
  StatusReply s;
  s.Hour = rx(3);
  s.Minute = rx(4);
  s.Day = rx(7);
  s.Month = rx(8);
  s.YearHigh = rx(9);
  s.YearLow = rx(10);
  s.DeviceStatus = rx(12);
  // Frame bytes 17 and 18, the last two data bytes, are read big-endian.
  s.DeviceFlags = static_cast<uint16_t>(rx(17) * 256 + rx(18));
  return s;
}

std::optional<ChannelStates> decodeChannelStates(QByteArrayView frame) {
  if (checkDataReply(frame, fn::ReadRegisters, 16, true) != ReplyFault::None) {
    return std::nullopt;
  }
  const QByteArrayView d = dataOf(frame);
  ChannelStates map{};
  for (std::size_t i = 0; i < map.size(); ++i) {
    // The bytes are copied unchanged; channelState undoes the byte swap when it reads them.
    map[i] = static_cast<uint8_t>(d[static_cast<qsizetype>(i)]);
  }
  return map;
}

std::optional<AnalogueWords> decodeAnalogueWords(QByteArrayView frame) {
  if (checkDataReply(frame, fn::ReadRegisters, 32, true) != ReplyFault::None) {
    return std::nullopt;
  }
  const QByteArrayView d = dataOf(frame);
  AnalogueWords words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Each word is big-endian: the bytes 0x12 and 0x34 give 0x1234.
    const auto hi = static_cast<uint8_t>(d[static_cast<qsizetype>(2 * i)]);
    const auto lo = static_cast<uint8_t>(d[static_cast<qsizetype>(2 * i + 1)]);
    words[i] = static_cast<uint16_t>(hi * 256 + lo);
  }
  return words;
}

std::optional<QString> decodeModemText(QByteArrayView frame) {
  if (checkDataReply(frame, fn::ReadInfo, 16, true) != ReplyFault::None) {
    return std::nullopt;
  }
  const QByteArrayView d = dataOf(frame);
  QByteArray text(16, '\0');
  for (int i = 0; i < 16; i += 2) {
    // Each pair is swapped back, so the data bytes 'B','A' become "AB".
    text[i] = d[i + 1];
    text[i + 1] = d[i];
  }
  return cp1252::decode(text);
}

std::optional<BlockData> decodeBlock(QByteArrayView frame) {
  if (checkDataReply(frame, fn::ReadBlock, kBlockSize, true) != ReplyFault::None) {
    return std::nullopt;
  }
  const QByteArrayView d = dataOf(frame);
  BlockData block{};
  for (int i = 0; i < kBlockSize; ++i) {
    block[static_cast<std::size_t>(i)] = static_cast<uint8_t>(d[i]);
  }
  return block;
}

bool isShortBlock(QByteArrayView frame) {
  // needed is 0, so every byte count passes the length checks, and only a count below 128 makes
  // the frame short.
  return checkDataReply(frame, fn::ReadBlock, 0) == ReplyFault::None && at(frame, 2) < kBlockSize;
}

bool answersFrom(uint8_t requestAddress, uint8_t replyAddress, std::optional<uint8_t> relayAddress) {
  // A request to the default address takes a reply from any controller. An empty relayAddress
  // never equals a reply address.
  return requestAddress == Default_Address || replyAddress == requestAddress || replyAddress == relayAddress;
}

ReplyPattern replyPatternFor(RequestKind kind, QByteArrayView request) {
  ReplyPattern p;
  // A pattern with length 0 makes matchReply return Other for every frame.
  if (request.size() < 4) {
    return p;  // no frame: nothing answers it
  }
  const uint8_t address = at(request, 0);
  p.function = at(request, 1);
  // A request to the default address leaves address empty, so any answering address is accepted.
  if (address != Default_Address) {
    p.address = address;
  }
  switch (kind) {
    case RequestKind::Req_Identify:
      p.length = kIdentificationReplyBytes;
      p.shortestLength = kShortestIdentificationReplyBytes;
      break;
    case RequestKind::Req_Status: p.length = kStatusReplyBytes; break;
    case RequestKind::Req_ChannelStates: p.length = kChannelStatesReplyBytes; break;
    case RequestKind::Req_AnalogueWords: p.length = kAnalogueWordsReplyBytes; break;
    case RequestKind::Req_ImeiText: p.length = kModemTextReplyBytes; break;
    case RequestKind::Req_ReadBlock: p.length = kBlockReplyBytes; break;
    case RequestKind::Req_WriteBlock:
      p.length = kAckReplyBytes;
      // The expected echo is the block address from bytes 2 and 3 of the request.
      p.echoedRegister = static_cast<uint16_t>(at(request, 2) * 256 + at(request, 3));
      break;
    case RequestKind::Req_SetClock:
    case RequestKind::Req_CommitConfig:
    case RequestKind::Req_CommitFirmware: p.length = kAckReplyBytes; break;
  }
  return p;
}

ReplyPattern replyPatternFor(RequestKind kind, QByteArrayView request, uint8_t replyAddress) {
  ReplyPattern p = replyPatternFor(kind, request);
  // A relay address is only added when the request is forwarded and is not sent to the default
  // address.
  if (p.address && isForwarded(replyAddress, *p.address)) {
    p.relayAddress = replyAddress;
  }
  return p;
}

ReplyMatch matchReply(const ReplyPattern& pattern, QByteArrayView frame) {
  if (pattern.length == 0 || frame.size() < kExceptionReplyBytes || crc16Modbus(frame) != 0) {
    return ReplyMatch::Other;
  }
  // A device behind the forwarding controller may answer in its own name or
  // have the forwarding controller relay its answer under the controller's
  // address: either is the device's. Nothing else about the reply is
  // relaxed, so an answer of the forwarding controller itself to another
  // request still differs in its function, length or echoed block address.
  if (pattern.address && at(frame, 0) != *pattern.address && at(frame, 0) != pattern.relayAddress) {
    return ReplyMatch::Other;
  }
  const uint8_t function = at(frame, 1);
  if (function == (pattern.function | fn::ExceptionBit)) {
    // An exception reply counts only if it has exactly 5 bytes; a longer frame with that function
    // byte is Other.
    return frame.size() == kExceptionReplyBytes ? ReplyMatch::Exception : ReplyMatch::Other;
  }
  // Identification accepts any length from 15 to 21 bytes; every other kind needs the exact
  // length.
  const bool lengthFits = pattern.shortestLength > 0
                              ? frame.size() >= pattern.shortestLength && frame.size() <= pattern.length
                              : frame.size() == pattern.length;
  if (function != pattern.function || !lengthFits) {
    return ReplyMatch::Other;
  }
  // A data frame is 5 bytes longer than its byte count: a 21-byte frame must carry the count 16.
  if (pattern.length != kAckReplyBytes && at(frame, 2) != frame.size() - kHeadAndCrc - 1) {
    return ReplyMatch::Other;  // a data reply whose count disagrees with its length
  }
  // For a block write, the acknowledgement must echo the block address from the request, so an
  // acknowledgement left over from an earlier block does not match.
  if (pattern.echoedRegister && at(frame, 2) * 256 + at(frame, 3) != *pattern.echoedRegister) {
    return ReplyMatch::Other;
  }
  return ReplyMatch::Answer;
}

// For example, the bytes 0x01 0x55 0x80 give 3 + 128 + 2 = 133.
int replyFrameLength(QByteArrayView bytes) {
  if (bytes.size() < 2) {
    return 0;
  }
  const uint8_t function = at(bytes, 1);
  if ((function & fn::ExceptionBit) != 0) {
    return kExceptionReplyBytes;
  }
  if (function == fn::ReadRegisters || function == fn::ReadInfo || function == fn::ReadBlock) {
    return bytes.size() < kDataOffset ? 0 : kDataOffset + at(bytes, 2) + 2;
  }
  // The mask 0xF0 accepts every block-write function from 0x40 to 0x4F.
  if (function == fn::WriteRegisters || function == fn::Commit || (function & 0xF0) == fn::WriteBlockBase) {
    return kAckReplyBytes;
  }
  return -1;
}

std::vector<QByteArray> splitReplies(QByteArrayView burst) {
  std::vector<QByteArray> frames;
  while (!burst.isEmpty()) {
    const int length = replyFrameLength(burst);
    // Cutting stops at the first frame that is incomplete or has a bad CRC, so the frames after it
    // are lost even if they are good.
    if (length <= 0 || burst.size() < length || crc16Modbus(burst.first(length)) != 0) {
      break;
    }
    frames.emplace_back(burst.first(length).toByteArray());
    burst = burst.sliced(length);
  }
  return frames;
}

bool channelState(const ChannelStates& map, int channel) {
  if (!isChannel(channel)) {
    return false;
  }
  // Channel 3 gives (11 & 120) / 8 = 1, which is byte 1. Channel 10 gives (2 & 120) / 8 = 0.
  // Channel 17 gives (25 & 120) / 8 = 3. The bit within the byte is channel & 7. A channel that
  // isChannel rejects reads as off.
  const int index = ((channel ^ 8) & 120) / 8;
  return ((map[static_cast<std::size_t>(index)] >> (channel & 7)) & 1) != 0;
}

}  // namespace hvx
