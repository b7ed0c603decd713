/*
 * Tests the conversion between a channel's tool-side record of byte elements plus an event-flag
 * byte and the controller's array of 16-bit device words, in both directions. One table of cases
 * per channel family drives both an encoding test and a decoding test. Decoding the expected words
 * need not give back the original record, because some elements are rounded, clamped or dropped on
 * the way. Further tests pin the helpers that turn limits into 0..255 scale positions, the switch
 * from seconds to minutes for long times, how the settings change the encoded words, and the
 * Project overloads that read and write the channel tables.
 */
#include "storage/ChannelRecordCodec.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace hvx {
namespace {

using Fields = std::vector<std::pair<int, int>>;  // index, value; the rest is 0

// Builds a record in which every element is zero except the listed ones, so a case names only the
// elements it cares about.
ChannelRecord recordOf(const Fields& fields) {
  ChannelRecord r{};
  for (const auto& [i, v] : fields) {
    r[i] = v;
  }
  return r;
}

// Same for device words. The cast keeps the low 16 bits, so sums such as 0x8000 | kBit13 can be
// written as plain ints.
DeviceRecord wordsOf(const Fields& fields) {
  DeviceRecord w{};
  for (const auto& [i, v] : fields) {
    w[i] = static_cast<uint16_t>(v);
  }
  return w;
}

constexpr int kBit13 = 0x2000;

// LastChannel 127, water reset 3 min, ModBus on port 2, smoke reset 4 min,
// common siren for intruders only.
constexpr RecordSettings kSettings{127, 3, 0, 4, 2};

// One channel family. record and events are the encoder input, words the expected device words,
// and decoded with decodedEvents what decoding those words must give. The two sides differ
// wherever the round trip loses information.
struct RecordCase {
  const char* family;
  Fields record;
  uint8_t events;
  Fields words;
  Fields decoded;
  uint8_t decodedEvents;
};

// Signed tenths of the analogue rows: -30.0 = 128,1,44; 60.0 = 0,2,88;
// 15.0 = 0,0,150; 70.0 = 0,2,188; -40.0 = 128,1,144; 45.0 = 0,1,194.
const Fields kAnalogueRange = {{8, 128},  {9, 1},  {10, 44},  {11, 0}, {12, 2}, {13, 88},
                               {14, 0},   {15, 0}, {16, 150}, {17, 0}, {18, 2}, {19, 188},
                               {20, 128}, {21, 1}, {22, 144}, {23, 0}, {24, 1}, {25, 194}};

// Appends b to a copy of a; used to add the shared analogue rows to each sensor record.
Fields with(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Built once as a function-local static and shared by both family tests. With kSettings the water
// reset of 3 minutes appears as 180 in word 6, and the smoke reset of 4 as 240. Words 0 and 1
// carry a device code and the tool type (type 9 goes out as 8, 9). The event byte lands in the top
// byte of word 2, so 0x80 gives 0x8000.
const std::vector<RecordCase>& recordCases() {
  // A link puts the net and channel in word 3: net 5 and channel 10 give 0x8000 | 5 << 8 | 10 =
  // 0x850A. Analogue rows are a sign byte, a high byte and a low byte. So 128, 1, 44 is -(256 +
  // 44) = -300 tenths, which the sensor case expects as 128 in word 16 and 0x012C in word 17.
  static const std::vector<RecordCase> cases = {
      {"basic 0 with option", {{0, 0}, {1, 1}}, 0x80, {{1, 38}, {2, 0x8000 | kBit13}}, {{1, 1}}, 0x80},
      {"basic 1 linked to net 5, C3",
       {{0, 1}, {1, 1}, {14, 5}, {15, 10}},
       0x40,
       {{0, 1}, {1, 1}, {2, 0x4000 | kBit13}, {3, 0x850A}},
       {{0, 1}, {1, 1}, {14, 5}, {15, 10}},
       0x40},
      {"basic 1 plain drops the event bits", {{0, 1}}, 0xC0, {{0, 1}, {1, 1}}, {{0, 1}}, 0},
      {"basic 2 keeps its option in bit 0",
       {{0, 2}, {1, 1}},
       0,
       {{0, 2}, {1, 2}, {2, 1}},
       {{0, 2}, {1, 1}},
       0},
      {"basic 28 loses its option", {{0, 28}, {1, 1}}, 0, {{1, 28}}, {{0, 28}}, 0},
      {"basic 44 loses its option", {{0, 44}, {1, 1}}, 0, {{0, 44}, {1, 44}}, {{0, 44}}, 0},
      {"counter on ModBus", {{0, 26}}, 0x80, {{1, 26}, {2, 0x8000}}, {{0, 26}}, 0x80},
      {"time on bus drops the event bits", {{0, 30}}, 0x80, {{0, 1}, {1, 30}}, {{0, 30}}, 0},
      {"radio group", {{0, 61}}, 0, {{0, 61}, {1, 61}}, {{0, 61}}, 0},
      // On 3600 s; off 50000 s travels as 833 minutes and comes back as 49980 s.
      {"impulser with a long off time",
       {{0, 4}, {1, 0x10}, {2, 0x0E}, {7, 0x50}, {8, 0xC3}, {15, 20}, {16, 1}, {19, 13}, {20, 53}, {21, 20}},
       0x80,
       {{0, 3}, {1, 4}, {2, 0x8000 | 0x0100 | 0x0800}, {3, 20}, {5, 3600}, {6, 833}},
       {{0, 4}, {1, 0x10}, {2, 0x0E}, {7, 0x3C}, {8, 0xC3}, {15, 20}},
       0x80},
      {"one-pulse timer without start channel",
       {{0, 5}, {1, 30}, {7, 10}, {15, 248}},
       0,
       {{0, 3}, {1, 5}, {2, 0x0200}, {3, 248}, {5, 30}, {6, 10}},
       {{0, 5}, {1, 30}, {7, 10}, {15, 248}},
       0},
      {"week programs",
       // clang-format off
       {{0, 6},     {1, 0x81},  {2, 0x07}, {3, 0x30},  {4, 0x17},  {5, 0x45},  {6, 0x7F},
        {7, 0xFF},  {9, 0xFF},  {11, 0x01}, {12, 0x12}, {14, 0x13}, {16, 0x02}, {17, 0x20},
        {18, 0x15}, {19, 0x22}, {20, 0x59}},
       // clang-format on
       0,
       // clang-format off
       {{0, 6},       {1, 6},       {6, 0x817F},  {7, 0x0102},  {8, 0x0730}, {9, 0x1745},
        {10, 0xFF00}, {11, 0xFF00}, {12, 0x1200}, {13, 0x1300}, {14, 0x2015}, {15, 0x2259}},
       {{0, 6},     {1, 0x81},  {2, 0x07}, {3, 0x30},  {4, 0x17},  {5, 0x45},  {6, 0x7F},
        {7, 0xFF},  {9, 0xFF},  {11, 0x01}, {12, 0x12}, {14, 0x13}, {16, 0x02}, {17, 0x20},
        {18, 0x15}, {19, 0x22}, {20, 0x59}},
       // clang-format on
       0},
      {"master with week programs and flip-flop",
       {{0, 7}, {1, 0x7F}, {2, 0x06}, {4, 0x22}, {21, 1}, {22, 1}},
       0,
       {{0, 7}, {1, 7}, {2, 0x0300}, {6, 0x7F00}, {8, 0x0600}, {9, 0x2200}},
       {{0, 7}, {1, 0x7F}, {2, 0x06}, {4, 0x22}, {21, 1}, {22, 1}},
       0},
      // clang-format off
      {"intruder active detector", {{0, 9}, {1, 130}}, 0x40,
       {{0, 8}, {1, 9}, {2, 0x4000 | kBit13 | 1}, {4, 130}}, {{0, 9}, {1, 130}}, 0x40},
      {"intruder siren with flash", {{0, 12}, {1, 1}, {2, 30}}, 0,
       {{0, 24}, {1, 12}, {2, kBit13 | 1}, {5, 30}}, {{0, 12}, {1, 1}, {2, 30}}, 0},
      // clang-format on
      {"intruder call-out", {{0, 13}}, 0, {{0, 23}, {1, 13}, {2, 1}}, {{0, 13}}, 0},
      {"code lock arming", {{0, 27}}, 0, {{0, 27}, {1, 27}}, {{0, 27}}, 0},
      {"water passive detector",
       {{0, 14}, {1, 248}},
       0,
       {{0, 14}, {1, 14}, {2, 4}, {4, 248}, {5, 10}},
       {{0, 14}, {1, 248}},
       0},
      {"water reset", {{0, 16}}, 0, {{0, 16}, {1, 16}, {2, 4}, {6, 180}}, {{0, 16}}, 0},
      {"smoke active detector",
       {{0, 20}, {1, 7}},
       0,
       {{0, 14}, {1, 20}, {2, kBit13 | 2}, {4, 7}, {5, 10}},
       {{0, 20}, {1, 7}},
       0},
      {"smoke reset", {{0, 21}}, 0, {{0, 16}, {1, 21}, {2, 2}, {6, 240}}, {{0, 21}}, 0},
      {"smoke siren", {{0, 22}}, 0, {{0, 24}, {1, 22}, {2, 2}}, {{0, 22}}, 0},
      {"common siren for intruders", {{0, 24}}, 0, {{0, 24}, {1, 24}, {2, 1}}, {{0, 24}}, 0},
      {"ISA active detector",
       {{0, 33}, {1, 12}, {2, 200}},
       0,
       {{0, 32}, {1, 33}, {2, kBit13 | 8}, {4, 12}, {5, 200}},
       {{0, 33}, {1, 12}, {2, 200}},
       0},
      {"ISA reset", {{0, 35}}, 0, {{0, 16}, {1, 35}, {2, 8}}, {{0, 35}}, 0},
      {"ISA siren", {{0, 37}}, 0, {{0, 24}, {1, 37}, {2, 8}}, {{0, 37}}, 0},
      {"motion for alarm, 300 s",
       {{0, 25}, {1, 0x2C}, {2, 0x01}, {7, 1}, {8, 5}},
       0x80,
       {{0, 25}, {1, 25}, {2, 0x8000 | 1}, {5, 5}, {6, 300}},
       {{0, 25}, {1, 0x2C}, {2, 0x01}, {7, 1}, {8, 5}},
       0x80},
      // Reverse time 1000 over 135 = 7.41; element 2 does not travel.
      {"roller blind down with priority",
       {{0, 40}, {1, 30}, {2, 9}, {3, 3}, {4, 232}, {5, 20}, {6, 255}, {7, 1}},
       0,
       {{0, 40}, {1, 40}, {2, kBit13 | 0x0100}, {3, 248}, {4, 20}, {5, 30}, {6, 7}, {7, 1000}},
       {{0, 40}, {1, 30}, {3, 3}, {4, 232}, {5, 20}, {6, 1}, {7, 1}},
       0},
      {"roller blind down without priority channel",
       {{0, 40}, {1, 10}, {3, 1}, {4, 244}, {5, 248}, {6, 255}},
       0,
       {{0, 40}, {1, 40}, {2, kBit13}, {3, 248}, {4, 248}, {5, 10}, {6, 4}, {7, 500}},
       {{0, 40}, {1, 10}, {3, 1}, {4, 244}, {5, 248}},
       0},
      {"roller blind partner", {{0, 41}}, 0, {{0, 41}, {1, 41}}, {{0, 41}}, 0},
      {"roller master sequential",
       {{0, 42}, {1, 255}, {2, 248}, {3, 248}, {4, 60}, {5, 5}},
       0,
       {{0, 42}, {1, 42}, {2, 0x0100}, {5, 60}, {6, 5}},
       {{0, 42}, {1, 1}, {4, 60}, {5, 5}},
       0},
      // Limits 15.0, 70.0, -40.0, 45.0 on -30.0..60.0: 127.5 -> 128, 283 -> 255,
      // below -> 0, 212.5 -> 212.
      {"general sensor with external limit",
       with({{0, 48}, {1, 15}, {2, 3}, {3, 4}, {5, 255}, {7, 255}, {26, 9}, {30, 3}}, kAnalogueRange),
       0,
       // clang-format off
       {{0, 48},      {1, 48},      {2, 0x2300},  {3, 4},       {4, 3},       {7, 0x8309},
        {8, 128},     {9, 255},     {10, 0},      {11, 212},    {16, 128},    {17, 0x012C},
        {19, 0x0258}, {21, 0x0096}, {23, 0x02BC}, {24, 128},    {25, 0x0190}, {27, 0x01C2}},
       // clang-format on
       with({{0, 48}, {1, 15}, {2, 3}, {3, 4}, {4, 128}, {5, 255}, {7, 212}, {26, 9}, {30, 3}},
            kAnalogueRange),
       0},
      // Limits 100000.0, 10.0, 0.1, 1.0: 256.02 -> 255, 85.34 -> 85, 0, 42.67 -> 43.
      {"light meter",
       {{0, 49}, {2, 248}, {3, 248}, {14, 0x0F}, {15, 0x42}, {16, 0x40}, {19, 100}, {22, 1}, {25, 10}},
       0,
       // clang-format off
       {{0, 48}, {1, 49}, {3, 248}, {4, 248}, {7, 248}, {8, 255}, {9, 85}, {11, 43},
        {20, 0x0F}, {21, 0x4240}, {23, 100}, {25, 1}, {27, 10}},
       {{0, 49}, {2, 248}, {3, 248}, {4, 255}, {5, 85}, {7, 43}, {14, 0x0F}, {15, 0x42},
        {16, 0x40}, {19, 100}, {22, 1}, {25, 10}, {26, 248}},
       // clang-format on
       0},
      // 0..100.0 with limits 0 and 50.0; the external reference is off, so
      // ExtChannel and ExtNet do not travel.
      {"wind meter without external limit",
       {{0, 50}, {1, 1}, {2, 248}, {3, 248}, {12, 3}, {13, 232}, {18, 1}, {19, 244}, {26, 5}, {30, 32}},
       0,
       {{0, 48}, {1, 50}, {2, 0x0500}, {3, 248}, {4, 248}, {7, 248}, {9, 128}, {19, 0x03E8}, {23, 0x01F4}},
       {{0, 50}, {1, 1}, {2, 248}, {3, 248}, {5, 128}, {12, 3}, {13, 232}, {18, 1}, {19, 244}, {26, 248}},
       0},
      {"thermometer on net 32 with an empty range",
       {{0, 51}, {1, 8}, {2, 248}, {3, 248}, {26, 127}, {30, 32}},
       0,
       {{0, 48}, {1, 51}, {3, 248}, {4, 248}, {7, 0x807F}, {9, 255}, {11, 255}},
       {{0, 51}, {1, 8}, {2, 248}, {3, 248}, {5, 255}, {7, 255}, {26, 127}, {30, 32}},
       0},
      {"radio substation", {{0, 60}}, 0, {{0, 60}, {1, 60}}, {{0, 60}}, 0},
      {"type without controller form", {{0, 38}, {1, 5}}, 0xC0, {{2, 0xC000}}, {}, 0xC0},
  };
  return cases;
}

// Compares every one of the kDeviceWords words, so a stray bit in a word that a case leaves at
// zero also fails. Each failure is tagged with the family and the word index.
TEST(ChannelRecordCodec, EncodesEachFamily) {
  for (const RecordCase& c : recordCases()) {
    const DeviceRecord words = Encode_ChannelRecord(recordOf(c.record), c.events, kSettings);
    const DeviceRecord expected = wordsOf(c.words);
    for (int i = 0; i < kDeviceWords; ++i) {
      EXPECT_EQ(words[i], expected[i]) << c.family << ", word " << i;
    }
  }
}

// Decodes the expected words rather than the encoder's output, so a decoding fault is checked on
// its own and is not hidden by an encoding one.
TEST(ChannelRecordCodec, DecodesEachFamily) {
  for (const RecordCase& c : recordCases()) {
    const ToolRecord tool = Decode_ChannelRecord(wordsOf(c.words));
    const ChannelRecord expected = recordOf(c.decoded);
    for (int i = 0; i < kRecordElements; ++i) {
      EXPECT_EQ(tool.params[i], expected[i]) << c.family << ", element " << i;
    }
    EXPECT_EQ(tool.eventFlags, c.decodedEvents) << c.family;
  }
}

// The input seconds, the word the time must occupy, whether bit 0x0400 of word 2 must be set, and
// the seconds that come back after decoding.
struct TimeCase {
  int seconds;
  uint16_t word;
  bool minutes;
  int readBack;
};

// Up to 43200 s the time travels as seconds; longer times travel as minutes, rounded half to even
// and capped at 6000. Example: 359999 s is 5999.98 minutes and rounds to 6000. That reads back as
// 6000 * 60 = 360000 s, which is capped to 359999.
TEST(ChannelRecordCodec, LongTimesTravelAsMinutes) {
  const TimeCase cases[] = {
      {43200, 43200, false, 43200},
      {43230, 720, true, 43200},  // 720.5 rounds to the even 720
      {43290, 722, true, 43320},  // 721.5 rounds to the even 722
      {359999, 6000, true, 359999},
      // A three-byte count beyond 99:59:59 is cut before it becomes minutes
      // (it used to wrap round the word).
      {0xFFFFFF, 6000, true, 359999},
      {4000000, 6000, true, 359999},
  };
  for (const TimeCase& c : cases) {
    // Splits the count into elements 1..3, low byte first, which is how the record stores it.
    const Fields time = {{1, c.seconds & 255}, {2, (c.seconds >> 8) & 255}, {3, (c.seconds >> 16) & 255}};
    // Types 3 and 25 keep the time in different words, 5 and 6, but must follow the same rule.
    for (const int type : {3, 25}) {
      Fields record = time;
      record.push_back({0, type});
      const DeviceRecord w = Encode_ChannelRecord(recordOf(record), 0, kSettings);
      const int word = type == 3 ? 5 : 6;
      EXPECT_EQ(w[word], c.word) << c.seconds << " type " << type;
      EXPECT_EQ((w[2] & 0x0400) != 0, c.minutes) << c.seconds << " type " << type;
      const ChannelRecord back = Decode_ChannelRecord(w).params;
      // Reassembles the three decoded bytes into seconds.
      EXPECT_EQ(back[1] + 256 * back[2] + 65536 * back[3], c.readBack) << c.seconds << " type " << type;
    }
  }
}

// Word 2 holds 0x0C00, so both minute bits are set. 65535 minutes in word 5 and 6001 in word 6
// each decode past 359999 s and must be clamped to kLongestTime.
TEST(ChannelRecordCodec, MinutesFromTheControllerStopAtTheLongestTime) {
  // 65535 minutes would be 45 days; the editors show at most 99:59:59.
  const ChannelRecord back =
      Decode_ChannelRecord(wordsOf({{0, 3}, {1, 3}, {2, 0x0C00}, {5, 65535}, {6, 6001}})).params;
  EXPECT_EQ(back[1] + 256 * back[2] + 65536 * back[3], kLongestTime);
  EXPECT_EQ(back[7] + 256 * back[8] + 65536 * back[9], kLongestTime);
}

// The expected values fit (limit - min) * 255 / (max - min), clamped to 0..255 and rounded half to
// even. For the reversed range, 50 on 100..0 gives (50 - 100) / (0 - 100) * 255 = 127.5, which
// becomes 128.
TEST(ChannelRecordCodec, LinearPositions) {
  struct Case {
    int limit, min, max, position;
  };
  const Case cases[] = {
      {150, -300, 600, 128},  // 127.5, ties to even
      {450, -300, 600, 212},  // 212.5, ties to even
      {700, -300, 600, 255},  // above the range
      {-400, -300, 600, 0},   // below the range
      {600, -300, 600, 255},
      {-300, -300, 600, 0},
      {50, 100, 0, 128},  // a reversed range still lands on the scale
      {8388607, -8388607, 8388607, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinearPosition(c.limit, c.min, c.max), c.position)
        << c.limit << " on " << c.min << ".." << c.max;
  }
}

// The expected positions fit 256 / 6 times the base-ten logarithm of the limit in tenths. So 100
// tenths gives 2 * 42.67 = 85.3, which becomes 85, and 1 tenth gives 0.
TEST(ChannelRecordCodec, LuxPositionsStayOnTheScale) {
  struct Case {
    int tenths, position;
  };
  const Case cases[] = {
      {1000000, 255},  // 256.02 is cut to the top
      {8388607, 255},
      {100, 85},  // 10 lux
      {10, 43},   // 1 lux
      {5, 30},    // 0.5 lux: 29.8
      {1, 0},     // 0.1 lux
      {0, 0},
      // Negative limits have no logarithm; they sit at the bottom.
      {-1, 0},
      {-500, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LuxPosition(c.tenths), c.position) << c.tenths;
  }
}

// The lux limit uses the same sign-byte layout: element 14 is 128 and element 16 is 50.
TEST(ChannelRecordCodec, NegativeLuxLimitEncodesAsPositionZero) {
  // Lim1Low -5.0 (sign bit, 50 tenths).
  const DeviceRecord w = Encode_ChannelRecord(recordOf({{0, 49}, {14, 128}, {16, 50}}), 0, kSettings);
  // The scale position in word 8 is 0, while words 20 and 21 still carry the raw bytes.
  EXPECT_EQ(w[8], 0);
  EXPECT_EQ(w[20], 128);
  EXPECT_EQ(w[21], 50);
}

// Type 24 with events 0x80 gets 0x8000 plus a family word taken from the mask. Mask bits 1, 2, 4
// and 8 map to 0x04, 0x01, 0x02 and 0x08; 15 sets all four and 0 adds nothing.
TEST(ChannelRecordCodec, CommonSirenFamiliesFollowTheMask) {
  const std::pair<uint8_t, uint16_t> cases[] = {{15, 0x0F}, {1, 0x04}, {2, 0x01},
                                                {4, 0x02},  {8, 0x08}, {0, 0x00}};
  for (const auto& [mask, families] : cases) {
    RecordSettings s = kSettings;
    s.commonSirenMask = mask;
    const DeviceRecord w = Encode_ChannelRecord(recordOf({{0, 24}}), 0x80, s);
    EXPECT_EQ(w[2], 0x8000 | families) << int(mask);
  }
}

// Type 26 goes out with device code 1 when com2Function is non-zero and 0 otherwise. Either way it
// decodes back to 26 from word 1.
TEST(ChannelRecordCodec, CounterCodeFollowsTheSecondPort) {
  for (const uint8_t com2 : {0, 1, 2}) {
    RecordSettings s = kSettings;
    s.com2Function = com2;
    const DeviceRecord w = Encode_ChannelRecord(recordOf({{0, 26}}), 0, s);
    EXPECT_EQ(w[0], com2 != 0 ? 1 : 0) << int(com2);
    EXPECT_EQ(w[1], 26);
    EXPECT_EQ(Decode_ChannelRecord(w).params[0], 26) << int(com2);
  }
}

// The expected values fit the reverse time from elements 3 and 4 (3 * 256 + 232 = 1000) divided by
// lastChannel + 8, then rounded. Here that is 1000 / 23 = 43.48, giving 43; with kSettings it is
// 1000 / 135 = 7.41, giving 7.
TEST(ChannelRecordCodec, RollerBlindScalesReverseTimeByChannelCount) {
  RecordSettings s = kSettings;
  s.lastChannel = 15;  // 1000 / 23 = 43.48
  EXPECT_EQ(Encode_ChannelRecord(recordOf({{0, 40}, {3, 3}, {4, 232}}), 0, s)[6], 43);
}

// Hand-made device records that the encoder does not produce. An unknown device code or sub-code
// decodes to an all-zero record. A foreign sub-code leaves type 0 but keeps the low byte of word
// 4. Both timer mode bits together read as type 5.
TEST(ChannelRecordCodec, DecodingOddDeviceRecords) {
  struct Case {
    const char* what;
    Fields words;
    Fields decoded;
  };
  const Case cases[] = {
      {"detector code with sub-code 9", {{0, 8}, {1, 9}, {4, 33}}, {{0, 9}, {1, 33}}},
      {"detector code with a foreign sub-code", {{0, 14}, {1, 16}, {4, 0x0121}}, {{1, 0x21}}},
      {"timer with both mode bits", {{0, 3}, {1, 3}, {2, 0x0300}}, {{0, 5}}},
      {"plain channel with event bits only", {{0, 1}, {1, 1}, {2, 0x8000}}, {{0, 1}, {1, 1}, {14, 32}}},
      {"unknown device code", {{0, 99}, {1, 99}, {4, 7}}, {}},
      {"code 0 with an unknown sub-code", {{0, 0}, {1, 5}}, {}},
      {"siren code with sub-code 17", {{0, 24}, {1, 17}, {2, kBit13}, {5, 9}}, {{0, 17}}},
      // The priority words are channel references: only the low byte counts.
      {"roller priority word above a byte",
       {{0, 40}, {1, 40}, {3, 248}, {4, 0x0114}},
       {{0, 40}, {5, 20}, {6, 1}}},
  };
  for (const Case& c : cases) {
    const ChannelRecord back = Decode_ChannelRecord(wordsOf(c.words)).params;
    const ChannelRecord expected = recordOf(c.decoded);
    for (int i = 0; i < kRecordElements; ++i) {
      EXPECT_EQ(back[i], expected[i]) << c.what << ", element " << i;
    }
  }
}

// Channel 248 must travel unchanged in the low byte of word 3, with net 32 as 0x2000, and the
// decoded record must equal the input.
TEST(ChannelRecordCodec, LinkToNoChannelSurvives) {
  // "None" (248) used to come back as channel P1 (120).
  const Fields linked = {{0, 1}, {1, 1}, {14, 32}, {15, 248}};
  const DeviceRecord w = Encode_ChannelRecord(recordOf(linked), 0, kSettings);
  EXPECT_EQ(w[3], 0x8000 | 0x2000 | 248);
  EXPECT_EQ(Decode_ChannelRecord(w).params, recordOf(linked));
}

// Net 0 encodes as 0x8003, with no net bits beside 0x8000 and channel 3, and decoding returns net
// 32. So the round trip is not exact for net 0.
TEST(ChannelRecordCodec, LinkNetZeroReadsAsNet32) {
  const DeviceRecord w = Encode_ChannelRecord(recordOf({{0, 1}, {1, 1}, {14, 0}, {15, 3}}), 0, kSettings);
  EXPECT_EQ(w[3], 0x8003);
  EXPECT_EQ(Decode_ChannelRecord(w).params[14], 32);
}

// Checks the whole decoded record, so element 1 must be zero and not the type code.
TEST(ChannelRecordCodec, Basic44ComesBackWithoutOption) {
  // The element used to come back holding the type code 44.
  EXPECT_EQ(Decode_ChannelRecord(wordsOf({{0, 44}, {1, 44}, {2, 0x2000}})).params, recordOf({{0, 44}}));
}

// Only the low byte of each element counts: 64 + 8 goes out as device code 8, and 256 + 33 as 33
// in word 4.
TEST(ChannelRecordCodec, ElementsAreTakenAsBytes) {
  // A type code with the event bits still in it, and fields beyond a byte.
  const DeviceRecord w = Encode_ChannelRecord(recordOf({{0, 64 + 8}, {1, 256 + 33}}), 0, kSettings);
  EXPECT_EQ(w[0], 8);
  EXPECT_EQ(w[4], 33);
}

// Encoding channel 5 from a Project reads that channel's params and event flags and takes the
// water reset minutes from GeneralSettings[26]. So 7 minutes becomes 7 * 60 = 420 in word 6.
TEST(ChannelRecordCodec, ProjectFormsUseTheChannelsOwnTables) {
  Project p;
  NewProject_Defaults(p);
  p.GeneralSettings[26] = 7;  // water reset 7 minutes
  p.ChannelParams[5] = recordOf({{0, 16}});
  p.ChannelEventFlags[5] = 0x40;
  const DeviceRecord w = Encode_ChannelRecord(p, 5);
  EXPECT_EQ(w[2], 0x4000 | 4);
  EXPECT_EQ(w[6], 420);

  // A stale backup type is set first, so the test shows that decoding overwrites it.
  p.ChannelTypeBackup[6] = 1;
  // Decoding into channel 6 writes its params, turns word 2's 0x8000 into event flags 0x80, and
  // records type 33 as the backup type.
  Decode_ChannelRecord(p, wordsOf({{0, 32}, {1, 33}, {2, 0x8000}, {4, 9}}), 6);
  EXPECT_EQ(p.ChannelParams[6], recordOf({{0, 33}, {1, 9}}));
  EXPECT_EQ(p.ChannelEventFlags[6], 0x80);
  EXPECT_EQ(p.ChannelTypeBackup[6], 33);
  // The template stays a template.
  EXPECT_EQ(p.DefaultParams, recordOf({{0, 1}}));
}

}  // namespace
}  // namespace hvx
