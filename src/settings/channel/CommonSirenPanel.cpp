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

void addCommonSirenEnterRows(BindingTable& table, const std::array<Control<QCheckBox>, 4>& boxes,
                             const ControlRef& next) {
  for (std::size_t index = 0; index + 1 < boxes.size(); ++index) {
    table.addEnter(boxes[index], boxes[index + 1]);
  }
  if (!next.isNull()) {
    table.addEnter(boxes[3], next);
  }
}

void CommonSirenPanel::addRows() {
  Frame_CombiSiren_Setup = addFamilyFrame("Frame_CombiSiren_Setup");
  const ControlRef frame = Frame_CombiSiren_Setup;
  table_->add(
      Row::label(QStringLiteral("L_kombiSirene"), kTextFunctionHeading).in(frame).at(240, 180, 2280, 255));
  table_->add(
      Row::label(QStringLiteral("L_FaellessireneTid"), kTextSirenTime).in(frame).at(2640, 180, 2175, 255));
  for (std::size_t i = 0; i < kSirenLines.size(); ++i) {
    const SirenLine& line = kSirenLines[i];
    const int top = kAlarmTimeBoxes[i].top;  // the line of the alarm's time box
    // The boxes and their Enter order are the controller's rows of CommonSirenMask.
    C_FaellesSirene[i] = table_->add(commonSirenBox(static_cast<int>(i), line.caption)
                    .in(frame)
                    .at(240, top, 2280, 315)
                    .tagged(QString(), 1640));
    table_->add(Row::label(arrayName("L_sekund", line.unitIndex), kTextSeconds)
                    .in(frame)
                    .at(3360, top + 30, 1215, 255));
  }
}

void CommonSirenPanel::addEnterRows() { addCommonSirenEnterRows(*table_, C_FaellesSirene, firstTimeBox_); }

void CommonSirenPanel::build(int /*code*/) { showFrame(Frame_CombiSiren_Setup); }

ControlRef CommonSirenPanel::focusTarget(int /*code*/) const { return C_FaellesSirene[0]; }

}  // namespace hvx
