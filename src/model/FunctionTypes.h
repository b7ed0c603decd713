#pragma once

#include <cstdint>

namespace hvx {

// Function type codes: element 0 of a channel record. The name of type c is
// language text 100 + c. Values 63 and above are invalid.
enum FuncType : int {
  Basic0 = 0,
  Basic1 = 1,  // the free type of every channel of a new project
  Basic2 = 2,
  Timer_NoPulse = 3,
  Timer_Impulser = 4,
  Timer_Pulse = 5,
  RealTime = 6,
  Master = 7,
  Intruder_PassiveDetector = 8,
  Intruder_ActiveDetector = 9,
  Intruder_ManualArm = 10,
  Intruder_DoorSwitchArm = 11,
  Intruder_Siren = 12,
  Intruder_CallOut = 13,
  Water_PassiveDetector = 14,
  Water_ActiveDetector = 15,
  Water_Reset = 16,
  Water_Siren = 17,
  Water_CallOut = 18,
  Smoke_PassiveDetector = 19,
  Smoke_ActiveDetector = 20,
  Smoke_Reset = 21,
  Smoke_Siren = 22,
  Smoke_CallOut = 23,
  CommonSiren = 24,
  Motion = 25,
  Counter = 26,
  Intruder_CodeLockArm = 27,
  Basic28 = 28,
  Basic29 = 29,
  TimeOnBus = 30,
  Multiplexer = 31,
  Isa_PassiveDetector = 32,
  Isa_ActiveDetector = 33,
  Isa_Acknowledge = 34,
  Isa_Reset = 35,
  Isa_LampTest = 36,
  Isa_Siren = 37,
  RollerBlind = 40,
  RollerBlind_Pair = 41,
  RollerMaster = 42,
  RollerMaster_Pair = 43,
  Basic44 = 44,
  Vantrel_GeneralSensor = 48,
  Vantrel_LuxMeter = 49,
  Vantrel_WindMeter = 50,
  Vantrel_TempMeter = 51,
  RadioSubstation = 60,
  RadioGroup = 61,
};

inline constexpr int kFirstInvalidType = 63;

}  // namespace hvx
