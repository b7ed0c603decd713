/*
 * Exercises platform helpers: the scripted dialog double that hands out the answers it was given
 * and fails the test on any box it was not told to expect, the conversion of pipe-separated filter
 * strings to Qt's ";;" form, the lock that refuses a second holder, and picture loading that
 * yields a null picture for missing, broken, pipe or device files.
 */
#include "platform/Dialogs.h"
#include "platform/Pictures.h"
#include "platform/SingleInstance.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace hvx {
namespace {

TEST(ScriptedDialogs, AnswersAreConsumedInOrder) {
  test::ScriptedDialogs dialogs;
  // Answers go to message boxes and files to the file dialogs, each in the order given; a nullopt
  // file stands for a dialog that returns no file.
  dialogs.answer(msg::Yes).answer(msg::Cancel).file(QStringLiteral("/tmp/a.x16")).file(std::nullopt);
  EXPECT_EQ(dialogs.MsgBox(QStringLiteral("first"), msg::YesNoCancel), msg::Yes);
  EXPECT_EQ(dialogs.MsgBox(QStringLiteral("second"), msg::OkCancel), msg::Cancel);
  EXPECT_EQ(dialogs.OpenFile({}), QStringLiteral("/tmp/a.x16"));
  EXPECT_EQ(dialogs.SaveFile({}), std::nullopt);
  // texts() records the text of every message box shown, in the order shown.
  EXPECT_EQ(dialogs.texts(), (QStringList{"first", "second"}));
}

TEST(ScriptedDialogs, UnexpectedBoxFailsTheTest) {
  // EXPECT_NONFATAL_FAILURE passes only if the block reports a nonfatal failure whose message
  // contains the given text; with nothing scripted, the double itself must raise that failure.
  EXPECT_NONFATAL_FAILURE(
      {
        test::ScriptedDialogs dialogs;
        EXPECT_EQ(dialogs.MsgBox(QStringLiteral("surprise"), msg::OkOnly), msg::Ok);
      },
      "unexpected message box: surprise");
  EXPECT_NONFATAL_FAILURE(
      {
        test::ScriptedDialogs dialogs;
        EXPECT_EQ(dialogs.OpenFile({}), std::nullopt);
      },
      "unexpected open-file dialog");
}

TEST(Dialogs, ClassicFiltersBecomeQtFilters) {
  // Each "label|pattern" pair becomes "label (pattern)", and the pairs are joined by ";;"; the
  // pattern *.* turns into *, so "All(*.*)|*.*" gives "All(*.*) (*)".
  EXPECT_EQ(qtFilterFromClassic(QStringLiteral("Marquel NG (*.x16)|*.x16|HVX (*.hvx)|*.hvx|All(*.*)|*.*")),
            "Marquel NG (*.x16);;HVX (*.hvx);;All(*.*) (*)");
  EXPECT_EQ(qtFilterFromClassic(QStringLiteral("Firmware|*.bin")), "Firmware (*.bin)");
  // Several patterns in one pair, split by semicolons, come out separated by spaces.
  EXPECT_EQ(qtFilterFromClassic(QStringLiteral("Texts|*.txt;*.*")), "Texts (*.txt *)");
}

TEST(SingleInstance, SecondHolderIsRefused) {
  QTemporaryDir dir;
  const QString lock = dir.filePath(QStringLiteral("app.lock"));
  SingleInstance first(lock);
  ASSERT_TRUE(first.tryAcquire());
  SingleInstance second(lock);
  // Both objects use the same lock path; the first still holds it, so the second's tryAcquire must
  // fail.
  EXPECT_FALSE(second.tryAcquire());
}

TEST(Pictures, MissingOrBrokenFileGivesNullPicture) {
  QTemporaryDir dir;
  EXPECT_TRUE(loadPicture(dir.filePath(QStringLiteral("none.oem"))).isNull());
  QFile junk(dir.filePath(QStringLiteral("junk.oem")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  EXPECT_TRUE(loadPicture(junk.fileName()).isNull());
  EXPECT_TRUE(loadIcon(junk.fileName()).isNull());
  // A pipe in a picture's place is not waited for, a device not read.
  const QString pipe = dir.filePath(QStringLiteral("pipe.oem"));
  // mkfifo makes a named pipe; opening it for reading would block until a writer appears.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_TRUE(loadPicture(pipe).isNull());
  EXPECT_TRUE(loadIcon(QStringLiteral("/dev/zero")).isNull());
}

}  // namespace
}  // namespace hvx
