#pragma once

// The week programs of a real-time channel (6) and of a master (7): four
// program rows of an on time, an off time and eight day boxes, and what the
// time boxes are called in each variant of the panel.

#include "model/TextIds.h"

#include <array>

class QWidget;

namespace hvx {

// The four time boxes of a program row, objectName + "_" + program.
struct WeekTimeBox {
  const char* name;
  int offset;  // from the program's first element: 1 on hour, 2 on minute, 3 off hour, 4 off minute
  bool hour;
  bool on;
  int maxVal;  // packed BCD
  const char* tooltip;
  int left;  // twips
};

inline constexpr auto kWeekTimeBoxes = std::to_array<WeekTimeBox>({
    {"HourOn", 1, true, true, 0x23, "0..23", 120},
    {"MinutOn", 2, false, true, 0x59, "0..59", 660},
    {"HourOFF", 3, true, false, 0x23, "0..23", 1260},
    {"MinutOFF", 4, false, false, 0x59, "0..59", 1800},
});
// Their places in kWeekTimeBoxes.
inline constexpr std::size_t kHourOn = 0;
inline constexpr std::size_t kMinutOn = 1;
inline constexpr std::size_t kHourOFF = 2;
inline constexpr std::size_t kMinutOFF = 3;

// The day boxes of program p are the array DaysSet<p + 1>, eight boxes from
// Monday (bit 7) to the holiday (bit 0).
inline constexpr std::array<const char*, 4> kDayArrays = {"DaysSet1", "DaysSet2", "DaysSet3", "DaysSet4"};
inline constexpr int kDayBoxes = 8;

// What Update_Realtime(N) gives the column captions and the time boxes:
// 0 a real-time channel, 1 a master, 2 a flip-flop master.
struct WeekVariant {
  int onCaption;                    // Label_On(0)
  int offCaption;                   // Label_off(0)
  std::array<const char*, 4> tags;  // by kWeekTimeBoxes
  std::array<int, 4> helps;
};

inline constexpr std::array<WeekVariant, 3> kWeekVariants = {{
    {kTextOn, kTextOff, {"HourOn", "MinuteOn", "HourOff", "MinuteOff"}, {1410, 1411, 1412, 1413}},
    {kTextTrigger,
     kTextTrigger,
     {"Hour TrigTime", "Minute TrigTime", "Hour TrigTime", "Minute TrigTime"},
     {712, 713, 712, 713}},
    {kTextOn,
     kTextOff,
     {"Hour TrigTime", "Minute TrigTime", "Hour TrigTime", "Minute TrigTime"},
     {712, 713, 712, 713}},
}};

// Where the frame stands (twips): alone on a real-time page, or over the
// lower half of the master panel, which it does not pass: below the master
// panel begins the channel header.
inline constexpr int kWeekFrameTop = 120;
inline constexpr int kWeekFrameHeight = 3015;
inline constexpr int kMasterWeekFrameTop = 3120;
inline constexpr int kMasterWeekFrameHeight = 2100;

// A day box with the focus is marked by a black background around its
// indicator, whose tick stays readable; the mark goes when the focus does.
void markDayFocus(QWidget* day, bool focused);

}  // namespace hvx
