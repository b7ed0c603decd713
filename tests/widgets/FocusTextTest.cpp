#include "widgets/FocusText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(SelectFocusText, SelectsTheWholeTextAndNotesTagAndHelpNumber) {
  ProgramState program;
  QLineEdit box(QStringLiteral("1234"));
  setControlTag(&box, QStringLiteral("Timer"));
  setHelpContextId(&box, 203);

  Select_FocusText(program, &box);

  EXPECT_TRUE(program.FirstKey);
  EXPECT_EQ(program.FocusTag, QStringLiteral("Timer"));
  EXPECT_EQ(program.FocusHelpId, 203);
  EXPECT_EQ(box.selectedText(), QStringLiteral("1234"));
}

TEST(SelectFocusText, AControlWithoutTagOrHelpNumberClearsThePreviousOnes) {
  ProgramState program;
  program.FocusTag = QStringLiteral("Timer");
  program.FocusHelpId = 203;
  QCheckBox box;

  Select_FocusText(program, &box);

  EXPECT_TRUE(program.FirstKey);
  EXPECT_TRUE(program.FocusTag.isEmpty());
  EXPECT_EQ(program.FocusHelpId, 0);
}

// Runs the focus routine when the box gets the focus, as the windows do.
class FocusHandler : public QObject {
 public:
  explicit FocusHandler(ProgramState& program) : program_(program) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      Select_FocusText(program_, static_cast<QWidget*>(watched));
    }
    return false;
  }

 private:
  ProgramState& program_;
};

TEST(SelectFocusText, TheWholeTextStaysSelectedWhenTheBoxIsClicked) {
  ProgramState program;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new QLineEdit(QStringLiteral("1"));
  auto* second = new QLineEdit(QStringLiteral("4711"));
  layout->addWidget(first);
  layout->addWidget(second);
  FocusHandler handler(program);
  second->installEventFilter(&handler);
  setHelpContextId(second, 12);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first->setFocus();

  // The click places the cursor after the focus event has selected the text.
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(4, second->height() / 2));
  ASSERT_TRUE(second->hasFocus());
  QTest::qWait(10);

  EXPECT_EQ(second->selectedText(), QStringLiteral("4711"));
  EXPECT_EQ(program.FocusHelpId, 12);
}

}  // namespace
}  // namespace hvx
