// A Yes/No question on the desktop: nothing but Yes or No ends it. A window
// manager offers no close or minimise button on it (minimising it would hide
// the main window too, and without a task bar nothing brings them back), and
// the user can still answer it with a real click.
#include "DesktopFixture.h"

#include "platform/Dialogs.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace hvx::test {
namespace {

using QuestionBox = DesktopTest;

TEST_F(QuestionBox, AYesNoQuestionHasNoWindowButtonsAndTakesAClickOnNo) {
  ASSERT_NO_FATAL_FAILURE(workInMainWindow());
  // A window manager frames the main window; without one nothing is framed.
  const bool managed = main->frameGeometry() != main->geometry();
  QtDialogs real;
  real.setParentWidget(main);
  bool stayedAfterEscape = false;
  QTimer::singleShot(0, qApp, [&] {
    QMessageBox* box = nullptr;
    if (!waitUntil([&] {
          box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
          return box != nullptr && box->isActiveWindow();
        }, "the question is up and active")) {
      return;  // the box stays; the run's time limit ends the test
    }
    settle();
    // No title bar with the window manager's buttons on it.
    EXPECT_EQ(box->frameGeometry(), box->geometry()) << "managed: " << managed;
    x.key(QStringLiteral("Escape"));
    settle();
    stayedAfterEscape = box->isVisible();
    x.click(box->button(QMessageBox::No));
  });
  EXPECT_EQ(real.MsgBox(QStringLiteral("Save the changes?"), msg::YesNo | msg::Question), msg::No);
  EXPECT_TRUE(stayedAfterEscape);
}

}  // namespace
}  // namespace hvx::test
