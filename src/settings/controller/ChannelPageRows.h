#pragma once

// Controller-wide bytes that the channel page shows beside a channel's own
// settings: the alarm kinds that drive the common siren and the ISA
// operating mode. The channel page adds these rows to its table and places
// them; their stores, Modified and Enter order are the controller's.

#include "settings/Bindings.h"

#include <array>
#include <functional>

namespace hvx {

// C_FællesSirene(index), index 0..3 in the order of the common siren time
// boxes (smoke, intruder, water, ISA): the bit each ticks in CommonSirenMask.
inline constexpr std::array<int, 4> kCommonSirenBits = {4, 2, 1, 8};

// The box C_FællesSirene(index) with its caption (a language text).
Row commonSirenBox(int index, int caption);

// Combo_ISAOpmode: 0 "Normal", 1 "Auto Reset". After a change of the mode,
// updateIsaCheck refreshes the ISA panel (which may force the mode back).
Row isaOpModeList(std::function<void(PageScope&)> updateIsaCheck);

// Enter: C_FællesSirene(0) -> (1) -> (2) -> (3) -> T_FællessireneTid(0);
// Combo_ISAOpmode -> Txt_Beskriv(0).
void addChannelSettingEnterRows(BindingTable& table);

}  // namespace hvx
