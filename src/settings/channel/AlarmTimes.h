#pragma once

// The time and channel boxes of the alarm pages: what each stores, its
// limits and mask, where Enter goes, and its Tag, tooltip and help number.
// Most times are controller-wide bytes shared by every channel of a family,
// so a byte can have two boxes (the family's page and the common siren's).

#include "model/GeneralSettings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

namespace hvx {

// The frames the alarm pages' time lines lie in: the common siren's page
// frame and the alarm families' sub-frames, each shown for some types of its
// family. Named as their controls are (kAlarmFrameNames).
enum class AlarmFrame : uint8_t {
  Frame_CombiSiren_Setup,
  Frame_Intruder_1,
  Frame_Intruder_2,
  Frame_Intruder_3,
  Frame_Intruder_4,
  F_VandDisable,
  F_VandViderTid,
  F_VandSirene,
  F_VandResetTid,
  F_RoegDisable,
  F_RoegViderTid,
  F_RoegsireneTid,
  F_RoegReset,
  F_ISAdisable,
  F_ISAsirene,
};
inline constexpr std::array<const char*, 15> kAlarmFrameNames = {
    "Frame_CombiSiren_Setup", "Frame_Intruder_1", "Frame_Intruder_2", "Frame_Intruder_3", "Frame_Intruder_4",
    "F_VandDisable",          "F_VandViderTid",   "F_VandSirene",     "F_VandResetTid",   "F_RoegDisable",
    "F_RoegViderTid",         "F_RoegsireneTid",  "F_RoegReset",      "F_ISAdisable",     "F_ISAsirene",
};
constexpr std::size_t index(AlarmFrame frame) { return static_cast<std::size_t>(frame); }

// Where Enter moves the focus from a time box (a hidden or disabled target
// passes it on).
enum class AlarmEnter : uint8_t {
  NextBox,      // the box of the next row of the table
  Description,  // the page's first description line
  FlashCheck,   // the intruder siren's flash box
  FlashButton,  // the intruder siren's flash pattern button
  IsaMode,      // the ISA operating mode list
};

struct AlarmTimeBox {
  enum Kind : uint8_t { General, Element, Channel };
  enum Extra : uint8_t { None, Endless, ResetTime };

  const char* name;  // objectName
  AlarmFrame frame;  // the frame it lies in
  int left;
  int top;
  Kind kind;  // a GeneralSettings byte, an element of the page's channel, or a channel box on element 1
  int index;
  int minVal;
  int maxVal;
  const char* mask;
  // Endless: minus or Delete store 255, shown "»»»". ResetTime: a value below 2
  // is raised to 2 when the box is left; while typing 0..10 are taken, so
  // 1 then 0 gives 10.
  Extra extra;
  AlarmEnter enter;
  const char* tag;
  const char* tooltip;
  int help;
};

inline constexpr int kResetTimeLeast = 2;

// The rows in the order of the alarm timing table.
inline constexpr auto kAlarmTimeBoxes = std::to_array<AlarmTimeBox>({
    {"T_FaellessireneTid_0", AlarmFrame::Frame_CombiSiren_Setup, 2640, 540, AlarmTimeBox::General,
     gs::SmokeSirenTime, 0, 60, "00", AlarmTimeBox::None, AlarmEnter::NextBox, "SmokeSirenTime", "0..60",
     1622},
    {"T_FaellessireneTid_1", AlarmFrame::Frame_CombiSiren_Setup, 2640, 960, AlarmTimeBox::General,
     gs::IntruderSirenTime, 0, 20, "00", AlarmTimeBox::None, AlarmEnter::NextBox, "IntruderSirenTime",
     "0..20", 1332},
    {"T_FaellessireneTid_2", AlarmFrame::Frame_CombiSiren_Setup, 2640, 1380, AlarmTimeBox::General,
     gs::WaterSirenTime, 0, 30, "00", AlarmTimeBox::None, AlarmEnter::NextBox, "WaterSirenTime", "0..30",
     1722},
    {"T_FaellessireneTid_3", AlarmFrame::Frame_CombiSiren_Setup, 2640, 1800, AlarmTimeBox::General,
     gs::IsaSirenTime, 0, 60, "00", AlarmTimeBox::Endless, AlarmEnter::Description, "ISASirenTime", "0..60",
     1122},
    {"T_ISADisable", AlarmFrame::F_ISAdisable, 2640, 90, AlarmTimeBox::Channel, 1, 0, 0, "",
     AlarmTimeBox::None, AlarmEnter::NextBox, "InputDisableChannel", "A1..Z8 (-)", 1120},
    {"T_ISAondelay", AlarmFrame::F_ISAdisable, 2640, 510, AlarmTimeBox::Element, 2, 0, 255, "000",
     AlarmTimeBox::None, AlarmEnter::IsaMode, "InputOnDelay", "0..255", 1121},
    {"T_ISAsirenetid", AlarmFrame::F_ISAsirene, 2640, 90, AlarmTimeBox::General, gs::IsaSirenTime, 0, 60,
     "00", AlarmTimeBox::Endless, AlarmEnter::IsaMode, "SirenTime", "0..60 (-)", 1122},
    {"T_RoegDisable", AlarmFrame::F_RoegDisable, 2640, 90, AlarmTimeBox::Channel, 1, 0, 0, "",
     AlarmTimeBox::None, AlarmEnter::Description, "InputDisableChannel", "A1..Z8 (-)", 1620},
    {"T_RoegReset", AlarmFrame::F_RoegReset, 2640, 90, AlarmTimeBox::General, gs::SmokeResetTime, 0, 10, "00",
     AlarmTimeBox::ResetTime, AlarmEnter::Description, "SmokeResetTime", "2..10", 1623},
    {"T_RoegsireneTid", AlarmFrame::F_RoegsireneTid, 2640, 90, AlarmTimeBox::General, gs::SmokeSirenTime, 0,
     60, "00", AlarmTimeBox::None, AlarmEnter::Description, "SmokeSirenTime", "0..60", 1622},
    {"T_RoegViderTid", AlarmFrame::F_RoegViderTid, 2640, 90, AlarmTimeBox::General, gs::SmokeCallOutTime, 0,
     10, "00", AlarmTimeBox::None, AlarmEnter::Description, "SmokeCallOutTime", "0..10", 1621},
    {"T_VandDisable", AlarmFrame::F_VandDisable, 2640, 90, AlarmTimeBox::Channel, 1, 0, 0, "",
     AlarmTimeBox::None, AlarmEnter::Description, "InputDisableChannel", "A1..Z8 (-)", 1720},
    {"T_VandResetTid", AlarmFrame::F_VandResetTid, 2640, 90, AlarmTimeBox::General, gs::WaterResetTime, 0, 10,
     "00", AlarmTimeBox::ResetTime, AlarmEnter::Description, "WaterResetTime", "2..10", 1723},
    {"T_VandsireneTid", AlarmFrame::F_VandSirene, 2640, 90, AlarmTimeBox::General, gs::WaterSirenTime, 0, 30,
     "00", AlarmTimeBox::None, AlarmEnter::Description, "WaterSirenTime", "0..30", 1722},
    {"T_VandViderTid", AlarmFrame::F_VandViderTid, 2640, 90, AlarmTimeBox::General, gs::WaterCallOutTime, 0,
     10, "00", AlarmTimeBox::None, AlarmEnter::Description, "WaterCallOutTime", "0..10", 1721},
    {"Txt_Intruder_0", AlarmFrame::Frame_Intruder_3, 2640, 90, AlarmTimeBox::General, gs::IntruderArmDelay, 0,
     255, "000", AlarmTimeBox::None, AlarmEnter::NextBox, "ArmDelay", "0..255", 1330},
    {"Txt_Intruder_1", AlarmFrame::Frame_Intruder_3, 2640, 510, AlarmTimeBox::General, gs::IntruderDisarmTime,
     0, 255, "000", AlarmTimeBox::None, AlarmEnter::Description, "DesArmingTime", "0..255", 1331},
    {"Txt_Intruder_2", AlarmFrame::Frame_Intruder_4, 2640, 90, AlarmTimeBox::General, gs::IntruderSirenTime,
     0, 20, "00", AlarmTimeBox::None, AlarmEnter::FlashCheck, "IntruderSirenTime", "0..20", 1332},
    {"Txt_Intruder_3", AlarmFrame::Frame_Intruder_4, 2640, 930, AlarmTimeBox::Element, 2, 0, 60, "00",
     AlarmTimeBox::None, AlarmEnter::FlashButton, "MasterFlashInterval", "0..60", 1333},
    {"Txt_Intruder_4", AlarmFrame::Frame_Intruder_1, 2640, 90, AlarmTimeBox::General,
     gs::IntruderCallOutDelay, 0, 10, "00", AlarmTimeBox::None, AlarmEnter::Description,
     "IntruderCallOutDelay", "0..10", 1334},
    {"Txt_Intruder_5", AlarmFrame::Frame_Intruder_2, 2640, 90, AlarmTimeBox::Channel, 1, 0, 0, "",
     AlarmTimeBox::None, AlarmEnter::Description, "InputDisableChannel", "A1..Z8 (-)", 1335},
});

static_assert(kAlarmTimeBoxes.back().enter != AlarmEnter::NextBox, "the last box has no next box");

// The place in kAlarmTimeBoxes of the box named `name`: checked by the
// compiler, a name the table does not hold does not compile.
consteval std::size_t alarmTimeBox(std::string_view name) {
  for (std::size_t i = 0; i < kAlarmTimeBoxes.size(); ++i) {
    if (std::string_view(kAlarmTimeBoxes[i].name) == name) {
      return i;
    }
  }
  throw "no alarm time box of that name";
}

// The text of an endless-capable siren time: "»»»" for 255, else the value in the mask.
QString endlessSirenText(int value, const QString& mask);

// The reset time a box leaves behind: at least 2.
constexpr int resetTimeOnLeave(int value) { return value < kResetTimeLeast ? kResetTimeLeast : value; }

}  // namespace hvx
