// What the main window shows, drawn from the tables and the language texts:
// the captions and states of its menus, the tiles with their pictures and
// tooltips, and the selection mark. Drawing changes nothing in the project.

#include "main_window/F_main.h"

#include "main_window/ProjectCommandRules.h"
#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "platform/Pictures.h"

#include <QAction>
#include <QMenu>

namespace hvx {
namespace {

// Language texts.
constexpr int kShortcutPrefix = 360;
constexpr int kExitShortcutPrefix = 361;
constexpr int kCopyText = 184;
constexpr int kPasteText = 185;
constexpr int kCopyKeyText = 352;
constexpr int kPasteKeyText = 353;

}  // namespace

// ---------------------------------------------------------------------------
// Captions and menus
// ---------------------------------------------------------------------------

void F_main::Update_Form_Elements() {
  setWindowTitle(projectWindowCaption(ctx_.program.ProjectTitle));
  // The dealer's own icon, when there is one; a missing picture changes nothing.
  const QIcon icon = loadIcon(ctx_.programFolder + QStringLiteral("/oem/user.oem"));
  if (!icon.isNull()) {
    setWindowIcon(icon);
  }
  HotKeys_ = buildHotKeys(ctx_.program);
  refreshHotKeyShortcuts();
  refreshCaptions();
  const bool radioSubstation = ctx_.project.GeneralSettings[gs::Com2Function] == gs::Com2RadioSubstation;
  Menu_Edit_Advanced->setEnabled(!radioSubstation);
  Menu_Edit_Logic_Setup->setEnabled(!radioSubstation);
  Update_LogicOutputFlags(ctx_.project);
  reserveRadioGroups(ctx_.project);
  refreshTiles();
  markSelection();
  refreshSelectionCommands();
  refreshStatusLine();
  refreshTransferLock();
  update();
}

QString F_main::menuCaption(int textIndex, int shortcutPrefixText, int hotKeyEntry) const {
  return text(textIndex) + QLatin1Char('\t') + text(shortcutPrefixText) +
         QChar(static_cast<char16_t>(HotKeys_[hotKeyEntry]));
}

void F_main::refreshCaptions() {
  M_File->setTitle(text(1));
  M_File_New->setText(menuCaption(2, kShortcutPrefix, 5));
  M_File_Open->setText(menuCaption(3, kShortcutPrefix, 6));
  M_File_Save->setText(menuCaption(4, kShortcutPrefix, 7));
  M_File_SaveAs->setText(menuCaption(31, kShortcutPrefix, 8));
  M_File_Read->setText(menuCaption(5, kShortcutPrefix, 9));
  M_File_Write->setText(menuCaption(6, kShortcutPrefix, 10));
  M_File_Exit->setText(menuCaption(7, kExitShortcutPrefix, 11));
  MnuPrint->setTitle(text(13));
  M_Print_ChList->setText(text(259));
  M_Print_Master->setText(text(260));
  M_Print_Realtime->setText(text(261));
  M_PrintLogic->setText(text(262));
  M_Print_Sms->setText(text(210));
  M_Print_Reflist->setText(text(411));
  RefreshFileList(QString(), true);

  M_Edit->setTitle(QLatin1Char('&') + text(8));
  Menu_Edit_Basic_Setup->setText(menuCaption(9, kShortcutPrefix, 0));
  Menu_Edit_Logic_Setup->setText(menuCaption(10, kShortcutPrefix, 1));
  Menu_Edit_Holiday_setup->setText(menuCaption(14, kShortcutPrefix, 2));
  Menu_Edit_SMS_Setup->setText(menuCaption(210, kShortcutPrefix, 4));
  Menu_Edit_Advanced->setText(text(388));
  Menu_Edit_Com->setText(text(389));
  refreshViewMenu();
  Mnu_Tool->setTitle(QLatin1Char('&') + text(373));
  M_Help->setTitle(QLatin1Char('&') + text(17));
  Mnu_generelHelp->setText(QLatin1Char('&') + text(199));
  M_Help_About->setText(QLatin1Char('&') + text(18));
  M_Help_Generator->setText(QLatin1Char('&') + text(298));

  for (const PopupItem& entry : kPopupItems) {
    QAction* action = PopUp_ChannelType[entry.item];
    QString caption = text(entry.text);
    if (entry.key != 0) {
      caption += QStringLiteral("\t") + QLatin1Char(entry.key);
    }
    action->setText(caption);
    action->setVisible(true);
  }
  M_CopyObj->setText(text(kCopyText) + QLatin1Char('\t') + text(kShortcutPrefix) + text(kCopyKeyText));
  refreshPasteCaption();
  M_gruppeOn->setText(text(164));
  M_gruppeOff->setText(text(165));
  M_GruppeX->setText(text(166));
}

void F_main::refreshViewMenu() {
  M_View->setTitle(QLatin1Char('&') + text(11));
  M_View_Language->setTitle(QLatin1Char('&') + text(12));
  for (size_t slot = 0; slot < Menu_View_Sprog.size(); ++slot) {
    Menu_View_Sprog[slot]->setText(ctx_.program.LanguageNames[slot]);
    // A slot outside the menu leaves every item unchecked.
    Menu_View_Sprog[slot]->setChecked(slot == ctx_.program.CurLanguage);
  }
  MnuSetLanguage->setText(QLatin1Char('&') + text(15));
  M_View_Comport->setTitle(text(16));
  refreshComPortChecks();
}

void F_main::refreshComPortCaptions() {
  for (int port = 1; port < static_cast<int>(M_View_Com.size()); ++port) {
    QString caption = QStringLiteral("Com %1").arg(port);
    const QString device = portLabel_ ? portLabel_(port) : QString();
    if (!device.isEmpty()) {
      caption += QStringLiteral("  (") + device + QLatin1Char(')');
    }
    M_View_Com[port]->setText(caption);
  }
}

void F_main::refreshComPortChecks() {
  for (int port = 1; port < static_cast<int>(M_View_Com.size()); ++port) {
    M_View_Com[port]->setChecked(port == ctx_.program.ComPort);
  }
}

void F_main::refreshPasteCaption() {
  QString caption = text(kPasteText);
  if (M_PasteObj->isEnabled()) {
    caption += QStringLiteral("  ") + Num_2_Channel(clipboard_.ClipSource);
  }
  M_PasteObj->setText(caption + QLatin1Char('\t') + text(kShortcutPrefix) + text(kPasteKeyText));
}

// ---------------------------------------------------------------------------
// Tiles and the selection mark
// ---------------------------------------------------------------------------

void F_main::refreshTiles() {
  const int last = ctx_.project.lastChannel();
  for (int ch = last + 1; ch < kChannels; ++ch) {
    refreshTileWithoutSelectionCommands(ch);
  }
  for (int ch = 0; ch <= last; ++ch) {
    refreshTileWithoutSelectionCommands(ch);
  }
}

void F_main::refreshTileWithoutSelectionCommands(int ch) {
  ChannelTile* tile = Image1(ch);
  if (tile == nullptr) {
    return;
  }
  const TileLook look = tileRule(ctx_.project, ch, ctx_.program.CurLanguage);
  if (look.invalid) {
    ctx_.dialogs.Beep();  // a type code no controller knows
  }
  if (look.picture) {
    tile->setPicture(pictures_.picture(*look.picture));
  }
  tile->setVisible(look.visible);
  tile->setEnabled(look.enabled);
  if (look.emptyToolTip) {
    tile->setToolTip(QString());
  } else {
    ImgTxt(ch);
  }
}

void F_main::RefreshTile(int ch) {
  refreshTileWithoutSelectionCommands(ch);
  // A type option of the settings window may have made the selection a
  // single-use channel, or made it an ordinary one again.
  if (ch == curChannel()) {
    refreshSelectionCommands();
  }
}

void F_main::ImgTxt(int Kanal) {
  if (ChannelTile* tile = Image1(Kanal)) {
    tile->setToolTip(tileToolTip(ctx_.project, ctx_.program, Kanal));
  }
}

ChannelTile* F_main::Image1(int ch) const { return isChannel(ch) ? Image1_[ch] : nullptr; }

void F_main::markSelection() {
  for (ChannelTile* tile : Image1_) {
    tile->setBorderStyle(tile->index() == curChannel() ? 1 : 0);
  }
}

// ---------------------------------------------------------------------------
// Entries that follow the selected channel
// ---------------------------------------------------------------------------

void F_main::Manage_popup_ChtypeSel() {
  const PopupStates states = popupStatesFor(ctx_.project, curChannel());
  PopUp_ChannelType[kPopupRollerMaster]->setEnabled(states.pairTypes);
  PopUp_ChannelType[kPopupRollerBlind]->setEnabled(states.pairTypes);
  PopUp_ChannelType[kPopupCommonSiren]->setEnabled(states.commonSiren);
}

// Copy and the type entries follow the selected channel on every move, so
// that Ctrl+C is refused exactly where the popup's Copy is.
void F_main::refreshSelectionCommands() {
  Manage_popup_ChtypeSel();
  M_CopyObj->setEnabled(popupStatesFor(ctx_.project, curChannel()).copy);
}

}  // namespace hvx
