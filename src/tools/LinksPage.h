#pragma once

#include "context/AppContext.h"

#include <QString>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace hvx {

class KeyEntryBox;

// The links page's controls by their design names, a set of two each;
// tests reach them through LinksPage::widgets().
struct LinksPageWidgets {
  QGroupBox* Frame_Caption = nullptr;  // carries the caption of F_Ch_Links
  std::array<QLabel*, 2> L_NetId{};
  std::array<KeyEntryBox*, 2> T_NetNo{};
  std::array<KeyEntryBox*, 2> T_NetChannel{};
  std::array<QListWidget*, 2> List1{};
  std::array<QPushButton*, 2> Command1{};
  std::array<QPushButton*, 2> Command2{};
};

// The links page of the tools window: the list of links (net number and
// channel of another bus net) of the current channel and, for a roller blind
// or roller master head, a second list for its partner channel. Every control
// comes as a set of two, index 0 for the channel and 1 for its partner.
//
// The net and channel boxes are scratch entries: what is typed into them
// stays in NetNoValue / NetChannelValue (also across rebuilds) and reaches
// the tables only through Add.
class LinksPage : public QWidget, private LinksPageWidgets {
  Q_OBJECT

 public:
  explicit LinksPage(AppContext& context, QWidget* parent = nullptr);
  ~LinksPage() override;

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const LinksPageWidgets& widgets() const { return *this; }

  // What the window shows around the page after a build.
  struct Frame {
    QString windowCaption;
    bool enabled = true;
  };
  // The page build for channel ch (the tools window passes CurChannel, or
  // the page's own channel when another window changed it); with doSetFocus
  // the net box of set 0 gets the focus.
  Frame build(int ch, bool doSetFocus);
  // Refills List1(n) from the links of the built channel + n. A row the user
  // selected stays selected when the list comes back the same (a rebuild as
  // the window comes forward under the click that selected it).
  void update_Links(int n);

  // The channel the page was built for; the handlers act on it.
  int builtChannel() const { return channel_; }

  // Handlers, index = the set.
  void Command1_Click(int i);
  void Command2_Click(int i);
  // Key handlers of the boxes; true when the key was theirs.
  bool T_NetNo_KeyDown(int i, int keyCode, int shift);
  bool T_NetChannel_KeyDown(int i, int keyCode, int shift);

  static constexpr int kListHelpId = 1990;
  static constexpr int kNetHelpId = 1991;
  static constexpr int kChannelHelpId = 1992;
  static constexpr int kAddHelpId = 1993;
  static constexpr int kRemoveHelpId = 1994;

  // What the net and channel boxes of set i hold for the next Add.
  int netNoValue(int i) const { return NetNoValue[static_cast<std::size_t>(i)]; }
  int netChannelValue(int i) const { return NetChannelValue[static_cast<std::size_t>(i)]; }

 private:
  void createControls();
  void layOutControls();
  void showSet(int i, bool shown);
  void updateRemoveButton(int i);
  const QString& text(int n) const;

  AppContext& ctx_;
  int channel_ = 0;
  std::array<int, 2> NetNoValue{};
  std::array<int, 2> NetChannelValue{};
};

}  // namespace hvx
