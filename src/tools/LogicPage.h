#pragma once

#include "context/AppContext.h"
#include "model/LogicEditing.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace hvx {

class KeyEntryBox;

// The logic page's controls by their design names; tests reach them
// through LogicPage::widgets().
struct LogicPageWidgets {
  std::array<QPushButton*, 8> C_LogBlok{};
  std::array<QFrame*, 8> Shape1{};
  std::array<QLabel*, 6> L_logic{};
  std::array<KeyEntryBox*, 8> T_LogicOut{};
  std::array<KeyEntryBox*, 8> T_logicIn1{};
  std::array<KeyEntryBox*, 8> T_logicOPR{};
  std::array<KeyEntryBox*, 8> T_logicIn2{};
  QPlainTextEdit* T_LogicDescription = nullptr;
};

// The logic page of the tools window: the eight lines of the logic block
// CurLogicBlock (output = input 1 operator input 2) and the block's notes.
// The keys of the line boxes follow the tables of model/LogicEditing.
class LogicPage : public QWidget, private LogicPageWidgets {
  Q_OBJECT

 public:
  explicit LogicPage(AppContext& context, QWidget* parent = nullptr);
  ~LogicPage() override;

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const LogicPageWidgets& widgets() const { return *this; }

  // Fills the page for CurLogicBlock.
  void Update_Logic_block();
  void C_LogBlok_Click(int index);
  // The output box of line 0 takes the focus.
  void focusFirstBox();
  // A key in a line box (classic code, modifier mask); true when the box's
  // table knows it.
  bool lineKeyDown(logic::Column column, int line, int keyCode, int shift);
  void T_LogicDescription_Change();
  void T_LogicDescription_LostFocus();

  KeyEntryBox* lineBox(logic::Column column, int line) const;

  static constexpr int kBlockFontSize = 10;
  static constexpr int kSelectedBlockFontSize = 12;

 signals:
  // What the page asks of the main window: the keyboard back (Shift+Enter).
  void mainWindowFocusRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void markBlockButton(int block, bool selected);
  void applyFocus(const logic::Focus& focus);
  void showDescription();

  AppContext& ctx_;
  bool closing_ = false;
  int shownBlock_ = -1;  // the block whose notes the box shows
};

}  // namespace hvx
