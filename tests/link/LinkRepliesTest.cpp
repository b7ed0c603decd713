/*
 * Checks how replies read from the link are validated, matched to the request that asked for them,
 * cut out of a byte stream and decoded into fields. Helpers build replies as address, function,
 * byte count, data and an appended CRC, and damage them by flipping a CRC bit. checkDataReply and
 * checkAck name a frame's fault. replyPatternFor and matchReply decide whether a frame answers a
 * given request, and splitReplies cuts a stream into whole frames. The tests expect each decoder
 * to return an empty optional for any frame that fails, so a caller need only test has_value().
 */
#include "link/Crc16.h"
#include "link/Replies.h"
#include "link/RequestFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace hvx {
namespace {

// The frame is taken by value, so appendCrc extends a copy and callers can reuse their bytes.
QByteArray withCrc(QByteArray frame) {
  appendCrc(frame);
  return frame;
}

// address, function, byte count, data, CRC
QByteArray reply(uint8_t address, uint8_t function, const QByteArray& data) {
  QByteArray f;
  f.append(static_cast<char>(address));
  f.append(static_cast<char>(function));
  // The count byte is the data's own size, so a reply built here always has a count that agrees
  // with its length. Tests that need disagreement rewrite byte 2 and then add a fresh CRC.
  f.append(static_cast<char>(data.size()));
  return withCrc(f + data);
}

// Bytes start, start + 1, and so on, so a decoded field can be checked against its position;
// counting(128, 3) runs from 3 to 130.
QByteArray counting(int n, int start = 0) {
  QByteArray d;
  for (int i = 0; i < n; ++i) d.append(static_cast<char>(start + i));
  return d;
}

// Only the lowest bit of the last byte changes, so length and content stay intact and only the CRC
// check can reject the frame.
QByteArray badCrc(QByteArray frame) {
  frame[frame.size() - 1] = static_cast<char>(frame[frame.size() - 1] ^ 0x01);
  return frame;
}

TEST(Replies, DataRepliesAreRefusedBeforeAnyDataByteIsRead) {
  const QByteArray good = reply(5, 0x11, counting(16));
  // The CRC is dropped, the count set to 20 over 16 data bytes, and a new CRC added, so this frame
  // gets past the CRC check and is refused for its count.
  QByteArray countTooBig = good.left(good.size() - 2);
  countTooBig[2] = 20;  // says 20 bytes, carries 16
  countTooBig = withCrc(countTooBig);
  struct Case {
    const char* name;
    QByteArray frame;
    ReplyFault fault;
  };
  // A frame long enough but cut before its CRC is reported as BadCrc, not TooShort. A consistent
  // count of 10 where 16 are wanted is TooShort, while a count past the frame is BadLength.
  const std::vector<Case> cases{
      {"good", good, ReplyFault::None},
      {"empty", QByteArray(), ReplyFault::TooShort},
      {"three bytes", good.left(3), ReplyFault::TooShort},
      {"cut before its CRC", good.left(good.size() - 2), ReplyFault::BadCrc},
      {"bad CRC", badCrc(good), ReplyFault::BadCrc},
      {"exception", withCrc(QByteArray::fromHex("059102")), ReplyFault::Exception},
      {"other function", reply(5, 0x03, counting(16)), ReplyFault::WrongFunction},
      {"byte count past the frame", countTooBig, ReplyFault::BadLength},
      {"too few data bytes", reply(5, 0x11, counting(10)), ReplyFault::TooShort},
      {"no byte count at all", withCrc(QByteArray::fromHex("0511")), ReplyFault::TooShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkDataReply(c.frame, 0x11, 16), c.fault);
    // The status and modem text decoders are expected to accept exactly the frames that
    // checkDataReply finds faultless for function 0x11 and 16 bytes.
    EXPECT_EQ(decodeStatus(c.frame).has_value(), c.fault == ReplyFault::None);
    EXPECT_EQ(decodeModemText(c.frame).has_value(), c.fault == ReplyFault::None);
  }
}

// Each decoder is expected to take its good frame and to refuse six damaged forms built from it: a
// flipped CRC bit, half the frame, an exception reply, another function, and CRC-correct replies
// with half the data or one byte more.
TEST(Replies, EveryDecoderRefusesBadReplies) {
  struct Case {
    const char* name;
    QByteArray good;
    std::function<bool(const QByteArray&)> decodes;
  };
  const std::vector<Case> cases{
      // clang-format off
      {"identification", reply(9, 0x11, counting(16)), [](const QByteArray& f) { return decodeIdentification(f).has_value(); }},
      {"status", reply(9, 0x11, counting(16)), [](const QByteArray& f) { return decodeStatus(f).has_value(); }},
      {"channel states", reply(9, 0x03, counting(16)), [](const QByteArray& f) { return decodeChannelStates(f).has_value(); }},
      {"live words", reply(9, 0x03, counting(32)), [](const QByteArray& f) { return decodeAnalogueWords(f).has_value(); }},
      {"modem text", reply(9, 0x11, counting(16)), [](const QByteArray& f) { return decodeModemText(f).has_value(); }},
      {"block", reply(9, 0x55, counting(128)), [](const QByteArray& f) { return decodeBlock(f).has_value(); }},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto function = static_cast<uint8_t>(c.good[1]);
    EXPECT_TRUE(c.decodes(c.good));
    EXPECT_FALSE(c.decodes(badCrc(c.good)));
    EXPECT_FALSE(c.decodes(c.good.left(c.good.size() / 2)));
    QByteArray exception;
    exception.append(c.good[0]);
    // The exception form sets bit 0x80 of the frame's own function and carries one code byte.
    exception.append(static_cast<char>(function | 0x80));
    exception.append('\x04');
    EXPECT_FALSE(c.decodes(withCrc(exception)));
    QByteArray other = c.good.left(c.good.size() - 2);
    // 0x55 is replaced by 0x11 and every other function by 0x55, so the new function always
    // differs from the old one.
    other[1] = static_cast<char>(function == 0x55 ? 0x11 : 0x55);
    EXPECT_FALSE(c.decodes(withCrc(other)));
    // Well formed and CRC-correct, but half the data, or a byte more: every
    // reply has its one length.
    const int count = static_cast<uint8_t>(c.good[2]);
    // Both frames are rebuilt by reply(), so their counts and CRCs are right and only the data
    // length is wrong. Half of 16 is 8 and half of 128 is 64.
    EXPECT_FALSE(c.decodes(reply(9, function, c.good.mid(3, count / 2))));
    EXPECT_FALSE(c.decodes(reply(9, function, c.good.mid(3, count) + '\x00')));
  }
}

// The identification request asks for eight registers: a controller may
// send all sixteen bytes or only the ten that are read. Any count from ten to
// sixteen that agrees with the frame's length is an identification; the
// fields are the first ten bytes whatever follows them.
TEST(Replies, IdentificationsOfEveryLengthFromTenAreTaken) {
  // These ten bytes are the identification fields; IdentificationFields below shows how each one
  // decodes.
  const QByteArray fields = QByteArray::fromHex("01410120020500AB0121");
  // Gives a frame whose CRC is right but whose count byte disagrees with the data it carries.
  const auto withCount = [](QByteArray frame, int count) {
    frame = frame.left(frame.size() - 2);
    frame[2] = static_cast<char>(count);
    return withCrc(frame);
  };
  struct Case {
    const char* name;
    QByteArray frame;
    bool taken;
  };
  std::vector<Case> cases;
  // Adds 0 to 6 filler bytes after the ten fields, for counts of 10 to 16.
  for (int n = 10; n <= 16; ++n) {
    cases.push_back({"ten to sixteen bytes", reply(32, 0x11, fields + QByteArray(n - 10, '\x5A')), true});
  }
  // Ten fields plus seven filler bytes is 17, one past the sixteen bytes of the eight registers
  // asked for.
  cases.push_back({"more than asked for", reply(32, 0x11, fields + QByteArray(7, '\x5A')), false});
  cases.push_back({"nine bytes", reply(32, 0x11, fields.left(9)), false});
  cases.push_back({"a count of 16 in a frame of 10", withCount(reply(32, 0x11, fields), 16), false});
  cases.push_back({"a count of 10 in a frame of 16",
                   withCount(reply(32, 0x11, fields + QByteArray(6, '\0')), 10), false});
  cases.push_back({"a count of 12 in a frame of 14",
                   withCount(reply(32, 0x11, fields + QByteArray(4, '\0')), 12), false});
  // Every case is run through both matchReply and decodeIdentification, and the test expects the
  // two to agree on which frames are taken.
  const ReplyPattern pattern = replyPatternFor(RequestKind::Req_Identify, identifyFrame());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.frame.size()) + " bytes");
    EXPECT_EQ(matchReply(pattern, c.frame), c.taken ? ReplyMatch::Answer : ReplyMatch::Other);
    const std::optional<Identification> id = decodeIdentification(c.frame);
    ASSERT_EQ(id.has_value(), c.taken);
    if (id) {
      // 321 is 0x0141, the first two field bytes read high byte first.
      EXPECT_EQ(id->DeviceType, 321);
      EXPECT_EQ(id->DeviceIdWord, QStringLiteral("00AB"));
      EXPECT_EQ(id->DeviceVersionText, QStringLiteral("0121"));
    }
  }
}

// Behind the forwarding controller at 32 the chosen device's answer may come
// in the device's name or relayed under 32; everything else it carries must
// still match.
TEST(Replies, ARelayedAnswerMatchesInEverythingButItsAddress) {
  // Both requests go to device 7. Passing Forwarding_Address to replyPatternFor lets a reply under
  // 32 stand for the device, as long as everything else matches.
  const std::array<uint8_t, kBlockSize> data{};
  const QByteArray readTo7 = readBlockFrame(7, 0x2100);
  const QByteArray writeTo7 = writeBlockFrame(7, 0x2100, Blk_Config, data);
  struct Case {
    const char* name;
    RequestKind kind;
    QByteArray request;
    QByteArray reply;
    ReplyMatch match;
  };
  const std::vector<Case> cases{
      // clang-format off
      {"a block from the device", RequestKind::Req_ReadBlock, readTo7, reply(7, 0x55, counting(128)), ReplyMatch::Answer},
      {"a block relayed under 32", RequestKind::Req_ReadBlock, readTo7, reply(32, 0x55, counting(128)), ReplyMatch::Answer},
      {"a block from another device", RequestKind::Req_ReadBlock, readTo7, reply(8, 0x55, counting(128)), ReplyMatch::Other},
      {"a short block relayed", RequestKind::Req_ReadBlock, readTo7, reply(32, 0x55, counting(64)), ReplyMatch::Other},
      {"a write relayed for its block", RequestKind::Req_WriteBlock, writeTo7, withCrc(QByteArray::fromHex("204621000040")), ReplyMatch::Answer},
      {"a write relayed for another block", RequestKind::Req_WriteBlock, writeTo7, withCrc(QByteArray::fromHex("204620800040")), ReplyMatch::Other},
      {"a refusal relayed", RequestKind::Req_ReadBlock, readTo7, withCrc(QByteArray::fromHex("20D502")), ReplyMatch::Exception},
      {"status relayed", RequestKind::Req_Status, statusFrame(7), reply(32, 0x11, counting(16)), ReplyMatch::Answer},
      {"commit relayed", RequestKind::Req_CommitConfig, configCommitFrame(7, 1234), withCrc(QByteArray::fromHex("206100000008")), ReplyMatch::Answer},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases include a write acknowledgement from 32 echoing block 0x2080 instead of 0x2100; it
    // is still Other.
    EXPECT_EQ(matchReply(replyPatternFor(c.kind, c.request, Forwarding_Address), c.reply), c.match);
  }
  // Without a forwarding controller in the way, 32 is just another device.
  EXPECT_EQ(
      matchReply(replyPatternFor(RequestKind::Req_ReadBlock, readTo7, 7), reply(32, 0x55, counting(128))),
      ReplyMatch::Other);
  // isShortBlock picks out a block reply carrying 64 bytes instead of 128, but not one with a bad
  // CRC.
  EXPECT_TRUE(isShortBlock(reply(32, 0x55, counting(64))));
  EXPECT_FALSE(isShortBlock(reply(32, 0x55, counting(128))));
  EXPECT_FALSE(isShortBlock(badCrc(reply(32, 0x55, counting(64)))));
}

// The cases compare address, function, byte count, the block address echoed by a write
// acknowledgement, and the exception form. Identify accepts any address, and so does a status
// request to 200. A refusal matches only from the request's own device and only in its three-byte
// form. Without a forwarding address, a reply from 32 is another device's.
TEST(Replies, AReplyMatchesItsRequestInEverythingItCarries) {
  const std::array<uint8_t, kBlockSize> data{};
  const QByteArray readTo7 = readBlockFrame(7, 0x2100);
  const QByteArray writeTo5 = writeBlockFrame(5, 0x2100, Blk_Config, data);
  const QByteArray block = reply(7, 0x55, counting(128));
  // A count of 127 over 128 data bytes with a fresh CRC, so only the count-length agreement can
  // reject it.
  QByteArray countDisagrees = block.left(block.size() - 2);
  countDisagrees[2] = 127;
  countDisagrees = withCrc(countDisagrees);
  struct Case {
    const char* name;
    RequestKind kind;
    QByteArray request;
    QByteArray reply;
    ReplyMatch match;
  };
  const std::vector<Case> cases{
      // clang-format off
      {"identification from any address", RequestKind::Req_Identify, identifyFrame(), reply(5, 0x11, counting(10)), ReplyMatch::Answer},
      {"identification from the forwarding controller", RequestKind::Req_Identify, identifyFrame(), reply(32, 0x11, counting(10)), ReplyMatch::Answer},
      {"status before identification, from the controller", RequestKind::Req_Status, statusFrame(200), reply(5, 0x11, counting(16)), ReplyMatch::Answer},
      {"status from its device", RequestKind::Req_Status, statusFrame(5), reply(5, 0x11, counting(16)), ReplyMatch::Answer},
      {"status from another device", RequestKind::Req_Status, statusFrame(5), reply(6, 0x11, counting(16)), ReplyMatch::Other},
      {"an identification for a status", RequestKind::Req_Status, statusFrame(5), reply(5, 0x11, counting(10)), ReplyMatch::Other},
      {"status refused", RequestKind::Req_Status, statusFrame(5), withCrc(QByteArray::fromHex("059102")), ReplyMatch::Exception},
      {"another device refuses", RequestKind::Req_Status, statusFrame(5), withCrc(QByteArray::fromHex("069102")), ReplyMatch::Other},
      {"a long refusal", RequestKind::Req_Status, statusFrame(5), withCrc(QByteArray::fromHex("05910200")), ReplyMatch::Other},
      {"live words", RequestKind::Req_AnalogueWords, analogueWordsFrame(5, 0x10), reply(5, 0x03, counting(32)), ReplyMatch::Answer},
      {"channel states for live words", RequestKind::Req_AnalogueWords, analogueWordsFrame(5, 0x10), reply(5, 0x03, counting(16)), ReplyMatch::Other},
      {"block from the chosen device behind 32", RequestKind::Req_ReadBlock, readTo7, block, ReplyMatch::Answer},
      {"block from the forwarding controller itself", RequestKind::Req_ReadBlock, readTo7, reply(32, 0x55, counting(128)), ReplyMatch::Other},
      {"block whose count disagrees with its length", RequestKind::Req_ReadBlock, readTo7, countDisagrees, ReplyMatch::Other},
      {"block with a bad CRC", RequestKind::Req_ReadBlock, readTo7, badCrc(block), ReplyMatch::Other},
      {"write acknowledged for its block", RequestKind::Req_WriteBlock, writeTo5, withCrc(QByteArray::fromHex("054621000040")), ReplyMatch::Answer},
      {"write acknowledged for the block before", RequestKind::Req_WriteBlock, writeTo5, withCrc(QByteArray::fromHex("054620800040")), ReplyMatch::Other},
      {"a firmware block's acknowledgement", RequestKind::Req_WriteBlock, writeTo5, withCrc(QByteArray::fromHex("054721000040")), ReplyMatch::Other},
      {"an acknowledgement a byte long", RequestKind::Req_WriteBlock, writeTo5, withCrc(QByteArray::fromHex("05462100004000")), ReplyMatch::Other},
      {"commit", RequestKind::Req_CommitConfig, configCommitFrame(5, 1234), withCrc(QByteArray::fromHex("056100000008")), ReplyMatch::Answer},
      {"a block's acknowledgement for the commit", RequestKind::Req_CommitConfig, configCommitFrame(5, 1234), withCrc(QByteArray::fromHex("054600000040")), ReplyMatch::Other},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(matchReply(replyPatternFor(c.kind, c.request), c.reply), c.match);
  }
}

// The expected results show what splitReplies does. Each frame is cut at the length its bytes
// give. Nothing after a frame that fails its CRC is returned. Noise at the front yields no frames,
// and so does a reply not yet whole.
TEST(Replies, RepliesRunTogetherAreCutAtTheirLengths) {
  const QByteArray ack = withCrc(QByteArray::fromHex("054621000040"));
  const QByteArray block = reply(5, 0x55, counting(128));
  const QByteArray refusal = withCrc(QByteArray::fromHex("05D502"));
  EXPECT_EQ(splitReplies(ack + block + refusal), (std::vector<QByteArray>{ack, block, refusal}));
  EXPECT_EQ(splitReplies(block + badCrc(ack) + refusal), (std::vector<QByteArray>{block}))
      << "nothing after a damaged frame can be cut";
  EXPECT_TRUE(splitReplies(QByteArray::fromHex("5555") + ack).empty()) << "noise first";
  EXPECT_EQ(splitReplies(block.left(100)), std::vector<QByteArray>{}) << "a reply not yet whole";
}

TEST(Replies, BlockMustCarryExactly128Bytes) {
  EXPECT_TRUE(decodeBlock(reply(1, 0x55, counting(128))).has_value());
  EXPECT_FALSE(decodeBlock(reply(1, 0x55, counting(100))).has_value()) << "would leave stale bytes";
  EXPECT_FALSE(decodeBlock(reply(1, 0x55, counting(129))).has_value()) << "would run past the block";
  // Data 3 to 130 show the block starts just after the count byte and loses no byte at either end.
  const auto block = decodeBlock(reply(1, 0x55, counting(128, 3)));
  ASSERT_TRUE(block);
  EXPECT_EQ((*block)[0], 3);
  EXPECT_EQ((*block)[127], 130);
}

// With bit 0x80 set, 0xC6 for 0x46 is expected to be reported as Exception, not WrongFunction.
// Three bytes without a CRC are TooShort.
TEST(Replies, AcksCheckFunctionAndExceptionBit) {
  const QByteArray writeAck = withCrc(QByteArray::fromHex("054612800040"));
  EXPECT_EQ(checkAck(writeAck, 0x46), ReplyFault::None);
  EXPECT_EQ(checkAck(writeAck, 0x47), ReplyFault::WrongFunction);
  EXPECT_EQ(checkAck(withCrc(QByteArray::fromHex("05C604")), 0x46), ReplyFault::Exception);
  EXPECT_EQ(checkAck(badCrc(writeAck), 0x46), ReplyFault::BadCrc);
  EXPECT_EQ(checkAck(writeAck.left(3), 0x46), ReplyFault::TooShort);
}

// The type 0x0141 is read as the number 321. The two versions are their two bytes as hex joined by
// a dot, 01 20 giving "01.20". The id word and version text are four hex digits each.
TEST(Replies, IdentificationFields) {
  const QByteArray data = QByteArray::fromHex(
      "0141"
      "0120"
      "0205"
      "00AB"
      "0121");
  const auto id = decodeIdentification(reply(32, 0x11, data));
  ASSERT_TRUE(id);
  // The address is the reply's first byte, here the 32 it was built with.
  EXPECT_EQ(id->Address, 32);
  EXPECT_EQ(id->DeviceType, 321);
  EXPECT_EQ(id->DeviceVersionA, QStringLiteral("01.20"));
  EXPECT_EQ(id->DeviceVersionB, QStringLiteral("02.05"));
  EXPECT_EQ(id->DeviceIdWord, QStringLiteral("00AB"));
  EXPECT_EQ(id->DeviceVersionText, QStringLiteral("0121"));
}

TEST(Replies, StatusFields) {
  // rx3 hour, rx4 minute, rx7 day, rx8 month, rx9 rx10 year, rx12 status, rx17 rx18 flags
  const QByteArray data = QByteArray::fromHex(
      "2359"
      "AAAA"
      "3112"
      "2026"
      "BB"
      "03"
      "CCCCCCCC"
      "C040");
  // Time and date bytes are kept as raw BCD, 0x23 for 23 o'clock, not converted. The flags C0 40
  // are read high byte first as 0xC040, and filler bytes AA, BB and CC are skipped.
  const auto s = decodeStatus(reply(5, 0x11, data));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Hour, 0x23);
  EXPECT_EQ(s->Minute, 0x59);
  EXPECT_EQ(s->Day, 0x31);
  EXPECT_EQ(s->Month, 0x12);
  EXPECT_EQ(s->YearHigh, 0x20);
  EXPECT_EQ(s->YearLow, 0x26);
  EXPECT_EQ(s->DeviceStatus, 3);
  EXPECT_EQ(s->DeviceFlags, 0xC040);
}

// Bytes 00 to 1F give sixteen big-endian words, word 0 being 0x0001 and word 15 0x1E1F. Modem text
// swaps each byte pair, so "BA" reads "AB".
TEST(Replies, LiveWordsAreBigEndianAndModemTextIsPairSwapped) {
  const auto words = decodeAnalogueWords(reply(5, 0x03, counting(32)));
  ASSERT_TRUE(words);
  EXPECT_EQ((*words)[0], 0x0001);
  EXPECT_EQ((*words)[15], 0x1E1F);
  const auto text = decodeModemText(reply(5, 0x11, QByteArray("BADCFEHGJILKNMPO")));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, QStringLiteral("ABCDEFGHIJKLMNOP"));
}

// Channel n is bit n % 8 of byte (n / 8) xor 1, so the bytes are swapped in pairs. Channel 0 is
// byte 1 bit 0, channel 8 is byte 0, channel 16 is byte 3, and channels 120 and 127 are byte 14,
// bits 0 and 7.
TEST(Replies, ChannelStateBytesAreSwappedInPairs) {
  struct Case {
    int channel;
    int byte;
    int bit;
  };
  const std::vector<Case> cases{{0, 1, 0}, {7, 1, 7}, {8, 0, 0}, {16, 3, 0}, {127, 14, 7}, {120, 14, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    ChannelStates map{};
    map[static_cast<std::size_t>(c.byte)] = static_cast<uint8_t>(1U << c.bit);
    // Each map has one bit set, and exactly one channel among 0 to 127 must read as set.
    for (int ch = 0; ch < 128; ++ch) {
      EXPECT_EQ(channelState(map, ch), ch == c.channel) << ch;
    }
  }
  // With every bit set, channels 128 and -1 still read false, so indices outside 0 to 127 never
  // reach the 16 bytes of the map.
  ChannelStates all{};
  all.fill(0xFF);
  EXPECT_FALSE(channelState(all, 128));
  EXPECT_FALSE(channelState(all, -1));
}

}  // namespace
}  // namespace hvx
