#pragma once

// A type chosen among the options of an alarm family on the channel page
// (intruder, water, smoke, ISA): the record keeps its other elements, except
// where element 1 would take a meaning it never had under the old type.

#include "model/FunctionTypes.h"
#include "model/Project.h"

namespace hvx {

// The alarm types whose element 1 is a disable channel: the detectors.
constexpr bool hasDisableChannel(int type) {
  switch (type) {
    case Intruder_PassiveDetector: case Intruder_ActiveDetector:
    case Water_PassiveDetector: case Water_ActiveDetector:
    case Smoke_PassiveDetector: case Smoke_ActiveDetector:
    case Isa_PassiveDetector: case Isa_ActiveDetector:
      return true;
    default:
      return false;
  }
}

// What a family type change did to the record.
struct FamilyRetype {
  bool typeChanged = false;     // element 0 and the type backup took the new type
  bool element1Changed = false;  // element 1 was given its new meaning
};

// Gives channel ch the alarm type `code`:
// - element 0 and ChannelTypeBackup take the code when it differs;
// - a detector made from a type without a disable channel gets NoChannel in
//   element 1 (a reset time of 0 would otherwise read as "disabled by A1");
//   one detector made into another keeps its disable channel;
// - an intruder siren keeps a flash flag of 1; any other value of element 1
//   becomes 0 (no flash), as the page's build repairs it.
// Modified is left to the caller. A channel outside 0..127 changes nothing.
FamilyRetype retypeWithinFamily(Project& project, int ch, int code);

}  // namespace hvx
