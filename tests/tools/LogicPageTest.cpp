/*
 * Exercises the logic block page, where each block has eight lines of output, input 1, operator
 * and input 2 boxes plus a description. Keys pressed in these boxes rewrite the block's LogicRow
 * entries in the project at once. A helper reads a line's four texts, and the fixture counts how
 * often the tools window asks for the main window. The key cases check the row values, the shown
 * texts and the Modified flag together. Other tests cover focus movement by Tab, Enter and arrows,
 * block selection, help on F1, and the description as stored through a project file and a
 * controller image.
 */
#include "model/ChannelFields.h"
#include "support/RoundTrips.h"
#include "tools/LogicPage.h"

#include "ToolsPageFixture.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace hvx {
namespace {

using logic::Column;

// A key as a user presses it.
struct Key {
  // The key code the event carries; for Shift+7 the cases pass Key_Ampersand together with Shift.
  Qt::Key key;
  // Sent together with the key; most cases leave it empty.
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};

class LogicPageTest : public test::ToolsPageFixture {
 protected:
  // The connections are made in the constructor, so each test starts with an empty list and a zero
  // count.
  LogicPageTest() {
    page = tools.logicPage();
    // The channels whose logic mark the page's edits changed, as the project's
    // editor announces them to the tiles.
    QObject::connect(&context.editor, &ProjectEditor::channelChanged,
                     [this](int channel) { refreshed.push_back(channel); });
    // What the window asks of the main window, as a request of its own.
    QObject::connect(&tools, &F_Tools::mainWindowFocusRequested, [this] { ++mainWindowFocused; });
  }

  // Texts of one line in the order out, in1, opr, in2, matching the texts column of the key cases.
  QStringList lineTexts(int line) const {
    return {page->widgets().T_LogicOut[line]->text(), page->widgets().T_logicIn1[line]->text(),
            page->widgets().T_logicOPR[line]->text(), page->widgets().T_logicIn2[line]->text()};
  }

  LogicPage* page = nullptr;
  std::vector<int> refreshed;
  // Counts mainWindowFocusRequested signals; Shift+Enter and Ctrl+Enter each add one.
  int mainWindowFocused = 0;
};

TEST_F(LogicPageTest, NewProjectShowsEmptyLinesLabelsAndTooltips) {
  open(Page::Logic);
  EXPECT_EQ(tools.windowTitle(), "Logic blocks");
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_LogicOut[0]);
  for (int line = 0; line < 8; ++line) {
    EXPECT_EQ(lineTexts(line), (QStringList{"", "", "", ""})) << line;
    EXPECT_EQ(page->widgets().T_LogicOut[line]->toolTip(), "A1..Z8");
    EXPECT_EQ(page->widgets().T_logicIn2[line]->toolTip(), "A1..Z8 ( + - / \\ )");
    EXPECT_EQ(page->widgets().T_logicOPR[line]->toolTip(), "And, Or, Xor ,<Sp>");
  }
  EXPECT_EQ(page->widgets().L_logic[0]->text(), "Output");
  EXPECT_EQ(page->widgets().L_logic[5]->text(), "Logic block");
  EXPECT_TRUE(page->widgets().C_LogBlok[0]->font().bold());
  EXPECT_FALSE(page->widgets().C_LogBlok[1]->font().bold());
  EXPECT_EQ(page->widgets().Shape1[0]->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(controlTag(page->widgets().T_logicOPR[3]), "Operation");
  EXPECT_EQ(helpContextId(page->widgets().T_LogicDescription), 1813);
  EXPECT_FALSE(project.Modified);
}

// Other windows refresh the page without taking the keyboard, and so does
// coming back to the window from elsewhere: the box the user was in keeps it.
TEST_F(LogicPageTest, RefreshAndActivationKeepTheFocus) {
  open(Page::Logic);
  focus(page->widgets().T_logicIn1[3]);
  tools.Update_Tools_Form_elements(false);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_logicIn1[3]);

  // Another window takes the activation and then gives it back; this must not move the focus
  // inside the tools window.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  tools.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tools));
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_logicIn1[3]);
}

TEST_F(LogicPageTest, TabRunsLineByLineThenToTheDescription) {
  open(Page::Logic);
  focus(page->widgets().T_LogicOut[6]);
  const std::array<QWidget*, 9> chain = {
      page->widgets().T_logicIn1[6], page->widgets().T_logicOPR[6],      page->widgets().T_logicIn2[6],
      page->widgets().T_LogicOut[7], page->widgets().T_logicIn1[7],      page->widgets().T_logicOPR[7],
      page->widgets().T_logicIn2[7], page->widgets().T_LogicDescription, nullptr};
  for (std::size_t i = 0; chain[i] != nullptr; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chain[i]) << i;
  }
}

// Keys into one box of line 2 of block 3 on a row as stored before: the row
// after, the four box texts of the line and whether the project is modified.
TEST_F(LogicPageTest, KeysOnRealBoxes) {
  struct Case {
    const char* what;
    LogicRow before;
    Column column;
    std::vector<Key> keys;
    LogicRow after;
    QStringList texts;  // out, in1, opr, in2
    bool modified;
  };
  // For example, And on an inactive line turns the whole line on, shows A1 in every box and stores
  // 4 as the fourth value, while Space on a line in use zeroes only that value and empties all
  // four texts. Mode changes move the fourth value, as in Delete on slash, where 4+64 becomes 4+16
  // and input 2 shows --A1.
  const Case cases[] = {
      {"D, 3 in an inactive output",
       {0, 0, 0, 0},
       Column::Out,
       {{Qt::Key_D}, {Qt::Key_3}},
       {26, 0, 0, 0},
       {"D3", "", "", ""},
       true},
      {"And on an inactive line shows its operands",
       {0, 0, 0, 0},
       Column::Opr,
       {{Qt::Key_A}},
       {0, 0, 0, 4},
       {"A1", "  A1", "And", "  A1"},
       true},
      {"minus on input 1 activates without an operator",
       {0, 0, 0, 0},
       Column::In1,
       {{Qt::Key_Minus}},
       {0, 0, 0, 32},
       {"", "--A1", "", ""},
       true},
      {"minus twice",
       {0, 0, 0, 4},
       Column::In1,
       {{Qt::Key_Minus}, {Qt::Key_Minus}},
       {0, 0, 0, 4},
       {"A1", "  A1", "And", "  A1"},
       true},
      {"keypad minus on backslash",
       {0, 0, 0, 4 + 160},
       Column::In1,
       {{Qt::Key_Minus, Qt::KeypadModifier}},
       {0, 0, 0, 4},
       {"A1", "  A1", "And", "  A1"},
       true},
      {"Delete on slash",
       {0, 0, 0, 4 + 64},
       Column::In2,
       {{Qt::Key_Delete}},
       {0, 0, 0, 4 + 16},
       {"A1", "  A1", "And", "--A1"},
       true},
      {"X in input 2 clears input 1's mode",
       {0, 9, 1, 4 + 240},
       Column::In2,
       {{Qt::Key_X}},
       {0, 9, 129, 4 + 16},
       {"A1", "  B2", "And", "--X2"},
       true},
      {"Space keeps the operands",
       {5, 6, 7, 8 + 32},
       Column::Opr,
       {{Qt::Key_Space}},
       {5, 6, 7, 0},
       {"", "", "", ""},
       true},
      {"Up in line 2 changes nothing",
       {5, 6, 7, 8},
       Column::In1,
       {{Qt::Key_Up}},
       {5, 6, 7, 8},
       {"A6", "  A7", "Or", "  A8"},
       false},
      {"no key clears the output",
       {5, 6, 7, 8},
       Column::Out,
       {{Qt::Key_Minus}, {Qt::Key_Delete}},
       {5, 6, 7, 8},
       {"A6", "  A7", "Or", "  A8"},
       false},
      {"keypad digit",
       {0, 0, 0, 12},
       Column::In2,
       {{Qt::Key_5, Qt::KeypadModifier}},
       {0, 0, 4, 12},
       {"A1", "  A1", "Xor", "  A5"},
       true},
      {"Shift+7 on a channel: slash, channel kept",
       {0, 5, 0, 4},
       Column::In1,
       {{Qt::Key_Ampersand, Qt::ShiftModifier}},
       {0, 5, 0, 4 + 128},
       {"A1", "/ A6", "And", "  A1"},
       true},
      {"Shift+7 on a special group changes its digit",
       {0, 0, 130, 4},
       Column::In2,
       {{Qt::Key_Ampersand, Qt::ShiftModifier}},
       {0, 0, 134, 4},
       {"A1", "  A1", "And", "  X7"},
       true},
      {"F4 toggles minus",
       {0, 0, 0, 4},
       Column::In2,
       {{Qt::Key_F4}},
       {0, 0, 0, 4 + 16},
       {"A1", "  A1", "And", "--A1"},
       true},
      {"F5 on slash makes backslash",
       {0, 0, 0, 4 + 128},
       Column::In1,
       {{Qt::Key_F5}},
       {0, 0, 0, 4 + 160},
       {"A1", "\\ A1", "And", "  A1"},
       true},
      {"F5 on a special group does nothing",
       {0, 0, 200, 4 + 64},
       Column::In2,
       {{Qt::Key_F5}},
       {0, 0, 200, 4 + 64},
       {"A1", "  A1", "And", "/ V1"},
       false},
      {"keypad slash makes slash",
       {0, 0, 0, 8},
       Column::In2,
       {{Qt::Key_Slash, Qt::KeypadModifier}},
       {0, 0, 0, 8 + 64},
       {"A1", "  A1", "Or", "/ A1"},
       true},
      // clang-format off
      {"keypad star on slash makes backslash", {0, 0, 0, 8 + 64}, Column::In2,
       {{Qt::Key_Asterisk, Qt::KeypadModifier}}, {0, 0, 0, 8 + 80},
       {"A1", "  A1", "Or", "\\ A1"}, true},
      {"keypad star on a special group does nothing", {0, 150, 0, 8}, Column::In1,
       {{Qt::Key_Asterisk, Qt::KeypadModifier}}, {0, 150, 0, 8}, {"A1", "  Z7", "Or", "  A1"},
       // clang-format on
       false},
      // clang-format off
      {"plus makes plain", {0, 0, 0, 8 + 32}, Column::In1, {{Qt::Key_Plus}}, {0, 0, 0, 8},
       {"A1", "  A1", "Or", "  A1"}, true},
      {"keypad plus makes plain", {0, 0, 0, 8 + 80}, Column::In2,
       {{Qt::Key_Plus, Qt::KeypadModifier}}, {0, 0, 0, 8}, {"A1", "  A1", "Or", "  A1"}, true},
      {"the <> key makes backslash", {0, 3, 0, 8}, Column::In1, {{Qt::Key_Less}},
       {0, 3, 0, 8 + 160}, {"A1", "\\ A4", "Or", "  A1"}, true},
      {"the <> key on a special group does nothing", {0, 131, 0, 8}, Column::In1,
       {{Qt::Key_Less}}, {0, 131, 0, 8}, {"A1", "  X4", "Or", "  A1"}, false},
      // clang-format on
  };
  open(Page::Logic);
  page->C_LogBlok_Click(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A reference into the project, so the comparison after the keys reads what the page stored.
    LogicRow& row = project.LogicRows[field::Logic::rowIndex(3, 2)];
    row = c.before;
    tools.Update_Tools_Form_elements(false);
    // Cleared after the rebuild, so the no-op cases can prove that they mark nothing.
    project.Modified = false;
    QWidget* box = page->lineBox(c.column, 2);
    focus(box);
    for (const Key& k : c.keys) {
      press(box, k.key, k.mods);
    }
    EXPECT_EQ(row, c.after);
    EXPECT_EQ(lineTexts(2), c.texts);
    EXPECT_EQ(project.Modified, c.modified);
  }
}

TEST_F(LogicPageTest, EnterWalksTheLineAndModifiersHandTheKeyboardBack) {
  open(Page::Logic);
  const std::array<QWidget*, 5> chain = {page->widgets().T_LogicOut[7], page->widgets().T_logicIn1[7],
                                         page->widgets().T_logicOPR[7], page->widgets().T_logicIn2[7],
                                         page->widgets().T_LogicDescription};
  focus(chain[0]);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    press(chain[i], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), chain[i + 1]) << i;
  }
  focus(page->widgets().T_logicIn2[0]);
  press(page->widgets().T_logicIn2[0], Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_LogicOut[1]);
  press(page->widgets().T_LogicOut[1], Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_LogicOut[2]);

  EXPECT_EQ(mainWindowFocused, 0);
  press(page->widgets().T_LogicOut[2], Qt::Key_Return, Qt::ShiftModifier);
  press(page->widgets().T_logicOPR[2], Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(mainWindowFocused, 2);
}

// Each edit is stored in the current block's GroupTexts at once, and Enter adds a line break.
// Replacing double quotes with single ones and unstorable letters with ? happens only when the box
// loses the focus.
TEST_F(LogicPageTest, DescriptionStoresEachEditStripsQuotesAndUnstorableLettersOnLeavingAndShiftEnterLeaves) {
  open(Page::Logic);
  page->C_LogBlok_Click(5);
  focus(page->widgets().T_LogicDescription);
  type(page->widgets().T_LogicDescription, "Door \"east\"");
  EXPECT_EQ(project.GroupTexts[5], "Door \"east\"");
  EXPECT_TRUE(project.Modified);
  press(page->widgets().T_LogicDescription, Qt::Key_Return);
  type(page->widgets().T_LogicDescription, "x");
  // A letter the file has no code for (AltGr+S on a Polish keyboard) stays
  // while typing and becomes the file's '?' on leaving, with the quotes.
  QTest::sendKeyEvent(QTest::Click, page->widgets().T_LogicDescription, Qt::Key_S, QStringLiteral(u"\u015b"),
                      Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(project.GroupTexts[5], QStringLiteral(u"Door \"east\"\nx\u015b"));
  // Shift+Enter requests the main window, but the focus has not left the box here, so the text is
  // still unchanged.
  press(page->widgets().T_LogicDescription, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(mainWindowFocused, 1);
  EXPECT_EQ(project.GroupTexts[5], QStringLiteral(u"Door \"east\"\nx\u015b"));
  focus(page->widgets().T_LogicOut[0]);
  EXPECT_EQ(project.GroupTexts[5], "Door 'east'\nx?");
  EXPECT_EQ(page->widgets().T_LogicDescription->toPlainText(), "Door 'east'\nx?");
  // Only block 5's text changed.
  EXPECT_TRUE(project.GroupTexts[4].isEmpty());
  // The file and the controller hold what the box shows.
  EXPECT_EQ(test::throughProjectFile(project, context.clock, settings).GroupTexts[5], "Door 'east'\nx?");
  EXPECT_EQ(test::throughDeviceImage(project, program.Texts, context.clock).GroupTexts[5], "Door 'east'\nx?");
}

// 260 characters are typed; 255 are kept, both in the project and in the box.
TEST_F(LogicPageTest, DescriptionHoldsAt255Characters) {
  open(Page::Logic);
  focus(page->widgets().T_LogicDescription);
  type(page->widgets().T_LogicDescription, QByteArray(260, 'a').constData());
  EXPECT_EQ(project.GroupTexts[0].size(), 255);
  EXPECT_EQ(page->widgets().T_LogicDescription->toPlainText().size(), 255);
}

TEST_F(LogicPageTest, BlockButtonsChooseTheBlockAndItSurvivesPageChanges) {
  project.LogicRows[field::Logic::rowIndex(6, 0)] = {2, 3, 4, 4};
  project.GroupTexts[6] = QStringLiteral("Garage");
  open(Page::Logic);
  QTest::mouseClick(page->widgets().C_LogBlok[6], Qt::LeftButton);
  EXPECT_EQ(project.CurLogicBlock, 6);
  EXPECT_EQ(lineTexts(0), (QStringList{"A3", "  A4", "And", "  A5"}));
  EXPECT_EQ(page->widgets().T_LogicDescription->toPlainText(), "Garage");
  EXPECT_EQ(page->widgets().C_LogBlok[6]->font().pointSize(), LogicPage::kSelectedBlockFontSize);
  EXPECT_TRUE(page->widgets().C_LogBlok[6]->font().bold());
  EXPECT_FALSE(page->widgets().C_LogBlok[0]->font().bold());
  EXPECT_EQ(page->widgets().Shape1[6]->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_NE(page->widgets().Shape1[0]->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_LogicOut[0]);

  // Switching to another page and back keeps the chosen block and marks nothing.
  tools.selectPage(Page::Holiday);
  tools.Update_Tools_Form_elements(false);
  tools.selectPage(Page::Logic);
  tools.Update_Tools_Form_elements(false);
  EXPECT_EQ(lineTexts(0), (QStringList{"A3", "  A4", "And", "  A5"}));
  EXPECT_FALSE(project.Modified);
}

TEST_F(LogicPageTest, F1ShowsTheBoxHelpAndKeepsTheFocus) {
  open(Page::Logic);
  focus(page->widgets().T_logicIn1[2]);
  press(page->widgets().T_logicIn1[2], Qt::Key_C);
  // Queued before F1, so the help box it opens gets an answer.
  dialogs.answer(msg::Ok);
  press(page->widgets().T_logicIn1[2], Qt::Key_F1);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  // Input 1 shows help text 1811, and the focus comes back to the box.
  EXPECT_EQ(dialogs.boxes[0].text, program.HelpTexts[1811]);
  EXPECT_EQ(QApplication::focusWidget(), page->widgets().T_logicIn1[2]);
  // The C pressed before F1 is still shown.
  EXPECT_EQ(page->widgets().T_logicIn1[2]->text(), "  C1");
}

// A German or Danish keyboard reports Shift+7 as "/": the input still takes it
// as Shift with the digit 7 and marks its channel with the slash.
TEST_F(LogicPageTest, ShiftSevenOfAGermanKeyboardSetsTheSlashMode) {
  LogicRow& row = project.LogicRows[0];
  row = {0, 12, 0, 4};
  open(Page::Logic);
  focus(page->widgets().T_logicIn1[0]);
  // The event's raw fields are set the way such a keyboard sends them; the page must read
  // Key_Slash with Shift as Shift+7.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Slash, Qt::ShiftModifier, 16, 0x2f, 0, QStringLiteral("/"));
  QApplication::sendEvent(page->widgets().T_logicIn1[0], &press);
  // Channel 12 stays as it is, the row gains the slash mode of input 1, and the box shows / B5.
  EXPECT_EQ(row, (LogicRow{0, 12, 0, 4 + 128}));
  EXPECT_EQ(page->widgets().T_logicIn1[0]->text(), "/ B5");
}

}  // namespace
}  // namespace hvx
