/*
 * Drives the main window's channel grid through keys, mouse clicks, popup actions and direct
 * calls, then checks the project data, the tiles, the menu states and the fixture's beep and
 * message-box counts. Each test shapes the project first, with putType or the window's
 * SetChannelType, and usually refreshes with Update_Form_Elements before acting, because the tiles
 * only show what the last refresh read. The fixture shows and activates the window before every
 * test and closes the type popup after it. Tests that need the settings window wire an F_options
 * and an F_Tools to the main window with connectWindows.
 */
#include "MainWindowFixture.h"
#include "app/WindowWiring.h"

#include "model/Encodings.h"
#include "model/FunctionTypes.h"
#include "model/Reservations.h"
#include "settings/F_options.h"
#include "tools/F_Tools.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <vector>

namespace hvx::test {
namespace {

class F_mainTest : public MainWindowTest {
 protected:
  // Activating the window is required, not cosmetic: the grid ignores type letters while its
  // window is inactive, so without this every key-driven test would see no change.
  void SetUp() override {
    MainWindowTest::SetUp();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // A popup left open by one test would still be visible in the next one, where several tests
  // assert that it is hidden.
  void TearDown() override { window->widgets().PopUp_ChannelTypeSelect->close(); }

  // Keys go to the central widget, so the window's own key handling decides what they do.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->centralWidget(), key, modifiers);
  }
  void select(int ch) { window->SelectChannel(ch); }
  // Word 0 of a channel's parameter row holds its type, read straight from the project rather than
  // from the tile.
  int type(int ch) const { return project.ChannelParams[ch][0]; }
  ChannelTile* tile(int ch) const { return window->Image1(ch); }
  void rightClick(int ch) { QTest::mouseClick(tile(ch), Qt::RightButton); }
  QAction* item(int n) const { return window->widgets().PopUp_ChannelType[n]; }
};

// --- Moves -----------------------------------------------------------------

// The window may be maximised; in the normal state it keeps 4500 x 8000
// twips at the top-left corner, whatever size it is dragged to.
TEST_F(F_mainTest, MaximisingIsAllowedAndTheNormalStateSnapsBack) {
  // 4500 x 8000 twips at the usual 15 twips per pixel (96 dpi) gives 300 x 533, because 8000 / 15
  // = 533.3 is cut down.
  const QSize normal(300, 533);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  EXPECT_EQ(window->size(), normal);
  EXPECT_GT(window->maximumWidth(), normal.width()) << "a largest size would forbid maximising";

  // The resize and move are both undone once events are processed, so the size and position checks
  // below must follow processEvents.
  window->move(40, 50);
  window->resize(420, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->size(), normal);
  EXPECT_EQ(window->pos(), QPoint(0, 0));

  window->showMaximized();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
  const QSize screen = window->screen()->availableGeometry().size();
  EXPECT_GT(window->width(), normal.width());
  EXPECT_LE(window->width(), screen.width());

  window->showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(window->windowState(), Qt::WindowNoState);
  EXPECT_EQ(window->size(), normal);
  EXPECT_EQ(window->pos(), QPoint(0, 0));
}

TEST_F(F_mainTest, ArrowsSkipHiddenPartners) {
  // The head on 10 claims 11 and hides its tile. Rows are 8 channels wide: Up from 19 lands on 11
  // and Down from 3 lands on 11, and both give 10, the head. Left from 12 skips 11 to reach 10.
  window->SetChannelType(10, RollerBlind);
  struct Case {
    int from;
    Qt::Key key;
    int to;
  };
  const Case cases[] = {
      {12, Qt::Key_Left, 10}, {10, Qt::Key_Right, 12}, {19, Qt::Key_Up, 10},
      {3, Qt::Key_Down, 10},  {9, Qt::Key_Up, 1},      {9, Qt::Key_Right, 10},
  };
  for (const Case& c : cases) {
    select(c.from);
    press(c.key);
    EXPECT_EQ(cur(), c.to) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(tile(c.to)->borderStyle(), 1);
    // When a move stays put, the old and new tiles are the same tile and keep the frame, so the
    // expected style depends on whether from equals to.
    EXPECT_EQ(tile(c.from)->borderStyle(), c.from == c.to ? 1 : 0);
  }
  EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(F_mainTest, MovesBeyondTheEdgesBeep) {
  // Tiles above this value are hidden, as RefreshFollowsTheChannelCount shows, so here only
  // channels 0..15 can be reached.
  project.GeneralSettings[11] = 15;
  window->Update_Form_Elements();
  struct Case {
    int from;
    Qt::Key key;
  };
  // 3 Up leaves the top row; 0 Left does not wrap; 15 Right passes the last shown channel; 8 Down
  // gives 16 and 13 Down gives 21, both above 15. Each case must beep once and keep the selection.
  const Case cases[] = {
      {3, Qt::Key_Up}, {0, Qt::Key_Left}, {15, Qt::Key_Right}, {8, Qt::Key_Down}, {13, Qt::Key_Down},
  };
  for (const Case& c : cases) {
    select(c.from);
    const int before = dialogs.beeps;
    press(c.key);
    EXPECT_EQ(cur(), c.from) << c.from;
    EXPECT_EQ(dialogs.beeps, before + 1) << c.from;
  }
  // 7 Down is 15, the last shown channel, so the edge is exclusive only past the count.
  select(7);
  press(Qt::Key_Down);
  EXPECT_EQ(cur(), 15);
}

TEST_F(F_mainTest, RightFromAPairOnTheLastChannelsStaysOnItsHead) {
  // The head on 126 claims 127, so Right from 125 lands on the head without a beep. A second Right
  // would reach the hidden 127, which has nothing after it, so it beeps and the selection stays on
  // 126.
  window->SetChannelType(126, RollerMaster);
  select(125);
  press(Qt::Key_Right);
  EXPECT_EQ(cur(), 126);
  EXPECT_EQ(dialogs.beeps, 0);
  press(Qt::Key_Right);
  EXPECT_EQ(cur(), 126);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(tile(126)->borderStyle(), 1);
}

TEST_F(F_mainTest, HomeAndEnd) {
  select(50);
  press(Qt::Key_End);
  // With the default count all 128 channels, 0..127, are shown, so End goes to 127.
  EXPECT_EQ(cur(), 127);
  press(Qt::Key_Home);
  EXPECT_EQ(cur(), 0);
  // The last channel is a hidden partner: End selects its head.
  project.GeneralSettings[11] = 23;
  window->Update_Form_Elements();
  window->SetChannelType(22, RollerBlind);
  press(Qt::Key_End);
  EXPECT_EQ(cur(), 22);
  EXPECT_EQ(dialogs.beeps, 0);
}

// --- Type letters --------------------------------------------------------------

TEST_F(F_mainTest, TypeLettersTypeConsecutiveChannels) {
  select(0);
  // Types land on 0..9 in key order, since each letter retypes the selection and then steps right.
  // The next test confirms that T, R and M give Timer_NoPulse, RealTime and Master.
  for (Qt::Key key : {Qt::Key_T, Qt::Key_R, Qt::Key_M, Qt::Key_W, Qt::Key_S, Qt::Key_I, Qt::Key_A, Qt::Key_F,
                      Qt::Key_0, Qt::Key_B}) {
    press(key);
  }
  const int expected[] = {3, 6, 7, 14, 19, 8, 32, 2, 0, 1};
  for (int ch = 0; ch < 10; ++ch) {
    EXPECT_EQ(type(ch), expected[ch]) << ch;
  }
  EXPECT_EQ(cur(), 10);
  EXPECT_TRUE(project.Modified);
  // The tile shows the picture stored under its type number: channel 0 took type 3. Tooltips name
  // channels by row letter and column, 8 per row, so channel 3 is A4 (row A, column 4).
  EXPECT_EQ(window->Image1(0)->picture(), window->Image2(3));
  EXPECT_EQ(window->Image1(3)->toolTip(), QStringLiteral("A4: Type14"));
  // Shift is ignored, and the keypad 0 gives type 0 as well.
  press(Qt::Key_T, Qt::ShiftModifier);
  press(Qt::Key_0, Qt::KeypadModifier);
  EXPECT_EQ(type(10), 3);
  // Keypad 0 retyped 11 to 0 even though 11 already held 0; the check only shows that channel 11
  // was reached after 10.
  EXPECT_EQ(type(11), 0);
}

// Without a window manager X hands the keys to the window under the pointer
// even while another window (a file dialog that just closed, or none) has
// the keyboard: a file name typed then must not retype a row of channels.
TEST_F(F_mainTest, TypeLettersReachTheGridOnlyWhileItsWindowIsActive) {
  select(0);
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(window->isActiveWindow());
  for (Qt::Key key : {Qt::Key_T, Qt::Key_R, Qt::Key_M}) {
    // Keys are sent to the window handle, not to a widget, so they arrive as the platform would
    // deliver them to a window under the pointer.
    QTest::keyClick(window->windowHandle(), key);
  }
  for (int ch = 0; ch < 3; ++ch) {
    EXPECT_EQ(type(ch), Basic1) << ch;
  }
  EXPECT_EQ(cur(), 0);
  EXPECT_FALSE(project.Modified);

  // The same keys, the window active.
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (Qt::Key key : {Qt::Key_T, Qt::Key_R, Qt::Key_M}) {
    QTest::keyClick(window->windowHandle(), key);
  }
  EXPECT_EQ(type(0), Timer_NoPulse);
  EXPECT_EQ(type(1), RealTime);
  EXPECT_EQ(type(2), Master);
  EXPECT_EQ(cur(), 3);
}

TEST_F(F_mainTest, TypeLetterOnTheLastChannelSetsTheTypeAndBeeps) {
  select(127);
  press(Qt::Key_B);
  EXPECT_EQ(type(127), 1);
  EXPECT_EQ(cur(), 127);
  EXPECT_EQ(dialogs.beeps, 1);
}

// putType places a type as a file might leave it, followed by a refresh; SetChannelType goes
// through the window's own typing, including the pair claim on 7.
TEST_F(F_mainTest, TypeLettersLeaveFixedReservedAndPartnerChannels) {
  putType(4, Multiplexer);
  window->SetChannelType(6, RollerBlind);
  // Together with the setting on the next line this holds channels for the radio, which the
  // refresh turns into RadioGroup.
  project.GeneralSettings[28] = 1;
  project.GeneralSettings[38] = 64;  // channels 16..31 held for the radio
  window->Update_Form_Elements();
  // Clearing Modified here makes the checks below show that the refused retypes leave the project
  // unmarked.
  project.Modified = false;

  select(4);
  press(Qt::Key_T);
  EXPECT_EQ(type(4), Multiplexer);
  // The Multiplexer on 4 is kept, but the selection still steps right to 5.
  EXPECT_EQ(cur(), 5);

  select(16);
  press(Qt::Key_T);
  EXPECT_EQ(type(16), RadioGroup);
  EXPECT_EQ(cur(), 17);
  EXPECT_EQ(dialogs.beeps, 0);
  EXPECT_FALSE(project.Modified);

  select(7);  // only another window can put the selection on a partner
  press(Qt::Key_T);
  EXPECT_EQ(type(7), RollerBlind_Pair);
  EXPECT_EQ(type(6), RollerBlind);
  EXPECT_EQ(dialogs.beeps, 1);
  // Unlike the fixed and reserved channels above, a letter on a claimed partner beeps.
  EXPECT_FALSE(project.Modified);
}

// --- The popup -------------------------------------------------------------------

TEST_F(F_mainTest, PopupPairTypesOnlyOnEvenChannels) {
  // Pair types need an even head and a following partner: 126 still has 127 behind it, while 5 and
  // 127 are odd.
  for (int ch : {4, 126, 0}) {
    rightClick(ch);
    EXPECT_EQ(cur(), ch);
    EXPECT_TRUE(window->widgets().PopUp_ChannelTypeSelect->isVisible());
    EXPECT_TRUE(item(30)->isEnabled()) << ch;
    EXPECT_TRUE(item(31)->isEnabled()) << ch;
    window->widgets().PopUp_ChannelTypeSelect->close();
  }
  for (int ch : {5, 127}) {
    rightClick(ch);
    EXPECT_FALSE(item(30)->isEnabled()) << ch;
    EXPECT_FALSE(item(31)->isEnabled()) << ch;
    window->widgets().PopUp_ChannelTypeSelect->close();
  }
}

TEST_F(F_mainTest, PopupOffersTheCommonSirenOnlyOnce) {
  rightClick(3);
  EXPECT_TRUE(item(24)->isEnabled());
  // CommonSiren may exist once: while channel 3 holds it, the entry is off on 4 and 10, yet it
  // stays on for 3 itself, which may keep its type.
  item(24)->trigger();
  EXPECT_EQ(type(3), CommonSiren);
  for (int ch : {4, 10}) {
    rightClick(ch);
    EXPECT_FALSE(item(24)->isEnabled()) << ch;
    window->widgets().PopUp_ChannelTypeSelect->close();
  }
  rightClick(3);
  EXPECT_TRUE(item(24)->isEnabled());
}

TEST_F(F_mainTest, PopupCopyIsOffForSingleUseTypes) {
  // Each listed type makes Copy unavailable in the popup; the second list checks ordinary types on
  // the same channel, so the state follows the type and not the channel.
  for (int t : {16, 17, 18, 21, 22, 23, 24, 34, 35, 36, 37}) {
    putType(9, t);
    rightClick(9);
    EXPECT_FALSE(window->widgets().M_CopyObj->isEnabled()) << t;
    window->widgets().PopUp_ChannelTypeSelect->close();
  }
  for (int t : {0, 1, 3, 7, 14, 19, 26, 32}) {
    putType(9, t);
    rightClick(9);
    EXPECT_TRUE(window->widgets().M_CopyObj->isEnabled()) << t;
    window->widgets().PopUp_ChannelTypeSelect->close();
  }
}

TEST_F(F_mainTest, NoPopupOnTimeOnBusOrMultiplexer) {
  // The channel is still selected, only the popup is withheld.
  for (int t : {TimeOnBus, Multiplexer}) {
    putType(2, t);
    rightClick(2);
    EXPECT_EQ(cur(), 2);
    EXPECT_FALSE(window->widgets().PopUp_ChannelTypeSelect->isVisible()) << t;
  }
}

TEST_F(F_mainTest, PopupChoiceSetsTheTypeMarksModifiedAndOpensTheChannelPage) {
  F_options options(context);
  F_Tools tools(context);
  connectWindows(*window, options, tools);
  // The options window starts on another page so that the switch to the Channel page proves the
  // popup choice caused it.
  options.selectPage(F_options::Page::MainSetup);
  rightClick(6);
  item(31)->trigger();
  EXPECT_EQ(type(6), RollerBlind);
  EXPECT_EQ(type(7), RollerBlind_Pair);
  EXPECT_TRUE(tile(7)->isHidden());
  // Image2(40) is the picture this test expects for a RollerBlind head, also checked in
  // PopupPasteKeepsTheSelection.
  EXPECT_EQ(tile(6)->picture(), window->Image2(40));
  EXPECT_TRUE(project.Modified);
  EXPECT_TRUE(options.isVisible());
  EXPECT_EQ(options.page(), F_options::Page::Channel);

  // Back to a free channel: the partner's tile shows again.
  rightClick(6);
  // Retyping the head to item 0 releases 7, which then reads as Basic1 with its own picture and
  // the tooltip A8 (row A, column 8).
  item(0)->trigger();
  EXPECT_EQ(type(7), Basic1);
  EXPECT_FALSE(tile(7)->isHidden());
  EXPECT_EQ(tile(7)->picture(), window->Image2(1));
  EXPECT_EQ(tile(7)->toolTip(), QStringLiteral("A8: Type1"));
}

TEST_F(F_mainTest, PopupCaptionsCarryTheTypeLetters) {
  program.Texts[22] = QStringLiteral("Timer");
  program.Texts[148] = QStringLiteral("Temperature");
  window->Update_Form_Elements();
  // Only some entries get a tab and a type letter; item 10 has none even after its text was set.
  EXPECT_EQ(item(3)->text(), QStringLiteral("Timer\tT"));
  EXPECT_EQ(item(10)->text(), QStringLiteral("Temperature"));
  for (int n : {12, 13, 14}) {
    EXPECT_TRUE(item(n)->isVisible()) << n;
  }
  for (int n : {9, 19, 29}) {
    EXPECT_TRUE(item(n)->isSeparator()) << n;
  }
}

TEST_F(F_mainTest, ContextMenuKeyOpensThePopupAtTheSelectedTileExceptOnPartners) {
  window->SetChannelType(10, RollerBlind);
  // Far from the tile, where a mouse would open it.
  QCursor::setPos(window->mapToGlobal(QPoint(window->width() - 5, window->height() - 5)));
  select(12);
  press(Qt::Key_Menu);
  QMenu* popup = window->widgets().PopUp_ChannelTypeSelect;
  ASSERT_TRUE(popup->isVisible());
  // The expected anchor is the tile's bottom-left corner in global coordinates, so the popup
  // should open just below the tile.
  const QRect at(tile(12)->mapToGlobal(QPoint(0, 0)), tile(12)->size());
  EXPECT_LE(std::abs(popup->geometry().top() - at.bottom()), 2)
      << popup->geometry().top() << " vs tile bottom " << at.bottom();
  EXPECT_LE(std::abs(popup->geometry().left() - at.left()), 2)
      << popup->geometry().left() << " vs tile left " << at.left();
  popup->close();
  // 11 is the partner claimed by the head on 10, so the key beeps instead of opening the popup.
  select(11);
  press(Qt::Key_Menu);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(dialogs.beeps, 1);
}

TEST_F(F_mainTest, ContextMenuKeyDoesNothingWhereNoClickReaches) {
  // Channels 16..31 held for the radio modem: a click cannot reach them, nor
  // may the key; a type chosen there would vanish at the next refresh.
  project.GeneralSettings[28] = 1;
  project.GeneralSettings[38] = 64;
  window->Update_Form_Elements();
  ASSERT_EQ(type(20), RadioGroup);
  ASSERT_FALSE(tile(20)->isEnabled());
  select(20);
  press(Qt::Key_Menu);
  EXPECT_FALSE(window->widgets().PopUp_ChannelTypeSelect->isVisible());
  EXPECT_EQ(dialogs.beeps, 0);
  EXPECT_EQ(type(20), RadioGroup);
  EXPECT_EQ(cur(), 20);

  // Nor on a channel above the channel count, kept selected when it shrank.
  select(40);
  // Selection on 40 is made before the count shrinks to 31, leaving it on a tile the refresh
  // hides.
  project.GeneralSettings[11] = 31;
  window->Update_Form_Elements();
  ASSERT_TRUE(tile(40)->isHidden());
  press(Qt::Key_Menu);
  EXPECT_FALSE(window->widgets().PopUp_ChannelTypeSelect->isVisible());
}

TEST_F(F_mainTest, TheSelectionFrameShowsOnADisabledTile) {
  project.GeneralSettings[28] = 1;
  project.GeneralSettings[38] = 64;
  window->Update_Form_Elements();
  select(20);
  // A grab renders the tile as drawn, so this reads the frame's real colour even on a disabled
  // tile.
  const QImage shot = tile(20)->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // The frame runs along the tile's edge, where the picture leaves a margin.
  const QColor frame = shot.pixelColor(0, shot.height() / 2);
  EXPECT_LT(frame.lightness(), 80) << "frame colour " << frame.name().toStdString();
}

TEST_F(F_mainTest, AHeadFromAFileOnTheLastChannelIsShownButClaimsNothing) {
  putType(127, RollerBlind);
  // Row 128 lies past the last channel; filling it with 9 lets the test see that typing channel
  // 127 writes nothing there.
  project.ChannelParams[128].fill(9);
  window->Update_Form_Elements();
  EXPECT_EQ(tile(127)->picture(), window->Image2(40));
  select(126);
  press(Qt::Key_Right);
  EXPECT_EQ(cur(), 127);
  press(Qt::Key_B);
  EXPECT_EQ(type(127), Basic1);
  EXPECT_EQ(project.ChannelParams[128][0], 9);
  // Nor can the popup's pair types reach it.
  EXPECT_FALSE(window->SetChannelType(127, RollerMaster));
  EXPECT_EQ(type(127), Basic1);
}

TEST_F(F_mainTest, APartnerWithoutItsHeadIsShownReachedAndRetyped) {
  // As a foreign file may leave them; a proper pair on 20/21 for comparison.
  putType(0, RollerBlind_Pair);
  putType(13, RollerMaster_Pair);
  putType(20, RollerBlind);
  putType(21, RollerBlind_Pair);
  putType(22, RollerBlind_Pair);
  putType(30, RollerMaster);
  putType(31, RollerBlind_Pair);
  window->Update_Form_Elements();
  EXPECT_TRUE(tile(21)->isHidden());
  for (int ch : {0, 13, 22, 31}) {
    EXPECT_TRUE(tile(ch)->isVisible()) << ch;
    EXPECT_TRUE(tile(ch)->isEnabled()) << ch;
    EXPECT_EQ(tile(ch)->picture(), window->Image2(type(ch))) << ch;
    EXPECT_FALSE(tile(ch)->picture().isNull()) << ch;
    EXPECT_EQ(tile(ch)->toolTip(), Num_2_Channel(ch) + QStringLiteral(": Type%1").arg(type(ch)));
  }
  // The refresh shows them as they are; it rewrites no type.
  EXPECT_EQ(type(0), RollerBlind_Pair);
  EXPECT_EQ(type(31), RollerBlind_Pair);
  EXPECT_EQ(dialogs.beeps, 0);

  // The keys reach them, and skip only the claimed partner.
  const std::pair<int, Qt::Key> moves[] = {
      {12, Qt::Key_Right}, {14, Qt::Key_Left}, {5, Qt::Key_Down}, {8, Qt::Key_Up}};
  const int reached[] = {13, 13, 13, 0};
  for (int i = 0; i < 4; ++i) {
    select(moves[i].first);
    press(moves[i].second);
    EXPECT_EQ(cur(), reached[i]) << "from " << moves[i].first;
  }
  // From 20 Right skips the claimed 21 to the orphan 22; from 23 Left stops on 22 first, then a
  // second Left skips 21 to the head 20.
  select(20);
  press(Qt::Key_Right);
  EXPECT_EQ(cur(), 22);
  select(23);
  press(Qt::Key_Left);
  EXPECT_EQ(cur(), 22);
  press(Qt::Key_Left);
  EXPECT_EQ(cur(), 20);
  EXPECT_EQ(dialogs.beeps, 0);

  // The mouse selects one, a type letter retypes it.
  QTest::mouseClick(tile(31), Qt::LeftButton);
  EXPECT_EQ(cur(), 31);
  select(13);
  press(Qt::Key_T);
  EXPECT_EQ(type(13), Timer_NoPulse);
  EXPECT_EQ(tile(13)->picture(), window->Image2(Timer_NoPulse));
  EXPECT_EQ(cur(), 14);
  EXPECT_TRUE(project.Modified);
  // And the popup key opens the type popup on it, which retypes it too.
  select(0);
  press(Qt::Key_Menu);
  ASSERT_TRUE(window->widgets().PopUp_ChannelTypeSelect->isVisible());
  window->widgets().PopUp_ChannelTypeSelect->close();
  // The popup is closed before the action fires; triggering the action still retypes the selected
  // channel 0. The new pair claims 1 and leaves the real pair on 20/21 untouched.
  item(kPopupRollerMaster)->trigger();
  EXPECT_EQ(type(0), RollerMaster);
  EXPECT_EQ(type(1), RollerMaster_Pair);
  EXPECT_TRUE(tile(1)->isHidden());
  EXPECT_EQ(type(20), RollerBlind);
  EXPECT_EQ(type(21), RollerBlind_Pair);
  EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(F_mainTest, APairPastedOverAHeadOnAnOddChannelBringsItsPartnerBack) {
  // The odd head on 5 claims 6 and hides it. Pasting a RollerMaster onto 4 claims 5 instead, so 6
  // loses its head and shows again as an orphan partner.
  putType(5, RollerBlind);  // a foreign file's head on an odd channel
  putType(6, RollerBlind_Pair);
  window->Update_Form_Elements();
  ASSERT_TRUE(tile(6)->isHidden());
  window->SetChannelType(10, RollerMaster);
  select(10);
  window->CopyObject();
  select(4);
  window->PasteObject();
  EXPECT_EQ(type(4), RollerMaster);
  EXPECT_TRUE(tile(5)->isHidden());
  EXPECT_EQ(type(6), RollerBlind_Pair);
  EXPECT_FALSE(tile(6)->isHidden());
}

// --- Copy and paste -----------------------------------------------------------

TEST_F(F_mainTest, CopyAndPasteByKey) {
  EXPECT_FALSE(window->widgets().M_PasteObj->isEnabled());
  EXPECT_EQ(window->widgets().M_PasteObj->text(), QStringLiteral("Paste\tCtrl+V"));
  // Nothing to paste yet: the key does nothing, like the disabled entry.
  select(5);
  // Ctrl+V with an empty clipboard neither pastes nor steps right.
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(type(5), Basic1);
  EXPECT_EQ(cur(), 5);

  window->SetChannelType(2, Timer_NoPulse);
  project.ChannelDescription[2] = QStringLiteral("stairs");
  select(2);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(window->widgets().M_PasteObj->isEnabled());
  // The entry names the copied channel: 2 is A3. Two spaces separate the word from the name.
  EXPECT_EQ(window->widgets().M_PasteObj->text(), QStringLiteral("Paste  A3\tCtrl+V"));

  project.Modified = false;
  select(20);
  press(Qt::Key_V, Qt::ControlModifier);
  // Each Ctrl+V pastes and steps right, so two presses fill 20 and 21 and leave 22 selected. The
  // description travels with the type, and 21 shows as C6 (row C, column 6).
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(type(20), Timer_NoPulse);
  EXPECT_EQ(type(21), Timer_NoPulse);
  EXPECT_EQ(project.ChannelDescription[21], QStringLiteral("stairs"));
  EXPECT_EQ(tile(21)->picture(), window->Image2(3));
  EXPECT_EQ(tile(21)->toolTip(), QStringLiteral("C6: Type3 >> stairs"));
  EXPECT_EQ(cur(), 22);
  EXPECT_TRUE(project.Modified);

  // Ctrl+Alt+C copies too; Alt+C alone does nothing.
  window->SetChannelType(30, RealTime);
  select(30);
  press(Qt::Key_C, Qt::AltModifier);
  // Alt+C alone leaves the clipboard on the earlier copy from 2.
  EXPECT_EQ(window->clipboard().ClipSource, 2);
  press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(window->clipboard().ClipSource, 30);
}

TEST_F(F_mainTest, PopupPasteKeepsTheSelection) {
  window->SetChannelType(10, RollerBlind);
  rightClick(10);
  window->widgets().M_CopyObj->trigger();
  rightClick(20);
  window->widgets().M_PasteObj->trigger();
  EXPECT_EQ(cur(), 20);
  EXPECT_EQ(type(20), RollerBlind);
  EXPECT_EQ(type(21), RollerBlind_Pair);
  EXPECT_TRUE(tile(21)->isHidden());
  EXPECT_EQ(tile(20)->picture(), window->Image2(40));
}

TEST_F(F_mainTest, RefusedPastesBeep) {
  window->SetChannelType(10, RollerBlind);
  select(10);
  press(Qt::Key_C, Qt::ControlModifier);
  select(21);
  // 21 is odd, so the RollerBlind pair cannot start there: beep, no type, yet the step right still
  // happens.
  press(Qt::Key_V, Qt::ControlModifier);  // a pair onto an odd channel
  EXPECT_EQ(type(21), Basic1);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(cur(), 22);  // the key still steps right

  putType(24, TimeOnBus);
  putType(26, RadioSubstation);
  window->Update_Form_Elements();
  project.Modified = false;
  // The menu entry is refused on TimeOnBus and RadioSubstation channels, one beep each, which with
  // the first refusal gives 3, and neither marks the project modified.
  for (int ch : {24, 26}) {
    select(ch);
    window->widgets().M_PasteObj->trigger();
    EXPECT_EQ(project.ChannelParams[ch][0], ch == 24 ? TimeOnBus : RadioSubstation);
  }
  EXPECT_EQ(dialogs.beeps, 3);
  EXPECT_FALSE(project.Modified);
}

// A channel that a controller-wide setting holds carries that setting's
// type; pasted elsewhere it would be a counter (or a time-on-bus, multiplexer
// or radio channel) that no setting claims, sent to the controller as one.
TEST_F(F_mainTest, AReservedChannelDoesNotPasteElsewhere) {
  struct Case {
    const char* what;
    std::function<void()> reserve;
    int source;
    int type;
  };
  const Case cases[] = {
      {"counter", [&] { chooseCounterMode(project, 1); }, 10, Counter},
      {"time on the bus", [&] { chooseTimeOnBusGroup(project, 2); }, 33, TimeOnBus},
      {"multiplexer", [&] { chooseMuxCount(project, 1); }, 2, Multiplexer},
      {"radio group",
       [&] {
         chooseCom2Function(project, 1, {});
         setRadioGroup(project, 8, true);
       },
       70, RadioGroup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewProject_Defaults(project, context.clock);
    c.reserve();
    window->Update_Form_Elements();
    ASSERT_EQ(type(c.source), c.type);
    const int beeps = dialogs.beeps;
    select(c.source);
    press(Qt::Key_C, Qt::ControlModifier);
    select(100);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(type(100), Basic1);
    EXPECT_EQ(dialogs.beeps, beeps + 1);
  }
}

TEST_F(F_mainTest, PasteOverAPairHeadFreesItsPartner) {
  window->SetChannelType(2, Motion);
  window->SetChannelType(30, RollerMaster);
  select(2);
  window->CopyObject();
  select(30);
  window->PasteObject();
  // Pasting a plain type over the head on 30 releases 31, which returns as a visible Basic1 tile.
  EXPECT_EQ(type(30), Motion);
  EXPECT_EQ(type(31), Basic1);
  EXPECT_FALSE(tile(31)->isHidden());
  EXPECT_EQ(tile(31)->picture(), window->Image2(1));
}

TEST_F(F_mainTest, CopyOfABrokenPairFromAFileIsRefused) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> types;  // channel, type, as a file left them
    int copied;
  };
  // Each case leaves a pair in a state the window would not build; a copy of the listed channel
  // must be refused by both Ctrl+C and the menu entry, each with one beep.
  const Case cases[] = {
      {"a partner after a partner", {{20, RollerBlind}, {21, RollerBlind_Pair}, {22, RollerBlind_Pair}}, 22},
      {"a partner after a plain channel", {{33, RollerMaster_Pair}}, 33},
      {"a partner after the other kind of head", {{40, RollerMaster}, {41, RollerBlind_Pair}}, 41},
      {"a head on the last channel", {{127, RollerBlind}}, 127},
      {"a head whose partner is missing", {{50, RollerBlind}}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewProject_Defaults(project, context.clock);
    for (const auto& [ch, t] : c.types) {
      putType(ch, t);
    }
    window->Update_Form_Elements();
    // A good copy from 4 is made first so that the refused copies can be seen to leave it in
    // place; the entry keeps naming A5, which is channel 4.
    select(4);
    window->CopyObject();  // a good copy in the clipboard
    dialogs.beeps = 0;

    select(c.copied);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(dialogs.beeps, 1);
    window->widgets().M_CopyObj->trigger();
    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(window->clipboard().ClipSource, 4) << "the clipboard keeps the last good copy";
    EXPECT_EQ(window->widgets().M_PasteObj->text(), QStringLiteral("Paste  A5\tCtrl+V"));
  }
  // The whole pair of channels 20/21 still copies.
  NewProject_Defaults(project, context.clock);
  putType(20, RollerBlind);
  putType(21, RollerBlind_Pair);
  // Copying from the partner 21 of a whole pair records the head 20 as the source.
  select(21);
  window->CopyObject();
  EXPECT_EQ(window->clipboard().ClipSource, 20);
}

TEST_F(F_mainTest, CtrlVPastesAfterTheCopiedChannelWasRetyped) {
  window->SetChannelType(4, Motion);
  project.ChannelDescription[4] = QStringLiteral("hall");
  select(4);
  press(Qt::Key_C, Qt::ControlModifier);
  // T retypes the source 4 and steps right, which turns the popup's Paste entry off, yet Ctrl+V
  // below still pastes what was copied: Motion and its description.
  press(Qt::Key_T);  // retypes the source and steps right
  ASSERT_EQ(type(4), Timer_NoPulse);
  EXPECT_FALSE(window->widgets().M_PasteObj->isEnabled());

  select(20);
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(type(20), Motion);
  EXPECT_EQ(project.ChannelDescription[20], QStringLiteral("hall"));
  EXPECT_EQ(tile(20)->picture(), window->Image2(Motion));
  EXPECT_EQ(cur(), 21);
  // The popup entry stays off until the next copy.
  EXPECT_FALSE(window->widgets().M_PasteObj->isEnabled());
}

TEST_F(F_mainTest, CopyOfASingleUseChannelIsRefusedByKeyAsByMenu) {
  putType(9, Water_Reset);
  window->Update_Form_Elements();
  select(9);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(window->widgets().M_PasteObj->isEnabled());
  // A move to an ordinary channel allows copying again.
  press(Qt::Key_Right);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(window->widgets().M_PasteObj->isEnabled());
  EXPECT_EQ(window->clipboard().ClipSource, 10);
}

// Ctrl+C on a channel whose type the popup will not copy beeps, as a refused
// paste does: the user hears that nothing was copied. The clipboard keeps the
// last good copy (the entry still names it), as after every refused copy.
TEST_F(F_mainTest, ARefusedCopyByKeyBeepsAndKeepsTheLastGoodCopy) {
  window->SetChannelType(2, Timer_NoPulse);
  project.ChannelDescription[2] = QStringLiteral("stairs");
  select(2);
  press(Qt::Key_C, Qt::ControlModifier);
  ASSERT_EQ(window->clipboard().ClipSource, 2);
  const QString pasteEntry = window->widgets().M_PasteObj->text();
  // int{CommonSiren} converts the enum value so it fits the list of plain ints; the list matches
  // the one in PopupCopyIsOffForSingleUseTypes.
  for (int t : {16, 17, 18, 21, 22, 23, int{CommonSiren}, 34, 35, 36, 37}) {
    SCOPED_TRACE(t);
    putType(9, t);
    window->Update_Form_Elements();
    select(9);
    ASSERT_FALSE(window->widgets().M_CopyObj->isEnabled());
    const int beeps = dialogs.beeps;
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(dialogs.beeps, beeps + 1);
    EXPECT_EQ(window->clipboard().ClipSource, 2);
    EXPECT_EQ(window->widgets().M_PasteObj->text(), pasteEntry);
    EXPECT_EQ(cur(), 9);
  }
  // An ordinary channel copies without a sound.
  const int beeps = dialogs.beeps;
  select(5);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(dialogs.beeps, beeps);
  EXPECT_EQ(window->clipboard().ClipSource, 5);
}

// The settings window's type options retype the selected channel too: Copy
// follows at once, so Ctrl+C takes no second water siren after the channel
// became one there, and copies the channel again once it is none.
TEST_F(F_mainTest, CopyFollowsATypeTheSettingsWindowGaveTheSelection) {
  F_options options(context);
  F_Tools tools(context);
  connectWindows(*window, options, tools);
  putType(14, Water_PassiveDetector);
  window->Update_Form_Elements();
  QTest::mouseClick(tile(14), Qt::LeftButton);
  ASSERT_EQ(options.page(), F_options::Page::Channel);
  // Each type option in the settings window is a button named after the type number, so the test
  // finds it by object name.
  const auto option = [&options](int type) {
    return options.findChild<QAbstractButton*>(QStringLiteral("O_vand_%1").arg(type));
  };
  ASSERT_NE(option(Water_Siren), nullptr);
  option(Water_Siren)->click();
  ASSERT_EQ(type(14), Water_Siren);
  EXPECT_FALSE(window->widgets().M_CopyObj->isEnabled());
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(window->widgets().M_PasteObj->isEnabled()) << "a single-use channel was copied";

  option(Water_PassiveDetector)->click();
  ASSERT_EQ(type(14), Water_PassiveDetector);
  EXPECT_TRUE(window->widgets().M_CopyObj->isEnabled());
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(window->widgets().M_PasteObj->isEnabled());
  EXPECT_EQ(window->clipboard().ClipSource, 14);
}

TEST_F(F_mainTest, RetypingTheCopiedChannelDisablesPaste) {
  select(4);
  window->CopyObject();
  select(5);
  // Retyping a channel other than the source keeps Paste on; retyping the source 4 turns it off
  // and drops the source name from the entry, until a new copy is made.
  press(Qt::Key_T);
  EXPECT_TRUE(window->widgets().M_PasteObj->isEnabled());
  select(4);
  press(Qt::Key_T);
  EXPECT_FALSE(window->widgets().M_PasteObj->isEnabled());
  EXPECT_EQ(window->widgets().M_PasteObj->text(), QStringLiteral("Paste\tCtrl+V"));
  select(6);
  window->CopyObject();
  EXPECT_TRUE(window->widgets().M_PasteObj->isEnabled());
}

TEST_F(F_mainTest, GroupCommandsWriteTheSelectedMastersPlanes) {
  window->SetChannelType(5, Master);
  select(5);
  project.CurMatrixGroup = 3;
  project.Modified = false;
  // With group 3 current, the commands write plane entry 3 and entry 19, 16 further on: Off gives
  // 0 and 255, On sets 3 to 255, and X clears both.
  window->widgets().M_gruppeOff->trigger();
  EXPECT_EQ(project.ChannelBlock[5][3], 0);
  EXPECT_EQ(project.ChannelBlock[5][19], 255);
  EXPECT_TRUE(project.Modified);
  window->widgets().M_gruppeOn->trigger();
  EXPECT_EQ(project.ChannelBlock[5][3], 255);
  window->widgets().M_GruppeX->trigger();
  EXPECT_EQ(project.ChannelBlock[5][3], 0);
  EXPECT_EQ(project.ChannelBlock[5][19], 0);
}

// --- Hot keys -----------------------------------------------------------------------

TEST_F(F_mainTest, HotKeysRunEnabledCommandsOnly) {
  QSignalSpy newSpy(window->widgets().M_File_New, &QAction::triggered);
  QSignalSpy exitSpy(window->widgets().M_File_Exit, &QAction::triggered);
  press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(newSpy.count(), 1);
  // A disabled action no longer answers its hot key, and Alt+N is not its key either.
  window->widgets().M_File_New->setEnabled(false);  // as during a transfer
  press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(newSpy.count(), 1);
  press(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(newSpy.count(), 1);
  // Exit asks for confirmation; answering No keeps the window open, and the single box shows Exit
  // ran once. Ctrl+X is not Exit's key.
  dialogs.answer(msg::No);  // "really quit?": stay
  press(Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(exitSpy.count(), 1);
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  press(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(exitSpy.count(), 1);
}

TEST_F(F_mainTest, HotKeyLettersIgnoreCase) {
  program.Texts[345] = QStringLiteral("ny");
  program.Texts[2] = QStringLiteral("New");
  window->Update_Form_Elements();
  // The hot key is stored in lower case and the menu text shows it that way, yet the Ctrl+N press,
  // an upper-case key, still triggers New.
  EXPECT_EQ(window->HotKeys()[5], 'n');
  EXPECT_EQ(window->widgets().M_File_New->text(), QStringLiteral("New\tCtrl+n"));
  QSignalSpy newSpy(window->widgets().M_File_New, &QAction::triggered);
  press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(newSpy.count(), 1);
}

TEST_F(F_mainTest, CopyComesBeforeAHotKeyOnC) {
  program.Texts[346] = QStringLiteral("C");  // Open on C
  window->Update_Form_Elements();
  QSignalSpy openSpy(window->widgets().M_File_Open, &QAction::triggered);
  select(3);
  // Ctrl+C copies the selected channel even though C is also Open's hot key, so Open never fires.
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(openSpy.count(), 0);
  EXPECT_TRUE(window->widgets().M_PasteObj->isEnabled());
}

// --- Refresh -------------------------------------------------------------------------

TEST_F(F_mainTest, RefreshFollowsTheChannelCount) {
  project.GeneralSettings[11] = 15;
  window->Update_Form_Elements();
  for (int ch = 0; ch < kChannels; ++ch) {
    // Hidden tiles also lose their tooltips, and Down from 9 to 17 is refused because 17 is above
    // the count of 15.
    EXPECT_EQ(tile(ch)->isHidden(), ch > 15) << ch;
    EXPECT_EQ(tile(ch)->toolTip().isEmpty(), ch > 15) << ch;
  }
  select(9);
  press(Qt::Key_Down);
  EXPECT_EQ(cur(), 9);
  project.GeneralSettings[11] = 127;
  window->Update_Form_Elements();
  for (int ch = 0; ch < kChannels; ++ch) {
    EXPECT_FALSE(tile(ch)->isHidden()) << ch;
  }
  // Channel 127 is row P (the 16th letter), column 8. A refresh alone never marks the project
  // modified.
  EXPECT_EQ(tile(127)->toolTip(), QStringLiteral("P8: Type1"));
  EXPECT_FALSE(project.Modified);
}

TEST_F(F_mainTest, ToolTipsShowLogicOutputsAndDescriptions) {
  putType(19, Motion);
  project.ChannelDescription[19] = QStringLiteral("Hall");
  // A logic row naming channel 19 marks its tooltip with "!!" while the row's last field is
  // non-zero.
  project.LogicRows[2] = {19, 3, 4, 1};
  window->Update_Form_Elements();
  EXPECT_EQ(tile(19)->toolTip(), QStringLiteral("!! C4: Type25 >> Hall"));
  EXPECT_EQ(tile(18)->toolTip(), QStringLiteral("C3: Type1"));
  project.LogicRows[2][3] = 0;  // the row is no longer active
  window->Update_Form_Elements();
  EXPECT_EQ(tile(19)->toolTip(), QStringLiteral("C4: Type25 >> Hall"));
}

TEST_F(F_mainTest, RefreshCaptionStatesAndReservations) {
  program.ProjectTitle = QStringLiteral("Villa");
  // This setting value changes the caption and turns the Advanced and Logic setup menus off while
  // the Com menu stays on.
  project.GeneralSettings[28] = 2;
  window->Update_Form_Elements();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("HVX 20/HVX 21 [Villa]"));
  EXPECT_FALSE(window->widgets().Menu_Edit_Advanced->isEnabled());
  EXPECT_FALSE(window->widgets().Menu_Edit_Logic_Setup->isEnabled());
  EXPECT_TRUE(window->widgets().Menu_Edit_Com->isEnabled());

  project.GeneralSettings[28] = 1;
  project.GeneralSettings[38] = 1;
  // The Master placed on 112 is overwritten by the refresh, because the radio setting holds that
  // channel, and the tile is disabled; the refresh still leaves Modified false.
  putType(112, Master);
  window->Update_Form_Elements();
  EXPECT_TRUE(window->widgets().Menu_Edit_Advanced->isEnabled());
  EXPECT_EQ(type(112), RadioGroup);
  EXPECT_FALSE(tile(112)->isEnabled());
  EXPECT_EQ(tile(112)->picture(), window->Image2(61));
  EXPECT_FALSE(project.Modified);
}

TEST_F(F_mainTest, InvalidTypeBeepsAndShowsItsOwnPictureAndName) {
  // What the channel showed before must not stay: it belongs to another type.
  putType(5, Timer_Pulse);
  window->Update_Form_Elements();
  // 63 is outside the known types: the refresh beeps once and shows the picture and name stored
  // under 63, not the Timer_Pulse picture from the refresh before.
  putType(5, 63);
  window->Update_Form_Elements();
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(tile(5)->picture(), window->Image2(63));
  EXPECT_FALSE(tile(5)->picture().isNull());
  EXPECT_EQ(tile(5)->toolTip(), QStringLiteral("A6: Type63"));
  EXPECT_TRUE(tile(5)->isVisible());
}

TEST_F(F_mainTest, MasterAndLanguageSlotPictures) {
  putType(3, Master);
  project.ChannelParams[3][22] = 1;
  putType(4, RollerMaster);
  putType(5, RollerMaster_Pair);
  program.CurLanguage = 0;
  window->Update_Form_Elements();
  // The Master with word 22 set and the RollerMaster head take pictures from other image sets, and
  // the choice changes with the current language.
  EXPECT_EQ(tile(3)->picture(), window->Image4(0));
  EXPECT_EQ(tile(4)->picture(), window->Image2(42));
  program.CurLanguage = 1;
  window->Update_Form_Elements();
  EXPECT_EQ(tile(3)->picture(), window->Image4(5));
  EXPECT_EQ(tile(4)->picture(), window->Image3(4));
}

TEST_F(F_mainTest, SelectionMarkSurvivesTheRefresh) {
  select(12);
  window->Update_Form_Elements();
  for (int ch = 0; ch < kChannels; ++ch) {
    // Only the selected tile keeps the frame after a refresh redraws the tiles.
    EXPECT_EQ(tile(ch)->borderStyle(), ch == 12 ? 1 : 0) << ch;
  }
}

// --- The settings window ------------------------------------------------------------

TEST_F(F_mainTest, TileClickOpensTheSettingsPage) {
  F_options options(context);
  F_Tools tools(context);
  connectWindows(*window, options, tools);
  putType(8, Counter);
  putType(9, TimeOnBus);
  putType(10, Multiplexer);
  window->Update_Form_Elements();
  struct Case {
    int ch;
    F_options::Page page;
  };
  // A click on Counter, TimeOnBus and Multiplexer channels opens the Advanced page; any other type
  // opens the Channel page. Each round resets the page and hides the window first.
  const Case cases[] = {{8, F_options::Page::Advanced},
                        {9, F_options::Page::Advanced},
                        {10, F_options::Page::Advanced},
                        {11, F_options::Page::Channel}};
  for (const Case& c : cases) {
    options.selectPage(F_options::Page::MainSetup);  // none of the cases
    options.hide();
    QTest::mouseClick(tile(c.ch), Qt::LeftButton);
    EXPECT_EQ(cur(), c.ch);
    EXPECT_EQ(options.page(), c.page) << c.ch;
    EXPECT_TRUE(options.isVisible()) << c.ch;
  }
  EXPECT_EQ(project.ShowTimeOnBus, 1);
}

TEST_F(F_mainTest, EnterOpensTheSettingsOfTheSelection) {
  F_options options(context);
  F_Tools tools(context);
  connectWindows(*window, options, tools);
  putType(8, Counter);
  putType(9, TimeOnBus);
  window->Update_Form_Elements();
  options.showMinimized();

  select(8);
  press(Qt::Key_Return);
  // The window title names channel 8 as B1, the first channel of row B.
  EXPECT_EQ(options.page(), F_options::Page::Channel);  // the counter's channel page, unlike a click
  EXPECT_EQ(options.windowTitle(), QStringLiteral("B1   Type26"));
  EXPECT_FALSE(options.windowState() & Qt::WindowMinimized);

  select(9);
  press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(options.page(), F_options::Page::Advanced);
  EXPECT_EQ(project.ShowTimeOnBus, 1);

  // A channel held for the radio opens nothing.
  project.GeneralSettings[28] = 1;
  project.GeneralSettings[38] = 1;
  window->Update_Form_Elements();
  options.selectPage(F_options::Page::Sms);
  select(120);
  press(Qt::Key_Return);
  EXPECT_EQ(options.page(), F_options::Page::Sms);
}

TEST_F(F_mainTest, DisabledTileTakesNoClick) {
  project.GeneralSettings[28] = 1;
  project.GeneralSettings[38] = 1;
  window->Update_Form_Elements();
  select(3);
  // The click on the disabled tile 120 neither selects it nor moves the selection off 3.
  QTest::mouseClick(tile(120), Qt::LeftButton);
  EXPECT_EQ(cur(), 3);
}

TEST_F(F_mainTest, F1AsksForTheHelpOfTheSelectedType) {
  program.HelpTexts[207] = QStringLiteral("Masters drive other channels.");
  program.Texts[17] = QStringLiteral("Help");
  // The help text is looked up at the focus base plus the type number: 200 + 7 for Master gives
  // entry 207, and the box title comes from text 17.
  focus.FocusHelpId = 200;
  putType(3, Master);
  select(3);
  dialogs.answer(msg::Ok);
  press(Qt::Key_F1);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Masters drive other channels."));
  EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Help"));
}

}  // namespace
}  // namespace hvx::test
