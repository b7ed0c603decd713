#pragma once

#include "app/AppContext.h"

#include <QMainWindow>

namespace hvx {

// The main window: the channel grid and the program's menus.
class F_main : public QMainWindow {
  Q_OBJECT

 public:
  explicit F_main(AppContext& context, QWidget* parent = nullptr);

  static constexpr int kWidthTwips = 4500;
  static constexpr int kHeightTwips = 8000;

 signals:
  // The window was closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  AppContext& ctx_;
};

}  // namespace hvx
