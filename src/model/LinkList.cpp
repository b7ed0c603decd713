/*
 * Reads and edits the per-channel link tables of a Project. linkCount finds where a list ends, and
 * linkRows formats the entries before that point. addLink, removeLink and closeLinkGaps keep every
 * used entry packed ahead of zeros, so that end stays right. linkPageLayout reads the channel's
 * type and parameters to tell the page how to lay itself out.
 */
#include "model/LinkList.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/TextIds.h"

#include <algorithm>

namespace hvx::links {

namespace Link = field::Link;

int linkCount(const Project& project, int ch) {
  if (!isChannel(ch)) {
    return 0;
  }
  const LinkRecord& list = project.ChannelLinks[ch];
  int n = 0;
  // Stops at the first unused entry or after all 32, so a list whose every entry is used counts
  // 32.
  while (n < kMaxLinks && Link::isUsed(list[n])) {
    ++n;
  }
  return n;
}

QString linkRowText(int32_t entry) {
  return QStringLiteral("%1  %2")
      .arg(Link::netOf(entry), 2, 10, QLatin1Char('0'))
      .arg(Num_2_Channel(Link::channelOf(entry)));
}

QStringList linkRows(const Project& project, int ch) {
  QStringList rows;
  const int n = linkCount(project, ch);
  for (int i = 0; i < n; ++i) {
    rows << linkRowText(project.ChannelLinks[ch][i]);
  }
  return rows;
}

void closeLinkGaps(LinkRecord& list) {
  // Moves the used entries to the front in their order: used, 0, used becomes used, used, 0.
  const auto end = std::stable_partition(list.begin(), list.end(), Link::isUsed);
  std::fill(end, list.end(), 0);
}

AddResult addLink(Project& project, int ch, int net, int channel) {
  if (!isChannel(ch)) {
    return AddResult::BadChannel;
  }
  if (net < Link::kMinNet || net > Link::kMaxNet) {
    return AddResult::NoNet;
  }
  // NoChannel would be stored as P1 (only bits 0..6 are kept), which is not
  // what the box showed.
  if (!isChannel(channel)) {
    return AddResult::NoTarget;
  }
  const int n = linkCount(project, ch);
  if (n >= kMaxLinks) {
    return AddResult::ListFull;
  }
  LinkRecord& list = project.ChannelLinks[ch];
  list[n] = Link::makeEntry(net, channel);
  // Zeroing behind the new end means an old entry hidden there is not counted by linkCount once
  // this link fills the gap before it.
  for (int k = n + 1; k < kMaxLinks; ++k) {
    list[k] = 0;
  }
  return AddResult::Added;
}

bool removeLink(Project& project, int ch, int row) {
  // For a channel outside 0..127 n is 0, so every row is refused before the table is indexed.
  const int n = linkCount(project, ch);
  if (row < 0 || row >= n) {
    return false;
  }
  LinkRecord& list = project.ChannelLinks[ch];
  for (int k = row; k + 1 < kMaxLinks; ++k) {
    list[k] = list[k + 1];
  }
  list[kMaxLinks - 1] = 0;
  // Whatever stood behind the old end moved up with the rest; keep it at 0.
  for (int k = n - 1; k < kMaxLinks; ++k) {
    list[k] = 0;
  }
  return true;
}

LinkPageLayout linkPageLayout(const Project& project, int ch) {
  LinkPageLayout layout;
  if (!isChannel(ch)) {
    return layout;
  }
  const int type = project.funcType(ch);
  // A head on the last channel (possible only from a file) has no partner.
  layout.pairSet = isPairHead(type) && ch + 1 < kChannels;
  layout.frameCaptionText = type == RollerBlind    ? kTextRollerBlind
                            : type == RollerMaster ? kTextRollerMaster
                                                   : 0;
  layout.singleLinkOnly = type == Basic1 && project.ChannelParams[ch][field::BasicOption] != 0;
  return layout;
}

}  // namespace hvx::links
