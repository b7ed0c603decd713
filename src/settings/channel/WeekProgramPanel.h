#pragma once

// The week programs of a real-time channel (6), and of a master (7), whose
// panel shows them over its lower half: four program rows, each an on time,
// an off time and eight day boxes.
//
// Rows and panel routine in WeekProgramPanel.cpp, handlers in
// WeekProgramHandlers.cpp; the boxes and the variants in WeekPrograms.h.

#include "settings/channel/ChannelPanel.h"
#include "settings/channel/WeekPrograms.h"

#include <array>

namespace hvx {

class KeyEntryBox;

class WeekProgramPanel : public ChannelPanel {
 public:
  explicit WeekProgramPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void addEnterRows() override;
  void finishControls() override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // What the master panel, which shows the week programs over its lower
  // half, sets of them: the frame and the captions of the two time columns.
  ControlRef frame() const { return Frame_RealTime_Setup; }
  QLabel* onCaption() const { return Label_On_0.widget(); }
  QLabel* offCaption() const { return Label_off_0.widget(); }

  // Fills the week programs of the page's channel: 0 a real-time channel,
  // 1 a master, 2 a flip-flop master.
  void Update_Realtime(int Norm0_Master1);

 private:
  // The hour and minute keys of program p, the off hour's Enter, and what a
  // program row shows.
  bool weekHourKeyDown(bool on, int p, KeyEntryBox& box, int KeyCode, int Shift);
  bool weekMinuteKeyDown(bool on, int p, KeyEntryBox& box, int KeyCode, int Shift);
  void HourOFF_Enter(int p);
  void showWeekProgram(int p);
  void clearWeekProgramDays(int p);
  // Time box k (of kWeekTimeBoxes) of program p.
  const Control<KeyEntryBox>& timeBox(int p, std::size_t k) const {
    return times_[static_cast<std::size_t>(p)][k];
  }

  ControlRef Frame_RealTime_Setup;
  Control<QLabel> Label_On_0;
  Control<QLabel> Label_off_0;
  Control<QLabel> L_ugedag_0;
  std::array<Control<QLabel>, 2> L_Time;
  std::array<Control<QLabel>, 2> L_Minut;
  std::array<Control<QLabel>, kDayBoxes> Label_DAYS;
  // By program, then by kWeekTimeBoxes: HourOn, MinutOn, HourOFF, MinutOFF.
  std::array<std::array<Control<KeyEntryBox>, kWeekTimeBoxes.size()>, 4> times_;
  // DaysSet1..DaysSet4, by program.
  std::array<std::array<Control<QCheckBox>, kDayBoxes>, 4> days_;
};

}  // namespace hvx
