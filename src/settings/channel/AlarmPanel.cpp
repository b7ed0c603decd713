// The alarm panels: intruder (8..13, 27), water (14..18), smoke (19..23) and
// ISA (32..37), their type options, their time boxes and the single-use rule.

#include "settings/channel/AlarmPanel.h"

#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "settings/ChannelMatrix.h"
#include "settings/channel/AlarmTimes.h"
#include "settings/channel/CommonSirenPanel.h"
#include "settings/channel/MasterPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace hvx {
namespace {

// One type option. code is both the FuncType value the option writes and its index in typeOption_.
// caption is a text id, and tag and help name the option for the F1 help.
struct OptionRow {
  int code;
  int caption;
  const char* tag;
  int help;
};

// Column of options from the top of a family panel.
constexpr int kOptionsTop = 420;
constexpr int kOptionStep = 285;

// Every time label is kLabelWidth wide, and its unit label starts at kUnitLeft, so the columns
// line up across frames.
constexpr int kLabelWidth = 2460;
constexpr int kUnitLeft = 3360;

// The sub-frame each type of a family shows; the family's other frames hide.
struct SubFrameRow {
  // Inclusive range of type codes. {8, 9} covers both 8 and 9.
  int first;
  int last;
  std::optional<AlarmFrame> shown;  // none: the family shows no sub-frame
};
// The first row whose range holds the code decides which frame shows. Code 27 shares
// Frame_Intruder_3 with 10 and 11. A code that no row holds leaves nothing chosen, so every frame
// of its family hides.
constexpr std::array<SubFrameRow, 16> kSubFrames = {{
    {8, 9, AlarmFrame::Frame_Intruder_2},
    {10, 11, AlarmFrame::Frame_Intruder_3},
    {27, 27, AlarmFrame::Frame_Intruder_3},
    {12, 12, AlarmFrame::Frame_Intruder_4},
    {13, 13, AlarmFrame::Frame_Intruder_1},
    {14, 15, AlarmFrame::F_VandDisable},
    {16, 16, AlarmFrame::F_VandResetTid},
    {17, 17, AlarmFrame::F_VandSirene},
    {18, 18, AlarmFrame::F_VandViderTid},
    {19, 20, AlarmFrame::F_RoegDisable},
    {21, 21, AlarmFrame::F_RoegReset},
    {22, 22, AlarmFrame::F_RoegsireneTid},
    {23, 23, AlarmFrame::F_RoegViderTid},
    {32, 33, AlarmFrame::F_ISAdisable},
    {37, 37, AlarmFrame::F_ISAsirene},
    {34, 36, std::nullopt},  // acknowledge, reset and lamp test have no field of their own
}};

// Every sub-frame of one family. showAlarmSubFrames hides each entry in the list except the chosen
// one.
constexpr std::array<AlarmFrame, 4> kIntruderFrames = {
    AlarmFrame::Frame_Intruder_1, AlarmFrame::Frame_Intruder_2, AlarmFrame::Frame_Intruder_3,
    AlarmFrame::Frame_Intruder_4};
constexpr std::array<AlarmFrame, 4> kWaterFrames = {AlarmFrame::F_VandDisable, AlarmFrame::F_VandViderTid,
                                                    AlarmFrame::F_VandSirene, AlarmFrame::F_VandResetTid};
constexpr std::array<AlarmFrame, 4> kSmokeFrames = {AlarmFrame::F_RoegDisable, AlarmFrame::F_RoegViderTid,
                                                    AlarmFrame::F_RoegsireneTid, AlarmFrame::F_RoegReset};
constexpr std::array<AlarmFrame, 2> kIsaFrames = {AlarmFrame::F_ISAdisable, AlarmFrame::F_ISAsirene};

QString name(const char* n) { return QString::fromUtf8(n); }

}  // namespace

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

namespace {

// Adds one option per row, each bound to the channel's FuncType element with its code as value.
// For example, code 8 in "O_tyv" gets the name from arrayName("O_tyv", 8). The control is stored
// at options[code], and at() throws std::out_of_range for a code of 64 or more.
void addOptions(BindingTable& table, const ControlRef& frame, const char* array,
                std::span<const OptionRow> rows, const std::function<void(int)>& clicked,
                std::array<Control<QRadioButton>, 64>& options) {
  // Position in the column, counted per call, so each family's options start at kOptionsTop.
  int line = 0;
  for (const OptionRow& o : rows) {
    options.at(static_cast<std::size_t>(o.code)) =
        table.add(Row::option(arrayName(array, o.code), o.caption, channelElement(field::FuncType),
                              QString::fromUtf8(array), o.code)
                      .in(frame)
                      .at(240, kOptionsTop + kOptionStep * line, 4575, kOptionStep)
                      .tagged(QString::fromUtf8(o.tag), o.help)
                      .onUserValue([clicked](PageScope&, int code) { clicked(code); }));
    ++line;
  }
}

using AlarmFrames = std::array<ControlRef, kAlarmFrameNames.size()>;

// The frame is stored at index(frame), so frame(f) and showAlarmSubFrames can later find it by its
// AlarmFrame value.
void addSubFrame(BindingTable& table, AlarmFrames& frames, const ControlRef& parent, AlarmFrame frame,
                 int top, int height) {
  frames[index(frame)] =
      table.add(Row::frame(name(kAlarmFrameNames[index(frame)])).in(parent).at(120, top, 4695, height));
}

// The label and unit of a time box; the box itself is a row of the time-box table.
struct TimeLabels {
  Control<QLabel> label;
  Control<QLabel> unit;  // empty for a line without a unit
};
// The labels sit 30 below the given top so they line up with their box. The box itself is added
// later from kAlarmTimeBoxes.
TimeLabels addTimeLabels(BindingTable& table, const AlarmFrames& frames, AlarmFrame frame, int top,
                         const char* label, int caption, const char* unit, int unitCaption) {
  const ControlRef parent = frames[index(frame)];
  TimeLabels labels;
  labels.label = table.add(Row::label(name(label), caption).in(parent).at(120, top + 30, kLabelWidth, 255));
  // With a null unit name, no unit label is made and labels.unit stays empty.
  if (unit != nullptr) {
    labels.unit =
        table.add(Row::label(name(unit), unitCaption).in(parent).at(kUnitLeft, top + 30, 1215, 255));
  }
  return labels;
}

// The water and the smoke family are laid out alike: a heading, five type
// options, and four stacked sub-frames each holding one time line (disable
// channel, call-out time, siren time, reset time).
struct DetectorFamily {
  const char* frame;
  const char* heading;
  const char* options;
  // Exactly five type options per detector family, laid out by addOptions.
  std::array<OptionRow, 5> rows;
  std::array<AlarmFrame, 4> subFrames;
  std::array<const char*, 4> timeLabels;
  std::array<const char*, 4> unitLabels;  // nullptr: the line has no unit
};

// Entry i is the caption of the time line in subFrames[i], matching timeLabels[i] and
// unitLabels[i].
constexpr std::array<int, 4> kDetectorTimeCaptions = {kTextDisableChannel, kTextCallOutDelay, kTextSirenTime,
                                                      kTextResetTime};

// The disable-channel line has no unit. The other three show seconds.
constexpr DetectorFamily kWater = {
    "Frame_VandAlarm_Setup",
    "L_vand",
    "O_vand",
    {{
        {14, kTextPassiveDetector, "PassiveDetector", 1710},
        {15, kTextActiveDetector, "ActiveDetector", 1711},
        {16, kTextReset, "Reset", 1712},
        {17, kTextSiren, "Sirene", 1713},
        {18, kTextCallOut, "CallOut", 1714},
    }},
    kWaterFrames,
    {"L_VandDisable", "L_VandViderTid", "L_VandsireneTid", "L_VandResetTid"},
    {nullptr, "L_sekund_6", "L_sekund_5", "L_sekund_0"},
};

constexpr DetectorFamily kSmoke = {
    "Frame_RoegAlarm_Setup",
    "L_roeg",
    "O_roeg",
    {{
        {19, kTextPassiveDetector, "PassiveDetector", 1610},
        {20, kTextActiveDetector, "ActiveDetector", 1611},
        {21, kTextReset, "Reset", 1612},
        {22, kTextSiren, "Sirene", 1613},
        {23, kTextCallOut, "CallOut", 1614},
    }},
    kSmokeFrames,
    {"L_RoegDisable", "L_RoegViderTid", "L_RoegsireneTid", "L_RoegReset"},
    {nullptr, "L_sekund_8", "L_sekund_7", "L_sekund_9"},
};

// The rows of a detector family inside its frame (the frame row itself is
// the page's).
void addDetectorRows(BindingTable& table, const ControlRef& frame, const DetectorFamily& family,
                     const std::function<void(int)>& clicked, std::array<Control<QRadioButton>, 64>& options,
                     AlarmFrames& frames) {
  // The heading sits above the option column, which starts at kOptionsTop.
  table.add(Row::label(name(family.heading), kTextFunctionHeading).in(frame).at(120, 120, 4695, 255));
  addOptions(table, frame, family.options, family.rows, clicked, options);
  for (AlarmFrame sub : family.subFrames) {
    // All four sub-frames are placed at the same spot (top 2040, height 540) and lie on one
    // another. Which one is visible is set by showAlarmSubFrames.
    addSubFrame(table, frames, frame, sub, 2040, 540);
  }
  for (size_t i = 0; i < family.subFrames.size(); ++i) {
    const char* unit = family.unitLabels[i];
    // Caption 0 goes with a null unit, and addTimeLabels ignores it in that case.
    addTimeLabels(table, frames, family.subFrames[i], 90, family.timeLabels[i], kDetectorTimeCaptions[i],
                  unit, unit == nullptr ? 0 : kTextSeconds);
  }
}

}  // namespace

// addAlarmTimeRows runs last because each of its boxes is placed in frame(b.frame), one of the
// frames the earlier steps register.
void AlarmPanel::addRows() {
  // The common siren's page lists the siren times of the alarm time table.
  frames_[index(AlarmFrame::Frame_CombiSiren_Setup)] = commonSiren_.frame();
  addIntruderRows();
  addWaterRows();
  addSmokeRows();
  addIsaRows();
  addAlarmTimeRows();
}

void AlarmPanel::addEnterRows() {
  // Each time box's Enter target comes from its entry in kAlarmTimeBoxes through enterTarget.
  for (std::size_t i = 0; i < kAlarmTimeBoxes.size(); ++i) {
    table_->addEnter(times_[i], enterTarget(i));
  }
  // Builds a condition that holds only on a real channel whose element e equals value. For
  // example, element(FlashOn, 1) is true only while flashing is on.
  auto element = [](int e, int value) {
    return [e, value](const PageScope& s) {
      return isChannel(s.channel) && s.project().ChannelParams[s.channel][e] == value;
    };
  };
  // The type options lead to the first field of their type.
  struct TypeEnter {
    std::array<int, 3> codes;
    std::size_t box;  // of the alarm time table
  };
  // Each entry lists up to three type codes that share a first field. -1 fills the unused slots.
  static constexpr std::array<TypeEnter, 13> types = {{
      {{8, 9, -1}, alarmTimeBox("Txt_Intruder_5")},
      {{10, 11, 27}, alarmTimeBox("Txt_Intruder_0")},
      {{12, -1, -1}, alarmTimeBox("Txt_Intruder_2")},
      {{13, -1, -1}, alarmTimeBox("Txt_Intruder_4")},
      {{14, 15, -1}, alarmTimeBox("T_VandDisable")},
      {{16, -1, -1}, alarmTimeBox("T_VandResetTid")},
      {{17, -1, -1}, alarmTimeBox("T_VandsireneTid")},
      {{18, -1, -1}, alarmTimeBox("T_VandViderTid")},
      {{19, 20, -1}, alarmTimeBox("T_RoegDisable")},
      {{21, -1, -1}, alarmTimeBox("T_RoegReset")},
      {{22, -1, -1}, alarmTimeBox("T_RoegsireneTid")},
      {{23, -1, -1}, alarmTimeBox("T_RoegViderTid")},
      {{32, 33, -1}, alarmTimeBox("T_ISADisable")},
  }};
  for (const TypeEnter& t : types) {
    for (int code : t.codes) {
      // Skips the -1 padding, so 8 and 9 lead to Txt_Intruder_5 but nothing is added for -1.
      if (code >= 0) {
        table_->addEnter(option(code), times_[t.box]);
      }
    }
  }
  // Acknowledge, reset and lamp test have no time field, so Enter on them goes to the mode list.
  for (int code : {34, 35, 36}) {
    table_->addEnter(option(code), Combo_ISAOpmode);
  }
  table_->addEnter(option(37), times_[alarmTimeBox("T_ISAsirenetid")]);
  // A disabled mode list passes Enter on to the description.
  table_->addEnter(Combo_ISAOpmode, header().Txt_Beskriv[0]);
  // The intruder siren's flash boxes.
  table_->addEnter(Chk_TyvM_Blink, times_[alarmTimeBox("Txt_Intruder_3")],
                   element(field::Intruder::FlashOn, 1));
  table_->addEnter(Chk_TyvM_Blink, header().Txt_Beskriv[0]);
  table_->addEnter(Cmd_Tyv_BlinkSet, header().Txt_Beskriv[0]);
}

// The table entry's enter kind picks the next control.
ControlRef AlarmPanel::enterTarget(std::size_t box) const {
  switch (kAlarmTimeBoxes[box].enter) {
    // The last box has no following box and gets an empty reference. For example, with 21 boxes,
    // index 20 returns {}.
    case AlarmEnter::NextBox: return box + 1 < times_.size() ? ControlRef(times_[box + 1]) : ControlRef();
    case AlarmEnter::Description: return header().Txt_Beskriv[0];
    case AlarmEnter::FlashCheck: return Chk_TyvM_Blink;
    case AlarmEnter::FlashButton: return Cmd_Tyv_BlinkSet;
    case AlarmEnter::IsaMode: return Combo_ISAOpmode;
  }
  // Reached only for an AlarmEnter value that no case names.
  return {};
}

// Copies each box's tooltip from kAlarmTimeBoxes. Rows without a widget are skipped.
void AlarmPanel::finishControls() {
  for (std::size_t i = 0; i < kAlarmTimeBoxes.size(); ++i) {
    if (KeyEntryBox* box = times_[i].widget()) {
      box->setToolTip(QString::fromUtf8(kAlarmTimeBoxes[i].tooltip));
    }
  }
}

// What the panel keeps across builds holds only while the page shows its
// record as it stands: element 1 under the meanings the type options walked
// through, and the flash pattern its button opened.
void AlarmPanel::beforeFill(int ch) {
  // Drops any remembered element-1 values unless they still belong to this channel's record as it
  // stands.
  familyMemo_.keepOnlyFor(ctx_.project, ch);
  // Once the page stops keeping its matrix, the flag stays false until the flash-pattern button
  // opens it again.
  flashPatternOpen_ = flashPatternOpen_ && page_.keepsMatrix();
}

void AlarmPanel::addIntruderRows() {
  Frame_Intruder = addFamilyFrame("Frame_Intruder");
  const ControlRef frame = Frame_Intruder;
  table_->add(
      Row::label(arrayName("Lbl_TyvAlarm", 0), kTextFunctionHeading).in(frame).at(120, 120, 4695, 255));
  static constexpr std::array<OptionRow, 7> options = {{
      {8, kTextPassiveDetector, "PassiveDetector", 1310},
      {9, kTextActiveDetector, "ActiveDetector", 1311},
      {10, kTextManualArming, "ManualArm", 1312},
      {11, kTextDoorSwitchArming, "DoorSwitchArm", 1313},
      {27, kTextCodeLockArming, "CodeLockArm", 1314},
      {12, kTextSiren, "Siren", 1315},
      {13, kTextCallOut, "CallOut", 1316},
  }};
  // The seven intruder codes are stored in the shared typeOption_, the same array the other
  // families use.
  addOptions(
      *table_, frame, "O_tyv", options, [this](int code) { familyOptionClicked(code); }, typeOption_);

  // The type frames lie on one another; the page shows only the front one.
  for (AlarmFrame sub : kIntruderFrames) {
    // The four intruder frames overlap at one spot, and only the chosen one is raised to the
    // front.
    addSubFrame(*table_, frames_, frame, sub, 2520, 2460);
  }
  addTimeLabels(*table_, frames_, AlarmFrame::Frame_Intruder_2, 90, "Lbl_TyvAlarm_11", kTextDisableChannel,
                nullptr, 0);
  addTimeLabels(*table_, frames_, AlarmFrame::Frame_Intruder_3, 90, "Lbl_TyvAlarm_5", kTextArmingDelay,
                "Lbl_TyvAlarm_6", kTextAlarmSeconds);
  // Frame_Intruder_3 holds two lines: the arming delay at 90 and the disarm time at 510.
  addTimeLabels(*table_, frames_, AlarmFrame::Frame_Intruder_3, 510, "Lbl_TyvAlarm_7", kTextDisarmTime,
                "Lbl_TyvAlarm_8", kTextAlarmSeconds);
  addTimeLabels(*table_, frames_, AlarmFrame::Frame_Intruder_4, 90, "Lbl_TyvAlarm_1", kTextSirenTime,
                "Lbl_TyvAlarm_2", kTextSeconds);
  const TimeLabels flashInterval =
      addTimeLabels(*table_, frames_, AlarmFrame::Frame_Intruder_4, 930, "Lbl_TyvAlarm_3", kTextFlashInterval,
                    "Lbl_TyvAlarm_4", kTextAlarmSeconds);
  // The interval label and unit are kept as members so showFlashControls can hide them along with
  // the box.
  Lbl_TyvAlarm_3 = flashInterval.label;
  Lbl_TyvAlarm_4 = flashInterval.unit;
  addTimeLabels(*table_, frames_, AlarmFrame::Frame_Intruder_1, 90, "Lbl_TyvAlarm_9", kTextCallOutDelay,
                "Lbl_TyvAlarm_10", kTextSeconds);

  const ControlRef siren = frames_[index(AlarmFrame::Frame_Intruder_4)];
  // Toggling the check shows or hides the flash controls at once. Only the value 1 counts as on.
  Chk_TyvM_Blink = table_->add(
      Row::check(QStringLiteral("Chk_TyvM_Blink"), kTextFlash, channelElement(field::Intruder::FlashOn))
          .in(siren)
          .at(120, 510, 4455, 300)
          .tagged(QStringLiteral("DoMasterFlash"), 1321)
          .onChanged([this](PageScope&, int, int newValue) { showFlashControls(newValue == 1); }));
  // The button carries the help number -1 under the tag "No_Help".
  Cmd_Tyv_BlinkSet = table_->add(Row::button(QStringLiteral("Cmd_Tyv_BlinkSet"), kTextFlashPattern,
                                             [this](PageScope&) { Cmd_Tyv_BlinkSet_Click(); })
                                     .in(siren)
                                     .at(120, 1380, 2895, 360)
                                     .tagged(QStringLiteral("No_Help"), -1));
}

void AlarmPanel::addWaterRows() {
  // Water and smoke share addDetectorRows and differ only in their DetectorFamily data.
  Frame_VandAlarm_Setup = addFamilyFrame(kWater.frame);
  addDetectorRows(
      *table_, Frame_VandAlarm_Setup, kWater, [this](int code) { familyOptionClicked(code); }, typeOption_,
      frames_);
}

void AlarmPanel::addSmokeRows() {
  Frame_RoegAlarm_Setup = addFamilyFrame(kSmoke.frame);
  addDetectorRows(
      *table_, Frame_RoegAlarm_Setup, kSmoke, [this](int code) { familyOptionClicked(code); }, typeOption_,
      frames_);
}

void AlarmPanel::addIsaRows() {
  Frame_ISAalarm_Setup = addFamilyFrame("Frame_ISAalarm_Setup");
  const ControlRef frame = Frame_ISAalarm_Setup;
  table_->add(Row::label(QStringLiteral("L_ISA"), kTextFunctionHeading).in(frame).at(120, 120, 4695, 255));
  static constexpr std::array<OptionRow, 6> options = {{
      {32, kTextPassiveDetector, "PassiveDetector", 1110},
      {33, kTextActiveDetector, "ActiveDetector", 1111},
      {34, kTextAcknowledge, "Acknowledge", 1112},
      {35, kTextReset, "Reset", 1113},
      {36, kTextLampTest, "LampTest", 1114},
      {37, kTextSiren, "Sirene", 1115},
  }};
  addOptions(
      *table_, frame, "O_ISA", options, [this](int code) { familyOptionClicked(code); }, typeOption_);

  table_->add(Row::label(QStringLiteral("L_ISAOpmode"), kTextMode).in(frame).at(120, 2280, 1560, 255));
  // The operating mode is a controller-wide byte; choosing it refreshes the panel.
  Combo_ISAOpmode =
      table_->add(Row::list(QStringLiteral("Combo_ISAOpmode"), generalByte(gs::IsaOpMode),
                            [](const PageScope&) {
                              // Item values 0 and 1 are what findData in Update_ISA_Check looks up
                              // against the stored byte.
                              return std::vector<ListItem>{{kTextNormal, {}, 0}, {kTextAutoReset, {}, 1}};
                            })
                      .in(frame)
                      .at(1740, 2250, 2955, 315)
                      .tagged(QStringLiteral("ISAOpMode"), 1116)
                      .onChanged([this](PageScope&, int, int) { Combo_ISAOpmode_Click(); }));

  // Both ISA sub-frames are placed at the same spot (top 2700, height 960).
  for (AlarmFrame sub : kIsaFrames) {
    addSubFrame(*table_, frames_, frame, sub, 2700, 960);
  }
  addTimeLabels(*table_, frames_, AlarmFrame::F_ISAdisable, 90, "L_ISADisable", kTextDisableChannel, nullptr,
                0);
  addTimeLabels(*table_, frames_, AlarmFrame::F_ISAdisable, 510, "L_ISAOndelay", kTextOnDelay, "L_sekund_17",
                kTextAlarmSeconds);
  addTimeLabels(*table_, frames_, AlarmFrame::F_ISAsirene, 90, "L_ISAsirenetid", kTextSirenTime,
                "L_sekund_16", kTextSeconds);
}

// The 21 time and channel boxes of the alarm pages, one row each.
void AlarmPanel::addAlarmTimeRows() {
  // Entry i becomes times_[i]. A Channel kind makes a channel-reference box. Other kinds make a
  // number box bound to a general byte (General) or to a channel element, within minVal..maxVal
  // and using its mask.
  for (std::size_t i = 0; i < kAlarmTimeBoxes.size(); ++i) {
    const AlarmTimeBox& b = kAlarmTimeBoxes[i];
    const int rowIndex = static_cast<int>(i);
    auto row =
        b.kind == AlarmTimeBox::Channel
            ? Row::channelRef(name(b.name), b.index, true)
            : Row::number(name(b.name),
                          b.kind == AlarmTimeBox::General ? generalByte(b.index) : channelElement(b.index),
                          b.minVal, b.maxVal, QString::fromUtf8(b.mask));
    // Channel boxes are 735 wide and number boxes 615.
    row.in(frame(b.frame)).at(b.left, b.top, b.kind == AlarmTimeBox::Channel ? 735 : 615, 315);
    row.tagged(name(b.tag), b.help);
    // Endless boxes show their text from the general settings byte at b.index, whatever their
    // kind, and handle keys through alarmTimeKeyDown.
    if (b.extra == AlarmTimeBox::Endless) {
      row.shows([mask = QString::fromUtf8(b.mask), byte = b.index](const PageScope& s) {
        return endlessSirenText(s.project().GeneralSettings[byte], mask);
      });
      row.keys([this, rowIndex](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
        return alarmTimeKeyDown(rowIndex, box, keyCode, shift);
      });
    }
    // The leave handler acts only when the widget is a KeyEntryBox. Other widgets are ignored.
    if (b.extra == AlarmTimeBox::ResetTime) {
      row.leave([this, rowIndex](PageScope&, QWidget& box) {
        if (auto* edit = qobject_cast<KeyEntryBox*>(&box)) {
          resetTimeLostFocus(rowIndex, *edit);
        }
      });
    }
    // Keeping times_ in table order lets alarmTimeBox(name) index both times_ and kAlarmTimeBoxes.
    times_[i] = table_->add(std::move(row));
  }
}

// ---------------------------------------------------------------------------
// Panel routines
// ---------------------------------------------------------------------------

void AlarmPanel::showAlarmSubFrames(int code) {
  // Looks up the code's frame in kSubFrames, then hides every frame of its family but that one.
  // For example, code 16 shows F_VandResetTid and hides the other three water frames.
  const Family family = familyOf(code);
  auto showOnly = [this](std::span<const AlarmFrame> frames, std::optional<AlarmFrame> shown, bool raise) {
    for (AlarmFrame f : frames) {
      const bool front = shown == f;
      setVisible(frame(f), front);
      // Only the intruder family raises its shown frame.
      if (front && raise) {
        if (QWidget* w = frame(f).widget()) {
          w->raise();
        }
      }
    }
  };
  std::optional<AlarmFrame> shown;
  for (const SubFrameRow& row : kSubFrames) {
    if (code >= row.first && code <= row.last) {
      shown = row.shown;
      break;
    }
  }
  switch (family) {
    case Family::Intruder: showOnly(kIntruderFrames, shown, true); break;
    case Family::Water: showOnly(kWaterFrames, shown, false); break;
    case Family::Smoke: showOnly(kSmokeFrames, shown, false); break;
    case Family::Isa: showOnly(kIsaFrames, shown, false); break;
    // A code outside the four alarm families changes no frame.
    default: break;
  }
}

namespace {
// Enables or disables each type option by the single-use state computed for the channel. States
// outside 0..63 and options without a widget are skipped.
void applySingleUse(const std::array<Control<QRadioButton>, 64>& options,
                    const std::vector<OptionState>& states) {
  for (const OptionState& state : states) {
    if (state.option < 0 || state.option >= static_cast<int>(options.size())) {
      continue;
    }
    if (QRadioButton* option = options[static_cast<std::size_t>(state.option)].widget()) {
      option->setEnabled(state.enabled);
    }
  }
}
}  // namespace

void AlarmPanel::Update_Vand_check() {
  // Every water frame hides first. pageWater then shows the chosen one through showAlarmSubFrames.
  for (AlarmFrame f : kWaterFrames) {
    setVisible(frame(f), false);
  }
  applySingleUse(typeOption_, singleUseStates(ctx_.project, Family::Water, channel()));
}

void AlarmPanel::Update_Roeg_check() {
  for (AlarmFrame f : kSmokeFrames) {
    setVisible(frame(f), false);
  }
  applySingleUse(typeOption_, singleUseStates(ctx_.project, Family::Smoke, channel()));
}

void AlarmPanel::Update_ISA_Check() {
  const Project& project = ctx_.project;
  const int ch = channel();
  // The mode is forced to 0 while a reset input exists: a repair, not an edit.
  if (page_.writesRepairs()) {
    // The repair runs only when the page writes repairs, and it runs before the fields below read
    // the project.
    ctx_.editor.repair([](Project& p) { repairIsaOpMode(p); });
  }
  setText(times_[alarmTimeBox("T_ISADisable")],
          ChannelText(project.ChannelParams[ch][field::Isa::DisableChannel], 0, 0));
  setText(times_[alarmTimeBox("T_ISAsirenetid")],
          endlessSirenText(project.GeneralSettings[gs::IsaSirenTime], QStringLiteral("00")));
  // The on delay is shown as three zero-padded digits. For example, 7 shows as "007".
  setText(times_[alarmTimeBox("T_ISAondelay")],
          QStringLiteral("%1").arg(project.ChannelParams[ch][field::Isa::OnDelay], 3, 10, QLatin1Char('0')));
  applySingleUse(typeOption_, singleUseStates(project, Family::Isa, ch));
  if (QComboBox* combo = Combo_ISAOpmode.widget()) {
    // Blocking the combo's signals keeps setCurrentIndex from re-entering Combo_ISAOpmode_Click
    // and this routine.
    const QSignalBlocker blocker(combo);
    // Choosing the entry already shown raises nothing, so the chain ends here.
    const int wanted = combo->findData(int{project.GeneralSettings[gs::IsaOpMode]});
    if (combo->currentIndex() != wanted) {
      combo->setCurrentIndex(wanted);
    }
    // The mode list is disabled while a reset input exists, the same condition under which the
    // repair forces the mode.
    combo->setEnabled(!isaResetExists(project));
  }
}

void AlarmPanel::CheckUsedThiefchannels() {
  applySingleUse(typeOption_, singleUseStates(ctx_.project, Family::Intruder, channel()));
}

// The interval box, the pattern button and the interval labels all follow the flash flag. With
// flashing off, the flash-pattern frame closes as well.
void AlarmPanel::showFlashControls(bool flash) {
  const ControlRef interval = times_[alarmTimeBox("Txt_Intruder_3")];
  for (const ControlRef& control :
       {interval, ControlRef(Cmd_Tyv_BlinkSet), ControlRef(Lbl_TyvAlarm_3), ControlRef(Lbl_TyvAlarm_4)}) {
    setVisible(control, flash);
  }
  setEnabled(interval, flash);
  if (!flash) {
    setVisible(flashPattern_.frame(), false);
  }
}

void AlarmPanel::Cmd_Tyv_BlinkSet_Click() {
  QWidget* frame = flashPattern_.frame().widget();
  if (frame == nullptr) {
    return;
  }
  // The button toggles. A hidden frame opens, and a shown frame closes and clears the open flag.
  flashPatternOpen_ = frame->isHidden();
  if (!flashPatternOpen_) {
    frame->setVisible(false);
    return;
  }
  // The matrix is loaded for the channel's current type before the frame is shown.
  flashPattern_.Update_Master_Matrix(ctx_.project.ChannelParams[channel()][field::FuncType]);
  frame->setVisible(true);
  frame->raise();
  focusControl(flashPattern_.focusTarget(Intruder_Siren));
}

void AlarmPanel::Update_Intruderalarm(int m) {
  const int ch = channel();
  // Only the siren type shows the flash controls and loads the matrix for the siren.
  if (m == Intruder_Siren) {
    // A flash flag other than 1 was repaired to 0 before the page was filled.
    showFlashControls(ctx_.project.ChannelParams[ch][field::Intruder::FlashOn] == 1);
    showFrame(frame(AlarmFrame::Frame_Intruder_4));
    flashPattern_.Update_Master_Matrix(Intruder_Siren);
  }
  // Single-use states are applied before the option is selected and its frame shown.
  CheckUsedThiefchannels();
  showFrame(Frame_Intruder);
  // Selecting the option brings the type's frame to the front, as its click does.
  selectOption(option(m));
  showAlarmSubFrames(m);
  // Focus moves to the option only when the page asks for the focus to be placed.
  if (page_.placesFocus()) {
    focusControl(option(m));
  }
}

// ---------------------------------------------------------------------------
// Steps of the dispatch
// ---------------------------------------------------------------------------

void AlarmPanel::pageIntruder(int code) {
  Update_Intruderalarm(code);
  // The flash pattern opened by its button stays open while the page is
  // filled again as it stands.
  if (flashPatternOpen_ && code == Intruder_Siren) {
    // Reopens the pattern frame after Update_Intruderalarm has laid out the siren frame.
    showFrame(flashPattern_.frame());
  }
}

void AlarmPanel::pageWater(int code) {
  // Hides all water frames and applies single use, then selects the option, shows the panel and
  // its one sub-frame. Smoke and ISA follow the same order.
  Update_Vand_check();
  selectOption(option(code));
  showFrame(Frame_VandAlarm_Setup);
  showAlarmSubFrames(code);
}

void AlarmPanel::pageSmoke(int code) {
  Update_Roeg_check();
  selectOption(option(code));
  showFrame(Frame_RoegAlarm_Setup);
  showAlarmSubFrames(code);
}

void AlarmPanel::pageIsa(int code) {
  Update_ISA_Check();
  selectOption(option(code));
  showFrame(Frame_ISAalarm_Setup);
  showAlarmSubFrames(code);
}

// A code outside the four families leaves the panel as it is.
void AlarmPanel::build(int code) {
  switch (familyOf(code)) {
    case Family::Intruder: pageIntruder(code); break;
    case Family::Water: pageWater(code); break;
    case Family::Smoke: pageSmoke(code); break;
    case Family::Isa: pageIsa(code); break;
    default: break;
  }
}

// Codes outside 0..63 give an empty reference, so option(-1) and option(64) name no control.
ControlRef AlarmPanel::option(int code) const {
  return code >= 0 && code < static_cast<int>(typeOption_.size())
             ? ControlRef(typeOption_[static_cast<std::size_t>(code)])
             : ControlRef();
}

// Water, smoke and ISA take the focus on their option. For other codes the caller gets an empty
// target.
ControlRef AlarmPanel::focusTarget(int code) const {
  switch (familyOf(code)) {
    case Family::Water:
    case Family::Smoke:
    case Family::Isa: return option(code);
    // The intruder panel gives its option the focus itself.
    default: return {};
  }
}

}  // namespace hvx
