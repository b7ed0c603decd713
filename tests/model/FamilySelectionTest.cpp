// A type chosen within an alarm family: element 1 keeps only a meaning the
// new type shares.

#include "model/FamilySelection.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(FamilySelection, ElementOneTakesTheMeaningOfTheNewType) {
  struct Case {
    const char* what;
    int from;
    int element1;
    int to;
    int expected;
  };
  const Case cases[] = {
      {"water reset time 0 to detector", 16, 0, 14, NoChannel},
      {"flashing siren to detector", 12, 1, 8, NoChannel},
      {"detector without channel to siren", 8, NoChannel, 12, 0},
      {"detector to detector keeps A5", 8, 4, 9, 4},
      {"smoke detector to smoke detector", 19, 130, 20, 130},
      {"ISA siren to ISA detector", 37, 3, 32, NoChannel},
      {"siren stays flashing", 12, 1, 12, 1},
      {"detector to call-out keeps the byte", 14, 9, 18, 9},
      {"arming to siren", 10, 7, 12, 0},
  };
  for (const Case& c : cases) {
    Project p;
    p.ChannelParams[40][0] = c.from;
    p.ChannelParams[40][1] = c.element1;
    p.ChannelParams[40][2] = 33;
    p.ChannelTypeBackup[40] = static_cast<int16_t>(c.from);
    const FamilyRetype r = retypeWithinFamily(p, 40, c.to);
    EXPECT_EQ(p.ChannelParams[40][0], c.to) << c.what;
    EXPECT_EQ(p.ChannelTypeBackup[40], c.to) << c.what;
    EXPECT_EQ(p.ChannelParams[40][1], c.expected) << c.what;
    EXPECT_EQ(p.ChannelParams[40][2], 33) << c.what;
    EXPECT_EQ(r.typeChanged, c.from != c.to) << c.what;
    EXPECT_EQ(r.element1Changed, c.element1 != c.expected) << c.what;
    EXPECT_FALSE(p.Modified) << c.what;
  }
}

TEST(FamilySelection, AChannelOutsideTheGridChangesNothing) {
  Project p;
  const Project before = p;
  EXPECT_FALSE(retypeWithinFamily(p, 128, 8).typeChanged);
  EXPECT_FALSE(retypeWithinFamily(p, -1, 8).typeChanged);
  EXPECT_EQ(p.ChannelParams, before.ChannelParams);
}

}  // namespace
}  // namespace hvx
