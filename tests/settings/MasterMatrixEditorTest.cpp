// The matrix editors on real widgets: clicks by mode against the plane
// bytes, keys and beeps, the group menu of the main window and its redraw,
// and the roller-master matrix.

#include "ChannelPageFixture.h"

#include "model/ChannelPageRules.h"
#include "settings/ChannelMatrix.h"
#include "tools/LogicPage.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace hvx::test {
namespace {

// Fixture for the master and roller-master matrices on a built page. The helpers click or key a
// ChannelMatrix through QTest and read the project's bytes back. Call build() or
// openFlashPattern() first, since both accessors dereference the current page's matrix.
class MatrixEditorTest : public ChannelPageTest {
 protected:
  ChannelMatrix& masterMatrix() { return *page().I_Master(); }
  ChannelMatrix& rollerMatrix() { return *page().IRm(); }

  // Clicking the centre of cellRect makes the click land inside the intended cell, whatever size
  // the widget has.
  void click(ChannelMatrix& m, int cell, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&m, button, Qt::NoModifier, m.cellRect(cell).center());
  }
  void key(ChannelMatrix& m, Qt::Key k) { QTest::keyClick(&m, k); }

  // Each plane byte holds eight channels, so n / 8 picks the byte: channel 1 lands in PlaneA + 0.
  // The caller masks out the channel's bit itself.
  uint8_t planeA(int ch, int n) { return project.ChannelBlock[ch][field::Block::PlaneA + n / 8]; }
  uint8_t planeB(int ch, int n) { return project.ChannelBlock[ch][field::Block::PlaneB + n / 8]; }

  // Shows the intruder siren's flash pattern, as its button does.
  void openFlashPattern() {
    // The flag is set before build() so the page is built in flash-pattern mode.
    project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 1;
    build(Intruder_Siren);
    // The frame is made visible after the build so the matrix is shown and can take clicks and
    // focus.
    control(QStringLiteral("Frame_MasterFunction"))->setVisible(true);
  }
};

// Each case starts from Off and clicks cell 1 three times. Master cycles On, X, Off.
// Intruder_Siren has no Off and alternates X and On: from Off, the first click gives X.
TEST_F(MatrixEditorTest, ClicksByModeAgainstThePlaneBytes) {
  // Target A2 (channel 1, a plain output) starts Off: plane B set, plane A clear.
  struct Step {
    uint8_t a;
    uint8_t b;
    int picture;
  };
  // The mask of channel 1 within its plane byte. It is set in both planes for On and only in plane
  // B for Off.
  const uint8_t bit = field::Block::planeMask(1);
  struct Case {
    int mode;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {Master, {{bit, bit, 6}, {0, 0, 7}, {0, bit, 5}}},        // On, X, Off
      {Intruder_Siren, {{0, 0, 7}, {bit, bit, 6}, {0, 0, 7}}},  // X, On, X
  };
  for (const Case& c : cases) {
    // Both planes are reset for each mode so every case starts from the same Off state.
    project.ChannelBlock[c.mode][field::Block::PlaneA] = 0;
    project.ChannelBlock[c.mode][field::Block::PlaneB] = bit;
    if (c.mode == Master) {
      build(Master);
    } else {
      openFlashPattern();
    }
    // Modified is cleared after the build, so the later check sees only what the clicks did.
    project.Modified = false;
    for (const Step& s : c.steps) {
      click(masterMatrix(), 1);
      EXPECT_EQ(planeA(c.mode, 1), s.a) << c.mode;
      EXPECT_EQ(planeB(c.mode, 1), s.b) << c.mode;
      EXPECT_EQ(masterMatrix().cellPicture(1), s.picture) << c.mode;
    }
    EXPECT_TRUE(project.Modified);
    EXPECT_EQ(project.CurMatrixCell, 1);
    // Cell 0 lost the cursor to cell 1, so it must be redrawn with its state and no cursor.
    EXPECT_EQ(masterMatrix().cellPicture(0), masterCellPicture(GetMaster(project, 0, c.mode), false));
    EXPECT_TRUE(masterMatrix().hasFocus());
  }
}

TEST_F(MatrixEditorTest, AClickOnATargetThatCannotBeAMemberStillMovesAndMarksModified) {
  build(Master);
  const BlockRecord before = project.ChannelBlock[Master];
  // Cell 8 is refused as a member: the block stays untouched, yet the cursor still moves and the
  // project counts as modified.
  click(masterMatrix(), 8);  // B1 is an intruder detector
  EXPECT_EQ(project.ChannelBlock[Master], before);
  EXPECT_EQ(project.CurMatrixCell, 8);
  EXPECT_EQ(masterMatrix().cellPicture(8), masterCellPicture(0, true));
  EXPECT_TRUE(project.Modified);
}

TEST_F(MatrixEditorTest, KeysWith16And128ChannelsAndTheirBeeps) {
  struct Case {
    int last;
    int start;
    std::vector<Qt::Key> keys;
    int cell;
    int beeps;
  };
  // Down adds 8 and is refused past the last channel. For example, 3 goes to 11, but 8 would reach
  // 16 > 15, so it stays and beeps. At 126, two value keys set 126 and step to 127, then set 127
  // and cannot step, giving one beep.
  const Case cases[] = {
      {15, 3, {Qt::Key_Down}, 11, 0},
      {15, 8, {Qt::Key_Down}, 8, 1},
      {15, 15, {Qt::Key_Right}, 15, 1},
      {127, 0, {Qt::Key_Up, Qt::Key_Left}, 0, 2},
      {127, 119, {Qt::Key_Down}, 127, 0},
      {127, 126, {Qt::Key_1, Qt::Key_1}, 127, 1},
      // A refused value at the last cell beeps twice: C8 holds a master.
      {23, 23, {Qt::Key_X}, 23, 2},
  };
  // Makes channel 23 a master for the last case, where X is refused.
  putType(23, Master);
  for (const Case& c : cases) {
    // The last channel is written before build() so the page takes the new bound.
    project.GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(c.last);
    build(Master);
    // The cursor is placed after the build, which would otherwise set its own start.
    project.CurMatrixCell = static_cast<uint8_t>(c.start);
    dialogs.beeps = 0;
    for (Qt::Key k : c.keys) {
      key(masterMatrix(), k);
    }
    EXPECT_EQ(project.CurMatrixCell, c.cell) << c.last << " " << c.start;
    EXPECT_EQ(dialogs.beeps, c.beeps) << c.last << " " << c.start;
    EXPECT_EQ(masterMatrix().cellPicture(c.cell),
              masterCellPicture(GetMaster(project, c.cell, Master), true));
  }
}

TEST_F(MatrixEditorTest, ValueKeysSetTheCellAndStepRight) {
  build(Master);
  project.CurMatrixCell = 1;
  key(masterMatrix(), Qt::Key_1);
  // Key 1 stores state 2 and key 0 stores state 1, and each steps the cursor right: 1 → 2 → 3.
  EXPECT_EQ(GetMaster(project, 1, Master), 2);
  key(masterMatrix(), Qt::Key_0);
  EXPECT_EQ(GetMaster(project, 2, Master), 1);
  EXPECT_EQ(project.CurMatrixCell, 3);
  // Cell 2 lost the cursor, so its picture equals its bare state, 1.
  EXPECT_EQ(masterMatrix().cellPicture(2), 1);
  EXPECT_EQ(masterMatrix().cellPicture(3), masterCellPicture(GetMaster(project, 3, Master), true));
  // Mode 12 has no Off: 0 only moves on, without a beep.
  openFlashPattern();
  project.CurMatrixCell = 1;
  const BlockRecord before = project.ChannelBlock[Intruder_Siren];
  dialogs.beeps = 0;
  key(masterMatrix(), Qt::Key_0);
  EXPECT_EQ(project.ChannelBlock[Intruder_Siren], before);
  EXPECT_EQ(project.CurMatrixCell, 2);
  EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(MatrixEditorTest, EnterLeavesForTheModesNextControl) {
  build(Master);
  key(masterMatrix(), Qt::Key_Return);
  EXPECT_EQ(focused(), QStringLiteral("Chk_masterFF"));
  openFlashPattern();
  // openFlashPattern rebuilt the page, so focus is put back on the matrix before the key.
  masterMatrix().setFocus();
  key(masterMatrix(), Qt::Key_Return);
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));
}

TEST_F(MatrixEditorTest, RightClickChoosesTheRowAndOpensTheGroupMenu) {
  for (int mode : {Master, Intruder_Siren}) {
    if (mode == Master) {
      build(Master);
    } else {
      openFlashPattern();
    }
    project.CurMatrixCell = 5;
    project.CurMatrixGroup = 0;
    // Cell 19 is in row 19 / 8 = 2, so group 2 is chosen.
    click(masterMatrix(), 19, Qt::RightButton);  // C4
    EXPECT_EQ(project.CurMatrixGroup, 2);
    EXPECT_EQ(project.CurMatrixCell, 5);  // the right button does not move the cursor
    ASSERT_TRUE(main->widgets().M_master->isVisible());
    // The Off item exists only in Master mode, in line with mode 12 having no Off.
    EXPECT_EQ(main->widgets().M_gruppeOff->isVisible(), mode == Master);
    // The menu is closed so the next mode opens it afresh.
    main->widgets().M_master->close();
  }
}

TEST_F(MatrixEditorTest, AGroupCommandRedrawsTheMatrix) {
  // Row C is filled with Basic0 channels so the On command has targets to set.
  for (int ch = 16; ch < 24; ++ch) {
    putType(ch, Basic0);
  }
  build(Master);
  project.CurMatrixCell = 3;
  click(masterMatrix(), 17, Qt::RightButton);  // row C: channels 16..23
  main->widgets().M_master->close();
  main->widgets().M_gruppeOn->trigger();
  // The group command puts the cursor back on cell 0.
  EXPECT_EQ(project.CurMatrixCell, 0);
  for (int cell = 16; cell < 24; ++cell) {
    const int state = GetMaster(project, cell, Master);
    EXPECT_EQ(masterMatrix().cellPicture(cell), masterCellPicture(state, false)) << cell;
    // Only cells whose type can be a master target are expected in state 2. The others keep their
    // state.
    if (canBeMasterTarget(project.ChannelParams[cell][field::FuncType])) {
      EXPECT_EQ(state, 2) << cell;
    }
  }
  EXPECT_EQ(masterMatrix().cellPicture(0), masterCellPicture(GetMaster(project, 0, Master), true));
}

TEST_F(MatrixEditorTest, TheMatrixEditsThePagesChannelAfterTheMainWindowMovedOn) {
  build(Master);
  // The selection moved without the page being told (the main window's own
  // moves rebuild the page): the matrix still edits the master it shows.
  project.CurChannel = 3;
  // Channel 3's record is kept to show that the click wrote into Master's block and not into
  // CurChannel's.
  const BlockRecord other = project.ChannelBlock[3];
  click(masterMatrix(), 1);
  EXPECT_EQ(project.ChannelBlock[3], other);
  EXPECT_NE(GetMaster(project, 1, Master), 3);
  // The group menu acts on the master whose matrix was clicked.
  click(masterMatrix(), 1, Qt::RightButton);
  main->widgets().M_master->close();
  // The right-click made the page's master the current channel again.
  EXPECT_EQ(project.CurChannel, Master);
}

// Moving a cursor is no edit, in whichever window it moves: the project
// stays unmodified. (A matrix key goes through the channel's rules, which
// may change the cell, so the page announces the channel for every key.)
TEST_F(MatrixEditorTest, CursorMovesInTheWindowsLeaveTheProjectUnmodified) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> move;
    std::function<int()> where;
    int expected;
  };
  // The lambdas capture the fixture by reference, so main, project and the matrices are read when
  // each step runs.
  const Case cases[] = {
      {"the main window's selection", [] {}, [&] { main->SelectChannel(7); },
       [&] { return project.CurChannel; }, 7},
      {"an arrow on the master matrix",
       [&] {
         build(Master);
         project.CurMatrixCell = 3;
       },
       [&] { key(masterMatrix(), Qt::Key_Right); }, [&] { return project.CurMatrixCell; }, 4},
      {"an arrow on the roller-master matrix",
       [&] {
         build(RollerMaster);
         project.CurMatrixCell = 1;
       },
       [&] { key(rollerMatrix(), Qt::Key_Right); }, [&] { return project.CurMatrixCell; }, 2},
      {"a logic block button", [&] { tools->showPage(F_Tools::Page::Logic); },
       [&] { tools->logicPage()->C_LogBlok_Click(5); }, [&] { return project.CurLogicBlock; }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    // Modified and the beeps are reset after prepare(), so that only move() is judged.
    project.Modified = false;
    dialogs.beeps = 0;
    c.move();
    EXPECT_EQ(c.where(), c.expected);
    EXPECT_EQ(dialogs.beeps, 0);
    EXPECT_FALSE(project.Modified);
  }
}

// --- Roller master ---------------------------------------------------------------------------

TEST_F(MatrixEditorTest, RollerClickTogglesThePairBits) {
  // Cell 2 stands for channels 4 and 5: a roller blind with its pair.
  putType(4, RollerBlind);
  putType(5, RollerBlind_Pair);
  build(RollerMaster);
  project.Modified = false;
  click(rollerMatrix(), 2);
  // The first click sets the bits 0x0C of byte 0, and the second click clears them.
  EXPECT_EQ(project.ChannelBlock[RollerMaster][0], 0x0C);
  EXPECT_EQ(rollerMatrix().cellPicture(2), ChannelMatrix::Rmstat2);
  EXPECT_EQ(rollerMatrix().cellPicture(0), ChannelMatrix::RmOf);
  EXPECT_TRUE(project.Modified);
  click(rollerMatrix(), 2);
  EXPECT_EQ(project.ChannelBlock[RollerMaster][0], 0x00);
  EXPECT_EQ(rollerMatrix().cellPicture(2), ChannelMatrix::Rmstat1);
  // A pair without a roller blind only takes the cursor.
  project.Modified = false;
  // Cell 3 covers channels 6 and 7, which hold no roller blind: the click moves the cursor only,
  // and Modified stays false.
  click(rollerMatrix(), 3);
  EXPECT_EQ(project.ChannelBlock[RollerMaster][0], 0x00);
  EXPECT_EQ(rollerMatrix().cellPicture(3), ChannelMatrix::Rmstat0);
  EXPECT_FALSE(project.Modified);
}

TEST_F(MatrixEditorTest, RollerKeysAreBoundByTheLastPair) {
  struct Case {
    int last;
    int start;
    Qt::Key k;
    int cell;
    int beeps;
  };
  // The last cell is last / 2: 63 for channel 127 and 7 for channel 15. Down adds 4, so 59 goes to
  // 63, while 60 would reach 64 and beeps. Key 1 at cell 3 steps to 4 but beeps.
  const Case cases[] = {
      {127, 62, Qt::Key_Right, 63, 0}, {127, 63, Qt::Key_Right, 63, 1}, {127, 59, Qt::Key_Down, 63, 0},
      {127, 60, Qt::Key_Down, 60, 1},  {15, 3, Qt::Key_Down, 7, 0},     {15, 4, Qt::Key_Down, 4, 1},
      {15, 7, Qt::Key_Right, 7, 1},    {127, 3, Qt::Key_1, 4, 1},  // no roller blind on channel 6
  };
  for (const Case& c : cases) {
    project.GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(c.last);
    build(RollerMaster);
    project.CurMatrixCell = static_cast<uint8_t>(c.start);
    dialogs.beeps = 0;
    key(rollerMatrix(), c.k);
    EXPECT_EQ(project.CurMatrixCell, c.cell) << c.last << " " << c.start;
    EXPECT_EQ(dialogs.beeps, c.beeps) << c.last << " " << c.start;
  }
}

TEST_F(MatrixEditorTest, RollerKeysRedrawTheCellTheyLeave) {
  putType(4, RollerBlind);
  putType(5, RollerBlind_Pair);
  build(RollerMaster);
  project.CurMatrixCell = 2;
  project.Modified = false;
  key(rollerMatrix(), Qt::Key_1);
  // Key 1 stores state 3 in cell 2 and steps to cell 3. The cell it left is drawn as RmSelect,
  // without the cursor.
  EXPECT_EQ(GetRmSt(project, RollerMaster, 2), 3);
  EXPECT_EQ(rollerMatrix().cellPicture(2), ChannelMatrix::RmSelect);
  EXPECT_EQ(rollerMatrix().cellPicture(3), ChannelMatrix::Rmstat0);
  EXPECT_TRUE(project.Modified);
  key(rollerMatrix(), Qt::Key_Left);
  // Left goes back to cell 2, and X clears its state to 0, which is drawn as RmEnable.
  key(rollerMatrix(), Qt::Key_X);
  EXPECT_EQ(GetRmSt(project, RollerMaster, 2), 0);
  EXPECT_EQ(rollerMatrix().cellPicture(2), ChannelMatrix::RmEnable);
}

TEST_F(MatrixEditorTest, RollerEnterGoesToTheStoredOrder) {
  for (int order : {0, 255, 7}) {
    project.ChannelParams[RollerMaster][field::RollerMaster::RmSequential] = order;
    build(RollerMaster);
    key(rollerMatrix(), Qt::Key_Return);
    // A stored order of 0 focuses the first option. Any other value, both 255 and 7, focuses the
    // second.
    EXPECT_EQ(focused(), arrayName("Opt_RollMaster", order == 0 ? 0 : 1)) << order;
  }
}

}  // namespace
}  // namespace hvx::test
