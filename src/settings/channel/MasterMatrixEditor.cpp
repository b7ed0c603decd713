// MasterPanel (MasterPanel.h), continued:
// the master matrix editor: clicks and keys of the master's targets (mode 7)
// and of the intruder siren's flash pattern (mode 12). The matrix widget
// stands in for the classic key box T_dummy; the rules live in the model
// (model/ChannelEditors.h), here only the pictures, the focus and the beeps.

#include "settings/channel/MasterPanel.h"

#include "model/ChannelEditors.h"
#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "settings/ChannelMatrix.h"

namespace hvx {

void MasterPanel::I_Master_Click(int Index, Qt::MouseButton Button) {
  const Project& project = ctx_.project;
  const int ch = channel();
  if (!isChannel(ch) || Index < 0 || Index >= ChannelMatrix::kMasterCells) {
    return;
  }
  const int mode = project.ChannelParams[ch][field::FuncType];
  const bool editing = mode == Master || mode == Intruder_Siren;
  // Every button chooses the row the group commands act on.
  ctx_.editor.setCurMatrixGroup(Index / 8);
  if (Button == Qt::RightButton) {
    if (editing) {
      // The flash pattern offers only On and X.
      page_.openMasterMenu(ch, I_Master_->mapToGlobal(I_Master_->cellRect(Index).center()), mode == Master);
    }
    return;
  }
  if (Button != Qt::LeftButton) {
    return;
  }
  I_Master_->setFocus(Qt::MouseFocusReason);
  if (!editing) {
    return;
  }
  const int previous = project.CurMatrixCell;
  I_Master_->setCellPicture(previous, masterCellPicture(GetMaster(project, previous, ch), false));
  // Also a click on a target that cannot be a member counts: the cursor moved.
  ctx_.editor.markModified();
  const int state =
      ctx_.editor.editChannel(ch, [&](Project& p) { return masterMatrixClick(p, ch, mode, Index); });
  ctx_.editor.setCurMatrixCell(Index);
  I_Master_->setCellPicture(Index, masterCellPicture(state, true));
}

void MasterPanel::T_dummy_KeyDown(int KeyCode) {
  const Project& project = ctx_.project;
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const int mode = project.ChannelParams[ch][field::FuncType];
  const int cell = project.CurMatrixCell;
  I_Master_->setCellPicture(cell, masterCellPicture(GetMaster(project, cell, ch), false));
  const MatrixKeyOutcome out =
      ctx_.editor.editChannel(ch, [&](Project& p) { return masterMatrixKey(p, ch, mode, cell, KeyCode); });
  beep(out.beeps);
  if (out.modified) {
    ctx_.editor.markModified();
  }
  // The cell keeps the state the key left it in, drawn without the cursor.
  I_Master_->setCellPicture(cell, masterCellPicture(GetMaster(project, cell, ch), false));
  ctx_.editor.setCurMatrixCell(out.cell);
  const bool editing = mode == Master || mode == Intruder_Siren;
  if (editing) {
    I_Master_->setCellPicture(out.cell, masterCellPicture(GetMaster(project, out.cell, ch), true));
  }
  if (out.enter && editing) {
    focusControl(mode == Master ? ControlRef(Chk_masterFF) : ControlRef(header().Txt_Beskriv[0]));
  }
}

}  // namespace hvx
