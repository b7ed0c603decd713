/*
 * Reads and edits the holiday periods in GeneralSettings and sets the holiday page's focus path
 * and fill-in rules. Every accessor checks the period index, so reads outside 0..15 give 0 and
 * writes there do nothing. enterStep moves the focus along a row and on to the next row's start
 * month, wrapping from period 15 to 0. The leave steps either fill in a period whose start month
 * is set or zero all four bytes, and report whether any byte changed.
 */
#include "model/HolidayCalendar.h"

namespace hvx::holiday {

namespace {

bool isPeriod(int period) { return period >= 0 && period < kPeriods; }

// Sets every byte of the period to 0; true when one was not.
bool zeroPeriod(Project& project, int period) {
  bool changed = false;
  for (int f = 0; f < kFields; ++f) {
    uint8_t& byte = project.GeneralSettings[byteIndex(period, static_cast<Field>(f))];
    // The byte is tested before it is zeroed, so the result tells whether any byte was not 0.
    changed = changed || byte != 0;
    byte = 0;
  }
  return changed;
}

Box nextRowStart(int period) { return {(period + 1) % kPeriods, StartMonth}; }

}  // namespace

uint8_t value(const Project& project, int period, Field field) {
  return isPeriod(period) ? project.GeneralSettings[byteIndex(period, field)] : 0;
}

void setValue(Project& project, int period, Field field, uint8_t v) {
  if (isPeriod(period)) {
    project.GeneralSettings[byteIndex(period, field)] = v;
  }
}

bool inUse(const Project& project, int period) {
  return gs::isHolidayInUse(value(project, period, StartMonth));
}

bool clearPeriod(Project& project, int period) {
  if (!isPeriod(period)) {
    return false;
  }
  return zeroPeriod(project, period);
}

EnterStep enterStep(const Project& project, Box box) {
  const int z = box.period;
  // Only whether the start month is non-zero counts here, not whether it is a valid month.
  const bool startSet = value(project, z, StartMonth) != 0;
  switch (box.field) {
    case StartMonth:
      if (startSet) {
        return {Box{z, StartDay}, true};
      }
      return {nextRowStart(z), false};
    case StartDay: return {Box{z, EndMonth}, false};
    case EndMonth:
      if (value(project, z, EndMonth) != 0) {
        return {Box{z, EndDay}, false};
      }
      return {nextRowStart(z), false};
    case EndDay:
      if (startSet) {
        return {nextRowStart(z), false};
      }
      // An end day with no start month gives no focus target, so the focus stays.
      return {};
  }
  return {};
}

LeaveStep leaveStartMonth(Project& project, int period) {
  if (!isPeriod(period)) {
    return {};
  }
  const uint8_t startMonth = value(project, period, StartMonth);
  // Typing never gives a start month outside 01..12; anything else is
  // treated as the page treats it everywhere: not in use.
  if (!inUse(project, period)) {
    return {true, false, clearPeriod(project, period)};
  }
  bool changed = false;
  auto fillIn = [&](Field field, uint8_t v) {
    if (value(project, period, field) == 0) {
      setValue(project, period, field, v);
      changed = true;
    }
  };
  fillIn(StartDay, kMinValue);
  // For example, a start month of 0x07 with the other three bytes at 0 becomes 07/01 to 07/01.
  fillIn(EndMonth, startMonth);
  fillIn(EndDay, kMinValue);
  return {false, true, changed};
}

LeaveStep leaveEndMonth(Project& project, int period) {
  if (!isPeriod(period) || value(project, period, EndMonth) != 0) {
    return {};
  }
  return {true, false, clearPeriod(project, period)};
}

}  // namespace hvx::holiday
