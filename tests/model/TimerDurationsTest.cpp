// The two forms of a timer's times: typed numbers and the seconds count.

#include "model/TimerDurations.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

void putCount(ChannelRecord& r, HmsGroup g, int seconds) {
  r[g.count] = seconds % 256;
  r[g.count + 1] = seconds / 256 % 256;
  r[g.count + 2] = seconds / 65536;
}

TEST(TimerDurations, RecountWritesTheSecondsLowByteFirst) {
  ChannelRecord r{};
  r[19] = 99;
  r[20] = 59;
  r[21] = 59;
  recountGroup(r, kOffTimeGroup);
  EXPECT_EQ(r[7], 0x3F);
  EXPECT_EQ(r[8], 0x7E);
  EXPECT_EQ(r[9], 0x05);
  EXPECT_EQ(r[1], 0);  // the on time is another group
  r[16] = 1;
  r[17] = 30;
  recountGroup(r, kOnTimeGroup);
  EXPECT_EQ(groupSeconds(r, kOnTimeGroup), 5400);
  EXPECT_EQ(r[1], 0x18);
  EXPECT_EQ(r[2], 0x15);
}

TEST(TimerDurations, TypedNumbersFollowTheCountOnlyWhenTheyDisagree) {
  struct Case {
    int seconds;
    std::array<int, 3> typed;
    bool changes;
    std::array<int, 3> after;
  };
  const Case cases[] = {
      {5400, {0, 0, 0}, true, {1, 30, 0}},         // read from the controller: numbers 0
      {5400, {1, 30, 0}, false, {1, 30, 0}},       // in step
      {3600, {0, 60, 0}, false, {0, 60, 0}},       // another spelling of the same time stays
      {400000, {0, 0, 0}, true, {111, 6, 40}},     // hours above 99 are kept whole
      {16777215, {0, 0, 0}, true, {255, 20, 15}},  // hours beyond a byte stop at 255
  };
  for (const Case& c : cases) {
    ChannelRecord r{};
    putCount(r, kOnTimeGroup, c.seconds);
    for (int i = 0; i < 3; ++i) {
      r[16 + i] = c.typed[i];
    }
    EXPECT_EQ(typedFromCount(r, kOnTimeGroup), c.changes) << c.seconds;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r[16 + i], c.after[i]) << c.seconds << " part " << i;
    }
    EXPECT_EQ(groupSeconds(r, kOnTimeGroup), c.seconds);  // the count itself is never touched
  }
}

TEST(TimerDurations, BoxesFallIntoTheirGroups) {
  const int elements[9] = {16, 17, 18, 19, 20, 21, 16, 17, 18};
  for (int i = 0; i < 9; ++i) {
    const auto place = timerTidPlace(i);
    ASSERT_TRUE(place.has_value()) << i;
    EXPECT_EQ(place->element, elements[i]) << i;
    EXPECT_EQ(place->group.count, i >= 3 && i <= 5 ? 7 : 1) << i;
  }
  EXPECT_FALSE(timerTidPlace(-1).has_value());
  EXPECT_FALSE(timerTidPlace(9).has_value());
}

}  // namespace
}  // namespace hvx
