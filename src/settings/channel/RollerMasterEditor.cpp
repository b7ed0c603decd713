// RollerPanel (RollerPanel.h), continued:
// the roller-master matrix editor: a click or the keys 1, 0 and X add and
// remove roller-blind pairs; the matrix widget stands in for the classic key
// box TdumRM. The rules live in the model (model/ChannelEditors.h).

#include "settings/channel/RollerPanel.h"

#include "model/ChannelEditors.h"
#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "settings/ChannelMatrix.h"

namespace hvx {

void RollerPanel::IRm_Click(int Index, Qt::MouseButton Button) {
  const Project& project = ctx_.project;
  const int ch = channel();
  if (Button != Qt::LeftButton || !isChannel(ch) || Index < 0 || Index >= ChannelMatrix::kRollerCells) {
    return;
  }
  IRm_->setFocus(Qt::MouseFocusReason);
  const int previous = project.CurMatrixCell;
  IRm_->setCellPicture(previous, rollerCellPicture(GetRmSt(project, ch, previous), false));
  const RollerClickOutcome out =
      ctx_.editor.editChannel(ch, [&](Project& p) { return rollerMatrixClick(p, ch, Index); });
  ctx_.editor.setCurMatrixCell(Index);
  IRm_->setCellPicture(Index, rollerCellPicture(out.state, true));
  if (out.changed) {
    ctx_.editor.markModified();
  }
}

void RollerPanel::TdumRM_KeyDown(int KeyCode) {
  const Project& project = ctx_.project;
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const int cell = project.CurMatrixCell;
  IRm_->setCellPicture(cell, rollerCellPicture(GetRmSt(project, ch, cell), false));
  const MatrixKeyOutcome out =
      ctx_.editor.editChannel(ch, [&](Project& p) { return rollerMatrixKey(p, ch, cell, KeyCode); });
  beep(out.beeps);
  if (out.modified) {
    ctx_.editor.markModified();
  }
  IRm_->setCellPicture(cell, rollerCellPicture(GetRmSt(project, ch, cell), false));
  ctx_.editor.setCurMatrixCell(out.cell);
  IRm_->setCellPicture(out.cell, rollerCellPicture(GetRmSt(project, ch, out.cell), true));
  if (out.enter) {
    // The option of the stored run order.
    const bool sequential = project.ChannelParams[ch][field::RollerMaster::RmSequential] != 0;
    focusControl(Opt_RollMaster[sequential ? 1 : 0]);
  }
}

}  // namespace hvx
