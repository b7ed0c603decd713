// The common siren (24): which alarms sound the one common siren, and the
// siren time of each. Both are controller-wide settings, not fields of the
// channel: the alarm boxes pack into CommonSirenMask, the four time boxes are
// rows of the alarm time table (shared with the alarm families' pages).

#include "model/GeneralSettings.h"
#include "settings/ChannelPage.h"
#include "settings/channel/AlarmTimes.h"

#include <QCheckBox>

namespace hvx {
namespace {

// One line of the panel: the alarm's box (its bit of CommonSirenMask) beside
// the time box of the same alarm.
struct SirenLine {
  int caption;
  int bit;
  int unitIndex;  // L_sekund(i)
};
// Box i lies on the line of T_FællessireneTid(i): smoke, intruder, water, ISA.
constexpr std::array<SirenLine, 4> kSirenLines = {{
    {26, gs::SirenSmoke, 4},
    {27, gs::SirenIntruder, 11},
    {25, gs::SirenWater, 12},
    {29, gs::SirenIsa, 13},
}};

}  // namespace

void ChannelPage::addCommonSirenRows() {
  addFamilyFrame("Frame_CombiSiren_Setup");
  const QString frame = QStringLiteral("Frame_CombiSiren_Setup");
  table_->add(Row::label(QStringLiteral("L_kombiSirene"), 70).in(frame).at(240, 180, 2280, 255));
  table_->add(Row::label(QStringLiteral("L_FællessireneTid"), 82).in(frame).at(2640, 180, 2175, 255));
  for (std::size_t i = 0; i < kSirenLines.size(); ++i) {
    const SirenLine& line = kSirenLines[i];
    const int index = static_cast<int>(i);
    const int top = kAlarmTimeBoxes[i].top;  // the line of the alarm's time box
    table_->add(Row::check(arrayName("C_FællesSirene", index), line.caption, generalByte(gs::CommonSirenMask), line.bit)
                    .in(frame)
                    .at(240, top, 2280, 315)
                    .tagged(QString(), 1640)
                    .onUserValue([this](PageScope&, int) { C_FællesSirene_Click(); }));
    table_->add(Row::label(arrayName("L_sekund", line.unitIndex), 61).in(frame).at(3360, top + 30, 1215, 255));
    if (index < 3) {
      table_->addEnter(arrayName("C_FællesSirene", index), arrayName("C_FællesSirene", index + 1));
    }
  }
  table_->addEnter(arrayName("C_FællesSirene", 3), arrayName("T_FællessireneTid", 0));
}

// The mask is the sum of the ticked boxes; stored, and Modified set, only
// when it differs.
void ChannelPage::C_FællesSirene_Click() {
  int mask = 0;
  for (std::size_t i = 0; i < kSirenLines.size(); ++i) {
    auto* box = get<QCheckBox>(arrayName("C_FællesSirene", static_cast<int>(i)));
    if (box != nullptr && box->isChecked()) {
      mask |= kSirenLines[i].bit;
    }
  }
  uint8_t& stored = ctx_.project.GeneralSettings[gs::CommonSirenMask];
  if (mask != stored) {
    stored = static_cast<uint8_t>(mask);
    ctx_.project.Modified = true;
  }
}

void ChannelPage::pageCommonSiren(int /*code*/) { showFrame(QStringLiteral("Frame_CombiSiren_Setup")); }

}  // namespace hvx
