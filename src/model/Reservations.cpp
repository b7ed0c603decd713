#include "model/Reservations.h"

#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"

#include <cmath>
#include <vector>

namespace hvx {
namespace {

constexpr int kGroupChannels = 16;
constexpr int kCounterFreeUpTo = 47;  // the largest counter ends at channel 47
constexpr uint8_t kGroupCD = 64;
constexpr uint8_t kGroupEF = 32;

// The records before a choice, to report which channels it changed.
class Snapshot {
 public:
  explicit Snapshot(const Project& project)
      : before_(project.ChannelParams.begin(), project.ChannelParams.begin() + kChannels) {}

  ChannelSet changed(const Project& project) const {
    ChannelSet set;
    for (int ch = 0; ch < kChannels; ++ch) {
      set[ch] = before_[ch] != project.ChannelParams[ch];
    }
    return set;
  }

 private:
  std::vector<ChannelRecord> before_;
};

// Gives channel ch its backed-up type; a restored type that is one of the
// setting's own reserved types is freed to Basic1.
void restoreType(Project& project, int ch, int reservedA, int reservedB = -1) {
  int type = project.ChannelTypeBackup[ch];
  if (type == reservedA || type == reservedB) {
    type = Basic1;
  }
  project.ChannelParams[ch][0] = type;
}

void claimWholeRecord(Project& project, int ch, int type) {
  project.ChannelParams[ch] = project.DefaultParams;
  project.ChannelParams[ch][0] = type;
}

void backup(Project& project, int first, int last) {
  for (int ch = first; ch <= last; ++ch) {
    project.ChannelTypeBackup[ch] = static_cast<int16_t>(project.ChannelParams[ch][0]);
  }
}

// The list index a stored byte selects, or -1 beyond the list.
int indexOf(uint8_t stored, int entries) { return stored < entries ? stored : -1; }

// Marks the project modified when the byte changes, then stores it.
bool storeByte(Project& project, int byte, int value) {
  const bool changed = project.GeneralSettings[byte] != value;
  if (changed) {
    project.Modified = true;
  }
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

void BackupCounterTypes(Project& project) { backup(project, gs::kFirstCounterChannel, kChannels - 1); }
void BackupMuxTypes(Project& project) { backup(project, 0, kMuxChannels - 1); }
void BackupAllChannelTypes(Project& project) { backup(project, 0, kChannels - 1); }

ReservationResult chooseCounterMode(Project& project, int k) {
  auto& g = project.GeneralSettings;
  ReservationResult result;
  const int stored = indexOf(g[gs::CounterMode], static_cast<int>(kCounterSpans.size()));
  if (k < 0 || k >= static_cast<int>(kCounterSpans.size())) {
    result.selection = stored;
    return result;
  }
  const int span = kCounterSpans[k];
  if (counterConflicts(span, g[gs::RadioGroupMask])) {
    result.beep = true;
    result.selection = stored;
    return result;
  }
  const Snapshot before(project);
  if (span != 0 && g[gs::CounterValue] == 0) {
    g[gs::CounterValue] = 128;
  }
  result.stored = storeByte(project, gs::CounterMode, k);
  constexpr int first = gs::kFirstCounterChannel;
  for (int ch = first; ch < kChannels; ++ch) {
    if (k == 0) {
      restoreType(project, ch, Counter);
    } else {
      project.ChannelParams[ch][0] = project.ChannelTypeBackup[ch];
    }
  }
  if (k != 0) {
    for (int ch = first; ch <= first + span; ++ch) {
      project.ChannelParams[ch][0] = Counter;
    }
    // Frees what a larger counter held at the time of the backup.
    for (int ch = first + span + 1; ch <= kCounterFreeUpTo; ++ch) {
      if (project.ChannelParams[ch][0] == Counter) {
        project.ChannelParams[ch][0] = Basic1;
      }
    }
  }
  result.selection = k;
  result.channels = before.changed(project);
  return result;
}

ReservationResult chooseMuxCount(Project& project, int k) {
  ReservationResult result;
  constexpr int entries = 16;
  if (k < 0 || k >= entries) {
    result.selection = indexOf(project.GeneralSettings[gs::MuxCount], entries);
    return result;
  }
  const Snapshot before(project);
  result.stored = storeByte(project, gs::MuxCount, k);
  for (int ch = 0; ch < kMuxChannels; ++ch) {
    if (k == 0) {
      restoreType(project, ch, Multiplexer, RadioGroup);
    } else {
      project.ChannelParams[ch][0] = Multiplexer;
    }
  }
  result.selection = k;
  result.channels = before.changed(project);
  return result;
}

ReservationResult chooseTimeOnBusGroup(Project& project, int n) {
  ReservationResult result;
  constexpr int entries = 8;
  if (n < 0 || n >= entries) {
    result.selection = indexOf(project.GeneralSettings[gs::TimeOnBusGroup], entries);
    return result;
  }
  const Snapshot before(project);
  result.stored = storeByte(project, gs::TimeOnBusGroup, n);
  for (int ch = 0; ch < kChannels; ++ch) {
    restoreType(project, ch, TimeOnBus);
    if (n != 0 && ch >= kGroupChannels * n && ch < kGroupChannels * (n + 1)) {
      project.ChannelParams[ch][0] = TimeOnBus;
    }
  }
  result.selection = n;
  result.channels = before.changed(project);
  return result;
}

ReservationResult chooseChannelCount(Project& project, int index) {
  ReservationResult result;
  constexpr int entries = 15;
  if (index < 0 || index >= entries) {
    result.selection = channelCountIndex(project.GeneralSettings[gs::LastChannel]);
    return result;
  }
  result.stored = storeByte(project, gs::LastChannel, channelCountOfIndex(index));
  result.selection = index;
  return result;
}

ReservationResult chooseCom2Function(Project& project, int k,
                                     const std::function<bool()>& confirmSubstation) {
  auto& g = project.GeneralSettings;
  ReservationResult result;
  const int stored = g[gs::Com2Function];
  result.selection = indexOf(g[gs::Com2Function], 3);
  if (k < gs::Com2ModbusRtu || k > gs::Com2RadioSubstation || k == stored) {
    return result;
  }
  const int last = project.lastChannel();
  if (k == gs::Com2RadioSubstation) {
    // A substation hands every channel to the radio link; an RS-485 master
    // cannot be one.
    if (gs::isRs485Master(g[gs::DeviceNumber])) {
      result.beep = true;
      return result;
    }
    if (!confirmSubstation || !confirmSubstation()) {
      return result;
    }
  }
  const Snapshot before(project);
  result.stored = storeByte(project, gs::Com2Function, k);
  switch (k) {
    case gs::Com2ModbusRtu:
      // The radio groups of a central stay claimed; a substation's channels
      // become free (and the backup then holds the substation's type).
      for (int ch = 0; ch <= last; ++ch) {
        project.ChannelTypeBackup[ch] = static_cast<int16_t>(project.ChannelParams[ch][0]);
        if (project.ChannelParams[ch][0] == RadioSubstation) {
          project.ChannelParams[ch][0] = Basic1;
        }
      }
      break;
    case gs::Com2RadioCentral:
      // Leaving the substation gives back the types from before it. The
      // substation cleared the group mask, so a backed-up group type has no
      // group left to belong to.
      if (stored == gs::Com2RadioSubstation) {
        for (int ch = 0; ch <= last; ++ch) {
          restoreType(project, ch, RadioSubstation, RadioGroup);
        }
      }
      break;
    case gs::Com2RadioSubstation:
      for (int ch = 0; ch <= last; ++ch) {
        claimWholeRecord(project, ch, RadioSubstation);
      }
      g[gs::RadioGroupMask] = 0;
      break;
    default: break;
  }
  result.selection = k;
  result.channels = before.changed(project);
  return result;
}

ReservationResult setRadioGroup(Project& project, int bit, bool ticked) {
  auto& g = project.GeneralSettings;
  ReservationResult result;
  const int first = radioGroupFirstChannel(bit);
  if (first < 0) {
    return result;
  }
  if (g[gs::Com2Function] != gs::Com2RadioCentral) {
    result.selection = (g[gs::RadioGroupMask] & bit) != 0 ? 1 : 0;
    return result;
  }
  const Snapshot before(project);
  if (ticked) {
    g[gs::RadioGroupMask] = static_cast<uint8_t>(g[gs::RadioGroupMask] | bit);
  } else {
    g[gs::RadioGroupMask] = static_cast<uint8_t>(g[gs::RadioGroupMask] & ~bit);
  }
  for (int ch = first; ch < first + kGroupChannels; ++ch) {
    if (ticked) {
      claimWholeRecord(project, ch, RadioGroup);
    } else {
      restoreType(project, ch, RadioGroup);
    }
  }
  project.Modified = true;
  result.stored = true;
  result.selection = ticked ? 1 : 0;
  result.channels = before.changed(project);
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
