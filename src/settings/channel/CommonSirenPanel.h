#pragma once

// The common siren (24): which alarms sound the one common siren, and the
// siren time of each. Both are controller-wide settings. The four time
// boxes are rows of the alarm time table, which the alarm panel adds: the
// page adds this panel's rows before the alarm panel's, so that the boxes
// find their frame.

#include "settings/channel/ChannelPanel.h"

namespace hvx {

class CommonSirenPanel : public ChannelPanel {
 public:
  explicit CommonSirenPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void build(int code) override;
  QString focusTarget(int code) const override;
};

}  // namespace hvx
