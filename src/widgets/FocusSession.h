#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace hvx {

class Dialogs;
struct ProgramState;

// Where the keyboard is, as the entry boxes and the F1 help see it. The
// program has one, which every window reaches through AppContext::focus:
// a control notes itself here when it gets the focus (Select_FocusText), the
// number boxes keep their entry in progress here, and F1 asks for the help
// of the control noted last.
class FocusSession {
 public:
  FocusSession();
  ~FocusSession();
  FocusSession(const FocusSession&) = delete;
  FocusSession& operator=(const FocusSession&) = delete;

  // The next digit typed into a number box replaces its value.
  bool FirstKey = false;
  // The number the digits typed into the focused box make so far, before
  // the box's limits (model/EntrySteps.h).
  int TypedNumber = 0;
  // The Tag and help number of the control that got the focus last; F1
  // shows the help for them.
  QString FocusTag;
  int FocusHelpId = 0;

  // The bookkeeping half of the focus routine: the next digit typed replaces
  // the value, and F1 will ask for the help of this control.
  void NoteFocus(const QString& tag, int helpId);

  // The focus routine of every control of the settings and tools windows:
  // a text box has its whole text selected and the control is noted
  // (NoteFocus). `reason` is the focus event's: a free-text box that gets the
  // keyboard back because its window came forward keeps its cursor and
  // selection and the entry goes on, and so does a control that gets it back
  // from the help box (showHelp).
  void Select_FocusText(QWidget* obj, Qt::FocusReason reason = Qt::OtherFocusReason);

  // Runs Select_FocusText, with the focus event's reason, each time `control`
  // gets the focus: the focus handler of every control that has none of its
  // own (the keyed entry boxes run it themselves).
  void watch(QWidget* control);

  // F1 in the settings and tools windows: shows the help of the control
  // noted last, and returns the keyboard to where it was. Asking for help is
  // no leaving of the box: while the help box is up, the controls of
  // `window` see no focus event, so no leave rule runs (a quote stays a
  // quote, a half-typed phone number stays), and when the box closes the
  // window is active again with the entry going on as it was (1, F1, 2 is
  // 12; the text and its cursor as the user left them).
  void showHelp(QWidget* window, Dialogs& dialogs, const ProgramState& program);

  // Asked by a window as it becomes active: true when this activation is
  // the keyboard coming back to it from its help box, with no input
  // elsewhere in between. Nothing changed meanwhile, so the window rebuilds
  // nothing (which would throw away what is being typed).
  bool comesBackFromHelp(const QWidget* window);

 private:
  class FocusNoter;
  class HelpTrip;
  void endHelpTrip(bool backInWindow);

  std::unique_ptr<FocusNoter> noter_;
  std::unique_ptr<HelpTrip> trip_;
  // The window the help box gave the keyboard back to, until it asks.
  QPointer<QWidget> backFromHelp_;
  // The control that had the keyboard when F1 was pressed, while it gets it
  // back.
  QPointer<QWidget> comingBack_;
};

}  // namespace hvx
