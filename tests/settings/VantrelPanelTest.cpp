// The analogue panel on real widgets: the kinds, the option bits and the
// external boxes, the range and the limits checked on Enter, the external
// net, the Enter chain and the layout.

#include "ChannelPageFixture.h"
#include "LayoutCheck.h"

#include "main_window/ChannelTypeRules.h"
#include "model/ChannelEditors.h"
#include "model/GeneralSettings.h"
#include "model/Reservations.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

namespace hvx::test {
namespace {

using namespace field::Vantrel;

// Every test here works on channels 48 to 51 unless it sets up another channel itself; the
// constructor gives them a known range and empty channel elements, so each test starts from the
// same record.
class VantrelTest : public ChannelPageTest {
 protected:
  VantrelTest() {
    for (int ch : {48, 49, 50, 51}) {
      // Range values are stored in tenths: -300 reads back as "-30.0" and 600 as "60.0", the
      // strings the tests below compare against.
      Num_3Bytes(project, ch, -300, RangeMin);
      Num_3Bytes(project, ch, 600, RangeMax);
      // Both channel elements start as NoChannel, so their boxes show the no-channel text unless a
      // test stores a channel.
      project.ChannelParams[ch][DisableChannel] = NoChannel;
      project.ChannelParams[ch][Enable2Channel] = NoChannel;
    }
    // Cleared after the setup writes so that a test's Modified check sees only changes made
    // through the page.
    project.Modified = false;
  }

  bool enabled(const QString& name) { return control(name)->isEnabled(); }
  // A refused range or limit entry is marked by red text, so this check reads the text colour from
  // the line edit's palette; no separate flag is consulted.
  bool red(const QString& name) {
    return get<QLineEdit>(name)->palette().color(QPalette::Text) == QColor(Qt::red);
  }
  void enter(const QString& name) { QTest::keyClick(control(name), Qt::Key_Return); }
  // Types a text into a freely typed box (replacing its text) and presses Enter.
  void typeAndEnter(const QString& name, const QString& t) {
    focusBox(name);
    auto* edit = get<QLineEdit>(name);
    // Selecting all first makes the typed text replace the box's content instead of being inserted
    // beside it.
    edit->selectAll();
    QTest::keyClicks(edit, t);
    enter(name);
  }
  // Reads a three-byte element back in the decimal form the page shows, so stored and shown values
  // compare as strings.
  QString range(int ch, int e) { return Byte3toStr(project, ch, e); }
};

TEST_F(VantrelTest, SwitchingBetweenTheKindsKeepsTheStoredRange) {
  build(48);
  // On build the page ticks option 48 and shows the stored -300 and 600 tenths as -30.0 and 60.0.
  EXPECT_TRUE(checked(QStringLiteral("Opt_Vantrel_48")));
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_1")), QStringLiteral("-30.0"));
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_2")), QStringLiteral("60.0"));
  EXPECT_FALSE(control(QStringLiteral("Cmd_Links"))->isEnabled());

  // Choosing the light meter stores the kind in both FuncType and the type backup and marks the
  // project modified.
  get<QAbstractButton>(QStringLiteral("Opt_Vantrel_49"))->click();
  EXPECT_EQ(project.ChannelParams[48][field::FuncType], Vantrel_LuxMeter);
  EXPECT_EQ(project.ChannelTypeBackup[48], Vantrel_LuxMeter);
  EXPECT_TRUE(project.Modified);
  // The light meter shows its fixed range with a decimal comma and disables both boxes, while the
  // stored minimum stays -30.0.
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_1")), QStringLiteral("0,1"));
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_2")), QStringLiteral("100000,0"));
  EXPECT_FALSE(enabled(QStringLiteral("Txt_Vantrel_1")));
  EXPECT_FALSE(enabled(QStringLiteral("Txt_Vantrel_2")));
  EXPECT_EQ(range(48, RangeMin), QStringLiteral("-30.0"));

  // Going back to the temperature meter refills the boxes from the stored range and enables them
  // again, so the light meter's fixed text never reached the record.
  get<QAbstractButton>(QStringLiteral("Opt_Vantrel_51"))->click();
  EXPECT_EQ(project.ChannelParams[48][field::FuncType], Vantrel_TempMeter);
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_1")), QStringLiteral("-30.0"));
  EXPECT_TRUE(enabled(QStringLiteral("Txt_Vantrel_1")));
  EXPECT_TRUE(enabled(QStringLiteral("Txt_Vantrel_2")));

  // The current kind again: nothing stored, the range being typed stays.
  project.Modified = false;
  // The text is set without Enter, so nothing is stored; clicking the option already ticked must
  // neither store nor refill the boxes.
  get<QLineEdit>(QStringLiteral("Txt_Vantrel_1"))->setText(QStringLiteral("-12"));
  get<QAbstractButton>(QStringLiteral("Opt_Vantrel_51"))->click();
  EXPECT_FALSE(project.Modified);
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_1")), QStringLiteral("-12"));
}

// A light meter on O1 with its disable and second enable channel on A6, its
// group ticked for the radio central and cleared again: the record the group
// took comes back as a freshly chosen light meter's, with no channel where
// the page showed A6, not channel A1.
TEST_F(VantrelTest, ALightMeterGivenBackByARadioGroupShowsNoChannelsAsAFreshOneDoes) {
  constexpr int kO1 = 112;
  putType(kO1, Vantrel_LuxMeter);
  project.ChannelParams[kO1][DisableChannel] = 5;
  project.ChannelParams[kO1][Enable2Channel] = 5;
  project.ChannelParams[kO1][VantrelFlags] = SecondLimits;
  // The radio central on COM2 with one multiplexer lets radio group 1 take over channel 112, as
  // the assertion on its type turning into RadioGroup confirms.
  chooseCom2Function(project, gs::Com2RadioCentral, nullptr);
  chooseMuxCount(project, 1);
  setRadioGroup(project, 1, true);
  ASSERT_EQ(project.funcType(kO1), RadioGroup);
  // Clearing the group must give the channel back as a light meter; the loop below compares its
  // page with that of a channel just assigned that kind.
  setRadioGroup(project, 1, false);
  ASSERT_EQ(project.funcType(kO1), Vantrel_LuxMeter);

  constexpr int kFresh = 120;
  assignChannelType(project, kFresh, Vantrel_LuxMeter);
  // Txt_Vantrel_0 and Txt_Vantrel_3 are the two channel boxes; for each, the fresh channel is
  // built first and the returned one second on the same panel, so text left over from another page
  // would show as a difference.
  for (const char* box : {"Txt_Vantrel_0", "Txt_Vantrel_3"}) {
    SCOPED_TRACE(box);
    build(kFresh);
    const QString fresh = text(QString::fromLatin1(box));
    build(kO1);
    EXPECT_EQ(text(QString::fromLatin1(box)), fresh);
    // Both must also equal the text a NoChannel element produces, so neither element of the
    // returned record holds a channel.
    EXPECT_EQ(fresh, ChannelText(NoChannel, 0, 0));
  }
}

TEST_F(VantrelTest, LuxMeterShowsItsFixedRangeWhateverIsStored) {
  // Channel 49 shows the fixed light meter range over the stored -300 and 600, and building it
  // does not mark the project modified.
  build(49);
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_1")), QStringLiteral("0,1"));
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_2")), QStringLiteral("100000,0"));
  EXPECT_FALSE(enabled(QStringLiteral("Txt_Vantrel_2")));
  EXPECT_FALSE(project.Modified);
}

TEST_F(VantrelTest, FlagsShowTheirBoxesCaptionsAndFrame) {
  // ControlOutput and SecondLimits are set while Invert and ExternalLimit are clear, which the
  // four box checks mirror one for one.
  project.ChannelParams[48][VantrelFlags] = ControlOutput | SecondLimits;
  build(48);
  EXPECT_TRUE(checked(QStringLiteral("Chk_VantrelOutCtrl")));
  EXPECT_FALSE(checked(QStringLiteral("Chk_ExchLim")));
  EXPECT_TRUE(checked(QStringLiteral("Chk_Vantrel_Lim2")));
  EXPECT_FALSE(checked(QStringLiteral("CHk_ExternLim")));
  // isVisibleTo judges visibility relative to the options dialog, so the check holds even when the
  // dialog is not on screen.
  EXPECT_TRUE(control(QStringLiteral("Frame_Vantrel_4"))->isVisibleTo(options.get()));
  // Caption keys are compared, not translated texts; ticking the invert box changes Lbl_Vantrel_13
  // from T273 to T283 and gives Lbl_Vantrel_16 T284.
  EXPECT_EQ(get<QLabel>(QStringLiteral("Lbl_Vantrel_13"))->text(), QStringLiteral("T273"));

  get<QAbstractButton>(QStringLiteral("Chk_ExchLim"))->click();
  // The click ORs Invert into the flags and leaves the other two bits as they were.
  EXPECT_EQ(project.ChannelParams[48][VantrelFlags], ControlOutput | SecondLimits | Invert);
  EXPECT_EQ(get<QLabel>(QStringLiteral("Lbl_Vantrel_13"))->text(), QStringLiteral("T283"));
  EXPECT_EQ(get<QLabel>(QStringLiteral("Lbl_Vantrel_16"))->text(), QStringLiteral("T284"));
  get<QAbstractButton>(QStringLiteral("Chk_Vantrel_Lim2"))->click();
  // Unticking the second pair hides its frame.
  EXPECT_FALSE(control(QStringLiteral("Frame_Vantrel_4"))->isVisibleTo(options.get()));
  EXPECT_TRUE(project.Modified);
}

TEST_F(VantrelTest, ExternalBoxesFollowTheBitOnEveryChannel) {
  project.ChannelParams[48][VantrelFlags] = 0;
  // Channel 50 has the bit and a net of 5, while channel 51 has the bit with net 0, covering the
  // enabled but unset case.
  project.ChannelParams[50][VantrelFlags] = ExternalLimit;
  project.ChannelParams[50][ExtNet] = 5;
  project.ChannelParams[50][ExtChannel] = 9;
  project.ChannelParams[51][ExtNet] = 0;
  project.ChannelParams[51][ExtChannel] = 9;
  project.ChannelParams[51][VantrelFlags] = ExternalLimit;
  build(48);
  EXPECT_FALSE(enabled(QStringLiteral("Txt_Vantrel_Ext_Net")));
  EXPECT_FALSE(enabled(QStringLiteral("Txt_Vantrel_Ext_Ch")));
  // The next channel has the bit: its boxes are enabled, however the last
  // page left them.
  build(50);
  EXPECT_TRUE(enabled(QStringLiteral("Txt_Vantrel_Ext_Net")));
  EXPECT_TRUE(enabled(QStringLiteral("Txt_Vantrel_Ext_Ch")));
  // The stored net 5 shows with two digits as "05"; the stored channel 9 shows as "B2".
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_Ext_Net")), QStringLiteral("05"));
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_Ext_Ch")), QStringLiteral("B2"));
  // Clearing the bit only disables the boxes; the stored net stays as it was.
  get<QAbstractButton>(QStringLiteral("CHk_ExternLim"))->click();
  EXPECT_FALSE(enabled(QStringLiteral("Txt_Vantrel_Ext_Net")));
  EXPECT_EQ(project.ChannelParams[50][ExtNet], 5);  // kept
  build(51);
  EXPECT_TRUE(enabled(QStringLiteral("Txt_Vantrel_Ext_Ch")));
  // With net 0 both boxes show "---" although the channel element holds 9, and they stay enabled
  // because the bit is set.
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_Ext_Net")), QStringLiteral("---"));
  EXPECT_EQ(text(QStringLiteral("Txt_Vantrel_Ext_Ch")), QStringLiteral("---"));
}

TEST_F(VantrelTest, ExternalNetKeys) {
  project.ChannelParams[48][VantrelFlags] = ExternalLimit;
  project.ChannelParams[48][ExtNet] = 7;
  build(48);
  const QString net = QStringLiteral("Txt_Vantrel_Ext_Net");
  focusBox(net);
  // Minus clears the net to 0, which is the same as no net, and the box shows "---".
  QTest::keyClick(control(net), Qt::Key_Minus);
  EXPECT_EQ(project.ChannelParams[48][ExtNet], 0);
  EXPECT_EQ(text(net), QStringLiteral("---"));
  EXPECT_TRUE(project.Modified);
  focusBox(net);
  QTest::keyClick(control(net), Qt::Key_4);
  QTest::keyClick(control(net), Qt::Key_5);  // 45 is above 32: the digit alone
  EXPECT_EQ(project.ChannelParams[48][ExtNet], 5);
  EXPECT_EQ(text(net), QStringLiteral("05"));
  // Enter in the net box moves on to the channel box.
  enter(net);
  EXPECT_EQ(focused(), QStringLiteral("Txt_Vantrel_Ext_Ch"));
}

// The channel box shows "---" exactly while no net is stored, also after the
// net was typed or cleared on the page: a stored channel is never hidden.
TEST_F(VantrelTest, ExternalChannelBoxFollowsTheNet) {
  project.ChannelParams[50][VantrelFlags] = ExternalLimit;
  project.ChannelParams[50][ExtNet] = 0;
  project.ChannelParams[50][ExtChannel] = 9;
  build(50);
  const QString net = QStringLiteral("Txt_Vantrel_Ext_Net");
  const QString channelBox = QStringLiteral("Txt_Vantrel_Ext_Ch");
  EXPECT_EQ(text(channelBox), QStringLiteral("---"));
  focusBox(net);
  // Typing 5 stores a net, so the channel box turns from "---" to the stored 9 shown as "B2"
  // without a rebuild.
  QTest::keyClick(control(net), Qt::Key_5);
  EXPECT_EQ(text(net), QStringLiteral("05"));
  EXPECT_EQ(text(channelBox), QStringLiteral("B2"));
  // Delete clears the net; the channel box hides again while the stored channel stays 9.
  QTest::keyClick(control(net), Qt::Key_Delete);
  EXPECT_EQ(text(net), QStringLiteral("---"));
  EXPECT_EQ(text(channelBox), QStringLiteral("---"));
  EXPECT_EQ(project.ChannelParams[50][ExtChannel], 9);  // kept
  // A typed 0 stores no net either.
  focusBox(net);
  QTest::keyClick(control(net), Qt::Key_7);
  EXPECT_EQ(text(channelBox), QStringLiteral("B2"));
  focusBox(net);
  // A typed 0 stores 0 and hides the channel box just as Delete does.
  QTest::keyClick(control(net), Qt::Key_0);
  EXPECT_EQ(project.ChannelParams[50][ExtNet], 0);
  EXPECT_EQ(text(channelBox), QStringLiteral("---"));
}

TEST_F(VantrelTest, RangeEntries) {
  // Each case gives a box, the typed text, whether the page takes it, and the stored minimum and
  // maximum afterwards.
  struct Case {
    const char* box;
    const char* typed;
    bool accepted;
    const char* minAfter;
    const char* maxAfter;
  };
  // A decimal comma is accepted ("-12,5" stores -12.5); a grouping dot before a comma, seven
  // integer digits and any text are refused, as is a maximum not strictly above the minimum -30.
  const Case cases[] = {
      {"Txt_Vantrel_1", "-12,5", true, "-12.5", "60.0"},
      {"Txt_Vantrel_1", "999999.9", true, "999999.9", "60.0"},  // shown as stored below
      {"Txt_Vantrel_1", "1000000", false, "-30.0", "60.0"},
      {"Txt_Vantrel_1", "1.234,5", false, "-30.0", "60.0"},
      {"Txt_Vantrel_2", "100", true, "-30.0", "100.0"},
      {"Txt_Vantrel_2", "-30", false, "-30.0", "60.0"},  // not above the minimum
      {"Txt_Vantrel_2", "-40", false, "-30.0", "60.0"},
      {"Txt_Vantrel_2", "abc", false, "-30.0", "60.0"},
  };
  for (const Case& c : cases) {
    // The range is written back before each case because accepted cases store a new value.
    Num_3Bytes(project, 51, -300, RangeMin);
    Num_3Bytes(project, 51, 600, RangeMax);
    build(51);
    const QString box = QString::fromUtf8(c.box);
    typeAndEnter(box, QString::fromUtf8(c.typed));
    // Of the two boxes used, only Txt_Vantrel_2 ends in '2', so isMax tells the maximum box from
    // the minimum box.
    const bool isMax = box.endsWith(QLatin1Char('2'));
    // The 999999.9 case is picked out by its expected minimum: the box takes it, but nothing is
    // stored and focus stays, so the general checks below do not apply.
    if (QString::fromUtf8(c.minAfter) == QLatin1String("999999.9")) {
      // Too large for three elements: refused by the model, nothing stored.
      EXPECT_EQ(range(51, RangeMin), QStringLiteral("-30.0"));
      EXPECT_EQ(focused(), box);
      continue;
    }
    EXPECT_EQ(range(51, RangeMin), QString::fromUtf8(c.minAfter)) << c.typed;
    EXPECT_EQ(range(51, RangeMax), QString::fromUtf8(c.maxAfter)) << c.typed;
    if (c.accepted) {
      // An accepted entry is rewritten in the stored form, e.g. "-12,5" becomes "-12.5"; focus
      // goes from the minimum to the maximum box, and from the maximum to the external limit box.
      EXPECT_EQ(text(box), isMax ? QString::fromUtf8(c.maxAfter) : QString::fromUtf8(c.minAfter));
      EXPECT_EQ(focused(), isMax ? QStringLiteral("CHk_ExternLim") : QStringLiteral("Txt_Vantrel_2"))
          << c.typed;
    } else {
      // A refused entry keeps its typed text and the focus; a refused maximum colours both range
      // boxes red, while a refused minimum colours neither.
      EXPECT_EQ(focused(), box) << c.typed;
      EXPECT_EQ(text(box), QString::fromUtf8(c.typed));
      EXPECT_EQ(red(QStringLiteral("Txt_Vantrel_1")), isMax) << c.typed;
      EXPECT_EQ(red(QStringLiteral("Txt_Vantrel_2")), isMax) << c.typed;
    }
  }
}

TEST_F(VantrelTest, RedRangeStaysUntilAMaximumIsAccepted) {
  build(51);
  // -40 is not above the stored minimum of -30, so the maximum is refused and the range turns red.
  typeAndEnter(QStringLiteral("Txt_Vantrel_2"), QStringLiteral("-40"));
  EXPECT_TRUE(red(QStringLiteral("Txt_Vantrel_2")));
  typeAndEnter(QStringLiteral("Txt_Vantrel_1"), QStringLiteral("-50"));
  EXPECT_TRUE(red(QStringLiteral("Txt_Vantrel_1")));  // an accepted minimum keeps it
  // The same -40 is now above the minimum -50, so it is stored and both boxes lose their red.
  typeAndEnter(QStringLiteral("Txt_Vantrel_2"), QStringLiteral("-40"));
  EXPECT_FALSE(red(QStringLiteral("Txt_Vantrel_1")));
  EXPECT_FALSE(red(QStringLiteral("Txt_Vantrel_2")));
  EXPECT_EQ(range(51, RangeMax), QStringLiteral("-40.0"));
}

TEST_F(VantrelTest, LimitEntries) {
  struct Case {
    int type;
    int index;
    const char* typed;
    const char* shown;
    bool red;
    const char* focusAfter;  // nullptr: stays
  };
  // A limit outside the range is replaced by a bound chosen by its box, not by the side it leaves
  // on: the first and third boxes fall back to the minimum -30.0 and the second and fourth to the
  // maximum 60.0; the light meter checks against its fixed 0.1 to 100000.
  const Case cases[] = {
      {Vantrel_TempMeter, 0, "12,5", "12.5", false, "Txt_Setpoint_1"},
      {Vantrel_TempMeter, 0, "-30", "-30.0", false, "Txt_Setpoint_1"},  // a bound itself
      {Vantrel_TempMeter, 1, "60", "60.0", false, "Chk_ExchLim"},
      {Vantrel_TempMeter, 0, "70", "-30.0", true, nullptr},  // first value: the minimum
      {Vantrel_TempMeter, 1, "-70", "60.0", true, nullptr},  // second value: the maximum
      {Vantrel_TempMeter, 2, "-31", "-30.0", true, nullptr},
      {Vantrel_TempMeter, 3, "61", "60.0", true, nullptr},
      {Vantrel_TempMeter, 2, "5", "5.0", false, "Txt_Setpoint_3"},
      {Vantrel_TempMeter, 3, "6", "6.0", false, "Txt_Vantrel_3"},
      {Vantrel_LuxMeter, 0, "90000", "90000.0", false, "Txt_Setpoint_1"},  // 0.1..100000 whatever is stored
      {Vantrel_LuxMeter, 1, "100000,1", "100000.0", true, nullptr},
  };
  for (const Case& c : cases) {
    // Each case sets its kind and SecondLimits, so all four limit boxes exist, and zeroes the four
    // limit elements before building.
    putType(48, c.type);
    project.ChannelParams[48][VantrelFlags] = SecondLimits;
    for (int i = 0; i < 4; ++i) {
      Num_3Bytes(project, 48, 0, limitElement(i));
    }
    build(48);
    const QString box = arrayName("Txt_Setpoint", c.index);
    typeAndEnter(box, QString::fromUtf8(c.typed));
    // The stored element is checked too: a refused limit is written back as the bound, not only
    // shown as it.
    EXPECT_EQ(Byte3toStr(project, 48, limitElement(c.index)), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(text(box), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(red(box), c.red) << c.typed;
    // Accepted entries move focus along Txt_Setpoint_1, Chk_ExchLim, Txt_Setpoint_3 and
    // Txt_Vantrel_3; refused ones keep it.
    EXPECT_EQ(focused(), c.focusAfter != nullptr ? QString::fromUtf8(c.focusAfter) : box) << c.typed;
  }
}

TEST_F(VantrelTest, ALimitThatIsNotANumberIsLeftAsTyped) {
  build(51);
  project.Modified = false;
  // "1e3" is not taken as a number, and unlike an out-of-range value it is not replaced by a
  // bound: the text stays, focus stays and nothing is marked modified.
  typeAndEnter(arrayName("Txt_Setpoint", 0), QStringLiteral("1e3"));
  EXPECT_EQ(text(arrayName("Txt_Setpoint", 0)), QStringLiteral("1e3"));
  EXPECT_EQ(focused(), arrayName("Txt_Setpoint", 0));
  EXPECT_FALSE(project.Modified);
}

// Leaving a range or limit box by Tab or by a click checks it as Enter does:
// the box then shows what is stored, red when the entry was refused, and a
// rebuilt page shows the same.
TEST_F(VantrelTest, LeavingARangeOrLimitBoxStoresOrRefusesAsEnterDoes) {
  struct Case {
    const char* box;
    int element;
    const char* typed;
    const char* stored;
    bool refused;
  };
  // Text that is not a number ("x", "abc") leaves the stored value in place and shows it red,
  // whereas on Enter such text stays as typed.
  const Case cases[] = {
      {"Txt_Vantrel_1", RangeMin, "24", "24.0", false},
      {"Txt_Vantrel_1", RangeMin, "x", "-30.0", true},
      {"Txt_Vantrel_2", RangeMax, "100", "100.0", false},
      {"Txt_Vantrel_2", RangeMax, "-40", "60.0", true},  // not above the minimum
      {"Txt_Setpoint_0", Lim1Low, "12,5", "12.5", false},
      {"Txt_Setpoint_0", Lim1Low, "70", "-30.0", true},  // out of the range: the minimum
      {"Txt_Setpoint_1", Lim1High, "abc", "0.0", true},
      {"Txt_Setpoint_2", Lim2Low, "5", "5.0", false},
      {"Txt_Setpoint_3", Lim2High, "61", "60.0", true},
  };
  for (bool byClick : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.box << " " << c.typed << (byClick ? " click" : " Tab"));
      Num_3Bytes(project, 51, -300, RangeMin);
      Num_3Bytes(project, 51, 600, RangeMax);
      project.ChannelParams[51][VantrelFlags] = SecondLimits;
      for (int i = 0; i < 4; ++i) {
        Num_3Bytes(project, 51, 0, limitElement(i));
      }
      build(51);
      const QString box = QString::fromUtf8(c.box);
      focusBox(box);
      get<QLineEdit>(box)->selectAll();
      QTest::keyClicks(control(box), QString::fromUtf8(c.typed));
      if (byClick) {
        // Moving focus to the description box with MouseFocusReason gives the edited box the
        // focus-out a mouse click would.
        control(arrayName("Txt_Beskriv", 0))->setFocus(Qt::MouseFocusReason);
      } else {
        QTest::keyClick(control(box), Qt::Key_Tab);
      }
      // Focus must really leave the box, also when the entry is refused.
      EXPECT_NE(focused(), box);
      EXPECT_EQ(range(51, c.element), QString::fromUtf8(c.stored));
      EXPECT_EQ(text(box), QString::fromUtf8(c.stored));
      EXPECT_EQ(red(box), c.refused);
      // Rebuilding reads the record again, so this check proves the value was stored and not only
      // drawn.
      build(51);
      EXPECT_EQ(text(box), QString::fromUtf8(c.stored));
    }
  }
}

TEST_F(VantrelTest, LuxMeterEnterChainPassesTheDisabledRange) {
  // With no flags set, Enter goes straight from the external limit box to the first limit.
  project.ChannelParams[49][VantrelFlags] = 0;
  build(49);
  // The chain starts at the ticked option, each Enter moves one step, and the disabled range boxes
  // are not in it.
  const std::vector<QString> chain = {"Opt_Vantrel_49", "Txt_Vantrel_0", "Chk_VantrelOutCtrl",
                                      "CHk_ExternLim", "Txt_Setpoint_0"};
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    EXPECT_EQ(focused(), chain[i]);
    enter(chain[i]);
  }
  EXPECT_EQ(focused(), chain.back());
  // Without the second pair the chain leaves the invert and pair boxes for the description.
  focusBox(QStringLiteral("Chk_ExchLim"));
  enter(QStringLiteral("Chk_ExchLim"));
  EXPECT_EQ(focused(), QStringLiteral("Chk_Vantrel_Lim2"));
  enter(QStringLiteral("Chk_Vantrel_Lim2"));
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));
}

TEST_F(VantrelTest, EnterChainThroughTheExternalAndSecondLimits) {
  project.ChannelParams[50][VantrelFlags] = ExternalLimit | SecondLimits;
  // A net of 3 keeps the channel box active, so Enter runs from the net to the channel box and
  // then to the first limit.
  project.ChannelParams[50][ExtNet] = 3;
  build(50);
  focusBox(QStringLiteral("CHk_ExternLim"));
  enter(QStringLiteral("CHk_ExternLim"));
  EXPECT_EQ(focused(), QStringLiteral("Txt_Vantrel_Ext_Net"));
  enter(QStringLiteral("Txt_Vantrel_Ext_Net"));
  enter(QStringLiteral("Txt_Vantrel_Ext_Ch"));
  EXPECT_EQ(focused(), arrayName("Txt_Setpoint", 0));
  focusBox(QStringLiteral("Chk_Vantrel_Lim2"));
  enter(QStringLiteral("Chk_Vantrel_Lim2"));
  // With the second pair ticked, Enter on its box goes to the third limit box, and Enter in
  // channel box Txt_Vantrel_3 leaves the panel for the description.
  EXPECT_EQ(focused(), arrayName("Txt_Setpoint", 2));
  focusBox(arrayName("Txt_Vantrel", 3));
  enter(arrayName("Txt_Vantrel", 3));
  EXPECT_EQ(focused(), arrayName("Txt_Beskriv", 0));
}

TEST_F(VantrelTest, ChannelBoxesTakeSpecialGroups) {
  build(48);
  focusBox(arrayName("Txt_Vantrel", 0));
  // The Y key stores a value in DisableChannel; the check masks it with 248, keeping its upper
  // five bits, and compares them with 136.
  QTest::keyClick(control(arrayName("Txt_Vantrel", 0)), Qt::Key_Y);
  EXPECT_EQ(project.ChannelParams[48][DisableChannel] & 248, 136);
  enter(arrayName("Txt_Vantrel", 0));
  // Enter from this channel box goes to the control output box, as in the light meter chain.
  EXPECT_EQ(focused(), QStringLiteral("Chk_VantrelOutCtrl"));
}

TEST_F(VantrelTest, PagesFitInEveryLanguage) {
  for (int ch : {48, 49}) {
    // All option bits, net 32 and a long negative first limit give each page wide contents for the
    // layout check.
    project.ChannelParams[ch][VantrelFlags] = ExternalLimit | SecondLimits | Invert;
    project.ChannelParams[ch][ExtNet] = 32;
    Num_3Bytes(project, ch, -8388607, Lim1Low);
    // The lambda points CurChannel at the channel before the page is laid out, and the name labels
    // the results per channel.
    expectPageLayoutFits(
        *options, program, F_options::Page::Channel, [&] { project.CurChannel = static_cast<uint8_t>(ch); },
        QStringLiteral("channel_%1").arg(ch));
  }
}

}  // namespace
}  // namespace hvx::test
