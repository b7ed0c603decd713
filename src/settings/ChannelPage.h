#pragma once

// The channel page of the settings window: the header (two description
// lines, the two event boxes, the links button) and one panel per function
// family, chosen by the whole element 0 of the channel the page is built for.
//
// The families are classes of their own in src/settings/channel (BasicPanel,
// TimerPanel, WeekProgramPanel, MasterPanel, AlarmPanel, CommonSirenPanel,
// RollerPanel, VantrelPanel; see ChannelPanel.h), each with its rows, its
// panel routine and its handlers. The page keeps the header and the dispatch
// from a type code to its family's panel, and gives the panels what they
// need of it through PanelContext.
//
// Every control is a row of one binding table: the page's header rows and
// the panels' rows, declared before the table makes them. A build fills
// every row with its signals blocked, so it changes nothing but the named
// repairs and never sets Modified; what a handler would have shown (a frame
// brought to the front, a box enabled) the panel routine does itself.
//
// The page remembers the channel it was built for: every handler, focus-out
// included, acts on that channel, never on a CurChannel that has moved on.

#include "context/AppContext.h"
#include "model/ChannelFields.h"
#include "settings/Bindings.h"
#include "settings/channel/ChannelPanel.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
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
  // Whether a build writes the repairs of the channel's record (a motion
  // detector's pulse count 0 becomes 1, ...). A page the user opens or comes
  // to writes them; a page that only follows the main window leaves the
  // record as stored and shows it so.
  enum class Repairs { Write, Leave };
  // Builds the page of channel ch. With placeFocus (a page opened by a
  // command) the family's first control takes the focus; without, the focus
  // stays where it is (a rebuild on activation, or for a change made in
  // another window).
  void build(int ch, bool placeFocus, Repairs repairs = Repairs::Write);
  QString caption() const { return caption_; }

  // The channel the page was last built for (-1 before the first build).
  using PanelContext::channel;
  // Whether the page as it stands is the page of channel ch: built for it,
  // and the channel's type still of the family the page shows.
  bool showsChannel(int ch) const { return ch == channel() && showsFamilyOfItsChannel(); }
  BindingTable& table() const override { return *table_; }
  // The page frames of the channel page (the family panels and the header),
  // which every build of the window hides first.
  const std::vector<ControlRef>& pageFrames() const { return pageFrames_; }
  const ChannelHeader& header() const override { return header_; }
  void hidePageFrames();

  ChannelMatrix* I_Master() const;
  ChannelMatrix* IRm() const;
  // The week programs, for the tests of their variants.
  WeekProgramPanel& weekPrograms() const { return *week_; }

  // The master matrix (7) or the intruder siren's flash pattern (12) drawn
  // afresh from the tables (the main window's group commands changed it).
  void Update_Master_Matrix(int Useage);

  // The window's F1 and Enter helpers, public for the window and the tests.
  PageScope scope() { return table_->scope(); }

 signals:
  // What the page asks of the other windows; an unconnected request does
  // nothing (tests of the page alone).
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
  // The family whose panel shows a type code (model/ChannelFields'
  // familyOf); nothing for a code with the header only. Codes that share a
  // family are moved between by the panel's own options without a new page;
  // the panel builds itself and names the control that gets the focus.
  static std::optional<Family> shownFamily(int code);
  ChannelPanel& panelOf(Family family) const;
  // Whether the page still shows the family of its channel's type.
  bool showsFamilyOfItsChannel() const;
  void rebuildForChangedType();

  void addHeaderRows();
  // PanelContext: what the family panels use of the page.
  AppContext& appContext() const override { return ctx_; }
  ControlRef addFamilyFrame(const char* name, FrameHeight height) override;
  // A page frame at `geometry` (twips in the window).
  ControlRef addPageFrame(const char* name, const QRect& geometry);
  // A channel's record changed (the page's own edits included): when it is
  // the page's channel and its type changed within the family (a type
  // option of the page), the page stays and its caption names the new type.
  void followChannelEdit(int ch);
  void openMasterMenu(int ch, const QPoint& at, bool offItem) override {
    emit masterMenuRequested(ch, at, offItem);
  }
  bool placesFocus() const override { return placeFocus_; }
  bool writesRepairs() const override { return writeRepairs_; }
  bool keepsMatrix() const override { return keepMatrix_; }
  void finishControls();
  // Every family panel, in the order their rows are added.
  std::array<ChannelPanel*, 8> panels() const;

  void buildHeader();
  // "A1   <type name>".
  QString captionOf(int ch) const;

  // The header's handlers (ChannelPageHeader.cpp): descriptions, event
  // boxes and the end of the page's Enter chains.
  void Txt_Beskriv_Change(int Index);
  void Txt_Beskriv_GotFocus(int Index);
  void Txt_Beskriv_LostFocus(int Index);
  bool headerEnter(const QWidget* control);
  // Description line Index (0 or 1); null for another index.
  QLineEdit* description(int Index) const;

  bool eventFilter(QObject* watched, QEvent* event) override;

  AppContext& ctx_;
  QPointer<QWidget> window_;
  FrameMap windowFrames_;
  BindingTable* table_ = nullptr;  // owned by the window
  std::vector<ControlRef> pageFrames_;
  ChannelHeader header_;
  ControlRef headerFrame_;  // F_beskrivelse
  QString caption_;
  std::optional<Family> builtFamily_;  // the family the page was built for
  // False while a build keeps the focus where it is: the panel routines then
  // place none.
  bool placeFocus_ = true;
  // False while a build leaves the record as stored: the panel routines then
  // repair nothing.
  bool writeRepairs_ = true;
  // True while a build keeps the page as it stands: the matrix cursor stays.
  bool keepMatrix_ = false;
  // The family panels. The master panel shows the week programs and draws
  // the intruder siren's flash pattern in its matrix: the panels another
  // uses come first.
  std::unique_ptr<WeekProgramPanel> week_;
  std::unique_ptr<MasterPanel> master_;
  std::unique_ptr<BasicPanel> basic_;
  std::unique_ptr<TimerPanel> timer_;
  std::unique_ptr<AlarmPanel> alarm_;
  std::unique_ptr<CommonSirenPanel> siren_;
  std::unique_ptr<RollerPanel> roller_;
  std::unique_ptr<VantrelPanel> vantrel_;
};

}  // namespace hvx
