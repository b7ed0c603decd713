#pragma once

#include "context/AppContext.h"
#include "model/HolidayCalendar.h"

#include <QWidget>

#include <array>

class QLabel;

namespace hvx {

class KeyEntryBox;

// The holiday page's controls by their design names; tests reach them
// through HolidayPage::widgets().
struct HolidayPageWidgets {
  std::array<KeyEntryBox*, holiday::kPeriods> T_MonthStart{};
  std::array<KeyEntryBox*, holiday::kPeriods> T_DateStart{};
  std::array<KeyEntryBox*, holiday::kPeriods> T_MonthEnd{};
  std::array<KeyEntryBox*, holiday::kPeriods> T_DateEnd{};
  QLabel* L_holiday = nullptr;
  QLabel* L_From = nullptr;
  QLabel* L_To = nullptr;
  std::array<QLabel*, 2> L_MdStart{};
  std::array<QLabel*, 2> L_Dstart{};
};

// The holiday page of the tools window: 16 periods, one row each, with the
// boxes start month, start day, end month and end day. A period in use
// shows its four BCD bytes; an empty one shows "---" and only its start
// month takes input.
class HolidayPage : public QWidget, private HolidayPageWidgets {
  Q_OBJECT

 public:
  explicit HolidayPage(AppContext& context, QWidget* parent = nullptr);
  ~HolidayPage() override;

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const HolidayPageWidgets& widgets() const { return *this; }

  // Fills the page: captions, and each row in use or cleared.
  void UpdateCalender();
  // Shows period z empty and keeps its bytes at 0 (the page's own repair:
  // Modified is not touched).
  void killKalset(int z);
  // Shows period z in use with its bytes, its boxes enabled.
  void WakeKalset(int z);

  // The key and focus handlers, by row and box.
  // A key in a box; true when the key was the box's.
  bool boxKeyDown(int z, holiday::Field field, int keyCode);
  void T_MonthStart_LostFocus(int z);
  void T_MonthEnd_LostFocus(int z);

  KeyEntryBox* box(int z, holiday::Field field) const { return boxes_[z][field]; }

 private:
  void createControls();
  void showRow(int z);
  void setRowEnabled(int z, bool enabled);
  void clearByUser(int z);

  AppContext& ctx_;
  std::array<std::array<KeyEntryBox*, holiday::kFields>, holiday::kPeriods> boxes_{};
};

}  // namespace hvx
