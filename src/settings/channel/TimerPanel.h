#pragma once

// The timer panel (3 on/off delay, 5 the same with one pulse, 4 impulser):
// the mode, the start channel and the two times; and the motion detector's
// panel (25), whose time is typed in the same kind of boxes, TimerTid(6..8).
//
// Rows and panel routines in TimerPanel.cpp, handlers in TimerHandlers.cpp.

#include "settings/channel/ChannelPanel.h"

#include <array>

namespace hvx {

// The nine time boxes TimerTid(0..8): what each stores, its limit, where
// Enter goes, and its Tag, tooltip and help number. Boxes 0..2 are a timer's
// on time, 3..5 its off time, 6..8 the time of a motion detector; each shows
// "00" and takes two digits.
struct TimerTidBox {
  int index;  // TimerTid(index)
  int maxVal;
  int enter;  // the TimerTid box Enter moves to; kToDescription: the description line
  const char* tag;
  const char* tooltip;
  int help;
};

inline constexpr int kToDescription = -1;
inline constexpr auto kTimerTidBoxes = std::to_array<TimerTidBox>({
    {0, 99, 1, "OnHours", "0..99", 1013},
    {1, 59, 2, "OnMinutes", "0..59", 1014},
    {2, 59, 3, "OnSeconds", "0..59", 1015},
    {3, 99, 4, "OffHours", "0..99", 1016},
    {4, 59, 5, "OffMinutes", "0..59", 1017},
    {5, 59, kToDescription, "OffSeconds", "0..59", 1018},
    {6, 99, 7, "Hours", "0..99", 911},
    {7, 59, 8, "Minutes", "0..59", 912},
    {8, 59, kToDescription, "Seconds", "0..59", 913},
});

class KeyEntryBox;

class TimerPanel : public ChannelPanel {
 public:
  explicit TimerPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void addEnterRows() override;
  void finishControls() override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // Fills the timer panel for type m (3, 4 or 5).
  void Update_timer(int m);

 private:
  void addTimerRows();
  void addMotionRows();
  void pageMotion(int code);

  // The mode options, the one-pulse box and the captions of the two times,
  // which an impulser calls pulse and pause time.
  void O_TimerMode_Click(int Index);
  void Chk_TimPuls_Click(int Value);
  void captionTimerLabels(int code);
  // TimerTid(0..8): a digit stores its number and recounts the group's seconds.
  bool TimerTid_KeyDown(int Index, KeyEntryBox& box, int KeyCode, int Shift);
  // The motion detector's pulse count.
  bool Txt_MotionPulses_KeyDown(KeyEntryBox& box, int KeyCode, int Shift);
  void Txt_MotionPulses_LostFocus(KeyEntryBox& box);
  void showEventBoxes(bool shown);

  ControlRef Frame_Timer;
  std::array<Control<QLabel>, 10> Label_Timer;
  std::array<Control<QRadioButton>, 2> O_TimerMode;
  Control<QCheckBox> Chk_TimPuls;
  Control<KeyEntryBox> Timer_Enable;
  std::array<Control<KeyEntryBox>, kTimerTidBoxes.size()> TimerTid;
  ControlRef Frame_Motion;
  Control<QCheckBox> Chk_MotionInAlarm;
  Control<QLabel> L_MotionPulses;
  Control<KeyEntryBox> Txt_MotionPulses;
};

}  // namespace hvx
