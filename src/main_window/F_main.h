#pragma once

#include "app/AppContext.h"
#include "main_window/ChannelClipboard.h"
#include "main_window/ChannelTile.h"
#include "main_window/ChannelTypeRules.h"
#include "main_window/GridSelection.h"
#include "main_window/PictureStores.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QAction;
class QLabel;
class QMenu;

namespace hvx {

class F_options;

// The main window: the channel grid and the program's menus.
class F_main : public QMainWindow {
  Q_OBJECT

 public:
  explicit F_main(AppContext& context, QWidget* parent = nullptr);

  static constexpr int kWidthTwips = 4500;
  static constexpr int kHeightTwips = 8000;

  // The settings window that a tile click and the Enter key open.
  void setOptionsWindow(F_options* options);

  // --- Refresh --------------------------------------------------------------
  // Rebuilds everything the window shows from the tables and the language
  // texts: caption, icon, hot keys, menu captions and states, the radio-group
  // reservation and every tile. Does not set Modified.
  void Update_Form_Elements();
  // Rewrites the tooltip of tile Kanal (0..127).
  void ImgTxt(int Kanal);
  // The menu hot-key letters (character codes), entries 0..20.
  const HotKeyTable& HotKeys() const { return HotKeys_; }

  // --- Tiles and pictures ------------------------------------------------------
  // The tile of channel ch (0..127), nullptr outside. Setting its picture
  // changes the grid at once; ImgTxt rebuilds its tooltip.
  ChannelTile* Image1(int ch) const;
  // The picture stores; an index without a picture gives an empty picture.
  const Picture& Image2(int index) const { return pictures_.Image2(index); }
  const Picture& Image3(int index) const { return pictures_.Image3(index); }
  const Picture& Image4(int index) const { return pictures_.Image4(index); }
  const PictureStores& pictures() const { return pictures_; }

  // --- Channel types -----------------------------------------------------------
  // Enables the popup entries allowed for the selected channel.
  void Manage_popup_ChtypeSel();
  // Gives channel ChannelNo the type ChannelType with its defaults, claims or
  // frees a pair partner and refreshes the tiles. Refuses (and changes
  // nothing) a pair type on an odd channel or on 127, or a pair partner.
  // Does not set Modified; the callers do. Returns whether the type was set.
  bool SetChannelType(int ChannelNo, int ChannelType);

  // --- Selection -----------------------------------------------------------------
  // Selects channel ch: the selection mark and the commands that depend on
  // the selected channel follow.
  void SelectChannel(int ch);
  // A tile was clicked: selects the channel and opens its settings.
  void Image1_Click(int Index);

  // --- Copy and paste ---------------------------------------------------------
  void CopyObject();
  // Pastes onto the selected channel; the selection stays.
  void PasteObject();
  const ChannelClipboard& clipboard() const { return clipboard_; }

  // --- Menu entries (captions are set by Update_Form_Elements) ---------------
  QMenu* M_File = nullptr;
  QAction* M_File_New = nullptr;
  QAction* M_File_Open = nullptr;
  QAction* M_File_Save = nullptr;
  QAction* M_File_SaveAs = nullptr;
  QAction* M_File_Write = nullptr;
  QAction* M_File_Read = nullptr;
  QAction* M_File_Exit = nullptr;
  QMenu* M_Edit = nullptr;
  QAction* Menu_Edit_Basic_Setup = nullptr;
  QAction* Menu_Edit_Logic_Setup = nullptr;
  QAction* Menu_Edit_Holiday_setup = nullptr;
  QAction* Menu_Edit_SMS_Setup = nullptr;
  QAction* Menu_Edit_Advanced = nullptr;
  QAction* Menu_Edit_Com = nullptr;

  // The tile popup: copy, paste and the channel types.
  QMenu* PopUp_ChannelTypeSelect = nullptr;
  QAction* M_CopyObj = nullptr;
  QAction* M_PasteObj = nullptr;
  // Items 0..31 as numbered in the type table; nullptr where no item exists.
  std::array<QAction*, kPopupItemSlots> PopUp_ChannelType{};

  // The group popup of the master matrix, opened by the settings window.
  QMenu* M_master = nullptr;
  QAction* M_gruppeOn = nullptr;
  QAction* M_gruppeOff = nullptr;
  QAction* M_GruppeX = nullptr;

 signals:
  // The window was closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildGrid();
  void buildMenus();
  void buildFileMenu();
  void buildEditMenu();
  void buildTilePopup();
  void buildMasterPopup();

  void refreshCaptions();
  void refreshHotKeyShortcuts();
  void refreshPasteCaption();
  void refreshTiles();
  // Applies the tile rule to channel ch and, unless its type is invalid,
  // rebuilds its tooltip.
  void refreshTile(int ch);
  void refreshSelectionCommands();
  void markSelection();

  // Mouse and keys.
  void Image1_MouseDown(int Index, Qt::MouseButton Button);
  void showTypePopup();
  void PopUp_ChannelType_Click(int Index);
  void moveTo(const GridMove& move);
  void typeLetter(int type);
  void showHelpForSelection();
  void openSelectedChannel();

  // The settings window in the mode named by its Tag.
  void openOptions(const QString& tag, bool rebuild);
  void rebuildOptionsPage();

  void pasteByKey();
  void setMatrixGroupOfSelection(GroupState state);

  int curChannel() const { return ctx_.project.CurChannel; }
  int typeOfSelection() const;
  QString menuCaption(int text, int shortcutPrefixText, int hotKeyEntry) const;
  const QString& text(int index) const { return ctx_.program.text(index); }

  AppContext& ctx_;
  PictureStores pictures_;
  ChannelClipboard clipboard_;
  HotKeyTable HotKeys_{};
  QPointer<F_options> options_;

  QWidget* grid_ = nullptr;
  std::array<ChannelTile*, kChannels> Image1_{};
  std::array<QLabel*, 24> L_CHG{};
  // Ctrl+V pastes and steps right; the popup's Paste only pastes. This
  // action carries the key and follows the Paste entry's enabled state.
  QAction* pasteKey_ = nullptr;
};

}  // namespace hvx
