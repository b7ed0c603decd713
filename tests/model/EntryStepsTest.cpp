#include "model/EntrySteps.h"
#include "model/Project.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace hvx {
namespace {

// One key after another into a number step, starting with the focus just
// entered (FirstKey set); the value after each key.
using NumberStep = int (*)(bool&, int&, int, int, int, int);

std::vector<int> typeDigits(NumberStep step, int start, int minVal, int maxVal,
                            const std::vector<int>& digits) {
  bool firstKey = true;
  int typed = -1;  // whatever an earlier box left
  int value = start;
  std::vector<int> seen;
  for (int d : digits) {
    value = step(firstKey, typed, value, minVal, maxVal, d);
    seen.push_back(value);
  }
  return seen;
}

struct NumberCase {
  const char* name;
  NumberStep step;
  int start;
  int minVal;
  int maxVal;
  std::vector<int> digits;
  std::vector<int> expected;
};

TEST(NumberSteps, FollowTheFirstKeyShiftAndClampRules) {
  const NumberCase cases[] = {
      // BCD: the first key replaces, the next shift in from the right.
      {"minute 0x45: 3, 7, 9", Object_NumIn, 0x45, 0, 0x59, {3, 7, 9}, {0x03, 0x37, 0x09}},
      {"hour 2, 5 gives 05", Object_NumIn, 0x12, 0, 0x23, {2, 5}, {0x02, 0x05}},
      {"hour 1, 9 gives 19", Object_NumIn, 0, 0, 0x23, {1, 9}, {0x01, 0x19}},
      {"third BCD digit drops the oldest", Object_NumIn, 0, 0, 0x99, {1, 2, 3}, {0x01, 0x12, 0x23}},
      {"unused hour 0xFF: first key", Object_NumIn, 0xFF, 0, 0x23, {4}, {0x04}},
      // Mended: the digit alone may lie below the minimum.
      {"month 2, 0 gives 01", Object_NumIn, 0x05, 1, 0x12, {2, 0}, {0x02, 0x01}},
      {"month first 0 gives 01", Object_NumIn, 0x05, 1, 0x12, {0}, {0x01}},
      {"weekday 9 alone above 7", Object_NumIn, 1, 1, 7, {9}, {7}},
      // Decimal.
      {"1..128: 12 then 9 gives 9", Object_NumInDec, 0, 1, 128, {1, 2, 9}, {1, 12, 9}},
      {"1..128: first 0 is raised to 1", Object_NumInDec, 0, 1, 128, {0}, {1}},
      {"1..32: 4, 0 gives 1, not 0", Object_NumInDec, 7, 1, 32, {4, 0}, {4, 1}},
      {"0..999 keeps three digits", Object_NumInDec, 0, 0, 999, {1, 2, 3, 4}, {1, 12, 123, 234}},
      {"0..7: 9 alone becomes 7", Object_NumInDec, 3, 0, 7, {9}, {7}},
      {"2..10: 1 alone becomes 2, then 0 gives 10", Object_NumInDec, 5, 2, 10, {1, 0}, {2, 10}},
      // Four digits.
      {"word keeps four digits", Object_wordin, 0, 0, 9999, {1, 2, 3, 4, 5}, {1, 12, 123, 1234, 2345}},
      {"word 0..1000: 1001 gives 1", Object_wordin, 0, 0, 1000, {1, 0, 0, 1}, {1, 10, 100, 1}},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(typeDigits(c.step, c.start, c.minVal, c.maxVal, c.digits), c.expected) << c.name;
  }
}

// Leading zeros: the digits make the number as typed, and the value stored
// after each is that number brought within the limits. A lone 0 in a box
// whose minimum is 1 stores 1, but the next digit goes on from the 0.
TEST(NumberSteps, LeadingZerosCountAsTyped) {
  const NumberCase cases[] = {
      {"slaves 1..31: 0, 3 is 3", Object_NumInDec, 0, 1, 31, {0, 3}, {1, 3}},
      {"slaves 1..31: 0, 1, 0 is 10", Object_NumInDec, 0, 1, 31, {0, 1, 0}, {1, 1, 10}},
      {"slaves 1..31: 0, 0, 3 is 3", Object_NumInDec, 0, 1, 31, {0, 0, 3}, {1, 1, 3}},
      {"1..128: 0, 9, 9 is 99", Object_NumInDec, 5, 1, 128, {0, 9, 9}, {1, 9, 99}},
      {"1..32: 4, 0 starts again at 0, then 3 is 3", Object_NumInDec, 7, 1, 32, {4, 0, 3}, {4, 1, 3}},
      {"day 01..31: 0, 5 is 05", Object_NumIn, 0x12, 1, 0x31, {0, 5}, {0x01, 0x05}},
      {"month 01..12: 0, 1, 0 is 10", Object_NumIn, 0x12, 1, 0x12, {0, 1, 0}, {0x01, 0x01, 0x10}},
      {"minute 00..59: 0, 7 is 07", Object_NumIn, 0x45, 0, 0x59, {0, 7}, {0x00, 0x07}},
      {"word 1..9999: 0, 0, 4, 2 is 42", Object_wordin, 9, 1, 9999, {0, 0, 4, 2}, {1, 1, 4, 42}},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(typeDigits(c.step, c.start, c.minVal, c.maxVal, c.digits), c.expected) << c.name;
  }
}

// The typed number is only followed while the stored value is still the
// minimum it raised: a value changed since goes on from itself.
TEST(NumberSteps, AStaleTypedNumberIsNotFollowed) {
  bool firstKey = false;
  int typed = 0;
  EXPECT_EQ(Object_NumInDec(firstKey, typed, 2, 1, 99, 5), 25);
  EXPECT_EQ(typed, 25);
}

TEST(NumberSteps, ClearFirstKeyOnlyWhenTheyUseIt) {
  bool firstKey = false;
  int typed = 0;
  EXPECT_EQ(Object_NumInDec(firstKey, typed, 1, 0, 999, 2), 12);
  EXPECT_FALSE(firstKey);
  firstKey = true;
  EXPECT_EQ(Object_NumIn(firstKey, typed, 0x12, 0, 0x59, 3), 3);
  EXPECT_FALSE(firstKey);

  // A key that is not a digit leaves the range box and FirstKey alone.
  firstKey = true;
  EXPECT_EQ(Object_NummaxRangeIn(firstKey, 12, 65, 255), std::nullopt);
  EXPECT_TRUE(firstKey);
}

TEST(NummaxRangeIn, TakesMainAndKeypadDigitsAndStaysBelowTheRange) {
  struct Case {
    int start;
    std::vector<int> keys;
    int maxRange;
    int expected;
  };
  const Case cases[] = {
      {50, {49, 50}, 255, 12},       // 1, 2
      {50, {97, 98, 99}, 255, 123},  // keypad 1, 2, 3
      {50, {50, 53, 54}, 255, 6},    // 256 > 255: the 6 alone
      {50, {57}, 5, 5},              // the digit alone above the range: the range
      {50, {48, 48, 55}, 100, 7},    // leading zeros
  };
  for (const Case& c : cases) {
    bool firstKey = true;
    int value = c.start;
    for (int key : c.keys) {
      value = Object_NummaxRangeIn(firstKey, value, key, c.maxRange).value_or(value);
    }
    EXPECT_EQ(value, c.expected) << c.start << " max " << c.maxRange;
  }
}

TEST(ChannelSteps, TypeGroupsDigitsAndSpecialGroups) {
  struct Case {
    const char* name;
    int start;
    int key;
    int plain;    // Object_ChannelIn
    int disable;  // Object_DisableChannelInput
  };
  const Case cases[] = {
      {"X on NoChannel", NoChannel, 'X', NoChannel, 128},
      {"V on NoChannel", NoChannel, 'V', NoChannel, 200},
      {"S keeps the digit", 5, 'S', 5, 197},
      {"W keeps the digit", 130, 'W', 130, 154},
      {"letter C keeps the digit", 3, 'C', 19, 19},
      {"letter on a special group", 130, 'B', 10, 10},
      {"letter on NoChannel", NoChannel, 'P', 120, 120},
      {"digit keeps the group", 16, '5', 20, 20},
      {"keypad digit", 16, 104, 23, 23},
      {"digit in a special group", 128, '3', 130, 130},
      {"digit on NoChannel stays empty", NoChannel, '3', NoChannel, NoChannel},
      {"keypad digit on NoChannel", NoChannel, 97, NoChannel, NoChannel},
      {"9 is no channel digit", 16, '9', 16, 16},
      {"0 is no channel digit", 16, '0', 16, 16},
      {"main minus clears", 42, 189, NoChannel, NoChannel},
      {"keypad minus clears", 42, 109, NoChannel, NoChannel},
      {"Delete clears", 130, 46, NoChannel, NoChannel},
      {"other key keeps", 42, 13, 42, 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Object_ChannelIn(c.start, c.key), c.plain) << c.name;
    EXPECT_EQ(Object_DisableChannelInput(c.start, c.key), c.disable) << c.name;
  }
}

TEST(Tal_Input, TypesDigitStringsUpToTheirLength) {
  bool firstKey = true;
  QString s = QStringLiteral("999");
  s = Object_Tal_Input(firstKey, s, 16, '1');  // first key replaces
  EXPECT_EQ(s, QStringLiteral("1"));
  for (int i = 0; i < 16; ++i) {
    s = Object_Tal_Input(firstKey, s, 16, 96 + (i % 10));
  }
  EXPECT_EQ(s.size(), 16) << "the seventeenth digit is ignored";
  EXPECT_EQ(s, QStringLiteral("1012345678901234"));
  EXPECT_EQ(Object_Tal_Input(firstKey, s, 16, 'A'), s);
  EXPECT_EQ(Object_Tal_Input(firstKey, s, 16, 189), QString());
  EXPECT_EQ(Object_Tal_Input(firstKey, s, 16, 109), QString());
  EXPECT_EQ(Object_Tal_Input(firstKey, s, 16, 46), QString());
  EXPECT_EQ(Object_Tal_Input(firstKey, QStringLiteral("12345"), 4, 'A'), QStringLiteral("1234"));
}

TEST(StripQuotes, TurnsEveryDoubleQuoteIntoAnApostrophe) {
  QString t = QStringLiteral("\"Hall\" 2 \"\"");
  EXPECT_EQ(StripQuotes(t), QStringLiteral("'Hall' 2 ''"));
  EXPECT_EQ(t, QStringLiteral("'Hall' 2 ''")) << "changed in place";
  QString empty;
  EXPECT_EQ(StripQuotes(empty), QString());
}

// ---------------------------------------------------------------------------
// Random key sequences: whatever is typed, a stored value stays within its
// limits and its digits.
// ---------------------------------------------------------------------------

// Keys a technician might press in a number box: digits of both rows, minus,
// Delete, Enter, letters, arrows, and a focus change now and then.
int randomKey(std::mt19937& rng) {
  static constexpr int kKeys[] = {48,  49,  50,  51,  52,  53, 54, 55, 56, 57, 96, 97, 98, 99, 100, 101, 102,
                                  103, 104, 105, 109, 189, 46, 13, 65, 80, 81, 86, 88, 90, 37, 40,  0};
  return kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(rng)];
}

TEST(EntryStepProperties, NumberStepsNeverLeaveTheirLimits) {
  std::mt19937 rng(15);
  struct Box {
    NumberStep step;
    int minVal;
    int maxVal;
    bool bcd;
  };
  const Box boxes[] = {
      {Object_NumIn, 0, 0x23, true},    {Object_NumIn, 0, 0x59, true},   {Object_NumIn, 1, 0x31, true},
      {Object_NumIn, 1, 0x12, true},    {Object_NumIn, 1, 7, true},      {Object_NumInDec, 1, 32, false},
      {Object_NumInDec, 0, 7, false},   {Object_NumInDec, 2, 10, false}, {Object_NumInDec, 1, 128, false},
      {Object_NumInDec, 0, 999, false}, {Object_wordin, 0, 1000, false}, {Object_wordin, 1, 9999, false},
  };
  for (const Box& box : boxes) {
    for (int run = 0; run < 300; ++run) {
      bool firstKey = true;
      int typed = 0;
      int value = std::uniform_int_distribution<int>(0, 255)(rng);  // anything a file may hold
      const int length = std::uniform_int_distribution<int>(1, 12)(rng);
      for (int k = 0; k < length; ++k) {
        const int key = randomKey(rng);
        if (key == 0) {
          firstKey = true;  // the box got the focus again
          continue;
        }
        const std::optional<int> digit = digitOfKey(key);
        if (!digit) {
          continue;  // callers pass digits only
        }
        value = box.step(firstKey, typed, value, box.minVal, box.maxVal, *digit);
        ASSERT_GE(value, box.minVal);
        ASSERT_LE(value, box.maxVal);
        if (box.bcd) {
          ASSERT_LE(value & 15, 9) << "a BCD value keeps decimal digits";
        }
      }
    }
  }
}

TEST(EntryStepProperties, RangeChannelAndTextStepsNeverLeaveTheirSets) {
  std::mt19937 rng(1502);
  for (int run = 0; run < 3000; ++run) {
    bool firstKey = true;
    const int maxRange = std::uniform_int_distribution<int>(0, 255)(rng);
    int range = std::uniform_int_distribution<int>(0, maxRange)(rng);
    int plain = std::uniform_int_distribution<int>(0, 127)(rng);
    int special = std::uniform_int_distribution<int>(0, 207)(rng);
    if (run % 3 == 0) {
      plain = NoChannel;
      special = NoChannel;
    }
    QString phone;
    const int length = std::uniform_int_distribution<int>(1, 24)(rng);
    for (int k = 0; k < length; ++k) {
      const int key = randomKey(rng);
      range = Object_NummaxRangeIn(firstKey, range, key, maxRange).value_or(range);
      ASSERT_GE(range, 0);
      ASSERT_LE(range, maxRange);
      plain = Object_ChannelIn(plain, key);
      ASSERT_TRUE(plain <= 127 || plain == NoChannel) << plain;
      special = Object_DisableChannelInput(special, key);
      ASSERT_TRUE(special <= 207 || special == NoChannel) << special;
      phone = Object_Tal_Input(firstKey, phone, 16, key);
      ASSERT_LE(phone.size(), 16);
      for (QChar c : phone) {
        ASSERT_TRUE(c.isDigit());
      }
    }
  }
}

}  // namespace
}  // namespace hvx
