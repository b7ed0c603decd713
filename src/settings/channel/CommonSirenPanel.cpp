// The common siren (24): which alarms sound the one common siren, and the
// siren time of each. Both are controller-wide settings, not fields of the
// channel: the alarm boxes are the controller's rows of CommonSirenMask, the
// four time boxes rows of the alarm time table (shared with the alarm
// families' pages).

#include "settings/channel/CommonSirenPanel.h"

#include "model/GeneralSettings.h"
#include "model/TextIds.h"
#include "settings/channel/AlarmTimes.h"

namespace hvx {
namespace {

QString sirenBox(int index) { return QStringLiteral("C_FaellesSirene_%1").arg(index); }

// The captions and second labels of the lines of box 0..3 (smoke, intruder,
// water, ISA), each beside the time box of its alarm.
struct SirenLine {
  int caption;
  int unitIndex;  // L_sekund(i)
};
constexpr std::array<SirenLine, 4> kSirenLines = {
    {{kTextSmokeAlarm, 4}, {kTextIntruderAlarm, 11}, {kTextWaterAlarm, 12}, {kTextIsaAlarm, 13}}};

}  // namespace

RowOf<QCheckBox> commonSirenBox(int index, int caption) {
  const int bit =
      index >= 0 && index < static_cast<int>(kCommonSirenBits.size()) ? kCommonSirenBits[index] : 0;
  // Each box changes its own bit; bits the boxes do not show stay as stored.
  return Row::check(sirenBox(index), caption, generalByte(gs::CommonSirenMask), bit);
}

void addCommonSirenEnterRows(BindingTable& table) {
  for (int index = 0; index < 3; ++index) {
    table.addEnter(sirenBox(index), sirenBox(index + 1));
  }
  table.addEnter(sirenBox(3), QStringLiteral("T_FaellessireneTid_0"));
}

void CommonSirenPanel::addRows() {
  addFamilyFrame("Frame_CombiSiren_Setup");
  const QString frame = QStringLiteral("Frame_CombiSiren_Setup");
  table_->add(
      Row::label(QStringLiteral("L_kombiSirene"), kTextFunctionHeading).in(frame).at(240, 180, 2280, 255));
  table_->add(
      Row::label(QStringLiteral("L_FaellessireneTid"), kTextSirenTime).in(frame).at(2640, 180, 2175, 255));
  for (std::size_t i = 0; i < kSirenLines.size(); ++i) {
    const SirenLine& line = kSirenLines[i];
    const int top = kAlarmTimeBoxes[i].top;  // the line of the alarm's time box
    // The boxes and their Enter order are the controller's rows of CommonSirenMask.
    table_->add(commonSirenBox(static_cast<int>(i), line.caption)
                    .in(frame)
                    .at(240, top, 2280, 315)
                    .tagged(QString(), 1640));
    table_->add(Row::label(arrayName("L_sekund", line.unitIndex), kTextSeconds)
                    .in(frame)
                    .at(3360, top + 30, 1215, 255));
  }
  addCommonSirenEnterRows(*table_);
}

void CommonSirenPanel::build(int /*code*/) { showFrame(QStringLiteral("Frame_CombiSiren_Setup")); }

QString CommonSirenPanel::focusTarget(int /*code*/) const { return arrayName("C_FaellesSirene", 0); }

}  // namespace hvx
