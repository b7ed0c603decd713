// The grid's commands: the selection, the mouse and the keys on the tiles,
// the channel types, copy and paste, and the master matrix's group menu.

#include "main_window/F_main.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "texts/Language.h"
#include "widgets/FocusSession.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace hvx {

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------

int F_main::typeOfSelection() const { return ctx_.project.ChannelParams[curChannel()][field::FuncType]; }

void F_main::SelectChannel(int ch) {
  if (!isChannel(ch)) {
    return;
  }
  ctx_.editor.setCurChannel(ch);
  markSelection();
  refreshSelectionCommands();
  // A channel page open in the other windows shows the selected channel
  // before the user can click on it.
  emit selectionMoved();
}

void F_main::moveTo(const GridMove& move) {
  if (move.beep) {
    ctx_.dialogs.Beep();
  }
  if (move.channel != curChannel()) {
    SelectChannel(move.channel);
  }
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void F_main::Image1_MouseDown(int Index, Qt::MouseButton Button) {
  SelectChannel(Index);
  if (Button == Qt::RightButton && !isFixedType(typeOfSelection())) {
    showTypePopup(QCursor::pos());
  }
}

void F_main::showTypePopup(const QPoint& at) {
  Manage_popup_ChtypeSel();
  PopUp_ChannelTypeSelect->popup(at);
}

void F_main::Image1_Click(int Index) {
  SelectChannel(Index);
  if (openReservedChannel(typeOfSelection(), true)) {
    return;
  }
  // An open tools page (the links of a channel) followed the selection.
  openOptions(F_options::Page::Channel);
}

// Channels reserved by a controller-wide setting are edited on the advanced
// page; a click reaches it for counters too, the Enter key does not.
bool F_main::openReservedChannel(int type, bool withCounter) {
  switch (type) {
    case Counter:
      if (!withCounter) {
        return false;
      }
      openOptions(F_options::Page::Advanced, QStringLiteral("Combo_Counter"));
      return true;
    case TimeOnBus:
      ctx_.editor.setShowTimeOnBus(true);
      openOptions(F_options::Page::Advanced, QStringLiteral("ComboTrivaneUr"));
      return true;
    case Multiplexer: openOptions(F_options::Page::Advanced, QStringLiteral("Combo_MuxCount")); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void F_main::keyPressEvent(QKeyEvent* event) {
  // The Ctrl and Alt tables are the shortcuts of the menu actions: a key
  // that reaches here with either held belongs to no command.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  int code = classicKeyCode(*event);
  if (code == 0 && event->key() == Qt::Key_Menu) {
    code = key::Apps;
  }
  const Project& project = ctx_.project;
  const int cur = curChannel();
  switch (gridKeyOf(code)) {
    case GridKey::None: QMainWindow::keyPressEvent(event); return;
    case GridKey::Help: showHelpForSelection(); break;
    case GridKey::Open: openSelectedChannel(); break;
    case GridKey::Up: moveTo(moveUp(project, cur)); break;
    case GridKey::Down: moveTo(moveDown(project, cur)); break;
    case GridKey::Left: moveTo(moveLeft(project, cur)); break;
    case GridKey::Right: moveTo(stepRight(project, cur)); break;
    case GridKey::Home: moveTo(moveHome()); break;
    case GridKey::End: moveTo(moveEnd(project)); break;
    case GridKey::TypeLetter:
      if (!isActiveWindow()) {
        // Without a window manager X hands keys to the window under the
        // pointer even while another window, or none, has the keyboard: a
        // file name typed there would retype a row of channels.
        QMainWindow::keyPressEvent(event);
        return;
      }
      typeLetter(*typeOfLetter(code));
      break;
    case GridKey::Popup:
      if (isClaimedPartner(project, cur)) {
        ctx_.dialogs.Beep();  // a partner belongs to its head
      } else if (!isFixedType(typeOfSelection()) && Image1_[cur]->isVisibleTo(grid_) &&
                 Image1_[cur]->isEnabledTo(grid_)) {
        // Only where a right click could open it: a channel held for the
        // radio modem would lose any type chosen here at the next refresh,
        // and one above the channel count is not in use.
        ChannelTile* tile = Image1_[cur];
        showTypePopup(tile->mapToGlobal(QPoint(0, tile->height())));
      }
      break;
  }
  event->accept();
}

void F_main::typeLetter(int type) {
  if (projectLocked()) {
    ctx_.dialogs.Beep();  // the project is on its way to or from the controller
    return;
  }
  const int cur = curChannel();
  const int present = typeOfSelection();
  if (isClaimedPartner(ctx_.project, cur)) {
    ctx_.dialogs.Beep();  // a partner is retyped through its head
  } else if (!isFixedType(present) && Image1_[cur]->isEnabledTo(grid_)) {
    if (SetChannelType(cur, type)) {
      ctx_.editor.markModified();
    }
  }
  // Typing a row of letters types consecutive channels.
  moveTo(stepRight(ctx_.project, cur));
}

void F_main::showHelpForSelection() {
  const int type = typeOfSelection();
  ShowHelpText(ctx_.dialogs, ctx_.program, ctx_.focus.FocusHelpId + type, text(kTextTypeNameBase + type));
}

void F_main::openSelectedChannel() {
  const int cur = curChannel();
  if (!Image1_[cur]->isEnabledTo(grid_)) {
    return;
  }
  const int type = typeOfSelection();
  if (openReservedChannel(type, false)) {
    return;
  }
  // The channel page names the channel and its type in the window caption.
  openOptions(F_options::Page::Channel);
}

// ---------------------------------------------------------------------------
// Channel types
// ---------------------------------------------------------------------------

bool F_main::SetChannelType(int ChannelNo, int ChannelType) {
  // A pair's partner changes with its head. The other windows follow the
  // announcement: a page they keep open for one of these channels shows the
  // record as it is now before the user can click on it again.
  const TypeAssignment result = ctx_.editor.editChannels(
      [&](Project& p) { return assignChannelType(p, ChannelNo, ChannelType); },
      [ChannelNo](const TypeAssignment& r) {
        const bool partner = r.partnerReleased || r.partnerClaimed;
        return ChannelSpan{r.applied ? ChannelNo : 0, r.applied ? (partner ? ChannelNo + 1 : ChannelNo) : -1};
      });
  if (!result.applied) {
    return false;
  }
  if (ChannelNo == clipboard_.ClipSource) {
    // The copied object no longer stands where the Paste entry says.
    M_PasteObj->setEnabled(false);
    refreshPasteCaption();
  }
  refreshTileWithoutSelectionCommands(ChannelNo);
  const bool partner = result.partnerReleased || result.partnerClaimed;
  if (partner) {
    refreshTileWithoutSelectionCommands(ChannelNo + 1);
  }
  refreshSelectionCommands();
  return true;
}

void F_main::PopUp_ChannelType_Click(int Index) {
  const int type = typeOfPopupItem(Index);
  if (type >= 0) {
    SetChannelType(curChannel(), type);
  }
  Image1_Click(curChannel());
  ctx_.editor.markModified();
}

// ---------------------------------------------------------------------------
// Copy, paste and the group commands
// ---------------------------------------------------------------------------

void F_main::CopyObject() {
  if (!copyObject(ctx_.project, clipboard_, curChannel())) {
    ctx_.dialogs.Beep();  // a broken pair from a file: pasted, it would stay broken
    return;
  }
  M_PasteObj->setEnabled(true);
  pasteKey_->setEnabled(true);
  refreshPasteCaption();
}

void F_main::PasteObject() {
  if (projectLocked()) {
    return;  // the project is on its way to or from the controller
  }
  const int cur = curChannel();
  const PasteCase pasteCase = ctx_.editor.editChannels(
      [&](Project& p) { return pasteObject(p, clipboard_, cur); },
      [cur](PasteCase c) {
        return c == PasteCase::Refused ? ChannelSpan{0, -1}
                                       : ChannelSpan{cur, std::min(cur + 2, kChannels - 1)};
      });
  if (pasteCase == PasteCase::Refused) {
    ctx_.dialogs.Beep();
    return;
  }
  ctx_.editor.markModified();
  refreshTileWithoutSelectionCommands(cur);
  if (pasteCase != PasteCase::Single) {
    refreshTileWithoutSelectionCommands(cur + 1);
  }
  // A pair written over a head from a foreign file leaves that head's
  // partner without it: the partner's tile must come back into view.
  if (pasteCase == PasteCase::Pair && cur + 2 < kChannels &&
      isPartner(ctx_.project.ChannelParams[cur + 2][field::FuncType])) {
    refreshTileWithoutSelectionCommands(cur + 2);
  }
  refreshSelectionCommands();
}

void F_main::copyByKey() {
  if (M_CopyObj->isEnabled()) {
    M_CopyObj->trigger();
  } else {
    ctx_.dialogs.Beep();
  }
}

void F_main::pasteByKey() {
  if (projectLocked()) {
    return;
  }
  PasteObject();
  moveTo(stepRight(ctx_.project, curChannel()));
}

void F_main::setMatrixGroupOfSelection(GroupState state) {
  const int cur = curChannel();
  // The editor's announcement brings the new bits to the settings window's
  // matrix (and its cursor to cell 0), whether a bit changed or not.
  if (ctx_.editor.editMasterGroup(
          cur, [&](Project& p) { return setMatrixGroup(p, cur, ctx_.project.CurMatrixGroup, state); })) {
    ctx_.editor.markModified();
  }
}

void F_main::popupMasterMenu(int ch, const QPoint& at, bool offItem) {
  if (ch != curChannel()) {
    SelectChannel(ch);
  }
  M_gruppeOff->setVisible(offItem);
  M_master->popup(at);
}

}  // namespace hvx
