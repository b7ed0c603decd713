#pragma once

#include "context/AppContext.h"
#include "settings/Bindings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace hvx {

// One controller-wide page: its controls as a binding table in the page's
// frame. The constructor declares and creates the controls; build() makes
// the page's repairs and shows the tables. What a page needs of the other
// windows and of the device link it asks through its signals, which the
// settings window connects; an unconnected request does nothing.
class ControllerPage : public QObject {
  Q_OBJECT

 public:
  ControllerPage(AppContext& ctx, QWidget* frame);

  BindingTable& table() { return *table_; }
  QWidget* frame() const { return frame_; }

  virtual void build() = 0;

 signals:
  // The device link sets the controller's clock at its next poll.
  void setClockRequested();
  // After a language reload: the settings window shows the about page.
  void aboutPageRequested();
  // The keyboard goes back to the main window.
  void mainWindowFocusRequested();

 protected:
  // The name of element index of a control array: "Chk_Main_4".
  static QString element(const char* name, int index);
  const QString& text(int index) const { return ctx_.program.text(index); }
  void beep() { ctx_.dialogs.Beep(); }
  // Adds Enter rows from every control of `controls` to every other one,
  // each taken when the page's Enter rules name it (settings/controller/EnterRules.h).
  // `storeState` is Chk_Main(4) on the page that has it: the rules ask
  // whether it is enabled.
  void addEnterRules(const std::vector<ControlRef>& controls, ControlRef storeState = {});
  // Runs `onEnter` when Enter is pressed in the control, before the table
  // moves the focus; true keeps the focus where it is.
  void onEnterKey(const ControlRef& control, std::function<bool()> onEnter);

  AppContext& ctx_;
  QPointer<QWidget> frame_;
  BindingTable* table_;
};

}  // namespace hvx
