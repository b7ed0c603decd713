#pragma once

// Byte places of GeneralSettings and entries of GeneralTexts, with the entry
// limits and new-project values of each controller-wide setting.

#include <array>
#include <cstdint>

namespace hvx {

// ---------------------------------------------------------------------------
// GeneralSettings bytes
// ---------------------------------------------------------------------------

namespace gs {

// Program stamp, packed BCD (weekday 1 = Monday .. 7 = Sunday).
inline constexpr int ProgStamp = 3;
inline constexpr int StampHour = 3;
inline constexpr int StampMinute = 4;
inline constexpr int StampDay = 5;
inline constexpr int StampWeekday = 6;
inline constexpr int StampMonth = 7;
inline constexpr int StampCentury = 8;
inline constexpr int StampYear = 9;
inline constexpr int StampSecond = 10;

inline constexpr int LastChannel = 11;  // channel count - 1: 15, 23, .. 127; 0 taken as 127
inline constexpr int MainOption2 = 12;
inline constexpr int EraseSim = 13;
inline constexpr int DialOutMethod = 14;  // not 0 enables SmsResponseTime
inline constexpr int MainOption1 = 15;
inline constexpr int IntruderSirenTime = 16;
inline constexpr int IntruderCallOutDelay = 17;
inline constexpr int IntruderArmDelay = 18;
inline constexpr int IntruderDisarmTime = 19;
inline constexpr int Rs485Slaves = 22;
inline constexpr int Rs485Baud = 23;  // index into kBaudRates
inline constexpr int WaterCallOutTime = 24;
inline constexpr int WaterSirenTime = 25;
inline constexpr int WaterResetTime = 26;
inline constexpr int Com2Function = 28;
inline constexpr int RadioSubstations = 29;  // bits 0..4; bits 5..7 carried as they are
inline constexpr int Com2Baud = 30;          // index into kBaudRates
inline constexpr int MainOption3 = 31;
inline constexpr int SmokeSirenTime = 32;
inline constexpr int SmokeCallOutTime = 33;
inline constexpr int SmokeResetTime = 34;
inline constexpr int RadioMaxResponse = 35;
inline constexpr int RadioTurnaround = 36;  // 16 bits: 36 low, 37 high
inline constexpr int RadioTurnaroundLow = 36;
inline constexpr int RadioTurnaroundHigh = 37;
inline constexpr int RadioGroupMask = 38;
inline constexpr int RadioMaintain = 39;  // enables RadioWatchdog
inline constexpr int IsaSirenTime = 40;   // IsaSirenEndless = no end
inline constexpr int IsaOpMode = 41;
inline constexpr int CommonSirenMask = 42;
inline constexpr int Check1On = 43;  // enables Text1Value
inline constexpr int Text1Value = 44;
inline constexpr int RadioWatchdog = 47;
inline constexpr int MuxCount = 48;
inline constexpr int MuxDelay = 49;
inline constexpr int TimeOnBusGroup = 50;
inline constexpr int DeviceNumber = 51;
inline constexpr int CounterMode = 52;
inline constexpr int DialInPasswordOn = 53;  // enables the password text
inline constexpr int DialInRestricted = 54;  // enables the dial-in numbers
inline constexpr int SmsResponseTime = 55;
inline constexpr int MainOption0 = 56;
inline constexpr int CounterValue = 58;
inline constexpr int StoreStateOnPowerFail = 59;
inline constexpr int RestoreInterval = 60;
inline constexpr int B1Reset = 62;

// One exchange bit per channel k: byte ExchangeMask + k / 8, bit 128 >> (k % 8).
inline constexpr int ExchangeMask = 64;
inline constexpr int kExchangeMaskBytes = 16;

// 16 holiday periods of 4 packed-BCD bytes; a start month outside 0x01..0x12
// marks the period as not used.
inline constexpr int Holidays = 96;
inline constexpr int kHolidayPeriods = 16;
inline constexpr int kHolidayBytes = 4;
inline constexpr int HolidayStartMonth = 0;
inline constexpr int HolidayStartDay = 1;
inline constexpr int HolidayEndMonth = 2;
inline constexpr int HolidayEndDay = 3;
constexpr int holiday(int period) { return Holidays + kHolidayBytes * period; }
constexpr bool isHolidayInUse(uint8_t startMonth) { return startMonth >= 0x01 && startMonth <= 0x12; }

inline constexpr int kMeaningfulBytes = 256;  // bytes 0..255; byte 256 carries nothing

// Special values.
inline constexpr int kDefaultLastChannel = 127;
inline constexpr uint8_t IsaSirenEndless = 255;  // shown "»»»"
inline constexpr int kRs485MasterShown = 32;     // DeviceNumber 0 and 32 both mean master
inline constexpr int kRadioTurnaroundMax = 1000;
inline constexpr int kRadioTurnaroundDefault = 100;

// Com2Function entries.
inline constexpr int Com2ModbusRtu = 0;
inline constexpr int Com2RadioCentral = 1;
inline constexpr int Com2RadioSubstation = 2;

// CommonSirenMask bits.
inline constexpr int SirenWater = 1;
inline constexpr int SirenIntruder = 2;
inline constexpr int SirenSmoke = 4;
inline constexpr int SirenIsa = 8;

// Baud rates of Rs485Baud and Com2Baud, by index.
inline constexpr std::array<int, 7> kBaudRates = {2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Counter modes 1..4 reserve this many channels for counters, from channel 8.
inline constexpr int kFirstCounterChannel = 8;
inline constexpr std::array<int, 5> kCounterChannels = {0, 16, 24, 32, 40};

// The channel loops' bound: 0 is taken as 127, and so is anything a channel
// index cannot be.
constexpr int effectiveLastChannel(uint8_t stored) {
  return stored == 0 || stored > kDefaultLastChannel ? kDefaultLastChannel : stored;
}
constexpr bool isRs485Master(uint8_t deviceNumber) {
  return deviceNumber == 0 || deviceNumber == kRs485MasterShown;
}
constexpr int radioTurnaround(uint8_t low, uint8_t high) { return low + 256 * high; }

// Entry limits and the new-project value of each one-byte setting. A few
// defaults lie outside their entry limits on purpose: the controller takes 0
// there as a special value (RadioSubstations, RadioWatchdog, CounterValue).
struct Limit {
  int byte;
  int min;
  int max;
  int def;
};

inline constexpr auto kLimits = std::to_array<Limit>({
    {LastChannel, 15, 127, 127},
    {MainOption2, 0, 1, 0},
    {EraseSim, 0, 1, 0},
    {DialOutMethod, 0, 1, 0},
    {MainOption1, 0, 1, 0},
    {IntruderSirenTime, 0, 20, 0},
    {IntruderCallOutDelay, 0, 10, 0},
    {IntruderArmDelay, 0, 255, 0},
    {IntruderDisarmTime, 0, 255, 0},
    {Rs485Slaves, 1, 31, 1},
    {Rs485Baud, 0, 6, 5},
    {WaterCallOutTime, 0, 10, 0},
    {WaterSirenTime, 0, 30, 0},
    {WaterResetTime, 2, 10, 2},
    {Com2Function, 0, 2, 0},
    {RadioSubstations, 1, 31, 0},
    {Com2Baud, 0, 6, 2},
    {MainOption3, 0, 1, 0},
    {SmokeSirenTime, 0, 60, 0},
    {SmokeCallOutTime, 0, 10, 0},
    {SmokeResetTime, 2, 10, 2},
    {RadioMaxResponse, 1, 30, 1},
    // The 16-bit turnaround time 0..1000 (default 100) as its two bytes.
    {RadioTurnaroundLow, 0, 255, kRadioTurnaroundDefault & 255},
    {RadioTurnaroundHigh, 0, kRadioTurnaroundMax >> 8, kRadioTurnaroundDefault >> 8},
    {RadioGroupMask, 0, 127, 0},
    {RadioMaintain, 0, 1, 0},
    {IsaSirenTime, 0, 60, 0},  // or IsaSirenEndless
    {IsaOpMode, 0, 1, 0},
    {CommonSirenMask, 0, 15, 0},
    {Check1On, 0, 1, 1},
    {Text1Value, 1, 100, 5},
    {RadioWatchdog, 1, 99, 0},
    {MuxCount, 0, 15, 0},
    {MuxDelay, 0, 7, 0},
    {TimeOnBusGroup, 0, 7, 0},
    {DeviceNumber, 1, 32, 1},
    {CounterMode, 0, 4, 0},
    {DialInPasswordOn, 0, 1, 0},
    {DialInRestricted, 0, 1, 0},
    {SmsResponseTime, 0, 30, 1},
    {MainOption0, 0, 1, 0},
    {CounterValue, 1, 128, 0},
    {StoreStateOnPowerFail, 0, 1, 0},
    {RestoreInterval, 0, 59, 0},
    {B1Reset, 0, 1, 0},
});

// The limits of a byte, or nullptr when the byte is not a one-byte setting.
constexpr const Limit* findLimit(int byte) {
  for (const Limit& limit : kLimits) {
    if (limit.byte == byte) {
      return &limit;
    }
  }
  return nullptr;
}

}  // namespace gs

// ---------------------------------------------------------------------------
// GeneralTexts entries
// ---------------------------------------------------------------------------

namespace gt {
inline constexpr int kTextLength = 16;  // characters per entry
inline constexpr int CallOutPhone = 0;  // 0..3: call-out numbers (digits only)
inline constexpr int kCallOutPhones = 4;
inline constexpr int DialInPhone = 4;  // 4..7: numbers allowed to dial in
inline constexpr int kDialInPhones = 4;
inline constexpr int DialInPassword = 8;
inline constexpr int kPasswordLength = 4;
// Filled at each device write from the language: the controller's message
// heading (kTextDeviceMessage) in three parts, and the first 16 characters
// of the alarm raised and cleared texts.
inline constexpr int DeviceMessagePart1 = 9;
inline constexpr int DeviceMessagePart2 = 10;
inline constexpr int DeviceMessagePart3 = 11;
inline constexpr int AlarmRaisedText = 12;
inline constexpr int AlarmClearedText = 13;
// SmsIdText (at most 32 characters) as its two halves.
inline constexpr int SmsIdFirstHalf = 14;
inline constexpr int SmsIdSecondHalf = 15;
inline constexpr int kSmsIdLength = 32;
inline constexpr int kUsedEntries = 16;  // entry 16 carries nothing
}  // namespace gt

}  // namespace hvx
