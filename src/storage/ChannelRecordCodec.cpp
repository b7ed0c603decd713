/*
 * Translates one channel's parameter record (elements holding bytes) to and from the controller's
 * word record, and back. Encoding starts the flags word from the channel's two event bits, masks
 * element 0 to a type of 0..63 and hands the record to one encoder per function family; decoding
 * switches on the code word and often narrows the type by the sub-code. The helpers shared by both
 * sides pack byte pairs into words, turn long times into minutes and build bus reference words.
 * The Project overloads read or write ChannelParams, ChannelEventFlags and ChannelTypeBackup at
 * one channel index.
 */
#include "storage/ChannelRecordCodec.h"

#include "model/ChannelFields.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"

#include <algorithm>
#include <cmath>

namespace hvx {
namespace {

// The three words every record starts with, and the bits of the flags word.
constexpr int W_Code = 0;
constexpr int W_SubCode = 1;
constexpr int W_Flags = 2;

// A 16-bit mask with only bit n set, so n must be 0..15; bit(13) is 0x2000.
constexpr uint16_t bit(int n) { return static_cast<uint16_t>(1U << n); }

// The top two bits of the flags word carry the channel's event flags; Encode takes them from bits
// 7 and 6 of eventFlags shifted up by 8.
constexpr uint16_t kEventBits = bit(15) | bit(14);
// Several families use this bit for their one option: active detectors, a flashing siren, inverted
// analogue output and a roller blind whose priority is down.
constexpr uint16_t kOptionBit = bit(13);
// Bits 0..3 name the alarm family; the common siren ORs any number of them together.
constexpr uint16_t kIntruderFamily = bit(0);
constexpr uint16_t kSmokeFamily = bit(1);
constexpr uint16_t kWaterFamily = bit(2);
constexpr uint16_t kIsaFamily = bit(3);

// Word 5 of the water and smoke detectors always holds 10.
constexpr uint16_t kDetectorHold = 10;

// The element as the byte it is meant to be, whatever a file put there.
uint8_t el(const ChannelRecord& r, int i) { return static_cast<uint8_t>(r[i] & 0xFF); }

// Element `high` becomes the upper byte and `low` the lower one: elements 0x12 and 0x34 give
// 0x1234.
uint16_t packedPair(const ChannelRecord& r, int high, int low) {
  return static_cast<uint16_t>(el(r, high) << 8 | el(r, low));
}

// lo and hi split a word back into the two bytes packedPair joined.
uint8_t lo(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
uint8_t hi(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

// Nearest integer, a half going to the even neighbour (the controller's
// figures were made that way).
double roundHalfEven(double x) {
  // Traces: 2.5 gives down 2 and fraction 0.5, and 2 is even, so 2; 3.5 gives 4; 2.7 gives 3.
  const double down = std::floor(x);
  const double fraction = x - down;
  if (fraction > 0.5) {
    return down + 1;
  }
  if (fraction < 0.5) {
    return down;
  }
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

// Little-endian in the three elements after `start`; element `start` itself is not read. Bytes
// 0x10, 0x0E, 0x00 give 16 + 3584 = 3600.
int threeByteSeconds(const ChannelRecord& r, int start) {
  return el(r, start + 1) + 256 * el(r, start + 2) + 65536 * el(r, start + 3);
}

// A three-byte count can reach 16,777,215 s; in minutes that would not fit
// a word, so anything beyond the longest time the editors offer is cut first.
int clampedSeconds(const ChannelRecord& r, int start) {
  return std::min(threeByteSeconds(r, start), kLongestTime);
}

// A time as stored in the controller, plus whether it is in minutes; the encoders turn `minutes`
// into a flag bit (10 or 11).
struct TimeWord {
  uint16_t word = 0;
  bool minutes = false;
};

// Times up to kMinuteFormAbove stay in seconds; longer ones become minutes, rounded half-even, so
// 5430 s is 90.5 min and is stored as 90, which decodes back as 5400 s.
TimeWord timeWord(const ChannelRecord& r, int start) {
  const int seconds = clampedSeconds(r, start);
  if (seconds <= kMinuteFormAbove) {
    return {static_cast<uint16_t>(seconds), false};
  }
  return {static_cast<uint16_t>(roundHalfEven(seconds / 60.0)), true};
}

// The inverse of timeWord: a minute word is multiplied by 60 and the result written little-endian
// to the three elements after `start`, e.g. 90 minutes is 5400 s, stored as 0x18, 0x15, 0x00
// unless kLongestTime is lower.
void putSeconds(ChannelRecord& out, int start, uint16_t word, bool minutes) {
  // The controller may hold more minutes than the editors can show.
  const int seconds = std::min(minutes ? word * 60 : int{word}, kLongestTime);
  out[start + 1] = seconds & 0xFF;
  out[start + 2] = (seconds >> 8) & 0xFF;
  out[start + 3] = (seconds >> 16) & 0xFF;
}

// Sign and magnitude over three elements: bit 7 of the first is the sign, the remaining 23 bits
// the size. Bytes 0x80, 0x01, 0x2C give -300, i.e. -30.0.
int signedTenths(const ChannelRecord& r, int n) {
  const int magnitude = (el(r, n) & 127) * 65536 + el(r, n + 1) * 256 + el(r, n + 2);
  return (el(r, n) & 128) != 0 ? -magnitude : magnitude;
}

// Bit 15 marks a reference, the net sits in the high byte and the channel in the low one: net 3,
// channel 10 gives 0x830A.
uint16_t busReference(int net, int channel) {
  return static_cast<uint16_t>(0x8000 | ((net * 256 + channel) & 0xFFFF));
}

// The net of a bus reference word: bits 8..14, where 0 stands for net 32.
int busNet(uint16_t word) {
  // 0x830A gives net 3; a word with nothing in bits 8..14 gives 32.
  const int net = (word >> 8) & 127;
  return net == 0 ? 32 : net;
}

// --- encoding, one family per function --------------------------------------

void encodeBasic(DeviceRecord& w, const ChannelRecord& r, int type, const RecordSettings& s) {
  // Any nonzero element counts as the option being set.
  const bool option = el(r, field::BasicOption) != 0;
  switch (type) {
    case Basic0:
      // A Basic0 channel with its option is told apart only by sub-code 38, which decodeBasicCode0
      // reads back as the option.
      w[W_SubCode] = option ? 38 : 0;
      w[W_Flags] |= option ? kOptionBit : 0;
      break;
    case Basic1:
      w[W_Code] = 1;
      w[W_SubCode] = 1;
      // decodeBasicCode1 takes any nonzero flags word as the option, so the option branch sets
      // kOptionBit and the plain branch clears the word.
      if (option) {
        w[W_Flags] |= kOptionBit;
        // Word 3 links this channel to a channel on another net; decoding recovers both parts from
        // it.
        w[3] = busReference(el(r, field::LinkNet), el(r, field::LinkChannel));
      } else {
        w[W_Flags] = 0;  // a plain channel carries no event bits
      }
      break;
    case Basic2:
      w[W_Code] = 2;
      w[W_SubCode] = 2;
      w[W_Flags] |= option ? bit(0) : 0;
      break;
    case Basic28:
    case Basic29: w[W_SubCode] = static_cast<uint16_t>(type); break;
    case Counter:
      // The code follows the COM2 setting: 1 when it is nonzero, 0 otherwise; both decoders of
      // codes 0 and 1 accept Counter as sub-code.
      w[W_Code] = s.com2Function != 0 ? 1 : 0;
      w[W_SubCode] = Counter;
      break;
    case TimeOnBus:
    case Multiplexer:
      w[W_Code] = 1;
      w[W_SubCode] = static_cast<uint16_t>(type);
      // Clearing the word drops the event bits set at the start of Encode.
      w[W_Flags] = 0;
      break;
    default:  // Basic44, RadioSubstation, RadioGroup
      w[W_Code] = static_cast<uint16_t>(type);
      w[W_SubCode] = static_cast<uint16_t>(type);
      break;
  }
}

// Code 3 for all timers; bit 8 marks the impulser and bit 9 the pulse timer, bits 10 and 11 say
// the on and off times are in minutes. decodeTimer checks bit 9 before bit 8.
void encodeTimer(DeviceRecord& w, const ChannelRecord& r, int type) {
  w[W_Code] = 3;
  w[W_SubCode] = static_cast<uint16_t>(type);
  const TimeWord on = timeWord(r, field::Timer::OnTimeOffset);
  const TimeWord off = timeWord(r, field::Timer::OffTimeOffset);
  w[W_Flags] |= (type == Timer_Impulser ? bit(8) : 0) | (type == Timer_Pulse ? bit(9) : 0) |
                (on.minutes ? bit(10) : 0) | (off.minutes ? bit(11) : 0);
  w[3] = el(r, field::Timer::StartChannel);
  w[5] = on.word;
  w[6] = off.word;
}

// Four programs of five elements each, starting at element 1 + 5p: day mask, on hour, on minute,
// off hour, off minute. Words 6 and 7 hold the four day masks in pairs; words 8..15 hold each
// program's on and off times, e.g. program 2 starts at element 11 and fills words 12 and 13.
void encodeWeekPrograms(DeviceRecord& w, const ChannelRecord& r, int type) {
  w[W_Code] = static_cast<uint16_t>(type);
  w[W_SubCode] = static_cast<uint16_t>(type);
  // Only a Master sets bits 8 and 9, though decoding reads them for RealTime too.
  if (type == Master) {
    w[W_Flags] |= (el(r, field::Master::UseRealtime) != 0 ? bit(8) : 0) |
                  (el(r, field::Master::MasterFF) != 0 ? bit(9) : 0);
  }
  w[6] = packedPair(r, 1, 6);  // day masks of programs 0 and 1
  w[7] = packedPair(r, 11, 16);
  for (int p = 0; p < 4; ++p) {
    const int b = 1 + 5 * p;
    w[8 + 2 * p] = packedPair(r, b + 1, b + 2);  // on hour, minute
    w[9 + 2 * p] = packedPair(r, b + 3, b + 4);  // off hour, minute
  }
}

// The alarm inputs and outputs differ only in code, family bit and the
// data words named by `data`.
enum class AlarmData { None, Disable, DisableHold, FlashInterval, ResetTime, DisableDelay };

// `code` goes to word 0, `flags` is ORed into the flags word and `data` picks which data words
// follow.
struct AlarmForm {
  int type;
  uint16_t code;
  uint16_t flags;
  AlarmData data;
};

// Passive and active detectors share a code and differ by kOptionBit and their sub-code; decoding
// tells them apart by the sub-code alone, from the lists in decodeByCode.
constexpr std::array<AlarmForm, 24> kAlarmForms = {{
    {Intruder_PassiveDetector, 8, kIntruderFamily, AlarmData::Disable},
    {Intruder_ActiveDetector, 8, kIntruderFamily | kOptionBit, AlarmData::Disable},
    {Intruder_ManualArm, Intruder_ManualArm, 0, AlarmData::None},
    {Intruder_DoorSwitchArm, Intruder_DoorSwitchArm, 0, AlarmData::None},
    {Intruder_CodeLockArm, Intruder_CodeLockArm, 0, AlarmData::None},
    {Intruder_Siren, 24, kIntruderFamily, AlarmData::FlashInterval},
    {Intruder_CallOut, 23, kIntruderFamily, AlarmData::None},
    {Water_PassiveDetector, 14, kWaterFamily, AlarmData::DisableHold},
    {Water_ActiveDetector, 14, kWaterFamily | kOptionBit, AlarmData::DisableHold},
    {Water_Reset, 16, kWaterFamily, AlarmData::ResetTime},
    {Water_Siren, 24, kWaterFamily, AlarmData::None},
    {Water_CallOut, 23, kWaterFamily, AlarmData::None},
    {Smoke_PassiveDetector, 14, kSmokeFamily, AlarmData::DisableHold},
    {Smoke_ActiveDetector, 14, kSmokeFamily | kOptionBit, AlarmData::DisableHold},
    {Smoke_Reset, 16, kSmokeFamily, AlarmData::ResetTime},
    {Smoke_Siren, 24, kSmokeFamily, AlarmData::None},
    {Smoke_CallOut, 23, kSmokeFamily, AlarmData::None},
    {Isa_PassiveDetector, 32, kIsaFamily, AlarmData::DisableDelay},
    {Isa_ActiveDetector, 32, kIsaFamily | kOptionBit, AlarmData::DisableDelay},
    {Isa_Acknowledge, Isa_Acknowledge, 0, AlarmData::None},
    {Isa_Reset, 16, kIsaFamily, AlarmData::ResetTime},
    {Isa_LampTest, Isa_LampTest, 0, AlarmData::None},
    {Isa_Siren, 24, kIsaFamily, AlarmData::None},
    {CommonSiren, 24, 0, AlarmData::None},
}};

// A linear search; types not in the table give null, and Encode then leaves only the event bits.
const AlarmForm* alarmForm(int type) {
  const auto* form = std::find_if(kAlarmForms.begin(), kAlarmForms.end(),
                                  [type](const AlarmForm& f) { return f.type == type; });
  return form != kAlarmForms.end() ? form : nullptr;
}

// The reset channels carry the family's reset time in seconds; ISA has none.
uint16_t resetSeconds(int type, const RecordSettings& s) {
  // The settings hold the reset times in minutes: 5 becomes 300 s.
  switch (type) {
    case Water_Reset: return static_cast<uint16_t>(s.waterResetTime * 60);
    case Smoke_Reset: return static_cast<uint16_t>(s.smokeResetTime * 60);
    default: return 0;
  }
}

// The common siren sounds for the families ticked in CommonSirenMask, whose
// bits are ordered differently from the family bits.
uint16_t commonSirenFamilies(uint8_t mask) {
  // Each of the four mask bits maps to one family bit, whatever its position in the mask.
  return ((mask & gs::SirenIntruder) != 0 ? kIntruderFamily : 0) |
         ((mask & gs::SirenSmoke) != 0 ? kSmokeFamily : 0) |
         ((mask & gs::SirenWater) != 0 ? kWaterFamily : 0) | ((mask & gs::SirenIsa) != 0 ? kIsaFamily : 0);
}

void encodeAlarm(DeviceRecord& w, const ChannelRecord& r, const AlarmForm& form, const RecordSettings& s) {
  w[W_Code] = form.code;
  w[W_SubCode] = static_cast<uint16_t>(form.type);
  w[W_Flags] |= form.flags;
  switch (form.data) {
    case AlarmData::None: break;
    case AlarmData::Disable: w[4] = el(r, field::DisableChannel); break;
    case AlarmData::DisableHold:
      w[4] = el(r, field::DisableChannel);
      w[5] = kDetectorHold;
      break;
    case AlarmData::FlashInterval:
      // Decoding reads this bit and word 5 back only for the intruder siren.
      w[W_Flags] |= el(r, field::Intruder::FlashOn) != 0 ? kOptionBit : 0;
      w[5] = el(r, field::Intruder::FlashInterval);
      break;
    // ISA reset gets 0, from resetSeconds' default.
    case AlarmData::ResetTime: w[6] = resetSeconds(form.type, s); break;
    case AlarmData::DisableDelay:
      w[4] = el(r, field::Isa::DisableChannel);
      w[5] = el(r, field::Isa::OnDelay);
      break;
  }
  // The table gives the common siren no family bits; they come from the general settings here.
  if (form.type == CommonSiren) {
    w[W_Flags] |= commonSirenFamilies(s.commonSirenMask);
  }
}

// Bit 0 marks use for the alarm and bit 10 a time in minutes; pulses go to word 5, the time to
// word 6.
void encodeMotion(DeviceRecord& w, const ChannelRecord& r) {
  w[W_Code] = Motion;
  w[W_SubCode] = Motion;
  const TimeWord time = timeWord(r, field::Motion::MotionTimeOffset);
  w[W_Flags] |= (el(r, field::Motion::UseForAlarm) != 0 ? bit(0) : 0) | (time.minutes ? bit(10) : 0);
  w[5] = el(r, field::Motion::DetectPulses);
  w[6] = time.word;
}

void encodeRollerBlind(DeviceRecord& w, const ChannelRecord& r, const RecordSettings& s) {
  namespace f = field::Roller;
  w[W_Code] = RollerBlind;
  w[W_SubCode] = RollerBlind;
  // A nonzero PriorityDir means down.
  const bool down = el(r, f::PriorityDir) != 0;
  w[W_Flags] |= (el(r, f::WithSlats) != 0 ? bit(8) : 0) | (down ? kOptionBit : 0);
  // The priority channel sits in the word of its direction; the other holds "none".
  w[3] = down ? NoChannel : el(r, f::PriorityChannel);
  w[4] = down ? el(r, f::PriorityChannel) : NoChannel;
  w[5] = el(r, f::RollTime);
  w[7] = packedPair(r, f::ReverseTimeHigh, f::ReverseTimeLow);
  // Word 7 must be filled first, as word 6 is derived from it: a reverse time of 300 with
  // lastChannel 92 gives 300 / 100 = 3. Word 6 is not read back.
  w[6] = static_cast<uint16_t>(roundHalfEven(double(w[7]) / (s.lastChannel + 8)));
}

void encodeRollerMaster(DeviceRecord& w, const ChannelRecord& r) {
  namespace f = field::RollerMaster;
  w[W_Code] = RollerMaster;
  w[W_SubCode] = RollerMaster;
  w[W_Flags] |= el(r, f::RmSequential) != 0 ? bit(8) : 0;
  w[5] = el(r, f::RmRunTime);
  w[6] = el(r, f::RmReverseTime);
}

// The signed-tenths values in the order the controller keeps their raw bytes.
constexpr std::array<int, 6> kTenthsFields = {field::Vantrel::RangeMin, field::Vantrel::RangeMax,
                                              field::Vantrel::Lim1Low,  field::Vantrel::Lim1High,
                                              field::Vantrel::Lim2Low,  field::Vantrel::Lim2High};
// Positions of the four limits go to words 8..11 and come back to elements 4..7.
constexpr std::array<int, 4> kLimitFields = {field::Vantrel::Lim1Low, field::Vantrel::Lim1High,
                                             field::Vantrel::Lim2Low, field::Vantrel::Lim2High};
// Words 8..11 hold the four limit positions; words 16..27 hold six raw values of two words each;
// elements 4..7 receive the positions when decoding.
constexpr int W_Positions = 8;
constexpr int E_Positions = 4;
constexpr int W_RawTenths = 16;

// Code 48 for every analogue type; bit 10 marks the wind meter and bits 8, 13 and 9 copy the
// control output, invert and second-limit flags.
void encodeAnalogue(DeviceRecord& w, const ChannelRecord& r, int type) {
  namespace f = field::Vantrel;
  const uint8_t flags = el(r, f::VantrelFlags);
  w[W_Code] = 48;
  w[W_SubCode] = static_cast<uint16_t>(type);
  w[W_Flags] |= (type == Vantrel_WindMeter ? bit(10) : 0) | ((flags & f::ControlOutput) != 0 ? bit(8) : 0) |
                ((flags & f::Invert) != 0 ? kOptionBit : 0) | ((flags & f::SecondLimits) != 0 ? bit(9) : 0);
  w[3] = el(r, f::Enable2Channel);
  w[4] = el(r, f::DisableChannel);
  // `& 31` turns net 32 into 0, which busNet reads back as 32.
  w[7] =
      (flags & f::ExternalLimit) != 0 ? busReference(el(r, f::ExtNet) & 31, el(r, f::ExtChannel)) : NoChannel;
  // The raw range and limit values: first byte alone, the other two as a pair.
  for (int k = 0; k < 6; ++k) {
    const int n = kTenthsFields[k];
    // Bytes 0x80, 0x01, 0x2C become word 0x0080 and word 0x012C.
    w[W_RawTenths + 2 * k] = el(r, n);
    w[W_RawTenths + 2 * k + 1] = packedPair(r, n + 1, n + 2);
  }
  const int min = signedTenths(r, f::RangeMin);
  const int max = signedTenths(r, f::RangeMax);
  for (int k = 0; k < 4; ++k) {
    const int limit = signedTenths(r, kLimitFields[k]);
    int position = 0;
    if (type == Vantrel_LuxMeter) {
      // A lux meter places limits on its logarithmic scale, whatever the range.
      position = LuxPosition(limit);
    } else if (max == min) {
      position = k % 2 == 0 ? 0 : 255;  // no scale: low limits at the bottom, high at the top
    } else {
      position = LinearPosition(limit, min, max);
    }
    w[W_Positions + k] = static_cast<uint16_t>(position);
  }
}

// --- decoding ---------------------------------------------------------------

// The sub-code names the type when it is one of `allowed`; otherwise type 0.
template <std::size_t N>
int typeFromSubCode(uint16_t subCode, const std::array<int, N>& allowed) {
  // The sub-code is compared as an int; code 8 with sub-code 10 gives type 0.
  return std::find(allowed.begin(), allowed.end(), subCode) != allowed.end() ? subCode : 0;
}

void decodeBasicCode0(ChannelRecord& out, const DeviceRecord& w) {
  out[0] = typeFromSubCode(w[W_SubCode], std::array<int, 4>{0, Counter, Basic28, Basic29});
  // 38 is outside the list, so the type stays 0 and only the option is set.
  if (w[W_SubCode] == 38) {
    out[field::BasicOption] = 1;  // a type-0 channel with its option set
  }
}

void decodeBasicCode1(ChannelRecord& out, const DeviceRecord& w) {
  out[0] = typeFromSubCode(w[W_SubCode], std::array<int, 4>{Basic1, Counter, TimeOnBus, Multiplexer});
  // Encoding clears the flags word of a plain Basic1 and sets kOptionBit with the option, so
  // nonzero means the option.
  if (w[W_SubCode] == Basic1 && w[W_Flags] != 0) {
    out[field::BasicOption] = 1;
    // The whole reference, so that "none" (248) stays none.
    out[field::LinkChannel] = lo(w[3]);
    out[field::LinkNet] = busNet(w[3]);
  }
}

// Bit 9 is checked first, so a word with both bits 8 and 9 decodes as the pulse timer.
void decodeTimer(ChannelRecord& out, const DeviceRecord& w) {
  const uint16_t f = w[W_Flags];
  out[0] = (f & bit(9)) != 0 ? Timer_Pulse : (f & bit(8)) != 0 ? Timer_Impulser : Timer_NoPulse;
  out[field::Timer::StartChannel] = lo(w[3]);
  putSeconds(out, field::Timer::OnTimeOffset, w[5], (f & bit(10)) != 0);
  putSeconds(out, field::Timer::OffTimeOffset, w[6], (f & bit(11)) != 0);
}

void decodeWeekPrograms(ChannelRecord& out, const DeviceRecord& w) {
  namespace f = field::WeekProgram;
  // The code is RealTime or Master here, and it names the type directly.
  out[0] = w[W_Code];
  out[f::base(0)] = hi(w[6]);  // day masks
  out[f::base(1)] = lo(w[6]);
  out[f::base(2)] = hi(w[7]);
  out[f::base(3)] = lo(w[7]);
  for (int p = 0; p < f::kPrograms; ++p) {
    const int b = f::base(p);
    out[b + f::ProgOnHour] = hi(w[8 + 2 * p]);
    out[b + f::ProgOnMinute] = lo(w[8 + 2 * p]);
    out[b + f::ProgOffHour] = hi(w[9 + 2 * p]);
    out[b + f::ProgOffMinute] = lo(w[9 + 2 * p]);
  }
  out[field::Master::UseRealtime] = (w[W_Flags] & bit(8)) != 0 ? 1 : 0;
  out[field::Master::MasterFF] = (w[W_Flags] & bit(9)) != 0 ? 1 : 0;
}

void decodeMotion(ChannelRecord& out, const DeviceRecord& w) {
  namespace f = field::Motion;
  out[0] = Motion;
  out[f::DetectPulses] = lo(w[5]);
  out[f::UseForAlarm] = (w[W_Flags] & bit(0)) != 0 ? 1 : 0;
  putSeconds(out, f::MotionTimeOffset, w[6], (w[W_Flags] & bit(10)) != 0);
}

// If both words hold NoChannel the second test wins, giving direction 0; if neither does,
// direction and channel stay as they were.
void decodeRollerBlind(ChannelRecord& out, const DeviceRecord& w) {
  namespace f = field::Roller;
  out[0] = RollerBlind;
  out[f::WithSlats] = (w[W_Flags] & bit(8)) != 0 ? 1 : 0;
  if (w[3] == NoChannel) {
    out[f::PriorityDir] = 1;
    out[f::PriorityChannel] = lo(w[4]);
  }
  if (w[4] == NoChannel) {
    out[f::PriorityDir] = 0;
    out[f::PriorityChannel] = lo(w[3]);
  }
  out[f::RollTime] = lo(w[5]);
  out[f::ReverseTimeHigh] = hi(w[7]);
  out[f::ReverseTimeLow] = lo(w[7]);
}

void decodeRollerMaster(ChannelRecord& out, const DeviceRecord& w) {
  namespace f = field::RollerMaster;
  out[0] = RollerMaster;
  out[f::RmSequential] = (w[W_Flags] & bit(8)) != 0 ? 1 : 0;
  out[f::RmRunTime] = lo(w[5]);
  out[f::RmReverseTime] = lo(w[6]);
}

void decodeAnalogue(ChannelRecord& out, const DeviceRecord& w) {
  namespace f = field::Vantrel;
  out[0] = typeFromSubCode(w[W_SubCode], std::array<int, 4>{Vantrel_GeneralSensor, Vantrel_LuxMeter,
                                                            Vantrel_WindMeter, Vantrel_TempMeter});
  out[f::DisableChannel] = lo(w[4]);
  out[f::Enable2Channel] = lo(w[3]);
  int flags = 0;
  // Only the low byte decides whether there is an external limit; the channel is then the low 7
  // bits and the net comes from bits 8..14.
  if (lo(w[7]) == NoChannel) {
    out[f::ExtChannel] = NoChannel;
    out[f::ExtNet] = 0;
  } else {
    flags |= f::ExternalLimit;
    out[f::ExtChannel] = w[7] & 127;
    out[f::ExtNet] = busNet(w[7]);
  }
  const uint16_t bits = w[W_Flags];
  flags |= ((bits & bit(8)) != 0 ? f::ControlOutput : 0) | ((bits & kOptionBit) != 0 ? f::Invert : 0) |
           ((bits & bit(9)) != 0 ? f::SecondLimits : 0);
  out[f::VantrelFlags] = flags;
  // The inverse of the encoding loop: three bytes per value rebuilt from words 16..27.
  for (int k = 0; k < 6; ++k) {
    const int n = kTenthsFields[k];
    out[n] = lo(w[W_RawTenths + 2 * k]);
    out[n + 1] = hi(w[W_RawTenths + 2 * k + 1]);
    out[n + 2] = lo(w[W_RawTenths + 2 * k + 1]);
  }
  for (int k = 0; k < 4; ++k) {
    out[E_Positions + k] = lo(w[W_Positions + k]);
  }
}

// The numeric codes match the alarm table: 8 intruder detectors, 14 water and smoke detectors, 16
// resets, 23 call-outs, 24 sirens, 32 ISA detectors, and 48 the analogue types.
void decodeByCode(ChannelRecord& out, const DeviceRecord& w) {
  const uint16_t code = w[W_Code];
  const uint16_t sub = w[W_SubCode];
  switch (code) {
    case 0: decodeBasicCode0(out, w); break;
    case 1: decodeBasicCode1(out, w); break;
    case 2:
      out[0] = Basic2;
      // Basic2 keeps its option in bit 0 rather than in kOptionBit.
      out[field::BasicOption] = (w[W_Flags] & bit(0)) != 0 ? 1 : 0;
      break;
    case 3: decodeTimer(out, w); break;
    case RealTime:
    case Master: decodeWeekPrograms(out, w); break;
    case 8:
      out[0] = typeFromSubCode(sub, std::array<int, 2>{8, 9});
      out[field::DisableChannel] = lo(w[4]);
      break;
    case 14:
      out[0] = typeFromSubCode(sub, std::array<int, 4>{14, 15, 19, 20});
      // Word 5, the detector hold, is not read back.
      out[field::DisableChannel] = lo(w[4]);
      break;
    case 16: out[0] = typeFromSubCode(sub, std::array<int, 3>{16, 21, 35}); break;
    case 23: out[0] = typeFromSubCode(sub, std::array<int, 3>{13, 18, 23}); break;
    case 24:
      out[0] = typeFromSubCode(sub, std::array<int, 5>{12, 17, 22, 24, 37});
      if (sub == Intruder_Siren) {
        out[field::Intruder::FlashOn] = (w[W_Flags] & kOptionBit) != 0 ? 1 : 0;
        out[field::Intruder::FlashInterval] = lo(w[5]);
      }
      break;
    case Motion: decodeMotion(out, w); break;
    case 32:
      out[0] = typeFromSubCode(sub, std::array<int, 2>{32, 33});
      out[field::Isa::DisableChannel] = lo(w[4]);
      out[field::Isa::OnDelay] = lo(w[5]);
      break;
    case RollerBlind: decodeRollerBlind(out, w); break;
    case RollerMaster: decodeRollerMaster(out, w); break;
    case Basic44:
      out[0] = Basic44;  // its option does not travel
      break;
    case 48: decodeAnalogue(out, w); break;
    case Intruder_ManualArm:
    case Intruder_DoorSwitchArm:
    case Intruder_CodeLockArm:
    case Isa_Acknowledge:
    case Isa_LampTest:
    case RollerBlind_Pair:
    case RollerMaster_Pair:
    case RadioSubstation:
    // These types were written with their own type number as code, so the code is the type.
    case RadioGroup: out[0] = code; break;
    default: break;  // unknown: type 0
  }
}

}  // namespace

// The five general settings the encoders need, taken once per call.
RecordSettings recordSettings(const Project& project) {
  const auto& settings = project.GeneralSettings;
  return RecordSettings{settings[gs::LastChannel], settings[gs::WaterResetTime], settings[gs::Com2Function],
                        settings[gs::SmokeResetTime], settings[gs::CommonSirenMask]};
}

// Maps a limit onto 0..255 across the range: min 0, max 1000, limit 250 gives 63.75, rounded to
// 64. Limits outside the range are clamped to 0 or 255.
int LinearPosition(int limitTenths, int minTenths, int maxTenths) {
  if (maxTenths == minTenths) {
    return 0;
  }
  const double p = 255.0 * (double(limitTenths) - minTenths) / (double(maxTenths) - minTenths);
  return static_cast<int>(roundHalfEven(std::clamp(p, 0.0, 255.0)));
}

int LuxPosition(int limitTenths) {
  // A limit of 0.1 lux or less is the bottom of the scale; below that the
  // logarithm would be negative or undefined.
  if (limitTenths <= 1) {
    return 0;
  }
  // A limit of 1000 tenths (100 lux) gives 42.67 * 3 = 128.01, so 128; from 10^6 tenths on, the
  // result is clamped to 255.
  const double p = 42.67 * std::log10(double(limitTenths));
  return static_cast<int>(roundHalfEven(std::clamp(p, 0.0, 255.0)));
}

DeviceRecord Encode_ChannelRecord(const ChannelRecord& record, uint8_t eventFlags,
                                  const RecordSettings& settings) {
  DeviceRecord w{};
  // Only bits 7 and 6 of eventFlags survive: 0xC5 becomes 0xC500, masked to 0xC000.
  w[W_Flags] = static_cast<uint16_t>((eventFlags << 8) & kEventBits);
  // Bits 6 and 7 of element 0 do not take part in the type.
  const int type = el(record, 0) & 63;
  switch (type) {
    case Basic0:
    case Basic1:
    case Basic2:
    case Counter:
    case Basic28:
    case Basic29:
    case TimeOnBus:
    case Multiplexer:
    case Basic44:
    case RadioSubstation:
    // Some of these encoders overwrite the flags word, losing the event bits set above.
    case RadioGroup: encodeBasic(w, record, type, settings); break;
    case Timer_NoPulse:
    case Timer_Impulser:
    case Timer_Pulse: encodeTimer(w, record, type); break;
    case RealTime:
    case Master: encodeWeekPrograms(w, record, type); break;
    case Motion: encodeMotion(w, record); break;
    case RollerBlind: encodeRollerBlind(w, record, settings); break;
    case RollerBlind_Pair:
    case RollerMaster_Pair:
      w[W_Code] = static_cast<uint16_t>(type);
      w[W_SubCode] = static_cast<uint16_t>(type);
      break;
    case RollerMaster: encodeRollerMaster(w, record); break;
    case Vantrel_GeneralSensor:
    case Vantrel_LuxMeter:
    case Vantrel_WindMeter:
    case Vantrel_TempMeter: encodeAnalogue(w, record, type); break;
    default:
      if (const AlarmForm* form = alarmForm(type)) {
        encodeAlarm(w, record, *form, settings);
      }
      break;  // a type the controller does not know keeps only its event bits
  }
  return w;
}

// Bits 15 and 14 go back to 128 and 64 of the event flags; the rest of the word is left to the
// type decoders.
ToolRecord Decode_ChannelRecord(const DeviceRecord& words) {
  ToolRecord tool;
  const uint16_t flags = words[W_Flags];
  tool.eventFlags =
      static_cast<uint8_t>(((flags & bit(15)) != 0 ? 128 : 0) | ((flags & bit(14)) != 0 ? 64 : 0));
  decodeByCode(tool.params, words);
  return tool;
}

DeviceRecord Encode_ChannelRecord(const Project& project, int ch) {
  return Encode_ChannelRecord(project.ChannelParams[ch], project.ChannelEventFlags[ch],
                              recordSettings(project));
}

// The decoded type is also kept in ChannelTypeBackup.
void Decode_ChannelRecord(Project& project, const DeviceRecord& words, int ch) {
  const ToolRecord tool = Decode_ChannelRecord(words);
  project.ChannelParams[ch] = tool.params;
  project.ChannelEventFlags[ch] = tool.eventFlags;
  project.ChannelTypeBackup[ch] = static_cast<int16_t>(tool.params[0]);
}

}  // namespace hvx
