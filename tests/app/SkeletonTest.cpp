/*
 * Builds a bare context with a default new project, shows the main and settings windows, and
 * checks their sizes, places and resize limits. It then checks that closing the main window asks
 * first and only goes through on Yes.
 */
#include "main_window/F_main.h"
#include "settings/F_options.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "widgets/FocusSession.h"

#include <QTest>

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(Skeleton, BothWindowsShowAtTheirGeometry) {
  test::TempSettings temp;
  Project project;
  ProgramState program;
  FocusSession focus;
  test::ScriptedDialogs dialogs;
  SettingsStore settings;
  AppContext context{project, program, focus, dialogs, settings, QStringLiteral("/tmp")};
  NewProject_Defaults(project, context.clock);

  F_main mainWindow(context);
  F_options options(context);
  options.show();
  mainWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));

  EXPECT_EQ(mainWindow.size(), QSize(300, 533));
  EXPECT_EQ(mainWindow.pos(), QPoint(0, 0));
  EXPECT_EQ(options.size(), QSize(352, 533));
  // The settings window's left edge is at 300, the main window's width, so the two windows sit
  // side by side.
  EXPECT_EQ(options.pos().x(), 300);
  // The settings window has one size; the main window may be maximised
  // (its normal state snaps back to its size) but never made smaller.
  EXPECT_EQ(mainWindow.minimumSize(), QSize(300, 533));
  EXPECT_GT(mainWindow.maximumWidth(), 300);
  EXPECT_EQ(options.minimumSize(), options.maximumSize());

  bool closed = false;
  QObject::connect(&mainWindow, &F_main::closed, [&] { closed = true; });
  // Each answer is queued before the close that raises its box.
  dialogs.answer(msg::No);  // "really quit?"
  mainWindow.close();
  // On No the close is refused, so closed is not emitted and the window stays shown.
  EXPECT_FALSE(closed);
  EXPECT_TRUE(mainWindow.isVisible());
  dialogs.answer(msg::Yes);
  mainWindow.close();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(mainWindow.isVisible());
}

}  // namespace
}  // namespace hvx
