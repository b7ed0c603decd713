// The transfer lock of the main window. While the configuration goes to or
// comes from the controller, or firmware goes down, the project must stay as
// it is: a write took its image when it started, so a later edit would
// silently miss the controller, and a read replaces the project when it ends,
// so an edit would silently be lost. One state switches everything that edits
// the project off at once, in all three windows, and a line under the grid
// says why; the progress bar and Stop are untouched.

#include "main_window/F_main.h"

#include "link/DeviceLink.h"
#include "model/TextIds.h"
#include "platform/Twips.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>

namespace hvx {
namespace {

// Below the progress bar and Stop, in twips.
constexpr int kLockLeft = 120;
constexpr int kLockTop = 7320;
constexpr int kLockWidth = 4260;
constexpr int kLockHeight = 240;

}  // namespace

void F_main::buildTransferLock() {
  Lbl_TransferLock = new QLabel(grid_);
  Lbl_TransferLock->setObjectName(QStringLiteral("Lbl_TransferLock"));
  Lbl_TransferLock->setGeometry(twips(kLockLeft), twips(kLockTop), twips(kLockWidth), twips(kLockHeight));
  Lbl_TransferLock->hide();

  // A disabled group keeps each entry off whatever the entry's own state
  // says, and gives every entry back its own state when it is enabled again:
  // Paste stays off before the first copy, a recent-file entry without a
  // file stays off, the pair types follow the selected channel.
  projectEdits_ = new QActionGroup(this);
  projectEdits_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  // Exit too: its question to save would stay open while the transfer goes
  // on, and a read ending behind it would put the controller's project in
  // the place of the one the user is asked about (closeEvent: the close box).
  for (QAction* action : {M_File_New, M_File_Open, M_File_Save, M_File_SaveAs, M_PasteObj, pasteKey_,
                          M_gruppeOn, M_gruppeOff, M_GruppeX, M_File_Exit}) {
    projectEdits_->addAction(action);
  }
  for (int k = 1; k < static_cast<int>(Load_fileno.size()); ++k) {
    projectEdits_->addAction(Load_fileno[k]);
  }
  for (const PopupItem& entry : kPopupItems) {
    projectEdits_->addAction(PopUp_ChannelType[entry.item]);
  }
}

bool F_main::projectLocked() const {
  if (transfer_ != TransferKind::None) {
    return true;  // from the first step of Read or Write, before the link starts
  }
  return link_ && link_->busy() && !link_->firmwareHeld();
}

void F_main::refreshTransferLock() {
  const bool locked = projectLocked();
  projectEdits_->setEnabled(!locked);
  // The Paste caption names the copied channel only while Paste is on.
  refreshPasteCaption();
  Lbl_TransferLock->setText(text(kTextTransferLock));
  Lbl_TransferLock->setVisible(locked);
  // The settings window's pages and the tools window's editing pages.
  emit projectLockChanged(locked);
}

}  // namespace hvx
