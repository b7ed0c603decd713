// The range and new-project value of every one-byte controller-wide setting,
// pinned by a table written out by hand from the controller's settings list.
// The program's own table (gs::kLimits) feeds the entry boxes, the file
// reader's checks and the defaults; a slip there would pass a test that
// compares that table only with itself.

#include "model/GeneralSettings.h"
#include "model/Project.h"
#include "support/NewProject.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace hvx {
namespace {

struct Pinned {
  int byte;
  int min;
  int max;
  int def;
};

// byte, lowest and highest value the entry takes, value of a new project.
constexpr Pinned kPinned[] = {
    {11, 15, 127, 127},  // LastChannel: channel count - 1, 16..128 channels
    {12, 0, 1, 0},       // MainOption2
    {13, 0, 1, 0},       // EraseSim
    {14, 0, 1, 0},       // DialOutMethod
    {15, 0, 1, 0},       // MainOption1
    {16, 0, 20, 0},      // IntruderSirenTime
    {17, 0, 10, 0},      // IntruderCallOutDelay
    {18, 0, 255, 0},     // IntruderArmDelay
    {19, 0, 255, 0},     // IntruderDisarmTime
    {22, 1, 31, 1},      // Rs485Slaves
    {23, 0, 6, 5},       // Rs485Baud: 57600
    {24, 0, 10, 0},      // WaterCallOutTime
    {25, 0, 30, 0},      // WaterSirenTime
    {26, 2, 10, 2},      // WaterResetTime
    {28, 0, 2, 0},       // Com2Function
    {29, 1, 31, 0},      // RadioSubstations (bits 0..4; 0 repaired to 1 by the page)
    {30, 0, 6, 2},       // Com2Baud: 9600
    {31, 0, 1, 0},       // MainOption3
    {32, 0, 60, 0},      // SmokeSirenTime
    {33, 0, 10, 0},      // SmokeCallOutTime
    {34, 2, 10, 2},      // SmokeResetTime
    {35, 1, 30, 1},      // RadioMaxResponse
    {36, 0, 255, 100},   // RadioTurnaround, low byte of 0..1000
    {37, 0, 3, 0},       // RadioTurnaround, high byte
    {38, 0, 127, 0},     // RadioGroupMask: bits 1..64
    {39, 0, 1, 0},       // RadioMaintain
    {40, 0, 60, 0},      // IsaSirenTime (255 = endless besides)
    {41, 0, 1, 0},       // IsaOpMode
    {42, 0, 15, 0},      // CommonSirenMask
    {43, 0, 1, 1},       // Check1On
    {44, 1, 100, 5},     // Text1Value
    {47, 1, 99, 0},      // RadioWatchdog
    {48, 0, 15, 0},      // MuxCount
    {49, 0, 7, 0},       // MuxDelay
    {50, 0, 7, 0},       // TimeOnBusGroup
    {51, 1, 32, 1},      // DeviceNumber
    {52, 0, 4, 0},       // CounterMode
    {53, 0, 1, 0},       // DialInPasswordOn
    {54, 0, 1, 0},       // DialInRestricted
    {55, 0, 30, 1},      // SmsResponseTime
    {56, 0, 1, 0},       // MainOption0
    {58, 1, 128, 0},     // CounterValue
    {59, 0, 1, 0},       // StoreStateOnPowerFail
    {60, 0, 59, 0},      // RestoreInterval
    {62, 0, 1, 0},       // B1Reset
};

TEST(GeneralSettingsLimits, EveryByteHasItsPinnedRangeAndDefault) {
  for (const Pinned& pinned : kPinned) {
    const gs::Limit* limit = gs::findLimit(pinned.byte);
    ASSERT_NE(limit, nullptr) << "byte " << pinned.byte << " has no limits";
    EXPECT_EQ(limit->min, pinned.min) << "byte " << pinned.byte;
    EXPECT_EQ(limit->max, pinned.max) << "byte " << pinned.byte;
    EXPECT_EQ(limit->def, pinned.def) << "byte " << pinned.byte;
  }
}

TEST(GeneralSettingsLimits, NoOtherByteHasLimits) {
  std::set<int> pinned;
  for (const Pinned& p : kPinned) {
    pinned.insert(p.byte);
  }
  for (const gs::Limit& limit : gs::kLimits) {
    EXPECT_TRUE(pinned.count(limit.byte)) << "byte " << limit.byte << " is not a one-byte setting";
  }
}

TEST(GeneralSettingsLimits, ANewProjectHoldsThePinnedDefaultsAndZeroElsewhere) {
  const auto project = test::newProject();
  std::set<int> pinned;
  for (const Pinned& p : kPinned) {
    EXPECT_EQ(project->GeneralSettings[p.byte], p.def) << "byte " << p.byte;
    pinned.insert(p.byte);
  }
  for (int byte = 0; byte < gs::kMeaningfulBytes; ++byte) {
    const bool stamp = byte >= gs::ProgStamp && byte <= gs::StampSecond;
    if (!stamp && !pinned.count(byte)) {
      EXPECT_EQ(project->GeneralSettings[byte], 0) << "byte " << byte;
    }
  }
}

}  // namespace
}  // namespace hvx
