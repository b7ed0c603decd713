#pragma once

// The holiday calendar on the tables: 16 periods of four packed-BCD bytes in
// GeneralSettings (start month, start day, end month, end day). A period is
// in use while its start month is 01..12 (read as a plain number 1..18);
// an empty period keeps all four bytes at 0. The holiday page calls these
// from its key and focus handlers and does the showing and the focus itself.

#include "model/GeneralSettings.h"
#include "model/Project.h"

#include <QString>

#include <optional>

namespace hvx::holiday {

inline constexpr int kPeriods = gs::kHolidayPeriods;

// The four boxes of a row, left to right.
enum Field : int { StartMonth = 0, StartDay = 1, EndMonth = 2, EndDay = 3 };
inline constexpr int kFields = 4;

constexpr int byteIndex(int period, Field field) { return gs::holiday(period) + field; }
constexpr bool isMonth(Field field) { return field == StartMonth || field == EndMonth; }
// Limits of a typed value, packed BCD: months 01..12, days 01..31 in any month.
inline constexpr int kMinValue = 0x01;
constexpr int maxValue(Field field) { return isMonth(field) ? 0x12 : 0x31; }

uint8_t value(const Project& project, int period, Field field);
void setValue(Project& project, int period, Field field, uint8_t value);
bool inUse(const Project& project, int period);

// A clear typed by the user (minus, keypad minus or Delete in any box of the
// row) or caused by leaving an emptied month: all four bytes become 0.
// Returns whether a byte changed: only then is it an edit, which the
// project's editor marks (none of these functions touches Modified).
bool clearPeriod(Project& project, int period);

struct Box {
  int period = 0;
  Field field = StartMonth;
  bool operator==(const Box&) const = default;
};

// Enter in a box: where the focus goes (nothing = it stays) and whether the
// row's last three boxes are enabled first.
struct EnterStep {
  std::optional<Box> focus;
  bool enableRow = false;
};
EnterStep enterStep(const Project& project, Box box);

// Leaving a month box.
struct LeaveStep {
  bool cleared = false;  // the period was emptied: the row shows "---"
  bool wakeRow = false;  // the period is in use: the row shows its bytes, enabled
  bool changed = false;  // a byte changed: an edit
};
// A set start month fills in what is missing (start day 1, end month = start
// month, end day 1); a start month of 0 (or any other not in use) clears the
// period. Either is an edit when it changes a byte (`changed`).
LeaveStep leaveStartMonth(Project& project, int period);
// An end month of 0 clears the whole period.
LeaveStep leaveEndMonth(Project& project, int period);

}  // namespace hvx::holiday
