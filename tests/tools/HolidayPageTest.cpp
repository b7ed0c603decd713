/*
 * Drives the holiday page of the tools window through real key presses and focus changes, and
 * checks three things together: the box texts, the four stored bytes of each period in the
 * project, and the project's Modified flag. Periods are read and written straight through
 * holiday::value and holiday::setValue. After each direct write the tests call
 * Update_Tools_Form_elements, so the page shows the stored bytes before any key is sent. A row is
 * either in use, with all four boxes enabled, or empty, showing --- with only its start month box
 * enabled.
 */
#include "model/HolidayCalendar.h"
#include "tools/HolidayPage.h"

#include "ToolsPageFixture.h"

namespace hvx {
namespace {

using holiday::Field;

// Gives every test the holiday page of the shared tools window, plus helpers that read and write
// one period z, from 0 to kPeriods-1, field by field.
class HolidayPageTest : public test::ToolsPageFixture {
 protected:
  HolidayPageTest() { page = tools.holidayPage(); }

  // Writes the four bytes of period z in Field order: start month, start day, end month, end day.
  // A value-initialized array clears the period.
  void setPeriod(int z, std::array<uint8_t, 4> bytes) {
    for (int f = 0; f < holiday::kFields; ++f) {
      holiday::setValue(project, z, static_cast<Field>(f), bytes[f]);
    }
  }
  // Reads back the stored bytes of period z in the same order, so whole periods can be compared as
  // four-byte arrays.
  std::array<uint8_t, 4> period(int z) const {
    std::array<uint8_t, 4> bytes{};
    for (int f = 0; f < holiday::kFields; ++f) {
      bytes[f] = holiday::value(project, z, static_cast<Field>(f));
    }
    return bytes;
  }
  // Collects what the four boxes of row z display, in Field order.
  QStringList rowTexts(int z) const {
    QStringList texts;
    for (int f = 0; f < holiday::kFields; ++f) {
      texts << page->box(z, static_cast<Field>(f))->text();
    }
    return texts;
  }
  // True when the three boxes after the start month accept input, which is how a period in use
  // looks; the start month box itself is not checked here.
  bool rowEnabled(int z) const {
    return page->widgets().T_DateStart[z]->isEnabled() && page->widgets().T_MonthEnd[z]->isEnabled() &&
           page->widgets().T_DateEnd[z]->isEnabled();
  }
  // An empty period: the three later boxes are disabled, but the start month box stays enabled, so
  // a new period can still be begun from it.
  bool rowDisabled(int z) const {
    return !page->widgets().T_DateStart[z]->isEnabled() && !page->widgets().T_MonthEnd[z]->isEnabled() &&
           !page->widgets().T_DateEnd[z]->isEnabled() && page->widgets().T_MonthStart[z]->isEnabled();
  }

  // Owned by the tools window; set once in the constructor and used by every helper.
  HolidayPage* page = nullptr;
};

// In a fresh project, every box of every period shows --- and every row is empty, and merely
// opening the page must not mark the project modified.
TEST_F(HolidayPageTest, NewProjectShowsSixteenEmptyRows) {
  open(Page::Holiday);
  ASSERT_TRUE(tools.widgets().Frame_Holiday_Setup->isVisible());
  for (int z = 0; z < holiday::kPeriods; ++z) {
    SCOPED_TRACE(z);
    EXPECT_EQ(rowTexts(z), (QStringList{"---", "---", "---", "---"}));
    EXPECT_TRUE(rowDisabled(z));
  }
  EXPECT_EQ(page->widgets().L_From->text(), "From");
  EXPECT_EQ(page->widgets().L_Dstart[1]->text(), "Date");
  EXPECT_FALSE(project.Modified);
}

TEST_F(HolidayPageTest, BoxesCarryTagHelpAndTooltipAndTabRowByRow) {
  open(Page::Holiday);
  struct Expect {
    Field field;
    const char* tag;
    int help;
    const char* tip;
  };
  // Both end boxes share help id 412, while each start box has its own.
  const Expect expected[] = {{holiday::StartMonth, "FromMonth", 410, "1..12(-)"},
                             {holiday::StartDay, "FromDate", 411, "1..31(-)"},
                             {holiday::EndMonth, "ToMonth", 412, "1..12(-)"},
                             {holiday::EndDay, "ToDate", 412, "1..31(-)"}};
  // Checks a first, a middle and the last row.
  for (int z : {0, 9, 15}) {
    for (const Expect& e : expected) {
      QWidget* box = page->box(z, e.field);
      EXPECT_EQ(controlTag(box), e.tag);
      EXPECT_EQ(helpContextId(box), e.help);
      EXPECT_EQ(box->toolTip(), e.tip);
    }
  }
  // Every row in use, so that Tab meets every box.
  for (int z = 0; z < holiday::kPeriods; ++z) {
    setPeriod(z, {0x01, 0x01, 0x01, 0x01});
  }
  // Rebuilds the page so the enabled state follows the new bytes before the focus walk starts.
  tools.Update_Tools_Form_elements(false);
  focus(page->widgets().T_MonthStart[0]);
  // Eight Tabs from row 0's start month cover two whole rows. Step s expects box (s+1)%4 of row
  // (s+1)/4, so step 0 expects row 0's start day, step 3 expects row 1's start month, and step 7
  // expects row 2's start month.
  for (int step = 0; step < 8; ++step) {
    const int z = (step + 1) / 4;
    const auto field = static_cast<Field>((step + 1) % 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->box(z, field)) << step;
  }
}

// Types digit strings into one box of period 3 and checks the shown text and the stored byte,
// which holds the two shown digits as its two hex digits (shown 12 is stored as 0x12).
TEST_F(HolidayPageTest, DigitsRightAfterTheFocusAndTheirBytes) {
  struct Case {
    Field field;
    const char* keys;
    const char* text;
    uint8_t byte;
  };
  // From the table: a digit pair that would leave the box's range keeps only its last digit, and a
  // resulting 0 shows as 01. So 13 in a month box gives 03, 20 gives 01, and 123 in a day box ends
  // as 23.
  const Case cases[] = {
      {holiday::StartMonth, "12", "12", 0x12},
      {holiday::StartMonth, "13", "03", 0x03},
      {holiday::StartMonth, "0", "01", 0x01},
      {holiday::StartMonth, "20", "01", 0x01},
      {holiday::EndMonth, "10", "10", 0x10},
      {holiday::EndMonth, "9", "09", 0x09},
      {holiday::StartDay, "32", "02", 0x02},
      {holiday::StartDay, "31", "31", 0x31},
      {holiday::EndDay, "40", "01", 0x01},
      {holiday::EndDay, "123", "23", 0x23},
      // Leading zeros count as typed.
      {holiday::StartDay, "05", "05", 0x05},
      {holiday::EndMonth, "010", "10", 0x10},
  };
  open(Page::Holiday);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.keys);
    // Each case starts from the same period in use on a rebuilt page, so no case sees another
    // case's digits.
    setPeriod(3, {0x02, 0x28, 0x02, 0x28});  // February 28th, in use
    tools.Update_Tools_Form_elements(false);
    // Cleared after the rebuild, so the assertion below sees only what the typing itself set.
    project.Modified = false;
    QLineEdit* box = page->box(3, c.field);
    focus(box);
    type(box, c.keys);
    EXPECT_EQ(box->text(), c.text);
    EXPECT_EQ(holiday::value(project, 3, c.field), c.byte);
    EXPECT_TRUE(project.Modified);
    // Moves the focus away so that anything the box does on leaving runs before the next case
    // rewrites the period.
    focus(page->widgets().T_MonthStart[0]);
  }
}

// Digits from the keypad count like main-row digits: two keypad 1s show 11 and store 0x11.
TEST_F(HolidayPageTest, KeypadDigitsCountAsDigits) {
  open(Page::Holiday);
  focus(page->widgets().T_MonthStart[1]);
  press(page->widgets().T_MonthStart[1], Qt::Key_1, Qt::KeypadModifier);
  press(page->widgets().T_MonthStart[1], Qt::Key_1, Qt::KeypadModifier);
  EXPECT_EQ(page->widgets().T_MonthStart[1]->text(), "11");
  EXPECT_EQ(holiday::value(project, 1, holiday::StartMonth), 0x11);
}

// Confirming a start month on an empty row with Enter fills the rest of the period with day 01 and
// the same month for the end, enables the row and moves on to the start day.
TEST_F(HolidayPageTest, StartMonthAndEnterFillsInAndEnablesTheRow) {
  open(Page::Holiday);
  QLineEdit* month = page->widgets().T_MonthStart[2];
  focus(month);
  type(month, "05");
  EXPECT_EQ(month->text(), "05");
  press(month, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_DateStart[2]);
  EXPECT_EQ(rowTexts(2), (QStringList{"05", "01", "05", "01"}));
  EXPECT_EQ(period(2), (std::array<uint8_t, 4>{0x05, 0x01, 0x05, 0x01}));
  EXPECT_TRUE(rowEnabled(2));
  EXPECT_TRUE(project.Modified);
}

TEST_F(HolidayPageTest, LeavingAFilledStartMonthFillsInTheRow) {
  open(Page::Holiday);
  focus(page->widgets().T_MonthStart[4]);
  // One digit, 7, is shown padded as 07.
  type(page->widgets().T_MonthStart[4], "7");
  // Only a focus change here, with no Enter; it fills in the row the same way Enter does.
  focus(page->widgets().T_MonthStart[5]);
  EXPECT_EQ(rowTexts(4), (QStringList{"07", "01", "07", "01"}));
  EXPECT_TRUE(rowEnabled(4));
  // ... so the row can be reached and edited at once.
  focus(page->widgets().T_DateEnd[4]);
  type(page->widgets().T_DateEnd[4], "15");
  // The typed 15 lands in the last byte while the filled-in defaults stay.
  EXPECT_EQ(period(4), (std::array<uint8_t, 4>{0x07, 0x01, 0x07, 0x15}));
}

// The row takes the keyboard as soon as its start month holds a month: Tab
// walks the period box by box as Enter does, and what the page shows after a
// rebuild is what was typed.
TEST_F(HolidayPageTest, TabWalksAPeriodAsEnterDoes) {
  open(Page::Holiday);
  // Runs the same walk twice, once ending each box with Tab and once with Enter; both passes must
  // store the same bytes and end on row 5's start month.
  for (Qt::Key next : {Qt::Key_Tab, Qt::Key_Return}) {
    SCOPED_TRACE(next == Qt::Key_Tab ? "Tab" : "Enter");
    // An empty array clears period 4, so each pass starts from an empty row.
    setPeriod(4, {});
    tools.Update_Tools_Form_elements(false);
    focus(page->widgets().T_MonthStart[4]);
    for (const char* keys : {"12", "24", "12", "26"}) {
      QWidget* box = QApplication::focusWidget();
      type(box, keys);
      press(box, next);
    }
    EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_MonthStart[5]);
    EXPECT_EQ(period(4), (std::array<uint8_t, 4>{0x12, 0x24, 0x12, 0x26}));
    // A second rebuild shows that the texts come back from the stored bytes rather than from what
    // was left in the boxes.
    tools.Update_Tools_Form_elements(false);
    EXPECT_EQ(rowTexts(4), (QStringList{"12", "24", "12", "26"}));
  }
}

// Delete, or minus from the main row or the keypad, in any box of a period in use clears all four
// bytes and disables the row, whichever box had the focus.
TEST_F(HolidayPageTest, ClearingKeysEmptyTheWholePeriod) {
  struct Case {
    Field field;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  };
  const Case cases[] = {
      {holiday::EndDay, Qt::Key_Delete, Qt::NoModifier},
      {holiday::StartMonth, Qt::Key_Minus, Qt::NoModifier},
      {holiday::StartDay, Qt::Key_Minus, Qt::KeypadModifier},
      {holiday::EndMonth, Qt::Key_Delete, Qt::NoModifier},
  };
  open(Page::Holiday);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    setPeriod(6, {0x12, 0x24, 0x01, 0x06});
    tools.Update_Tools_Form_elements(false);
    // Cleared after the rebuild, so only the clearing key can set it.
    project.Modified = false;
    QWidget* box = page->box(6, c.field);
    focus(box);
    press(box, c.key, c.mods);
    EXPECT_EQ(rowTexts(6), (QStringList{"---", "---", "---", "---"}));
    EXPECT_EQ(period(6), (std::array<uint8_t, 4>{}));
    EXPECT_TRUE(rowDisabled(6));
    EXPECT_TRUE(project.Modified);
    // The keyboard stays in the cleared period: a second Delete and digits
    // never reach the next one.
    EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_MonthStart[6]);
    // Period 7 is put in use right after period 6; if the focus had moved on, the Delete below
    // would clear it and the 5 would land there.
    setPeriod(7, {0x03, 0x01, 0x03, 0x02});
    tools.Update_Tools_Form_elements(false);
    press(QApplication::focusWidget(), Qt::Key_Delete);
    type(QApplication::focusWidget(), "5");
    EXPECT_EQ(period(7), (std::array<uint8_t, 4>{0x03, 0x01, 0x03, 0x02}));
    // The 5 starts period 6 again instead, stored as 0x05.
    EXPECT_EQ(holiday::value(project, 6, holiday::StartMonth), 0x05);
    // Both periods are emptied again before the next case.
    setPeriod(6, {});
    setPeriod(7, {});
    tools.Update_Tools_Form_elements(false);
  }
  // Clearing an empty period changes no byte and leaves Modified alone.
  project.Modified = false;
  focus(page->widgets().T_MonthStart[7]);
  press(page->widgets().T_MonthStart[7], Qt::Key_Delete);
  EXPECT_FALSE(project.Modified);
}

// On an empty row, Enter in the start month skips the disabled boxes and goes to the next row's
// start month, wrapping from row 15 to row 0.
TEST_F(HolidayPageTest, EnterMovesOnAndWrapsFromRow15) {
  open(Page::Holiday);
  focus(page->widgets().T_MonthStart[15]);
  press(page->widgets().T_MonthStart[15], Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_MonthStart[0]);
  press(page->widgets().T_MonthStart[0], Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_MonthStart[1]);

  setPeriod(15, {0x03, 0x01, 0x03, 0x02});
  tools.Update_Tools_Form_elements(false);
  // With row 15 in use, Enter walks its four boxes and then wraps to row 0.
  const std::array<QWidget*, 5> chain = {page->widgets().T_MonthStart[15], page->widgets().T_DateStart[15],
                                         page->widgets().T_MonthEnd[15], page->widgets().T_DateEnd[15],
                                         page->widgets().T_MonthStart[0]};
  focus(chain[0]);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    press(chain[i], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
  }
  // Moving the focus around never marks the project modified.
  EXPECT_FALSE(project.Modified);
}

// Opening the page clears every stored period whose start month is not a month, all four bytes of
// it, yet leaves Modified false, since the user changed nothing.
TEST_F(HolidayPageTest, AStartMonthOutsideTheCalendarIsClearedOnShowWithoutModified) {
  struct Case {
    std::array<uint8_t, 4> stored;
    bool kept;
    const char* why;
  };
  // Only the start month decides. A period whose end lies before its start is kept, and so is a
  // start of 0x0F. Starts of 0x25, 0x13 and 0x00 are cleared, including any later bytes behind
  // them.
  const Case cases[] = {
      {{0x05, 0x01, 0x05, 0x31}, true, "May"},
      {{0x25, 0x01, 0x02, 0x03}, false, "not a month"},
      {{0x12, 0x31, 0x02, 0x31}, true, "December, end before start"},
      {{0x0F, 0x01, 0x01, 0x01}, true, "15 as a plain number is in use"},
      {{0x00, 0x07, 0x07, 0x07}, false, "leftovers behind an empty start"},
      {{0x13, 0x01, 0x01, 0x01}, false, "13 is no month"},
      {{0x11, 0x30, 0x02, 0x31}, true, "November"},
  };
  // Each case goes into the period with its own index, written before the page opens, as a loaded
  // file would leave them.
  for (int z = 0; z < static_cast<int>(std::size(cases)); ++z) {
    setPeriod(z, cases[z].stored);
  }
  open(Page::Holiday);
  for (int z = 0; z < static_cast<int>(std::size(cases)); ++z) {
    SCOPED_TRACE(cases[z].why);
    const std::array<uint8_t, 4> expected = cases[z].kept ? cases[z].stored : std::array<uint8_t, 4>{};
    EXPECT_EQ(period(z), expected);
    EXPECT_EQ(rowEnabled(z), cases[z].kept);
    if (!cases[z].kept) {
      EXPECT_EQ(rowTexts(z), (QStringList{"---", "---", "---", "---"}));
    }
  }
  // Kept bytes are shown as their two hex digits each.
  EXPECT_EQ(rowTexts(6), (QStringList{"11", "30", "02", "31"}));
  EXPECT_FALSE(project.Modified);
}

// A period loaded with end month 00 shows 00 until its end month box loses the focus. Then the
// whole period is cleared and, unlike the clean-up on show, Modified is set.
TEST_F(HolidayPageTest, LeavingAnEmptiedEndMonthClearsThePeriodAndMarksModified) {
  setPeriod(8, {0x04, 0x01, 0x00, 0x05});  // from a file: no end month
  open(Page::Holiday);
  EXPECT_EQ(rowTexts(8), (QStringList{"04", "01", "00", "05"}));
  // Entering and leaving the end month box without typing is enough.
  focus(page->widgets().T_MonthEnd[8]);
  focus(page->widgets().T_MonthStart[0]);
  EXPECT_EQ(rowTexts(8), (QStringList{"---", "---", "---", "---"}));
  EXPECT_EQ(period(8), (std::array<uint8_t, 4>{}));
  EXPECT_TRUE(project.Modified);
}

}  // namespace
}  // namespace hvx
