/*
 * Decides which once-per-controller options of an alarm family a channel may choose, and applies
 * the fixes that building a channel page makes to stored values. singleUseStates picks the
 * family's option table and how far to search, then asks singleUseAllowed for each option;
 * singleUseAllowed finds the holder with lastSingleUseHolder. repairChannelPage switches on the
 * channel's type code and changes the channel record or the ISA operating mode in GeneralSettings.
 * It returns one PageRepair for each value that actually changed.
 */
#include "model/ChannelPageRules.h"

namespace hvx {
namespace {

// The panels set the options in this order.
constexpr std::array<SingleUseOption, 4> kIsaOptions = {{
    {Isa_Acknowledge, {Isa_Acknowledge, 0}, 1},
    {Isa_Reset, {Isa_Reset, 0}, 1},
    {Isa_LampTest, {Isa_LampTest, 0}, 1},
    {Isa_Siren, {Isa_Siren, 0}, 1},
}};
constexpr std::array<SingleUseOption, 3> kSmokeOptions = {{
    {Smoke_Reset, {Smoke_Reset, 0}, 1},
    {Smoke_Siren, {Smoke_Siren, 0}, 1},
    {Smoke_CallOut, {Smoke_CallOut, 0}, 1},
}};
constexpr std::array<SingleUseOption, 3> kWaterOptions = {{
    {Water_Reset, {Water_Reset, 0}, 1},
    {Water_Siren, {Water_Siren, 0}, 1},
    {Water_CallOut, {Water_CallOut, 0}, 1},
}};
// One arming input of either kind: 11 and 27 share one search.
constexpr std::array<SingleUseOption, 5> kIntruderOptions = {{
    {Intruder_Siren, {Intruder_Siren, 0}, 1},
    {Intruder_CallOut, {Intruder_CallOut, 0}, 1},
    {Intruder_ManualArm, {Intruder_ManualArm, 0}, 1},
    {Intruder_DoorSwitchArm, {Intruder_DoorSwitchArm, Intruder_CodeLockArm}, 2},
    {Intruder_CodeLockArm, {Intruder_DoorSwitchArm, Intruder_CodeLockArm}, 2},
}};

}  // namespace

int lastSingleUseHolder(const Project& project, std::span<const int> codes, int lastIndex) {
  int holder = -1;
  // A lastIndex past the grid is clamped to the last channel; a negative one skips the loop, so
  // the result is -1.
  const int last = lastIndex < kChannels ? lastIndex : kChannels - 1;
  for (int ch = 0; ch <= last; ++ch) {
    const int type = project.funcType(ch);
    for (int code : codes) {
      if (type == code) {
        // There is no break, so a later match overwrites an earlier one and the highest holder
        // wins: with Isa_Reset on channels 3 and 9 the result is 9.
        holder = ch;
      }
    }
  }
  return holder;
}

bool singleUseAllowed(const Project& project, std::span<const int> codes, int lastIndex, int cur) {
  const int holder = lastSingleUseHolder(project, codes, lastIndex);
  // With holders 3 and 9, channel 9 may keep the option but channel 3 may not, because only the
  // last holder counts.
  return holder < 0 || holder == cur;
}

SingleUseFamily singleUseFamily(Family family) {
  switch (family) {
    case Family::Isa: return {kIsaOptions, true};
    case Family::Smoke: return {kSmokeOptions, true};
    case Family::Water: return {kWaterOptions, false};
    case Family::Intruder: return {kIntruderOptions, false};
    default: return {{}, false};
  }
}

std::vector<OptionState> singleUseStates(const Project& project, Family family, int cur) {
  const SingleUseFamily rule = singleUseFamily(family);
  // ISA and smoke search every channel; water and intruder search only up to
  // project.lastChannel(), so a holder beyond the channels in use does not block the option.
  const int lastIndex = rule.wholeGrid ? kChannels - 1 : project.lastChannel();
  std::vector<OptionState> states;
  states.reserve(rule.options.size());
  for (const SingleUseOption& option : rule.options) {
    // heldBy yields one code, or both arming codes for the two arming options. Either arming input
    // on another channel therefore disables both arming options.
    states.push_back({option.option, singleUseAllowed(project, option.heldBy(), lastIndex, cur)});
  }
  return states;
}

bool isaResetExists(const Project& project) {
  constexpr std::array<int, 1> reset = {Isa_Reset};
  // Searches the whole grid whatever the family's range, so a reset input on any channel counts.
  return lastSingleUseHolder(project, reset, kChannels - 1) >= 0;
}

bool repairIsaOpMode(Project& project) {
  // Returns false when the mode is already 0, so callers report an ISA repair only when a byte
  // changed.
  if (!isaResetExists(project) || project.GeneralSettings[gs::IsaOpMode] == 0) {
    return false;
  }
  project.GeneralSettings[gs::IsaOpMode] = 0;
  return true;
}

int shownReverseTime(const Project& project, int ch) {
  if (!isChannel(ch)) {
    return 0;
  }
  const ChannelRecord& record = project.ChannelParams[ch];
  return field::Roller::reverseTime(record[field::Roller::ReverseTimeHigh],
                                    record[field::Roller::ReverseTimeLow]);
}

std::vector<PageRepair> repairChannelPage(Project& project, int ch) {
  std::vector<PageRepair> repairs;
  if (!isChannel(ch)) {
    return repairs;
  }
  ChannelRecord& record = project.ChannelParams[ch];
  // The whole element 0 chooses the page, as the dispatch compares it.
  switch (record[field::FuncType]) {
    case Motion:
      // A stored pulse count of 0 is raised to 1; any other count is kept.
      if (record[field::Motion::DetectPulses] == 0) {
        record[field::Motion::DetectPulses] = 1;
        repairs.push_back(PageRepair::DetectPulses);
      }
      break;
    case Basic1:
      if (record[field::LinkNet] == 0) {
        record[field::LinkNet] = 1;
        repairs.push_back(PageRepair::LinkNet);
      }
      break;
    case Intruder_Siren:
      // Any flag value other than 0 or 1, such as 2 or 255, is reset to 0.
      if (record[field::Intruder::FlashOn] != 1 && record[field::Intruder::FlashOn] != 0) {
        record[field::Intruder::FlashOn] = 0;
        repairs.push_back(PageRepair::FlashOn);
      }
      break;
    case Isa_PassiveDetector:
    case Isa_ActiveDetector:
    case Isa_Acknowledge:
    case Isa_Reset:
    case Isa_LampTest:
    case Isa_Siren:
      // This changes GeneralSettings, not this record, so the page of any ISA-type channel can
      // report the repair.
      if (repairIsaOpMode(project)) {
        repairs.push_back(PageRepair::IsaOpMode);
      }
      break;
    case RollerBlind:
      // Compares the value as shown, with bit 7 of the high part ignored, then rewrites both parts
      // from the minimum.
      if (shownReverseTime(project, ch) < field::Roller::kReverseTimeMin) {
        record[field::Roller::ReverseTimeHigh] =
            field::Roller::reverseTimeHigh(field::Roller::kReverseTimeMin);
        record[field::Roller::ReverseTimeLow] = field::Roller::reverseTimeLow(field::Roller::kReverseTimeMin);
        repairs.push_back(PageRepair::ReverseTime);
      }
      break;
    default: break;
  }
  return repairs;
}

}  // namespace hvx
