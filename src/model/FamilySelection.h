#pragma once

// A type chosen among the options of an alarm family on the channel page
// (intruder, water, smoke, ISA): the record keeps its other elements, except
// where element 1 would take a meaning it never had under the old type.

#include "model/FunctionTypes.h"
#include "model/Project.h"
#include "model/TypeDefaults.h"

#include <array>

namespace hvx {

// The alarm types whose element 1 is a disable channel: the detectors.
constexpr bool hasDisableChannel(int type) { return isChannelReference(type, field::DisableChannel); }

// What element 1 of a record means under an alarm type.
enum class Element1Meaning { None, DisableChannel, FlashFlag };

constexpr Element1Meaning element1Meaning(int type) {
  if (hasDisableChannel(type)) {
    return Element1Meaning::DisableChannel;
  }
  return type == Intruder_Siren ? Element1Meaning::FlashFlag : Element1Meaning::None;
}

// What the channel page remembers across the type changes it makes on one
// channel: the value element 1 held under each meaning when the record last
// left that meaning. A walk through the family and back then gives the
// disable channel or the flash flag back instead of a fresh NoChannel or 0.
// The memory holds only while the record still has the type the last change
// gave it; a record retyped elsewhere, or another channel, starts afresh.
struct FamilyMemo {
  int channel = -1;
  int type = -1;                                // the type the last change left the channel with
  ChannelRecord left{};                         // the record as the last change left it
  std::array<int32_t, 3> element1{-1, -1, -1};  // by Element1Meaning; -1 = nothing kept

  // A page built anew for channel ch: the memory stays only when the record
  // is still as the page's last change left it (a rebuild on activation);
  // a record changed in between, by a file, the main window or the page's
  // own boxes, starts afresh.
  void keepOnlyFor(const Project& project, int ch);
};

// What a family type change did to the record.
struct FamilyRetype {
  bool typeChanged = false;      // element 0 and the type backup took the new type
  bool element1Changed = false;  // element 1 was given its new meaning
};

// Gives channel ch the alarm type `code`:
// - element 0 and ChannelTypeBackup take the code when it differs;
// - element 1 keeps its value while its meaning stays; when the meaning
//   changes, the value it had under the new meaning earlier on this page comes
//   back (memo); without one, a detector gets the disable channel its type
//   starts with, NoChannel (a reset time of 0 would otherwise read as
//   "disabled by A1"), an intruder siren keeps a flash
//   flag of 1 and turns any other value into 0 (no flash, as the page's build
//   repairs it), and the types that give element 1 no meaning keep the byte.
// Modified is left to the caller. A channel outside 0..127 changes nothing.
FamilyRetype retypeWithinFamily(Project& project, int ch, int code, FamilyMemo& memo);

// One change with nothing remembered: the page's first change.
FamilyRetype retypeWithinFamily(Project& project, int ch, int code);

}  // namespace hvx
