#pragma once

// The common siren (24): which alarms sound the one common siren, and the
// siren time of each. Both are controller-wide settings. The four time
// boxes are rows of the alarm time table, which the alarm panel adds: the
// page adds this panel's rows before the alarm panel's, so that the boxes
// find their frame.

#include "settings/channel/ChannelPanel.h"

#include <array>

namespace hvx {

// The common siren's alarm kinds are controller-wide bits, so their rows
// store, mark Modified and chain Enter as the controller's settings do.
// C_FaellesSirene_<index>, index 0..3 in the order of the common siren time
// boxes (smoke, intruder, water, ISA): the bit each ticks in CommonSirenMask.
inline constexpr std::array<int, 4> kCommonSirenBits = {4, 2, 1, 8};

// The box of index with its caption (a language text).
RowOf<QCheckBox> commonSirenBox(int index, int caption);

// Enter: box 0 -> 1 -> 2 -> 3 -> `next` (T_FaellessireneTid_0; none when empty).
void addCommonSirenEnterRows(BindingTable& table, const std::array<Control<QCheckBox>, 4>& boxes,
                             const ControlRef& next);

class CommonSirenPanel : public ChannelPanel {
 public:
  explicit CommonSirenPanel(PanelContext& page) : ChannelPanel(page) {}

  void addRows() override;
  void addEnterRows() override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // The frame, in which the alarm panel places the four siren time boxes.
  ControlRef frame() const { return Frame_CombiSiren_Setup; }
  // The alarm panel's first siren time box, where the boxes' Enter ends.
  void setFirstTimeBox(ControlRef box) { firstTimeBox_ = std::move(box); }

 private:
  ControlRef Frame_CombiSiren_Setup;
  std::array<Control<QCheckBox>, 4> C_FaellesSirene;
  ControlRef firstTimeBox_;
};

}  // namespace hvx
