#include "model/Reservations.h"

#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "model/TypeDefaults.h"

#include <algorithm>
#include <cmath>

namespace hvx {
namespace {

constexpr int kGroupChannels = 16;
constexpr int kCounterModes = static_cast<int>(kCounterSpans.size());
constexpr int kMuxEntries = 16;
constexpr int kTimeOnBusEntries = 8;
constexpr int kChannelCountEntries = 15;
constexpr uint8_t kGroupCD = 64;
constexpr uint8_t kGroupEF = 32;

// The substation and the radio groups take the whole record: the controller
// gets only the type of such a channel.
bool claimsWholeRecord(int type) { return type == RadioSubstation || type == RadioGroup; }

// The record beyond its type is the template a whole-record claim wrote.
bool holdsTemplate(const Project& project, const ChannelRecord& record) {
  return std::equal(record.begin() + 1, record.end(), project.DefaultParams.begin() + 1);
}

void claimRange(ClaimTable& claims, int first, int last, int type) {
  for (int ch = first; ch <= last && ch < kChannels; ++ch) {
    claims[ch] = static_cast<uint8_t>(type);
  }
}

// The type a channel gets back when no setting claims it any longer.
int ownType(const Project& project, int ch) {
  const int own = project.ChannelTypeBackup[ch];
  return isClaimType(own) ? Basic1 : own;
}

// The list index a stored byte selects, or -1 beyond the list.
int indexOf(uint8_t stored, int entries) { return stored < entries ? stored : -1; }

// Stores the byte; true when it changed.
bool storeByte(Project& project, int byte, int value) {
  const bool changed = project.GeneralSettings[byte] != value;
  project.GeneralSettings[byte] = static_cast<uint8_t>(value);
  return changed;
}

bool counterConflicts(int span, uint8_t mask) {
  switch (span) {
    case 15:
    case 23: return (mask & kGroupCD) != 0;
    case 31:
    case 39: return (mask & (kGroupCD | kGroupEF)) != 0;
    default: return false;
  }
}

// A choice that changes nothing: the control shows `selection` again, with a
// beep when the choice was refused.
ReservationResult unchanged(int selection, bool beep = false) {
  ReservationResult result;
  result.selection = selection;
  result.beep = beep;
  return result;
}

// Every choice that is taken: the claims as they stood, the setting's byte
// stored (after `alongside`, what the choice changes with it), the channels
// brought in line, and the control showing `selection`.
ReservationResult storeAndSettle(Project& project, int byte, int value, int selection,
                                 const std::function<void(Project&)>& alongside = {},
                                 GroupRecords records = GroupRecords::Template) {
  const ClaimTable before = claimedTypes(project);
  if (alongside) {
    alongside(project);
  }
  ReservationResult result;
  result.stored = storeByte(project, byte, value);
  result.selection = selection;
  result.channels = settleReservations(project, before, records);
  return result;
}

// A list whose entry k is stored as k; one outside the list changes nothing.
ReservationResult chooseListEntry(Project& project, int byte, int entries, int k) {
  if (k < 0 || k >= entries) {
    return unchanged(indexOf(project.GeneralSettings[byte], entries));
  }
  return storeAndSettle(project, byte, k, k);
}

}  // namespace

int radioGroupFirstChannel(int bit) {
  // Bit 64 is C-D (16..31) down to bit 1, O-P (112..127).
  for (int i = 0; i < kRadioGroupBits; ++i) {
    if (bit == (64 >> i)) {
      return kGroupChannels * (i + 1);
    }
  }
  return -1;
}

bool isClaimType(int type) {
  return type == Counter || type == TimeOnBus || type == Multiplexer || type == RadioSubstation ||
         type == RadioGroup;
}

ClaimTable claimedTypes(const Project& project) {
  const auto& g = project.GeneralSettings;
  ClaimTable claims{};
  // The narrower claims first, so that a wider one overwrites them.
  if (g[gs::MuxCount] != 0) {
    claimRange(claims, 0, kMuxChannels - 1, Multiplexer);
  }
  if (g[gs::CounterMode] != 0 && g[gs::CounterMode] < kCounterModes) {
    const int first = gs::kFirstCounterChannel;
    claimRange(claims, first, first + kCounterSpans[g[gs::CounterMode]], Counter);
  }
  const int timeOnBus = g[gs::TimeOnBusGroup];
  if (timeOnBus != 0 && timeOnBus < kTimeOnBusEntries) {
    claimRange(claims, kGroupChannels * timeOnBus, kGroupChannels * timeOnBus + kGroupChannels - 1,
               TimeOnBus);
  }
  if (g[gs::Com2Function] == gs::Com2RadioCentral) {
    for (int i = 0; i < kRadioGroupBits; ++i) {
      const int bit = 64 >> i;
      if ((g[gs::RadioGroupMask] & bit) != 0) {
        const int first = radioGroupFirstChannel(bit);
        claimRange(claims, first, first + kGroupChannels - 1, RadioGroup);
      }
    }
  }
  if (g[gs::Com2Function] == gs::Com2RadioSubstation) {
    claimRange(claims, 0, project.lastChannel(), RadioSubstation);
  }
  return claims;
}

ChannelSet settleReservations(Project& project, const ClaimTable& before, GroupRecords records) {
  const ClaimTable after = claimedTypes(project);
  ChannelSet changed;
  for (int ch = 0; ch < kChannels; ++ch) {
    ChannelRecord& record = project.ChannelParams[ch];
    const ChannelRecord old = record;
    const int claim = after[ch];
    const int was = before[ch];
    if (claim != 0) {
      if (was == 0 && !isClaimType(record[0])) {
        project.ChannelTypeBackup[ch] = static_cast<int16_t>(record[0]);
      }
      if (record[0] != claim || was != claim) {
        if (claimsWholeRecord(claim) && records == GroupRecords::Template) {
          record = project.DefaultParams;
        } else if (claimsWholeRecord(record[0]) && holdsTemplate(project, record)) {
          // The record is the template now; it waits with the values its own
          // type starts with for the day the channel is free again.
          record = startRecord(project.DefaultParams, ownType(project, ch));
        }
        record[0] = claim;
      }
    } else if (was != 0 || isClaimType(record[0])) {
      const int own = ownType(project, ch);
      if (claimsWholeRecord(record[0]) && holdsTemplate(project, record)) {
        // Its own values went with the claim: it starts as a freshly chosen
        // type does, every channel reference "none" rather than channel A1,
        // which the controller would obey. (A channel retyped while claimed
        // keeps the record it was given, and so does one whose group came
        // back with the central.)
        record = startRecord(project.DefaultParams, own);
      }
      record[0] = own;
      project.ChannelTypeBackup[ch] = static_cast<int16_t>(own);
    }
    changed[ch] = record != old;
  }
  return changed;
}

ReservationResult chooseCounterMode(Project& project, int k) {
  auto& g = project.GeneralSettings;
  const int stored = indexOf(g[gs::CounterMode], kCounterModes);
  if (k < 0 || k >= kCounterModes) {
    return unchanged(stored);
  }
  const int span = kCounterSpans[k];
  if (counterConflicts(span, g[gs::RadioGroupMask])) {
    return unchanged(stored, true);
  }
  if (span != 0 && g[gs::CounterValue] == 0) {
    g[gs::CounterValue] = 128;
  }
  return storeAndSettle(project, gs::CounterMode, k, k);
}

ReservationResult chooseMuxCount(Project& project, int k) {
  return chooseListEntry(project, gs::MuxCount, kMuxEntries, k);
}

ReservationResult chooseTimeOnBusGroup(Project& project, int n) {
  return chooseListEntry(project, gs::TimeOnBusGroup, kTimeOnBusEntries, n);
}

ReservationResult chooseChannelCount(Project& project, int index) {
  if (index < 0 || index >= kChannelCountEntries) {
    return unchanged(channelCountIndex(project.GeneralSettings[gs::LastChannel]));
  }
  return storeAndSettle(project, gs::LastChannel, channelCountOfIndex(index), index);
}

ReservationResult chooseCom2Function(Project& project, int k,
                                     const std::function<bool()>& confirmSubstation) {
  auto& g = project.GeneralSettings;
  const int stored = g[gs::Com2Function];
  const int shown = indexOf(g[gs::Com2Function], 3);
  if (k < gs::Com2ModbusRtu || k > gs::Com2RadioSubstation || k == stored) {
    return unchanged(shown);
  }
  if (k == gs::Com2RadioCentral) {
    // The groups still ticked take their channels back, but not what the
    // user gave those channels while the port was Modbus: no box was ticked
    // now, and the next Modbus is to give them back as they were.
    return storeAndSettle(project, gs::Com2Function, k, k, {}, GroupRecords::Keep);
  }
  if (k != gs::Com2RadioSubstation) {
    return storeAndSettle(project, gs::Com2Function, k, k);
  }
  // A substation hands every channel to the radio link; an RS-485 master
  // cannot be one.
  if (gs::isRs485Master(g[gs::DeviceNumber])) {
    return unchanged(shown, true);
  }
  if (!confirmSubstation || !confirmSubstation()) {
    return unchanged(shown);
  }
  // The radio groups belong to a central: a substation forgets them.
  const auto forgetRadioGroups = [](Project& p) { p.GeneralSettings[gs::RadioGroupMask] = 0; };
  return storeAndSettle(project, gs::Com2Function, k, k, forgetRadioGroups);
}

ReservationResult setRadioGroup(Project& project, int bit, bool ticked) {
  auto& g = project.GeneralSettings;
  if (radioGroupFirstChannel(bit) < 0) {
    return unchanged(-1);
  }
  if (g[gs::Com2Function] != gs::Com2RadioCentral) {
    return unchanged((g[gs::RadioGroupMask] & bit) != 0 ? 1 : 0);
  }
  const int mask = ticked ? g[gs::RadioGroupMask] | bit : g[gs::RadioGroupMask] & ~bit;
  ReservationResult result = storeAndSettle(project, gs::RadioGroupMask, mask, ticked ? 1 : 0);
  // Every click on a group counts as an edit, even one that changes no bit.
  result.stored = true;
  return result;
}

int channelCountIndex(uint8_t lastChannel) {
  // Half way between two entries goes to the even one, as the list was
  // always rounded.
  const double exact = (127.0 - lastChannel) / 8.0;
  const int index = static_cast<int>(std::nearbyint(exact));
  return index >= 0 && index <= 14 ? index : -1;
}

}  // namespace hvx
