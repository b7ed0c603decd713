#pragma once

// The record each function type starts with, and which of its elements are
// channel references. One table owns both, so that every place a record
// starts afresh (a type from the popup or a type letter, a pair partner set
// free, a type given back by a controller-wide setting that had replaced the
// record by the template, a detector chosen within its alarm family) starts
// it the same way: each channel reference NoChannel, never channel A1 (0),
// which the controller would obey, and the values the type is given when it
// is chosen (week-program hours not in use, a roller's reverse time, the
// analogue channels' fillers and the temperature meter's range). Elements a
// type does not name keep the template's value.
//
// The byte layout is the one the project file and the controller keep; the
// table adds no element and moves none.

#include "model/ChannelFields.h"
#include "model/FunctionTypes.h"
#include "model/Project.h"

#include <array>
#include <cstdint>
#include <optional>

namespace hvx {

namespace start {

inline constexpr int kPad = -1;

struct ElementValue {
  int element = kPad;
  int value = 0;
};

// A range in signed tenths over RangeMin and RangeMax.
struct Range {
  int min = 0;
  int max = 0;
};

// The types of one row share their layout.
struct Row {
  std::array<int, 8> types{kPad, kPad, kPad, kPad, kPad, kPad, kPad, kPad};
  std::array<int, 3> references{kPad, kPad, kPad};  // elements holding a ChannelRef
  std::array<ElementValue, 8> values{};             // named start values besides the references
  std::optional<Range> range{};
};

namespace f = field;

// clang-format off
inline constexpr std::array<Row, 8> kRows = {{
    // A type-1 channel mirrors LinkChannel of another net once its option is ticked.
    {.types = {Basic1, kPad, kPad, kPad, kPad, kPad, kPad, kPad},
     .references = {f::LinkChannel, kPad, kPad}},
    {.types = {Timer_NoPulse, Timer_Impulser, Timer_Pulse, kPad, kPad, kPad, kPad, kPad},
     .references = {f::Timer::StartChannel, kPad, kPad}},
    // The on and off hours of the four week programs: not in use (255).
    {.types = {RealTime, Master, kPad, kPad, kPad, kPad, kPad, kPad},
     .values = {{{2, f::WeekProgram::kUnusedHour}, {4, f::WeekProgram::kUnusedHour},
                 {7, f::WeekProgram::kUnusedHour}, {9, f::WeekProgram::kUnusedHour},
                 {12, f::WeekProgram::kUnusedHour}, {14, f::WeekProgram::kUnusedHour},
                 {17, f::WeekProgram::kUnusedHour}, {19, f::WeekProgram::kUnusedHour}}}},
    // The detectors of the four alarm families: element 1 is the disable channel.
    {.types = {Intruder_PassiveDetector, Intruder_ActiveDetector, Water_PassiveDetector, Water_ActiveDetector,
               Smoke_PassiveDetector, Smoke_ActiveDetector, Isa_PassiveDetector, Isa_ActiveDetector},
     .references = {f::DisableChannel, kPad, kPad}},
    {.types = {RollerBlind, kPad, kPad, kPad, kPad, kPad, kPad, kPad},
     .references = {f::Roller::PriorityChannel, kPad, kPad},
     .values = {{{f::Roller::ReverseTimeHigh, f::Roller::reverseTimeHigh(f::Roller::kReverseTimeDefault)},
                 {f::Roller::ReverseTimeLow, f::Roller::reverseTimeLow(f::Roller::kReverseTimeDefault)}}}},
    {.types = {RollerMaster, kPad, kPad, kPad, kPad, kPad, kPad, kPad},
     .references = {f::RollerMaster::Fixed1, f::RollerMaster::Fixed2, kPad}},
    {.types = {Vantrel_GeneralSensor, Vantrel_LuxMeter, Vantrel_WindMeter, kPad, kPad, kPad, kPad, kPad},
     .references = {f::Vantrel::DisableChannel, f::Vantrel::Enable2Channel, f::Vantrel::ExtChannel},
     .values = {{{f::Vantrel::Filled5, 255}, {f::Vantrel::Filled7, 255}}}},
    // A temperature meter measures -30.0 .. 60.0 until the user says otherwise.
    {.types = {Vantrel_TempMeter, kPad, kPad, kPad, kPad, kPad, kPad, kPad},
     .references = {f::Vantrel::DisableChannel, f::Vantrel::Enable2Channel, f::Vantrel::ExtChannel},
     .values = {{{f::Vantrel::Filled5, 255}, {f::Vantrel::Filled7, 255}}},
     .range = Range{-300, 600}},
}};
// clang-format on

// The row of a type, or nullptr for a type whose record is the template.
constexpr const Row* rowOf(int type) {
  for (const Row& row : kRows) {
    for (int t : row.types) {
      if (t != kPad && t == type) {
        return &row;
      }
    }
  }
  return nullptr;
}

}  // namespace start

// Element `element` of a record of `type` holds a channel reference
// (ChannelRef: a channel, a special group or NoChannel).
constexpr bool isChannelReference(int type, int element) {
  const start::Row* row = start::rowOf(type);
  if (row == nullptr || element == start::kPad) {
    return false;
  }
  for (int e : row->references) {
    if (e == element) {
      return true;
    }
  }
  return false;
}

// The record a channel of `type` starts with: `templ` (the project's
// DefaultParams) with every channel reference NoChannel, the type's named
// values, and element 0 = type.
ChannelRecord startRecord(const ChannelRecord& templ, int type);

// Channel ch's record becomes startRecord(DefaultParams, type). The event
// flags, the block and the type backup are the caller's.
void startChannelRecord(Project& project, int ch, int type);

}  // namespace hvx
