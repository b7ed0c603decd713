// The main window itself: how it is built (the grid, the menus and popups,
// their hot keys), the window events it handles, what it asks of the other
// windows and they of it, and the end of the program. What the window shows
// is drawn in F_mainDrawing.cpp; its commands are in F_mainGrid.cpp (the
// tiles) and F_mainCommands.cpp (the menus); the serial side is in
// F_mainLink.cpp, F_mainLock.cpp and F_mainPrint.cpp.

#include "main_window/F_main.h"

#include "main_window/ProjectCommandRules.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextEdit>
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
// paste, undo), a locked entry box too: its ShortcutOverride wins over any
// shortcut (see eventFilter).
void setHotKeys(QAction* action, const QList<QKeySequence>& keys) {
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::ApplicationShortcut);
}

// A box the user types text into, of any kind, locked or not.
bool isTextBox(const QObject* object) {
  return qobject_cast<const QLineEdit*>(object) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
         qobject_cast<const QTextEdit*>(object) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(object) != nullptr;
}

QAction* namedAction(QMenu* menu, const char* name) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QLatin1String(name));
  return action;
}

}  // namespace

// ---------------------------------------------------------------------------
// Building the window
// ---------------------------------------------------------------------------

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
  followProjectEdits();
  Update_Form_Elements();
}

// The window shows what any window changed in the project, as the editor
// announces it. Connected here, once, rather than in the wiring: the window
// follows the project, not another window, and so does a main window tested
// alone. Start-up builds this window first, so it redraws before the other
// two follow the same announcement.
void F_main::followProjectEdits() {
  ProjectEditor& editor = ctx_.editor;
  connect(&editor, &ProjectEditor::channelChanged, this, &F_main::RefreshTile);
  connect(&editor, &ProjectEditor::channelsChanged, this, [this](int first, int last) {
    for (int ch = std::max(first, 0); ch <= last && ch < kChannels; ++ch) {
      refreshTileWithoutSelectionCommands(ch);
    }
    refreshSelectionCommands();
  });
  // A reservation claims or gives back channels, and the radio modem's
  // function changes the menus.
  connect(&editor, &ProjectEditor::controllerSettingsChanged, this, &F_main::Update_Form_Elements);
  connect(&editor, &ProjectEditor::projectReplaced, this, &F_main::Update_Form_Elements);
  connect(&editor, &ProjectEditor::languageChanged, this, &F_main::Update_Form_Elements);
}

F_main::~F_main() {
  if (qApp != nullptr) {
    qApp->removeEventFilter(this);
  }
}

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

// ---------------------------------------------------------------------------
// Commands act on what the user sees
// ---------------------------------------------------------------------------

void F_main::finishEntriesBeforeCommands() {
  // A hot key reaches its action as a shortcut event, from whichever window
  // has the keyboard (seen by applicationKeyFilter, which start-up installs
  // on the application); a menu of the menu bar shows before its entries run.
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
  emit commandStarting();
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
  if (isTextEditingKey(event)) {
    return false;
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
      if (isTextBox(watched) && isTextEditingKey(*static_cast<QKeyEvent*>(event))) {
        // Overridden: the box edits with the key, whatever hot key has its
        // letter (Ctrl+A is Save As in English), whether it may change its
        // text or not.
        event->accept();
        return true;
      }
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

// ---------------------------------------------------------------------------
// The other windows
// ---------------------------------------------------------------------------

void F_main::openOptions(F_options::Page page, const QString& control) {
  emit settingsWindowRequested(page, control);
}

void F_main::takeKeyboard() {
  if (isMinimized()) {
    showNormal();
  }
  if (!isEnabled()) {
    return;  // a firmware download holds the window
  }
  raise();
  activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
}

void F_main::settingsWindowClosed() {
  setEnabled(true);
  takeKeyboard();
}

// ---------------------------------------------------------------------------
// Window life and the end of the program
// ---------------------------------------------------------------------------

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

void F_main::endWithoutQuestions() {
  if (!ending_) {
    endProgram();
  }
}

void F_main::endProgram() {
  ending_ = true;
  emit ending();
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
