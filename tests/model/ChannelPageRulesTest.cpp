/*
 * Checks rules the channel page applies to a project: which single-use function codes a channel
 * may still choose, the repairs made to fields when a page is built, and which matrix cells and
 * pictures the panels show. Single-use tests put function codes into element 0 of chosen channels
 * and read back per-option enabled flags. Repair tests compare the returned list and whole records
 * or tables before and after, and require Modified to stay false.
 */
#include "model/ChannelPageRules.h"
#include "support/NewProject.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hvx {
namespace {

using test::newProject;

// --- The single-use rule, per family --------------------------------------------

struct Holder {
  // A channel and the function code written into its element 0.
  int ch;
  int type;
};

struct SingleUseCase {
  std::string name;
  Family family;
  int lastChannel;
  std::vector<Holder> holders;
  // cur is the channel whose page asks; option is the code whose enabled flag is checked.
  int cur;
  int option;
  bool enabled;
};

class SingleUseRule : public ::testing::TestWithParam<SingleUseCase> {};

TEST_P(SingleUseRule, EnablesTheOptionOnlyForNoHolderOrTheLastHolder) {
  const SingleUseCase& c = GetParam();
  auto project = newProject();
  project->GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(c.lastChannel);
  for (const Holder& h : c.holders) {
    project->ChannelParams[h.ch][0] = h.type;
  }
  // found makes a row fail if its code is not among the family's single-use options, rather than
  // pass unchecked.
  bool found = false;
  for (const OptionState& state : singleUseStates(*project, c.family, c.cur)) {
    if (state.option == c.option) {
      found = true;
      EXPECT_EQ(state.enabled, c.enabled);
    }
  }
  EXPECT_TRUE(found) << "option " << c.option << " is not single-use";
}

// Each family: a holder on A1, the holder is the current channel, two
// holders (only the higher keeps its option), and a holder above LastChannel
// (ISA and smoke search all 128 channels, water and intruder only those in use).
INSTANTIATE_TEST_SUITE_P(
    Families, SingleUseRule,
    ::testing::Values(
        SingleUseCase{"IsaNoHolder", Family::Isa, 127, {}, 5, 37, true},
        SingleUseCase{"IsaHolderOnA1", Family::Isa, 127, {{0, 37}}, 5, 37, false},
        SingleUseCase{"IsaHolderIsCurrent", Family::Isa, 127, {{0, 37}}, 0, 37, true},
        SingleUseCase{"IsaTwoHoldersLower", Family::Isa, 127, {{3, 35}, {9, 35}}, 3, 35, false},
        SingleUseCase{"IsaTwoHoldersHigher", Family::Isa, 127, {{3, 35}, {9, 35}}, 9, 35, true},
        SingleUseCase{"IsaAboveLastChannel", Family::Isa, 15, {{100, 34}}, 5, 34, false},
        SingleUseCase{"IsaOtherCodeFree", Family::Isa, 127, {{0, 37}}, 5, 36, true},
        SingleUseCase{"SmokeHolderOnA1", Family::Smoke, 127, {{0, 22}}, 5, 22, false},
        SingleUseCase{"SmokeHolderIsCurrent", Family::Smoke, 127, {{7, 21}}, 7, 21, true},
        SingleUseCase{"SmokeTwoHolders", Family::Smoke, 127, {{7, 23}, {8, 23}}, 7, 23, false},
        SingleUseCase{"SmokeAboveLastChannel", Family::Smoke, 15, {{120, 21}}, 5, 21, false},
        SingleUseCase{"WaterHolderOnA1", Family::Water, 127, {{0, 16}}, 5, 16, false},
        SingleUseCase{"WaterHolderIsCurrent", Family::Water, 127, {{5, 17}}, 5, 17, true},
        SingleUseCase{"WaterTwoHolders", Family::Water, 127, {{5, 18}, {6, 18}}, 6, 18, true},
        SingleUseCase{"WaterAboveLastChannel", Family::Water, 15, {{16, 17}}, 5, 17, true},
        SingleUseCase{"IntruderHolderOnA1", Family::Intruder, 127, {{0, 12}}, 5, 12, false},
        SingleUseCase{"IntruderHolderIsCurrent", Family::Intruder, 127, {{5, 13}}, 5, 13, true},
        SingleUseCase{"IntruderTwoHolders", Family::Intruder, 127, {{5, 10}, {6, 10}}, 5, 10, false},
        SingleUseCase{"IntruderAboveLastChannel", Family::Intruder, 23, {{24, 12}}, 5, 12, true},
        // One arming input of either kind: 27 holds 11's place and the reverse.
        SingleUseCase{"IntruderCodeLockHoldsDoorArm", Family::Intruder, 127, {{4, 27}}, 5, 11, false},
        SingleUseCase{"IntruderDoorArmHoldsCodeLock", Family::Intruder, 127, {{4, 11}}, 5, 27, false},
        SingleUseCase{"IntruderArmOnCurrent", Family::Intruder, 127, {{4, 11}}, 4, 27, true}),
    [](const ::testing::TestParamInfo<SingleUseCase>& info) { return info.param.name; });

TEST(SingleUseRule, FamiliesSetTheirOptionsInThePanelsOrder) {
  auto project = newProject();
  // Codes in the order singleUseStates returns them for channel 0 of an untouched project.
  auto options = [&](Family family) {
    std::vector<int> codes;
    for (const OptionState& s : singleUseStates(*project, family, 0)) {
      codes.push_back(s.option);
    }
    return codes;
  };
  EXPECT_EQ(options(Family::Isa), (std::vector<int>{34, 35, 36, 37}));
  EXPECT_EQ(options(Family::Smoke), (std::vector<int>{21, 22, 23}));
  EXPECT_EQ(options(Family::Water), (std::vector<int>{16, 17, 18}));
  // Intruder puts 12 and 13 before 10, 11 and 27; a family with no single-use codes gives an empty
  // list.
  EXPECT_EQ(options(Family::Intruder), (std::vector<int>{12, 13, 10, 11, 27}));
  EXPECT_TRUE(options(Family::Timer).empty());
}

TEST(SingleUseRule, IsOneFunctionOfCodesAndRange) {
  auto project = newProject();
  project->ChannelParams[20][0] = 17;
  project->ChannelParams[40][0] = 17;
  const std::array<int, 1> siren = {17};
  // The last holder is the highest channel up to the range holding any listed code: 40 within 127,
  // 20 within 39, -1 within 19.
  EXPECT_EQ(lastSingleUseHolder(*project, siren, 127), 40);
  EXPECT_EQ(lastSingleUseHolder(*project, siren, 39), 20);
  EXPECT_EQ(lastSingleUseHolder(*project, siren, 19), -1);
  // A range beyond the grid stops at the last channel.
  EXPECT_EQ(lastSingleUseHolder(*project, siren, 500), 40);
  // A channel is allowed the code only as last holder within the range: 20 is that within 39 but
  // not within 127, where 40 follows.
  EXPECT_TRUE(singleUseAllowed(*project, siren, 39, 20));
  EXPECT_FALSE(singleUseAllowed(*project, siren, 127, 20));
}

// --- Repairs of the page build -------------------------------------------------

struct RepairCase {
  std::string name;
  int type;
  int element;  // -1: a GeneralSettings byte (below) is checked instead
  int before;
  int after;
  bool repaired;
};

class PageRepairs : public ::testing::TestWithParam<RepairCase> {};

TEST_P(PageRepairs, RepairOnlyTheNamedFieldsAndLeaveModified) {
  const RepairCase& c = GetParam();
  auto project = newProject();
  // Modified is cleared after seeding, so the final check shows repairs never set it.
  project->ChannelParams[9][0] = c.type;
  project->ChannelParams[9][c.element] = c.before;
  project->Modified = false;
  const ChannelRecord before = project->ChannelParams[9];
  // One list entry per repaired field; every element but the named one must match the copy.
  const auto repairs = repairChannelPage(*project, 9);
  EXPECT_EQ(project->ChannelParams[9][c.element], c.after);
  EXPECT_EQ(repairs.size(), c.repaired ? 1u : 0u);
  for (int e = 0; e < kRecordElements; ++e) {
    if (e != c.element) {
      EXPECT_EQ(project->ChannelParams[9][e], before[e]) << "element " << e;
    }
  }
  EXPECT_FALSE(project->Modified);
}

// Zero becomes 1 in element 8 of type 25 and element 14 of type 1; in type 12, element 1 values
// other than 0 and 1 become 0.
INSTANTIATE_TEST_SUITE_P(Types, PageRepairs,
                         ::testing::Values(RepairCase{"MotionPulsesZero", 25, 8, 0, 1, true},
                                           RepairCase{"MotionPulsesKept", 25, 8, 7, 7, false},
                                           RepairCase{"LinkNetZero", 1, 14, 0, 1, true},
                                           RepairCase{"LinkNetKept", 1, 14, 5, 5, false},
                                           // Only type 1 has a link net; the same element of type 0 stays.
                                           RepairCase{"LinkNetOnlyOnType1", 0, 14, 0, 0, false},
                                           RepairCase{"FlashOnTwo", 12, 1, 2, 0, true},
                                           RepairCase{"FlashOn248", 12, 1, 248, 0, true},
                                           RepairCase{"FlashOnOneKept", 12, 1, 1, 1, false},
                                           RepairCase{"FlashOnZeroKept", 12, 1, 0, 0, false},
                                           // Element 1 of an intruder detector is its disable channel.
                                           RepairCase{"DetectorDisableKept", 8, 1, 2, 2, false},
                                           RepairCase{"OtherTypeUntouched", 3, 8, 0, 0, false}),
                         [](const ::testing::TestParamInfo<RepairCase>& info) { return info.param.name; });

TEST(PageRepairs, RollerReverseTimeReadsTheHighPartWithoutBit7) {
  struct Case {
    int high, low;
    int shown;
    int highAfter, lowAfter;
  };
  const Case cases[] = {
      {0, 100, 100, 1, 244},  // below 500: raised to 500
      {0, 0, 0, 1, 244},
      {3, 232, 1000, 3, 232},        // 1000 stays
      {1, 244, 500, 1, 244},         // 500 is the least
      {0x83, 232, 1000, 0x83, 232},  // bit 7 is not part of the time
      {0x80, 16, 16, 1, 244},
  };
  for (const Case& c : cases) {
    auto project = newProject();
    project->ChannelParams[4][0] = 40;
    // Elements 3 and 4 hold the time's high and low byte; shown is (high without bit 7) × 256 +
    // low, so 0x83,232 shows 1000. Below 500 is rewritten as 1,244, and 0x80,16 loses bit 7 in
    // that rewrite.
    project->ChannelParams[4][3] = c.high;
    project->ChannelParams[4][4] = c.low;
    EXPECT_EQ(shownReverseTime(*project, 4), c.shown) << c.high << "," << c.low;
    repairChannelPage(*project, 4);
    EXPECT_EQ(project->ChannelParams[4][3], c.highAfter) << c.high << "," << c.low;
    EXPECT_EQ(project->ChannelParams[4][4], c.lowAfter) << c.high << "," << c.low;
  }
}

TEST(PageRepairs, IsaModeBecomesZeroWhenAResetInputExistsAnywhere) {
  auto project = newProject();
  project->GeneralSettings[gs::LastChannel] = 15;
  // Channel 2 gets type 32 and IsaOpMode starts at 1, which survives while no type 35 channel
  // exists.
  project->GeneralSettings[gs::IsaOpMode] = 1;
  project->ChannelParams[2][0] = 32;
  EXPECT_TRUE(repairChannelPage(*project, 2).empty());
  EXPECT_EQ(project->GeneralSettings[gs::IsaOpMode], 1);

  // A reset input above the channels in use still counts.
  project->ChannelParams[90][0] = 35;
  // Channel 90 lies above LastChannel 15 yet is found; the list holds only IsaOpMode and the mode
  // drops to 0.
  const auto repairs = repairChannelPage(*project, 2);
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_EQ(repairs[0], PageRepair::IsaOpMode);
  EXPECT_EQ(project->GeneralSettings[gs::IsaOpMode], 0);
  EXPECT_FALSE(project->Modified);

  // A page of another family leaves the mode alone.
  project->GeneralSettings[gs::IsaOpMode] = 1;
  project->ChannelParams[3][0] = 19;
  EXPECT_TRUE(repairChannelPage(*project, 3).empty());
  EXPECT_EQ(project->GeneralSettings[gs::IsaOpMode], 1);
}

TEST(PageRepairs, EveryCodeWithoutARepairLeavesTheTablesByteIdentical) {
  // Includes invalid codes 63 and 200; whole tables are compared, so a stray write even to
  // GeneralSettings fails here.
  for (int code : {0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 16, 19, 24,
                   26, 27, 28, 30, 31, 38, 41, 42, 44, 48, 49, 51, 61, 63, 200}) {
    auto project = newProject();
    project->ChannelParams[9][0] = code;
    const auto params = project->ChannelParams;
    const auto settings = project->GeneralSettings;
    EXPECT_TRUE(repairChannelPage(*project, 9).empty()) << code;
    EXPECT_EQ(project->ChannelParams, params) << code;
    EXPECT_EQ(project->GeneralSettings, settings) << code;
  }
}

// --- The matrix panels -----------------------------------------------------------

TEST(MatrixCells, ShownCellsFollowTheChannelCount) {
  // A master cell shows when its index is at most LastChannel; a roller cell up to 7 for 16
  // channels and 63 for 128.
  EXPECT_TRUE(masterCellShown(0, 15));
  EXPECT_TRUE(masterCellShown(15, 15));
  EXPECT_FALSE(masterCellShown(16, 15));
  EXPECT_TRUE(masterCellShown(127, 127));
  EXPECT_TRUE(rollerCellShown(7, 15));
  EXPECT_FALSE(rollerCellShown(8, 15));
  EXPECT_TRUE(rollerCellShown(63, 127));
}

TEST(MatrixCells, PicturesOfStatesAndTheirSelectedForms) {
  for (int state = 0; state < 4; ++state) {
    // Master pictures are the state itself, or the state plus 4 when selected.
    EXPECT_EQ(masterCellPicture(state, false), state);
    EXPECT_EQ(masterCellPicture(state, true), state + 4);
  }
  EXPECT_EQ(rollerCellPicture(-1, false), 0);  // RmOf
  EXPECT_EQ(rollerCellPicture(0, false), 1);   // RmEnable
  EXPECT_EQ(rollerCellPicture(3, false), 2);   // RmSelect
  EXPECT_EQ(rollerCellPicture(-1, true), 3);   // Rmstat(0)
  EXPECT_EQ(rollerCellPicture(0, true), 4);    // Rmstat(1)
  EXPECT_EQ(rollerCellPicture(3, true), 5);    // Rmstat(2)
}

}  // namespace
}  // namespace hvx
