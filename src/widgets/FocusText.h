#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace hvx {

// Every entry control carries its classic Tag and help number as Qt dynamic
// properties, so that any widget class can have them without a subclass:
//   "Tag"            QString  the key the F1 help names the control by
//   "HelpContextID"  int      its entry in the help table (0 = none)
// A control without them has an empty Tag and help number 0.
inline constexpr const char* kTagProperty = "Tag";
inline constexpr const char* kHelpContextProperty = "HelpContextID";

void setControlTag(QWidget* control, const QString& tag);
QString controlTag(const QWidget* control);
void setHelpContextId(QWidget* control, int helpId);
int helpContextId(const QWidget* control);

// Whether the user gave `control` the focus himself (a click on it, Tab, its
// Enter step or a key typed into it), as opposed to a window that came
// forward or a program that moved the focus. Lists take the wheel only then.
// The mark goes with the focus: the control loses it with the focus.
void markUserFocus(QWidget* control, bool byUser);
bool hasUserFocus(const QWidget* control);

// Holds back every focus event of one window's widgets while it lives: the
// control that loses the keyboard for a moment is not told, so none of its
// leave rules runs.
class FocusEventMute : public QObject {
 public:
  explicit FocusEventMute(QWidget* window);
  ~FocusEventMute() override;
  FocusEventMute(const FocusEventMute&) = delete;
  FocusEventMute& operator=(const FocusEventMute&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
};

// Keeps the keyboard where it is across a rebuild of a window's page. The
// control with the focus hands it to its window for the time of the build,
// so that frames hidden and shown again move it nowhere (Qt would pass it on
// to the next control, a list perhaps), and takes it back afterwards when it
// still stands on the page. A control that is gone leaves the focus with the
// window itself: a rebuild never places the focus on a control of its own
// accord. In an inactive window nothing moves the focus: there the control
// stays the one the window gives it back to.
class FocusKeeper {
 public:
  enum class Mode {
    // The same page is filled again: the control never notices (no focus
    // events), so no leave rule runs and no entry starts afresh.
    SamePage,
    // Another page (or channel) takes the window: the control leaves it
    // first, while it still shows what it was filled for, and takes the
    // focus back afterwards when it is on the new page too.
    NewPage,
    // A page opened by a command: the control leaves, and the build places
    // the focus itself.
    PlacedByBuild,
  };
  FocusKeeper(QWidget* window, Mode mode);
  ~FocusKeeper();
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> control_;
  Mode mode_;
  bool userFocus_ = false;
};

// The control that has the keyboard in `window` leaves it and takes it back
// at once, as when the user switches to another window and back: its leave
// rules run (a typed value is stored, or refused with the stored value shown
// again), and the text in it stays as the user left it, selection and caret
// included (its entry routine does not start afresh). Nothing happens when the
// keyboard is not in `window`. Commands of another window run this first, so
// that they act on what the box shows.
void leaveAndComeBack(QWidget* window);

// True while `control` takes the keyboard back in leaveAndComeBack: its
// focus routine lets the entry in progress go on.
bool isComingBack(const QWidget* control);

// A window that becomes active with no control on its page to take the focus
// (none had it, or the one that had it is hidden now) takes it itself, so
// that Qt does not hand it to the first control of the page. Called from the
// window's WindowActivate, before Qt places the focus.
void keepActivationFocusOffControls(QWidget* window);

}  // namespace hvx
