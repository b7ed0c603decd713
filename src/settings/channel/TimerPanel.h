#pragma once

// The timer panel (3 on/off delay, 5 the same with one pulse, 4 impulser):
// the mode, the start channel and the two times; and the motion detector's
// panel (25), whose time is typed in the same kind of boxes, TimerTid(6..8).
//
// Rows and panel routines in TimerPanel.cpp, handlers in TimerHandlers.cpp;
// the nine time boxes in TimerDurations.h.

#include "settings/channel/ChannelPanel.h"

namespace hvx {

class KeyEntryBox;

class TimerPanel : public ChannelPanel {
 public:
  explicit TimerPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void addEnterRows() override;
  void finishControls() override;
  void build(int code) override;
  QString focusTarget(int code) const override;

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
};

}  // namespace hvx
