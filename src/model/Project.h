#pragma once

#include "model/GeneralSettings.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace hvx {

inline constexpr int kChannels = 128;       // channels 0..127, "A1".."P8"
inline constexpr int kRecordElements = 32;  // elements of a channel record
inline constexpr int kLogicRowsUsed = 64;   // 8 blocks of 8 rows
inline constexpr uint8_t NoChannel = 248;   // a channel reference to nothing

// One channel of the bus: 0..127. The per-channel tables have a row 128 that
// no channel owns, and NoChannel is a reference, not a channel: neither is
// ever edited, shown or sent.
constexpr bool isChannel(int ch) { return ch >= 0 && ch < kChannels; }

using ChannelRecord = std::array<int32_t, kRecordElements>;  // each element 0..255
using BlockRecord = std::array<uint8_t, kRecordElements>;
using LinkRecord = std::array<int32_t, kRecordElements>;
using LogicRow = std::array<int32_t, 4>;

// The one controller configuration the program edits, with the editing state
// that belongs to it. Tables keep the names and bounds every window knows them
// by (index 128 of the per-channel tables exists but is never used).
// A Project is a value: readers of files and of the controller fill a separate
// one, and the caller assigns it when the whole read succeeded.
struct Project {
  // Configuration tables.
  std::array<ChannelRecord, kChannels + 1> ChannelParams{};
  std::array<BlockRecord, kChannels + 1> ChannelBlock{};
  std::array<LinkRecord, kChannels + 1> ChannelLinks{};
  std::array<uint8_t, kChannels + 1> ChannelEventFlags{};  // bits 7 and 6 only
  std::array<QString, kChannels + 1> ChannelDescription;
  std::array<QString, kChannels> ChannelDescription2;
  std::array<LogicRow, 128> LogicRows{};  // rows 0..63 used: block * 8 + line
  std::array<QString, 9> GroupTexts;      // 0..7 logic blocks, 8 the project description
  std::array<uint8_t, 257> GeneralSettings{};
  std::array<QString, 17> GeneralTexts;  // 0..15 used, at most 16 characters each
  QString SmsIdText;                     // at most 32 characters

  // Templates: copied when a channel is reset or changes type, never edited.
  ChannelRecord DefaultParams{};
  BlockRecord DefaultBlock{};
  LogicRow DefaultLogicRow{};

  // Derived per-channel tables.
  // Each channel's own type: what a controller-wide reservation that claims
  // the channel gives back when it lets go (model/Reservations.h).
  std::array<int16_t, kChannels> ChannelTypeBackup{};
  std::array<bool, kChannels> LogicOutputFlag{};

  // Editing state shared by the windows; reset with a new project.
  uint8_t CurChannel = 0;
  uint8_t CurMatrixCell = 0;
  uint8_t CurMatrixGroup = 0;
  uint8_t CurLogicBlock = 0;
  int16_t ShowTimeOnBus = 0;
  bool Modified = false;

  // Convenience accessors for the two fields every loop needs.
  int funcType(int ch) const { return ChannelParams[ch][0]; }
  // The bound of every channel loop: a stored 0 means 127, and a value no
  // channel index can have is taken as 127 so that no loop leaves the tables.
  int lastChannel() const { return gs::effectiveLastChannel(GeneralSettings[gs::LastChannel]); }
};

// Where a new project and a device write take the time from; tests set it.
using Clock = std::function<QDateTime()>;
Clock systemClock();

// Gives every table its new-project value and stamps the project with the
// clock's time (GeneralSettings bytes 3..10).
void NewProject_Defaults(Project& project, const Clock& clock = systemClock());

// Writes the program stamp (GeneralSettings 3..10, packed BCD, weekday 1 = Monday
// .. 7 = Sunday) from the given time.
void StampProgram(Project& project, const QDateTime& now);

// Marks the channels that are the output of an active logic row.
void Update_LogicOutputFlags(Project& project);

}  // namespace hvx
