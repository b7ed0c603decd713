#pragma once

// The channel page of the settings window: the header (two description
// lines, the two event boxes, the links button) and one panel per function
// family, chosen by the whole element 0 of the channel the page is built for.
//
// Every control is a row of one binding table, declared per panel by the
// add...Rows() functions (src/settings/ChannelPanel*.cpp); the panel routines
// of the classic window (update_BasicTypes, Update_ISA_Check, ...) are
// members here, and the handlers of the controls are members defined in
// src/settings/channel. A build fills every row with its signals blocked, so
// it changes nothing but the named repairs and never sets Modified; what a
// handler would have shown (a frame brought to the front, a box enabled) the
// build does itself.
//
// The page remembers the channel it was built for: every handler, focus-out
// included, acts on that channel, never on a CurChannel that has moved on.
//
// A panel's controls are added as rows in its add...Rows() function, inside
// its frame (Row::in with the frame's name), before the table makes them; its
// Enter rows go into addEnterRows(). Its panel routine (Update_timer, ...)
// then shows what the table's fill cannot: visibility, enabled states,
// captions by type. The dispatch row of its codes calls the routine and
// names the control that gets the focus.

#include "context/AppContext.h"
#include "model/ChannelFields.h"
#include "model/FamilySelection.h"
#include "settings/Bindings.h"
#include "settings/channel/ChannelPanel.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <span>
#include <vector>

class QWidget;

namespace hvx {

class AlarmPanel;
class BasicPanel;
class ChannelMatrix;
class CommonSirenPanel;
class MasterPanel;
class RollerPanel;
class TimerPanel;
class VantrelPanel;
class WeekProgramPanel;

class ChannelPage : public QObject, private PanelContext {
  Q_OBJECT

 public:
  // The page frames the window already has, by objectName ("Frame_BasicChtype",
  // "F_beskrivelse", ...); the page makes any frame the window does not give.
  using FrameMap = std::map<QString, QWidget*>;

  // Makes every control of the page inside `window` (hidden until a build).
  ChannelPage(AppContext& ctx, QWidget* window, FrameMap frames = {});
  ~ChannelPage() override;

  // Builds the page of CurChannel: header, repairs, the family's panel and
  // its focus. The window caption of the page is caption() afterwards.
  void build();
  // Builds the page of channel ch. With placeFocus (a page opened by a
  // command) the family's first control takes the focus; without, the focus
  // stays where it is (a rebuild on activation, or for a change made in
  // another window).
  void build(int ch, bool placeFocus);
  QString caption() const { return caption_; }

  // The channel the page was last built for (-1 before the first build).
  using PanelContext::channel;
  // Whether the page as it stands is the page of channel ch: built for it,
  // and the channel's type still of the family the page shows.
  bool showsChannel(int ch) const { return ch == channel() && showsFamilyOfItsChannel(); }
  BindingTable& table() const override { return *table_; }
  using PanelContext::control;
  using PanelContext::get;
  // The page frames of the channel page (the family panels and the header),
  // which every build of the window hides first.
  const std::vector<QString>& pageFrames() const { return pageFrames_; }
  void hidePageFrames();

  ChannelMatrix* I_Master() const;
  ChannelMatrix* IRm() const;
  // The week programs, for the tests of their variants.
  WeekProgramPanel& weekPrograms() const { return *week_; }

  // --- Panel routines ----------------------------------------------------------
  // The master matrix (7) or the intruder siren's flash pattern (12) drawn
  // afresh from the tables (the main window's group commands changed it).
  void Update_Master_Matrix(int Useage);

  // The window's F1 and Enter helpers, public for the window and the tests.
  PageScope scope() { return table_->scope(); }

 signals:
  // What the page asks of the other windows; an unconnected request does
  // nothing (tests of the page alone).
  // F_main.RefreshTile: the tile of a channel from the tables (picture and tooltip).
  void refreshTileRequested(int ch);
  // F_main.ImgTxt: the tooltip of a channel's tile.
  void refreshToolTipRequested(int ch);
  // F_Tools.Update_Tools_Form_elements(False): an open tools page redraws.
  void refreshToolsPageRequested();
  // Cmd_Links: the tools window's link page of the page's channel.
  void linksRequested();
  // The end of the header's Enter chain: the main window, restored, gets the
  // focus (only when it is enabled).
  void mainWindowFocusRequested();
  // F_main's group menu M_master at a screen point for the matrix of channel
  // ch (the group commands act on that channel), with or without its Off item.
  void masterMenuRequested(int ch, const QPoint& at, bool offItem);
  // The page's channel was retyped elsewhere: the window builds the page of
  // that channel afresh, keeping the focus (unconnected: the page builds itself).
  void rebuildRequested();
  // The page's caption changed without a build (a type option of the page).
  void captionChanged(const QString& caption);

 private:
  // One row of the dispatch: the codes it serves, its steps and the control
  // that gets the focus at the end ("%1" stands for the code; empty: none).
  struct DispatchRow {
    std::array<int, 7> codes;  // -1 pads
    void (ChannelPage::*steps)(int code);
    const char* focus;
  };
  static std::span<const DispatchRow> dispatchTable();
  // The dispatch row of a type code; nullptr for a code with the header only.
  static const DispatchRow* dispatchRow(int code);
  // The panel a type code is shown by: codes that share it are one family,
  // whose own options move a channel between them without a new page.
  using Panel = void (ChannelPage::*)(int code);
  static Panel panelOf(int code);
  // Whether the page still shows the family of its channel's type.
  bool showsFamilyOfItsChannel() const;
  void rebuildForChangedType();

  // --- Rows of the panels (declared before the table makes the controls) ----
  void addHeaderRows();
  // PanelContext: what the family panels use of the page.
  AppContext& appContext() const override { return ctx_; }
  void addFamilyFrame(const char* name) override;
  void refreshTile(int ch) override;
  void refreshToolsPage() override { emit refreshToolsPageRequested(); }
  void openMasterMenu(int ch, const QPoint& at, bool offItem) override {
    emit masterMenuRequested(ch, at, offItem);
  }
  bool placesFocus() const override { return placeFocus_; }
  bool keepsMatrix() const override { return keepMatrix_; }
  void finishControls();
  // Every family panel, for what the page asks of them all.
  std::array<ChannelPanel*, 8> panels() const;

  // --- Steps of the dispatch rows ---------------------------------------------
  void pageBasic(int code);
  void pageTimer(int code);
  void pageRealTime(int code);
  void pageMaster(int code);
  void pageIntruder(int code);
  void pageWater(int code);
  void pageSmoke(int code);
  void pageCommonSiren(int code);
  void pageMotion(int code);
  void pageIsa(int code);
  void pageRollerBlind(int code);
  void pageRollerMaster(int code);
  void pageVantrel(int code);

  void buildHeader();
  // "A1   <type name>".
  QString captionOf(int ch) const;

  // --- Handlers (src/settings/channel) -----------------------------------------
  // The header: descriptions, event boxes and links.
  void Txt_Beskriv_Change(int Index);
  void Txt_Beskriv_GotFocus(int Index);
  void Txt_Beskriv_LostFocus(int Index);
  bool headerEnter(QWidget* control);

  bool eventFilter(QObject* watched, QEvent* event) override;

  AppContext& ctx_;
  QPointer<QWidget> window_;
  FrameMap windowFrames_;
  BindingTable* table_ = nullptr;  // owned by the window
  std::vector<QString> pageFrames_;
  QString caption_;
  Panel builtPanel_ = nullptr;  // the family the page was built for
  // False while a build keeps the focus where it is: the panel routines then
  // place none.
  bool placeFocus_ = true;
  // True while a build keeps the page as it stands: the matrix cursor stays.
  bool keepMatrix_ = false;
  // The family panels.
  std::unique_ptr<BasicPanel> basic_;
  std::unique_ptr<TimerPanel> timer_;
  std::unique_ptr<WeekProgramPanel> week_;
  std::unique_ptr<MasterPanel> master_;
  std::unique_ptr<RollerPanel> roller_;
  std::unique_ptr<VantrelPanel> vantrel_;
  std::unique_ptr<CommonSirenPanel> siren_;
  std::unique_ptr<AlarmPanel> alarm_;
};

}  // namespace hvx
