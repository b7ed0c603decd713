#pragma once

// Named places inside the per-channel records (ChannelParams, ChannelBlock,
// ChannelLinks) and the logic rows, plus the small type predicates every
// editor needs. Index constants are plain ints because the tables are indexed
// with them directly: project.ChannelParams[ch][field::Timer::OffTime].

#include "model/FunctionTypes.h"

#include <array>
#include <cstdint>

namespace hvx {

// ---------------------------------------------------------------------------
// Function type codes
// ---------------------------------------------------------------------------

// Element 0 of a record shares its byte with the event flags in the project
// file; these masks split the two again.
inline constexpr int kTypeMask = 63;
inline constexpr int kEventFlagMask = 192;
inline constexpr uint8_t EventSelect0 = 128;  // Chk_EventSelect(0)
inline constexpr uint8_t EventSelect1 = 64;   // Chk_EventSelect(1)

constexpr bool isValidType(int type) { return type >= 0 && type < kFirstInvalidType; }

// Roller blinds and roller masters take an even channel (the head) and the
// odd channel after it (the partner, hidden on the grid).
constexpr bool isPairHead(int type) { return type == RollerBlind || type == RollerMaster; }
constexpr bool isPartner(int type) { return type == RollerBlind_Pair || type == RollerMaster_Pair; }
// The partner code of a head (41 for 40, 43 for 42); -1 for any other type.
constexpr int partnerTypeOf(int headType) {
  return headType == RollerBlind ? RollerBlind_Pair : headType == RollerMaster ? RollerMaster_Pair : -1;
}

// A master drives only plain channels: types below 7, motion, and 42 and up.
constexpr bool canBeMasterTarget(int type) { return type < Master || type == Motion || type >= RollerMaster; }

// The function families: which record layout (and which editor page) a type has.
enum class Family {
  Basic,         // 0, 1, 2, 28, 29, 44
  Timer,         // 3, 4, 5
  RealTime,      // 6: week programs
  Master,        // 7: week programs plus the master planes
  Intruder,      // 8..13, 27
  Water,         // 14..18
  Smoke,         // 19..23
  CommonSiren,   // 24
  Motion,        // 25
  Reserved,      // 26, 30, 31, 60, 61: written by controller-wide reservations
  Isa,           // 32..37
  RollerBlind,   // 40, 41
  RollerMaster,  // 42, 43
  Vantrel,       // 48..51
  NoEditor,      // 38, 39, 45, 46, 47, 52 and every other valid code: elements kept as they are
  Invalid,       // 63 and above, or negative
};

constexpr Family familyOf(int type) {
  if (!isValidType(type)) {
    return Family::Invalid;
  }
  switch (type) {
    case Basic0:
    case Basic1:
    case Basic2:
    case Basic28:
    case Basic29:
    case Basic44: return Family::Basic;
    case Timer_NoPulse:
    case Timer_Impulser:
    case Timer_Pulse: return Family::Timer;
    case RealTime: return Family::RealTime;
    case Master: return Family::Master;
    case Intruder_CodeLockArm: return Family::Intruder;
    case CommonSiren: return Family::CommonSiren;
    case Motion: return Family::Motion;
    case Counter:
    case TimeOnBus:
    case Multiplexer:
    case RadioSubstation:
    case RadioGroup: return Family::Reserved;
    case RollerBlind:
    case RollerBlind_Pair: return Family::RollerBlind;
    case RollerMaster:
    case RollerMaster_Pair: return Family::RollerMaster;
    default: break;
  }
  if (type >= Intruder_PassiveDetector && type <= Intruder_CallOut) {
    return Family::Intruder;
  }
  if (type >= Water_PassiveDetector && type <= Water_CallOut) {
    return Family::Water;
  }
  if (type >= Smoke_PassiveDetector && type <= Smoke_CallOut) {
    return Family::Smoke;
  }
  if (type >= Isa_PassiveDetector && type <= Isa_Siren) {
    return Family::Isa;
  }
  if (type >= Vantrel_GeneralSensor && type <= Vantrel_TempMeter) {
    return Family::Vantrel;
  }
  return Family::NoEditor;
}

namespace field {

// ---------------------------------------------------------------------------
// ChannelParams elements, by family
// ---------------------------------------------------------------------------

inline constexpr int FuncType = 0;

// Basic 0, 1, 2, 28, 29, 44. LinkNet and LinkChannel only for type 1 with
// BasicOption set.
inline constexpr int BasicOption = 1;
inline constexpr int LinkNet = 14;      // net 1..32
inline constexpr int LinkChannel = 15;  // ChannelRef

// The detectors' disable-channel reference (8, 9, 14, 15, 19, 20, 32, 33);
// analogue channels keep theirs in Vantrel::DisableChannel.
inline constexpr int DisableChannel = 1;

namespace Timer {
// Three-byte seconds: the element before the first byte is the offset that
// SekToTimer and GetTimerChTid take (0 for the on time, 6 for the off time).
inline constexpr int OnTime = 1;
inline constexpr int OffTime = 7;
inline constexpr int OnTimeOffset = OnTime - 1;
inline constexpr int OffTimeOffset = OffTime - 1;
inline constexpr int StartChannel = 15;  // ChannelRef, NoChannel = none
inline constexpr int OnTimeHMS = 16;     // hours, minutes, seconds as typed
inline constexpr int OffTimeHMS = 19;
inline constexpr int kLongestSeconds = 359999;  // 99:59:59
}  // namespace Timer

// RealTime (6) and Master (7): four week programs of five elements.
namespace WeekProgram {
inline constexpr int kPrograms = 4;
constexpr int base(int program) { return 1 + 5 * program; }
// Offsets from base(p).
inline constexpr int ProgDays = 0;  // weekday mask: check box i is bit 7 - i
inline constexpr int ProgOnHour = 1;
inline constexpr int ProgOnMinute = 2;
inline constexpr int ProgOffHour = 3;
inline constexpr int ProgOffMinute = 4;
inline constexpr uint8_t kUnusedHour = 255;  // shown "--"
constexpr uint8_t dayBit(int box) { return static_cast<uint8_t>(128 >> box); }
}  // namespace WeekProgram

namespace Master {
inline constexpr int UseRealtime = 21;  // 0/1
inline constexpr int MasterFF = 22;     // 0/1
}  // namespace Master

namespace Intruder {
inline constexpr int DisableChannel = 1;  // types 8 and 9
inline constexpr int FlashOn = 1;         // type 12
inline constexpr int FlashInterval = 2;   // type 12, 0..60
}  // namespace Intruder

namespace Motion {
inline constexpr int MotionTime = 1;  // three-byte seconds
inline constexpr int MotionTimeOffset = MotionTime - 1;
inline constexpr int UseForAlarm = 7;   // 0/1
inline constexpr int DetectPulses = 8;  // 1..25, 0 taken as 1
}  // namespace Motion

namespace Isa {
inline constexpr int DisableChannel = 1;  // types 32 and 33
inline constexpr int OnDelay = 2;         // 0..255
}  // namespace Isa

namespace Roller {
inline constexpr int RollTime = 1;           // 0..255
inline constexpr int ReverseTimeScaled = 2;  // derived by the reverse-time handlers
inline constexpr int ReverseTimeHigh = 3;    // bits 0..6 of the high part
inline constexpr int ReverseTimeLow = 4;
inline constexpr int PriorityChannel = 5;  // ChannelRef, NoChannel by default
inline constexpr int PriorityDir = 6;      // PriorityUp or PriorityDown
inline constexpr int WithSlats = 7;        // 0/1
inline constexpr int kReverseTimeMin = 500;
inline constexpr int kReverseTimeMax = 2000;
inline constexpr int kReverseTimeDefault = 1000;
inline constexpr int PriorityUp = 0;
inline constexpr int PriorityDown = 255;
constexpr int reverseTime(int high, int low) { return (high & 127) * 256 + (low & 255); }
constexpr int reverseTimeHigh(int time) { return (time >> 8) & 127; }
constexpr int reverseTimeLow(int time) { return time & 255; }
}  // namespace Roller

namespace RollerMaster {
inline constexpr int RmSequential = 1;   // 0 all slaves together, 255 one after another
inline constexpr int Fixed1 = 2;         // always NoChannel
inline constexpr int Fixed2 = 3;         // always NoChannel
inline constexpr int RmRunTime = 4;      // 0..255
inline constexpr int RmReverseTime = 5;  // 0..10
inline constexpr int Simultaneous = 0;
inline constexpr int Sequential = 255;
}  // namespace RollerMaster

namespace Vantrel {
inline constexpr int VantrelFlags = 1;
inline constexpr int DisableChannel = 2;  // ChannelRef
inline constexpr int Enable2Channel = 3;  // ChannelRef
inline constexpr int Filled5 = 5;         // set to 255 when the type is given
inline constexpr int Filled7 = 7;         // set to 255 when the type is given
// Signed tenths, three elements each.
inline constexpr int RangeMin = 8;
inline constexpr int RangeMax = 11;
inline constexpr int Lim1Low = 14;
inline constexpr int Lim1High = 17;
inline constexpr int Lim2Low = 20;
inline constexpr int Lim2High = 23;
inline constexpr int ExtChannel = 26;  // ChannelRef
inline constexpr int ExtNet = 30;      // 0..32, 0 shown "---"
// Bits of VantrelFlags.
inline constexpr int ControlOutput = 1;
inline constexpr int Invert = 2;
inline constexpr int SecondLimits = 4;
inline constexpr int ExternalLimit = 8;
// The largest magnitude three elements hold, in tenths (838860.7).
inline constexpr int kMaxTenths = 8388607;
// A value in signed tenths as its three elements: the sign in bit 7 of the
// first, the magnitude most significant first. |tenths| must not exceed
// kMaxTenths.
struct Tenths {
  int32_t high = 0;
  int32_t mid = 0;
  int32_t low = 0;
};
constexpr Tenths tenthsElements(int tenths) {
  const int64_t magnitude = tenths < 0 ? -static_cast<int64_t>(tenths) : tenths;
  return {(tenths < 0 ? 128 : 0) | static_cast<int32_t>((magnitude >> 16) & 127),
          static_cast<int32_t>((magnitude >> 8) & 255), static_cast<int32_t>(magnitude & 255)};
}
}  // namespace Vantrel

// ---------------------------------------------------------------------------
// ChannelBlock
// ---------------------------------------------------------------------------

namespace Block {
// Master (7) and intruder siren (12): two planes of one bit per target channel.
inline constexpr int PlaneA = 0;
inline constexpr int PlaneB = 16;
inline constexpr int kPlaneBytes = 16;
constexpr int planeByte(int target) { return target / 8; }
constexpr uint8_t planeMask(int target) { return static_cast<uint8_t>(128 >> (target % 8)); }
// Roller master (42): two bits per slave pair n (channels 2n and 2n + 1).
inline constexpr int kRollerSlaves = 64;
constexpr int slaveByte(int slave) { return slave / 4; }
constexpr uint8_t slaveMask(int slave) { return static_cast<uint8_t>(192 >> (2 * (slave % 4))); }
}  // namespace Block

// ---------------------------------------------------------------------------
// ChannelLinks entries
// ---------------------------------------------------------------------------

namespace Link {
inline constexpr int kEntries = 32;
inline constexpr int32_t UsedBit = 0x8000;  // bit 15; the list ends at the first entry without it
inline constexpr int kNetShift = 8;         // net in bits 8..12, net 32 as 0
inline constexpr int32_t kNetMask = 0x1F;
inline constexpr int32_t kChannelMask = 0x7F;  // bits 0..6
inline constexpr int kMinNet = 1;
inline constexpr int kMaxNet = 32;
// The high byte of a valid entry is 128 + net: 129..160.
inline constexpr int kFirstValidHighByte = 128 + kMinNet;
inline constexpr int kLastValidHighByte = 128 + kMaxNet;

// An entry for channel 0..127 on net 1..32 as the links editor makes it: the
// signed 16-bit value -32768 + 256 * net + channel, widened, so that project
// files hold it as a negative number (net 3, P8: -31873), as other readers of
// the format expect. Entries read from the controller hold the same low 16
// bits without the sign; only those bits carry meaning. Net 32 leaves bits
// 8..12 clear (it shows as bit 13), exactly as the controller expects.
constexpr int32_t makeEntry(int net, int channel) { return -32768 + 256 * net + (channel & kChannelMask); }
// The 16 bits the controller holds for an entry of either form.
constexpr int32_t pattern(int32_t entry) { return entry & 0xFFFF; }
constexpr bool isUsed(int32_t entry) { return (entry & UsedBit) != 0; }
constexpr int highByte(int32_t entry) { return (entry >> kNetShift) & 0xFF; }
// Net 1..32 of an entry (bits 8..12, 0 meaning 32).
constexpr int netOf(int32_t entry) {
  const int net = (entry >> kNetShift) & kNetMask;
  return net == 0 ? kMaxNet : net;
}
constexpr int channelOf(int32_t entry) { return entry & kChannelMask; }
// What a reader keeps: an entry whose high byte is 129..160; anything else is cleared.
constexpr bool isValidEntry(int32_t entry) {
  return highByte(entry) >= kFirstValidHighByte && highByte(entry) <= kLastValidHighByte;
}
}  // namespace Link

// ---------------------------------------------------------------------------
// LogicRows
// ---------------------------------------------------------------------------

namespace Logic {
inline constexpr int kBlocks = 8;
inline constexpr int kLinesPerBlock = 8;
constexpr int rowIndex(int block, int line) { return block * kLinesPerBlock + line; }

// Elements of a row.
inline constexpr int LogicOut = 0;    // ChannelRef
inline constexpr int LogicIn1 = 1;    // ChannelRef, special groups allowed
inline constexpr int LogicIn2 = 2;    // same
inline constexpr int LogicFlags = 3;  // 0..255; the row is active when not 0

// Operator in bits 2..3 of LogicFlags.
enum Operator : int { OpNone = 0, OpAnd = 1, OpOr = 2, OpXor = 3 };
inline constexpr int kOperatorMask = 12;
constexpr int operatorOf(int flags) { return (flags & kOperatorMask) >> 2; }
constexpr int withOperator(int flags, int op) {
  return (flags & ~kOperatorMask) | ((op << 2) & kOperatorMask);
}

// Input modes: input 1 in bits 5 and 7, input 2 in bits 4 and 6. ChannelText
// shows them as prefixes ("  ", "--", "/ ", "\ " in that order of value).
inline constexpr int kIn1ModeMask = 160;
inline constexpr int kIn2ModeMask = 80;
inline constexpr std::array<int, 4> kIn1Modes = {0, 32, 128, 160};
inline constexpr std::array<int, 4> kIn2Modes = {0, 16, 64, 80};
constexpr int in1Mode(int flags) { return flags & kIn1ModeMask; }
constexpr int in2Mode(int flags) { return flags & kIn2ModeMask; }
constexpr bool isActive(int flags) { return flags != 0; }
}  // namespace Logic

}  // namespace field
}  // namespace hvx
