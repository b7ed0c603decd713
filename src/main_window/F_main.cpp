#include "main_window/F_main.h"

#include "main_window/ProjectCommandRules.h"
#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/GeneralSettings.h"
#include "platform/KeyCodes.h"
#include "platform/Pictures.h"
#include "platform/Twips.h"
#include "settings/ChannelPage.h"
#include "settings/F_options.h"
#include "texts/Language.h"
#include "tools/F_Tools.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace hvx {
namespace {

constexpr int kColumns = 8;
constexpr int kRows = 16;
constexpr int kRowLabels = 16;  // L_CHG(0..15) "A".."P", then L_CHG(16..23) "1".."8"

// Grid geometry in twips.
constexpr int kTileLeft = 600;
constexpr int kTileTop = 360;
constexpr int kColumnStep = 480;
constexpr int kRowStep = 360;
constexpr int kTileSide = 330;
constexpr int kRowLabelLeft = 120;
constexpr int kColumnLabelTop = 90;
constexpr int kColumnLabelHeight = 255;

// Language texts.
constexpr int kShortcutPrefix = 360;
constexpr int kExitShortcutPrefix = 361;
constexpr int kTypeNames = 100;
constexpr int kCopyText = 184;
constexpr int kPasteText = 185;
constexpr int kCopyKeyText = 352;
constexpr int kPasteKeyText = 353;

constexpr int kMainWindowHelpId = 200;

QList<QKeySequence> ctrlKeys(int key) {
  const auto k = static_cast<Qt::Key>(key);
  // The Ctrl table applies whatever else is held.
  return {QKeyCombination(Qt::ControlModifier, k), QKeyCombination(Qt::ControlModifier | Qt::AltModifier, k),
          QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, k),
          QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, k)};
}

QList<QKeySequence> altKeys(int key) {
  const auto k = static_cast<Qt::Key>(key);
  return {QKeyCombination(Qt::AltModifier, k), QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, k)};
}

// The hot keys act from the settings and tools windows as well, at the first
// press. A text box there keeps the keys it edits with (select all, copy,
// paste, undo): Qt lets its ShortcutOverride win over any shortcut.
void setHotKeys(QAction* action, const QList<QKeySequence>& keys) {
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::ApplicationShortcut);
}

QAction* namedAction(QMenu* menu, const char* name) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QLatin1String(name));
  return action;
}

}  // namespace

F_main::F_main(AppContext& context, QWidget* parent) : QMainWindow(parent), ctx_(context) {
  setObjectName(QStringLiteral("F_main"));
  // Never smaller than the grid, and no largest size, so that the window
  // manager offers maximising; a normal window keeps its one size.
  setMinimumSize(normalSize());
  resize(normalSize());
  move(0, 0);
  buildMenus();
  buildGrid();
  buildLinkControls();
  buildTransferLock();
  finishEntriesBeforeCommands();
  Update_Form_Elements();
}

F_main::~F_main() {
  if (qApp != nullptr) {
    qApp->removeEventFilter(this);
  }
}

void F_main::setOptionsWindow(F_options* options) {
  if (options_) {
    disconnect(options_, nullptr, this, nullptr);
  }
  options_ = options;
  if (options != nullptr) {
    // What the settings window's pages ask of this window and of the tools window.
    connect(options, &F_options::refreshTileRequested, this, &F_main::RefreshTile);
    connect(options, &F_options::refreshToolTipRequested, this, &F_main::ImgTxt);
    connect(options, &F_options::refreshMainWindowRequested, this, &F_main::Update_Form_Elements);
    connect(options, &F_options::masterMenuRequested, this, &F_main::popupMasterMenu);
    connect(options, &F_options::refreshToolsPageRequested, this, &F_main::refreshToolsPage);
    connect(options, &F_options::channelLinksRequested, this, &F_main::openChannelLinks);
  }
  refreshTransferLock();
}

void F_main::setToolsWindow(F_Tools* tools) {
  tools_ = tools;
  refreshTransferLock();
}

F_Tools* F_main::toolsWindow() const { return tools_.data(); }

// ---------------------------------------------------------------------------
// Building the window
// ---------------------------------------------------------------------------

void F_main::buildGrid() {
  grid_ = new QWidget(this);
  grid_->setObjectName(QStringLiteral("grid"));
  // The grid takes the keyboard: arrows, type letters and Enter work on it.
  grid_->setFocusPolicy(Qt::StrongFocus);
  setCentralWidget(grid_);
  for (int ch = 0; ch < kChannels; ++ch) {
    auto* tile = new ChannelTile(ch, grid_);
    tile->setObjectName(QStringLiteral("Image1_%1").arg(ch));
    tile->setGeometry(twips(kTileLeft + kColumnStep * (ch % kColumns)),
                      twips(kTileTop + kRowStep * (ch / kColumns)), twips(kTileSide), twips(kTileSide));
    connect(tile, &ChannelTile::mouseDown, this, &F_main::Image1_MouseDown);
    connect(tile, &ChannelTile::clicked, this, &F_main::Image1_Click);
    Image1_[ch] = tile;
  }
  for (int row = 0; row < kRows; ++row) {
    auto* label = new QLabel(QString(QLatin1Char(static_cast<char>('A' + row))), grid_);
    label->setGeometry(twips(kRowLabelLeft), twips(kTileTop + kRowStep * row), twips(kTileSide),
                       twips(kTileSide));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    L_CHG[row] = label;
  }
  for (int column = 0; column < kColumns; ++column) {
    auto* label = new QLabel(QString(QLatin1Char(static_cast<char>('1' + column))), grid_);
    label->setGeometry(twips(kTileLeft + kColumnStep * column), twips(kColumnLabelTop), twips(kTileSide),
                       twips(kColumnLabelHeight));
    label->setAlignment(Qt::AlignCenter);
    L_CHG[kRowLabels + column] = label;
  }
  grid_->setFocus();
}

void F_main::buildMenus() {
  buildFileMenu();
  buildEditMenu();
  buildViewMenu();
  buildToolAndHelpMenus();
  buildTilePopup();
  buildMasterPopup();
  connectMenuCommands();
}

void F_main::buildFileMenu() {
  M_File = menuBar()->addMenu(QString());
  M_File->setObjectName(QStringLiteral("M_File"));
  M_File_New = namedAction(M_File, "M_File_New");
  M_File_Open = namedAction(M_File, "M_File_Open");
  M_File_Save = namedAction(M_File, "M_File_Save");
  M_File_SaveAs = namedAction(M_File, "M_File_SaveAs");
  M_File->addSeparator()->setObjectName(QStringLiteral("M_sep1"));
  M_File_Write = namedAction(M_File, "M_File_Write");
  M_File_Read = namedAction(M_File, "M_File_Read");
  M_File->addSeparator()->setObjectName(QStringLiteral("M_sep2"));
  MnuPrint = M_File->addMenu(QString());
  MnuPrint->setObjectName(QStringLiteral("MnuPrint"));
  M_Print_ChList = namedAction(MnuPrint, "M_Print_ChList");
  M_Print_Master = namedAction(MnuPrint, "M_Print_Master");
  M_Print_Realtime = namedAction(MnuPrint, "M_Print_Realtime");
  M_PrintLogic = namedAction(MnuPrint, "M_PrintLogic");
  M_Print_Sms = namedAction(MnuPrint, "M_Print_Sms");
  M_Print_Reflist = namedAction(MnuPrint, "M_Print_Reflist");
  buildPrintCommands();
  M_File->addSeparator()->setObjectName(QStringLiteral("Msep2"));
  for (int k = 1; k < static_cast<int>(Load_fileno.size()); ++k) {
    Load_fileno[k] = M_File->addAction(QString());
    Load_fileno[k]->setObjectName(QStringLiteral("Load_fileno_%1").arg(k));
  }
  M_File->addSeparator()->setObjectName(QStringLiteral("Msep3"));
  M_File_Exit = namedAction(M_File, "M_File_Exit");
  // Each hot key works while the window is active, whether or not its menu
  // is open, and only while its entry is enabled.
  addActions({M_File_New, M_File_Open, M_File_Save, M_File_SaveAs, M_File_Write, M_File_Read, M_File_Exit});
}

void F_main::buildEditMenu() {
  M_Edit = menuBar()->addMenu(QString());
  M_Edit->setObjectName(QStringLiteral("M_Edit"));
  Menu_Edit_Basic_Setup = namedAction(M_Edit, "Menu_Edit_Basic_Setup");
  Menu_Edit_Logic_Setup = namedAction(M_Edit, "Menu_Edit_Logic_Setup");
  Menu_Edit_Holiday_setup = namedAction(M_Edit, "Menu_Edit_Holiday_setup");
  Menu_Edit_SMS_Setup = namedAction(M_Edit, "Menu_Edit_SMS_Setup");
  Menu_Edit_Advanced = namedAction(M_Edit, "Menu_Edit_Advanced");
  Menu_Edit_Com = namedAction(M_Edit, "Menu_Edit_Com");
  addActions({Menu_Edit_Basic_Setup, Menu_Edit_Logic_Setup, Menu_Edit_Holiday_setup, Menu_Edit_SMS_Setup});
}

void F_main::buildViewMenu() {
  M_View = menuBar()->addMenu(QString());
  M_View->setObjectName(QStringLiteral("M_View"));
  M_View_Language = M_View->addMenu(QString());
  M_View_Language->setObjectName(QStringLiteral("M_View_Language"));
  for (size_t slot = 0; slot < Menu_View_Sprog.size(); ++slot) {
    QAction* item = M_View_Language->addAction(QString());
    item->setObjectName(QStringLiteral("Menu_View_Sprog_%1").arg(slot));
    item->setCheckable(true);
    Menu_View_Sprog[slot] = item;
  }
  M_View_Language->addSeparator()->setObjectName(QStringLiteral("MLSEP"));
  MnuSetLanguage = namedAction(M_View_Language, "MnuSetLanguage");
  M_View_Comport = M_View->addMenu(QString());
  M_View_Comport->setObjectName(QStringLiteral("M_View_Comport"));
  for (int port = 1; port < static_cast<int>(M_View_Com.size()); ++port) {
    QAction* item = M_View_Comport->addAction(QString());
    item->setObjectName(QStringLiteral("M_View_Com_%1").arg(port));
    item->setCheckable(true);
    M_View_Com[port] = item;
  }
  refreshComPortCaptions();
  // Adapters come and go while the program runs, and finding a port's device
  // asks the system: the devices are looked up when the menu opens, not on
  // every refresh.
  connect(M_View_Comport, &QMenu::aboutToShow, this, &F_main::refreshComPortCaptions);
}

void F_main::buildToolAndHelpMenus() {
  Mnu_Tool = menuBar()->addMenu(QString());
  Mnu_Tool->setObjectName(QStringLiteral("Mnu_Tool"));
  M_Help_Generator = namedAction(Mnu_Tool, "M_Help_Generator");
  M_Help = menuBar()->addMenu(QString());
  M_Help->setObjectName(QStringLiteral("M_Help"));
  Mnu_generelHelp = namedAction(M_Help, "Mnu_generelHelp");
  M_Help_About = namedAction(M_Help, "M_Help_About");
}

void F_main::buildTilePopup() {
  PopUp_ChannelTypeSelect = new QMenu(this);
  PopUp_ChannelTypeSelect->setObjectName(QStringLiteral("PopUp_ChannelTypeSelect"));
  M_CopyObj = namedAction(PopUp_ChannelTypeSelect, "M_CopyObj");
  M_PasteObj = namedAction(PopUp_ChannelTypeSelect, "M_PasteObj");
  M_PasteObj->setEnabled(false);  // until the first copy
  PopUp_ChannelTypeSelect->addSeparator()->setObjectName(QStringLiteral("Mnu_sep"));
  for (int item = 0; item < kPopupItemSlots; ++item) {
    const bool separator =
        std::find(kPopupSeparators.begin(), kPopupSeparators.end(), item) != kPopupSeparators.end();
    const PopupItem* entry = findPopupItem(item);
    if (!separator && entry == nullptr) {
      continue;
    }
    QAction* action =
        separator ? PopUp_ChannelTypeSelect->addSeparator() : PopUp_ChannelTypeSelect->addAction(QString());
    action->setObjectName(QStringLiteral("PopUp_ChannelType_%1").arg(item));
    if (entry != nullptr) {
      action->setVisible(!entry->hiddenAtDesign);
      connect(action, &QAction::triggered, this, [this, item] { PopUp_ChannelType_Click(item); });
    }
    PopUp_ChannelType[item] = action;
  }

  connect(M_CopyObj, &QAction::triggered, this, &F_main::CopyObject);
  connect(M_PasteObj, &QAction::triggered, this, &F_main::PasteObject);
  // Copy and paste by key come before every hot key of the Ctrl table.
  // Ctrl+C copies where the popup's Copy does, and is refused with a beep
  // where Copy is off, as a refused paste is: a silent refusal would leave
  // the user believing the channel copied, and the next Ctrl+V would paste
  // what was copied before. The clipboard keeps that, as after every
  // refused copy.
  copyKey_ = new QAction(this);
  copyKey_->setObjectName(QStringLiteral("CopyKey"));
  setHotKeys(copyKey_, ctrlKeys(Qt::Key_C));
  connect(copyKey_, &QAction::triggered, this, &F_main::copyByKey);
  addAction(copyKey_);
  pasteKey_ = new QAction(this);
  pasteKey_->setObjectName(QStringLiteral("PasteKey"));
  setHotKeys(pasteKey_, ctrlKeys(Qt::Key_V));
  // The key outlives the entry: retyping the copied channel disables Paste
  // in the popup, but the clipboard keeps its object and Ctrl+V pastes it.
  // Before the first copy there is nothing to paste.
  pasteKey_->setEnabled(false);
  connect(pasteKey_, &QAction::triggered, this, &F_main::pasteByKey);
  addAction(pasteKey_);
}

void F_main::buildMasterPopup() {
  M_master = new QMenu(this);
  M_master->setObjectName(QStringLiteral("M_master"));
  M_gruppeOn = namedAction(M_master, "M_gruppeOn");
  M_gruppeOff = namedAction(M_master, "M_gruppeOff");
  M_GruppeX = namedAction(M_master, "M_GruppeX");
  connect(M_gruppeOn, &QAction::triggered, this, [this] { setMatrixGroupOfSelection(GroupState::On); });
  connect(M_gruppeOff, &QAction::triggered, this, [this] { setMatrixGroupOfSelection(GroupState::Off); });
  connect(M_GruppeX, &QAction::triggered, this, [this] { setMatrixGroupOfSelection(GroupState::NotDriven); });
}

// ---------------------------------------------------------------------------
// Refresh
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

void F_main::refreshHotKeyShortcuts() {
  const auto keys = hotKeyQtKeys(HotKeys_);
  // clang-format off
  const std::array<QAction*, kHotKeyEntries> actions = {
      Menu_Edit_Basic_Setup, Menu_Edit_Logic_Setup, Menu_Edit_Holiday_setup, nullptr,
      Menu_Edit_SMS_Setup,   M_File_New,            M_File_Open,             M_File_Save,
      M_File_SaveAs,         M_File_Read,           M_File_Write,            M_File_Exit};
  // clang-format on
  for (int entry = 0; entry < kHotKeyEntries; ++entry) {
    QAction* action = actions[entry];
    if (action == nullptr) {
      continue;
    }
    if (keys[entry] == 0) {
      action->setShortcuts({});
    } else {
      setHotKeys(action, entry == kHotKeyExit ? altKeys(keys[entry]) : ctrlKeys(keys[entry]));
    }
  }
}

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

// ---------------------------------------------------------------------------
// Channel types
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

bool F_main::SetChannelType(int ChannelNo, int ChannelType) {
  const TypeAssignment result = assignChannelType(ctx_.project, ChannelNo, ChannelType);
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
  followChannelChanges(ChannelNo, partner ? ChannelNo + 1 : ChannelNo);
  return true;
}

void F_main::PopUp_ChannelType_Click(int Index) {
  const int type = typeOfPopupItem(Index);
  if (type >= 0) {
    SetChannelType(curChannel(), type);
  }
  Image1_Click(curChannel());
  ctx_.project.Modified = true;
}

// ---------------------------------------------------------------------------
// Selection, mouse and keys
// ---------------------------------------------------------------------------

int F_main::typeOfSelection() const { return ctx_.project.ChannelParams[curChannel()][field::FuncType]; }

void F_main::SelectChannel(int ch) {
  if (!isChannel(ch)) {
    return;
  }
  ctx_.project.CurChannel = static_cast<uint8_t>(ch);
  markSelection();
  refreshSelectionCommands();
  // A channel page open in the other windows shows the selected channel
  // before the user can click on it.
  if (options_) {
    options_->followSelection();
  }
  if (tools_) {
    tools_->followSelection();
  }
}

void F_main::markSelection() {
  for (ChannelTile* tile : Image1_) {
    tile->setBorderStyle(tile->index() == curChannel() ? 1 : 0);
  }
}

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
  openOptions(F_options::Page::Channel);
  // An open tools page (the links of a channel) follows the selection.
  refreshToolsPage();
}

// Channels reserved by a controller-wide setting are edited on the advanced
// page; a click reaches it for counters too, the Enter key does not.
bool F_main::openReservedChannel(int type, bool withCounter) {
  switch (type) {
    case Counter:
      if (!withCounter) {
        return false;
      }
      openOptions(F_options::Page::Advanced);
      if (options_) options_->focusPageControl(QStringLiteral("Combo_Counter"));
      return true;
    case TimeOnBus:
      ctx_.project.ShowTimeOnBus = 1;
      openOptions(F_options::Page::Advanced);
      if (options_) options_->focusPageControl(QStringLiteral("ComboTrivaneUr"));
      return true;
    case Multiplexer:
      openOptions(F_options::Page::Advanced);
      if (options_) options_->focusPageControl(QStringLiteral("Combo_MuxCount"));
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Commands act on what the user sees
// ---------------------------------------------------------------------------

void F_main::finishEntriesBeforeCommands() {
  // A hot key reaches its action as a shortcut event, from whichever window
  // has the keyboard (seen here, application-wide); a menu of the menu bar
  // shows before its entries run.
  qApp->installEventFilter(this);
  for (QAction* entry : menuBar()->actions()) {
    if (QMenu* menu = entry->menu()) {
      connect(menu, &QMenu::aboutToShow, this, &F_main::finishEntriesOfOtherWindows);
    }
  }
}

void F_main::finishEntriesOfOtherWindows() {
  // A value typed into a box of the other windows counts only once the box
  // is left: Save would write the old value beside the box showing the new
  // one, New and Exit would drop it without a question.
  leaveAndComeBack(options_);
  leaveAndComeBack(tools_);
}

bool F_main::isOwnAction(const QObject* object) const {
  if (qobject_cast<const QAction*>(object) == nullptr) {
    return false;
  }
  for (const QObject* owner = object->parent(); owner != nullptr; owner = owner->parent()) {
    if (owner == this) {
      return true;
    }
  }
  return false;
}

bool F_main::isHotKeyNotForEditing(const QKeyEvent& event) const {
  // Select all, copy, paste, cut, undo and redo stay the text box's own, as
  // on every desktop. Any other key a text box claims for itself is a key of
  // the X desktop's emacs-like scheme (Ctrl+U deletes the whole line, Ctrl+E
  // goes to its end, Ctrl+K deletes to it), which here are hot keys of a
  // language: German Ctrl+U, Save As, would wipe the description instead of
  // saving it.
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::NoModifier ||
      isAltGrCharacter(event)) {
    return false;  // a character typed with AltGr is text
  }
  for (const QKeySequence::StandardKey kept :
       {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut,
        QKeySequence::Undo, QKeySequence::Redo}) {
    if (event.matches(kept)) {
      return false;
    }
  }
  const QKeySequence pressed(event.keyCombination());
  const QList<QAction*> actions = findChildren<QAction*>();
  return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* action) {
    return action->isEnabled() && action->shortcuts().contains(pressed);
  });
}

bool F_main::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      if (isHotKeyNotForEditing(*static_cast<QKeyEvent*>(event))) {
        // Not overridden: the shortcut runs its command.
        event->ignore();
        return true;
      }
      break;
    case QEvent::Shortcut:
      if (isOwnAction(watched)) {
        finishEntriesOfOtherWindows();
      }
      break;
    case QEvent::KeyPress:
      if (stopTransferByKey(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
      }
      break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void F_main::keyPressEvent(QKeyEvent* event) {
  // The Ctrl and Alt tables are the shortcuts of the menu actions: a key
  // that reaches here with either held belongs to no command.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  int code = classicKeyCode(*event);
  if (code == 0 && event->key() == Qt::Key_Menu) {
    code = kAppsKey;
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

void F_main::moveTo(const GridMove& move) {
  if (move.beep) {
    ctx_.dialogs.Beep();
  }
  if (move.channel != curChannel()) {
    SelectChannel(move.channel);
  }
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
      ctx_.project.Modified = true;
    }
  }
  // Typing a row of letters types consecutive channels.
  moveTo(stepRight(ctx_.project, cur));
}

void F_main::showHelpForSelection() {
  const int type = typeOfSelection();
  ShowHelpText(ctx_.dialogs, ctx_.program, ctx_.focus.FocusHelpId + type, text(kTypeNames + type));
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
  if (options_) {
    options_->setWindowTitle(Num_2_Channel(cur) + QStringLiteral("   ") + text(kTypeNames + type));
  }
  openOptions(F_options::Page::Channel);
}

void F_main::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // F1 on the grid asks for the help of the selected channel's type.
    ctx_.focus.FocusTag = QStringLiteral("Main_Form");
    ctx_.focus.FocusHelpId = kMainWindowHelpId;
  }
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowNoState) {
    Form_Resize();
  }
}

// ---------------------------------------------------------------------------
// The settings window
// ---------------------------------------------------------------------------

void F_main::openOptions(F_options::Page page) {
  if (!options_) {
    return;
  }
  // Opened by a command: the page puts the focus on its first control, which
  // the window's activation then leaves where it is.
  options_->showPage(page);
  options_->show();
  // Brought back from the task bar, and out of a maximised state.
  options_->setWindowState(options_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  options_->raise();
  options_->activateWindow();
}

void F_main::rebuildOptionsPage() {
  if (options_) {
    options_->Update_Option_Form_elements();
  }
}

void F_main::refreshToolsPage() {
  if (tools_) {
    tools_->Update_Tools_Form_elements(false);
  }
}

// A page the other windows keep open for one of these channels shows the
// record as it is now before the user can click on it again.
void F_main::followChannelChanges(int first, int last) {
  if (options_) {
    options_->followChannels(first, last);
  }
  if (tools_) {
    tools_->followChannels(first, last);
  }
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
  const PasteCase pasteCase = pasteObject(ctx_.project, clipboard_, cur);
  if (pasteCase == PasteCase::Refused) {
    ctx_.dialogs.Beep();
    return;
  }
  ctx_.project.Modified = true;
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
  followChannelChanges(cur, std::min(cur + 2, kChannels - 1));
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
  if (setMatrixGroup(ctx_.project, curChannel(), ctx_.project.CurMatrixGroup, state)) {
    ctx_.project.Modified = true;
  }
  // The settings window's matrix shows the new bits (and the cursor on cell 0).
  if (options_) {
    ChannelPage* page = options_->channelPage();
    if (page != nullptr && page->channel() == curChannel()) {
      page->Update_Master_Matrix(typeOfSelection());
    }
  }
}

void F_main::popupMasterMenu(int ch, const QPoint& at, bool offItem) {
  if (ch != curChannel()) {
    SelectChannel(ch);
  }
  M_gruppeOff->setVisible(offItem);
  M_master->popup(at);
}

// ---------------------------------------------------------------------------
// Ending the program
// ---------------------------------------------------------------------------

void F_main::closeEvent(QCloseEvent* event) {
  if (ending_) {
    event->accept();
    return;
  }
  // The transfer ends first, by itself or by Stop (see the transfer lock).
  if (projectLocked()) {
    ctx_.dialogs.Beep();
    event->ignore();
    return;
  }
  if (!Form_QueryUnload()) {
    event->ignore();
    return;
  }
  event->accept();
  Form_Unload();
}

bool F_main::Form_QueryUnload() { return Afslutprogram(); }

void F_main::Form_Unload() { endProgram(); }

void F_main::M_File_Exit_Click() {
  if (Afslutprogram()) {
    endProgram();
  }
}

void F_main::endWithoutQuestions() {
  if (!ending_) {
    endProgram();
  }
}

void F_main::endProgram() {
  ending_ = true;
  if (options_) {
    options_->close();
  }
  if (tools_) {
    tools_->close();
  }
  hide();
  emit closed();
}

QSize F_main::normalSize() { return {twips(kWidthTwips), twips(kHeightTwips)}; }

void F_main::Form_Resize() {
  if (windowState() != Qt::WindowNoState) {
    return;  // minimised, maximised or full screen: the window manager's size
  }
  resize(normalSize());
  move(0, 0);
}

void F_main::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A normal window dragged to another size goes back to its own. Checked
  // once the events already queued have run: a window manager may send the
  // maximised size before it tells the new state.
  if (windowState() == Qt::WindowNoState && size() != normalSize()) {
    QTimer::singleShot(0, this, [this] { Form_Resize(); });
  }
}

}  // namespace hvx
