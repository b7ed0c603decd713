// A Yes/No question on the desktop: nothing but Yes or No ends it. Escape,
// the window manager's close (Alt+F4) and its minimise leave it up (a
// minimised question would hide the main window too, and without a task bar
// nothing brings them back), and the user still answers it with a real click.
#include "DesktopFixture.h"

#include "platform/Dialogs.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace hvx::test {
namespace {

using QuestionBox = DesktopTest;

TEST_F(QuestionBox, AYesNoQuestionEndsOnlyWithYesOrNo) {
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  QtDialogs real;
  real.setParentWidget(main);
  QTimer::singleShot(0, qApp, [&] {
    QPointer<QMessageBox> box;
    const auto upAndActive = [&] {
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      return box != nullptr && box->isVisible() && !box->isMinimized() && box->isActiveWindow();
    };
    // Whatever fails, the box ends with Cancel: the test fails, it does not hang.
    const auto giveUp = [&] {
      if (box != nullptr) {
        box->done(QMessageBox::Cancel);
      }
    };
    if (!waitUntil(upAndActive, "the question is up and active")) {
      return giveUp();
    }
    settle();
    const std::pair<const char*, std::function<void()>> tries[] = {
        {"Escape", [&] { x.key(QStringLiteral("Escape")); }},
        {"Alt+F4", [&] { x.key(QStringLiteral("alt+F4")); }},
        {"minimise", [&] { x.minimise(box); }},
    };
    for (const auto& [what, attempt] : tries) {
      SCOPED_TRACE(what);
      attempt();
      settle();
      if (!waitUntil(upAndActive, "the question is still up and active")) {
        return giveUp();
      }
      EXPECT_TRUE(main->isVisible());
      EXPECT_FALSE(main->isMinimized());
    }
    settle();
    x.click(box->button(QMessageBox::No));
    if (!waitUntil([&] { return box.isNull() || !box->isVisible(); }, "the click on No answers")) {
      giveUp();
    }
  });
  EXPECT_EQ(real.MsgBox(QStringLiteral("Save the changes?"), msg::YesNo | msg::Question), msg::No);
}

}  // namespace
}  // namespace hvx::test
