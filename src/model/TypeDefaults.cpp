#include "model/TypeDefaults.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/FunctionTypes.h"

#include <array>

namespace hvx {
namespace {

// Week-program hours of the four programs: 255 marks a time as not used.
constexpr std::array<int, 8> kProgramHours = {2, 4, 7, 9, 12, 14, 17, 19};

}  // namespace

void loadTypeDefaults(Project& project, int ch, int type) {
  namespace f = field;
  ChannelRecord& r = project.ChannelParams[ch];
  switch (type) {
    case Timer_NoPulse: r[f::Timer::StartChannel] = NoChannel; break;
    case RealTime:
    case Master:
      for (int element : kProgramHours) {
        r[element] = f::WeekProgram::kUnusedHour;
      }
      break;
    case Intruder_PassiveDetector:
    case Water_PassiveDetector:
    case Smoke_PassiveDetector:
    case Isa_PassiveDetector: r[f::DisableChannel] = NoChannel; break;
    case RollerBlind:
      r[f::Roller::RollTime] = 0;
      r[f::Roller::ReverseTimeHigh] = f::Roller::reverseTimeHigh(f::Roller::kReverseTimeDefault);
      r[f::Roller::ReverseTimeLow] = f::Roller::reverseTimeLow(f::Roller::kReverseTimeDefault);
      r[f::Roller::PriorityChannel] = NoChannel;
      break;
    case RollerMaster:
      r[f::RollerMaster::RmSequential] = f::RollerMaster::Simultaneous;
      r[f::RollerMaster::Fixed1] = NoChannel;
      r[f::RollerMaster::Fixed2] = NoChannel;
      break;
    case Vantrel_GeneralSensor:
    case Vantrel_TempMeter:
      r[f::Vantrel::VantrelFlags] = 0;
      r[f::Vantrel::DisableChannel] = NoChannel;
      r[f::Vantrel::Enable2Channel] = NoChannel;
      r[f::Vantrel::Filled5] = 255;
      r[f::Vantrel::Filled7] = 255;
      r[f::Vantrel::ExtChannel] = NoChannel;
      if (type == Vantrel_TempMeter) {
        // A temperature sensor starts with the range -30.0 .. 60.0.
        Num_3Bytes(project, ch, -300, f::Vantrel::RangeMin);
        Num_3Bytes(project, ch, 600, f::Vantrel::RangeMax);
      }
      break;
    default: break;
  }
}

}  // namespace hvx
