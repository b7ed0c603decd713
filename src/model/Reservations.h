#pragma once

// The controller-wide settings that take bus channels away from the user's own
// functions: the second port's function (a radio modem substation claims
// every channel up to LastChannel, a central the 16-channel groups ticked in
// RadioGroupMask), the counter (16 to 40 channels from channel 8), the
// multiplexer (channels 0..3) and the time on the bus (one 16-channel group),
// plus the channel count, which bounds the substation. No widgets: the
// settings pages call these and then show what they return.
//
// After every choice the channel types follow the settings as they now stand
// (settleReservations): a channel that a setting claims carries the claimed
// type, and a channel that no setting claims carries its own type again.
// ChannelTypeBackup holds that own type: every writer of a channel's type
// keeps it in step, and a claim leaves it alone, so what comes back is the
// type the channel had before it was claimed however many choices, visits of
// a page or other windows came in between. A backed-up type that is itself a
// reserved one (a file or a paste can leave one) comes back as Basic1: no
// channel keeps a reserved type without the setting that claims it.

#include "model/Project.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

namespace hvx {

using ChannelSet = std::bitset<kChannels>;

// What one choice did.
struct ReservationResult {
  // The setting's byte changed (or the choice counts as an edit whatever it
  // stored: a radio group's click).
  bool stored = false;
  // The choice was refused (or is not allowed now); the control sounds a beep.
  bool beep = false;
  // What the control shows afterwards: the list index of the stored setting,
  // or for a group box 1 = ticked, 0 = clear. -1 = no entry fits.
  int selection = -1;
  // Channels whose record changed.
  ChannelSet channels;

  // Whether the choice is an edit of the project: none of these functions
  // touches Modified; the caller (the project's editor) marks it on this.
  bool edited() const { return stored || channels.any(); }
};

// The span of each counter range beyond its first channel (8 .. 8 + span).
inline constexpr std::array<int, 5> kCounterSpans = {0, 15, 23, 31, 39};
inline constexpr int kMuxChannels = 4;  // channels 0..3
inline constexpr int kRadioGroupBits = 7;

// The first channel of the 16-channel group of RadioGroupMask bit b
// (1 = O-P 112.. .. 64 = C-D 16..); -1 when b is not one group bit.
int radioGroupFirstChannel(int bit);

// The types the settings write into the channels they claim: Counter,
// TimeOnBus, Multiplexer, RadioSubstation and RadioGroup.
bool isClaimType(int type);

// The type the settings claim for each channel, 0 where no setting does.
// Where two claim the same channel, the wider one holds it: the substation
// (every channel), then a radio group (its whole group), the time on the bus
// (its group), the counter (its range), the multiplexer (channels 0..3).
using ClaimTable = std::array<uint8_t, kChannels>;
ClaimTable claimedTypes(const Project& project);

// What a substation or radio-group claim does to the rest of a record: a
// claim the user makes (a ticked group, the confirmed substation) writes the
// template; groups that come back with the central keep the user's record.
enum class GroupRecords { Template, Keep };

// Brings the channel types in line with the settings after GeneralSettings
// changed from a state whose claims were `before`:
// - a claimed channel carries the claimed type; one that was free before
//   first keeps its own type in ChannelTypeBackup. The substation and the
//   radio groups also replace the rest of the record by the template, as
//   `records` says;
// - a channel no setting claims that was claimed before, or that carries a
//   reserved type, gets its own type back (Basic1 where that is a reserved
//   type). One that still holds the template record a substation or radio
//   group gave it starts from its type's defaults, as a freshly chosen type
//   would; one that kept its record gets it back.
// Returns the channels changed; Modified is the caller's.
ChannelSet settleReservations(Project& project, const ClaimTable& before,
                              GroupRecords records = GroupRecords::Template);

// Combo_Counter: range k (0 none, 1..4). Refused while a radio group the
// range would overlap is ticked (C-D for every range, E-F for 3 and 4),
// whatever the second port does.
ReservationResult chooseCounterMode(Project& project, int k);

// Combo_MuxCount: k = 0 none, 1..15 = 2..16 inputs.
ReservationResult chooseMuxCount(Project& project, int k);

// ComboTrivaneUr: n = 0 none, 1..7 = groups C-D .. O-P; the group is claimed
// even where it lies above LastChannel.
ReservationResult chooseTimeOnBusGroup(Project& project, int n);

// Combo_NoChannels: list index 0..14 ("128" .. "16"). A substation claims
// the channels the count adds and frees the ones it takes away.
ReservationResult chooseChannelCount(Project& project, int index);

// Combo_Com2Function: k = 0 Modbus RTU, 1 radio modem central, 2 radio modem
// substation, over channels 0..LastChannel. Choosing the stored function
// changes nothing. A substation is refused (beep) while the controller is the
// RS-485 master; otherwise confirmSubstation is asked (the text 401 question)
// and false keeps everything as it was. The radio groups claim their channels
// only while the port is the central; their bits stay stored when it is not.
ReservationResult chooseCom2Function(Project& project, int k, const std::function<bool()>& confirmSubstation);

// Check4(bit): ticks or clears one radio group; only while the second port is
// the radio modem central (otherwise nothing changes and the box goes back).
ReservationResult setRadioGroup(Project& project, int bit, bool ticked);

// The list entry of Combo_NoChannels for a stored LastChannel: (127 - last) / 8
// rounded half to even, or -1 when that is no entry (0..14).
int channelCountIndex(uint8_t lastChannel);
// The LastChannel value of list entry index of Combo_NoChannels.
constexpr int channelCountOfIndex(int index) { return 127 - 8 * index; }

}  // namespace hvx
