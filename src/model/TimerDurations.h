#pragma once

// The times of the timer (3, 4, 5) and motion (25) channels. Each time is
// kept twice in the channel record: as the hours, minutes and seconds the
// user typed, and as one count of seconds in three elements, low byte first.
// The page shows the count; typing a digit stores the number and recounts.

#include "model/Project.h"

#include <optional>

namespace hvx {

// One time of a record: where its typed numbers and its count lie.
struct HmsGroup {
  int hms;    // first of three elements: hours, minutes, seconds
  int count;  // first of three elements: seconds, least significant byte first
};
// The on time of a timer and the time of a motion detector.
inline constexpr HmsGroup kOnTimeGroup{16, 1};
// The off time of a timer.
inline constexpr HmsGroup kOffTimeGroup{19, 7};

// The count of seconds of a group.
int groupSeconds(const ChannelRecord& record, HmsGroup group);
// The seconds the three typed numbers of a group make.
int typedSeconds(const ChannelRecord& record, HmsGroup group);
// Writes the count of a group from its typed numbers.
void recountGroup(ChannelRecord& record, HmsGroup group);

// Sets the typed numbers of a group from its count when the two disagree (a
// record read from the controller carries only the count). Hours that do
// not fit a byte are kept at 255. True when the numbers changed.
bool typedFromCount(ChannelRecord& record, HmsGroup group);

// Box `index` (0..8) of the TimerTid array: its group and the element of
// its number; nothing for another index.
struct TimerTidPlace {
  HmsGroup group;
  int element;
};
std::optional<TimerTidPlace> timerTidPlace(int index);

}  // namespace hvx
