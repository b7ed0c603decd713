#include "main_window/ChannelClipboard.h"

#include "main_window/ChannelTypeRules.h"
#include "model/ChannelFields.h"
#include "model/Reservations.h"

namespace hvx {
namespace {

bool isPairType(int type) { return isPairHead(type) || isPartner(type); }

void writeHalf(Project& project, const ChannelClipboard& clipboard, int half, int k) {
  project.ChannelParams[k] = clipboard.ClipParams[half];
  project.ChannelBlock[k] = clipboard.ClipBlocks[half];
  project.ChannelDescription[k] = clipboard.ClipDescriptions[half];
  project.ChannelEventFlags[k] = clipboard.ClipEventFlags[half];
}

}  // namespace

int copySourceOf(const Project& project, int c) { return isClaimedPartner(project, c) ? c - 1 : c; }

bool copyAllowed(const Project& project, int c) {
  if (!isChannel(c)) {
    return false;
  }
  // A partner is copied as its head, so the pair is judged from there.
  const int source = copySourceOf(project, c);
  if (isPairHead(project.ChannelParams[source][field::FuncType])) {
    return headsAPair(project, source);
  }
  // A partner no head claims would paste as a pair without its head.
  return !isPartner(project.ChannelParams[c][field::FuncType]);
}

bool copyObject(const Project& project, ChannelClipboard& clipboard, int c) {
  if (!copyAllowed(project, c)) {
    return false;
  }
  const int source = copySourceOf(project, c);
  clipboard.ClipSource = source;
  for (int half = 0; half < 2; ++half) {
    const int k = source + half;  // 128 is the tables' spare entry
    clipboard.ClipParams[half] = project.ChannelParams[k];
    clipboard.ClipBlocks[half] = project.ChannelBlock[k];
    clipboard.ClipDescriptions[half] = project.ChannelDescription[k];
    clipboard.ClipEventFlags[half] = project.ChannelEventFlags[k];
  }
  return true;
}

PasteCase pasteCaseOf(const Project& project, const ChannelClipboard& clipboard, int c) {
  if (!isChannel(c)) {
    return PasteCase::Refused;
  }
  const int src = clipboard.ClipParams[0][field::FuncType];
  const int dst = project.ChannelParams[c][field::FuncType];
  // A partner belongs to its head: writing it would split the pair.
  if (isReservedType(dst) || isClaimedPartner(project, c)) {
    return PasteCase::Refused;
  }
  // A counter, time-on-bus, multiplexer or radio channel is what its
  // controller-wide setting made of it: pasted elsewhere it would be one that
  // no setting claims, and the controller would be sent it as such.
  if (isClaimType(src)) {
    return PasteCase::Refused;
  }
  const bool even = c % 2 == 0;
  if (isPairType(src)) {
    return even && c + 1 < kChannels ? PasteCase::Pair : PasteCase::Refused;
  }
  // Only a head with its own partner after it has a partner to free. A head
  // or partner a foreign file left alone is a single channel, and the
  // channel after it is none of its business.
  if (headsAPair(project, c)) {
    return even ? PasteCase::SingleOverPair : PasteCase::Refused;
  }
  return PasteCase::Single;
}

PasteCase pasteObject(Project& project, const ChannelClipboard& clipboard, int c) {
  const PasteCase pasteCase = pasteCaseOf(project, clipboard, c);
  if (pasteCase == PasteCase::Refused) {
    return pasteCase;
  }
  const int src = clipboard.ClipParams[0][field::FuncType];
  writeHalf(project, clipboard, 0, c);
  project.ChannelTypeBackup[c] = static_cast<int16_t>(src);
  if (pasteCase == PasteCase::SingleOverPair) {
    // The old partner becomes a free channel; its other elements stay.
    project.ChannelParams[c + 1][field::FuncType] = Basic1;
    project.ChannelTypeBackup[c + 1] = Basic1;
    project.ChannelEventFlags[c + 1] = 0;
  } else if (pasteCase == PasteCase::Pair) {
    // The backup is the channel's own type, the one a controller-wide
    // reservation that holds the channel gives back: the partner's own type
    // is now its pasted one, or the head would come back without it.
    writeHalf(project, clipboard, 1, c + 1);
    project.ChannelTypeBackup[c + 1] = static_cast<int16_t>(clipboard.ClipParams[1][field::FuncType]);
  }
  return pasteCase;
}

bool setMatrixGroup(Project& project, int ch, int group, GroupState state) {
  if (!isChannel(ch) || group < 0 || group >= field::Block::kPlaneBytes) {
    return false;
  }
  const uint8_t planeA = state == GroupState::On ? 255 : 0;
  const uint8_t planeB = state == GroupState::NotDriven ? 0 : 255;
  BlockRecord& block = project.ChannelBlock[ch];
  uint8_t& a = block[field::Block::PlaneA + group];
  uint8_t& b = block[field::Block::PlaneB + group];
  const bool changed = a != planeA || b != planeB;
  a = planeA;
  b = planeB;
  return changed;
}

}  // namespace hvx
