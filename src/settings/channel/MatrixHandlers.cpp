// The matrix editors: clicks and keys of the master matrix (and the intruder
// siren's flash pattern) and of the roller-master matrix. Until the editors
// are built a click only takes the keys to the matrix.

#include "settings/ChannelMatrix.h"
#include "settings/ChannelPage.h"

namespace hvx {

void ChannelPage::I_Master_Click(int /*Index*/, Qt::MouseButton /*Button*/) {}

void ChannelPage::T_dummy_KeyDown(int /*KeyCode*/) {}

void ChannelPage::IRm_Click(int /*Index*/, Qt::MouseButton /*Button*/) {}

void ChannelPage::TdumRM_KeyDown(int /*KeyCode*/) {}

}  // namespace hvx
