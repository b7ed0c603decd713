/*
 * Keeps two views of a timer duration in a channel record in step: a three-byte seconds count at
 * group.count and hour, minute and second elements at group.hms. recountGroup derives the count
 * from those parts; typedFromCount does the reverse.
 */
#include "model/TimerDurations.h"

#include <algorithm>

namespace hvx {
namespace {

constexpr int kByte = 255;

// Only the low eight bits of an element count.
int byteAt(const ChannelRecord& record, int element) {
  return record[static_cast<std::size_t>(element)] & kByte;
}

}  // namespace

// The count is little-endian: count, count+1 and count+2 hold the low, middle and high bytes.
int groupSeconds(const ChannelRecord& record, HmsGroup group) {
  return byteAt(record, group.count + 2) * 65536 + byteAt(record, group.count + 1) * 256 +
         byteAt(record, group.count);
}

int typedSeconds(const ChannelRecord& record, HmsGroup group) {
  return byteAt(record, group.hms) * 3600 + byteAt(record, group.hms + 1) * 60 +
         byteAt(record, group.hms + 2);
}

void recountGroup(ChannelRecord& record, HmsGroup group) {
  const int seconds = typedSeconds(record, group);
  // For example 3725 s (1 h 2 m 5 s) stores 141, 14, 0.
  record[static_cast<std::size_t>(group.count)] = seconds % 256;
  record[static_cast<std::size_t>(group.count + 1)] = seconds / 256 % 256;
  record[static_cast<std::size_t>(group.count + 2)] = seconds / 65536;
}

bool typedFromCount(ChannelRecord& record, HmsGroup group) {
  const int seconds = groupSeconds(record, group);
  // Nothing is written when both views already agree.
  if (typedSeconds(record, group) == seconds) {
    return false;
  }
  // Hours are capped at 255 to fit a byte.
  const int values[3] = {std::min(seconds / 3600, kByte), seconds / 60 % 60, seconds % 60};
  bool changed = false;
  for (int part = 0; part < 3; ++part) {
    int32_t& element = record[static_cast<std::size_t>(group.hms + part)];
    if (element != values[part]) {
      element = values[part];
      changed = true;
    }
  }
  return changed;
}

std::optional<TimerTidPlace> timerTidPlace(int index) {
  if (index < 0 || index > 8) {
    return std::nullopt;
  }
  // Indexes 3..5 address the off-time group; 0..2 and 6..8 address the on-time group.
  const HmsGroup group = index >= 3 && index <= 5 ? kOffTimeGroup : kOnTimeGroup;
  return TimerTidPlace{group, group.hms + index % 3};
}

}  // namespace hvx
