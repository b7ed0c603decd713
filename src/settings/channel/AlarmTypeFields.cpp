// AlarmPanel (AlarmPanel.h), continued:
// what the panel of an alarm family shows after the user chose another type
// of the family: the disable channel or the flash flag as element 1 now
// stands (the change may have given it its new meaning).

#include "model/Encodings.h"
#include "model/FamilySelection.h"
#include "settings/channel/AlarmPanel.h"

#include <QAbstractButton>

namespace hvx {

void AlarmPanel::showTypeFields(int code) {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const int element1 = ctx_.project.ChannelParams[ch][field::DisableChannel];
  // The ISA panel refills its disable box itself (Update_ISA_Check).
  struct DisableBox {
    int first;
    int last;
    std::size_t box;  // of the alarm time table
  };
  static constexpr std::array<DisableBox, 3> boxes = {{
      {Intruder_PassiveDetector, Intruder_ActiveDetector, alarmTimeBox("Txt_Intruder_5")},
      {Water_PassiveDetector, Water_ActiveDetector, alarmTimeBox("T_VandDisable")},
      {Smoke_PassiveDetector, Smoke_ActiveDetector, alarmTimeBox("T_RoegDisable")},
  }};
  for (const DisableBox& b : boxes) {
    if (code >= b.first && code <= b.last) {
      setText(times_[b.box], ChannelText(element1, 0, 0));
    }
  }
  if (code == Intruder_Siren) {
    if (QCheckBox* flash = Chk_TyvM_Blink.widget()) {
      const QSignalBlocker blocker(flash);
      flash->setChecked(element1 == 1);
    }
    showFlashControls(element1 == 1);
  }
}

}  // namespace hvx
