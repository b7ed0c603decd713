#include "tools/F_Tools.h"

#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "texts/Language.h"
#include "tools/FirmwarePage.h"
#include "tools/HolidayPage.h"
#include "tools/LinksPage.h"
#include "tools/LogicPage.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"
#include "widgets/WindowShowing.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace hvx {

// A box that has the focus leaves it now, while its leave rule can still
// store what was typed; left to QWidget's destructor, it would run on a
// window whose members are already gone.
F_Tools::~F_Tools() {
  if (QWidget* focused = focusWidget()) {
    focused->clearFocus();
  }
}

F_Tools::F_Tools(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(context) {
  setObjectName(QStringLiteral("F_Tools"));
  setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
  // A place of its own: left where the system puts a new window, it would
  // lie over the main window where no window manager places it.
  move(twips(kLeftTwips), twips(kTopTwips));
  Frame_Holiday_Setup = makePage(QStringLiteral("Frame_Holiday_Setup"));
  Frame_Logic_Setup = makePage(QStringLiteral("Frame_Logic_Setup"));
  F_Firmware = makePage(QStringLiteral("F_Firmware"));
  F_Ch_Links = makePage(QStringLiteral("F_Ch_Links"));
  auto* firmwareLayout = new QVBoxLayout(F_Firmware);
  firmwareLayout->setContentsMargins(0, 0, 0, 0);
  firmware_ = new FirmwarePage(ctx_, F_Firmware);
  firmwareLayout->addWidget(firmware_);
  connect(firmware_, &FirmwarePage::leaveRequested, this, &QWidget::hide);
  connect(firmware_, &FirmwarePage::transferRunningChanged, this, &F_Tools::firmwareTransferRunning);
  connect(firmware_, &FirmwarePage::transferDeviceChanged, this, &F_Tools::firmwareTransferDevice);
  auto fill = [](QFrame* frame, QWidget* page) {
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
  };
  links_ = new LinksPage(ctx_, F_Ch_Links);
  fill(F_Ch_Links, links_);
  holiday_ = new HolidayPage(ctx_, Frame_Holiday_Setup);
  fill(Frame_Holiday_Setup, holiday_);
  logic_ = new LogicPage(ctx_, Frame_Logic_Setup);
  fill(Frame_Logic_Setup, logic_);
  connect(logic_, &LogicPage::mainWindowFocusRequested, this, &F_Tools::mainWindowFocusRequested);
  // The links page shows its channel's record as any window changes it
  // (the basic option decides whether the page may add links). Connected
  // here, once: the window follows the project, whoever edits it.
  connect(&ctx_.editor, &ProjectEditor::channelChanged, this, [this](int ch) { followChannels(ch, ch); });
  connect(&ctx_.editor, &ProjectEditor::channelsChanged, this, &F_Tools::followChannels);
  connect(&ctx_.editor, &ProjectEditor::projectReplaced, this, &F_Tools::refreshPage);
  connect(&ctx_.editor, &ProjectEditor::languageChanged, this, &F_Tools::refreshPage);
  // F1 anywhere in the window shows the help of the control that had the focus last.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this,
          [this] { ctx_.focus.showHelp(this, ctx_.dialogs, ctx_.program); });
}

void F_Tools::update_Links(int n) { links_->update_Links(n); }
void F_Tools::UpdateCalender() { holiday_->UpdateCalender(); }
void F_Tools::killKalset(int z) { holiday_->killKalset(z); }
void F_Tools::WakeKalset(int z) { holiday_->WakeKalset(z); }
void F_Tools::Update_Logic_block() { logic_->Update_Logic_block(); }

// ---------------------------------------------------------------------------
// What the other windows ask
// ---------------------------------------------------------------------------

void F_Tools::openFromMenu(Page page) {
  showWindow(this);
  // Opened by a command: the logic page's first output box takes the focus;
  // its activation alone no longer places it.
  showPage(page);
  restoreIfMinimised(this);
  // The window opened by the command takes the keyboard, or the keys typed
  // next would act on the grid. Without a window manager nothing else would
  // activate it; Qt activates a window not yet mapped once it is.
  activateWindow();
}

void F_Tools::openFirmwarePage(const QPoint& at) {
  selectPage(Page::Firmware);
  restoreIfMinimised(this);
  move(at);
  showAndActivate(this);
}

void F_Tools::openChannelLinks() {
  show();
  showPage(Page::Links);
  if (isMinimized()) {
    showNormal();
  }
  raise();
  activateWindow();
}

void F_Tools::refreshPage() { Update_Tools_Form_elements(false); }

void F_Tools::lockPages(bool locked) {
  logic_->setEnabled(!locked);
  holiday_->setEnabled(!locked);
  links_->setEnabled(!locked);
}

void F_Tools::finishEntry() { leaveAndComeBack(this); }

QFrame* F_Tools::makePage(const QString& name) {
  auto* page = new QFrame(this);  // owned by the window
  page->setObjectName(name);
  page->setGeometry(twips(120), twips(120), twips(4935), twips(7335));
  page->hide();
  return page;
}

void F_Tools::showFrame(QFrame* page) {
  page->raise();
  page->show();
}

void F_Tools::hidePages() {
  Frame_Holiday_Setup->hide();
  Frame_Logic_Setup->hide();
  F_Firmware->hide();
  F_Ch_Links->hide();
}

FocusKeeper::Mode F_Tools::keeperMode(bool doSetFocus, int ch) const {
  if (doSetFocus) {
    return FocusKeeper::Mode::PlacedByBuild;
  }
  const bool samePage = page_ == builtPage_ && (page_ != Page::Links || ch == links_->builtChannel());
  return samePage ? FocusKeeper::Mode::SamePage : FocusKeeper::Mode::NewPage;
}

struct F_Tools::PageRow {
  Page page;
  const char* tag;
  void (*build)(F_Tools& window, int ch, bool doSetFocus);
};

const F_Tools::PageRow& F_Tools::pageRow(Page page) {
  // One row per page, in the order of Page: a new page adds its row here.
  static constexpr std::array<PageRow, kPages> kRows = {{
      {Page::Firmware, "ktfirm", [](F_Tools& w, int, bool) { w.buildFirmwarePage(); }},
      {Page::Logic, "logic", [](F_Tools& w, int, bool doSetFocus) { w.buildLogicPage(doSetFocus); }},
      {Page::Holiday, "Holiday", [](F_Tools& w, int, bool) { w.buildHolidayPage(); }},
      {Page::Links, "ExtRef", [](F_Tools& w, int ch, bool doSetFocus) { w.buildLinksPage(ch, doSetFocus); }},
  }};
  // One row a page (the array's size), each after the one before: row i is page i.
  static_assert(
      std::ranges::adjacent_find(kRows, std::ranges::greater_equal{}, &PageRow::page) == kRows.end(),
      "the page table follows the order of Page");
  return kRows[static_cast<std::size_t>(page)];
}

QString F_Tools::pageTag(Page page) { return QString::fromLatin1(pageRow(page).tag); }

void F_Tools::showPage(Page page) {
  selectPage(page);
  Update_Tools_Form_elements(true);
}

void F_Tools::selectPage(Page page) { page_ = page; }

void F_Tools::Update_Tools_Form_elements(bool doSetFocus) {
  // The focused box hands the focus to the window while its page is hidden
  // and shown again, and takes it back unless the page places it itself;
  // filling the same page again, it never notices.
  const FocusKeeper keeper(this, keeperMode(doSetFocus, ctx_.project.CurChannel));
  builtPage_ = page_;
  hidePages();
  if (page_) {
    pageRow(*page_).build(*this, ctx_.project.CurChannel, doSetFocus);
  }
}

void F_Tools::buildFirmwarePage() {
  setWindowTitle(ctx_.program.text(kTextFirmwareUpdate));
  showFrame(F_Firmware);
  firmware_->build();
  emit firmwarePageRequested();
}

void F_Tools::buildLogicPage(bool doSetFocus) {
  setWindowTitle(ctx_.program.text(kTextLogicBlocks));
  logic_->Update_Logic_block();
  showFrame(Frame_Logic_Setup);
  if (doSetFocus) {
    logic_->focusFirstBox();
  }
}

void F_Tools::buildHolidayPage() {
  setWindowTitle(ctx_.program.text(kTextHolidays));
  showFrame(Frame_Holiday_Setup);
  holiday_->UpdateCalender();
}

void F_Tools::buildLinksPage(int ch, bool doSetFocus) {
  showFrame(F_Ch_Links);
  const LinksPage::Frame frame = links_->build(ch, doSetFocus);
  setWindowTitle(frame.windowCaption);
  F_Ch_Links->setEnabled(frame.enabled);
}

void F_Tools::followChannels(int first, int last) {
  if (page_ != Page::Links || !isVisible()) {
    return;
  }
  // The page shows a pair head's partner too.
  const int ch = links_->builtChannel();
  if (ch + 1 >= first && ch <= last) {
    const FocusKeeper keeper(this, FocusKeeper::Mode::NewPage);
    hidePages();
    buildLinksPage(ch, false);
  }
}

void F_Tools::followSelection() {
  // Hidden too: the page comes back with the channel the user chose last.
  if (page_ == Page::Links && links_->builtChannel() != ctx_.project.CurChannel) {
    Update_Tools_Form_elements(false);
  }
}

void F_Tools::setDeviceLink(DeviceLink* link) { firmware_->setDeviceLink(link); }

void F_Tools::setVisible(bool visible) {
  const bool coming = visible && !isVisible();
  if (coming) {
    keepOnScreen();
  }
  QWidget::setVisible(visible);
  if (coming) {
    keepOnScreen();  // once more with its frame, which is known now
  }
}

// A screen too small for the three windows side by side takes the window in
// from its right (or lower) edge: no part of it, its title included, lies
// off the screen, where nothing could bring it back without a window manager.
void F_Tools::keepOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) {
    return;
  }
  const QRect area = screen->availableGeometry();
  QRect place = frameGeometry();
  place.moveRight(std::min(place.right(), area.right()));
  place.moveBottom(std::min(place.bottom(), area.bottom()));
  place.moveLeft(std::max(place.left(), area.left()));
  place.moveTop(std::max(place.top(), area.top()));
  if (place.topLeft() != frameGeometry().topLeft()) {
    move(place.topLeft());
  }
}

void F_Tools::closeEvent(QCloseEvent* event) {
  firmware_->windowClosing();
  QWidget::closeEvent(event);
}

bool F_Tools::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && isAltGrCharacter(*static_cast<QKeyEvent*>(event))) {
    // A character typed with AltGr stays text even where a hot key of the
    // main window has its letter.
    event->accept();
    return true;
  }
  // Back from the window's own help box nothing changed meanwhile: the page
  // is not rebuilt, and the box goes on with what was being typed.
  if (event->type() == QEvent::WindowActivate && !ctx_.focus.comesBackFromHelp(this)) {
    // Qt would give the focus to the page's first control when the window
    // has none to give back; the window keeps it until a click or Tab.
    keepActivationFocusOffControls(this);
    // Coming forward is no command: the focus stays where the user's click
    // put it.
    Update_Tools_Form_elements(false);
  }
  return QWidget::event(event);
}

}  // namespace hvx
