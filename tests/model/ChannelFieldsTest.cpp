/*
 * Pins the bit layouts of channel record fields to fixed numbers: link entries packing net and
 * channel, the logic flag byte, the family and pair tables of function codes, the plane and slave
 * masks of a channel block, and the two bytes of a roller reverse time. A change to any layout
 * makes these comparisons fail.
 */
#include "model/ChannelFields.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

namespace Link = field::Link;
namespace Logic = field::Logic;

TEST(LinkEntry, PacksNetAndChannelAsTheControllerReadsThem) {
  // The links editor's entry is the signed 16-bit value widened; the
  // controller sees its low 16 bits, and either form reads the same.
  struct Case {
    int net;
    int channel;
    int32_t entry;    // as the editor stores it (and the project file holds it)
    int32_t pattern;  // as the controller holds it
  };
  // High byte is 0x80 plus the net, low byte the channel: net 1, channel 0 gives 0x8100, signed
  // 16-bit 33024 − 65536 = −32512.
  const Case cases[] = {
      {1, 0, -32512, 0x8100},    {3, 127, -31873, 0x837F},
      {31, 127, -24705, 0x9F7F}, {32, 5, -24571, 0x8000 + 32 * 256 + 5},  // net 32 leaves bits 8..12 clear
      {12, 64, -29632, 0x8C40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.net);
    EXPECT_EQ(Link::makeEntry(c.net, c.channel), c.entry);
    EXPECT_EQ(Link::pattern(c.entry), c.pattern);
    // Both forms decode alike, so only the low 16 bits count, whatever sign extension lies above
    // them.
    for (int32_t form : {c.entry, c.pattern}) {
      EXPECT_TRUE(Link::isUsed(form));
      EXPECT_TRUE(Link::isValidEntry(form));
      EXPECT_EQ(Link::netOf(form), c.net);
      EXPECT_EQ(Link::channelOf(form), c.channel);
    }
  }
}

TEST(LinkEntry, HighByteOutside129To160IsNotAnEntry) {
  // 0x8000 has high byte 128 and 0xA100 has 161, just outside 129..160.
  const int32_t invalid[] = {0, 0x1234, 0x8000, 0xA100, 0xFF05, 0x7F05};
  for (int32_t entry : invalid) {
    EXPECT_FALSE(Link::isValidEntry(entry)) << std::hex << entry;
  }
  EXPECT_TRUE(Link::isValidEntry(0x8100));
  EXPECT_TRUE(Link::isValidEntry(0xA000));
}

TEST(LogicFlags, SplitOperatorAndInputModes) {
  struct Case {
    int flags;
    int op;
    int in1;
    int in2;
  };
  // Bits 2 and 3 give the operator, bits 5 and 7 the first input's mode, bits 4 and 6 the
  // second's; so 255 splits into XOR, 160 and 80.
  const Case cases[] = {
      {0, Logic::OpNone, 0, 0},
      {4, Logic::OpAnd, 0, 0},
      {8, Logic::OpOr, 0, 0},
      {12, Logic::OpXor, 0, 0},
      {255, Logic::OpXor, 160, 80},
      {32 + 16 + 4, Logic::OpAnd, 32, 16},
      {128 + 64 + 8, Logic::OpOr, 128, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(Logic::operatorOf(c.flags), c.op);
    EXPECT_EQ(Logic::in1Mode(c.flags), c.in1);
    EXPECT_EQ(Logic::in2Mode(c.flags), c.in2);
  }
  // withOperator replaces bits 2 and 3 only: 255 with none gives 255 − 12 = 243, and 160 with OR
  // gains 8 to give 168.
  EXPECT_EQ(Logic::withOperator(255, Logic::OpNone), 243);
  EXPECT_EQ(Logic::withOperator(160, Logic::OpOr), 168);
  EXPECT_EQ(Logic::rowIndex(7, 7), 63);
}

TEST(FunctionTypes, PairsAndValidity) {
  EXPECT_TRUE(isPairHead(RollerBlind));
  EXPECT_TRUE(isPairHead(RollerMaster));
  EXPECT_FALSE(isPairHead(RollerBlind_Pair));
  EXPECT_TRUE(isPartner(RollerBlind_Pair));
  EXPECT_TRUE(isPartner(RollerMaster_Pair));
  EXPECT_FALSE(isPartner(RollerMaster));
  EXPECT_EQ(partnerTypeOf(RollerBlind), RollerBlind_Pair);
  EXPECT_EQ(partnerTypeOf(RollerMaster), RollerMaster_Pair);
  EXPECT_EQ(partnerTypeOf(Basic1), -1);
  EXPECT_TRUE(isValidType(0));
  EXPECT_TRUE(isValidType(62));
  EXPECT_FALSE(isValidType(63));
  EXPECT_FALSE(isValidType(-1));
}

TEST(FunctionTypes, FamilyOfEveryCode) {
  struct Case {
    Family family;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {Family::Basic, {0, 1, 2, 28, 29, 44}},
      {Family::Timer, {3, 4, 5}},
      {Family::RealTime, {6}},
      {Family::Master, {7}},
      {Family::Intruder, {8, 9, 10, 11, 12, 13, 27}},
      {Family::Water, {14, 15, 16, 17, 18}},
      {Family::Smoke, {19, 20, 21, 22, 23}},
      {Family::CommonSiren, {24}},
      {Family::Motion, {25}},
      {Family::Reserved, {26, 30, 31, 60, 61}},
      {Family::Isa, {32, 33, 34, 35, 36, 37}},
      {Family::RollerBlind, {40, 41}},
      {Family::RollerMaster, {42, 43}},
      {Family::Vantrel, {48, 49, 50, 51}},
      {Family::NoEditor, {38, 39, 45, 46, 47, 52, 53, 59, 62}},
      {Family::Invalid, {63, 64, 255, -1}},
  };
  for (const Case& c : cases) {
    for (int code : c.codes) {
      EXPECT_EQ(familyOf(code), c.family) << "code " << code;
    }
  }
}

TEST(FunctionTypes, MasterTargetsArePlainChannelsOnly) {
  for (int type = -1; type < 64; ++type) {
    // Targets are types below 7, type 25 and every type from 42 up, which in this loop also takes
    // in -1 and 63.
    const bool expected = type < 7 || type == 25 || type >= 42;
    EXPECT_EQ(canBeMasterTarget(type), expected) << "type " << type;
  }
}

TEST(ChannelBlock, PlaneAndSlaveMasks) {
  EXPECT_EQ(field::Block::planeByte(0), 0);
  EXPECT_EQ(field::Block::planeMask(0), 128);  // digit 1 is the most significant bit
  EXPECT_EQ(field::Block::planeMask(7), 1);
  EXPECT_EQ(field::Block::planeByte(127), 15);
  const uint8_t slaveMasks[] = {192, 48, 12, 3};
  // Slave cells take two bits each, four to a byte from the top: cell n is in byte n / 4 under
  // mask 192, 48, 12 or 3 by n mod 4.
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(field::Block::slaveMask(n), slaveMasks[n % 4]);
    EXPECT_EQ(field::Block::slaveByte(n), n / 4);
  }
}

TEST(RollerFields, ReverseTimeSplitsIntoHighAndLowBytes) {
  namespace Roller = field::Roller;
  // The default time 1000 splits as 3 × 256 + 232.
  EXPECT_EQ(Roller::reverseTimeHigh(Roller::kReverseTimeDefault), 3);
  EXPECT_EQ(Roller::reverseTimeLow(Roller::kReverseTimeDefault), 232);
  EXPECT_EQ(Roller::reverseTime(1, 244), 500);
  EXPECT_EQ(Roller::reverseTime(128 + 3, 232), 1000);  // bit 7 of the high byte is not part of it
}

TEST(WeekProgramFields, FourProgramsOfFiveElements) {
  namespace Week = field::WeekProgram;
  EXPECT_EQ(Week::base(0), 1);
  EXPECT_EQ(Week::base(3) + Week::ProgOffMinute, 20);
  // The last program's last element, 20, must stay below the master's UseRealtime element so the
  // two never share one.
  EXPECT_LT(Week::base(3) + Week::ProgOffMinute, field::Master::UseRealtime);
}

}  // namespace
}  // namespace hvx
