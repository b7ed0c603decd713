// The panels whose controls come with their own pages: timers (3, 4, 5) and
// the week programs (6, and the master's). Each has its frame, placed and
// shown by the dispatch, and a panel routine that fills it; until their rows
// are added the frames stand empty.
// Rows go into these frames by name (Row::in), and Enter rows into
// addEnterRows.

#include "platform/Twips.h"
#include "settings/ChannelMatrix.h"
#include "settings/ChannelPage.h"

namespace hvx {

void ChannelPage::addTimerRows() { addFamilyFrame("Frame_Timer"); }

void ChannelPage::addWeekProgramRows() {
  // Placed by the caller: Top 120 on a real-time page, lower down when the
  // master shows its week programs.
  addFamilyFrame("Frame_RealTime_Setup");
}

void ChannelPage::Update_timer(int /*m*/) { showFrame(QStringLiteral("Frame_Timer")); }

void ChannelPage::Update_Realtime(int /*Norm0_Master1*/) {}

void ChannelPage::pageTimer(int code) { Update_timer(code); }

void ChannelPage::pageRealTime(int /*code*/) {
  Update_Realtime(0);
  if (QWidget* frame = control(QStringLiteral("Frame_RealTime_Setup"))) {
    frame->setGeometry(frame->x(), twips(120), frame->width(), twips(3015));
    frame->setVisible(true);
  }
}

}  // namespace hvx
