#pragma once

// The nine time boxes TimerTid(0..8) of the timer and motion panels: what
// each stores, its limit, where Enter goes, and its Tag, tooltip and help
// number. Boxes 0..2 are a timer's on time, 3..5 its off time, 6..8 the time
// of a motion detector; each shows "00" and takes two digits.

#include <array>

namespace hvx {

struct TimerTidBox {
  int index;  // TimerTid(index)
  int maxVal;
  const char* enter;  // objectName of the next box
  const char* tag;
  const char* tooltip;
  int help;
};

inline constexpr auto kTimerTidBoxes = std::to_array<TimerTidBox>({
    {0, 99, "TimerTid_1", "OnHours", "0..99", 1013},
    {1, 59, "TimerTid_2", "OnMinutes", "0..59", 1014},
    {2, 59, "TimerTid_3", "OnSeconds", "0..59", 1015},
    {3, 99, "TimerTid_4", "OffHours", "0..99", 1016},
    {4, 59, "TimerTid_5", "OffMinutes", "0..59", 1017},
    {5, 59, "Txt_Beskriv_0", "OffSeconds", "0..59", 1018},
    {6, 99, "TimerTid_7", "Hours", "0..99", 911},
    {7, 59, "TimerTid_8", "Minutes", "0..59", 912},
    {8, 59, "Txt_Beskriv_0", "Seconds", "0..59", 913},
});

}  // namespace hvx
