/*
 * Builds every request frame the program sends to a controller: address, function byte, big-endian
 * fields, then a CRC added last by withCrc. It also computes the image checksum carried by both
 * commits, the wire time of a frame at the line's baud rate, and how long a request waits for its
 * reply given its kind and whether it is forwarded. The frame builders read no shared state.
 */
#include "link/RequestFrames.h"

#include "link/Crc16.h"

#include <QDate>
#include <QTime>

#include <initializer_list>

namespace hvx {

namespace {

QByteArray bytes(std::initializer_list<uint8_t> list) {
  QByteArray out;
  // Two extra bytes are reserved for the CRC that withCrc appends.
  out.reserve(static_cast<qsizetype>(list.size()) + 2);
  for (const uint8_t b : list) {
    out.append(static_cast<char>(b));
  }
  return out;
}

QByteArray withCrc(QByteArray frame) {
  appendCrc(frame);
  return frame;
}

// The high byte goes first: 0x8FFE is sent as 8F FE.
void appendWord(QByteArray& frame, uint16_t word) {
  frame.append(static_cast<char>(word >> 8));
  frame.append(static_cast<char>(word & 0xFF));
}

uint8_t high(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
uint8_t low(uint16_t value) { return static_cast<uint8_t>(value & 0xFF); }

// The shared head of both commits: write 8 registers (16 bytes) at 0.
QByteArray commitHead(uint8_t address) { return bytes({address, fn::Commit, 0x00, 0x00, 0x00, 0x08, 0x10}); }

void appendChecksum(QByteArray& frame, uint32_t checksum) {
  // The high word goes first: 0x12345678 is sent as 12 34 56 78.
  appendWord(frame, static_cast<uint16_t>(checksum >> 16));
  appendWord(frame, static_cast<uint16_t>(checksum & 0xFFFF));
}

}  // namespace

QByteArray identifyFrame() { return bytes({0xC8, 0x11, 0x00, 0x00, 0x00, 0x08, 0xED, 0x96}); }

QByteArray statusFrame(uint8_t address) {
  return withCrc(bytes({address, fn::ReadInfo, 0x20, 0x00, 0x00, 0x08}));
}

QByteArray channelStatesFrame(uint8_t address) {
  return withCrc(bytes({address, fn::ReadRegisters, 0x00, 0x00, 0x00, 0x08}));
}

QByteArray analogueWordsFrame(uint8_t address, uint8_t wordBlockBase) {
  // 0x10 registers ask for 16 words, which is the 32 data bytes decodeAnalogueWords requires.
  return withCrc(bytes({address, fn::ReadRegisters, 0x01, wordBlockBase, 0x00, 0x10}));
}

// The mask 126 wraps 0x70 round to 0: (0x70 + 16) & 126 = 0x80 & 0x7E = 0.
uint8_t nextWordBlockBase(uint8_t wordBlockBase) { return static_cast<uint8_t>((wordBlockBase + 16) & 126); }

QByteArray imeiTextFrame(uint8_t address) {
  return withCrc(bytes({address, fn::ReadInfo, 0x30, 0x00, 0x00, 0x08}));
}

uint8_t toBcd(int value) {
  // Negative values become 0, and only the last two decimal digits are kept: 2047 gives 47, which
  // becomes 4 * 16 + 7 = 0x47.
  const int v = value < 0 ? 0 : value % 100;
  return static_cast<uint8_t>((v / 10) * 16 + v % 10);
}

QByteArray setClockFrame(uint8_t address, const QDateTime& now) {
  const QDate date = now.date();
  const QTime time = now.time();
  return withCrc(
      bytes({address, fn::WriteRegisters, 0x20, 0x00, 0x00, 0x04, 0x08, toBcd(time.hour()),
             toBcd(time.minute()), toBcd(time.second()), toBcd(date.dayOfWeek()), toBcd(date.month()),
             toBcd(date.day()), toBcd(date.year() / 100), toBcd(date.year() % 100)}));
}

QByteArray readBlockFrame(uint8_t address, uint16_t blockAddress) {
  // 0x40 registers are 128 bytes, one whole block.
  return withCrc(bytes({address, fn::ReadBlock, high(blockAddress), low(blockAddress), 0x00, 0x40}));
}

QByteArray writeBlockFrame(uint8_t address, uint16_t blockAddress, uint8_t sub,
                           std::span<const uint8_t, kBlockSize> data) {
  QByteArray frame = bytes({address, fn::writeBlock(sub), high(blockAddress), low(blockAddress), 0x00, 0x40,
                            static_cast<uint8_t>(kBlockSize)});
  frame.append(reinterpret_cast<const char*>(data.data()), kBlockSize);
  return withCrc(std::move(frame));
}

uint32_t ImageChecksum(std::span<const uint8_t> image) {
  uint32_t sum = 0;
  // For example, the bytes 01 02 03 give 0x0201 + 0x0003 = 0x0204. The sum wraps silently in 32
  // bits.
  for (std::size_t i = 0; i < image.size(); i += 2) {
    const uint32_t hi = i + 1 < image.size() ? image[i + 1] : 0U;
    sum += image[i] + 256U * hi;
  }
  return sum;
}

QByteArray configCommitFrame(uint8_t address, uint32_t imageChecksum) {
  QByteArray frame = commitHead(address);
  appendWord(frame, 0x0006);
  appendWord(frame, 0x0000);
  appendWord(frame, 0x8FFE);
  appendChecksum(frame, imageChecksum);
  appendWord(frame, 0x0015);
  appendWord(frame, 0x0000);
  appendWord(frame, 0x1155);
  return withCrc(std::move(frame));
}

QByteArray firmwareCommitFrame(uint8_t address, int16_t headerField6, int16_t headerField7,
                               uint32_t imageChecksum) {
  QByteArray frame = commitHead(address);
  // The low byte of headerField6 becomes the high byte of the word: 0x1234 gives 0x3406.
  appendWord(frame, static_cast<uint16_t>(((static_cast<uint16_t>(headerField6) & 0xFF) << 8) | 0x06));
  appendWord(frame, 0x0000);
  appendWord(frame, 0xFFFE);
  appendChecksum(frame, imageChecksum);
  appendWord(frame, 0x0016);
  appendWord(frame, 0x0000);
  appendWord(frame, static_cast<uint16_t>(headerField7));
  return withCrc(std::move(frame));
}

int wireTimeMs(qsizetype bytes) {
  if (bytes <= 0) {
    return 0;
  }
  // Each byte costs 10 bits, rounded up to whole milliseconds. An 8-byte acknowledgement takes
  // 80000 / 115200 of a millisecond, which rounds up to 1 ms; a 133-byte block reply takes about
  // 11.5 ms, which rounds up to 12.
  const int64_t bits = static_cast<int64_t>(bytes) * kBitsPerByte * 1000;
  return static_cast<int>((bits + kBaudRate - 1) / kBaudRate);
}

bool isForwarded(uint8_t replyAddress, uint8_t requestAddress) {
  return replyAddress == Forwarding_Address && requestAddress != Forwarding_Address;
}

int Turnaround_Time(RequestKind kind, uint8_t replyAddress, uint8_t requestAddress,
                    const LinkTimings& timings) {
  const bool commit = kind == RequestKind::Req_CommitConfig || kind == RequestKind::Req_CommitFirmware;
  const bool transfer = commit || kind == RequestKind::Req_WriteBlock || kind == RequestKind::Req_ReadBlock;
  // Polls always use ReplyBase. Only block reads, block writes and commits to a forwarded device
  // use the longer base, and commits multiply whichever base applies.
  const int base =
      transfer && isForwarded(replyAddress, requestAddress) ? timings.ForwardedReplyBase : timings.ReplyBase;
  return commit ? base * timings.CommitFactor : base;
}

}  // namespace hvx
