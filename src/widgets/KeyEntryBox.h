#pragma once

#include <QLineEdit>

#include <functional>

namespace hvx {

class FocusSession;

// The keyed entry box of the settings and tools windows (numbers, times,
// dates, channel references, logic operands): a locked line edit. Nothing
// typed, pasted, dropped or composed by an input method enters it; every key
// goes to its handler as a classic key code with the classic modifier mask
// (Shift 1, Ctrl 2, Alt 4), and the handler writes the text itself (through
// settings/EntryValidators.h). Tab and Backtab move the focus as usual, F1
// and lone modifiers go on to the window. Keys held with Ctrl or Alt type
// nothing: select all and copy work on the text as in any box (cut, paste,
// undo and redo do nothing), also where a hot key has their letter; the
// program's hot keys take theirs, Enter goes to the handler, every other one
// ends here.
//
// Getting the focus runs Select_FocusText (FirstKey, the F1 help record);
// focusLeft fires whenever the box loses the focus, the window's deactivation
// included, so a description or value is taken whatever way the user leaves.
class KeyEntryBox : public QLineEdit {
  Q_OBJECT

 public:
  // Returns true when it used the key; a key it did not use goes on to the
  // parent widgets (as Escape or an Enter with no next box should).
  using KeyHandler = std::function<bool(int keyCode, int shiftMask)>;

  explicit KeyEntryBox(FocusSession& focus, QWidget* parent = nullptr);

  void setKeyHandler(KeyHandler handler) { handler_ = std::move(handler); }
  bool hasKeyHandler() const { return static_cast<bool>(handler_); }

  // Runs the handler as a key press would; false when there is none or it
  // did not use the key. Lets a window hand a key on (and tests type codes).
  bool sendKey(int keyCode, int shiftMask = 0);

 signals:
  // Every key that reached the handler, after it ran.
  void keyDown(int keyCode, int shiftMask);
  void focusEntered();
  void focusLeft();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  FocusSession& focus_;
  KeyHandler handler_;
};

}  // namespace hvx
