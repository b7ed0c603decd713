// AlarmPanel (AlarmPanel.h), continued:
// the type options of the alarm families and the ISA operating mode.

#include "model/FamilySelection.h"
#include "settings/channel/AlarmPanel.h"

namespace hvx {

// A type option chosen on the page: the channel takes the type (and keeps
// every other element), the tile follows, and the panel shows the fields of
// the new type. A click on the current type still refreshes the tile and
// marks the project modified.
void AlarmPanel::familyOptionClicked(int code) {
  Project& project = ctx_.project;
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  // Element 1 takes the new type's meaning where the old type gave it none,
  // or the value it had under that meaning earlier on this page.
  retypeWithinFamily(project, ch, code, familyMemo_);
  refreshTile(ch);
  project.Modified = true;
  showAlarmSubFrames(code);
  showTypeFields(code);
  if (familyOf(code) == Family::Isa) {
    Update_ISA_Check();
  }
}

// The row stored the chosen mode (and set Modified) when it differed.
void AlarmPanel::Combo_ISAOpmode_Click() { Update_ISA_Check(); }

}  // namespace hvx
