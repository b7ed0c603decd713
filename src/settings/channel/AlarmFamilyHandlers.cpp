// AlarmPanel (AlarmPanel.h), continued:
// the type options of the alarm families and the ISA operating mode.

#include "model/FamilySelection.h"
#include "settings/channel/AlarmPanel.h"

namespace hvx {

// A type option chosen on the page: the channel takes the type (and keeps
// every other element), the tile follows, and the panel shows the fields of
// the new type. A click on the current type still marks the project
// modified.
void AlarmPanel::familyOptionClicked(int code) {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  // Element 1 takes the new type's meaning where the old type gave it none,
  // or the value it had under that meaning earlier on this page.
  ctx_.editor.markModified();
  ctx_.editor.editChannel(ch, [&](Project& p) { retypeWithinFamily(p, ch, code, familyMemo_); });
  showAlarmSubFrames(code);
  showTypeFields(code);
  if (familyOf(code) == Family::Isa) {
    Update_ISA_Check();
  }
}

// The row stored the chosen mode (and set Modified) when it differed.
void AlarmPanel::Combo_ISAOpmode_Click() { Update_ISA_Check(); }

}  // namespace hvx
