/*
 * Tests KeyEntryBox, which hands each key press to a handler as a code and a modifier mask instead
 * of typing it, and tests the adapters that turn such keys into box text and project values. Most
 * tests activate the fixture's window and focus the first box, drive keys, pastes, drops or
 * input-method events, and compare the handler's log and the box's text. Focus tests read tag,
 * help number and FirstKey from the shared FocusSession and count focusLeft with a QSignalSpy. The
 * validator test works on a plain QLineEdit and checks return values, text, FirstKey and
 * project.Modified.
 */
#include "widgets/EntryValidators.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"

#include "support/SettingsFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace hvx::test {
namespace {

// A window with two keyed boxes and a plain line edit; the first box records
// every key its handler gets.
class KeyEntryBoxTest : public SettingsContextTest {
 protected:
  // The first box gets tag "Minute", help number 1411 and text "12", so tests can see the focus
  // routine take these up and see that no key changes the text.
  KeyEntryBoxTest() {
    auto* layout = new QVBoxLayout(&window);
    box = new KeyEntryBox(focus, &window);
    second = new KeyEntryBox(focus, &window);
    other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(second);
    layout->addWidget(other);
    setControlTag(box, QStringLiteral("Minute"));
    setHelpContextId(box, 1411);
    box->setText(QStringLiteral("12"));
    // The handler logs each (code, mask) pair and answers false only for code 27; the log is what
    // the tests compare.
    box->setKeyHandler([this](int code, int mask) {
      keys.emplace_back(code, mask);
      return code != 27;  // Escape goes on
    });
  }

  QWidget window;
  KeyEntryBox* box = nullptr;
  KeyEntryBox* second = nullptr;
  QLineEdit* other = nullptr;
  std::vector<std::pair<int, int>> keys;
};

TEST_F(KeyEntryBoxTest, HandsEveryKeyToItsHandlerAndTakesNoText) {
  activate(window);
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("ab"));
  QTest::keyClick(box, Qt::Key_5, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_7);
  QTest::keyClick(box, Qt::Key_P, Qt::ShiftModifier);
  QTest::keyClick(box, Qt::Key_Minus);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClick(box, Qt::Key_Return);
  // Lower-case a and b arrive as 65 and 66, the upper-case codes, with mask 0; Shift+P brings mask
  // 1.
  const std::vector<std::pair<int, int>> expected = {{65, 0}, {66, 0},  {101, 0}, {55, 0},
                                                     {80, 1}, {189, 0}, {46, 0},  {13, 0}};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(box->text(), QStringLiteral("12"));
}

// Ctrl or Alt with a key types nothing and selects nothing; only Enter, which
// leaves a box, still reaches the handler with them. Select all is the box's
// own, as in every text box, and reaches no handler either.
TEST_F(KeyEntryBoxTest, KeysWithCtrlOrAltTypeNothingButEnterStillReachesTheHandler) {
  activate(window);
  box->setFocus();
  // Focusing selects the whole text, so it is cleared here; otherwise the check that no key
  // selected anything would fail before any key.
  box->deselect();
  const std::pair<Qt::Key, Qt::KeyboardModifiers> ignored[] = {
      {Qt::Key_5, Qt::ControlModifier},
      {Qt::Key_Delete, Qt::ControlModifier},
      {Qt::Key_B, Qt::AltModifier},
      {Qt::Key_7, Qt::ControlModifier | Qt::AltModifier}};
  for (const auto& [key, modifiers] : ignored) {
    QTest::keyClick(box, key, modifiers);
  }
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(box->hasSelectedText());
  // Ctrl+A selects the whole "12" as in any line edit and calls no handler.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(box->selectedText(), QStringLiteral("12"));
  // Ctrl+Return arrives as 13 with mask 2, the Ctrl bit next to Shift's 1.
  QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{13, 2}}));
  EXPECT_EQ(box->text(), QStringLiteral("12"));
}

// A German or Danish keyboard reports Shift+7 as "/"; the box still hears the 7.
TEST_F(KeyEntryBoxTest, HearsShiftedDigitsOfOtherLayoutsByTheirKey) {
  activate(window);
  box->setFocus();
  // Key and text both say slash; the handler must still get 55, the code of 7, with Shift's mask
  // 1.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Slash, Qt::ShiftModifier, 16, 0x2f, 0, QStringLiteral("/"));
  QApplication::sendEvent(box, &press);
  ASSERT_EQ(keys.size(), 1U);
  EXPECT_EQ(keys[0], std::make_pair(55, 1));
  EXPECT_EQ(box->text(), QStringLiteral("12"));
}

TEST_F(KeyEntryBoxTest, RefusesPasteDropsAndInputMethodText) {
  activate(window);
  box->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("99"));
  // Not every platform has a selection clipboard; where one exists, it gets its own text so a
  // middle click has something to paste.
  if (QApplication::clipboard()->supportsSelection()) {
    QApplication::clipboard()->setText(QStringLiteral("98"), QClipboard::Selection);
  }
  // Three ways to paste: Ctrl+V, Shift+Insert and a middle click.
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  QTest::mouseClick(box, Qt::MiddleButton);

  QMimeData mime;
  mime.setText(QStringLiteral("77"));
  // A drag carrying the text "77" enters the box and is dropped on it.
  QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &drop);

  // An input method commits "ü" without any key event.
  QInputMethodEvent compose(QString(), {});
  compose.setCommitString(QStringLiteral("ü"));
  QApplication::sendEvent(box, &compose);

  EXPECT_EQ(box->text(), QStringLiteral("12"));
  EXPECT_EQ(keys.size(), 1U) << "only Shift+Insert reached the handler";
}

TEST_F(KeyEntryBoxTest, LeavesTabF1AndLoneModifiersToTheWindow) {
  activate(window);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F1);
  QTest::keyClick(box, Qt::Key_Shift);
  QTest::keyClick(box, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_TRUE(keys.empty());
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(second->hasFocus()) << "Tab moves the focus";
}

TEST_F(KeyEntryBoxTest, RunsTheFocusRoutineAndReportsEveryWayOfLeaving) {
  activate(window);
  // The focus starts on the line edit so that the box's setFocus is a real change.
  other->setFocus();
  // Cleared so that seeing it set again proves the focus routine ran when the box got the focus.
  focus.FirstKey = false;
  QSignalSpy left(box, &KeyEntryBox::focusLeft);
  box->setFocus();
  EXPECT_TRUE(focus.FirstKey);
  EXPECT_EQ(focus.FocusTag, QStringLiteral("Minute"));
  EXPECT_EQ(focus.FocusHelpId, 1411);
  EXPECT_EQ(box->selectedText(), QStringLiteral("12"));

  other->setFocus();
  EXPECT_EQ(left.count(), 1);

  // Another window taking the activation is leaving too.
  box->setFocus();
  QWidget elsewhere;
  activate(elsewhere);
  EXPECT_EQ(left.count(), 2);
}

// The adapters write the box, clear FirstKey and set Modified as each says.
TEST_F(KeyEntryBoxTest, ValidatorsWriteTheBoxAndMarkTheProject) {
  QLineEdit edit;
  focus.FirstKey = true;
  // With FirstKey set, 0x45 is not extended: the result is 0x03, written with two digits.
  EXPECT_EQ(Object_NumIn(context, &edit, 0x45, 0, 0x59, 3), 0x03);
  EXPECT_EQ(edit.text(), QStringLiteral("03"));
  EXPECT_FALSE(focus.FirstKey);
  EXPECT_TRUE(project.Modified);

  project.Modified = false;
  EXPECT_EQ(Object_NumInDec(context, &edit, 4, 1, 32, 0, QStringLiteral("00")), 1);
  EXPECT_EQ(edit.text(), QStringLiteral("01"));
  EXPECT_TRUE(project.Modified);

  project.Modified = false;
  project.ChannelParams[3][6] = NoChannel;
  Object_DisableChannelInput(context, &edit, 3, 6, 'X');
  EXPECT_EQ(project.ChannelParams[3][6], 128);
  EXPECT_EQ(edit.text(), QStringLiteral("X1"));
  EXPECT_TRUE(project.Modified);

  project.Modified = false;
  Object_ChannelIn(context, &edit, 3, 6, 13);  // a key that changes nothing still marks
  EXPECT_TRUE(project.Modified);
  Object_ChannelIn(context, &edit, 3, 32, 'A');  // no such element: nothing
  Object_ChannelIn(context, &edit, 129, 6, 'A');
  EXPECT_EQ(project.ChannelParams[3][6], 128);

  project.Modified = false;
  focus.FirstKey = true;
  // The element starts at 77, so the replacing done by the first key, with FirstKey set, is
  // visible.
  project.ChannelParams[2][9] = 77;
  EXPECT_TRUE(Object_NummaxRangeIn(context, &edit, 2, 9, 99, 999));  // keypad 3
  EXPECT_EQ(project.ChannelParams[2][9], 3);
  EXPECT_EQ(edit.text(), QStringLiteral("003"));
  EXPECT_TRUE(Object_NummaxRangeIn(context, &edit, 2, 9, '9', 999));
  EXPECT_TRUE(Object_NummaxRangeIn(context, &edit, 2, 9, '9', 999));
  EXPECT_EQ(project.ChannelParams[2][9], 9) << "399 does not fit a byte: the digit alone";
  EXPECT_FALSE(Object_NummaxRangeIn(context, &edit, 2, 9, 'A', 999));
  EXPECT_FALSE(project.Modified) << "the range box leaves Modified to its caller";

  focus.FirstKey = true;
  edit.setText(QStringLiteral("555"));
  // FirstKey is set, so '4' replaces "555" and code 98 then adds the 2, giving "42", which is also
  // stored in GeneralTexts[0].
  Object_Tal_Input(context, &edit, 16, 0, '4');
  Object_Tal_Input(context, &edit, 16, 0, 98);
  EXPECT_EQ(edit.text(), QStringLiteral("42"));
  EXPECT_EQ(project.GeneralTexts[0], QStringLiteral("42"));
  EXPECT_TRUE(project.Modified);

  EXPECT_EQ(Object_NumIn(context, nullptr, 0x12, 0, 0x23, 4), 0x12) << "no box, no change";
}

}  // namespace
}  // namespace hvx::test
