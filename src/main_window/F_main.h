#pragma once

#include "context/AppContext.h"
#include "link/TransferKinds.h"
#include "main_window/ChannelClipboard.h"
#include "main_window/ChannelTile.h"
#include "main_window/ChannelTypeRules.h"
#include "main_window/GridSelection.h"
#include "settings/F_options.h"
#include "tools/F_Tools.h"
#include "widgets/PictureStores.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace hvx {

class DeviceLink;
struct ProjectFileResult;
struct ReportDef;
struct StatusReply;

// The main window's controls by their design names. They are the window's
// own: the other windows ask for what they need through the window's
// methods, and tests reach the controls through F_main::widgets().
struct F_mainWidgets {
  // Menu entries; Update_Form_Elements sets their captions.
  QMenu* M_File = nullptr;
  QAction* M_File_New = nullptr;
  QAction* M_File_Open = nullptr;
  QAction* M_File_Save = nullptr;
  QAction* M_File_SaveAs = nullptr;
  // Read and Write run the device link's transfers (setDeviceLink).
  QAction* M_File_Write = nullptr;
  QAction* M_File_Read = nullptr;
  // The print menu; its entries are connected by the reports.
  QMenu* MnuPrint = nullptr;
  QAction* M_Print_ChList = nullptr;
  QAction* M_Print_Master = nullptr;
  QAction* M_Print_Realtime = nullptr;
  QAction* M_PrintLogic = nullptr;
  QAction* M_Print_Sms = nullptr;
  QAction* M_Print_Reflist = nullptr;
  // The recent files, entries 1..4 (element 0 is not used).
  std::array<QAction*, 5> Load_fileno{};
  QAction* M_File_Exit = nullptr;
  QMenu* M_Edit = nullptr;
  QAction* Menu_Edit_Basic_Setup = nullptr;
  QAction* Menu_Edit_Logic_Setup = nullptr;
  QAction* Menu_Edit_Holiday_setup = nullptr;
  QAction* Menu_Edit_SMS_Setup = nullptr;
  QAction* Menu_Edit_Advanced = nullptr;
  QAction* Menu_Edit_Com = nullptr;
  QMenu* M_View = nullptr;
  QMenu* M_View_Language = nullptr;
  std::array<QAction*, 3> Menu_View_Sprog{};  // language slots 0..2
  QAction* MnuSetLanguage = nullptr;
  QMenu* M_View_Comport = nullptr;
  std::array<QAction*, 5> M_View_Com{};  // ports 1..4 (element 0 is not used)
  QMenu* Mnu_Tool = nullptr;
  QAction* M_Help_Generator = nullptr;
  QMenu* M_Help = nullptr;
  QAction* Mnu_generelHelp = nullptr;
  QAction* M_Help_About = nullptr;

  // The tile popup: copy, paste and the channel types.
  QMenu* PopUp_ChannelTypeSelect = nullptr;
  QAction* M_CopyObj = nullptr;
  QAction* M_PasteObj = nullptr;
  // Items 0..31 as numbered in the type table; nullptr where no item exists.
  std::array<QAction*, kPopupItemSlots> PopUp_ChannelType{};

  // The serial side: connection lines, the activity light, and the progress
  // bar, stop button and device line of a transfer. ProgressBar1 follows the
  // link's progress for every transfer; the window shows it for its own
  // transfers and, when asked (showFirmwareTransfer), for a firmware download.
  QLabel* Label1 = nullptr;  // who answers, and over which port
  QLabel* Label2 = nullptr;  // the controller's clock
  QLabel* ComLed = nullptr;  // shown while a controller answers
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Cmd_stopRW = nullptr;
  QLabel* Lbl_RWdev = nullptr;         // the device behind address 32 a transfer goes to
  QLabel* Lbl_TransferLock = nullptr;  // shown while projectLocked()

  // The group popup of the master matrix, opened by the settings window.
  QMenu* M_master = nullptr;
  QAction* M_gruppeOn = nullptr;
  QAction* M_gruppeOff = nullptr;
  QAction* M_GruppeX = nullptr;
};

// The main window: the channel grid and the program's menus.
class F_main : public QMainWindow, private F_mainWidgets {
  Q_OBJECT

 public:
  explicit F_main(AppContext& context, QWidget* parent = nullptr);
  ~F_main() override;

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const F_mainWidgets& widgets() const { return *this; }

  // The window's application-wide key filter (eventFilter): the hot keys of
  // its commands from whichever window has the keyboard, and Escape during a
  // read or write. Start-up installs it on the application (connectWindows);
  // a window built alone sees no keys of other windows.
  QObject* applicationKeyFilter() { return this; }

  static constexpr int kWidthTwips = 4500;
  static constexpr int kHeightTwips = 8000;

  // The settings and tools windows: a tile click, the Enter key and the
  // menus open them, and the project commands refresh them, through the
  // requests (signals) below; what they ask of this window comes in through
  // its public methods. Start-up connects the two sides (connectWindows).

  // --- Serial port: the COM menu (F_mainCommands.cpp) -------------------------
  // Closes the port in use (polling stops) and opens port portNo (1..4);
  // returns code 0 when the port is open, 1 when it did not open (text 177
  // and, below it, the detail: why, in one English line), 2 when no port may
  // change now because a transfer runs (a beep; the old port stays). Until one
  // is set every choice fails; setDeviceLink sets one.
  struct PortOpenResult {
    PortOpenResult(int resultCode = 1, QString why = {}) : code(resultCode), detail(std::move(why)) {}
    int code;
    QString detail;
  };
  using PortOpener = std::function<PortOpenResult(int portNo)>;
  void setPortOpener(PortOpener opener);
  // The device that port number portNo stands for, shown beside the number in
  // the COM menu ("Com 1 (/dev/ttyUSB0)"); asked each time the menu opens.
  using PortLabel = std::function<QString(int portNo)>;
  void setPortLabel(PortLabel label);

  // --- Device link (F_mainLink.cpp; the lock in F_mainLock.cpp) ----------------
  // The link to the controller: the window shows its live status, reads and
  // writes the configuration through it, and the COM menu opens its ports
  // (port n is the device comPortDevice(n, settings) names). Read and Write
  // stay off until a supported controller answers. The window keeps a
  // guarded pointer; nullptr unplugs the link.
  void setDeviceLink(DeviceLink* link);
  DeviceLink* deviceLink() const;
  // The connection display: 1 = a controller identified itself (every
  // identification reply), 0 = the controller is lost. Switches the Read,
  // Write and firmware entries and shows texts 448 and 309 once per connection.
  void ShowDeviceStatus(int mode);
  // Before a transfer: the transfer goes to the answering controller; behind
  // the forwarding address 32 the user picks the device number first (the
  // dialog layer's device number dialog). Returns
  // 1 to go on (then RequestAddress() names the device) or 2 when cancelled.
  // AskWhat is not used.
  int RdWrDevice(const QString& DoingWhat, const QString& AskWhat);
  // The device the last RdWrDevice chose.
  int RequestAddress() const { return requestAddress_; }
  // True while a read, a write or a firmware download runs: nothing may edit
  // or replace the project then. A write took its image at the start, so an
  // edit would be left out of the controller; a read replaces the project at
  // its end. The commands that edit, replace or rename the project are off,
  // the pages of the settings window and the editing pages of the tools
  // window are locked, and Lbl_TransferLock says why. Progress and Stop stay
  // live. A firmware download held for programming does not lock.
  bool projectLocked() const;

  // --- Printed reports (F_mainPrint.cpp) --------------------------------------
  // Whether the machine has printers: then a report goes through the print
  // dialog (which also offers a PDF file); without, the user picks a PDF file.
  // The default asks the system; tests choose.
  using PrinterQuery = std::function<bool()>;
  void setPrinterQuery(PrinterQuery query);

  // --- Window life (F_mainCommands.cpp) ----------------------------------------
  // Loads the project file the command line names: the first argument that
  // contains ".x16" or ".x15" in any letter case. Returns whether one loaded.
  bool LoadCommandLineFile(const QStringList& arguments);
  // The question before the program ends. With changes: save them (Yes), drop
  // them (No) or stay (Cancel); a save that is cancelled or fails keeps the
  // program running. Without changes: "really quit?". True = the program may end.
  bool Afslutprogram();
  // Ends the program as Exit does once its question let it, asking nothing:
  // for the end of the desktop session or a termination signal, when nobody
  // is there to answer. Changes are not saved; a transfer is not waited for.
  // (F_main.cpp)
  void endWithoutQuestions();

  // --- Project commands (F_mainCommands.cpp) -----------------------------------
  // Loads the project file at path as the project named title and refreshes
  // every window; with Refrsh the path goes to the top of the recent files.
  // A file that does not load is reported and leaves the project, its title,
  // path, origin and Modified as they were. Returns whether it loaded.
  bool LoadFile_startup(const QString& path, const QString& title, bool Refrsh);
  // The programming date and time of the project's stamp, for a message box.
  QString GetFileInfo() const;
  // FileShowOnly false: puts ny at the top of the recent files and stores the
  // list. Always: rebuilds the entries Load_fileno(1..4) from the list.
  void RefreshFileList(const QString& ny, bool FileShowOnly);
  // Asks for a file name and saves the project there. Returns whether the
  // project was saved (false: cancelled, or the write failed and was reported).
  bool SaveDialog();
  // Before a command replaces the project: when it has changes, asks language
  // text questionText (Yes/No) and on Yes saves through SaveDialog. Returns
  // whether the command may go on: false only when the user wanted the
  // changes saved and they were not.
  bool SaveChangesFirst(int questionText);

  // --- Drawing (F_mainDrawing.cpp) --------------------------------------------
  // Rebuilds everything the window shows from the tables and the language
  // texts: caption, icon, hot keys, menu captions and states, the radio-group
  // reservation and every tile. Does not set Modified.
  void Update_Form_Elements();
  // Rewrites the tooltip of tile Kanal (0..127).
  void ImgTxt(int Kanal);
  // Redraws tile ch (0..127) from the tables: the picture the tile rule gives
  // its type, option, flags and the language slot, and its tooltip. The
  // settings window calls it after every change that shows on a tile; for
  // the selected channel Copy and the type entries follow its type too.
  void RefreshTile(int ch);
  // The menu hot-key letters (character codes), entries 0..20.
  const HotKeyTable& HotKeys() const { return HotKeys_; }

  // --- What the other windows ask of this one (connectWindows; F_main.cpp,
  // the transfer lines in F_mainLink.cpp) -------------------------------------
  // The keyboard comes back (Shift+Enter on a page of the other windows, a
  // language reloaded): the window comes forward, out of the task bar, when
  // it takes input.
  void takeKeyboard();
  // The settings window was closed: the window takes input and the keyboard.
  void settingsWindowClosed();
  // A firmware download or the programming runs: the window takes no input,
  // and the progress bar, which follows the link, shows the download.
  void showFirmwareTransfer(bool running);
  // The device a firmware download goes to behind a forwarding controller,
  // under the grid; an empty caption hides the line.
  void showTransferDevice(const QString& caption);

  // --- Tiles and pictures (F_mainDrawing.cpp) ---------------------------------
  // The tile of channel ch (0..127), nullptr outside. Setting its picture
  // changes the grid at once; ImgTxt rebuilds its tooltip.
  ChannelTile* Image1(int ch) const;
  // The picture stores; an index without a picture gives an empty picture.
  const Picture& Image2(int index) const { return pictures_.Image2(index); }
  const Picture& Image3(int index) const { return pictures_.Image3(index); }
  const Picture& Image4(int index) const { return pictures_.Image4(index); }
  const PictureStores& pictures() const { return pictures_; }

  // --- Channel types (F_mainGrid.cpp; the popup states in F_mainDrawing.cpp) --
  // Enables the popup entries allowed for the selected channel.
  void Manage_popup_ChtypeSel();
  // Gives channel ChannelNo the type ChannelType with its defaults, claims or
  // frees a pair partner and refreshes the tiles. Refuses (and changes
  // nothing) a pair type on an odd channel or on 127, or a pair partner.
  // Does not set Modified; the callers do. Returns whether the type was set.
  bool SetChannelType(int ChannelNo, int ChannelType);

  // --- Selection (F_mainGrid.cpp) ---------------------------------------------
  // Selects channel ch: the selection mark and the commands that depend on
  // the selected channel follow.
  void SelectChannel(int ch);
  // A tile was clicked: selects the channel and opens its settings.
  void Image1_Click(int Index);

  // --- The master matrix's group menu (F_mainGrid.cpp) ------------------------
  // Opens M_master at the screen point `at` for the matrix of master ch, with
  // or without M_gruppeOff. The group commands act on the selected channel,
  // so ch becomes the selection first when the main window has moved on.
  void popupMasterMenu(int ch, const QPoint& at, bool offItem);

  // --- Copy and paste (F_mainGrid.cpp) ----------------------------------------
  void CopyObject();
  // Pastes onto the selected channel; the selection stays.
  void PasteObject();
  const ChannelClipboard& clipboard() const { return clipboard_; }

 signals:
  // --- What the window asks of the settings and tools windows ---------------
  // Start-up connects these (connectWindows); unconnected, they do nothing.
  // A menu entry opens the settings window on `page`.
  void settingsPageRequested(F_options::Page page);
  // A tile (click or Enter) opens the settings window on `page`, with the
  // keyboard on `control` when one is named.
  void settingsWindowRequested(F_options::Page page, const QString& control);
  // A menu entry opens the tools window on `page`; the Tools menu its
  // firmware page.
  void toolsPageRequested(F_Tools::Page page);
  void firmwarePageRequested();
  // The selection moved: a channel page of the other windows shown for
  // another channel follows before the user can click on it.
  void selectionMoved();
  // The project is locked (projectLocked) or free again.
  void projectLockChanged(bool locked);
  // A command of this window is about to run: a box of the other windows
  // that has the keyboard stores what it shows first.
  void commandStarting();
  // The program is ending: the other windows close.
  void ending();

  // The program ends: the settings and tools windows are closed already and
  // the quit question, where one was due, was answered.
  void closed();

 protected:
  // The close box asks the quit question first.
  void closeEvent(QCloseEvent* event) override;
  // The grid's keys (F_mainGrid.cpp).
  void keyPressEvent(QKeyEvent* event) override;
  // Application-wide: the hot keys of this window's commands, from whichever
  // window (see finishEntriesOfOtherWindows), and during a read or write
  // Escape wherever the keyboard is in this window.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Activation sets the focus record of the grid; a window restored to its
  // normal state goes back to its size at the top-left corner.
  void changeEvent(QEvent* event) override;
  // In the normal state the window keeps 4500 x 8000 twips at the top-left
  // corner; maximised it takes what the window manager gives it.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // --- The window (F_main.cpp) ------------------------------------------------
  void buildGrid();
  void buildMenus();
  void buildFileMenu();
  void buildEditMenu();
  void buildViewMenu();
  void buildToolAndHelpMenus();
  void buildTilePopup();
  void buildMasterPopup();
  void refreshHotKeyShortcuts();
  // A command of this window acts on what the user sees: a box of the
  // settings or tools window that has the keyboard is left and taken back
  // first, so that its leave rules store (or refuse) what it shows. Runs
  // before every command reached by a hot key or a menu of the menu bar.
  void finishEntriesOfOtherWindows();
  void finishEntriesBeforeCommands();
  // An action of this window's menus, popups or keys.
  bool isOwnAction(const QObject* object) const;
  // A hot key of this window that a text box would take for an editing key
  // other than the common ones it keeps (see the definition).
  bool isHotKeyNotForEditing(const QKeyEvent& event) const;
  // The settings window on `page` (tile click and Enter), built and brought
  // forward with the keyboard, on `control` when one is named.
  void openOptions(F_options::Page page, const QString& control = {});
  // The window follows the project's editor (connected once).
  void followProjectEdits();
  // Ending the program.
  bool Form_QueryUnload();
  void Form_Unload();
  void endProgram();
  void Form_Resize();
  static QSize normalSize();

  // --- Drawing (F_mainDrawing.cpp) --------------------------------------------
  QString menuCaption(int text, int shortcutPrefixText, int hotKeyEntry) const;
  void refreshCaptions();
  void refreshViewMenu();
  void refreshComPortCaptions();
  void refreshComPortChecks();
  void refreshPasteCaption();
  void refreshTiles();
  // Applies the tile rule to channel ch and rebuilds its tooltip; an invalid
  // type beeps. Copy and the type entries of the selection are left as they
  // are: a caller that may have retyped the selected channel follows with
  // refreshSelectionCommands (RefreshTile does both).
  void refreshTileWithoutSelectionCommands(int ch);
  void markSelection();
  void refreshSelectionCommands();

  // --- The grid's commands (F_mainGrid.cpp) -----------------------------------
  int typeOfSelection() const;
  void moveTo(const GridMove& move);
  void Image1_MouseDown(int Index, Qt::MouseButton Button);
  // Opens the type popup at `at` (global): the mouse for a right click, the
  // selected tile for the context-menu key.
  void showTypePopup(const QPoint& at);
  bool openReservedChannel(int type, bool withCounter);
  void typeLetter(int type);
  void showHelpForSelection();
  void openSelectedChannel();
  void PopUp_ChannelType_Click(int Index);
  void copyByKey();
  void pasteByKey();
  void setMatrixGroupOfSelection(GroupState state);

  // --- The menu commands (F_mainCommands.cpp) ---------------------------------
  void connectMenuCommands();
  // View and help menus.
  void M_View_Com_Click(int Index);
  void Menu_View_Sprog_Click(int Index);
  void Mnu_generelHelp_Click();
  // Project commands.
  void M_File_New_Click();
  void M_File_Open_Click();
  void Load_fileno_Click(int Index);
  void M_File_Save_Click();
  bool saveToProjectPath();
  // Where a file dialog offering fileName starts (fileDialogFolder).
  QString fileDialogStartFor(const QString& fileName) const;
  ProjectFileResult saveProject(const QString& path);
  void showProjectFileFailure(const ProjectFileResult& result, int titleText);
  void M_File_Exit_Click();

  // --- The link's display and transfers (F_mainLink.cpp) ----------------------
  void buildLinkControls();
  PortOpenResult openPortOfLink(int portNo);
  void showStatusReply(const StatusReply& status);
  // Label1 in the current language: who answers, or that nobody does.
  void refreshStatusLine();
  QString onlineStatusText() const;
  void paintComLed(uint32_t colour);  // 0x00BBGGRR
  void paintTransferLed();
  void setDeviceCommandsEnabled(bool enabled);
  void setReadWriteEnabled(bool enabled);
  // A supported controller answers and no transfer runs.
  bool readWriteAllowed() const;
  // Escape during a read or write stops it as the Stop button does, whatever
  // has the keyboard in this window, the menu bar included.
  bool stopTransferByKey(QObject* receiver, const QKeyEvent& event);
  void M_File_Read_Click();
  void M_File_Write_Click();
  void Cmd_stopRW_Click();
  void showTransfer(int deviceLineText);
  void hideTransfer();
  void onReadFinished(ReadResult result);
  void takeUploadedProject();
  void onWriteFinished(WriteResult result);

  // --- The transfer lock (F_mainLock.cpp) -------------------------------------
  // The commands it holds are grouped in projectEdits_, whose state overrides
  // each entry's own.
  void buildTransferLock();
  void refreshTransferLock();

  // --- Printed reports (F_mainPrint.cpp) --------------------------------------
  void buildPrintCommands();
  void printReport(const ReportDef& report);
  // A report that could not be printed: the target, the reason in the user's
  // language where it is a common one (for a PDF file), and the English detail.
  void showPrintFailure(const QString& target, const QString& reason, const QString& pdfPath);

  int curChannel() const { return ctx_.project.CurChannel; }
  const QString& text(int index) const { return ctx_.program.text(index); }

  AppContext& ctx_;
  PictureStores pictures_;
  ChannelClipboard clipboard_;
  HotKeyTable HotKeys_{};
  PortOpener portOpener_;
  PortLabel portLabel_;
  // The file name the file dialogs offer. Like the one dialog the commands
  // share, it keeps the last name chosen; the folder is chosen afresh.
  QString dialogFileName_;
  // Set once the program is ending: the window then closes without asking.
  bool ending_ = false;

  PrinterQuery printerQuery_;

  QPointer<DeviceLink> link_;
  int requestAddress_ = 200;  // none chosen yet
  // The transfer this window started and waits for.
  TransferKind transfer_ = TransferKind::None;
  // Texts 448 and 309 were shown for this connection.
  bool TypeWarned = false;
  bool VersionWarned = false;

  QWidget* grid_ = nullptr;
  std::array<ChannelTile*, kChannels> Image1_{};
  std::array<QLabel*, 24> L_CHG{};
  // Ctrl+V pastes and steps right; the popup's Paste only pastes. This
  // action carries the key; it is on from the first copy.
  QAction* pasteKey_ = nullptr;
  // Ctrl+C: copies where the popup's Copy is on, beeps where it is off.
  QAction* copyKey_ = nullptr;
  // Every command that edits, replaces or renames the project; off while
  // projectLocked().
  QActionGroup* projectEdits_ = nullptr;
};

}  // namespace hvx
