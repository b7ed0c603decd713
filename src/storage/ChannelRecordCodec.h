#pragma once

#include "model/ChannelFields.h"
#include "model/Project.h"

#include <array>
#include <cstdint>

namespace hvx {

// The controller keeps each channel as 32 16-bit words (device function code,
// sub-code, flags, data). The tool keeps 32 byte-sized elements plus the two
// event bits. These functions convert one record in either direction; they
// work on the records they are given and touch no table of a project.

inline constexpr int kDeviceWords = 32;
using DeviceRecord = std::array<uint16_t, kDeviceWords>;

// Timer and motion times above this many seconds travel as minutes.
inline constexpr int kMinuteFormAbove = 43200;
// The longest time the editors offer, 99:59:59.
inline constexpr int kLongestTime = field::Timer::kLongestSeconds;

// The controller-wide bytes a device record depends on.
struct RecordSettings {
  uint8_t lastChannel = 127;    // LastChannel, byte 11
  uint8_t waterResetTime = 2;   // WaterResetTime, byte 26
  uint8_t com2Function = 0;     // Com2Function, byte 28
  uint8_t smokeResetTime = 2;   // SmokeResetTime, byte 34
  uint8_t commonSirenMask = 0;  // CommonSirenMask, byte 42
};
RecordSettings recordSettings(const Project& project);

// A channel record as the tool keeps it.
struct ToolRecord {
  ChannelRecord params{};  // element 0 is the function type
  uint8_t eventFlags = 0;  // ChannelEventFlags: bits 7 and 6
};

// The 32 device words of one tool record. Elements are taken as bytes.
DeviceRecord Encode_ChannelRecord(const ChannelRecord& record, uint8_t eventFlags,
                                  const RecordSettings& settings);
// The tool record of 32 device words; an unknown code or sub-code gives type 0.
ToolRecord Decode_ChannelRecord(const DeviceRecord& words);

// Channel ch of a project: encodes its record with its event bits and the
// project's settings.
DeviceRecord Encode_ChannelRecord(const Project& project, int ch);
// Replaces channel ch's record, event bits and ChannelTypeBackup with the
// decoded words.
void Decode_ChannelRecord(Project& project, const DeviceRecord& words, int ch);

// Place of a limit (signed tenths) on the linear scale min..max of the
// analogue types, 0..255.
int LinearPosition(int limitTenths, int minTenths, int maxTenths);
// Place of a limit (signed tenths) on the logarithmic scale of the light
// meter, 0..255.
int LuxPosition(int limitTenths);

}  // namespace hvx
