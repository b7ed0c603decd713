#pragma once

// The common siren's alarm kinds: controller-wide bits that the channel page
// of a common siren shows. The channel page adds these rows to its table and
// places them; their store, Modified and Enter order are the controller's.
// (The ISA operating mode, the other such byte, is a row of the ISA panel.)

#include "settings/Bindings.h"

#include <array>

namespace hvx {

// C_FaellesSirene_<index>, index 0..3 in the order of the common siren time
// boxes (smoke, intruder, water, ISA): the bit each ticks in CommonSirenMask.
inline constexpr std::array<int, 4> kCommonSirenBits = {4, 2, 1, 8};

// The box of index with its caption (a language text).
Row commonSirenBox(int index, int caption);

// Enter: box 0 -> 1 -> 2 -> 3 -> T_FaellessireneTid_0.
void addCommonSirenEnterRows(BindingTable& table);

}  // namespace hvx
