// The panels whose controls come with their own pages: timers (3, 4, 5), the
// week programs (6, and the master's), the common siren (24), the roller
// blind (40), the roller master's options (42) and the analogue channels
// (48..51). Each has its frame, placed and shown by the dispatch, and a panel
// routine that fills it; until their rows are added the frames stand empty.
// Rows go into these frames by name (Row::in), and Enter rows into
// addEnterRows.

#include "platform/Twips.h"
#include "settings/ChannelMatrix.h"
#include "settings/ChannelPage.h"

namespace hvx {

// Holds the four common siren time boxes of the alarm time table.
void ChannelPage::addCommonSirenRows() { addFamilyFrame("Frame_CombiSiren_Setup"); }

void ChannelPage::addRollerBlindRows() { addFamilyFrame("Frame_RollerBlind_Setup"); }

void ChannelPage::addVantrelRows() { addFamilyFrame("Frame_Vantrel"); }

void ChannelPage::Update_Vantrel(int /*m*/) { showFrame(QStringLiteral("Frame_Vantrel")); }

void ChannelPage::pageCommonSiren(int /*code*/) { showFrame(QStringLiteral("Frame_CombiSiren_Setup")); }

void ChannelPage::pageRollerBlind(int /*code*/) { showFrame(QStringLiteral("Frame_RollerBlind_Setup")); }

void ChannelPage::pageRollerMaster(int /*code*/) {
  Update_Rollermaster();
  showFrame(QStringLiteral("Frame_RollMaster"));
}

void ChannelPage::pageVantrel(int code) {
  setEnabled(QStringLiteral("Cmd_Links"), false);
  Update_Vantrel(code);
}

}  // namespace hvx
