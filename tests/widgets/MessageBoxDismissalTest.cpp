// Escape and the close box on a message box, in the real boxes and in the
// scripted ones the window tests answer with: both follow msg::dismissAnswer.

#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "widgets/QtDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace hvx {
namespace {

// Escape and the close box answer Cancel where a box has it and OK on an OK
// box; a Yes/No question ignores them and waits for Yes or No.
struct Dismissal {
  int style;
  std::optional<int> answer;  // nothing: the box stays open
};
constexpr Dismissal kDismissals[] = {
    {msg::OkOnly, msg::Ok},
    {msg::OkCancel, msg::Cancel},
    {msg::YesNoCancel | msg::Question, msg::Cancel},
    {msg::YesNo, std::nullopt},
    {msg::YesNo | msg::Exclamation, std::nullopt},
};

TEST(ScriptedDialogs, EscapeAndTheCloseBoxAnswerAsTheRealBoxesDo) {
  for (const Dismissal& d : kDismissals) {
    for (bool escape : {true, false}) {
      SCOPED_TRACE(testing::Message() << "style " << d.style << (escape ? " Escape" : " close box"));
      test::ScriptedDialogs dialogs;
      escape ? dialogs.escape() : dialogs.closeBox();
      // The user has to answer a box that stayed open.
      const int afterwards = msg::Yes;
      if (!d.answer) {
        dialogs.answer(afterwards);
      }
      EXPECT_EQ(dialogs.MsgBox(QStringLiteral("?"), d.style), d.answer.value_or(afterwards));
      EXPECT_EQ(dialogs.boxes.at(0).ignoredDismissals, d.answer ? 0 : 1);
    }
  }
}

TEST(ScriptedDialogs, AQuestionLeftOpenFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        test::ScriptedDialogs dialogs;
        dialogs.escape();
        dialogs.MsgBox(QStringLiteral("Save first?"), msg::YesNo);
      },
      "message box left open after Escape: Save first?");
}

// The real box, driven by key and close events while it runs.
TEST(QtDialogs, EscapeAndTheCloseBoxAnswerOnlyWhereTheBoxHasAnAnswerForThem) {
  for (const Dismissal& d : kDismissals) {
    for (bool escape : {true, false}) {
      SCOPED_TRACE(testing::Message() << "style " << d.style << (escape ? " Escape" : " close box"));
      QtDialogs dialogs;
      bool stayedOpen = false;
      bool hadCloseBox = true;
      QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        hadCloseBox = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        if (escape) {
          QTest::keyClick(box, Qt::Key_Escape);
        } else {
          box->close();
        }
        QApplication::processEvents();
        stayedOpen = box->isVisible();
        if (stayedOpen) {
          box->button(QMessageBox::Yes)->click();
        }
      });
      const int answer = dialogs.MsgBox(QStringLiteral("?"), d.style);
      EXPECT_EQ(stayedOpen, !d.answer.has_value());
      EXPECT_EQ(answer, d.answer.value_or(msg::Yes));
      if (!d.answer) {
        EXPECT_FALSE(hadCloseBox);
      }
    }
  }
}

}  // namespace
}  // namespace hvx
