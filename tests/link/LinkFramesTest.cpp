/*
 * Checks the builders and helpers that requests on the link are made of: the Modbus CRC-16 and its
 * one-byte update, each request kind's bytes, commit frames with their image checksums, the clock
 * frame's BCD fields, the cycling base of the live word blocks, each request kind's reply window
 * and a frame's wire time. Most tests compare builder output against fixed hex strings. They also
 * run the CRC over a whole frame that ends in its own CRC and expect zero, so a frame's bytes and
 * its CRC are checked together.
 */
#include "link/Crc16.h"
#include "link/Replies.h"
#include "link/RequestFrames.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace hvx {
namespace {

// Lets expected frames be written as hex text and compared as raw bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

// Each body with its CRC appended checks to zero. That zero residue is how the other tests here
// confirm that a frame carries a correct CRC without spelling the CRC out.
TEST(Crc16, KnownFramesGiveTheirCrcAndCheckToZero) {
  struct Case {
    const char* body;
    const char* crc;
  };
  // These bodies are exactly the frames the next test builds for identify, status at 200 and a
  // read of block 0 at 200, so both tests pin the same bytes.
  const std::array<Case, 3> cases{{
      {"C81100000008", "ED96"},
      {"C81120000008", "E656"},
      {"C85500000040", "1DAF"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const QByteArray body = hex(c.body);
    EXPECT_EQ(CrcToString(crc16Modbus(body)), hex(c.crc));
    EXPECT_EQ(crc16Modbus(body + hex(c.crc)), 0);
  }
}

TEST(Crc16, RegisterShiftsInZerosFromTheTop) {
  // Eight shifts without a carry: a sign-extending shift would give 0xFF80.
  EXPECT_EQ(CrcUpdate(0x8000, 0x00), 0x0080);
}

// The expected text is upper case because the built frame is compared through toHex().toUpper().
struct FrameCase {
  const char* name;
  QByteArray frame;
  const char* expected;  // whole frame, CRC included
};

TEST(RequestFrames, EveryKindBuildsItsFrame) {
  // Byte i of the block holds i, so a write frame's payload shows whether every byte lands in its
  // place.
  const BlockData ramp = [] {
    BlockData b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
    return b;
  }();
  QByteArray rampHex;
  // rightJustified pads one-digit values such as 5 to "05", so each byte is two characters like
  // toHex gives.
  for (int i = 0; i < 128; ++i) rampHex += QByteArray::number(i, 16).rightJustified(2, '0');

  const std::vector<FrameCase> cases{
      {"identify", identifyFrame(), "C81100000008ED96"},
      {"status at 200", statusFrame(200), "C81120000008E656"},
      {"read block 0 at 200", readBlockFrame(200, 0x0000), "C855000000401DAF"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.frame.toHex().toUpper(), QByteArray(c.expected));
  }

  struct HeadCase {
    const char* name;
    QByteArray frame;
    const char* head;  // all bytes before the CRC
  };
  // These frames are checked by their head, their CRC residue and their length. Sub 22 is 0x16,
  // whose low four bits 6 give function 0x46, the same head as the Blk_Config write.
  const std::vector<HeadCase> heads{
      {"status at 7", statusFrame(7), "071120000008"},
      {"channel states", channelStatesFrame(5), "050300000008"},
      {"live words 0x0170", analogueWordsFrame(5, 0x70), "050301700010"},
      {"modem text", imeiTextFrame(5), "051130000008"},
      {"read block 0x8F80", readBlockFrame(9, 0x8F80), "09558F800040"},
      {"write block config", writeBlockFrame(5, 0x1280, Blk_Config, ramp), "05461280004080"},
      {"write block sub 22 keeps the low four bits", writeBlockFrame(5, 0, 22, ramp), "05460000004080"},
      {"write block firmware", writeBlockFrame(5, 0xFF80, Blk_Firmware, ramp), "0547FF80004080"},
  };
  for (const HeadCase& c : heads) {
    SCOPED_TRACE(c.name);
    const QByteArray head = hex(c.head);
    EXPECT_TRUE(c.frame.startsWith(head));
    EXPECT_EQ(crc16Modbus(c.frame), 0) << "the frame carries its own CRC";
    // Function bytes 0x40 to 0x4F are block writes: seven header bytes, the 128 ramp bytes, then
    // two CRC bytes, 137 in all. Every other frame here is its head plus the CRC.
    if (c.frame[1] >= char(0x40) && c.frame[1] <= char(0x4F)) {
      EXPECT_EQ(c.frame.size(), 7 + 128 + 2);
      EXPECT_EQ(c.frame.mid(7, 128), hex(rampHex.constData()));
    } else {
      EXPECT_EQ(c.frame.size(), head.size() + 2);
    }
  }
}

// A commit is 25 bytes: 23 bytes of header and words, then the CRC. The checksum 0x01234567
// appears as 01234567, high byte first.
TEST(RequestFrames, CommitsCarryTheirWordsAndChecksumHighFirst) {
  const QByteArray config = configCommitFrame(200, 0x01234567);
  ASSERT_EQ(config.size(), 25);
  EXPECT_EQ(config.left(23).toHex().toUpper(), QByteArray("C861000000081000060000"
                                                          "8FFE"
                                                          "01234567"
                                                          "0015"
                                                          "0000"
                                                          "1155"));
  EXPECT_EQ(crc16Modbus(config), 0);

  // Field 6's low byte leads word 1; field 7 (0x9000, negative as a signed
  // header field) goes out as its two bytes.
  const QByteArray firmware = firmwareCommitFrame(7, 0x1234, static_cast<int16_t>(0x9000), 0x7FFF8000);
  ASSERT_EQ(firmware.size(), 25);
  EXPECT_EQ(firmware.left(23).toHex().toUpper(), QByteArray("076100000008103406"
                                                            "0000"
                                                            "FFFE"
                                                            "7FFF8000"
                                                            "0016"
                                                            "0000"
                                                            "9000"));
  EXPECT_EQ(crc16Modbus(firmware), 0);
}

// Little-endian words are summed and an odd last byte counts alone, so 01 02 03 gives 0x0201 +
// 0x0003. 0x10000 bytes of 0xFF sum to 0x8000 × 0xFFFF = 0x7FFF8000, the value given to the
// firmware commit above.
TEST(RequestFrames, ImageChecksumAddsLittleEndianWords) {
  const std::array<uint8_t, 3> odd{0x01, 0x02, 0x03};
  EXPECT_EQ(ImageChecksum(odd), 0x0201U + 0x0003U);
  std::vector<uint8_t> full(0x9000, 0xFF);
  EXPECT_EQ(ImageChecksum(full), 0x4800U * 0xFFFFU);
  std::vector<uint8_t> firmware(0x10000, 0xFF);
  EXPECT_EQ(ImageChecksum(firmware), 0x8000U * 0xFFFFU);
}

// The clock frame is a fixed seven-byte head, eight data bytes and the CRC. The data are hour,
// minute, second and weekday, then month, day and a two-byte year, all as BCD. 1 March 2026 is a
// Sunday and is sent as 07, while Monday 2 March is sent as 01.
TEST(RequestFrames, SetClockSendsPackedBcdWithSundaySeven) {
  struct Case {
    QDateTime when;
    const char* data;
  };
  const std::array<Case, 2> cases{{
      {QDateTime(QDate(2026, 3, 1), QTime(23, 59, 7)),
       "23590707"
       "03012026"},
      {QDateTime(QDate(2026, 3, 2), QTime(9, 5, 0)),
       "09050001"
       "03022026"},
  }};
  for (const Case& c : cases) {
    const QByteArray frame = setClockFrame(5, c.when);
    ASSERT_EQ(frame.size(), 17);
    EXPECT_EQ(frame.left(7).toHex().toUpper(), QByteArray("05102000000408"));
    EXPECT_EQ(frame.mid(7, 8).toHex().toUpper(), QByteArray(c.data));
    EXPECT_EQ(crc16Modbus(frame), 0);
  }
}

// Each call adds 0x10 and wraps from 0x70 to 0x00, so eight calls visit all eight bases. The ninth
// call shows the cycle starting again.
TEST(RequestFrames, LiveWordBlocksCycleAndWrap) {
  uint8_t base = 0;
  std::vector<int> seen;
  for (int i = 0; i < 9; ++i) {
    base = nextWordBlockBase(base);
    seen.push_back(base);
  }
  EXPECT_EQ(seen, (std::vector<int>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x00, 0x10}));
}

// With default timings most short replies get 15 ms. A block read or write to 7 answered from 32
// gets 135 ms. A config commit gets 750 ms, or 6750 ms when the reply address differs from the
// request's. Identify and status stay at 15 ms even then.
TEST(RequestFrames, ReplyWindows) {
  const LinkTimings t;
  struct Case {
    RequestKind kind;
    uint8_t replyAddress;
    uint8_t requestAddress;
    int ms;
  };
  const std::array<Case, 9> cases{{
      {RequestKind::Req_Identify, 32, 7, 15},
      {RequestKind::Req_Status, 32, 7, 15},
      {RequestKind::Req_ReadBlock, 5, 5, 15},
      {RequestKind::Req_ReadBlock, 32, 32, 15},
      {RequestKind::Req_ReadBlock, 32, 7, 135},
      {RequestKind::Req_WriteBlock, 32, 7, 135},
      {RequestKind::Req_CommitConfig, 5, 5, 750},
      {RequestKind::Req_CommitConfig, 32, 7, 6750},
      {RequestKind::Req_CommitFirmware, 32, 32, 750},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(Turnaround_Time(c.kind, c.replyAddress, c.requestAddress, t), c.ms);
  }
}

// The window opens when the request has left the wire: ten bits a byte at
// 115200 baud, rounded up to whole milliseconds.
TEST(RequestFrames, WireTimeOfAFrame) {
  struct Case {
    qsizetype bytes;
    int ms;
  };
  // At ten bits a byte and 115200 baud: 11 bytes take 0.95 ms, rounded up to 1; 12 bytes take 1.04
  // ms, giving 2; 137 bytes take 11.9 ms, giving 12; 139 bytes take 12.07 ms, giving 13.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{11, 1}, Case{12, 2}, Case{25, 3},
                        Case{133, 12}, Case{137, 12}, Case{139, 13}}) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(wireTimeMs(c.bytes), c.ms);
  }
  // A block write frame is 7 + 128 + 2 = 137 bytes, so it needs 12 ms on the wire.
  EXPECT_EQ(wireTimeMs(writeBlockFrame(5, 0, Blk_Config, std::array<uint8_t, kBlockSize>{}).size()), 12);
}

}  // namespace
}  // namespace hvx
