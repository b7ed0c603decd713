#pragma once

// The family panels of the channel page and what they see of the page.
//
// The channel page (settings/ChannelPage) keeps the header (the two
// description lines, the event boxes, the links button) and the dispatch
// from the channel's type code to the panel of its family. Each family is a
// class of its own deriving from ChannelPanel: it declares its controls as
// rows of the page's one binding table, shows what the table's fill cannot
// (its panel routine: visibility, enabled states, captions by type), and
// holds the handlers of its controls. What a panel needs of the page comes
// through PanelContext, which the page implements; a panel knows nothing
// else of the page.
//
// A panel's handlers act on the channel the page was built for, never on a
// CurChannel that has moved on.

#include "context/AppContext.h"
#include "model/ChannelFields.h"
#include "settings/Bindings.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <array>

class QWidget;

namespace hvx {

// The name of element i of a control array: "Chk_Basic" and 2 give "Chk_Basic_2".
QString arrayName(const char* name, int index);

// The controls of the page's header that the panels' routines and Enter
// chains reach: the description lines (where every panel's chain ends), the
// event boxes (hidden for some types) and the links button.
struct ChannelHeader {
  std::array<Control<QLineEdit>, 2> Txt_Beskriv;
  std::array<Control<QCheckBox>, 2> Chk_EventSelect;
  Control<QPushButton> Cmd_Links;
};

// What the channel page gives its panels: the program, the page's binding
// table and the channel it was built for, the state of the build under way,
// the helpers every panel routine uses, and the requests the page passes on
// to the other windows.
class PanelContext {
 public:
  virtual AppContext& appContext() const = 0;
  virtual BindingTable& table() const = 0;

  // The height of a family's page frame: a panel, or the week programs,
  // which leave room below them.
  enum class FrameHeight { Panel, WeekPrograms };
  // A page frame of the channel page: the window's own, or one made here.
  virtual ControlRef addFamilyFrame(const char* name, FrameHeight height = FrameHeight::Panel) = 0;
  virtual const ChannelHeader& header() const = 0;
  // The main window's group menu at a screen point for the matrix of channel
  // ch, with or without its Off item.
  virtual void openMasterMenu(int ch, const QPoint& at, bool offItem) = 0;

  // False while a build keeps the focus where it is: the panel routines then
  // place none.
  virtual bool placesFocus() const = 0;
  // False while a build leaves the record as stored (a page that follows the
  // main window's selection): the panel routines then repair nothing.
  virtual bool writesRepairs() const = 0;
  // True while a build keeps the page as it stands: a matrix keeps its cursor.
  virtual bool keepsMatrix() const = 0;

  // The channel the page was last built for (-1 before the first build).
  int channel() const { return table().channel(); }
  // Gives the focus to a control that can take it.
  void focusControl(const ControlRef& control);
  // Shows a frame, brought to the front unless raise is false.
  void showFrame(const ControlRef& frame, bool raise = true);
  void setVisible(const ControlRef& control, bool visible);
  void setEnabled(const ControlRef& control, bool enabled);
  // Sets a box's text or chooses an option without running its handlers.
  void setText(const ControlRef& box, const QString& text);
  void selectOption(const ControlRef& option);

 protected:
  ~PanelContext() = default;
};

// One family's panel. The page calls, once: addRows() with the other panels
// before the table makes the controls (a panel's controls lie inside its
// frames, Row::in with the frame's handle), addEnterRows(), and
// finishControls() once the controls exist. On each build: beforeFill()
// before the table fills the page, then build() and focusTarget() for a
// type code the dispatch gives this panel.
class ChannelPanel : public QObject {
 public:
  explicit ChannelPanel(PanelContext& page);

  virtual void addRows() = 0;
  // Enter rows declared apart from the rows.
  virtual void addEnterRows() {}
  // What the rows cannot say: tooltips, key hooks, word wrap.
  virtual void finishControls() {}
  // A build of the page for channel ch is about to fill the controls: what
  // the panel keeps from one build of its page to the next is checked here.
  virtual void beforeFill(int /*ch*/) {}
  // The panel routine of a type code of the family.
  virtual void build(int code) = 0;
  // The control that takes the focus when a command opened the page of
  // code; empty: none.
  virtual ControlRef focusTarget(int code) const = 0;

  int channel() const { return page_.channel(); }

 protected:
  PageScope scope() { return table_->scope(); }
  using FrameHeight = PanelContext::FrameHeight;
  ControlRef addFamilyFrame(const char* name, FrameHeight height = FrameHeight::Panel) {
    return page_.addFamilyFrame(name, height);
  }
  const ChannelHeader& header() const { return page_.header(); }
  void focusControl(const ControlRef& control) { page_.focusControl(control); }
  void showFrame(const ControlRef& frame, bool raise = true) { page_.showFrame(frame, raise); }
  void setVisible(const ControlRef& control, bool visible) { page_.setVisible(control, visible); }
  void setEnabled(const ControlRef& control, bool enabled) { page_.setEnabled(control, enabled); }
  void setText(const ControlRef& box, const QString& text) { page_.setText(box, text); }
  void selectOption(const ControlRef& option) { page_.selectOption(option); }
  void beep(int times = 1);
  // Where a matrix drawn now has its cursor: cell 0, or the cell selected
  // (when it is shown) while a build keeps the page as it stands.
  int keptMatrixCursor(bool cursorShown) const;

  PanelContext& page_;
  AppContext& ctx_;
  BindingTable* table_;
};

}  // namespace hvx
