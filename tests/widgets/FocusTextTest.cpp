/*
 * Tests FocusSession::Select_FocusText, which selects a control's whole text, sets FirstKey and
 * copies the control's tag and help number into the session, clearing both when the control has
 * none. A last case shows a watched line edit keeping its whole text selected after a mouse click.
 */
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"

#include "support/PendingEvents.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(SelectFocusText, SelectsTheWholeTextAndNotesTagAndHelpNumber) {
  FocusSession focus;
  QLineEdit box(QStringLiteral("1234"));
  setControlTag(&box, QStringLiteral("Timer"));
  setHelpContextId(&box, 203);

  focus.Select_FocusText(&box);

  EXPECT_TRUE(focus.FirstKey);
  EXPECT_EQ(focus.FocusTag, QStringLiteral("Timer"));
  EXPECT_EQ(focus.FocusHelpId, 203);
  EXPECT_EQ(box.selectedText(), QStringLiteral("1234"));
}

TEST(SelectFocusText, AControlWithoutTagOrHelpNumberClearsThePreviousOnes) {
  FocusSession focus;
  focus.FocusTag = QStringLiteral("Timer");
  focus.FocusHelpId = 203;
  // A bare check box has no tag and no help number set.
  QCheckBox box;

  focus.Select_FocusText(&box);

  EXPECT_TRUE(focus.FirstKey);
  EXPECT_TRUE(focus.FocusTag.isEmpty());
  EXPECT_EQ(focus.FocusHelpId, 0);
}

TEST(SelectFocusText, TheWholeTextStaysSelectedWhenTheBoxIsClicked) {
  FocusSession focus;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new QLineEdit(QStringLiteral("1"));
  auto* second = new QLineEdit(QStringLiteral("4711"));
  layout->addWidget(first);
  layout->addWidget(second);
  // Only second is watched; first just takes the focus beforehand so the click moves it.
  focus.watch(second);
  setHelpContextId(second, 12);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first->setFocus();

  // The click places the cursor after the focus event has selected the
  // text; the text is selected again once the events queued have run.
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(4, second->height() / 2));
  ASSERT_TRUE(second->hasFocus());
  ASSERT_TRUE(test::runPendingEvents());

  EXPECT_EQ(second->selectedText(), QStringLiteral("4711"));
  EXPECT_EQ(focus.FocusHelpId, 12);
}

}  // namespace
}  // namespace hvx
