/*
 * Checks the encoders that turn project bytes into shown texts, and typed keys or numbers back
 * into bytes. They cover channel names and references, hex digits, channel key entry, three-byte
 * sign-magnitude tenths, range entry, master planes, roller-master pairs, exchange bits, timer
 * seconds and the clock line. Most tests write raw values into ChannelParams, ChannelBlock or
 * GeneralSettings of a project from newProject, call one function and compare the bytes or text.
 * Stores report accepted and changed through StoreResult and must leave Modified false. Every
 * getter and store is also checked on the spare table row kChannels, where it must read and write
 * nothing.
 */
#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "model/Project.h"
#include "support/NewProject.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hvx {
namespace {

using test::newProject;

// Converts a QString so gtest can compare and print it as a std::string.
std::string str(const QString& text) { return text.toStdString(); }

// ---------------------------------------------------------------------------
// Channel references
// ---------------------------------------------------------------------------

TEST(Num_2_Channel, NamesChannelsAndDashesTheRest) {
  // A channel is a group letter A..P for n / 8 and a digit for n % 8 + 1, e.g. 42 is F3 (42 / 8 =
  // 5 gives F, 42 % 8 = 2 gives 3); any n outside 0..127 is ---.
  const std::pair<int, const char*> cases[] = {
      {0, "A1"}, {7, "A8"}, {8, "B1"}, {42, "F3"}, {127, "P8"}, {128, "---"}, {248, "---"}, {-1, "---"},
  };
  for (const auto& [n, text] : cases) {
    EXPECT_EQ(str(Num_2_Channel(n)), text) << n;
  }
}

// Clock stamps, dates and trigger times are BCD bytes shown as their hex
// digits; firmware types and versions are words. Both keep leading zeros,
// upper-case letters and only their own low bits.
TEST(HexDigits, ByteAndWordKeepTheirWidthAndLowBits) {
  // byte is the expected HexByte text and word the expected HexWord text for the same value.
  struct Case {
    int value;
    const char* byte;
    const char* word;
  };
  // E.g. 0x1ABCD gives CD and ABCD, and -1 gives FF and FFFF.
  const Case cases[] = {
      {0x00, "00", "0000"},  {0x05, "05", "0005"},   {0x31, "31", "0031"},    {0xAB, "AB", "00AB"},
      {0x120, "20", "0120"}, {0x0141, "41", "0141"}, {0x1ABCD, "CD", "ABCD"}, {-1, "FF", "FFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(str(HexByte(c.value)), c.byte) << c.value;
    EXPECT_EQ(str(HexWord(c.value)), c.word) << c.value;
  }
}

// Codes 0..127 are channels, higher codes take the letters X, Y, Q, S and V, 208 shows as 1 and
// 248..255 as five dashes with a digit; only modes 1 and 2 add a two-character prefix from the
// flags.
TEST(ChannelText, FormatsEveryKindOfReference) {
  // mode selects which input's flag bits give the prefix; text is the expected output.
  struct Case {
    int code;
    int flags;
    int mode;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, "A1"},
      {127, 0, 0, "P8"},
      {130, 0, 0, "X3"},
      {136, 0, 0, "Y1"},
      {160, 0, 0, "Q1"},
      {192, 0, 0, "S1"},
      {201, 0, 0, "V2"},
      {207, 0, 0, "V8"},
      {208, 0, 0, "1"},
      {248, 0, 0, "-----1"},
      {255, 0, 0, "-----8"},
      // Input 1 prefixes by flags & 160, input 2 by flags & 80.
      {5, 160, 1, "\\ A6"},
      {5, 0, 1, "  A6"},
      {5, 32, 1, "--A6"},
      {5, 128, 1, "/ A6"},
      {5, 80, 1, "  A6"},  // input-2 bits do not show on input 1
      {5, 0, 2, "  A6"},
      {5, 16, 2, "--A6"},
      {5, 64, 2, "/ A6"},
      {5, 80 + 160, 2, "\\ A6"},
      {130, 32, 1, "--X3"},
      {5, 160, 0, "A6"},  // other modes: no prefix
      {5, 160, 3, "A6"},
      {250, 32, 1, "-----3"},  // the dashes replace the prefix
      {208, 32, 1, "--1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(str(ChannelText(c.code, c.flags, c.mode)), c.text)
        << c.code << ", " << c.flags << ", " << c.mode;
  }
}

// Key codes as the key translator gives them.
constexpr int kMinus = 109;
constexpr int kMainMinus = 189;
constexpr int kDelete = 46;
constexpr int key(char c) { return c; }  // 'A'..'P', '1'..'8'
// Keypad digits arrive as 96 + digit, so keypad(8) is 104; letters and main-row digits arrive as
// their character codes.
constexpr int keypad(int digit) { return 96 + digit; }

// One parameterised case: the start value, the keys pressed in order and the value expected after
// each key; name becomes the test's name.
struct KeySequence {
  const char* name;
  int start;
  std::vector<int> keys;
  std::vector<int> values;  // after each key
};

class ChannelKeyIn : public ::testing::TestWithParam<KeySequence> {};

// Each result is fed into the next call, so every intermediate value is checked, not only the
// last.
TEST_P(ChannelKeyIn, StepsTheValueKeyByKey) {
  const KeySequence& s = GetParam();
  int value = s.start;
  for (size_t i = 0; i < s.keys.size(); ++i) {
    value = Channel_KeyIn(value, s.keys[i]);
    EXPECT_EQ(value, s.values[i]) << "after key " << i << " (" << s.keys[i] << ")";
  }
}

// Values are group × 8 + digit index: a letter sets the group and keeps the digit (20 is C5, P
// gives 15 × 8 + 4 = 124), a digit sets the low three bits (16 with 8 gives 23), both minus keys
// and Delete give 248, and other keys keep the value.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChannelKeyIn,
    ::testing::Values(
        KeySequence{"GroupThenDigitFromNone", 248, {key('C'), key('5')}, {16, 20}},
        KeySequence{"KeypadDigit", 16, {keypad(8), keypad(1)}, {23, 16}},
        KeySequence{"GroupKeepsDigit", 20, {key('P'), key('A')}, {124, 4}},
        KeySequence{"DigitKeepsSpecialGroup", 130, {key('8'), key('1')}, {135, 128}},
        KeySequence{
            "ClearKeys", 20, {kMinus, key('B'), kMainMinus, key('A'), kDelete}, {248, 8, 248, 0, 248}},
        KeySequence{"OtherKeysKeepValue",
                    20,
                    {key('Q'), key('9'), key('0'), keypad(0), keypad(9), 13},
                    {20, 20, 20, 20, 20, 20}},
        // A digit while the value is 208 or above leaves no channel, never 249..255.
        KeySequence{"DigitOnNoChannel", 248, {key('5'), keypad(8), key('1')}, {248, 248, 248}},
        KeySequence{"DigitOnCode208", 208, {key('3')}, {248}},
        KeySequence{"DigitOnHighCode", 253, {key('2')}, {248}},
        KeySequence{"GroupAfterNoChannelThenDigits", 248, {key('D'), key('8'), key('2')}, {24, 31, 25}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every byte value meets each clearing, letter and digit key; no result may land in 208..247 or
// 249..255.
TEST(ChannelKeyIn, NoKeyEverProducesCodes249To255) {
  for (int value = 0; value < 256; ++value) {
    for (int k :
         {kMinus, kMainMinus, kDelete, key('A'), key('P'), key('1'), key('8'), keypad(1), keypad(8)}) {
      const int result = Channel_KeyIn(value, k);
      EXPECT_FALSE(result > 248 && result < 256) << value << " key " << k << " -> " << result;
      EXPECT_FALSE(result >= 208 && result < 248) << value << " key " << k << " -> " << result;
    }
  }
}

// ---------------------------------------------------------------------------
// Signed tenths
// ---------------------------------------------------------------------------

void setElements(Project& p, int ch, int first, std::array<int, 3> bytes) {
  // Writes three consecutive ChannelParams elements of channel ch from first on, in the order
  // given.
  for (int i = 0; i < 3; ++i) {
    p.ChannelParams[ch][first + i] = bytes[i];
  }
}

// Reads the same three elements back so a whole triple can be compared at once.
std::array<int, 3> elements(const Project& p, int ch, int first) {
  return {p.ChannelParams[ch][first], p.ChannelParams[ch][first + 1], p.ChannelParams[ch][first + 2]};
}

// Bit 7 of the first byte is the sign and the other 23 bits the magnitude in tenths, so 128, 1, 44
// is -(1 × 256 + 44) = -300 tenths, shown -30.0, and 0x7FFFFF = 8388607 is the largest magnitude.
TEST(Byte3toStr, ShowsSignMagnitudeTenths) {
  struct Case {
    std::array<int, 3> bytes;
    const char* text;
  };
  const Case cases[] = {
      {{128, 0, 255}, "-25.5"}, {{128, 1, 44}, "-30.0"},       {{0, 2, 88}, "60.0"},
      {{0, 0, 0}, "0.0"},       {{128, 0, 0}, "0.0"},  // a negative zero is still zero
      {{0, 0, 1}, "0.1"},       {{127, 255, 255}, "838860.7"}, {{255, 255, 255}, "-838860.7"},
  };
  auto project = newProject();
  for (const Case& c : cases) {
    setElements(*project, 3, 14, c.bytes);
    EXPECT_EQ(str(Byte3toStr(*project, 3, 14)), c.text);
  }
}

// A start of 30 would run past element 31, a negative start or channel 129 lies outside the
// tables, and each gives an empty text; 29 is the last start that fits.
TEST(Byte3toStr, IndexesOutsideTheRecordGiveNoText) {
  auto project = newProject();
  EXPECT_TRUE(Byte3toStr(*project, 0, 30).isEmpty());
  EXPECT_TRUE(Byte3toStr(*project, 0, -1).isEmpty());
  EXPECT_TRUE(Byte3toStr(*project, 129, 8).isEmpty());
  EXPECT_EQ(str(Byte3toStr(*project, 0, 29)), "0.0");
}

// Num_3Bytes writes the magnitude big-endian below the sign bit; e.g. 65536 tenths gives 1, 0, 0,
// and -255 gives 128, 0, 255.
TEST(Num_3Bytes, StoresSignMagnitudeAndReadsBack) {
  struct Case {
    int tenths;
    std::array<int, 3> bytes;
    const char* text;
  };
  const Case cases[] = {
      {-300, {128, 1, 44}, "-30.0"},
      {600, {0, 2, 88}, "60.0"},
      {1, {0, 0, 1}, "0.1"},
      {-255, {128, 0, 255}, "-25.5"},
      {8388607, {127, 255, 255}, "838860.7"},
      {-8388607, {255, 255, 255}, "-838860.7"},
      {65536, {1, 0, 0}, "6553.6"},
  };
  for (const Case& c : cases) {
    auto project = newProject();
    EXPECT_TRUE(Num_3Bytes(*project, 5, c.tenths, 8)) << c.tenths;
    EXPECT_EQ(elements(*project, 5, 8), c.bytes) << c.tenths;
    EXPECT_EQ(str(Byte3toStr(*project, 5, 8)), c.text);
  }
}

// Marking the project is the editor's: the store only reports a change.
TEST(Num_3Bytes, ReportsAChangeOnlyWhenAByteChanges) {
  auto project = newProject();
  setElements(*project, 5, 11, {128, 1, 44});
  const StoreResult same = Num_3Bytes(*project, 5, -300, 11);
  EXPECT_TRUE(same.accepted);
  EXPECT_FALSE(same.changed) << "the same value changes nothing";
  // 300 differs from -300 only in bit 7 of the first byte, so 128 becomes 0 and the other two
  // bytes stay.
  const StoreResult sign = Num_3Bytes(*project, 5, 300, 11);
  EXPECT_TRUE(sign.accepted);
  EXPECT_TRUE(sign.changed) << "only the sign changed";
  EXPECT_FALSE(project->Modified);
  EXPECT_EQ(elements(*project, 5, 11), (std::array<int, 3>{0, 1, 44}));
}

// Any magnitude above 8388607 is refused for either sign, and the earlier bytes stay in place.
TEST(Num_3Bytes, RefusesWhatThreeElementsCannotHold) {
  const int tooLarge[] = {8388608, -8388608, 16777215, INT32_MIN, INT32_MAX};
  for (int tenths : tooLarge) {
    auto project = newProject();
    setElements(*project, 5, 8, {0, 2, 88});
    EXPECT_FALSE(Num_3Bytes(*project, 5, tenths, 8)) << tenths;
    EXPECT_EQ(elements(*project, 5, 8), (std::array<int, 3>{0, 2, 88})) << tenths;
    EXPECT_FALSE(project->Modified);
  }
  auto project = newProject();
  EXPECT_FALSE(Num_3Bytes(*project, 5, 10, 30)) << "runs past element 31";
  // Channel 129 lies outside the tables and is refused as well.
  EXPECT_FALSE(Num_3Bytes(*project, 129, 10, 8));
  EXPECT_FALSE(project->Modified);
}

// The tables' spare row 128 belongs to no channel: no field of it is shown or
// written, whichever encoder is asked.
TEST(ChannelFields, TheSpareRowIsNoChannel) {
  // kChannels is used as the index of the spare row.
  auto project = newProject();
  const int spare = kChannels;
  setElements(*project, spare, 8, {0, 2, 88});
  project->ChannelParams[0][field::FuncType] = RollerBlind;  // roller pair 0
  project->ChannelBlock[spare].fill(0xFF);
  // Copies of the spare rows are taken before the calls so every byte can be compared afterwards.
  const ChannelRecord record = project->ChannelParams[spare];
  const BlockRecord block = project->ChannelBlock[spare];

  // Each getter gives its empty answer here: no text, 0 seconds, master state 0 and roller state
  // -1.
  EXPECT_TRUE(Byte3toStr(*project, spare, 8).isEmpty());
  EXPECT_EQ(ThreeByteSeconds(*project, spare, 7), 0);
  EXPECT_EQ(GetMaster(*project, 1, spare), 0);
  EXPECT_EQ(GetRmSt(*project, spare, 0), -1);
  EXPECT_FALSE(Num_3Bytes(*project, spare, 10, 8));
  PutMasterOf(*project, spare, 1, 3);
  PutRmSt(*project, spare, 0, 0);
  EXPECT_EQ(project->ChannelParams[spare], record);
  EXPECT_EQ(project->ChannelBlock[spare], block);
  EXPECT_FALSE(project->Modified);
  // The last channel is one.
  EXPECT_EQ(str(Byte3toStr(*project, 127, 8)), "0.0");
  EXPECT_EQ(GetRmSt(*project, 127, 0), 0);
}

// ---------------------------------------------------------------------------
// Range entry
// ---------------------------------------------------------------------------

constexpr double kMaxNumval = 1000000;
constexpr int kChannel = 9;

// A typed text and the RangeMin bytes it must leave, in the sign-magnitude tenths layout.
struct RangeCase {
  const char* text;
  std::array<int, 3> bytes;  // expected RangeMin elements
};

// CheckRmin trims surrounding spaces, takes an optional sign and a point or comma with digits
// missing on either side, rounds to tenths and stores into RangeMin; RangeMax must stay zero.
TEST(CheckRmin, AcceptsNumbersAndStoresTenths) {
  const RangeCase cases[] = {
      {"-30", {128, 1, 44}},
      {"60.0", {0, 2, 88}},
      {"0,1", {0, 0, 1}},  // decimal comma
      {" 25.5 ", {0, 0, 255}},
      {"+2", {0, 0, 20}},
      {".5", {0, 0, 5}},
      {"7.", {0, 0, 70}},
      {"0.05", {0, 0, 1}},   // rounded half away from zero
      {"-0.04", {0, 0, 0}},  // rounds to zero, stored without a sign
      {"838860.7", {127, 255, 255}},
      {"-838860.70", {255, 255, 255}},
  };
  for (const RangeCase& c : cases) {
    auto project = newProject();
    const StoreResult stored = CheckRmin(*project, kChannel, c.text, kMaxNumval);
    EXPECT_TRUE(stored.accepted) << c.text;
    EXPECT_EQ(elements(*project, kChannel, field::Vantrel::RangeMin), c.bytes) << c.text;
    EXPECT_EQ(elements(*project, kChannel, field::Vantrel::RangeMax), (std::array<int, 3>{}));
    // A new project's range is 0: a change is reported where a byte differs.
    EXPECT_EQ(stored.changed, c.bytes != (std::array<int, 3>{})) << c.text;
    EXPECT_FALSE(project->Modified) << "marking is the editor's";
  }
}

// Refused texts for both ends of the range; nothing is stored.
const char* const kRefused[] = {
    "",          "   ",        "-",      ".",        "abc",     "12a",      "1.2.3",
    "1,2.3",     "1 000",      "1e3",    "--5",      "5-",      "0x10",     "838860.8",
    "838860.74", "-838860.75", "900000", "999999.9", "1000000", "-1000000", "12345678901234567890",
};

// Each refused text leaves the preset 0, 0, 1 in place, including magnitudes past 838860.7 even by
// less than a tenth, such as 838860.74, and 900000, which is below the limit.
TEST(CheckRmin, RefusedEntriesStoreNothing) {
  for (const char* text : kRefused) {
    auto project = newProject();
    setElements(*project, kChannel, field::Vantrel::RangeMin, {0, 0, 1});
    EXPECT_FALSE(CheckRmin(*project, kChannel, text, kMaxNumval)) << '"' << text << '"';
    EXPECT_EQ(elements(*project, kChannel, field::Vantrel::RangeMin), (std::array<int, 3>{0, 0, 1})) << text;
    EXPECT_FALSE(project->Modified) << text;
  }
}

TEST(CheckRmin, HonoursTheCallersLimit) {
  auto project = newProject();
  EXPECT_FALSE(CheckRmin(*project, kChannel, "100", 100));
  EXPECT_FALSE(CheckRmin(*project, kChannel, "-100", 100));
  EXPECT_TRUE(CheckRmin(*project, kChannel, "99.9", 100));
}

// A maximum is stored only when it is strictly above min after rounding to tenths: -29.96 rounds
// to -30.0 and is refused against a minimum of -30, while -29.9 is stored as 128, 1, 43.
TEST(CheckRmax, AcceptsOnlyAMaximumAboveTheMinimum) {
  struct Case {
    const char* text;
    double min;
    bool accepted;
    std::array<int, 3> bytes;  // RangeMax afterwards; 0, 0, 7 is the value before
  };
  const Case cases[] = {
      {"60", -30, true, {0, 2, 88}},
      {"-20", -30, true, {128, 0, 200}},  // negative, but above the minimum
      {"-40", -30, false, {0, 0, 7}},     // bigger magnitude, below the minimum
      {"-30", -30, false, {0, 0, 7}},     // an empty range
      {"-30.04", -30, false, {0, 0, 7}},  // stores as -30.0: still empty
      {"-29.96", -30, false, {0, 0, 7}},  // rounds to -30.0
      {"-29.9", -30, true, {128, 1, 43}},
      {"0.1", 0, true, {0, 0, 1}},
      {"0", 0, false, {0, 0, 7}},
      {"5", 10, false, {0, 0, 7}},
      {"838860.7", 0, true, {127, 255, 255}},
      {"838860.8", 0, false, {0, 0, 7}},
      {"abc", 0, false, {0, 0, 7}},
  };
  for (const Case& c : cases) {
    auto project = newProject();
    setElements(*project, kChannel, field::Vantrel::RangeMax, {0, 0, 7});
    // changed must follow accepted because every accepted row differs from the preset 0, 0, 7.
    const StoreResult stored = CheckRmax(*project, kChannel, c.text, c.min, kMaxNumval);
    EXPECT_EQ(stored.accepted, c.accepted) << c.text;
    EXPECT_EQ(elements(*project, kChannel, field::Vantrel::RangeMax), c.bytes) << c.text;
    EXPECT_EQ(elements(*project, kChannel, field::Vantrel::RangeMin), (std::array<int, 3>{})) << c.text;
    EXPECT_EQ(stored.changed, c.accepted) << c.text;
    EXPECT_FALSE(project->Modified) << "marking is the editor's";
  }
}

// The same refused texts leave RangeMax at its preset 60.0, with a minimum of -30.
TEST(CheckRmax, RefusedEntriesStoreNothing) {
  for (const char* text : kRefused) {
    auto project = newProject();
    setElements(*project, kChannel, field::Vantrel::RangeMax, {0, 2, 88});
    EXPECT_FALSE(CheckRmax(*project, kChannel, text, -30, kMaxNumval)) << '"' << text << '"';
    EXPECT_EQ(elements(*project, kChannel, field::Vantrel::RangeMax), (std::array<int, 3>{0, 2, 88})) << text;
    EXPECT_FALSE(project->Modified) << text;
  }
}

// ---------------------------------------------------------------------------
// Master planes and roller-master pairs
// ---------------------------------------------------------------------------

TEST(GetMaster, ReadsTheStateOfEachTargetFromBothPlanes) {
  // The master's ChannelBlock row holds two planes, A in bytes 0..15 and B in 16..31, with target
  // n at byte n / 8, bit 128 >> n % 8; B alone reads 1, both planes 2, and A alone or neither 3.
  auto project = newProject();
  Project& p = *project;
  constexpr int kMaster = 40;
  p.ChannelParams[kMaster][0] = Master;
  // Targets 0 (A1, bit 128 of byte 0) and 9 (B2, bit 64 of byte 1).
  p.ChannelBlock[kMaster][16] = 128;  // A1: PlaneB only
  p.ChannelBlock[kMaster][1] = 64;    // B2: both planes
  p.ChannelBlock[kMaster][17] = 64;
  p.ChannelBlock[kMaster][2] = 1;  // C8: PlaneA only, which reads as not driven
  EXPECT_EQ(GetMaster(p, 0, kMaster), 1);
  EXPECT_EQ(GetMaster(p, 9, kMaster), 2);
  EXPECT_EQ(GetMaster(p, 23, kMaster), 3);
  EXPECT_EQ(GetMaster(p, 127, kMaster), 3);
}

// A target of any type outside the plain ones reads 0 even with its PlaneB bit set; types 0, 1, 6,
// 25, 42, 43, 51 and 62 read 1.
TEST(GetMaster, OnlyPlainTypesCanBeMembers) {
  auto project = newProject();
  Project& p = *project;
  constexpr int kMaster = 40;
  constexpr int kTarget = 12;
  // Target 12 is byte 12 / 8 = 1 of the plane and bit 128 >> 4 = 0x08, so byte 16 + 1 in PlaneB.
  p.ChannelBlock[kMaster][16 + 1] = 0x08;  // target 12: PlaneB set
  struct Case {
    int type;
    int state;
  };
  const Case cases[] = {
      {0, 1},  {1, 1},  {6, 1},  {25, 1}, {42, 1}, {43, 1}, {51, 1},      {62, 1}, {7, 0},
      {12, 0}, {24, 0}, {26, 0}, {31, 0}, {40, 0}, {41, 0}, {7 + 128, 1},  // element 0 is taken as stored,
                                                                           // not masked
  };
  for (const Case& c : cases) {
    p.ChannelParams[kTarget][0] = c.type;
    EXPECT_EQ(GetMaster(p, kTarget, kMaster), c.state) << "type " << c.type;
  }
}

// PutMasterOf(p, master, target, v) writes the GetMaster state v into both planes of the given
// master row, whatever CurChannel is; 0, 4 and -1 leave the bits unchanged.
TEST(PutMasterOf, WritesEachStateIntoTheGivenChannelWhereverCurChannelIs) {
  auto project = newProject();
  Project& p = *project;
  p.CurChannel = 0;
  struct Case {
    int v;
    int state;
  };
  const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {2, 2}, {1, 1}};
  for (const Case& c : cases) {
    PutMasterOf(p, 33, 10, c.v);
    EXPECT_EQ(GetMaster(p, 10, 33), c.state) << "v " << c.v;
  }
  PutMasterOf(p, 33, 10, 2);
  for (int v : {0, 4, -1}) {
    PutMasterOf(p, 33, 10, v);
    EXPECT_EQ(GetMaster(p, 10, 33), 2) << "v " << v << " changes nothing";
  }
  // Neighbours stay as they were, and so does every other row.
  EXPECT_EQ(p.ChannelBlock[33][1], 0x20);
  EXPECT_EQ(p.ChannelBlock[33][17], 0x20);
  for (int i = 0; i < 32; ++i) {
    if (i != 1 && i != 17) {
      EXPECT_EQ(p.ChannelBlock[33][i], 0) << i;
    }
  }
  // Row 0, the CurChannel, stays empty, so the writes went only to row 33.
  EXPECT_EQ(p.ChannelBlock[0], BlockRecord{});
  EXPECT_FALSE(p.Modified);
}

// A roller master keeps two bits per slave, four slaves to a byte: slave s uses byte s / 4 and
// mask 3 << 2 × (3 - s % 4), so slave 1 is 48 in byte 0 and slave 63 is 3 in byte 15; both bits
// set read 3.
TEST(RollerMasterPairs, GetAndPutEachSlave) {
  auto project = newProject();
  Project& p = *project;
  constexpr int kRm = 20;
  // Slave s pairs channel 2s, typed RollerBlind, with channel 2s + 1, typed RollerBlind_Pair.
  for (int slave : {0, 1, 2, 3, 5, 63}) {
    p.ChannelParams[2 * slave][0] = RollerBlind;
    p.ChannelParams[2 * slave + 1][0] = RollerBlind_Pair;
  }
  PutRmSt(p, kRm, 1, 1);
  PutRmSt(p, kRm, 3, -5);  // any non-zero value sets
  PutRmSt(p, kRm, 63, 1);
  EXPECT_EQ(p.ChannelBlock[kRm][0], 48 | 3);
  EXPECT_EQ(p.ChannelBlock[kRm][15], 3);
  const std::pair<int, int> states[] = {{0, 0}, {1, 3}, {2, 0}, {3, 3}, {5, 0}, {63, 3}};
  for (const auto& [slave, state] : states) {
    EXPECT_EQ(GetRmSt(p, kRm, slave), state) << slave;
  }
  PutRmSt(p, kRm, 1, 0);
  EXPECT_EQ(p.ChannelBlock[kRm][0], 3);
  EXPECT_EQ(GetRmSt(p, kRm, 1), 0);
  EXPECT_FALSE(p.Modified);
}

TEST(RollerMasterPairs, OnlyBothBitsMakeAMember) {
  auto project = newProject();
  Project& p = *project;
  p.ChannelParams[2][0] = RollerBlind;
  p.ChannelBlock[20][0] = 32;  // one bit of slave 1's pair (mask 48)
  EXPECT_EQ(GetRmSt(p, 20, 1), 0);
}

// GetRmSt gives -1 when channel 2 × slave is not a RollerBlind, even with every bit of the master
// row set; type 40 + 64 is one of those rows, and so is slave 64.
TEST(RollerMasterPairs, SlaveThatIsNoRollerBlindIsMinusOne) {
  auto project = newProject();
  Project& p = *project;
  p.ChannelBlock[20].fill(255);
  for (int type : {0, 1, 41, 42, 43, 40 + 64}) {
    p.ChannelParams[4][0] = type;
    EXPECT_EQ(GetRmSt(p, 20, 2), -1) << "type " << type;
  }
  p.ChannelParams[4][0] = RollerBlind;
  EXPECT_EQ(GetRmSt(p, 20, 2), 3);
  EXPECT_EQ(GetRmSt(p, 20, 64), -1) << "no slave 64";
}

// ---------------------------------------------------------------------------
// Exchange bits
// ---------------------------------------------------------------------------

TEST(PutExchBit, SetsAndClearsOneBitPerChannel) {
  // GeneralSettings bytes 64..79 hold one exchange bit per channel: channel n is byte 64 + n / 8,
  // bit 128 >> n % 8, so channel 9 is byte 65, bit 64.
  auto project = newProject();
  Project& p = *project;
  PutExchBit(p, 0, 1);
  PutExchBit(p, 9, 1);
  PutExchBit(p, 127, 1);
  EXPECT_EQ(p.GeneralSettings[64], 128);
  EXPECT_EQ(p.GeneralSettings[65], 64);
  EXPECT_EQ(p.GeneralSettings[79], 1);
  PutExchBit(p, 9, 2);  // anything but 1 clears
  PutExchBit(p, 0, 0);
  EXPECT_EQ(p.GeneralSettings[64], 0);
  EXPECT_EQ(p.GeneralSettings[65], 0);
  EXPECT_EQ(p.GeneralSettings[79], 1);
  PutExchBit(p, 128, 1);  // no such channel: byte 80 is not an exchange byte
  PutExchBit(p, -1, 1);
  EXPECT_EQ(p.GeneralSettings[80], 0);
  EXPECT_EQ(p.GeneralSettings[63], 0);
  EXPECT_FALSE(p.Modified);
}

// ---------------------------------------------------------------------------
// Seconds and clock texts
// ---------------------------------------------------------------------------

TEST(TimerSeconds, SplitsThreeByteSecondsIntoHoursMinutesSeconds) {
  // The three elements are the low, middle and high bytes of a seconds count, and the hours are
  // not capped: 0x0E4D = 3661 s is 01:01:01, and 0xFFFFFF = 16777215 s is 4660 h, 1215 s, so
  // 4660:20:15.
  struct Case {
    std::array<int, 3> lowMidHigh;
    Hms hms;
    const char* text;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, "00:00:00"},
      {{59, 0, 0}, {0, 0, 59}, "00:00:59"},
      {{0x4D, 0x0E, 0}, {1, 1, 1}, "01:01:01"},        // 3661 s
      {{0x3F, 0x7E, 0x05}, {99, 59, 59}, "99:59:59"},  // 359999 s
      {{255, 255, 255}, {4660, 20, 15}, "4660:20:15"},
  };
  for (const Case& c : cases) {
    auto project = newProject();
    Project& p = *project;
    // SekToTimer reads from CurChannel's record, so CurChannel is set to the channel written;
    // GetTimerChTid takes the channel explicitly.
    p.CurChannel = 6;
    setElements(p, 6, field::Timer::OffTime, c.lowMidHigh);
    const Hms hms = SekToTimer(p, field::Timer::OffTimeOffset);
    EXPECT_EQ(hms.hours, c.hms.hours) << c.text;
    EXPECT_EQ(hms.minutes, c.hms.minutes) << c.text;
    EXPECT_EQ(hms.seconds, c.hms.seconds) << c.text;
    EXPECT_EQ(str(GetTimerChTid(p, 6, field::Timer::OffTimeOffset)), c.text);
    // The on time at its own offset was never written and reads 00:00:00.
    EXPECT_EQ(str(GetTimerChTid(p, 6, field::Timer::OnTimeOffset)), "00:00:00");
  }
}

// The expected line is the weekday text, two spaces, the long date without its weekday, two spaces
// and hh:mm; Texts 189..195 hold the weekdays from Sunday to Saturday, and the 59 seconds are
// dropped.
TEST(GetTimeNow, WeekdayTextLongDateAndHoursMinutes) {
  ProgramState program;
  for (int i = 189; i <= 195; ++i) {
    program.Texts[i] = QStringLiteral("day%1").arg(i);
  }
  struct Case {
    QDate date;
    const char* weekdayText;
  };
  const Case cases[] = {
      {QDate(2024, 3, 3), "day189"},  // Sunday
      {QDate(2024, 3, 4), "day190"},  // Monday
      {QDate(2024, 3, 9), "day195"},  // Saturday
  };
  for (const Case& c : cases) {
    const QDateTime now(c.date, QTime(7, 4, 59));
    const QString expected = QString::fromLatin1(c.weekdayText) + "  " +
                             longDateWithoutWeekday(QLocale::system(), c.date) + "  07:04";
    EXPECT_EQ(str(GetTimeNow(program, now)), str(expected));
  }
}

// The weekday is already the language text in front: the long date must not
// name it a second time, in whichever order the locale writes it.
TEST(GetTimeNow, LongDateLeavesOutTheWeekday) {
  const QDate monday(2024, 3, 4);
  // For each locale the date must keep the year and the month name, drop the weekday name in any
  // letter case and not begin with the comma that followed it.
  for (const char* name : {"en_US", "en_GB", "de_DE", "da_DK", "C"}) {
    const QLocale locale{QString::fromLatin1(name)};
    const QString date = longDateWithoutWeekday(locale, monday);
    SCOPED_TRACE(name);
    EXPECT_FALSE(date.contains(locale.dayName(1, QLocale::LongFormat), Qt::CaseInsensitive)) << str(date);
    EXPECT_TRUE(date.contains(QStringLiteral("2024"))) << str(date);
    EXPECT_TRUE(date.contains(locale.monthName(3, QLocale::LongFormat))) << str(date);
    EXPECT_FALSE(date.startsWith(QLatin1Char(','))) << str(date);
  }
}

}  // namespace
}  // namespace hvx
