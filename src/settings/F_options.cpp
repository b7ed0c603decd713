#include "settings/F_options.h"

#include "link/DeviceLink.h"
#include "link/LiveDisplay.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "platform/Pictures.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "settings/Bindings.h"
#include "settings/ChannelPage.h"
#include "settings/controller/MainPages.h"
#include "texts/Language.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"
#include "widgets/WindowShowing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace hvx {
namespace {

constexpr int kTimer1Interval = 1000;

// The live-status lines below the page frames (the frames end at 7455).
constexpr std::array<QRect, 3> kGenInfoTwips = {{
    {120, 7470, 2460, 240},
    {2640, 7470, 2520, 240},
    {120, 7725, 5040, 240},
}};

}  // namespace

F_options::F_options(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(context) {
  setObjectName(QStringLiteral("F_options"));
  setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
  move(twips(kLeftTwips), twips(kTopTwips));

  // The twenty page frames, in the order every build hides them.
  Frame_Comm[0] = makePageFrame("Frame_Comm");
  Frame_RollerBlind_Setup = makePageFrame("Frame_RollerBlind_Setup");
  Frame_RollMaster[0] = makePageFrame("Frame_RollMaster");
  Frame_advanced = makePageFrame("Frame_advanced");
  Frame_MasterFunction = makePageFrame("Frame_MasterFunction");
  Frame_Timer[0] = makePageFrame("Frame_Timer");
  Frame_RealTime_Setup = makePageFrame("Frame_RealTime_Setup");
  Frame_RoegAlarm_Setup = makePageFrame("Frame_RoegAlarm_Setup");
  Frame_ISAalarm_Setup = makePageFrame("Frame_ISAalarm_Setup");
  Frame_BasicChtype = makePageFrame("Frame_BasicChtype");
  Frame_Intruder[0] = makePageFrame("Frame_Intruder");
  Frame_Vantrel[0] = makePageFrame("Frame_Vantrel");
  Frame_VandAlarm_Setup = makePageFrame("Frame_VandAlarm_Setup");
  Frame_Main_Setup = makePageFrame("Frame_Main_Setup");
  Frame_Welcome = makePageFrame("Frame_Welcome");
  F_beskrivelse = makePageFrame("F_beskrivelse");
  Frame_CombiSiren_Setup = makePageFrame("Frame_CombiSiren_Setup");
  Frame_SelectLanguage = makePageFrame("Frame_SelectLanguage", kLanguageFrameHeightTwips);
  Frame_Motion[0] = makePageFrame("Frame_Motion");
  Frame_SMS[0] = makePageFrame("Frame_SMS");
  pageFrames_ = {Frame_Comm[0],          Frame_RollerBlind_Setup, Frame_RollMaster[0],  Frame_advanced,
                 Frame_MasterFunction,   Frame_Timer[0],          Frame_RealTime_Setup, Frame_RoegAlarm_Setup,
                 Frame_ISAalarm_Setup,   Frame_BasicChtype,       Frame_Intruder[0],    Frame_Vantrel[0],
                 Frame_VandAlarm_Setup,  Frame_Main_Setup,        Frame_Welcome,        F_beskrivelse,
                 Frame_CombiSiren_Setup, Frame_SelectLanguage,    Frame_Motion[0],      Frame_SMS[0]};
  makeLiveLines();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(kTimer1Interval);
  connect(Timer1, &QTimer::timeout, this, &F_options::Timer1_Timer);

  // The window follows what the other windows change in the project, as the
  // project's editor announces it; connected here, once, because it follows
  // the project rather than any window. Its own pages' edits of a channel
  // (channelChanged) need no build: the page shows them already.
  connect(&ctx_.editor, &ProjectEditor::channelsChanged, this, &F_options::followChannels);
  connect(&ctx_.editor, &ProjectEditor::projectReplaced, this, &F_options::showProject);
  connect(&ctx_.editor, &ProjectEditor::languageChanged, this, &F_options::followLanguage);
  connect(&ctx_.editor, &ProjectEditor::masterGroupChanged, this, &F_options::showMatrixGroups);

  showPage(Page::About);
}

F_options::~F_options() {
  if (qApp != nullptr) {
    qApp->removeEventFilter(this);
  }
  // A box that has the focus leaves it now, while its leave rule can still
  // store what was typed and ask the other windows through this window's
  // requests; left to QWidget's destructor, it would run on a window whose
  // members are already gone.
  if (QWidget* focused = focusWidget()) {
    focused->clearFocus();
  }
}

QGroupBox* F_options::makePageFrame(const char* name, int heightTwips) {
  auto* frame = new QGroupBox(this);  // owned by the window
  frame->setObjectName(QString::fromUtf8(name));
  frame->setGeometry(twips(kFrameLeftTwips), twips(kFrameTopTwips), twips(kFrameWidthTwips),
                     twips(heightTwips));
  frame->hide();
  return frame;
}

void F_options::makeLiveLines() {
  for (std::size_t i = 0; i < Label_GenInfo.size(); ++i) {
    auto* label = new QLabel(liveUnknownText(), this);
    label->setObjectName(QStringLiteral("Label_GenInfo_%1").arg(i));
    const QRect& r = kGenInfoTwips[i];
    label->setGeometry(twips(r.left()), twips(r.top()), twips(r.width()), twips(r.height()));
    Label_GenInfo[i] = label;
  }
}

bool F_options::focusPageControl(const QString& name) {
  BindingTable* table = pageTable(page_);
  QWidget* control = table != nullptr ? table->widget(name) : nullptr;
  if (control == nullptr) {
    return false;
  }
  raise();
  activateWindow();
  control->setFocus(Qt::OtherFocusReason);
  return true;
}

// ---------------------------------------------------------------------------
// The page dispatch
// ---------------------------------------------------------------------------

struct F_options::PageRow {
  Page page;
  const char* tag;
  void (*build)(F_options& window, int ch, PageFocus focus);
  BindingTable* F_options::*table;  // made by the page's first build
};

const F_options::PageRow& F_options::pageRow(Page page) {
  // One row per page, in the order of Page: a new page adds its row here.
  static constexpr std::array<PageRow, kPages> kRows = {{
      {Page::About, "omkring", [](F_options& w, int, PageFocus) { w.buildAboutPage(); },
       &F_options::aboutTable_},
      {Page::MainSetup, "mainsetup", [](F_options& w, int, PageFocus) { w.buildMainSetupPage(); },
       &F_options::mainSetupTable_},
      {Page::Advanced, "advanced", [](F_options& w, int, PageFocus) { w.buildAdvancedPage(); },
       &F_options::advancedTable_},
      {Page::ComSetup, "ComSetup", [](F_options& w, int, PageFocus) { w.buildComSetupPage(); },
       &F_options::comSetupTable_},
      {Page::Language, "setlanguage", [](F_options& w, int, PageFocus focus) { w.buildLanguagePage(focus); },
       &F_options::languageTable_},
      {Page::Sms, "SMS_Setup", [](F_options& w, int, PageFocus) { w.buildSmsPage(); }, &F_options::smsTable_},
      {Page::Channel, "", [](F_options& w, int ch, PageFocus focus) { w.buildChannelPage(ch, focus); },
       &F_options::channelTable_},
  }};
  // One row a page (the array's size), each after the one before: row i is page i.
  static_assert(
      std::ranges::adjacent_find(kRows, std::ranges::greater_equal{}, &PageRow::page) == kRows.end(),
      "the page table follows the order of Page");
  return kRows[static_cast<std::size_t>(page)];
}

QString F_options::pageTag(Page page) { return QString::fromLatin1(pageRow(page).tag); }

BindingTable* F_options::pageTable(Page page) const { return this->*pageRow(page).table; }

void F_options::showPage(Page page) {
  selectPage(page);
  Update_Option_Form_elements(PageFocus::First);
}

void F_options::selectPage(Page page) { page_ = page; }

void F_options::Update_Option_Form_elements(PageFocus focus) { buildPage(ctx_.project.CurChannel, focus); }

void F_options::followChannels(int first, int last) {
  if (channelPage_ == nullptr || page_ != Page::Channel || !isVisible()) {
    return;
  }
  const int ch = channelPage_->channel();
  if (ch >= first && ch <= last) {
    buildPage(ch, PageFocus::Follow);
  }
}

void F_options::followSelection() {
  if (channelPage_ != nullptr && page_ == Page::Channel && isVisible() &&
      channelPage_->channel() != ctx_.project.CurChannel) {
    Update_Option_Form_elements(PageFocus::Follow);
  }
}

bool F_options::showsPage(int ch) const {
  BindingTable* table = pageTable(page_);
  if (table == nullptr || table != builtTable_) {
    return false;
  }
  return table != channelTable_ || channelPage_->showsChannel(ch);
}

void F_options::buildPage(int ch, PageFocus focus) {
  // The focused control hands the focus to the window while its frame is
  // hidden and shown again, and takes it back when it is still on the page;
  // filling the same page again, it never notices.
  FocusKeeper::Mode mode = FocusKeeper::Mode::PlacedByBuild;
  if (focus != PageFocus::First) {
    mode = showsPage(ch) ? FocusKeeper::Mode::SamePage : FocusKeeper::Mode::NewPage;
  }
  const FocusKeeper keeper(this, mode);
  for (QGroupBox* frame : pageFrames_) {
    frame->hide();
  }
  // A missing or unreadable picture keeps the icon the window has.
  const QIcon icon = loadIcon(programPath(ctx_.programFolder, QStringLiteral("oem/user.oem")));
  if (!icon.isNull()) {
    setWindowIcon(icon);
  }
  const Page page = page_;
  pageRow(page).build(*this, ch, focus);
  builtTable_ = pageTable(page);
  emit pageBuilt(page);
}

void F_options::finishPage(QGroupBox* frame) {
  frame->setTitle(QString());
  frame->move(twips(kFrameLeftTwips), twips(kFrameTopTwips));
  frame->show();
}

// ---------------------------------------------------------------------------
// Window life
// ---------------------------------------------------------------------------

void F_options::setMainWindow(QWidget* mainWindow) { main_ = mainWindow; }

bool F_options::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      if (ctx_.focus.comesBackFromHelp(this)) {
        // Back from the window's own help box: nothing changed meanwhile,
        // and the box goes on with what was being typed.
        break;
      }
      // Qt gives the focus to the page's first control when the window has
      // none to give back: a list then, whose wheel and keys the user never
      // chose. The window keeps it itself until a click or Tab.
      keepActivationFocusOffControls(this);
      Form_Activate();
      break;
    case QEvent::WindowDeactivate: Form_Deactivate(); break;
    default: break;
  }
  return QWidget::event(event);
}

namespace {

// Runs `then` (in `context`'s thread, and only while `context` lives) once
// `widget` is hidden; the watcher goes with the widget.
class HideWatcher : public QObject {
 public:
  HideWatcher(QWidget* widget, QObject* context, std::function<void()> then)
      : QObject(widget), context_(context), then_(std::move(then)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && context_) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, context_, std::move(then_));
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QObject> context_;
  std::function<void()> then_;
};

void runWhenHidden(QWidget* widget, QObject* context, std::function<void()> then) {
  new HideWatcher(widget, context, std::move(then));  // owned by widget
}

}  // namespace

void F_options::Form_Activate() { scheduleRebuild(); }

// The rebuild runs once the activation's own events are done: a box that
// takes the focus as the window comes forward re-activates the window, and a
// build inside that handler would refill the box under the user's key.
void F_options::scheduleRebuild() {
  if (rebuildQueued_) {
    return;
  }
  rebuildQueued_ = true;
  QTimer::singleShot(0, this, &F_options::rebuildWhenNoListIsOpen);
}

void F_options::rebuildWhenNoListIsOpen() {
  // With a window manager, the click that brings the window forward has
  // already opened the list under it; the build hides and shows the page's
  // frames, which would close the list again. The page was kept up to date
  // with the other windows, so the build can wait for the user's choice.
  QWidget* popup = QApplication::activePopupWidget();
  if (popup != nullptr && popup->parentWidget() != nullptr && isAncestorOf(popup->parentWidget())) {
    runWhenHidden(popup, this, [this] { rebuildWhenNoListIsOpen(); });
    return;
  }
  rebuildQueued_ = false;
  // Coming forward is no command: the focus stays where the user's click
  // put it.
  Update_Option_Form_elements(PageFocus::Keep);
}

void F_options::Form_Deactivate() {
  if (!main_) {
    return;
  }
  const int ownTop = frameGeometry().top();
  const int mainTop = main_->frameGeometry().top();
  // In twips, as the windows were laid out: 33 pixels are 495, 34 are 510.
  if (std::abs(ownTop - mainTop) * 15 < kSnapTwips) {
    move(frameGeometry().left(), mainTop);
  }
}

void F_options::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (!event->isAccepted()) {
    return;
  }
  closedSinceShown_ = true;
  emit closed();
}

void F_options::setVisible(bool visible) {
  if (visible && closedSinceShown_ && !isVisible()) {
    // A closed window comes back as a newly loaded one: at its first place.
    closedSinceShown_ = false;
    move(twips(kLeftTwips), twips(kTopTwips));
  }
  QWidget::setVisible(visible);
}

void F_options::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!Timer1->isActive()) {
    Timer1->start();
  }
}

void F_options::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Timer1->stop();
}

void F_options::Timer1_Timer() {
  if (Command1 != nullptr) {
    Command1->setText(ctx_.program.text(kTextSetClock) + QLatin1Char('\n') +
                      GetTimeNow(ctx_.program, ctx_.clock()));
  }
}

// ---------------------------------------------------------------------------
// What the main window asks
// ---------------------------------------------------------------------------

void F_options::openFromMenu(Page page) {
  switch (page) {
    case Page::About:
      selectPage(page);
      restoreIfMinimised(this);
      showAndActivate(this);
      return;
    case Page::Sms:
      showWindow(this);
      showPage(page);
      setWindowState(Qt::WindowNoState);
      return;
    default:
      showWindow(this);
      showPage(page);
      restoreIfMinimised(this);
      return;
  }
}

void F_options::bringForward(Page page, const QString& control) {
  // Opened by a command: the page puts the focus on its first control, which
  // the window's activation then leaves where it is.
  showPage(page);
  show();
  // Brought back from the task bar, and out of a maximised state.
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  raise();
  activateWindow();
  if (!control.isEmpty()) {
    focusPageControl(control);
  }
}

void F_options::showProject(ProjectOrigin origin) {
  if (origin != ProjectOrigin::Device) {
    if (origin == ProjectOrigin::New) {
      setWindowState(Qt::WindowNoState);
    }
    showWindow(this);
  }
  showPage(Page::MainSetup);
}

void F_options::followLanguage() { Update_Option_Form_elements(PageFocus::Keep); }

void F_options::showMatrixGroups(int ch) {
  if (channelPage_ != nullptr && channelPage_->channel() == ch) {
    channelPage_->Update_Master_Matrix(ctx_.project.funcType(ch));
  }
}

void F_options::lockPages(bool locked) {
  // A disabled frame locks every control of every page in it, whatever the
  // page builders enable or disable inside, and hands each its own state
  // back when it is enabled again.
  for (QGroupBox* frame : pageFrames_) {
    frame->setEnabled(!locked);
  }
}

void F_options::finishEntry() { leaveAndComeBack(this); }

// ---------------------------------------------------------------------------
// Key preview
// ---------------------------------------------------------------------------

bool F_options::Form_KeyDown(int keyCode, int shiftMask) {
  if ((shiftMask & (shift::Alt | shift::Ctrl)) != 0) {
    // The main window's hot keys are application-wide shortcuts and have run
    // before a key gets here; every other combination is the focused
    // control's own (select all in a description, nothing in an entry box).
    return false;
  }
  if (keyCode == key::F1) {
    ctx_.focus.showHelp(this, ctx_.dialogs, ctx_.program);
    return true;
  }
  return false;
}

bool F_options::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (widget == nullptr || widget->window() != this) {
      return QWidget::eventFilter(watched, event);
    }
    if (type == QEvent::ShortcutOverride) {
      // A character typed with AltGr stays text even where a hot key has
      // its letter.
      if (isAltGrCharacter(*keyEvent)) {
        keyEvent->accept();
        return true;
      }
    } else if (!isModifierKey(keyEvent->key()) &&
               Form_KeyDown(classicKeyCode(*keyEvent), classicShiftMask(keyEvent->modifiers()))) {
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Live status
// ---------------------------------------------------------------------------

void F_options::setDeviceLink(DeviceLink* link) {
  if (link_) {
    disconnect(link_, nullptr, this, nullptr);
  }
  link_ = link;
  if (link == nullptr) {
    return;
  }
  connect(link, &DeviceLink::liveStatusChanged, this, &F_options::showLiveStatus);
  connect(link, &DeviceLink::statusReceived, this, &F_options::showStatusReply);
  connect(link, &DeviceLink::deviceLost, this, &F_options::showDeviceLost);
}

DeviceLink* F_options::deviceLink() const { return link_; }

void F_options::showLiveStatus() {
  if (!link_) {
    return;
  }
  const LiveChannelDisplay shown =
      liveChannelDisplay(ctx_.project, link_->status(), ctx_.project.CurChannel, ctx_.program);
  Label_GenInfo[0]->setText(shown.valueText);
  Label_GenInfo[1]->setText(shown.stateText);
}

void F_options::showStatusReply() {
  if (!link_) {
    return;
  }
  const LiveStatus& status = link_->status();
  // One line below the page: the modem's identity follows on the same line.
  QString text = statusFlagDisplay(status.DeviceFlags, status.ModemIdText, ctx_.program).modemText;
  Label_GenInfo[2]->setText(text.replace(QLatin1Char('\n'), QStringLiteral("  ")));
  lastDeviceFlags_ = status.DeviceFlags;
  deviceAnswering_ = true;
  showDeviceFlagsOnMainSetup();
}

void F_options::showDeviceLost() {
  for (QLabel* label : Label_GenInfo) {
    label->setText(liveUnknownText());
  }
  // The store-state boxes keep the enabling of the last reply.
  deviceAnswering_ = false;
  if (mainSetupPage_ != nullptr) {
    mainSetupPage_->showDeviceLost();
  }
}

}  // namespace hvx
