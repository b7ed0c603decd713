#pragma once

#include "context/AppContext.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace hvx {

class AboutPage;
class AdvancedPage;
class BindingTable;
class ChannelPage;
class ComSetupPage;
class ControllerPage;
class DeviceLink;
class LanguagePage;
class MainSetupPage;
class SmsPage;

// The settings window's own controls by their design names: the page frames
// and what stands below them. The other windows ask for what they need
// through the window's methods; tests reach the controls through
// F_options::widgets().
struct F_optionsWidgets {
  // The page frames, in the order every build hides them. Control arrays
  // keep their design indexes: only element 0 of each is a page frame and
  // exists from the start; the other elements belong to their page, which
  // makes them.
  std::array<QGroupBox*, 3> Frame_Comm{};
  QGroupBox* Frame_RollerBlind_Setup = nullptr;
  std::array<QGroupBox*, 2> Frame_RollMaster{};
  QGroupBox* Frame_advanced = nullptr;
  QGroupBox* Frame_MasterFunction = nullptr;
  std::array<QGroupBox*, 1> Frame_Timer{};
  QGroupBox* Frame_RealTime_Setup = nullptr;
  QGroupBox* Frame_RoegAlarm_Setup = nullptr;
  QGroupBox* Frame_ISAalarm_Setup = nullptr;
  QGroupBox* Frame_BasicChtype = nullptr;
  std::array<QGroupBox*, 5> Frame_Intruder{};
  std::array<QGroupBox*, 5> Frame_Vantrel{};
  QGroupBox* Frame_VandAlarm_Setup = nullptr;
  QGroupBox* Frame_Main_Setup = nullptr;
  QGroupBox* Frame_Welcome = nullptr;
  QGroupBox* F_beskrivelse = nullptr;
  QGroupBox* Frame_CombiSiren_Setup = nullptr;
  QGroupBox* Frame_SelectLanguage = nullptr;
  std::array<QGroupBox*, 1> Frame_Motion{};
  std::array<QGroupBox*, 2> Frame_SMS{};

  // The live-status lines below every page: value, state, modem.
  std::array<QLabel*, 3> Label_GenInfo{};
  // The clock button of the main settings page (its page makes it); Timer1
  // writes the PC's time on it once a second while the window is shown.
  QPushButton* Command1 = nullptr;
  QTimer* Timer1 = nullptr;
};

// The settings window: one page at a time, chosen by showPage(): the about
// page, the controller-wide pages and the channel page of CurChannel. Every
// page is a frame of its own; each build hides all twenty and fills the one
// of the page chosen from the tables, with the controls' signals blocked, so
// a build stores nothing but its named repairs and never sets Modified.
//
// Each page's builder lives in a file of its own (F_options<Page>.cpp) with
// the page's rows and state; a page that needs members adds them in its own
// section below, and its row in the page table (F_options.cpp).
class F_options : public QWidget, private F_optionsWidgets {
  Q_OBJECT

 public:
  // Form_Load: placed at 4500, 0 (twips), 5280 x 8000, and the about page
  // built.
  explicit F_options(AppContext& context, QWidget* parent = nullptr);
  ~F_options() override;

  static constexpr int kLeftTwips = 4500;
  static constexpr int kTopTwips = 0;
  static constexpr int kWidthTwips = 5280;
  static constexpr int kHeightTwips = 8000;
  // Every page frame stands here; the language frame is shorter.
  static constexpr int kFrameLeftTwips = 120;
  static constexpr int kFrameTopTwips = 120;
  static constexpr int kFrameWidthTwips = 4935;
  static constexpr int kFrameHeightTwips = 7335;
  static constexpr int kLanguageFrameHeightTwips = 3015;
  // The window follows the main window's top when they are this close.
  static constexpr int kSnapTwips = 500;
  static constexpr int kPageFrames = 20;

  // The pages. Each has its row in the page table (F_options.cpp): its Tag,
  // its builder and its binding table. Channel stays last.
  enum class Page { About, MainSetup, Advanced, ComSetup, Language, Sms, Channel };
  Q_ENUM(Page)
  static constexpr int kPages = static_cast<int>(Page::Channel) + 1;

  // The page's Tag, the mode word it is known by: "omkring",
  // "mainsetup", "advanced", "ComSetup", "setlanguage", "SMS_Setup", and ""
  // for the channel page.
  static QString pageTag(Page page);

  // Where a build leaves the keyboard. A page opened by a command puts the
  // focus on its first control (the channel page: its family's); any other
  // build (the window's activation, a refresh asked by another window)
  // leaves it where it is, or with the window itself when that control is
  // gone, never on a control the user did not choose.
  //
  // Follow keeps the focus too, for a channel page that only goes with what
  // the main window does (the selection moved, a record changed there): it
  // shows the channel as stored and writes none of the repairs a page makes
  // when the user opens it, or comes to it (the window's activation). So
  // passing channels with the arrow keys changes no record.
  enum class PageFocus { First, Keep, Follow };

  // Chooses `page` and builds it, as a command opens it: the focus goes to
  // its first control.
  void showPage(Page page);
  // Chooses the page the next build shows without building it: the window's
  // activation builds it.
  void selectPage(Page page);
  Page page() const { return page_; }

  // Builds the page chosen. Safe to call from anywhere at any time; it runs
  // no handler.
  void Update_Option_Form_elements(PageFocus focus = PageFocus::First);

  // A command changed the records of channels first..last: a channel
  // page open for one of them is built afresh at once (for its own channel,
  // whatever the selection is now), keeping the focus and writing no repair.
  void followChannels(int first, int last);

  // The main window's selection moved: a channel page shown for another
  // channel is built for the selected one at once, so that a click on the
  // window acts on the page the user sees. The focus stays where it is, the
  // window is not activated and the channel's record is left as stored: its
  // repairs wait for the window's activation.
  void followSelection();

  // The main window, whose top the window lines up with when it is left
  // close to it (Form_Deactivate). May be null (tests, or a window gone).
  void setMainWindow(QWidget* mainWindow);

  // The link whose live status the Label_GenInfo lines show; null: none.
  void setDeviceLink(DeviceLink* link);
  DeviceLink* deviceLink() const;

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const F_optionsWidgets& widgets() const { return *this; }

  // Key preview (eventFilter): the window sees every key of its controls
  // before they do, the hot keys of its pages among them. Start-up installs
  // it on the application (connectWindows); until then the controls get
  // their keys alone.
  QObject* keyPreviewFilter() { return this; }
  // The page frames, in the order every build hides them.
  const std::array<QGroupBox*, kPageFrames>& pageFrames() const { return pageFrames_; }

  // The binding table of a page, once its builder made one (tests and the
  // layout check walk them).
  BindingTable* pageTable(Page page) const;

  // Brings the window forward with the focus on control `name` of the page
  // it shows (the main window's reserved tiles open the advanced page on
  // their list). False when the page has no such control.
  bool focusPageControl(const QString& name);

 signals:
  // A page was built.
  void pageBuilt(F_options::Page page);

  // What the pages ask of the main window and the tools window. The window
  // knows neither: start-up connects these (connectWindows), and an
  // unconnected request does nothing.
  // The main window's group menu at the screen point `at` for the matrix of
  // channel ch, with or without its Off item.
  void masterMenuRequested(int ch, const QPoint& at, bool offItem);
  // The tools window comes forward with the keyboard on the links of the
  // current channel.
  void channelLinksRequested();
  // The keyboard goes back to the main window (Shift+Enter on a page, a
  // language reloaded).
  void mainWindowFocusRequested();
  // The user closed the window: the main window takes the keyboard back.
  void closed();

 public:
  // --- What the main window asks of this one (connectWindows) ---------------
  // A menu entry opens `page`. The openers differ on purpose: the about page
  // builds itself when the window is activated, the SMS page always comes
  // back to normal size, the others keep a maximised window maximised.
  void openFromMenu(Page page);
  // A tile (click or Enter) opens `page`: the window comes forward out of a
  // minimised or maximised state with the keyboard on the page's first
  // control, or on `control` when one is named (the reserved channels' lists
  // of the advanced page).
  void bringForward(Page page, const QString& control);
  // A project replaced the one shown (New, a file opened, a read from the
  // controller): the main settings page shows it, in a window brought up
  // unless the project came from the controller.
  void showProject(ProjectOrigin origin);
  // The language changed: the same page in the new language, the keyboard
  // where it was.
  void followLanguage();
  // The group menu changed the matrix of master ch (the editor's
  // masterGroupChanged): a channel page open for it shows the new bits.
  void showMatrixGroups(int ch);
  // While the project is locked (a transfer runs) every page stays locked,
  // whatever its builder enables inside; each control gets its own state
  // back afterwards.
  void lockPages(bool locked);
  // A command of the main window is about to run: a box of this window that
  // has the keyboard is left and taken back, so that its leave rules store
  // (or refuse) what it shows.
  void finishEntry();

 public:
  // Window events, by their classic names.
  void Form_Activate();
  void Form_Deactivate();
  // True when the key was the window's: F1 (without Ctrl or Alt).
  bool Form_KeyDown(int keyCode, int shiftMask);
  void Timer1_Timer();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 public:
  void setVisible(bool visible) override;

 private:
  QGroupBox* makePageFrame(const char* name, int heightTwips = kFrameHeightTwips);
  void makeLiveLines();
  void showLiveStatus();
  void showStatusReply();
  void showDeviceLost();
  void scheduleRebuild();
  void rebuildWhenNoListIsOpen();
  // The common end of the about, main settings, advanced and communication
  // pages: an empty caption, the frame at 120, 120 and shown.
  void finishPage(QGroupBox* frame);

  // ---------------------------------------------------------------------
  // Page builders, one file each. A builder makes its page's table on its
  // first run and fills it on every run:
  //
  //   void F_options::buildMainSetupPage() {
  //     if (mainSetupTable_ == nullptr) {
  //       mainSetupTable_ = new BindingTable(ctx_, Frame_Main_Setup);  // owned by the frame
  //       mainSetupTable_->add(Row::check("Chk_Main_0", kTextControllerOption1, generalByte(gs::MainOption0))
  //                                .at(240, 480, 4400, 285).tagged("MainOption0", 1501));
  //       ...
  //       mainSetupTable_->create();
  //     }
  //     // the page's named repairs, straight into the tables, without Modified
  //     mainSetupTable_->fill(ctx_.project.CurChannel);
  //     setWindowTitle(ctx_.program.text(kTextBasicSetup));
  //     finishPage(Frame_Main_Setup);
  //   }
  // ---------------------------------------------------------------------

  // What the controller-wide pages (settings/controller) ask of the other
  // windows and of the link; F_optionsAbout.cpp.
  void connectControllerPage(ControllerPage& page);

  // About page ("omkring"), F_optionsAbout.cpp.
  void buildAboutPage();
  BindingTable* aboutTable_ = nullptr;
  AboutPage* aboutPage_ = nullptr;

  // Main settings page ("mainsetup"), F_optionsMainSetup.cpp. The radio
  // clock label and the store-state boxes follow the last status reply,
  // also when it came before the page was first built.
  void buildMainSetupPage();
  void showDeviceFlagsOnMainSetup();
  BindingTable* mainSetupTable_ = nullptr;
  MainSetupPage* mainSetupPage_ = nullptr;
  std::optional<uint16_t> lastDeviceFlags_;
  bool deviceAnswering_ = false;

  // Advanced page ("advanced"), F_optionsAdvanced.cpp.
  void buildAdvancedPage();
  BindingTable* advancedTable_ = nullptr;
  AdvancedPage* advancedPage_ = nullptr;

  // Communication page ("ComSetup"), F_optionsComSetup.cpp.
  void buildComSetupPage();
  BindingTable* comSetupTable_ = nullptr;
  ComSetupPage* comSetupPage_ = nullptr;

  // Language page ("setlanguage"), F_optionsLanguage.cpp.
  void buildLanguagePage(PageFocus focus);
  BindingTable* languageTable_ = nullptr;
  LanguagePage* languagePage_ = nullptr;

  // SMS and telephone page ("SMS_Setup"), F_optionsSms.cpp.
  void buildSmsPage();
  BindingTable* smsTable_ = nullptr;
  SmsPage* smsPage_ = nullptr;

  // Channel page, F_optionsChannel.cpp: made at its first build, inside the
  // page frames above; built for channel ch.
  void buildChannelPage(int ch, PageFocus focus);
  // The page frames hidden and the page chosen built; channel pages for
  // channel ch.
  void buildPage(int ch, PageFocus focus);
  // Whether the window shows the page chosen as built last (for a channel
  // page: of channel ch, its type still of the family shown).
  bool showsPage(int ch) const;
  BindingTable* channelTable_ = nullptr;
  ChannelPage* channelPage_ = nullptr;

 public:
  // The channel page, once a build made it (nullptr before).
  ChannelPage* channelPage() const { return channelPage_; }

 private:
  // ---------------------------------------------------------------------

  // A row of the page table (F_options.cpp).
  struct PageRow;
  static const PageRow& pageRow(Page page);

  AppContext& ctx_;
  Page page_ = Page::About;
  QPointer<QWidget> main_;
  QPointer<DeviceLink> link_;
  std::array<QGroupBox*, kPageFrames> pageFrames_{};
  BindingTable* builtTable_ = nullptr;  // the table of the page built last
  bool rebuildQueued_ = false;
  bool closedSinceShown_ = false;  // the next show places the window afresh
};

}  // namespace hvx
