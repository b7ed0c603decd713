// MasterPanel (MasterPanel.h), continued:
// the master's flip-flop and week-program boxes and the button that shows
// its week programs.

#include "settings/channel/MasterPanel.h"

#include "model/ChannelFields.h"
#include "model/TextIds.h"
#include "platform/Twips.h"
#include "settings/channel/WeekProgramPanel.h"
#include "settings/channel/WeekPrograms.h"

#include <QAbstractButton>
#include <QLabel>

namespace hvx {

// The row stored the box (when it changed) and set Modified. A flip-flop
// master's programs switch on and off; a plain master's only trigger.
void MasterPanel::Chk_masterFF_Click() {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const bool flipFlop = ctx_.project.ChannelParams[ch][field::Master::MasterFF] != 0;
  if (QLabel* label = weekPrograms_.onCaption()) {
    label->setText(ctx_.program.text(flipFlop ? kTextOn : kTextTrigger));
  }
  if (QLabel* label = weekPrograms_.offCaption()) {
    label->setText(ctx_.program.text(flipFlop ? kTextOff : kTextTrigger));
  }
}

// Without week programs the open week-program frame closes.
void MasterPanel::Chk_masterRt_Click() {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  QWidget* frame = weekPrograms_.frame().widget();
  if (frame != nullptr && !frame->isHidden() &&
      ctx_.project.ChannelParams[ch][field::Master::UseRealtime] == 0) {
    frame->setVisible(false);
  }
}

// Shows the week programs over the lower half of the master panel, or
// hides them; only while the master uses them.
void MasterPanel::Cmd_viewRt_Click() {
  QCheckBox* useRealtime = Chk_masterRt.widget();
  QWidget* frame = weekPrograms_.frame().widget();
  if (useRealtime == nullptr || frame == nullptr || !useRealtime->isChecked()) {
    return;
  }
  if (!frame->isHidden()) {
    frame->setVisible(false);
    return;
  }
  frame->setGeometry(frame->x(), twips(kMasterWeekFrameTop), frame->width(), twips(kMasterWeekFrameHeight));
  frame->setVisible(true);
  frame->raise();
  focusControl(weekPrograms_.focusTarget(Master));
}

}  // namespace hvx
