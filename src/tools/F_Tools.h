#pragma once

#include "context/AppContext.h"
#include "widgets/FocusText.h"

#include <QWidget>

#include <QPoint>

#include <array>
#include <optional>

class QCloseEvent;
class QFrame;

namespace hvx {

class DeviceLink;
class FirmwarePage;
class HolidayPage;
class LinksPage;
class LogicPage;

// The tools window's page frames by their design names; tests reach them
// through F_Tools::widgets().
struct F_ToolsWidgets {
  QFrame* Frame_Holiday_Setup = nullptr;
  QFrame* Frame_Logic_Setup = nullptr;
  QFrame* F_Firmware = nullptr;
  QFrame* F_Ch_Links = nullptr;
};

// The tools window: four unrelated editors, one visible at a time, chosen by
// the opener before it shows the window (showPage, selectPage): firmware,
// logic blocks, holiday calendar, links of the current channel. Each
// activation rebuilds the page from the tables.
class F_Tools : public QWidget, private F_ToolsWidgets {
  Q_OBJECT

 public:
  explicit F_Tools(AppContext& context, QWidget* parent = nullptr);
  ~F_Tools() override;

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const F_ToolsWidgets& widgets() const { return *this; }

  static constexpr int kWidthTwips = 5280;
  static constexpr int kHeightTwips = 8000;
  // Its first place: beside the settings window (4500 twips from the left,
  // 5280 wide), which stands beside the main window, so that the three can
  // be seen side by side and none covers another.
  static constexpr int kLeftTwips = 4500 + 5280;
  static constexpr int kTopTwips = 0;

  // The pages. Each has its row in the page table (F_Tools.cpp): its Tag and
  // its builder. Links stays last.
  enum class Page { Firmware, Logic, Holiday, Links };
  Q_ENUM(Page)
  static constexpr int kPages = static_cast<int>(Page::Links) + 1;

  // The page's Tag, the mode word it is known by: "ktfirm", "logic",
  // "Holiday", "ExtRef".
  static QString pageTag(Page page);

  // Chooses `page` and builds it, as a command opens it (doSetFocus).
  void showPage(Page page);
  // Chooses the page the next build shows without building it: the window's
  // activation builds it.
  void selectPage(Page page);
  // The page chosen; none before the first choice, and then no page shows.
  std::optional<Page> page() const { return page_; }

  // Hides every page and rebuilds the one chosen. With doSetFocus (a page
  // opened by a command) the logic and links pages put the focus into their
  // first box; without, the focus stays where it is, or with the window
  // itself when the control that had it is gone.
  void Update_Tools_Form_elements(bool doSetFocus);

  // Another window changed the records of channels first..last: the links
  // page open for one of them (or for its partner) is built afresh at once,
  // for its own channel, keeping the focus.
  void followChannels(int first, int last);

  // The main window's selection moved (a tile clicked included): the links
  // page, shown or chosen, built for another channel is built for the
  // selected one at once, keeping the focus, the window left inactive.
  void followSelection();

  // The pages' public methods, kept on the window where the other windows
  // look for them.
  void update_Links(int n);
  void UpdateCalender();
  void killKalset(int z);
  void WakeKalset(int z);
  void Update_Logic_block();

  // --- What the main and settings windows ask of this one (connectWindows)
  // A menu entry of the main window opens `page` with the keyboard (the
  // logic page's first output box). For the firmware page see below.
  void openFromMenu(Page page);
  // The firmware page, opened at `at` (the settings window's place, shown or
  // not); the page builds itself when the window is activated.
  void openFirmwarePage(const QPoint& at);
  // The settings window's Ext.Ref. button: the window comes to the front with
  // the keyboard on the links of the current channel, also when it was open
  // behind the others, so that the net is typed at once.
  void openChannelLinks();
  // An open page shows what another window changed: the page is rebuilt,
  // keeping the focus.
  void refreshPage();
  // While the project is locked (a transfer runs) the editing pages stay
  // locked; the firmware page stays live, its exit button stops a download.
  void lockPages(bool locked);
  // A command of the main window is about to run: a box of this window that
  // has the keyboard is left and taken back, so that its leave rules store
  // (or refuse) what it shows.
  void finishEntry();

  // The pages inside their frames.
  FirmwarePage* firmwarePage() const { return firmware_; }
  LinksPage* linksPage() const { return links_; }
  HolidayPage* holidayPage() const { return holiday_; }
  LogicPage* logicPage() const { return logic_; }
  // The link whose controller the firmware page shows and programs.
  void setDeviceLink(DeviceLink* link);

 signals:
  // The firmware page has just been built and shown.
  void firmwarePageRequested();

  // What the pages ask of the other windows; start-up connects these
  // (connectWindows), and an unconnected request does nothing.
  // The keyboard goes back to the main window (Shift+Enter on the logic page).
  void mainWindowFocusRequested();
  // A firmware download or the programming started (true) or ended, on any
  // way out (false): the other windows take no input meanwhile, and the main
  // window shows the download's progress.
  void firmwareTransferRunning(bool running);
  // The device behind a forwarding controller that takes the download
  // ("Writing to device 7"); an empty text when none.
  void firmwareTransferDevice(const QString& caption);

 protected:
  bool event(QEvent* event) override;
  // The close box leaves the firmware page as its exit button does: a
  // download stops and the other windows are enabled again.
  void closeEvent(QCloseEvent* event) override;
  // A window shown comes up wholly on its screen.
  void setVisible(bool visible) override;

 private:
  QFrame* makePage(const QString& name);
  void showFrame(QFrame* page);
  void hidePages();
  void buildFirmwarePage();
  void buildLogicPage(bool doSetFocus);
  void buildHolidayPage();
  void buildLinksPage(int ch, bool doSetFocus);
  // How a build keeps the focus: a command places it, the same page filled
  // again keeps it unnoticed, another page takes it back where it can.
  FocusKeeper::Mode keeperMode(bool doSetFocus, int ch) const;
  void keepOnScreen();

  // A row of the page table (F_Tools.cpp).
  struct PageRow;
  static const PageRow& pageRow(Page page);

  AppContext& ctx_;
  std::optional<Page> page_;
  FirmwarePage* firmware_ = nullptr;  // owned by F_Firmware
  LinksPage* links_ = nullptr;        // owned by F_Ch_Links
  HolidayPage* holiday_ = nullptr;    // owned by Frame_Holiday_Setup
  LogicPage* logic_ = nullptr;        // owned by Frame_Logic_Setup
  std::optional<Page> builtPage_;     // the page built last
};

}  // namespace hvx
