#pragma once

#include "link/LinkTimings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace hvx {

// Address of a controller we know nothing about; every controller answers it.
inline constexpr uint8_t Default_Address = 200;
// A controller that answers identification with this address forwards to the
// devices 1..32 behind it; the user picks one of them for a transfer.
inline constexpr uint8_t Forwarding_Address = 32;

inline constexpr int kBlockSize = 128;
// The longest reply of the protocol: a block read (address, function, count,
// 128 bytes, CRC).
inline constexpr int kLongestReplyBytes = 3 + kBlockSize + 2;

// The line runs at 115200 baud, 8N1: ten bits a byte.
inline constexpr int kBaudRate = 115200;
inline constexpr int kBitsPerByte = 10;
// The time `bytes` take on the wire, in whole milliseconds rounded up.
int wireTimeMs(qsizetype bytes);
inline constexpr int kConfigImageBytes = 0x9000;     // 288 blocks
inline constexpr int kFirmwareImageBytes = 0x10000;  // 512 blocks

// The request kinds, numbered as the reply decoder and the miss counter know
// them: kinds below 10 are polls, the others belong to transfers.
enum class RequestKind : uint8_t {
  Req_Identify = 0,
  Req_Status = 1,
  Req_ChannelStates = 2,
  Req_AnalogueWords = 3,
  Req_ImeiText = 4,
  Req_SetClock = 5,
  Req_WriteBlock = 64,
  Req_ReadBlock = 80,
  Req_CommitConfig = 97,
  Req_CommitFirmware = 98,
};
inline constexpr bool isPoll(RequestKind kind) { return static_cast<uint8_t>(kind) < 10; }

// Sub-functions of a block write; only the low four bits reach the function byte.
inline constexpr uint8_t Blk_Config = 6;
inline constexpr uint8_t Blk_Firmware = 7;

// Function bytes on the wire. Replies carry the request's function byte, with
// bit 7 set for an exception.
namespace fn {
inline constexpr uint8_t ReadRegisters = 0x03;
inline constexpr uint8_t WriteRegisters = 0x10;
inline constexpr uint8_t ReadInfo = 0x11;  // identification, status, modem text
inline constexpr uint8_t WriteBlockBase = 0x40;
inline constexpr uint8_t ReadBlock = 0x55;
inline constexpr uint8_t Commit = 0x61;  // both commits
inline constexpr uint8_t ExceptionBit = 0x80;
inline constexpr uint8_t writeBlock(uint8_t sub) { return static_cast<uint8_t>(WriteBlockBase + (sub & 15)); }
}  // namespace fn

// The identification frame never changes: it goes to address 200 and its CRC
// (ED 96) is part of the constant.
QByteArray identifyFrame();
QByteArray statusFrame(uint8_t address);
QByteArray channelStatesFrame(uint8_t address);
// Sixteen live words from register 0x0100 + base.
QByteArray analogueWordsFrame(uint8_t address, uint8_t wordBlockBase);
// The next block of live words: 0x10, 0x20 .. 0x70, then 0x00 again.
uint8_t nextWordBlockBase(uint8_t wordBlockBase);
QByteArray imeiTextFrame(uint8_t address);
// The PC clock as packed BCD: hour, minute, second, weekday (Monday 1 ..
// Sunday 7), month, day, year high pair, year low pair.
QByteArray setClockFrame(uint8_t address, const QDateTime& now);
uint8_t toBcd(int value);  // 0..99

QByteArray readBlockFrame(uint8_t address, uint16_t blockAddress);
QByteArray writeBlockFrame(uint8_t address, uint16_t blockAddress, uint8_t sub,
                           std::span<const uint8_t, kBlockSize> data);

// Sum of the image's little-endian 16-bit words in 32 bits; an odd last byte
// counts as a word with a zero high byte.
uint32_t ImageChecksum(std::span<const uint8_t> image);

// The commits carry eight big-endian words; the checksum takes words 4 and 5,
// most significant byte first.
QByteArray configCommitFrame(uint8_t address, uint32_t imageChecksum);
// headerField6's low byte leads the first word, headerField7 is the last word;
// both come from the firmware file's description record.
QByteArray firmwareCommitFrame(uint8_t address, int16_t headerField6, int16_t headerField7,
                               uint32_t imageChecksum);

// How long a request waits for the first byte of its reply once the request
// has left the wire (the caller adds the request's wire time): commits take
// CommitFactor windows; blocks and commits to a device behind the forwarding
// address take the longer base.
int Turnaround_Time(RequestKind kind, uint8_t replyAddress, uint8_t requestAddress,
                    const LinkTimings& timings);
// True when a transfer goes through the forwarding controller to another device,
// which costs an extra pause per block.
bool isForwarded(uint8_t replyAddress, uint8_t requestAddress);

}  // namespace hvx
