
/*
 * Checks the channel editors' model functions against projects built by newProject. It covers the
 * master matrix, where clicks and keys move a target between Off, On and X through two plane bits
 * in the master's block. It also covers the roller-master matrix, the shared arrow-key cursor,
 * roller reverse-time entry and the limit boxes of analogue channels. Each function takes the
 * project and the edited channel explicitly, so tests set function types and LastChannel, call,
 * then compare returned outcomes with raw record bytes. Several tests require Project::Modified to
 * stay false, leaving that flag to the calling editor.
 */
#include "model/ChannelEditors.h"
#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "support/NewProject.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hvx {
namespace {

using test::newProject;

// Sets the LastChannel byte, so 127 gives 128 channels and 15 gives 16; grid sizes and the
// reverse-time divisor follow this byte.
std::unique_ptr<Project> newProjectOf(int lastChannel) {
  auto project = newProject();
  project->GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(lastChannel);
  return project;
}

// --- Master matrix -------------------------------------------------------------------

TEST(MasterMatrix, ClickTableByMode) {
  struct Case {
    int mode;
    int state;
    int next;
  };
  const Case cases[] = {
      {7, 0, 0},  {7, 1, 2},  {7, 2, 3},  {7, 3, 1},   // Off, On, X, Off ...
      {12, 0, 0}, {12, 1, 3}, {12, 2, 3}, {12, 3, 2},  // Off to X, then X and On
      {8, 1, 1},  {8, 3, 3},                           // other modes keep the state
  };
  // Mode 7 cycles 1 to 2 to 3 and back to 1, and mode 12 sends 1 and 2 to 3 and 3 to 2; state 0
  // stays 0 in each listed mode.
  for (const Case& c : cases) {
    EXPECT_EQ(masterClickState(c.mode, c.state), c.next) << c.mode << " " << c.state;
  }
}

// The plane bits of target n in channel ch's block: (plane A, plane B).
std::pair<bool, bool> planes(const Project& p, int ch, int n) {
  // Target n's bit sits in byte n / 8 past each plane's start, under planeMask(n); for target 1
  // that is offset 0, mask 64.
  const uint8_t mask = field::Block::planeMask(n);
  return {(p.ChannelBlock[ch][field::Block::PlaneA + n / 8] & mask) != 0,
          (p.ChannelBlock[ch][field::Block::PlaneB + n / 8] & mask) != 0};
}

TEST(MasterMatrix, ClicksWriteThePlanesOfTheGivenChannelNotCurChannel) {
  auto p = newProject();
  const int master = 7;
  p->ChannelParams[master][field::FuncType] = Master;
  p->CurChannel = 20;  // the main window moved on; the page still edits channel 7
  // Target 1 starts Off (plane B set, plane A clear).
  PutMasterOf(*p, master, 1, 1);
  // Off is plane B alone, On is both planes and X is neither, so clicks from Off give 2 (both
  // set), 3 (both clear), then 1 again.
  const std::vector<std::pair<int, std::pair<bool, bool>>> expected = {
      {2, {true, true}}, {3, {false, false}}, {1, {false, true}}};
  for (const auto& [state, bits] : expected) {
    EXPECT_EQ(masterMatrixClick(*p, master, Master, 1), state);
    EXPECT_EQ(planes(*p, master, 1), bits) << state;
  }
  // Channel 20 was CurChannel throughout, yet its block still equals a default BlockRecord.
  EXPECT_EQ(p->ChannelBlock[20], BlockRecord{});
  // Mode 12: Off becomes X, X becomes On.
  EXPECT_EQ(masterMatrixClick(*p, master, Intruder_Siren, 1), 3);
  EXPECT_EQ(masterMatrixClick(*p, master, Intruder_Siren, 1), 2);
  // A master cannot be a target: its cell stays 0 and its bits untouched.
  p->ChannelParams[9][field::FuncType] = Intruder_ActiveDetector;
  const BlockRecord before = p->ChannelBlock[master];
  EXPECT_EQ(masterMatrixClick(*p, master, Master, 9), 0);
  EXPECT_EQ(p->ChannelBlock[master], before);
}

// last is the LastChannel byte, cell the cursor before the key, and cellAfter the cursor returned.
struct MasterKeyCase {
  std::string name;
  int last;
  int mode;
  int cell;
  int key;
  int cellAfter;
  int beeps;
  bool modified;
  int stateAfter;  // of the cell the key acted on; -1: not checked
};

class MasterMatrixKeys : public ::testing::TestWithParam<MasterKeyCase> {};

TEST_P(MasterMatrixKeys, MoveSetAndBeep) {
  const MasterKeyCase& c = GetParam();
  auto p = newProjectOf(c.last);
  p->ChannelParams[7][field::FuncType] = Master;
  p->ChannelParams[15][field::FuncType] = Intruder_PassiveDetector;  // cannot be driven
  p->ChannelParams[127][field::FuncType] = Intruder_PassiveDetector;
  PutMasterOf(*p, 7, 3, 2);  // target A4 on
  // Cell 3 is target A4 in state 2; a drivable target never set reads 3, as the OtherKeysDoNothing
  // row shows for cell 4, while the detector cells 15 and 127 read 0.
  const MatrixKeyOutcome out = masterMatrixKey(*p, 7, c.mode, c.cell, c.key);
  EXPECT_EQ(out.cell, c.cellAfter);
  EXPECT_EQ(out.beeps, c.beeps);
  EXPECT_EQ(out.modified, c.modified);
  // The state is read at the starting cell, because a setting key acts there and then steps the
  // cursor right.
  if (c.stateAfter >= 0) {
    EXPECT_EQ(GetMaster(*p, c.cell, 7), c.stateAfter);
  }
}

// A key on a cell that cannot be a target beeps once and still moves right. A refused key on the
// last cell beeps twice and stays put, with 16 channels and with 128.
INSTANTIATE_TEST_SUITE_P(
    Table, MasterMatrixKeys,
    ::testing::Values(MasterKeyCase{"ZeroSetsOffAndStepsRight", 127, 7, 3, 48, 4, 0, true, 1},
                      MasterKeyCase{"KeypadOneSetsOn", 127, 7, 2, 97, 3, 0, true, 2},
                      MasterKeyCase{"XSetsNotDriven", 127, 7, 3, 88, 4, 0, true, 3},
                      MasterKeyCase{"ZeroInMode12OnlyMoves", 127, 12, 3, 48, 4, 0, false, 2},
                      MasterKeyCase{"OneInMode12SetsOn", 127, 12, 5, 49, 6, 0, true, 2},
                      MasterKeyCase{"XOnAnIntruderDetectorBeepsAndMoves", 127, 7, 15, 88, 16, 1, false, 0},
                      MasterKeyCase{"RefusedValueAtTheLastCellBeepsTwice", 15, 7, 15, 88, 15, 2, false, 0},
                      MasterKeyCase{"RefusedAtLastOf128BeepsTwice", 127, 12, 127, 49, 127, 2, false, 0},
                      MasterKeyCase{"OneBeforeTheLastCellStepsOnto", 15, 7, 14, 49, 15, 0, true, 2},
                      MasterKeyCase{"OtherKeysDoNothing", 127, 7, 4, 65, 4, 0, false, 3}),
    [](const ::testing::TestParamInfo<MasterKeyCase>& info) { return info.param.name; });

TEST(MasterMatrix, EnterIsReportedAndChangesNothing) {
  auto p = newProject();
  const MatrixKeyOutcome out = masterMatrixKey(*p, 7, Master, 4, 13);
  EXPECT_TRUE(out.enter);
  EXPECT_EQ(out.cell, 4);
  EXPECT_EQ(out.beeps, 0);
}

// --- Roller-master matrix ---------------------------------------------------------------

// (Where its last row starts, the cursor table above shows.)
TEST(RollerMatrix, LastCellFollowsTheChannelCount) {
  // One cell per pair of channels: 128 channels give last cell 63, 16 give 7.
  EXPECT_EQ(rollerLastCell(127), 63);
  EXPECT_EQ(rollerLastCell(15), 7);
}

TEST(RollerMatrix, ClickTogglesARollerBlindPair) {
  auto p = newProject();
  const int rm = 42;
  p->ChannelParams[4][field::FuncType] = RollerBlind;
  // Channel 4 makes cell 2 (channels 4 and 5) a roller pair; state 3 sets 0x0C in byte 0, the bits
  // of slaveMask(2) in slaveByte(2).
  RollerClickOutcome out = rollerMatrixClick(*p, rm, 2);
  EXPECT_TRUE(out.changed);
  EXPECT_EQ(out.state, 3);
  EXPECT_EQ(p->ChannelBlock[rm][0], 0x0C);
  out = rollerMatrixClick(*p, rm, 2);
  EXPECT_TRUE(out.changed);
  EXPECT_EQ(out.state, 0);
  EXPECT_EQ(p->ChannelBlock[rm][0], 0x00);
  // Channel 6 holds no roller blind: nothing changes.
  out = rollerMatrixClick(*p, rm, 3);
  EXPECT_FALSE(out.changed);
  EXPECT_EQ(out.state, -1);
  EXPECT_EQ(p->ChannelBlock[rm][0], 0x00);
}

struct RollerKeyCase {
  std::string name;
  int last;
  int cell;
  int key;
  int cellAfter;
  int beeps;
  bool modified;
};

class RollerMatrixKeys : public ::testing::TestWithParam<RollerKeyCase> {};

TEST_P(RollerMatrixKeys, MoveSetAndBeep) {
  const RollerKeyCase& c = GetParam();
  auto p = newProjectOf(c.last);
  p->ChannelParams[4][field::FuncType] = RollerBlind;  // cell 2
  // Cell 3 has no roller blind, so key 49 there beeps and moves on; key 48 on cell 2 reports
  // modified although the cell was already 0.
  const MatrixKeyOutcome out = rollerMatrixKey(*p, 42, c.cell, c.key);
  EXPECT_EQ(out.cell, c.cellAfter);
  EXPECT_EQ(out.beeps, c.beeps);
  EXPECT_EQ(out.modified, c.modified);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RollerMatrixKeys,
    ::testing::Values(RollerKeyCase{"OneOnANonRollerBeepsAndMoves", 127, 3, 49, 4, 1, false},
                      RollerKeyCase{"ZeroOnAFreeRollerStillModifies", 127, 2, 48, 3, 0, true},
                      RollerKeyCase{"KeypadOneAddsAndMoves", 127, 2, 97, 3, 0, true}),
    [](const ::testing::TestParamInfo<RollerKeyCase>& info) { return info.param.name; });

// Key 49 gives state 3 and key 88 state 0, read back through GetRmSt.
TEST(RollerMatrix, OneAddsAndXRemoves) {
  auto p = newProject();
  p->ChannelParams[4][field::FuncType] = RollerBlind;
  rollerMatrixKey(*p, 42, 2, 49);
  EXPECT_EQ(GetRmSt(*p, 42, 2), 3);
  rollerMatrixKey(*p, 42, 2, 88);
  EXPECT_EQ(GetRmSt(*p, 42, 2), 0);
}

// --- The cursor of both matrices -------------------------------------------------------

// The arrows on a grid of `cells` cells in rows of `columns`: the master
// matrix (8 columns, a cell per channel) and the roller-master matrix (4
// columns, a cell per pair of channels), with 128 and with 16 channels. At
// every edge the cursor stays and the editor beeps. Both grids beep on Down
// from the first cell of their last row on.
struct CursorCase {
  int columns;
  int cells;
  int key;
  int from;
  int to;
  bool beep;
};

constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;

// Right from 7 lands on 8, so Left and Right run through cells across rows, while Up and Down step
// a whole row: 9 to 1, 119 to 127, 59 to 63.
const CursorCase kCursorCases[] = {
    // Master matrix, 128 channels.
    {8, 128, kUp, 5, 5, true},
    {8, 128, kUp, 9, 1, false},
    {8, 128, kDown, 119, 127, false},
    {8, 128, kDown, 120, 120, true},
    {8, 128, kDown, 127, 127, true},
    {8, 128, kLeft, 0, 0, true},
    {8, 128, kLeft, 1, 0, false},
    {8, 128, kRight, 126, 127, false},
    {8, 128, kRight, 127, 127, true},
    {8, 128, kRight, 7, 8, false},  // on to the next row
    // Master matrix, 16 channels.
    {8, 16, kDown, 3, 11, false},
    {8, 16, kDown, 7, 15, false},
    {8, 16, kDown, 8, 8, true},
    {8, 16, kRight, 15, 15, true},
    // Roller-master matrix, 128 channels.
    {4, 64, kRight, 62, 63, false},
    {4, 64, kRight, 63, 63, true},
    {4, 64, kDown, 59, 63, false},
    {4, 64, kDown, 60, 60, true},
    {4, 64, kUp, 3, 3, true},
    {4, 64, kUp, 4, 0, false},
    {4, 64, kLeft, 0, 0, true},
    // Roller-master matrix, 16 channels.
    {4, 8, kDown, 3, 7, false},
    {4, 8, kDown, 4, 4, true},
    {4, 8, kRight, 7, 7, true},
    // A key that is no arrow leaves the cursor alone.
    {8, 128, 'A', 4, 4, false},
    {4, 64, 'A', 4, 4, false},
};

TEST(MatrixCursor, BothGridsStopAtTheirEdges) {
  for (const CursorCase& c : kCursorCases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.cells << " cells, key " << c.key
                                    << " from " << c.from);
    // The grid's own editor, on a project whose channel count gives it its cells.
    const int lastChannel = c.columns == 8 ? c.cells - 1 : 2 * c.cells - 1;
    auto p = newProjectOf(lastChannel);
    // No target is set here, so every outcome must be unmodified; only cursor and beep come from
    // the table.
    const MatrixKeyOutcome out = c.columns == 8 ? masterMatrixKey(*p, 7, Master, c.from, c.key)
                                                : rollerMatrixKey(*p, 42, c.from, c.key);
    EXPECT_EQ(out.cell, c.to);
    EXPECT_EQ(out.beeps, c.beep ? 1 : 0);
    EXPECT_FALSE(out.modified);
    // The cursor routine both editors move by.
    const CursorMove move = moveMatrixCursor(c.columns, c.cells, c.key, c.from);
    EXPECT_EQ(move.cell, c.to);
    EXPECT_EQ(move.beep, c.beep);
  }
}

// --- Roller timings ------------------------------------------------------------------------

TEST(ReverseTime, DivisorFollowsTheChannelCount) {
  // 131 with 128 channels and 21 with 16; the scaled byte below is the time divided by it.
  EXPECT_EQ(reverseTimeDivisor(127), 131);
  EXPECT_EQ(reverseTimeDivisor(15), 21);
}

TEST(ReverseTime, DigitSequences) {
  struct Case {
    std::vector<int> digits;
    std::vector<int> values;
  };
  const Case cases[] = {
      {{1, 5, 0, 0, 0}, {1, 15, 150, 1500, 0}},  // 5000 is above 2000: the digit alone
      {{1, 0, 0, 0, 5}, {1, 10, 100, 1000, 5}},  // (1000 Mod 1000) x 10 + 5
      {{2, 0, 0, 0}, {2, 20, 200, 2000}},
      {{2, 0, 0, 1}, {2, 20, 200, 1}},
  };
  for (const Case& c : cases) {
    bool first = true;
    // The 999 is discarded: with first set, the first digit replaces the value and clears first.
    int value = 999;
    for (std::size_t i = 0; i < c.digits.size(); ++i) {
      // The rows agree with this rule: take value × 10 + digit if at most 2000, else (value mod
      // 1000) × 10 + digit if that fits, else the digit alone. So 200 then 0 gives 2000, and 1500
      // then 0 gives 0.
      value = reverseTimeAfterDigit(first, value, c.digits[i]);
      EXPECT_EQ(value, c.values[i]) << i;
      EXPECT_FALSE(first);
    }
  }
}

TEST(ReverseTime, LeavingAtFiveStores500AndTheScaledTime) {
  auto p = newProject();
  const int ch = 40;
  p->ChannelParams[ch][field::FuncType] = RollerBlind;
  // 5 is below 500, so leaving writes 500 as high 1, low 244 (1 × 256 + 244), scaled 500 / 131 = 3
  // in integer division, without marking Modified.
  storeReverseTime(*p, ch, 5);
  EXPECT_EQ(leaveReverseTime(*p, ch), 500);
  EXPECT_EQ(p->ChannelParams[ch][field::Roller::ReverseTimeHigh], 1);
  EXPECT_EQ(p->ChannelParams[ch][field::Roller::ReverseTimeLow], 244);
  EXPECT_EQ(p->ChannelParams[ch][field::Roller::ReverseTimeScaled], 3);
  EXPECT_FALSE(p->Modified);
}

TEST(ReverseTime, SixteenChannelsScale2000To95AndATimeInRangeKeepsItsBytes) {
  auto p = newProjectOf(15);
  const int ch = 4;
  p->ChannelParams[ch][field::FuncType] = RollerBlind;
  p->ChannelParams[ch][field::Roller::ReverseTimeHigh] = 0x80 | 7;  // bit 7 is not part of the time
  p->ChannelParams[ch][field::Roller::ReverseTimeLow] = 208;
  // 7 × 256 + 208 = 2000 is in range, so both bytes stay, bit 7 included; scaled is 2000 / 21 =
  // 95.
  EXPECT_EQ(leaveReverseTime(*p, ch), 2000);
  EXPECT_EQ(p->ChannelParams[ch][field::Roller::ReverseTimeHigh], 0x80 | 7) << "leaving is no edit";
  EXPECT_EQ(p->ChannelParams[ch][field::Roller::ReverseTimeScaled], 95);
}

TEST(ReverseTime, LeavingOnAnotherTypeChangesNothing) {
  auto p = newProject();
  const int ch = 42;
  p->ChannelParams[ch][field::FuncType] = RollerMaster;
  const ChannelRecord before = p->ChannelParams[ch];
  // On a roller master leaving returns no value and writes nothing.
  EXPECT_EQ(leaveReverseTime(*p, ch), std::nullopt);
  EXPECT_EQ(p->ChannelParams[ch], before);
}

// --- Limits of the analogue channels -------------------------------------------------------

struct LimitCase {
  std::string name;
  int type;
  // Per the row names, boxes 0 and 2 are first boxes and 1 and 3 second boxes.
  int index;
  QString text;
  LimitEntry result;
  QString stored;  // Byte3toStr of the box's elements afterwards
};

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, BoundsIncludedAndRepairedByTheBoxKind) {
  const LimitCase& c = GetParam();
  auto p = newProject();
  const int ch = 50;
  p->ChannelParams[ch][field::FuncType] = c.type;
  Num_3Bytes(*p, ch, -300, field::Vantrel::RangeMin);  // -30.0 .. 60.0
  Num_3Bytes(*p, ch, 600, field::Vantrel::RangeMax);
  // Every box starts at 123, read back as 12.3, so a refused entry visibly stores nothing.
  for (int i = 0; i < 4; ++i) {
    Num_3Bytes(*p, ch, 123, limitElement(i));
  }
  // A repaired value is the minimum in a first box and the maximum in a second box, whichever side
  // it left the range.
  EXPECT_EQ(enterLimit(*p, ch, c.index, c.text).entry, c.result);
  EXPECT_EQ(Byte3toStr(*p, ch, limitElement(c.index)), c.stored);
}

// A comma counts as the decimal point and "1.000,5" is no number. The lux meter ignores the stored
// -30.0..60.0: it accepts 100000 and repairs 0 to 0.1.
INSTANTIATE_TEST_SUITE_P(
    Table, Limits,
    ::testing::Values(
        LimitCase{"InsideTheRange", Vantrel_TempMeter, 0, "12,5", LimitEntry::Accepted, "12.5"},
        LimitCase{"TheMinimumItself", Vantrel_TempMeter, 1, "-30", LimitEntry::Accepted, "-30.0"},
        LimitCase{"TheMaximumItself", Vantrel_TempMeter, 2, "60.0", LimitEntry::Accepted, "60.0"},
        LimitCase{"AboveInAFirstBoxGivesTheMinimum", Vantrel_TempMeter, 0, "61", LimitEntry::Repaired,
                  "-30.0"},
        LimitCase{"BelowInASecondBoxGivesTheMaximum", Vantrel_TempMeter, 3, "-31", LimitEntry::Repaired,
                  "60.0"},
        LimitCase{"AboveInASecondBoxGivesTheMaximum", Vantrel_TempMeter, 1, "1000", LimitEntry::Repaired,
                  "60.0"},
        LimitCase{"BelowInAFirstBoxGivesTheMinimum", Vantrel_TempMeter, 2, "-40", LimitEntry::Repaired,
                  "-30.0"},
        LimitCase{"NotANumberStoresNothing", Vantrel_TempMeter, 0, "1.000,5", LimitEntry::NotANumber, "12.3"},
        LimitCase{"TooLargeForThreeBytesIsOutOfBounds", Vantrel_TempMeter, 1, "9999999", LimitEntry::Repaired,
                  "60.0"},
        LimitCase{"LuxMeterTakesItsFixedRange", Vantrel_LuxMeter, 1, "100000", LimitEntry::Accepted,
                  "100000.0"},
        LimitCase{"LuxMeterBelowItsRange", Vantrel_LuxMeter, 0, "0", LimitEntry::Repaired, "0.1"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// The entry reports a change only when a byte changes; marking the project
// is the editor's.
TEST(Limits, AChangeOnlyWhenAByteChanges) {
  auto p = newProject();
  const int ch = 50;
  p->ChannelParams[ch][field::FuncType] = Vantrel_GeneralSensor;
  Num_3Bytes(*p, ch, 0, field::Vantrel::RangeMin);
  Num_3Bytes(*p, ch, 1000, field::Vantrel::RangeMax);
  Num_3Bytes(*p, ch, 50, limitElement(0));
  p->Modified = false;
  // 50 is stored and "5" yields the same bytes, so no change; "-1" repairs to the minimum 0, which
  // differs from the 51 then held.
  EXPECT_FALSE(enterLimit(*p, ch, 0, QStringLiteral("5")).changed);
  EXPECT_TRUE(enterLimit(*p, ch, 0, QStringLiteral("5.1")).changed);
  EXPECT_TRUE(enterLimit(*p, ch, 0, QStringLiteral("-1")).changed) << "repaired to the minimum";
  EXPECT_FALSE(enterLimit(*p, ch, 0, QStringLiteral("x")).changed);
  EXPECT_FALSE(p->Modified);
}

}  // namespace
}  // namespace hvx
