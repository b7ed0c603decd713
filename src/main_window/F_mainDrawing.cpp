// What the main window shows, drawn from the tables and the language texts:
// the captions and states of its menus, the tiles with their pictures and
// tooltips, and the selection mark. Drawing changes nothing in the project.

#include "main_window/F_main.h"

#include "main_window/ProjectCommandRules.h"
#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "model/TextIds.h"
#include "platform/Pictures.h"

#include <QAction>
#include <QMenu>

namespace hvx {
namespace {

// Language texts.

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
  // Derived tables and the radio modem's hold on its channels follow the
  // settings: repairs, no edit of the user's.
  ctx_.editor.repair([](Project& p) {
    Update_LogicOutputFlags(p);
    reserveRadioGroups(p);
  });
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
  M_File->setTitle(text(kTextFile));
  M_File_New->setText(menuCaption(kTextNew, kTextCtrlPrefix, kHotKeyNew));
  M_File_Open->setText(menuCaption(kTextOpen, kTextCtrlPrefix, kHotKeyOpen));
  M_File_Save->setText(menuCaption(kTextSave, kTextCtrlPrefix, kHotKeySave));
  M_File_SaveAs->setText(menuCaption(kTextSaveAs, kTextCtrlPrefix, kHotKeySaveAs));
  M_File_Read->setText(menuCaption(kTextReadFromController, kTextCtrlPrefix, kHotKeyRead));
  M_File_Write->setText(menuCaption(kTextWriteToController, kTextCtrlPrefix, kHotKeyWrite));
  M_File_Exit->setText(menuCaption(kTextExit, kTextAltPrefix, kHotKeyExit));
  MnuPrint->setTitle(text(kTextPrint));
  M_Print_ChList->setText(text(kTextChannelList));
  M_Print_Master->setText(text(kTextMasterChannels));
  M_Print_Realtime->setText(text(kTextWeekPrograms));
  M_PrintLogic->setText(text(kTextPrintLogicBlocks));
  M_Print_Sms->setText(text(kTextSmsAndTelephone));
  M_Print_Reflist->setText(text(kTextExternalLinks));
  RefreshFileList(QString(), true);

  M_Edit->setTitle(QLatin1Char('&') + text(kTextEditMenu));
  Menu_Edit_Basic_Setup->setText(menuCaption(kTextBasicSetup, kTextCtrlPrefix, kHotKeyBasicSetup));
  Menu_Edit_Logic_Setup->setText(menuCaption(kTextLogicBlocks, kTextCtrlPrefix, kHotKeyLogicBlocks));
  Menu_Edit_Holiday_setup->setText(menuCaption(kTextHolidays, kTextCtrlPrefix, kHotKeyHolidays));
  Menu_Edit_SMS_Setup->setText(menuCaption(kTextSmsAndTelephone, kTextCtrlPrefix, kHotKeySms));
  Menu_Edit_Advanced->setText(text(kTextCountersAndMultiplexer));
  Menu_Edit_Com->setText(text(kTextCommunication));
  refreshViewMenu();
  Mnu_Tool->setTitle(QLatin1Char('&') + text(kTextToolsMenu));
  M_Help->setTitle(QLatin1Char('&') + text(kTextHelp));
  Mnu_generelHelp->setText(QLatin1Char('&') + text(kTextGeneralHelp));
  M_Help_About->setText(QLatin1Char('&') + text(kTextAboutMenu));
  M_Help_Generator->setText(QLatin1Char('&') + text(kTextFirmwareUpdate));

  for (const PopupItem& entry : kPopupItems) {
    QAction* action = PopUp_ChannelType[entry.item];
    QString caption = text(entry.text);
    if (entry.key != 0) {
      caption += QStringLiteral("\t") + QLatin1Char(entry.key);
    }
    action->setText(caption);
    action->setVisible(true);
  }
  M_CopyObj->setText(text(kTextCopy) + QLatin1Char('\t') + text(kTextCtrlPrefix) + text(kTextCopyKey));
  refreshPasteCaption();
  M_gruppeOn->setText(text(kTextGroupOn));
  M_gruppeOff->setText(text(kTextGroupOff));
  M_GruppeX->setText(text(kTextGroupNotDriven));
}

void F_main::refreshViewMenu() {
  M_View->setTitle(QLatin1Char('&') + text(kTextViewMenu));
  M_View_Language->setTitle(QLatin1Char('&') + text(kTextLanguage));
  for (size_t slot = 0; slot < Menu_View_Sprog.size(); ++slot) {
    Menu_View_Sprog[slot]->setText(ctx_.program.LanguageNames[slot]);
    // A slot outside the menu leaves every item unchecked.
    Menu_View_Sprog[slot]->setChecked(slot == ctx_.program.CurLanguage);
  }
  MnuSetLanguage->setText(QLatin1Char('&') + text(kTextSetUp));
  M_View_Comport->setTitle(text(kTextComPortMenu));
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
  QString caption = text(kTextPaste);
  if (M_PasteObj->isEnabled()) {
    caption += QStringLiteral("  ") + Num_2_Channel(clipboard_.ClipSource);
  }
  M_PasteObj->setText(caption + QLatin1Char('\t') + text(kTextCtrlPrefix) + text(kTextPasteKey));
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
