#pragma once

#include "link/RequestFrames.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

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

// A reply without data (block write, commit, clock): address, function, any
// echo, CRC.
ReplyFault checkAck(QByteArrayView frame, uint8_t function);

// A reply with data: address, function, byte count n, n data bytes, CRC. At
// least `needed` data bytes, or exactly that many when `exact`.
ReplyFault checkDataReply(QByteArrayView frame, uint8_t function, int needed, bool exact = false);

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

// The live state of a channel. The map holds 16-bit words with their bytes
// swapped: channels 0..7 are in byte 1, 8..15 in byte 0, 16..23 in byte 3 ..
bool channelState(const ChannelStates& map, int channel);

}  // namespace hvx
