#pragma once

// Copy and paste of channel objects inside the program, and the group
// commands of the master matrix, without the widgets.

#include "model/Project.h"

#include <QString>

#include <array>
#include <cstdint>

namespace hvx {

// Two halves, so that a roller blind or roller master travels with its
// partner: half 0 is the copied channel, half 1 the channel after it. All
// zero and empty until the first copy.
struct ChannelClipboard {
  int ClipSource = 0;
  std::array<ChannelRecord, 2> ClipParams{};
  std::array<BlockRecord, 2> ClipBlocks{};
  std::array<QString, 2> ClipDescriptions;
  std::array<uint8_t, 2> ClipEventFlags{};
};

// The channel a copy of channel c takes: a partner its head claims is copied
// as that head.
int copySourceOf(const Project& project, int c);

// Whether the object at channel c can be copied whole. A pair must stand as
// head and matching partner on two channels of the grid; what a foreign file
// can hold instead (a partner after no head, a head on the last channel or
// without its partner) would paste as a broken pair.
bool copyAllowed(const Project& project, int c);

// Copies the object at channel c (its head for a partner) into the clipboard
// and returns true; a copy that is not allowed changes nothing and returns
// false. For channel 127 half 1 is the spare entry 128 of the tables.
bool copyObject(const Project& project, ChannelClipboard& clipboard, int c);

enum class PasteCase {
  Refused,         // would split a pair or overwrite a reserved channel
  Single,          // half 0 onto c
  SingleOverPair,  // half 0 onto a pair head at c; its partner is freed
  Pair,            // both halves onto c and c + 1
};

// Which case a paste onto channel c is.
PasteCase pasteCaseOf(const Project& project, const ChannelClipboard& clipboard, int c);

// Pastes the clipboard onto channel c and returns the case it took; a refused
// paste changes nothing. Does not set `Modified`; the caller does.
PasteCase pasteObject(Project& project, const ChannelClipboard& clipboard, int c);

// The three states a group command gives the eight targets of one letter
// group in a master's matrix planes.
enum class GroupState { On, Off, NotDriven };

// Writes the PlaneA and PlaneB bytes of group g (0..15) in the block of
// channel ch. Returns true when a byte changed; false for an index outside
// the tables.
bool setMatrixGroup(Project& project, int ch, int group, GroupState state);

}  // namespace hvx
