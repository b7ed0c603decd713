/*
 * Checks the reservation choices (counter mode, multiplexer count, time-on-bus group, channel
 * count, second-port function and radio-group boxes) against a fixture project whose typed
 * channels carry a marked record element. The first test is driven by a table of rows. Each row
 * runs its setup and its steps through runStep, then checks channel types, type backups,
 * GeneralSettings bytes, record marks, chosen elements, the last beep, the edited flag and how
 * many substation questions were asked. A second test runs every three-choice sequence and
 * compares each channel with a claim map it works out from the stored settings. The remaining
 * tests check that given-back channel references never turn into A1, what a result reports, how
 * the channel-count entry rounds and which channels each radio-group bit names.
 */
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "model/Project.h"
#include "model/Reservations.h"
#include "support/NewProject.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hvx {
namespace {

// A project with a roller pair on 10/11 and a few typed channels in the
// ranges the reservations claim, each carrying a record element of its own so
// that a whole-record claim shows. (No type's defaults touch that element.)
constexpr int kFixtureTypes[][2] = {
    // clang-format off
    {0, Master}, {2, Timer_NoPulse}, {10, RollerBlind}, {11, RollerBlind_Pair},
    {20, Timer_NoPulse}, {30, RealTime}, {45, Smoke_PassiveDetector}, {70, Intruder_PassiveDetector},
    {100, Motion}, {120, Water_PassiveDetector},
    // clang-format on
};
// Every listed fixture channel gets kMark in this element. A claim that replaces a record with the
// template leaves 0 here, while one that keeps the record leaves 77, so the rows can tell the two
// cases apart.
constexpr int kMarkElement = 6;
constexpr int kMark = 77;

// Linear search of kFixtureTypes. Any channel not listed is expected to be Basic1, and every
// kAsFixture comparison relies on that.
int fixtureType(int ch) {
  for (const auto& entry : kFixtureTypes) {
    if (entry[0] == ch) {
      return entry[1];
    }
  }
  return Basic1;
}

// Writes each listed type into element 0 and the mark into kMarkElement. It then copies element 0
// of all kChannels channels into ChannelTypeBackup, so that every backup starts equal to the
// channel's own type, which is what a freed channel returns to.
std::unique_ptr<Project> fixtureProject() {
  auto project = test::newProject();
  for (const auto& entry : kFixtureTypes) {
    project->ChannelParams[entry[0]][0] = entry[1];
    project->ChannelParams[entry[0]][kMarkElement] = kMark;
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    // The backup holds 16-bit values, hence the narrowing cast.
    project->ChannelTypeBackup[ch] = static_cast<int16_t>(project->ChannelParams[ch][0]);
  }
  return project;
}

// One value for each entry point runStep dispatches to. GroupOn and GroupOff both call
// setRadioGroup and differ only in the box state passed.
enum class Op { Counter, Mux, TimeOnBus, Count, Com2, GroupOn, GroupOff };

// One user action.
struct Step {
  Op op;
  int value;
  // Only Op::Com2 reads this. It is what the question callback returns when a substation is
  // chosen.
  bool confirm = true;  // answer to the substation question
};

// A type of -1 in a range means compare with fixtureType(ch) for each channel instead of with one
// fixed type.
constexpr int kAsFixture = -1;
struct TypeRange {
  int first;
  int last;
  int type;  // kAsFixture: the fixture's own type
};

// One table case. A field left at its default checks nothing (empty vectors, asked at -1), except
// beep and modified, which are always compared; most rows therefore expect an edit and no beep.
struct Row {
  std::string name{};
  // Runs on the fresh fixture. The test clears Modified afterwards so that only the steps' own
  // effect is judged.
  std::function<void(Project&)> setup{};  // before the steps; Modified is cleared after it
  std::vector<Step> steps{};
  std::vector<TypeRange> types{};
  std::vector<std::pair<int, int>> bytes{};  // GeneralSettings byte, value
  // Only the result of the last step is compared, so earlier beeps in a multi-step row go
  // unchecked.
  bool beep = false;                         // of the last step
  bool modified = true;
  // -1 skips the check. Otherwise it is compared with the count runStep keeps across all of the
  // row's steps.
  int asked = -1;  // substation questions asked, when checked
  std::vector<TypeRange> backup{};
  std::vector<int> markedKept{};   // channels whose record kept its own element
  std::vector<int> markedReset{};  // channels whose record became the template
  struct Element {
    int channel;
    int element;
    int value;
  };
  // Exact values expected at chosen record elements, used where a record given back must start
  // from its type's defaults.
  std::vector<Element> elements{};
};

// Maps each Op to its reservation call and returns that call's result. For Com2 it passes a
// callback that counts each substation question in asked, which is held by reference so counts add
// up across steps, and answers with step.confirm. The return after the switch is reached only for
// a value outside the enum.
ReservationResult runStep(Project& project, const Step& step, int& asked) {
  switch (step.op) {
    case Op::Counter: return chooseCounterMode(project, step.value);
    case Op::Mux: return chooseMuxCount(project, step.value);
    case Op::TimeOnBus: return chooseTimeOnBusGroup(project, step.value);
    case Op::Count: return chooseChannelCount(project, step.value);
    case Op::Com2:
      return chooseCom2Function(project, step.value, [&] {
        ++asked;
        return step.confirm;
      });
    case Op::GroupOn: return setRadioGroup(project, step.value, true);
    case Op::GroupOff: return setRadioGroup(project, step.value, false);
  }
  return {};
}

// Writes a GeneralSettings byte, truncating value to 8 bits.
void setByte(Project& p, int byte, int value) { p.GeneralSettings[byte] = static_cast<uint8_t>(value); }

// Radio modem central with group C-D ticked, as the user would have made it.
void centralWithGroupCD(Project& p) {
  // The callback confirms. Mask bit 64 is group C-D, which the radio-group rows show claiming
  // channels 16..31.
  chooseCom2Function(p, gs::Com2RadioCentral, [] { return true; });
  setRadioGroup(p, 64, true);
}

// LastChannel 63 means 64 channels, and it is set before the substation is chosen so that the
// substation claims 0..63 rather than all of 0..127 (LastChannel otherwise stays 127, as the
// channel-count rows show).
void substationOn64(Project& p) {
  setByte(p, gs::LastChannel, 63);
  chooseCom2Function(p, gs::Com2RadioSubstation, [] { return true; });
}

// Built with designated initializers, so each row names only the fields it checks. The counter
// rows together give the span table: mode 1 claims 8..23, mode 2 claims 8..31 and mode 4 claims
// 8..47.
std::vector<Row> rows() {
  return {
      // --- counter ---------------------------------------------------------
      {.name = "counter 0..99 claims 8..23, pair included",
       .steps = {{Op::Counter, 1}},
       .types = {{0, 7, kAsFixture}, {8, 23, Counter}, {24, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 1}, {gs::CounterValue, 128}},
       .markedKept = {10}},
      {.name = "spans 15, 39, 15 give 24..47 back their own types",
       .steps = {{Op::Counter, 1}, {Op::Counter, 4}, {Op::Counter, 1}},
       .types = {{8, 23, Counter}, {24, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 1}},
       .backup = {{0, 127, kAsFixture}},
       .markedKept = {30, 45}},
      {.name = "counter 0..99999999 claims 8..47",
       .steps = {{Op::Counter, 4}},
       .types = {{8, 47, Counter}, {48, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 4}}},
      {.name = "counter off gives its channels their own types back",
       .steps = {{Op::Counter, 2}, {Op::Counter, 0}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 0}},
       .markedKept = {10, 20, 30}},
      {.name = "counter off frees a backed-up counter type to Basic1",
       .setup =
           [](Project& p) {
             // Element 0 and the backup both hold Counter. When the counter is switched off, the
             // backup is itself a reserved type, so the channel falls to Basic1 instead of coming
             // back as Counter.
             p.ChannelParams[12][0] = Counter;  // pasted from a counter channel
             p.ChannelTypeBackup[12] = Counter;
           },
       .steps = {{Op::Counter, 1}, {Op::Counter, 0}},
       .types = {{8, 11, kAsFixture}, {12, 12, Basic1}, {13, 127, kAsFixture}},
       .backup = {{12, 12, Basic1}}},
      {.name = "a type given while claimed is the one that comes back",
       .setup =
           [](Project& p) {
             // Counter mode 1 claims 8..23, so channel 20 is inside the claim when Motion is
             // written. The row then expects Motion, not the fixture's Timer_NoPulse, once the
             // counter is off, because the backup was updated alongside the type.
             chooseCounterMode(p, 1);
             // What every other writer of a type does: the backup follows.
             p.ChannelParams[20][0] = Motion;
             p.ChannelTypeBackup[20] = Motion;
           },
       .steps = {{Op::Mux, 1}, {Op::Counter, 0}},
       .types = {{0, 3, Multiplexer}, {8, 19, kAsFixture}, {20, 20, Motion}, {21, 127, kAsFixture}}},
      {.name = "E-F ticked refuses 0..999999",
       .setup = [](Project& p) { setByte(p, gs::RadioGroupMask, 32); },
       .steps = {{Op::Counter, 3}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 0}, {gs::CounterValue, 0}},
       .beep = true,
       .modified = false},
      {.name = "E-F ticked accepts 0..99",
       .setup = [](Project& p) { setByte(p, gs::RadioGroupMask, 32); },
       .steps = {{Op::Counter, 1}},
       .types = {{8, 23, Counter}, {24, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 1}}},
      {.name = "C-D ticked refuses 0..99 whatever the second port does",
       .setup = [](Project& p) { setByte(p, gs::RadioGroupMask, 64); },
       .steps = {{Op::Counter, 1}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 0}},
       .beep = true,
       .modified = false},
      {.name = "a refused range keeps the range chosen before",
       .setup =
           [](Project& p) {
             // Counter mode 1 is stored before E-F (bit 32) is ticked. Mode 4 would reach 8..47
             // and so overlap 32..47, and the row expects it to be refused with mode 1 and its
             // channels left in place.
             chooseCounterMode(p, 1);
             setByte(p, gs::RadioGroupMask, 32);
           },
       .steps = {{Op::Counter, 4}},
       .types = {{8, 23, Counter}, {24, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 1}},
       .beep = true,
       .modified = false},
      {.name = "a counter value already set is kept",
       .setup = [](Project& p) { setByte(p, gs::CounterValue, 5); },
       .steps = {{Op::Counter, 2}},
       .types = {{8, 31, Counter}},
       .bytes = {{gs::CounterValue, 5}}},
      {.name = "a range beyond the list stores nothing",
       .steps = {{Op::Counter, 5}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::CounterMode, 0}},
       .modified = false},

      // --- multiplexer -------------------------------------------------------
      {.name = "multiplexer 2 claims 0..3, element 0 only",
       .steps = {{Op::Mux, 1}},
       .types = {{0, 3, Multiplexer}, {4, 127, kAsFixture}},
       .bytes = {{gs::MuxCount, 1}},
       .markedKept = {0, 2}},
      {.name = "multiplexer 16 claims 0..3",
       .steps = {{Op::Mux, 15}},
       .types = {{0, 3, Multiplexer}, {4, 127, kAsFixture}},
       .bytes = {{gs::MuxCount, 15}}},
      {.name = "multiplexer off restores, a backed-up 31 or 61 becomes Basic1",
       .setup =
           [](Project& p) {
             // Multiplexer 1 claims 0..3. Backups of 1 and 3 are then overwritten with reserved
             // types, and releasing must turn those into Basic1 while 0 and 2 get Master and
             // Timer_NoPulse back from their backups.
             chooseMuxCount(p, 1);
             p.ChannelTypeBackup[1] = RadioGroup;
             p.ChannelTypeBackup[3] = Multiplexer;
           },
       .steps = {{Op::Mux, 0}},
       .types = {{0, 0, Master}, {1, 1, Basic1}, {2, 2, Timer_NoPulse}, {3, 3, Basic1}},
       .bytes = {{gs::MuxCount, 0}},
       .markedKept = {0, 2}},
      {.name = "a reserved type no setting claims is freed by the next choice",
       .setup =
           [](Project& p) {
             // As a file or a paste can leave them.
             p.ChannelParams[50][0] = RadioGroup;
             // No setting claims these three. The next choice frees them through their backups: 50
             // and 52 keep the fixture's Basic1 backup, while 51 has Motion.
             p.ChannelParams[51][0] = RadioSubstation;
             p.ChannelTypeBackup[51] = Motion;
             p.ChannelParams[52][0] = Multiplexer;
           },
       .steps = {{Op::Mux, 1}},
       .types = {{0, 3, Multiplexer},
                 {4, 49, kAsFixture},
                 {50, 50, Basic1},
                 {51, 51, Motion},
                 {52, 52, Basic1},
                 {53, 127, kAsFixture}}},
      {.name = "a multiplexer count above 16 stores nothing",
       .steps = {{Op::Mux, 16}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::MuxCount, 0}},
       .modified = false},

      // --- time on the bus -----------------------------------------------------
      {.name = "time on the bus O-P claims 112..127 above a 64-channel count",
       .setup = [](Project& p) { setByte(p, gs::LastChannel, 63); },
       .steps = {{Op::TimeOnBus, 7}},
       .types = {{0, 111, kAsFixture}, {112, 127, TimeOnBus}},
       .bytes = {{gs::TimeOnBusGroup, 7}}},
      {.name = "time on the bus moved to C-D gives O-P its own types back",
       .steps = {{Op::TimeOnBus, 7}, {Op::TimeOnBus, 1}},
       .types = {{0, 15, kAsFixture}, {16, 31, TimeOnBus}, {32, 127, kAsFixture}},
       .bytes = {{gs::TimeOnBusGroup, 1}}},
      {.name = "a time-on-bus group above 7 stores nothing",
       .steps = {{Op::TimeOnBus, 8}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::TimeOnBusGroup, 0}},
       .modified = false},

      // --- channel count ---------------------------------------------------------
      {.name = "channel count 16 stores 15 and changes no type",
       .steps = {{Op::Count, 14}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::LastChannel, 15}}},
      {.name = "a substation follows the channel count",
       .setup = substationOn64,
       .steps = {{Op::Count, 0}, {Op::Count, 12}},
       .types = {{0, 31, RadioSubstation}, {32, 127, kAsFixture}},
       .bytes = {{gs::LastChannel, 31}},
       .backup = {{0, 127, kAsFixture}},
       .markedReset = {45, 70, 100}},
      {.name = "channel count beyond the list stores nothing",
       .steps = {{Op::Count, 15}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::LastChannel, 127}},
       .modified = false},

      // --- second port ------------------------------------------------------------
      {.name = "substation on 64 channels claims 0..63 with the template record",
       .setup =
           [](Project& p) {
             // 64 channels, and group bit 2 ticked. Choosing the substation must clear the mask
             // (the row expects 0) and give 0..63 the template record, so marks at 0, 10 and 45
             // are zeroed while 70 and 100 above the count keep theirs.
             setByte(p, gs::LastChannel, 63);
             setByte(p, gs::RadioGroupMask, 2);
           },
       .steps = {{Op::Com2, 2}},
       .types = {{0, 63, RadioSubstation}, {64, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 2}, {gs::RadioGroupMask, 0}},
       .asked = 1,
       .backup = {{0, 127, kAsFixture}},
       .markedKept = {70, 100},
       .markedReset = {0, 10, 45}},
      {.name = "substation twice asks only once",
       .steps = {{Op::Com2, 2}, {Op::Com2, 2}},
       .types = {{0, 127, RadioSubstation}},
       .bytes = {{gs::Com2Function, 2}},
       .asked = 1},
      {.name = "central after substation gives the types back",
       .setup = substationOn64,
       .steps = {{Op::Com2, 1}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 1}}},
      {.name = "a type given back after the template record starts from its defaults",
       .setup =
           [](Project& p) {
             // Disable channel A6 on two detectors, one above the channel count.
             p.ChannelParams[45][1] = 5;
             // Channel 45 lies inside the substation's 0..63 and gets the template, so when given
             // back it starts from its type's defaults and element 1 reads NoChannel. Channel 70
             // lies above the count and keeps the 5.
             p.ChannelParams[70][1] = 5;
             substationOn64(p);
           },
       .steps = {{Op::Com2, 1}},
       .types = {{0, 127, kAsFixture}},
       // clang-format off
       .elements = {{45, 1, NoChannel}, {70, 1, 5}, {0, 2, 255}, {0, 19, 255}, {10, 3, 3}, {10, 4, 232},
                    {10, 5, NoChannel}, {2, 15, NoChannel}}},
      // clang-format on
      {.name = "central after substation frees a backed-up 60 and an orphaned 61",
       .setup =
           [](Project& p) {
             // Backups holding reserved types on channels the substation takes. When central is
             // chosen they must come back as Basic1, not as those types.
             p.ChannelTypeBackup[5] = RadioSubstation;
             p.ChannelTypeBackup[6] = RadioGroup;
             substationOn64(p);
           },
       .steps = {{Op::Com2, 1}},
       .types = {{0, 4, kAsFixture}, {5, 6, Basic1}, {7, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 1}}},
      {.name = "Modbus after substation gives every channel its own type back",
       .setup = substationOn64,
       .steps = {{Op::Com2, 0}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 0}},
       .backup = {{0, 127, kAsFixture}},
       .markedKept = {70, 100},
       .markedReset = {0, 10, 45}},
      {.name = "Modbus after central frees the groups and keeps the mask",
       .setup = centralWithGroupCD,
       .steps = {{Op::Com2, 0}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 0}, {gs::RadioGroupMask, 64}},
       .backup = {{0, 127, kAsFixture}}},
      {.name = "central again claims the groups still ticked",
       .setup =
           [](Project& p) {
             // Modbus frees 16..31 but keeps mask 64. Choosing central again must reclaim the
             // group from the still-ticked bit.
             centralWithGroupCD(p);
             chooseCom2Function(p, gs::Com2ModbusRtu, nullptr);
           },
       .steps = {{Op::Com2, 1}},
       .types = {{0, 15, kAsFixture}, {16, 31, RadioGroup}, {32, 127, kAsFixture}},
       .bytes = {{gs::RadioGroupMask, 64}}},
      {.name = "central and Modbus again give the groups' channels back as the user left them",
       .setup =
           [](Project& p) {
             centralWithGroupCD(p);
             chooseCom2Function(p, gs::Com2ModbusRtu, nullptr);
             // The first claim put the template on 20 and 30, zeroing their marks. Writing the
             // mark while they are free stands for the user's edit, which the row expects to
             // survive the second claim and its release.
             p.ChannelParams[20][kMarkElement] = kMark;
             p.ChannelParams[30][kMarkElement] = kMark;
           },
       .steps = {{Op::Com2, 1}, {Op::Com2, 0}},
       .types = {{0, 127, kAsFixture}},
       .markedKept = {20, 30}},
      {.name = "a radio group cleared on a central never gives back a substation's type",
       .setup =
           [](Project& p) {
             // A substation's backups must not leak into later choices. After Modbus and then
             // central, ticking and clearing O-P has to restore the fixture types.
             chooseCom2Function(p, gs::Com2RadioSubstation, [] { return true; });
             chooseCom2Function(p, gs::Com2ModbusRtu, nullptr);
             chooseCom2Function(p, gs::Com2RadioCentral, nullptr);
             setRadioGroup(p, 1, true);
           },
       .steps = {{Op::GroupOff, 1}},
       .types = {{0, 127, kAsFixture}}},
      {.name = "central from Modbus keeps the other reservations",
       .setup =
           [](Project& p) {
             // Three claims at once: multiplexer 0..3, counter 8..23 and time on the bus group 3
             // at 16 × 3 = 48..63. The row expects all of them kept after central is chosen.
             chooseCounterMode(p, 1);
             chooseMuxCount(p, 1);
             chooseTimeOnBusGroup(p, 3);
           },
       .steps = {{Op::Com2, 1}},
       .types = {{0, 3, Multiplexer},
                 {4, 7, kAsFixture},
                 {8, 23, Counter},
                 {24, 47, kAsFixture},
                 {48, 63, TimeOnBus},
                 {64, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 1}}},
      {.name = "choosing the stored function again changes nothing",
       .setup = [](Project& p) { p.ChannelParams[5][0] = RadioSubstation; },
       .steps = {{Op::Com2, 0}},
       .types = {{5, 5, RadioSubstation}},
       .bytes = {{gs::Com2Function, 0}},
       .modified = false,
       .backup = {{0, 127, kAsFixture}}},
      {.name = "substation refused for device number 0",
       .setup = [](Project& p) { setByte(p, gs::DeviceNumber, 0); },
       .steps = {{Op::Com2, 2}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 0}, {gs::DeviceNumber, 0}},
       .beep = true,
       .modified = false,
       .asked = 0},
      {.name = "substation refused for device number 32 keeps the central",
       .setup =
           [](Project& p) {
             // Device number 32 is refused like 0 is. The row expects the central and its C-D
             // claim to remain and no question to be asked.
             centralWithGroupCD(p);
             setByte(p, gs::DeviceNumber, 32);
           },
       .steps = {{Op::Com2, 2}},
       .types = {{16, 31, RadioGroup}, {32, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 1}, {gs::RadioGroupMask, 64}},
       .beep = true,
       .modified = false,
       .asked = 0},
      {.name = "substation cancelled at the question changes nothing",
       .setup = centralWithGroupCD,
       .steps = {{Op::Com2, 2, false}},
       .types = {{0, 15, kAsFixture}, {16, 31, RadioGroup}, {32, 127, kAsFixture}},
       .bytes = {{gs::Com2Function, 1}, {gs::RadioGroupMask, 64}},
       .modified = false,
       .asked = 1},

      // --- radio groups -------------------------------------------------------------
      {.name = "group C-D ticked claims 16..31 with the template record",
       .setup = [](Project& p) { setByte(p, gs::Com2Function, 1); },
       .steps = {{Op::GroupOn, 64}},
       .types = {{0, 15, kAsFixture}, {16, 31, RadioGroup}, {32, 127, kAsFixture}},
       .bytes = {{gs::RadioGroupMask, 64}},
       .markedKept = {10, 45},
       .markedReset = {20, 30}},
      {.name = "group O-P cleared restores, a backed-up 61 becomes Basic1",
       .setup =
           [](Project& p) {
             // Bit 1 is group O-P, 112..127. The backup of 113 is set after the claim, so on
             // release only that channel falls to Basic1.
             setByte(p, gs::Com2Function, 1);
             setRadioGroup(p, 1, true);
             p.ChannelTypeBackup[113] = RadioGroup;
           },
       .steps = {{Op::GroupOff, 1}},
       .types = {{0, 112, kAsFixture}, {113, 113, Basic1}, {114, 127, kAsFixture}},
       .bytes = {{gs::RadioGroupMask, 0}}},
      {.name = "a group box while not central changes nothing",
       .steps = {{Op::GroupOn, 64}},
       .types = {{0, 127, kAsFixture}},
       .bytes = {{gs::RadioGroupMask, 0}},
       .modified = false},
  };
}

// Each row starts from a new fixture. edited ORs the results of all steps, while beep comes from
// the last step only.
TEST(Reservations, EachChoiceClaimsFreesAndStoresByTheTable) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    auto project = fixtureProject();
    if (row.setup) {
      row.setup(*project);
    }
    // Cleared after setup so the final check proves the steps themselves never set Modified.
    project->Modified = false;
    int asked = 0;
    ReservationResult last;
    bool edited = false;
    for (const Step& step : row.steps) {
      last = runStep(*project, step, asked);
      edited = edited || last.edited();
    }
    for (const TypeRange& range : row.types) {
      for (int ch = range.first; ch <= range.last; ++ch) {
        // Ranges may overlap or leave channels unchecked, since each listed channel is compared on
        // its own.
        const int want = range.type == kAsFixture ? fixtureType(ch) : range.type;
        EXPECT_EQ(project->funcType(ch), want) << "channel " << ch;
      }
    }
    for (const TypeRange& range : row.backup) {
      for (int ch = range.first; ch <= range.last; ++ch) {
        const int want = range.type == kAsFixture ? fixtureType(ch) : range.type;
        EXPECT_EQ(project->ChannelTypeBackup[ch], want) << "backup of channel " << ch;
      }
    }
    for (const auto& [byte, value] : row.bytes) {
      EXPECT_EQ(project->GeneralSettings[byte], value) << "byte " << byte;
    }
    for (int ch : row.markedKept) {
      EXPECT_EQ(project->ChannelParams[ch][kMarkElement], kMark) << "record of channel " << ch;
    }
    for (int ch : row.markedReset) {
      EXPECT_EQ(project->ChannelParams[ch][kMarkElement], 0) << "record of channel " << ch;
    }
    for (const Row::Element& e : row.elements) {
      EXPECT_EQ(project->ChannelParams[e.channel][e.element], e.value)
          << "channel " << e.channel << " element " << e.element;
    }
    EXPECT_EQ(last.beep, row.beep);
    // The choices report the edit; marking the project is the editor's.
    EXPECT_EQ(edited, row.modified);
    EXPECT_FALSE(project->Modified);
    if (row.asked >= 0) {
      EXPECT_EQ(asked, row.asked);
    }
  }
}

// Every sequence of three choices from the fixture: afterwards each channel
// carries what the settings claim, or else the type it had before any claim;
// a free channel's record is its own unless a substation or radio group took
// it, and then it is the template with the type's defaults.
TEST(Reservations, AfterEverySequenceEachChannelCarriesItsClaimOrItsOwnType) {
  // 17 choices, so the nested loops run 17³ = 4913 sequences. Each Com2 step has confirm at its
  // default of true, so the substation is always accepted.
  const std::vector<Step> choices = {
      // clang-format off
      {Op::Com2, gs::Com2ModbusRtu}, {Op::Com2, gs::Com2RadioCentral}, {Op::Com2, gs::Com2RadioSubstation},
      {Op::GroupOn, 64},             {Op::GroupOff, 64},               {Op::GroupOn, 1},
      {Op::GroupOff, 1},             {Op::Counter, 1},                 {Op::Counter, 4},
      {Op::Counter, 0},              {Op::Mux, 1},                     {Op::Mux, 0},
      {Op::TimeOnBus, 1},            {Op::TimeOnBus, 7},               {Op::TimeOnBus, 0},
      {Op::Count, 8},                {Op::Count, 0},
      // clang-format on
  };
  // What each setting claims, written out from the settings' own table; the
  // wider claim holds a channel two settings name.
  const auto expectedClaims = [](const Project& p) {
    // An independent model of the claims. Later ranges overwrite earlier ones, so a substation
    // (applied last) wins over any other claim on the same channel, and ranges stop at kChannels.
    const auto& g = p.GeneralSettings;
    std::array<int, kChannels> claim{};
    const auto range = [&](int first, int last, int type) {
      for (int ch = first; ch <= last && ch < kChannels; ++ch) claim[ch] = type;
    };
    if (g[gs::MuxCount] != 0) range(0, 3, Multiplexer);
    // Indexes the span table by mode, so mode 1 with span 15 gives 8..23, and mode 4 with span 39
    // gives 8..47.
    if (g[gs::CounterMode] != 0) range(8, 8 + kCounterSpans[g[gs::CounterMode]], Counter);
    // Group g claims 16g..16g+15, so 1 gives 16..31 and 7 gives 112..127.
    if (g[gs::TimeOnBusGroup] != 0)
      range(16 * g[gs::TimeOnBusGroup], 16 * g[gs::TimeOnBusGroup] + 15, TimeOnBus);
    if (g[gs::Com2Function] == gs::Com2RadioCentral) {
      if ((g[gs::RadioGroupMask] & 64) != 0) range(16, 31, RadioGroup);
      if ((g[gs::RadioGroupMask] & 1) != 0) range(112, 127, RadioGroup);
    }
    if (g[gs::Com2Function] == gs::Com2RadioSubstation) range(0, g[gs::LastChannel], RadioSubstation);
    return claim;
  };
  const auto fixture = fixtureProject();
  // Shared by every sequence and never checked; it only gives the question callback something to
  // count.
  int asked = 0;
  for (const Step& a : choices) {
    for (const Step& b : choices) {
      for (const Step& c : choices) {
        // Each sequence works on its own copy of the fixture, so sequences cannot affect one
        // another.
        Project p = *fixture;
        // Sticky per channel: once any step leaves a channel under a substation or radio-group
        // claim, its record is expected to be the template from then on.
        std::array<bool, kChannels> templateTaken{};
        std::string path;
        for (const Step& step : {a, b, c}) {
          runStep(p, step, asked);
          path += std::to_string(static_cast<int>(step.op)) + ":" + std::to_string(step.value) + " ";
          const auto claim = expectedClaims(p);
          for (int ch = 0; ch < kChannels; ++ch) {
            // Sampled after each step, so a template claim that comes and goes in the middle of a
            // sequence still counts.
            templateTaken[ch] = templateTaken[ch] || claim[ch] == RadioSubstation || claim[ch] == RadioGroup;
          }
        }
        SCOPED_TRACE(path);
        const auto claim = expectedClaims(p);
        for (int ch = 0; ch < kChannels; ++ch) {
          const int own = fixtureType(ch);
          // ASSERT_EQ returns from the whole test, so the first wrong channel ends all remaining
          // sequences, and SCOPED_TRACE names the path that failed.
          ASSERT_EQ(p.funcType(ch), claim[ch] != 0 ? claim[ch] : own) << "channel " << ch;
          // The backup must equal the fixture type after any sequence, whatever was claimed on the
          // way.
          ASSERT_EQ(p.ChannelTypeBackup[ch], own) << "backup of channel " << ch;
          // Unlisted Basic1 channels were never marked, and template-taken channels lost their
          // mark. The counter, multiplexer and time-on-bus claims keep the record, so the mark
          // remains.
          const int mark = own == Basic1 || templateTaken[ch] ? 0 : kMark;
          ASSERT_EQ(p.ChannelParams[ch][kMarkElement], mark) << "record of channel " << ch;
        }
      }
    }
  }
}

// Every setting that claims channels, claimed and let go, over types whose
// records hold channel references (the elements written out here from the
// record layout of each type): a reference comes back as it was, or as "no
// channel" where the claim took the record; never as channel A1 (0), which
// the controller would obey, unless A1 was what the user had chosen.
TEST(Reservations, AChannelGivenBackNeverPointsAtA1) {
  // The steps that prepare, claim and release, along with a channel the claim is known to take.
  // The setup must leave that channel unclaimed, and the guards below check both facts.
  struct Setting {
    const char* name;
    std::vector<Step> setup;
    std::vector<Step> claim;
    std::vector<Step> letGo;
    // Even so that ch + 1 can hold the RollerBlind_Pair partner.
    int channel;  // an even channel the claim takes
  };
  // Each entry's letGo must free its channel. For example, with 127 as the count a substation
  // covers 100, and Count 8 brings the count down to 64 channels so that 100 is free again.
  const Setting settings[] = {
      {"radio group O-P",
       {{Op::Com2, gs::Com2RadioCentral}, {Op::Mux, 1}},
       {{Op::GroupOn, 1}},
       {{Op::GroupOff, 1}},
       112},
      {"radio group C-D, central left for Modbus",
       {{Op::Com2, gs::Com2RadioCentral}},
       {{Op::GroupOn, 64}},
       {{Op::Com2, gs::Com2ModbusRtu}},
       20},
      {"substation, then central",
       {},
       {{Op::Com2, gs::Com2RadioSubstation}},
       {{Op::Com2, gs::Com2RadioCentral}},
       40},
      {"substation, then Modbus",
       {},
       {{Op::Com2, gs::Com2RadioSubstation}},
       {{Op::Com2, gs::Com2ModbusRtu}},
       40},
      {"substation, then fewer channels",
       {},
       {{Op::Com2, gs::Com2RadioSubstation}},
       {{Op::Count, 8}},  // 64 channels: 64..127 are free again
       100},
      {"more channels under a substation, then fewer",
       {{Op::Count, 8}, {Op::Com2, gs::Com2RadioSubstation}},
       {{Op::Count, 0}},
       {{Op::Count, 8}},
       100},
      {"counter 0..99999999", {}, {{Op::Counter, 4}}, {{Op::Counter, 0}}, 40},
      {"multiplexer", {}, {{Op::Mux, 15}}, {{Op::Mux, 0}}, 2},
      {"time on the bus O-P", {}, {{Op::TimeOnBus, 7}}, {{Op::TimeOnBus, 0}}, 112},
      {"time on the bus under a radio group",
       {{Op::Com2, gs::Com2RadioCentral}},
       {{Op::TimeOnBus, 7}, {Op::GroupOn, 1}},
       {{Op::GroupOff, 1}, {Op::TimeOnBus, 0}},
       114},
  };
  // A type together with the record elements that hold channel references, each of which is set to
  // the reference under test, plus further elements the user set that must not matter.
  struct Kind {
    int type;
    std::vector<int> references;
    std::vector<std::pair<int, int>> also{};  // further elements the user set
  };
  const Kind kinds[] = {
      {Intruder_ActiveDetector, {1}},
      {Intruder_PassiveDetector, {1}},
      {Water_ActiveDetector, {1}},
      {Smoke_ActiveDetector, {1}},
      {Isa_ActiveDetector, {1}, {{2, 30}}},
      {Timer_Impulser, {15}},
      {Timer_NoPulse, {15}},
      {Timer_Pulse, {15}},
      {Basic1, {15}, {{1, 1}, {14, 3}}},  // mirrors a channel of net 3
      {RollerBlind, {5}},
      {Vantrel_GeneralSensor, {2, 3, 26}, {{1, 15}, {30, 4}}},
      {Vantrel_LuxMeter, {2, 3, 26}, {{1, 15}, {30, 4}}},
      {Vantrel_WindMeter, {2, 3, 26}, {{1, 15}, {30, 4}}},
      {Vantrel_TempMeter, {2, 3, 26}, {{1, 15}, {30, 4}}},
  };
  // A6, a special group, and A1 chosen on purpose.
  for (const int reference : {5, 130, 0}) {
    for (const Setting& setting : settings) {
      for (const Kind& kind : kinds) {
        SCOPED_TRACE(std::string(setting.name) + ", type " + std::to_string(kind.type) + ", reference " +
                     std::to_string(reference));
        // A plain new project, so only ch (and ch + 1 for a roller) carries the type under test.
        auto project = test::newProject();
        const int ch = setting.channel;
        ChannelRecord& record = project->ChannelParams[ch];
        record[0] = kind.type;
        for (int e : kind.references) record[e] = reference;
        for (const auto& [e, value] : kind.also) record[e] = value;
        // Kept in step with the type, as every other writer of a type does, so that release can
        // bring the type back.
        project->ChannelTypeBackup[ch] = static_cast<int16_t>(kind.type);
        if (kind.type == RollerBlind) {
          project->ChannelParams[ch + 1][0] = RollerBlind_Pair;
          project->ChannelTypeBackup[ch + 1] = RollerBlind_Pair;
        }
        // A copy taken before any step, to compare each reference against after release.
        const ChannelRecord before = record;
        int asked = 0;
        for (const Step& step : setting.setup) runStep(*project, step, asked);
        ASSERT_EQ(project->funcType(ch), kind.type) << "the setup claims nothing";
        for (const Step& step : setting.claim) runStep(*project, step, asked);
        ASSERT_NE(project->funcType(ch), kind.type) << "the claim takes the channel";
        for (const Step& step : setting.letGo) runStep(*project, step, asked);

        ASSERT_EQ(project->funcType(ch), kind.type);
        EXPECT_EQ(project->ChannelTypeBackup[ch], kind.type);
        for (int e : kind.references) {
          const int after = project->ChannelParams[ch][e];
          // A reference may come back unchanged or as NoChannel. With reference 0, unchanged means
          // 0, which is allowed because A1 was chosen.
          EXPECT_TRUE(after == before[e] || after == NoChannel) << "element " << e << " holds " << after;
        }
        if (kind.type == RollerBlind) {
          EXPECT_EQ(project->funcType(ch + 1), RollerBlind_Pair);
        }
      }
    }
  }
}

// selection is the list entry to show, stored tells whether the setting was written, and channels
// marks the channels changed. Counter mode 1 touches 8..23, which is 16 channels.
TEST(Reservations, ReportTheSelectionToShowAndTheChannelsChanged) {
  auto project = fixtureProject();
  ReservationResult result = chooseCounterMode(*project, 1);
  EXPECT_EQ(result.selection, 1);
  EXPECT_TRUE(result.stored);
  EXPECT_EQ(result.channels.count(), 16u);
  EXPECT_TRUE(result.channels[8] && result.channels[23] && !result.channels[24]);

  // A refusal points the list back at the stored range.
  project->GeneralSettings[gs::RadioGroupMask] = 64;
  // With C-D (16..31) ticked, mode 2's 8..31 overlaps the group. The result points back at the
  // stored mode 1, stores nothing and marks no channels.
  result = chooseCounterMode(*project, 2);
  EXPECT_EQ(result.selection, 1);
  EXPECT_FALSE(result.stored);
  EXPECT_TRUE(result.channels.none());

  // A cancelled substation points the list back at Modbus.
  result = chooseCom2Function(*project, 2, [] { return false; });
  // The stored function is still Modbus (0), so the list goes back to it.
  EXPECT_EQ(result.selection, 0);
  // A stored function beyond the list has no entry to point at.
  project->GeneralSettings[gs::Com2Function] = 3;
  EXPECT_EQ(chooseCom2Function(*project, 3, nullptr).selection, -1);

  // A group box while not central goes back to the stored bit.
  project->GeneralSettings[gs::Com2Function] = 0;
  // Not central, so each box shows its stored bit: the mask still holds 64 (shown as 1 even though
  // false was asked), and bit 8 is clear (shown as 0).
  EXPECT_EQ(setRadioGroup(*project, 64, false).selection, 1);
  EXPECT_EQ(setRadioGroup(*project, 8, true).selection, 0);
}

// Entry i stands for LastChannel 127 − 8i. For 123 that gives (127 − 123) / 8 = 0.5, which rounds
// to 0, and for 115 it gives 1.5, which rounds to 2. Both 10 (14.625 → 15) and 1 (15.75 → 16) fall
// past entry 14. For 131 it gives −0.5, which rounds to 0, while 132 gives −0.625, which rounds to
// −1, so both it and 255 have no entry.
TEST(Reservations, ChannelCountEntryRoundsHalfToEven) {
  struct Case {
    int last;
    int index;
  };
  const Case cases[] = {
      {127, 0}, {119, 1},  {15, 14},  {123, 0},  // 0.5 goes to 0
      {115, 2},                                  // 1.5 goes to 2
      {11, 14},                                  // 14.5 goes to 14
      {10, -1}, {1, -1},                         // no entry
      {131, 0}, {132, -1}, {255, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(channelCountIndex(static_cast<uint8_t>(c.last)), c.index) << "LastChannel " << c.last;
  }
  EXPECT_EQ(channelCountOfIndex(0), 127);
  EXPECT_EQ(channelCountOfIndex(14), 15);
}

// The three bits checked fit first channel = 16 × (7 − bit position): 64 gives 16, 32 gives 32 and
// 1 gives 112. A mask with two bits, or bit 128, names no group.
TEST(Reservations, RadioGroupBitsNameTheirChannels) {
  EXPECT_EQ(radioGroupFirstChannel(64), 16);
  EXPECT_EQ(radioGroupFirstChannel(32), 32);
  EXPECT_EQ(radioGroupFirstChannel(1), 112);
  EXPECT_EQ(radioGroupFirstChannel(3), -1);
  EXPECT_EQ(radioGroupFirstChannel(128), -1);
}

}  // namespace
}  // namespace hvx
