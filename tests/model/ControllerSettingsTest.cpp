/*
 * Checks the controller's general-settings logic against projects built by newProject. Each test
 * writes raw bytes into GeneralSettings and calls one model function: a page repair, the
 * radio-group check, a text formatter, the turnaround entry, the phone-number check or the RS485
 * master switch. It then compares the bytes, the returned values and the Modified flag.
 * Table-driven tests build a new project for every row so no row sees another row's bytes. Calls
 * that can hand channels back report that through ReservationResult, whose selection, beep, stored
 * and edited values the RS485 tests read.
 */
#include "model/ControllerSettings.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "support/NewProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hvx {
namespace {

using test::newProject;

// A page build's repairs: each row stores one byte, runs the page's repair
// and expects the byte after it; no repair sets Modified.
TEST(PageRepairs, RepairOnlyWhatIsOutOfRangeAndLeaveModified) {
  // One row: page only labels failures, repair is the page function under test, byte indexes
  // GeneralSettings, stored is written before the repair and after is what must be read back.
  struct Case {
    const char* page;
    std::function<void(Project&)> repair;
    int byte;
    int stored;
    int after;
  };
  // Rows pair an out-of-range value with its repaired one and an in-range value that must survive,
  // e.g. LastChannel 0 becomes 127 while 15 stays 15, and MainOption2 255 becomes 1.
  const Case cases[] = {
      {"main", repairMainSetupPage, gs::LastChannel, 0, 127},
      {"main", repairMainSetupPage, gs::LastChannel, 15, 15},
      {"main", repairMainSetupPage, gs::MainOption1, 5, 1},
      {"main", repairMainSetupPage, gs::MainOption0, 0, 0},
      {"main", repairMainSetupPage, gs::MainOption2, 255, 1},
      {"main", repairMainSetupPage, gs::MainOption3, 2, 1},
      {"main", repairMainSetupPage, gs::StoreStateOnPowerFail, 9, 1},
      {"main", repairMainSetupPage, gs::RestoreInterval, 7, 7},
      {"advanced", repairAdvancedPage, gs::CounterMode, 7, 0},
      {"advanced", repairAdvancedPage, gs::CounterMode, 4, 4},
      {"advanced", repairAdvancedPage, gs::CounterValue, 0, 128},
      {"advanced", repairAdvancedPage, gs::CounterValue, 5, 5},
      {"advanced", repairAdvancedPage, gs::MuxDelay, 8, 0},
      {"advanced", repairAdvancedPage, gs::MuxDelay, 7, 7},
      {"advanced", repairAdvancedPage, gs::B1Reset, 3, 1},
      {"advanced", repairAdvancedPage, gs::MuxCount, 20, 20},  // no entry, nothing stored
      {"communication", repairComSetupPage, gs::Text1Value, 0, 1},
      {"communication", repairComSetupPage, gs::Text1Value, 100, 100},
      {"communication", repairComSetupPage, gs::Check1On, 3, 1},
      {"communication", repairComSetupPage, gs::RadioSubstations, 0x60, 1},
      {"communication", repairComSetupPage, gs::RadioSubstations, 0x65, 0x65},
      {"communication", repairComSetupPage, gs::RadioWatchdog, 0, 1},
      {"communication", repairComSetupPage, gs::RadioMaintain, 5, 5},
      {"communication", repairComSetupPage, gs::DeviceNumber, 0, 0},
      {"SMS", repairSmsPage, gs::DialInPasswordOn, 4, 1},
      {"SMS", repairSmsPage, gs::DialInRestricted, 2, 1},
      {"SMS", repairSmsPage, gs::DialOutMethod, 2, 1},
      {"SMS", repairSmsPage, gs::EraseSim, 9, 1},
      {"SMS", repairSmsPage, gs::SmsResponseTime, 0, 0},
  };
  // A fresh project per row keeps each repair independent of the byte the previous row stored.
  for (const Case& c : cases) {
    auto project = newProject();
    // The stored value is narrowed to uint8_t, so rows such as 255 or 0x65 fit one byte.
    project->GeneralSettings[c.byte] = static_cast<uint8_t>(c.stored);
    c.repair(*project);
    EXPECT_EQ(project->GeneralSettings[c.byte], c.after)
        << c.page << " byte " << c.byte << " from " << c.stored;
    // The repair must not mark the project, even in rows where it changed a byte.
    EXPECT_FALSE(project->Modified) << c.page;
  }
}

// With a counter mode the repair clears the mask bits the counter takes and the top bit: mode 1
// turns 0x7F into 0x3F and 0x85 into 0x05, mode 3 turns 0x7F into 0x1F, while modes 0 and 9 leave
// the mask as stored.
TEST(PageRepairs, CounterRangeTakesItsGroupsOutOfTheMask) {
  // counterMode and mask are written before repairComSetupPage runs; after is the RadioGroupMask
  // expected afterwards.
  struct Case {
    int counterMode;
    int mask;
    int after;
  };
  // Without a counter the byte is left as stored, its top bit included.
  const Case cases[] = {{0, 0x7F, 0x7F}, {1, 0x7F, 0x3F}, {2, 0x40, 0},    {3, 0x7F, 0x1F}, {4, 0x60, 0},
                        {9, 0x7F, 0x7F}, {0, 0x85, 0x85}, {9, 0xFF, 0xFF}, {1, 0x85, 0x05}};
  for (const Case& c : cases) {
    auto project = newProject();
    project->GeneralSettings[gs::CounterMode] = static_cast<uint8_t>(c.counterMode);
    project->GeneralSettings[gs::RadioGroupMask] = static_cast<uint8_t>(c.mask);
    repairComSetupPage(*project);
    EXPECT_EQ(project->GeneralSettings[gs::RadioGroupMask], c.after) << "counter mode " << c.counterMode;
  }
}

// A group box is enabled only with a non-zero MuxCount and a bit the counter mode does not claim:
// with mode 3, bits 64 and 32 are off and 16 and 1 on; switching to mode 1 gives bit 32 back.
TEST(RadioGroupBoxes, EnabledWithAMultiplexerAndOutsideTheCounter) {
  auto project = newProject();
  auto& g = project->GeneralSettings;
  g[gs::CounterMode] = 3;
  g[gs::MuxCount] = 0;
  // Walks the seven group bits 1, 2, 4, 8, 16, 32 and 64.
  for (int bit = 1; bit <= 64; bit *= 2) {
    EXPECT_FALSE(radioGroupBoxEnabled(*project, bit)) << "no multiplexer, bit " << bit;
  }
  g[gs::MuxCount] = 1;
  EXPECT_FALSE(radioGroupBoxEnabled(*project, 64));
  EXPECT_FALSE(radioGroupBoxEnabled(*project, 32));
  EXPECT_TRUE(radioGroupBoxEnabled(*project, 16));
  EXPECT_TRUE(radioGroupBoxEnabled(*project, 1));
  g[gs::CounterMode] = 1;
  EXPECT_TRUE(radioGroupBoxEnabled(*project, 32));
}

// deviceNumberText shows 0 as 32 and pads single digits with a zero; radioSubstationsText shows
// 0x65 as 5 and puts a space in front of both short and two-digit numbers.
TEST(ShownBytes, DeviceNumberSubstationsAndTurnaround) {
  EXPECT_EQ(deviceNumberText(0), "32");
  EXPECT_EQ(deviceNumberText(32), "32");
  EXPECT_EQ(deviceNumberText(5), "05");
  EXPECT_EQ(radioSubstationsText(0x65), " 5");
  EXPECT_EQ(radioSubstationsText(31), " 31");

  auto project = newProject();
  // A new project's turnaround reads 100.
  EXPECT_EQ(radioTurnaround(*project), 100);
  // The turnaround is low + 256 × high: 0xE8 (232) + 3 × 256 = 1000.
  project->GeneralSettings[gs::RadioTurnaroundLow] = 0xE8;
  project->GeneralSettings[gs::RadioTurnaroundHigh] = 3;
  EXPECT_EQ(radioTurnaround(*project), 1000);
  // A high byte of 128 or more is read as it is stored, never negative.
  project->GeneralSettings[gs::RadioTurnaroundLow] = 0;
  project->GeneralSettings[gs::RadioTurnaroundHigh] = 200;
  EXPECT_EQ(radioTurnaround(*project), 51200);
}

// Each digit shifts into the value, the first one after focus replacing it; a result above 1000
// starts again from that digit. So 100 with 1, 0, 0, 0 reaches 1000, a fifth digit 5 gives 5, and
// 1, 2, 0, 0 passes 1000 on its last 0 and gives 0.
TEST(TurnaroundEntry, DigitsShiftInAndAResultAbove1000StartsAgain) {
  struct Case {
    std::string typed;  // the first digit comes right after the box got the focus
    int start;
    int value;
  };
  const Case cases[] = {
      {"1000", 100, 1000}, {"10005", 100, 5}, {"1200", 100, 0},
      {"7", 1000, 7},      {"25", 51200, 25}, {"", 51200, 51200},
  };
  for (const Case& c : cases) {
    int value = c.start;
    bool first = true;
    for (char digit : c.typed) {
      // digit - '0' turns the character into 0..9; first is true only for the first character
      // typed.
      value = turnaroundEntry(value, digit - '0', first);
      first = false;
    }
    EXPECT_EQ(value, c.value) << c.typed;
  }
  auto project = newProject();
  // storeRadioTurnaround splits the value back into the two bytes radioTurnaround reads, 1000 into
  // 0xE8 and 3.
  storeRadioTurnaround(*project, 1000);
  EXPECT_EQ(project->GeneralSettings[gs::RadioTurnaroundLow], 0xE8);
  EXPECT_EQ(project->GeneralSettings[gs::RadioTurnaroundHigh], 3);
}

// Accepted numbers are empty or an optional single leading + followed only by digits; spaces,
// separators, exponent or hex forms and a lone, doubled or trailing + are refused.
TEST(PhoneNumbers, EmptyOrAnOptionalPlusAndDigits) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},     {"0045123", true}, {"+4512", true}, {"12-34", false}, {"1.5", false},
      {"1,5", false}, {"1e5", false},    {"&H1F", false}, {" 12", false},   {"12 ", false},
      {"+", false},   {"++45", false},   {"45+", false},
  };
  for (const auto& [number, valid] : cases) {
    // fromUtf8 turns each C string into the QString the check takes.
    EXPECT_EQ(isValidPhoneNumber(QString::fromUtf8(number)), valid) << '"' << number << '"';
  }
}

// Ticking the master box while COM2 is a radio substation beeps, switches COM2 to Modbus RTU, sets
// DeviceNumber to 0 and, through the reservation rule, gives channels 0..63 back as Basic1.
TEST(Rs485Master, TickingLeavesTheSubstationThroughTheReservationRule) {
  auto project = newProject();
  auto& g = project->GeneralSettings;
  g[gs::LastChannel] = 63;
  // The substation is chosen through chooseCom2Function, whose callback confirms with true, so
  // channels carry the substation type that setRs485Master must give back.
  chooseCom2Function(*project, gs::Com2RadioSubstation, [] { return true; });
  // Modified is cleared so the setup's own marking does not mix with the call under test.
  project->Modified = false;

  const ReservationResult result = setRs485Master(*project, true);
  EXPECT_TRUE(result.beep);
  EXPECT_EQ(result.selection, gs::Com2ModbusRtu);
  EXPECT_EQ(g[gs::DeviceNumber], 0);
  EXPECT_EQ(g[gs::Com2Function], gs::Com2ModbusRtu);
  EXPECT_TRUE(result.edited()) << "the reservation rule gave channels back";
  for (int ch = 0; ch <= 63; ++ch) {
    EXPECT_EQ(project->funcType(ch), Basic1) << "channel " << ch;
  }
}

// Without a substation on COM2 the tick neither beeps nor changes the COM2 selection, and
// DeviceNumber reads 0.
TEST(Rs485Master, TickingWithoutASubstationIsQuiet) {
  auto project = newProject();
  project->GeneralSettings[gs::Com2Function] = gs::Com2RadioCentral;
  const ReservationResult result = setRs485Master(*project, true);
  EXPECT_FALSE(result.beep);
  EXPECT_EQ(result.selection, gs::Com2RadioCentral);
  EXPECT_EQ(project->GeneralSettings[gs::DeviceNumber], 0);
}

// Clearing the box turns the master numbers 0 and 32 into slave number 1 and keeps 5 and 31 as
// they are.
TEST(Rs485Master, ClearingMakesAMasterNumberASlaveOne) {
  const std::pair<int, int> cases[] = {{0, 1}, {32, 1}, {5, 5}, {31, 31}};
  for (const auto& [stored, after] : cases) {
    auto project = newProject();
    project->GeneralSettings[gs::DeviceNumber] = static_cast<uint8_t>(stored);
    setRs485Master(*project, false);
    EXPECT_EQ(project->GeneralSettings[gs::DeviceNumber], after) << "from " << stored;
    // The page marks every click through the editor (settings/CommPagesTest).
    EXPECT_FALSE(project->Modified);
  }
}

// A typed device number: only a step from a slave number to 32 takes the
// master role, and only a substation is given up for it.
TEST(Rs485Master, TypedNumberThirtyTwoTakesTheMasterRole) {
  // before is the number held before typing and now the typed one already in DeviceNumber; master,
  // beep and com2After are the expected stored flag, beep flag and COM2 selection.
  struct Case {
    int before;
    int now;
    int com2;
    bool master;
    bool beep;
    int com2After;
  };
  const Case cases[] = {
      {3, 32, gs::Com2RadioSubstation, true, true, gs::Com2ModbusRtu},
      {3, 32, gs::Com2RadioCentral, true, false, gs::Com2RadioCentral},
      {3, 31, gs::Com2RadioSubstation, false, false, gs::Com2RadioSubstation},
      {32, 32, gs::Com2ModbusRtu, false, false, gs::Com2ModbusRtu},
  };
  for (const Case& c : cases) {
    auto project = newProject();
    auto& g = project->GeneralSettings;
    g[gs::LastChannel] = 31;
    // Only a substation is chosen through chooseCom2Function, so that channel 0 carries
    // RadioSubstation; the other selections are written straight into the byte.
    if (c.com2 == gs::Com2RadioSubstation) {
      chooseCom2Function(*project, gs::Com2RadioSubstation, [] { return true; });
    } else {
      g[gs::Com2Function] = static_cast<uint8_t>(c.com2);
    }
    g[gs::DeviceNumber] = static_cast<uint8_t>(c.now);
    // deviceNumberTyped compares the earlier number with the one already stored, so only a step
    // from a slave number to 32 counts.
    const ReservationResult result = deviceNumberTyped(*project, static_cast<uint8_t>(c.before));
    const std::string where = std::to_string(c.before) + " -> " + std::to_string(c.now);
    EXPECT_EQ(result.stored, c.master) << where;
    EXPECT_EQ(result.beep, c.beep) << where;
    EXPECT_EQ(g[gs::DeviceNumber], c.now) << where << ": the typed number stays";
    EXPECT_EQ(g[gs::Com2Function], c.com2After) << where;
    EXPECT_EQ(result.selection, c.com2After) << where;
    // Channel 0 keeps RadioSubstation only while COM2 stays a substation; otherwise it reads
    // Basic1.
    EXPECT_EQ(project->funcType(0), c.com2After == gs::Com2RadioSubstation ? RadioSubstation : Basic1)
        << where;
  }
}

}  // namespace
}  // namespace hvx
