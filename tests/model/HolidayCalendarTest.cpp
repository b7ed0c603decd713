/*
 * Tests the holiday calendar helpers that keep sixteen holiday periods as BCD month and day bytes
 * in the project's general settings. A fixture builds a default project and offers setPeriod and
 * period to write and read one period's four bytes through holiday::setValue and holiday::value.
 * The tests pin the byte layout and the highest values, check that clearing a period and leaving a
 * month box report what changed without marking the project, and check where the Enter key moves
 * the focus.
 */
#include "model/HolidayCalendar.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

using holiday::Box;
using holiday::Field;

class HolidayCalendar : public ::testing::Test {
 protected:
  // Each test starts from a project holding the new-project defaults, so no test's periods leak
  // into another.
  HolidayCalendar() { NewProject_Defaults(project); }

  // Values are BCD, so 0x05 with 0x01 stands for month 5, day 1 in the field's own pair.
  void setPeriod(int z, uint8_t sm, uint8_t sd, uint8_t em, uint8_t ed) {
    holiday::setValue(project, z, holiday::StartMonth, sm);
    holiday::setValue(project, z, holiday::StartDay, sd);
    holiday::setValue(project, z, holiday::EndMonth, em);
    holiday::setValue(project, z, holiday::EndDay, ed);
  }
  // The order matches setPeriod, so the brace lists in the tests read start month, start day, end
  // month, end day.
  std::array<uint8_t, 4> period(int z) const {
    return {holiday::value(project, z, holiday::StartMonth), holiday::value(project, z, holiday::StartDay),
            holiday::value(project, z, holiday::EndMonth), holiday::value(project, z, holiday::EndDay)};
  }

  Project project;
};

TEST_F(HolidayCalendar, PeriodsLiveInGeneralSettings96To159) {
  // Four bytes per period from byte 96: period 15's end day is 96 + 15 * 4 + 3 = 159.
  EXPECT_EQ(holiday::byteIndex(0, holiday::StartMonth), 96);
  EXPECT_EQ(holiday::byteIndex(15, holiday::EndDay), 159);
  EXPECT_EQ(holiday::maxValue(holiday::StartMonth), 0x12);
  EXPECT_EQ(holiday::maxValue(holiday::EndMonth), 0x12);
  EXPECT_EQ(holiday::maxValue(holiday::StartDay), 0x31);
  EXPECT_EQ(holiday::maxValue(holiday::EndDay), 0x31);
}

// The calendar's functions report whether a byte changed; marking the
// project is the editor's, which the page calls on that report
// (tools/HolidayPageTest).
TEST_F(HolidayCalendar, ClearReportsAnEditOnlyWhenAByteChanges) {
  setPeriod(3, 0x05, 0x01, 0x05, 0x02);
  // The first clear zeroes bytes and reports true; the second finds them already zero and reports
  // false, and periods 16 and -1 are rejected.
  EXPECT_TRUE(holiday::clearPeriod(project, 3));
  EXPECT_EQ(period(3), (std::array<uint8_t, 4>{}));
  EXPECT_FALSE(holiday::clearPeriod(project, 3));
  EXPECT_FALSE(project.Modified);
  EXPECT_FALSE(holiday::clearPeriod(project, 16));
  EXPECT_FALSE(holiday::clearPeriod(project, -1));
}

TEST_F(HolidayCalendar, EnterTable) {
  setPeriod(4, 0x05, 0x01, 0x05, 0x01);   // in use
  setPeriod(15, 0x07, 0x01, 0x00, 0x01);  // end month not given yet
  struct Case {
    Box from;
    std::optional<Box> to;
    bool enableRow;
  };
  // Each row gives the box left, the box that takes the focus and whether the row is enabled. A
  // zero month sends Enter on to the next period's start month, and period 15 wraps to period 0.
  const Case cases[] = {
      {{4, holiday::StartMonth}, Box{4, holiday::StartDay}, true},
      {{3, holiday::StartMonth}, Box{4, holiday::StartMonth}, false},
      {{4, holiday::StartDay}, Box{4, holiday::EndMonth}, false},
      {{4, holiday::EndMonth}, Box{4, holiday::EndDay}, false},
      {{15, holiday::EndMonth}, Box{0, holiday::StartMonth}, false},
      {{4, holiday::EndDay}, Box{5, holiday::StartMonth}, false},
      {{15, holiday::EndDay}, Box{0, holiday::StartMonth}, false},
      {{3, holiday::EndDay}, std::nullopt, false},  // start month 0: stays
      {{15, holiday::StartMonth}, Box{15, holiday::StartDay}, true},
      {{14, holiday::StartMonth}, Box{15, holiday::StartMonth}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.period << "/" << c.from.field);
    const holiday::EnterStep step = holiday::enterStep(project, c.from);
    EXPECT_EQ(step.focus, c.to);
    EXPECT_EQ(step.enableRow, c.enableRow);
  }
  const holiday::EnterStep wrap = holiday::enterStep(project, {15, holiday::StartMonth});
  EXPECT_TRUE(wrap.enableRow);
  // With period 15's start month now zero, Enter there wraps to period 0's start month.
  project.GeneralSettings[holiday::byteIndex(15, holiday::StartMonth)] = 0;
  EXPECT_EQ(holiday::enterStep(project, {15, holiday::StartMonth}).focus, (Box{0, holiday::StartMonth}));
}

TEST_F(HolidayCalendar, LeavingASetStartMonthFillsInTheRestAndWakesTheRow) {
  holiday::setValue(project, 2, holiday::StartMonth, 0x05);
  project.Modified = false;
  // Period 2 has only its start month, 0x05, so leaving it fills start day 01 and an end of month
  // 5, day 01.
  const holiday::LeaveStep step = holiday::leaveStartMonth(project, 2);
  EXPECT_TRUE(step.wakeRow);
  EXPECT_FALSE(step.cleared);
  EXPECT_EQ(period(2), (std::array<uint8_t, 4>{0x05, 0x01, 0x05, 0x01}));
  EXPECT_TRUE(step.changed);

  // Nothing missing: the row wakes, no byte changes.
  setPeriod(3, 0x02, 0x14, 0x03, 0x28);
  const holiday::LeaveStep same = holiday::leaveStartMonth(project, 3);
  EXPECT_TRUE(same.wakeRow);
  EXPECT_EQ(period(3), (std::array<uint8_t, 4>{0x02, 0x14, 0x03, 0x28}));
  EXPECT_FALSE(same.changed);
  EXPECT_FALSE(project.Modified) << "the editor marks";
}

TEST_F(HolidayCalendar, LeavingAnEmptyMonthClearsThePeriod) {
  struct Case {
    std::array<uint8_t, 4> before;
    bool startBox;  // else the end-month box
    bool cleared;
    bool modified;
  };
  // An all-zero period clears with no change reported; a start month of 0x25, above 0x12, counts
  // as empty like 0x00 and clears the other bytes.
  const Case cases[] = {
      {{0x00, 0x00, 0x00, 0x00}, true, true, false}, {{0x00, 0x03, 0x04, 0x05}, true, true, true},
      {{0x05, 0x03, 0x00, 0x05}, false, true, true}, {{0x05, 0x03, 0x06, 0x05}, false, false, false},
      {{0x25, 0x03, 0x06, 0x05}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.before[0]) << " " << int(c.before[2]));
    setPeriod(6, c.before[0], c.before[1], c.before[2], c.before[3]);
    // Reset first, so the check below shows that leaving a box never sets Modified itself.
    project.Modified = false;
    const holiday::LeaveStep step =
        c.startBox ? holiday::leaveStartMonth(project, 6) : holiday::leaveEndMonth(project, 6);
    EXPECT_EQ(step.cleared, c.cleared);
    EXPECT_FALSE(step.wakeRow);
    EXPECT_EQ(step.changed, c.modified);
    EXPECT_FALSE(project.Modified) << "the editor marks";
    if (c.cleared) {
      EXPECT_EQ(period(6), (std::array<uint8_t, 4>{}));
    } else {
      EXPECT_EQ(period(6), c.before);
    }
  }
}

}  // namespace
}  // namespace hvx
