#pragma once

#include "context/AppContext.h"
#include "widgets/FocusText.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCloseEvent;
class QFrame;

namespace hvx {

class DeviceLink;
class FirmwarePage;
class HolidayPage;
class LinksPage;
class LogicPage;

// The tools window: four unrelated editors, one visible at a time, chosen by
// the opener before it shows the window (showPage, selectPage): firmware,
// logic blocks, holiday calendar, links of the current channel. Each
// activation rebuilds the page from the tables.
class F_Tools : public QWidget {
  Q_OBJECT

 public:
  explicit F_Tools(AppContext& context, QWidget* parent = nullptr);
  ~F_Tools() override;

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

  // The main window's selection moved: the links page shown for another
  // channel is built for the selected one at once, keeping the focus, the
  // window left inactive.
  void followSelection();

  // The pages' public methods, kept on the window where the other windows
  // look for them.
  void update_Links(int n);
  void UpdateCalender();
  void killKalset(int z);
  void WakeKalset(int z);
  void Update_Logic_block();

  // Seams to the main window, set by start-up: rebuild a tile's tooltip
  // (F_main::ImgTxt) and hand the keyboard back to the main window.
  void setTileRefresher(std::function<void(int channel)> refresh);
  void setMainWindowFocuser(std::function<void()> focus);

  QFrame* Frame_Holiday_Setup = nullptr;
  QFrame* Frame_Logic_Setup = nullptr;
  QFrame* F_Firmware = nullptr;
  QFrame* F_Ch_Links = nullptr;

  // The firmware page inside F_Firmware, with its seams to the main window.
  FirmwarePage* firmwarePage() const { return firmware_; }
  LinksPage* linksPage() const { return links_; }
  HolidayPage* holidayPage() const { return holiday_; }
  LogicPage* logicPage() const { return logic_; }
  // The link whose controller the firmware page shows and programs.
  void setDeviceLink(DeviceLink* link);

 signals:
  // The firmware page has just been built and shown.
  void firmwarePageRequested();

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
