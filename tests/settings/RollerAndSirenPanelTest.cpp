// The common siren, roller blind and roller master panels on real widgets:
// what they show, what their boxes and keys store, and their Enter chains.

#include "ChannelPageFixture.h"
#include "LayoutCheck.h"

#include <QCheckBox>
#include <QRadioButton>

namespace hvx::test {
namespace {

class PanelTest : public ChannelPageTest {
 protected:
  // Presses Return in the named control, which runs the page's Enter chain; the tests then read
  // where the focus went through focused().
  void enter(const QString& name) { QTest::keyClick(control(name), Qt::Key_Return); }
  // Reads the element straight from the project record, so a test checks what a handler stored
  // rather than what a box shows.
  int element(int ch, int e) { return project.ChannelParams[ch][e]; }
};

// --- Common siren ----------------------------------------------------------------------------

TEST_F(PanelTest, CommonSirenShowsTheMaskAndTheTimes) {
  // Mask 5 is 4 + 1: the smoke bit (4) and the water bit (1) are set, and the intruder (2) and ISA
  // (8) bits are clear, which the per-box comments below check.
  project.GeneralSettings[gs::CommonSirenMask] = 5;
  project.GeneralSettings[gs::SmokeSirenTime] = 7;
  // A time of 255 is shown as "»»»" instead of digits, while 254 shows as "254" after the rebuild;
  // smoke time 7 is padded to "07".
  project.GeneralSettings[gs::IsaSirenTime] = 255;
  build(CommonSiren);
  EXPECT_TRUE(checked(arrayName("C_FaellesSirene", 0)));   // smoke, 4
  EXPECT_FALSE(checked(arrayName("C_FaellesSirene", 1)));  // intruder, 2
  EXPECT_TRUE(checked(arrayName("C_FaellesSirene", 2)));   // water, 1
  EXPECT_FALSE(checked(arrayName("C_FaellesSirene", 3)));  // ISA, 8
  EXPECT_EQ(text(arrayName("T_FaellessireneTid", 0)), QStringLiteral("07"));
  EXPECT_EQ(text(arrayName("T_FaellessireneTid", 3)), QStringLiteral("»»»"));
  project.GeneralSettings[gs::IsaSirenTime] = 254;
  build(CommonSiren);
  EXPECT_EQ(text(arrayName("T_FaellessireneTid", 3)), QStringLiteral("254"));
  // Building and rebuilding only show the stored values, so Modified must stay false.
  EXPECT_FALSE(project.Modified);
}

TEST_F(PanelTest, CommonSirenBoxesPackIntoTheMask) {
  struct Case {
    std::vector<int> boxes;
    int mask;
  };
  // Each case lists the boxes clicked from an empty mask and the mask expected: box 2 gives 1, box
  // 0 gives 4, box 1 gives 2, box 3 gives 8, and all four give 4 + 2 + 1 + 8 = 15.
  const Case cases[] = {{{2}, 1}, {{0}, 4}, {{1}, 2}, {{3}, 8}, {{0, 1, 2, 3}, 15}};
  for (const Case& c : cases) {
    // The mask and Modified are cleared before each build, so each case starts from no bits and
    // any Modified comes from its own clicks.
    project.GeneralSettings[gs::CommonSirenMask] = 0;
    project.Modified = false;
    build(CommonSiren);
    for (int box : c.boxes) {
      get<QAbstractButton>(arrayName("C_FaellesSirene", box))->click();
    }
    EXPECT_EQ(project.GeneralSettings[gs::CommonSirenMask], c.mask);
    EXPECT_TRUE(project.Modified);
  }
}

TEST_F(PanelTest, CommonSirenEnterRunsThroughTheBoxesToTheTimes) {
  build(CommonSiren);
  // The build puts the focus on the first box; Enter in each of the four boxes in turn must end on
  // the first time box.
  EXPECT_EQ(focused(), arrayName("C_FaellesSirene", 0));
  for (int i = 0; i < 4; ++i) {
    enter(arrayName("C_FaellesSirene", i));
  }
  EXPECT_EQ(focused(), arrayName("T_FaellessireneTid", 0));
}

// --- Roller blind -------------------------------------------------------------------------------

TEST_F(PanelTest, RollerBlindShowsItsFieldsAndRepairsAShortReverseTime) {
  using namespace field::Roller;
  project.ChannelParams[RollerBlind][RollTime] = 7;
  // The reverse time is held in two bytes as High * 256 + Low, here 0 * 256 + 100 = 100. The build
  // raises it to 500 = 1 * 256 + 244 and shows "0500", yet Modified stays false.
  project.ChannelParams[RollerBlind][ReverseTimeHigh] = 0;
  project.ChannelParams[RollerBlind][ReverseTimeLow] = 100;
  // Priority channel 9 is shown as its reference text "B2".
  project.ChannelParams[RollerBlind][PriorityChannel] = 9;
  project.ChannelParams[RollerBlind][PriorityDir] = 7;  // any value but 0 is "down"
  project.ChannelParams[RollerBlind][WithSlats] = 1;
  build(RollerBlind);
  EXPECT_EQ(text(QStringLiteral("T_RollUpTime")), QStringLiteral("007"));
  EXPECT_EQ(text(QStringLiteral("T_RollReverse")), QStringLiteral("0500"));
  EXPECT_EQ(element(RollerBlind, ReverseTimeHigh), 1);
  EXPECT_EQ(element(RollerBlind, ReverseTimeLow), 244);
  EXPECT_EQ(text(QStringLiteral("T_Vorrang")), QStringLiteral("B2"));
  EXPECT_TRUE(checked(QStringLiteral("Chk_MitLamel")));
  // A stored direction of 7 is "down", so Option2 is checked and Option1 is not.
  EXPECT_FALSE(checked(QStringLiteral("Option1")));
  EXPECT_TRUE(checked(QStringLiteral("Option2")));
  // The roller blind page hides the event boxes; the Basic0 build at the end shows they return.
  EXPECT_FALSE(control(arrayName("Chk_EventSelect", 0))->isVisibleTo(options.get()));
  EXPECT_FALSE(project.Modified);
  // A click on the direction already shown stores nothing.
  get<QAbstractButton>(QStringLiteral("Option2"))->click();
  // Clicking the option already checked leaves the stored 7 and Modified unchanged.
  EXPECT_EQ(element(RollerBlind, PriorityDir), 7);
  EXPECT_FALSE(project.Modified);
  get<QAbstractButton>(QStringLiteral("Option1"))->click();
  EXPECT_EQ(element(RollerBlind, PriorityDir), PriorityUp);
  EXPECT_TRUE(project.Modified);
  // The event boxes come back on the next page of another type.
  build(Basic0);
  EXPECT_TRUE(control(arrayName("Chk_EventSelect", 0))->isVisibleTo(options.get()));
}

TEST_F(PanelTest, ReverseTimeTypingAndLeaving) {
  using namespace field::Roller;
  build(RollerBlind);
  focusBox(QStringLiteral("T_RollReverse"));
  // Each digit shifts in from the right within four places: 1 gives 0001, 5 gives 0015, 0 gives
  // 0150, 0 gives 1500. A fifth digit is kept alone, so 0 gives 0000 and the next 5 gives 0005.
  const std::vector<std::pair<Qt::Key, QString>> steps = {{Qt::Key_1, "0001"},
                                                          {Qt::Key_5, "0015"},
                                                          {Qt::Key_0, "0150"},
                                                          {Qt::Key_0, "1500"},
                                                          {Qt::Key_0, "0000"}};
  for (const auto& [k, shown] : steps) {
    QTest::keyClick(control(QStringLiteral("T_RollReverse")), k);
    EXPECT_EQ(text(QStringLiteral("T_RollReverse")), shown);
  }
  EXPECT_TRUE(project.Modified);
  QTest::keyClick(control(QStringLiteral("T_RollReverse")), Qt::Key_5);
  EXPECT_EQ(element(RollerBlind, ReverseTimeLow), 5);  // below 500 while typing
  project.Modified = false;
  focusBox(QStringLiteral("T_RollUpTime"));  // leaving raises it to 500
  EXPECT_EQ(text(QStringLiteral("T_RollReverse")), QStringLiteral("0500"));
  // On leaving the box, 500 is stored again as 1 * 256 + 244.
  EXPECT_EQ(element(RollerBlind, ReverseTimeHigh), 1);
  EXPECT_EQ(element(RollerBlind, ReverseTimeLow), 244);
  // The scaled element depends on the last channel: 500 gives 3 here, and the next test shows 2000
  // with last channel 15 giving 95.
  EXPECT_EQ(element(RollerBlind, ReverseTimeScaled), 3);
  // The repair made on leaving does not set Modified.
  EXPECT_FALSE(project.Modified);
}

TEST_F(PanelTest, ReverseTimeIsScaledByTheChannelCount) {
  using namespace field::Roller;
  // Last channel 15, with channel 4 a roller blind and channel 5 its pair type, is the channel
  // count the scaled value is taken from.
  project.GeneralSettings[gs::LastChannel] = 15;
  putType(4, RollerBlind);
  putType(5, RollerBlind_Pair);
  build(4);
  focusBox(QStringLiteral("T_RollReverse"));
  for (Qt::Key k : {Qt::Key_2, Qt::Key_0, Qt::Key_0, Qt::Key_0}) {
    QTest::keyClick(control(QStringLiteral("T_RollReverse")), k);
  }
  EXPECT_EQ(element(4, ReverseTimeScaled), 95);
  // 2000 is stored as 7 * 256 + 208.
  EXPECT_EQ(element(4, ReverseTimeHigh), 7);
  EXPECT_EQ(element(4, ReverseTimeLow), 208);
}

TEST_F(PanelTest, LeavingTheReverseTimeOfAChannelThatIsNoLongerARollerBlindChangesNothing) {
  build(RollerBlind);
  focusBox(QStringLiteral("T_RollReverse"));
  QTest::keyClick(control(QStringLiteral("T_RollReverse")), Qt::Key_5);
  // The main window gave the channel another type meanwhile.
  project.ChannelParams[RollerBlind][field::FuncType] = Basic0;
  const ChannelRecord before = project.ChannelParams[RollerBlind];
  project.Modified = false;
  focusBox(QStringLiteral("T_RollUpTime"));
  EXPECT_EQ(project.ChannelParams[RollerBlind], before);
  // The box keeps showing what was typed.
  EXPECT_EQ(text(QStringLiteral("T_RollReverse")), QStringLiteral("0005"));
  EXPECT_FALSE(project.Modified);
}

TEST_F(PanelTest, RollerBlindEnterChain) {
  build(RollerBlind);
  // From the slats box, Enter goes to the direction option that is checked, here Option1; the
  // block below shows Option2 when "down" is stored.
  const std::vector<QString> chain = {"T_RollUpTime", "T_RollReverse", "Chk_MitLamel",
                                      "Option1",      "T_Vorrang",     arrayName("Txt_Beskriv", 0)};
  // The loop stops one before the end: each step checks the focus and then presses Enter, and the
  // last control is checked after the loop.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    EXPECT_EQ(focused(), chain[i]);
    enter(chain[i]);
  }
  EXPECT_EQ(focused(), chain.back());
  // With the direction "down" stored, the slats box leads to Option2.
  project.ChannelParams[RollerBlind][field::Roller::PriorityDir] = 255;
  build(RollerBlind);
  focusBox(QStringLiteral("Chk_MitLamel"));
  enter(QStringLiteral("Chk_MitLamel"));
  EXPECT_EQ(focused(), QStringLiteral("Option2"));
}

TEST_F(PanelTest, PriorityChannelTakesSpecialGroupsAndMinusClears) {
  build(RollerBlind);
  focusBox(QStringLiteral("T_Vorrang"));
  QTest::keyClick(control(QStringLiteral("T_Vorrang")), Qt::Key_X);
  // X stores a special group. Masking with 248 drops the low three bits, and the remaining top
  // bits must equal 128.
  EXPECT_EQ(element(RollerBlind, field::Roller::PriorityChannel) & 248, 128);
  QTest::keyClick(control(QStringLiteral("T_Vorrang")), Qt::Key_Minus);
  // Minus clears the priority channel to NoChannel.
  EXPECT_EQ(element(RollerBlind, field::Roller::PriorityChannel), NoChannel);
}

// --- Roller master --------------------------------------------------------------------------------

// Space chooses the focused order option and an arrow key the other one, as
// option buttons do; any other key only moves to the other one.
TEST_F(PanelTest, RollerMasterOptionsAreChosenBySpaceAndTheArrows) {
  using namespace field::RollerMaster;
  struct Case {
    int from;
    Qt::Key key;
    int focusAfter;
    int chosen;  // the option checked and stored afterwards
  };
  // In {0, A, 1, 0}, A moves the focus to option 1 but leaves option 0 chosen and nothing stored.
  // In {1, Space, 1, 1}, Space chooses the focused option 1.
  const Case cases[] = {
      {0, Qt::Key_Down, 1, 1}, {1, Qt::Key_Up, 0, 0},    {0, Qt::Key_Right, 1, 1},
      {1, Qt::Key_Left, 0, 0}, {1, Qt::Key_Space, 1, 1}, {0, Qt::Key_A, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key);
    // Each case starts from order 0 and an unmodified project, so option 0 is chosen before the
    // key is pressed.
    project.ChannelParams[RollerMaster][RmSequential] = 0;
    project.Modified = false;
    build(RollerMaster);
    const QString from = arrayName("Opt_RollMaster", c.from);
    focusBox(from);
    QTest::keyClick(control(from), c.key);
    EXPECT_EQ(focused(), arrayName("Opt_RollMaster", c.focusAfter));
    EXPECT_TRUE(checked(arrayName("Opt_RollMaster", c.chosen)));
    // Option 1 stores Sequential and sets Modified. Option 0 matches the stored 0, so it stores
    // nothing new and Modified stays false.
    EXPECT_EQ(element(RollerMaster, RmSequential), c.chosen == 1 ? Sequential : 0);
    EXPECT_EQ(project.Modified, c.chosen == 1);
  }
}

TEST_F(PanelTest, RollerMasterEnterChainAndTimes) {
  using namespace field::RollerMaster;
  project.ChannelParams[RollerMaster][RmSequential] = 0;
  project.ChannelParams[RollerMaster][RmRunTime] = 30;
  project.ChannelParams[RollerMaster][RmReverseTime] = 1;
  build(RollerMaster);
  EXPECT_TRUE(checked(arrayName("Opt_RollMaster", 0)));
  // A run time of 30 is shown padded to three digits, "030".
  EXPECT_EQ(text(QStringLiteral("Txt_Rm_RollTime")), QStringLiteral("030"));
  focusBox(arrayName("Opt_RollMaster", 0));
  enter(arrayName("Opt_RollMaster", 0));
  EXPECT_EQ(focused(), QStringLiteral("Txt_Rm_RollTime"));
  enter(QStringLiteral("Txt_Rm_RollTime"));
  EXPECT_EQ(focused(), QStringLiteral("Txt_RM_RevTim"));
  // Holding 1: the first digit replaces it, the next one is appended and
  // 12 is above 10, so it becomes 2.
  QTest::keyClick(control(QStringLiteral("Txt_RM_RevTim")), Qt::Key_1);
  QTest::keyClick(control(QStringLiteral("Txt_RM_RevTim")), Qt::Key_2);
  EXPECT_EQ(element(RollerMaster, RmReverseTime), 2);
  EXPECT_EQ(text(QStringLiteral("Txt_RM_RevTim")), QStringLiteral("002"));
  enter(QStringLiteral("Txt_RM_RevTim"));
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));

  project.Modified = false;
  // Clicking option 1 stores Sequential and marks the project modified.
  get<QAbstractButton>(arrayName("Opt_RollMaster", 1))->click();
  EXPECT_EQ(element(RollerMaster, RmSequential), Sequential);
  EXPECT_TRUE(project.Modified);
}

TEST_F(PanelTest, AnyNonZeroOrderShowsSequential) {
  // Any non-zero order, here 3, checks the sequential option. The master page also hides event box
  // 1.
  project.ChannelParams[RollerMaster][field::RollerMaster::RmSequential] = 3;
  build(RollerMaster);
  EXPECT_TRUE(checked(arrayName("Opt_RollMaster", 1)));
  EXPECT_FALSE(control(arrayName("Chk_EventSelect", 1))->isVisibleTo(options.get()));
}

// --- Layout ---------------------------------------------------------------------------------------

TEST_F(PanelTest, SirenAndRollerPagesFitInEveryLanguage) {
  // The type code is used as the channel number, so CurChannel picks the page of that type for
  // each language's layout check.
  for (int code : {CommonSiren, RollerBlind, RollerMaster}) {
    expectPageLayoutFits(
        *options, program, F_options::Page::Channel, [&] { project.CurChannel = static_cast<uint8_t>(code); },
        QStringLiteral("channel_%1").arg(code));
  }
}

}  // namespace
}  // namespace hvx::test
