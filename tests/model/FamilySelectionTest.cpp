// A type chosen within an alarm family: element 1 keeps only a meaning the
// new type shares.

#include "model/FamilySelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

TEST(FamilySelection, ElementOneTakesTheMeaningOfTheNewType) {
  // Each row walks one channel through the types of `path` on one page.
  struct Case {
    const char* what;
    int from;
    int element1;
    std::vector<int> path;
    int expected;
  };
  const Case cases[] = {
      {"water reset time 0 to detector", 16, 0, {14}, NoChannel},
      {"flashing siren to detector", 12, 1, {8}, NoChannel},
      {"detector without channel to siren", 8, NoChannel, {12}, 0},
      {"detector to detector keeps A5", 8, 4, {9}, 4},
      {"smoke detector to smoke detector", 19, 130, {20}, 130},
      {"ISA siren to ISA detector", 37, 3, {32}, NoChannel},
      {"siren stays flashing", 12, 1, {12}, 1},
      {"detector to call-out keeps the byte", 14, 9, {18}, 9},
      {"arming to siren", 10, 7, {12}, 0},
      // Through the family and back: the disable channel survives.
      {"intruder 8-10-8", 8, 4, {10, 8}, 4},
      {"water 14-16-14", 14, 9, {16, 14}, 9},
      {"smoke 19-23-19", 19, 130, {23, 19}, 130},
      {"ISA 32-34-32", 32, 17, {34, 32}, 17},
      {"detector through the siren and back", 8, 4, {9, 12, 13, 8}, 4},
      {"flashing siren through a detector and back", 12, 1, {8, 10, 12}, 1},
      {"reset through a detector and back keeps its byte", 16, 0, {14, 16}, NoChannel},
  };
  for (const Case& c : cases) {
    Project p;
    p.ChannelParams[40][0] = c.from;
    p.ChannelParams[40][1] = c.element1;
    p.ChannelParams[40][2] = 33;
    p.ChannelTypeBackup[40] = static_cast<int16_t>(c.from);
    FamilyMemo memo;
    int previous = c.from;
    int32_t element1Before = c.element1;
    FamilyRetype r;
    for (int code : c.path) {
      previous = p.ChannelParams[40][0];
      element1Before = p.ChannelParams[40][1];
      r = retypeWithinFamily(p, 40, code, memo);
    }
    EXPECT_EQ(p.ChannelParams[40][0], c.path.back()) << c.what;
    EXPECT_EQ(p.ChannelTypeBackup[40], c.path.back()) << c.what;
    EXPECT_EQ(p.ChannelParams[40][1], c.expected) << c.what;
    EXPECT_EQ(p.ChannelParams[40][2], 33) << c.what;
    EXPECT_EQ(r.typeChanged, previous != c.path.back()) << c.what;
    EXPECT_EQ(r.element1Changed, element1Before != c.expected) << c.what;
    EXPECT_FALSE(p.Modified) << c.what;
  }
}

// The page's memory holds for the record as its last change left it: a
// channel retyped elsewhere, or another channel, starts from its own record.
TEST(FamilySelection, AMemoryOfAnotherRecordIsNotUsed) {
  Project p;
  for (int ch : {40, 42}) {
    p.ChannelParams[ch][0] = Intruder_PassiveDetector;
    p.ChannelParams[ch][1] = 4;
  }
  FamilyMemo memo;
  retypeWithinFamily(p, 40, Intruder_ManualArm, memo);
  ASSERT_EQ(p.ChannelParams[40][1], 4);
  // Another channel of the type the memory's channel was left with.
  p.ChannelParams[41][0] = Intruder_ManualArm;
  retypeWithinFamily(p, 41, Intruder_PassiveDetector, memo);
  EXPECT_EQ(p.ChannelParams[41][1], NoChannel);

  // The main window made channel 42 a water reset input meanwhile.
  FamilyMemo other;
  retypeWithinFamily(p, 42, Intruder_ManualArm, other);
  p.ChannelParams[42][0] = Water_Reset;
  retypeWithinFamily(p, 42, Water_PassiveDetector, other);
  EXPECT_EQ(p.ChannelParams[42][1], NoChannel);
}

// A page built anew keeps its memory only for the record its last change
// left: a rebuild on activation keeps it, a record changed in between (a
// file read, a paste) does not.
TEST(FamilySelection, ARebuiltPageKeepsItsMemoryOnlyForAnUnchangedRecord) {
  Project p;
  p.ChannelParams[40][0] = Intruder_PassiveDetector;
  p.ChannelParams[40][1] = 4;
  FamilyMemo memo;
  retypeWithinFamily(p, 40, Intruder_ManualArm, memo);
  memo.keepOnlyFor(p, 40);
  retypeWithinFamily(p, 40, Intruder_PassiveDetector, memo);
  EXPECT_EQ(p.ChannelParams[40][1], 4);

  retypeWithinFamily(p, 40, Intruder_ManualArm, memo);
  p.ChannelParams[40][1] = 7;  // the same type, another record
  memo.keepOnlyFor(p, 40);
  retypeWithinFamily(p, 40, Intruder_PassiveDetector, memo);
  EXPECT_EQ(p.ChannelParams[40][1], NoChannel);

  p.ChannelParams[40][1] = 5;  // typed on the page
  retypeWithinFamily(p, 40, Intruder_ManualArm, memo);
  memo.keepOnlyFor(p, 41);  // built for another channel
  memo.keepOnlyFor(p, 40);
  retypeWithinFamily(p, 40, Intruder_PassiveDetector, memo);
  EXPECT_EQ(p.ChannelParams[40][1], NoChannel);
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
