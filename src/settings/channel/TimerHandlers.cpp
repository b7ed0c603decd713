// TimerPanel (TimerPanel.h), continued:
// the timer's mode and one-pulse box, the nine time boxes of the timer and
// motion panels, and the motion detector's pulse count.

#include "settings/channel/TimerPanel.h"

#include "model/EntrySteps.h"
#include "model/TimerDurations.h"
#include "platform/KeyCodes.h"
#include "widgets/EntryValidators.h"

#include <QAbstractButton>

namespace hvx {
namespace {

bool isTimer(int type) { return type == Timer_NoPulse || type == Timer_Impulser || type == Timer_Pulse; }

}  // namespace

void TimerPanel::showEventBoxes(bool shown) {
  for (const auto& box : header().Chk_EventSelect) {
    setVisible(box, shown);
  }
}

// Mode 0 turns an impulser into the plain on/off-delay timer; mode 1 turns
// any timer into an impulser. The one-pulse box exists only in mode 0.
void TimerPanel::O_TimerMode_Click(int Index) {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const int type = ctx_.project.ChannelParams[ch][field::FuncType];
  if (!isTimer(type)) {
    return;  // the page of a channel that is no longer a timer
  }
  QCheckBox* pulse = Chk_TimPuls.widget();
  int newType = type;
  if (Index == 0 && type == Timer_Impulser) {
    newType = Timer_NoPulse;
  } else if (Index == 1 && type != Timer_Impulser) {
    newType = Timer_Impulser;
  }
  // The tile follows the mode, also when the mode stays what it was.
  ctx_.editor.markModified();
  ctx_.editor.editChannel(ch, [&](Project& p) {
    p.ChannelParams[ch][field::FuncType] = newType;
    p.ChannelTypeBackup[ch] = static_cast<int16_t>(newType);
  });
  if (newType != type) {
    captionTimerLabels(newType);
    showEventBoxes(newType != Timer_Impulser);
    if (newType == Timer_NoPulse && pulse != nullptr) {
      // Type 3 is the timer without the one pulse: the box shows it clear,
      // whatever it showed for an earlier type 5.
      const QSignalBlocker blocker(pulse);
      pulse->setChecked(false);
    }
  }
  if (QRadioButton* mode0 = O_TimerMode[0].widget(); mode0 != nullptr && pulse != nullptr) {
    pulse->setVisible(mode0->isChecked());
  }
}

// Clear: the on/off-delay timer (3); ticked: the same with one pulse (5).
void TimerPanel::Chk_TimPuls_Click(int Value) {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  if (!isTimer(ctx_.project.ChannelParams[ch][field::FuncType])) {
    return;
  }
  const int type = Value != 0 ? Timer_Pulse : Timer_NoPulse;
  ctx_.editor.markModified();
  ctx_.editor.editChannel(ch, [&](Project& p) {
    p.ChannelParams[ch][field::FuncType] = type;
    p.ChannelTypeBackup[ch] = static_cast<int16_t>(type);
  });
  captionTimerLabels(type);
}

// A digit stores the box's number and recounts the seconds of its group
// from the three numbers. A record read from the controller carries only
// the seconds, so the numbers are first taken from the count the page shows
// when the two disagree. Enter is the table's; any other key beeps.
bool TimerPanel::TimerTid_KeyDown(int Index, KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  const std::optional<TimerTidPlace> place = timerTidPlace(Index);
  if (!isChannel(ch) || !place || (Shift & ~shift::Shift) != 0) {
    return false;
  }
  const std::optional<int> digit = digitOfKey(KeyCode);
  if (!digit) {
    ctx_.dialogs.Beep();
    return true;
  }
  const int limit = kTimerTidBoxes[static_cast<std::size_t>(Index)].maxVal;
  ctx_.editor.editChannel(ch, [&](Project& p) {
    ChannelRecord& record = p.ChannelParams[ch];
    typedFromCount(record, place->group);
    int32_t& number = record[place->element];
    number = Object_NumInDec(ctx_, &box, number, 0, limit, *digit, QStringLiteral("00"));
    recountGroup(record, place->group);
  });
  return true;
}

// Digits give 1..25 pulses ("000"); a number above 25 becomes the digit
// alone. Other keys change nothing.
bool TimerPanel::Txt_MotionPulses_KeyDown(KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  if (!isChannel(ch) || (Shift & ~shift::Shift) != 0) {
    return false;
  }
  if (!Object_NummaxRangeIn(ctx_, &box, ch, field::Motion::DetectPulses, KeyCode, 25)) {
    return false;
  }
  ctx_.editor.markModified();
  return true;
}

// Leaving the box at 0 pulses shows and stores 1, as the build repairs it,
// without marking the project modified. Only a motion detector's page: the
// box may lose the focus while the page is rebuilt for another channel,
// whose element 8 means something else.
void TimerPanel::Txt_MotionPulses_LostFocus(KeyEntryBox& box) {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const ChannelRecord& record = ctx_.project.ChannelParams[ch];
  if (record[field::FuncType] != Motion || record[field::Motion::DetectPulses] != 0) {
    return;
  }
  ctx_.editor.repairChannel(ch, [ch](Project& p) { p.ChannelParams[ch][field::Motion::DetectPulses] = 1; });
  box.setText(QStringLiteral("001"));
}

}  // namespace hvx
