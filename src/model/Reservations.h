#pragma once

// The controller-wide settings that take bus channels away from the user's own
// functions: the second port's function (a radio modem substation claims
// every channel, a central the 16-channel groups ticked in RadioGroupMask),
// the counter (16 to 40 channels from channel 8), the multiplexer (channels
// 0..3) and the time on the bus (one 16-channel group), plus the channel
// count. Each choice writes its GeneralSettings byte, claims its channels with
// its reserved type and gives freed channels back the type they had at the
// last backup (ChannelTypeBackup). No widgets: the settings pages call these
// and then show what they return.

#include "model/Project.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

namespace hvx {

using ChannelSet = std::bitset<kChannels>;

// What one choice did.
struct ReservationResult {
  // The setting's byte changed; Modified was set.
  bool stored = false;
  // The choice was refused (or is not allowed now); the control sounds a beep.
  bool beep = false;
  // What the control shows afterwards: the list index of the stored setting,
  // or for a group box 1 = ticked, 0 = clear. -1 = no entry fits.
  int selection = -1;
  // Channels whose record changed.
  ChannelSet channels;
};

// The span of each counter range beyond its first channel (8 .. 8 + span).
inline constexpr std::array<int, 5> kCounterSpans = {0, 15, 23, 31, 39};
inline constexpr int kMuxChannels = 4;  // channels 0..3
inline constexpr int kRadioGroupBits = 7;

// The first channel of the 16-channel group of RadioGroupMask bit b
// (1 = O-P 112.. .. 64 = C-D 16..); -1 when b is not one group bit.
int radioGroupFirstChannel(int bit);

// The backups the lists take when they get the focus, so that several choices
// in one visit restore the same types.
void BackupCounterTypes(Project& project);    // channels 8..127
void BackupMuxTypes(Project& project);        // channels 0..3
void BackupAllChannelTypes(Project& project); // channels 0..127 (time on the bus, channel count)

// Combo_Counter: range k (0 none, 1..4). Refused while a radio group the
// range would overlap is ticked (C-D for every range, E-F for 3 and 4),
// whatever the second port does.
ReservationResult chooseCounterMode(Project& project, int k);

// Combo_MuxCount: k = 0 none, 1..15 = 2..16 inputs.
ReservationResult chooseMuxCount(Project& project, int k);

// ComboTrivaneUr: n = 0 none, 1..7 = groups C-D .. O-P; the group is claimed
// even where it lies above LastChannel.
ReservationResult chooseTimeOnBusGroup(Project& project, int n);

// Combo_NoChannels: list index 0..14 ("128" .. "16"); no channel type changes.
ReservationResult chooseChannelCount(Project& project, int index);

// Combo_Com2Function: k = 0 Modbus RTU, 1 radio modem central, 2 radio modem
// substation, over channels 0..LastChannel. Choosing the stored function
// changes nothing. A substation is refused (beep) while the controller is the
// RS-485 master; otherwise confirmSubstation is asked (the text 401 question)
// and false keeps everything as it was. Central gives the channels back only
// when it leaves the substation.
ReservationResult chooseCom2Function(Project& project, int k,
                                     const std::function<bool()>& confirmSubstation);

// Check4(bit): ticks or clears one radio group; only while the second port is
// the radio modem central (otherwise nothing changes and the box goes back).
ReservationResult setRadioGroup(Project& project, int bit, bool ticked);

// The list entry of Combo_NoChannels for a stored LastChannel: (127 - last) / 8
// rounded half to even, or -1 when that is no entry (0..14).
int channelCountIndex(uint8_t lastChannel);
// The LastChannel value of list entry index of Combo_NoChannels.
constexpr int channelCountOfIndex(int index) { return 127 - 8 * index; }

}  // namespace hvx
