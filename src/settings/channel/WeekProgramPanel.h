#pragma once

// The week programs of a real-time channel (6), and of a master (7), whose
// panel shows them over its lower half: four program rows, each an on time,
// an off time and eight day boxes.
//
// Rows and panel routine in WeekProgramPanel.cpp, handlers in
// WeekProgramHandlers.cpp; the boxes and the variants in WeekPrograms.h.

#include "settings/channel/ChannelPanel.h"

namespace hvx {

class KeyEntryBox;

class WeekProgramPanel : public ChannelPanel {
 public:
  explicit WeekProgramPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void finishControls() override;
  void build(int code) override;
  QString focusTarget(int code) const override;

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
};

}  // namespace hvx
