#pragma once

#include "context/AppContext.h"
#include "settings/Bindings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace hvx {

// What the controller-wide pages need of the other windows and of the
// device link. The settings window fills them in; an empty hook does nothing.
struct ControllerPageHooks {
  // F_main::Update_Form_Elements: the grid after a reservation or a language change.
  std::function<void()> updateMainWindow;
  // The device link sets the controller's clock at its next poll.
  std::function<void()> requestSetClock;
  // After a language reload: the settings window shows the about page.
  std::function<void()> showAboutPage;
  // The focus goes back to the main window.
  std::function<void()> focusMainWindow;
};

// One controller-wide page: its controls as a binding table in the page's
// frame. The constructor declares and creates the controls; build() makes
// the page's repairs and shows the tables.
class ControllerPage : public QObject {
  Q_OBJECT

 public:
  ControllerPage(AppContext& ctx, QWidget* frame, ControllerPageHooks hooks);

  BindingTable& table() { return *table_; }
  QWidget* frame() const { return frame_; }
  QWidget* widget(const QString& name) const { return table_->widget(name); }
  template <class W>
  W* get(const QString& name) const {
    return table_->get<W>(name);
  }

  virtual void build() = 0;

 protected:
  // The name of element index of a control array: "Chk_Main_4".
  static QString element(const char* name, int index);
  const QString& text(int index) const { return ctx_.program.text(index); }
  void beep() { ctx_.dialogs.Beep(); }
  void updateMainWindow() const {
    if (hooks_.updateMainWindow) hooks_.updateMainWindow();
  }
  // Adds Enter rows from every control of `controls` to every other one,
  // each taken when the page's Enter rules name it (settings/controller/EnterRules.h).
  void addEnterRules(const QStringList& controls);
  // Runs `onEnter` when Enter is pressed in the control, before the table
  // moves the focus; true keeps the focus where it is.
  void onEnterKey(const QString& name, std::function<bool()> onEnter);

  AppContext& ctx_;
  ControllerPageHooks hooks_;
  QPointer<QWidget> frame_;
  BindingTable* table_;
};

}  // namespace hvx
