#pragma once

// The rules of the channel page of the settings window that need no widget:
// which options of an alarm family a channel may choose, what the page
// repairs in a record while it is built, and which picture and visibility
// the cells of the two matrix panels get. The page only applies what these
// decide.

#include "model/ChannelFields.h"
#include "model/Project.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hvx {

// ---------------------------------------------------------------------------
// The single-use rule of the alarm families
// ---------------------------------------------------------------------------

// The last channel of 0..lastIndex (ascending) whose type is one of codes;
// -1 when none holds one. Channel 0 counts like any other.
int lastSingleUseHolder(const Project& project, std::span<const int> codes, int lastIndex);

// A function that exists once per controller may be chosen on channel cur
// when no channel of 0..lastIndex holds one of codes, or when the last
// holder is cur itself. Copies can leave two holders: only the higher one
// keeps its option.
bool singleUseAllowed(const Project& project, std::span<const int> codes, int lastIndex, int cur);

// One option of a family that exists once: the option's code and the codes
// that hold it (the two arming inputs 11 and 27 share one place).
struct SingleUseOption {
  int option;
  std::array<int, 2> codes;
  int codeCount;
  std::span<const int> heldBy() const { return {codes.data(), static_cast<std::size_t>(codeCount)}; }
};

// The single-use options of a family in the order the panel sets them, and
// whether the family searches all 128 channels (ISA, smoke) or only the
// channels in use (water, intruder).
struct SingleUseFamily {
  std::span<const SingleUseOption> options;
  bool wholeGrid;
};

// The family's rule; an empty option list for a family without one.
SingleUseFamily singleUseFamily(Family family);

struct OptionState {
  int option;
  bool enabled;
  friend bool operator==(const OptionState&, const OptionState&) = default;
};

// The enabled state of every single-use option of the family for channel
// cur, in the panel's order.
std::vector<OptionState> singleUseStates(const Project& project, Family family, int cur);

// ---------------------------------------------------------------------------
// Repairs the page makes while it is built
// ---------------------------------------------------------------------------

// What building the page changed in the record; never `Modified`.
enum class PageRepair : uint8_t {
  DetectPulses,  // a motion detector's pulse count 0 became 1
  LinkNet,       // a type-1 channel's link net 0 became 1
  FlashOn,       // an intruder siren's flash flag other than 1 became 0
  IsaOpMode,     // the ISA mode became 0 because a reset input exists
  ReverseTime,   // a roller blind's reverse time below 500 became 500
};

// A channel of 0..127 is the ISA reset input (35): the ISA panels then force
// the operating mode to 0 and grey its list.
bool isaResetExists(const Project& project);
// Forces IsaOpMode to 0 when a reset input exists; true when it changed.
bool repairIsaOpMode(Project& project);

// The reverse time of a roller blind as the page shows it: the high part is
// read without bit 7, as the reverse-time handlers read and write it.
int shownReverseTime(const Project& project, int ch);

// Applies the repairs that building the page of channel ch makes, by the
// channel's type, and names them. `Modified` is left as it is.
std::vector<PageRepair> repairChannelPage(Project& project, int ch);

// ---------------------------------------------------------------------------
// The matrix panels
// ---------------------------------------------------------------------------

// Master cell k is shown when the channel exists; cell 0 always is.
constexpr bool masterCellShown(int cell, int lastChannel) { return cell == 0 || cell <= lastChannel; }
// A roller cell n is shown when both channels of its pair exist.
constexpr bool rollerCellShown(int cell, int lastChannel) { return 2 * cell <= lastChannel - 1; }

// The picture of a master cell (I_Master_types): the state 0..3, plus 4 for
// the selected cell.
constexpr int masterCellPicture(int state, bool selected) {
  return (state < 0 || state > 3 ? 0 : state) + (selected ? 4 : 0);
}
// The picture of a roller cell by its GetRmSt state (-1 no roller blind, 0
// free, 3 member): RmOf, RmEnable, RmSelect, or Rmstat(0..2) when selected.
constexpr int rollerCellPicture(int state, bool selected) {
  const int plain = state == 3 ? 2 : state == 0 ? 1 : 0;
  return plain + (selected ? 3 : 0);
}

}  // namespace hvx
