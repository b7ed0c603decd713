#pragma once

#include "app/AppContext.h"

#include <QWidget>

namespace hvx {

// The settings window: one page at a time, chosen by its Tag or, for a
// channel, by the channel's function type.
class F_options : public QWidget {
  Q_OBJECT

 public:
  explicit F_options(AppContext& context, QWidget* parent = nullptr);

  static constexpr int kLeftTwips = 4500;
  static constexpr int kWidthTwips = 5280;
  static constexpr int kHeightTwips = 8000;

  QString Tag;

  // Builds the page the Tag names ("omkring", "mainsetup", "advanced",
  // "ComSetup", "setlanguage", "SMS_Setup"; anything else is the channel page
  // of CurChannel) from the tables. The pages have no controls yet: for now
  // this only gives the window the caption of that page.
  void Update_Option_Form_elements();

 private:
  AppContext& ctx_;
};

}  // namespace hvx
