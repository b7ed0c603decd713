#pragma once

// The order Tab takes through the pages of the settings window: the controls
// in the order the user reads them, which is the way Enter leads through a
// page wherever the page has an Enter chain. The one page that reads
// otherwise is the common siren's: each alarm's box stands on one line with
// its siren time, and Tab takes the line before the next box, so that a time
// typed after one Tab lands in the time of the box before it.
//
// The order is data: one run of control names per page frame, in the order
// Tab chains them. A binding table chains the runs of the frames it holds
// when it makes its controls (BindingTable::create), so that no page sets
// the order of its own. A control that can take the focus belongs in
// exactly one run; a hidden or disabled one is passed over by Tab, and of an
// option group only the chosen option takes a Tab stop.

#include <span>

namespace hvx {

struct TabRun {
  const char* frame;                      // objectName of the page frame (or frame row)
  std::span<const char* const> controls;  // objectNames, in the order Tab takes them
};

// Every run, in the order Tab chains them. On the channel page, which shows
// one family panel at a time above the header, a panel's run is followed by
// the header's; the master's matrix comes after the intruder panel (whose
// siren shows it as its flash pattern) and before the week programs (which
// the master shows beneath its options).
std::span<const TabRun> settingsTabOrder();

}  // namespace hvx
