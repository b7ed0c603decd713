#pragma once

// The link lists of the links page: up to 32 links per channel to a channel
// of another bus net, packed from entry 0 and ended by the first entry
// without the used bit. Everything here works on the tables only; the page
// turns the results into list rows, beeps and button states.

#include "model/Project.h"

#include <QString>
#include <QStringList>

namespace hvx::links {

inline constexpr int kMaxLinks = 32;

// The links in use of channel ch: the entries before the first one without
// the used bit. 0 for a channel index outside 0..127.
int linkCount(const Project& project, int ch);

// One list row: the net with two digits (bits 8..12, 0 listed as 32), two
// blanks, the channel name: "05  B3".
QString linkRowText(int32_t entry);

// The rows of the list of channel ch, in table order.
QStringList linkRows(const Project& project, int ch);

enum class AddResult {
  Added,
  BadChannel,  // ch is not a channel 0..127
  NoNet,       // net outside 1..32 (a box that showed "00" and was not repaired)
  NoTarget,    // the channel box holds no channel (minus or Delete was typed)
  ListFull,    // 32 links already
};

// Closes the gaps a reader leaves where it cleared an entry that is no link:
// the links behind such a gap move up in their order and the rest becomes 0.
// The page, the report and the controller all end a list at its first unused
// entry, so a link left behind a gap would be sent and printed but never
// shown, and the next Add would silently wipe it.
void closeLinkGaps(LinkRecord& list);

// Appends the link (net, channel) to the list of channel ch. Duplicates are
// allowed. Entries after the new end are kept at 0
// so that nothing hidden reappears behind it.
AddResult addLink(Project& project, int ch, int net, int channel);

// Removes row `row` of the list of channel ch: the later entries move up one
// place, the last becomes 0. Returns false, changing nothing, for a row that
// is not in the list.
//
// Neither touches Modified: the project's editor marks an edit that was made
// (context/ProjectEditor).
bool removeLink(Project& project, int ch, int row);

// What the page shows for the current channel.
struct LinkPageLayout {
  // Roller blind or roller master head (40, 42): a second list for the
  // partner channel CurChannel + 1, provided that channel exists.
  bool pairSet = false;
  // The frame caption: 0 for none, else language text 35 (roller blind) or
  // 39 (roller master).
  int frameCaptionText = 0;
  // Type 1 with its basic option set uses the single link of the channel
  // page: the lists stay empty and the page is disabled (language text 407).
  bool singleLinkOnly = false;
};
LinkPageLayout linkPageLayout(const Project& project, int ch);

}  // namespace hvx::links
