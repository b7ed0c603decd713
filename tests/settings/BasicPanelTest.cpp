// The basic-types panel of the channel page on real windows: where its
// heading stands and where Enter goes from its boxes.

#include "ChannelPageFixture.h"

#include <QCheckBox>

namespace hvx::test {
namespace {

class BasicPanelTest : public ChannelPageTest {
 protected:
  void enter(const QString& name) {
    focusBox(name);
    QTest::keyClick(control(name), Qt::Key_Return);
  }
};

// The "Options" heading stands right above the one box a type shows, not a
// page's height away from it.
TEST_F(BasicPanelTest, HeadingStandsRightAboveTheOptionBox) {
  struct Case {
    int type;
    const char* box;
  };
  for (const Case& c :
       {Case{Basic0, "Chk_Basic_0"}, Case{Basic1, "Chk_Basic_2"}, Case{Basic2, "Chk_Basic_1"}}) {
    build(c.type);
    QWidget* heading = control(arrayName("Lbl_Basic", 0));
    QWidget* box = control(QString::fromUtf8(c.box));
    ASSERT_TRUE(heading->isVisibleTo(options.get()));
    ASSERT_TRUE(box->isVisibleTo(options.get()));
    const int gap = box->geometry().top() - heading->geometry().bottom();
    EXPECT_GE(gap, 0) << c.box;
    EXPECT_LE(gap, heading->height()) << c.box;
  }
}

// Any non-zero option shows box 2 ticked with its link fields; Enter then
// leads into the net box shown beneath it, as the tick says.
TEST_F(BasicPanelTest, EnterFromATickedLinkBoxGoesToTheNet) {
  for (int option : {1, 2, 255}) {
    project.ChannelParams[Basic1][field::BasicOption] = option;
    build(Basic1);
    ASSERT_TRUE(get<QCheckBox>(arrayName("Chk_Basic", 2))->isChecked()) << option;
    ASSERT_TRUE(control(QStringLiteral("Txt_BasicNet"))->isVisibleTo(options.get())) << option;
    enter(arrayName("Chk_Basic", 2));
    EXPECT_EQ(focused(), QStringLiteral("Txt_BasicNet")) << option;
  }
  project.ChannelParams[Basic1][field::BasicOption] = 0;
  build(Basic1);
  enter(arrayName("Chk_Basic", 2));
  EXPECT_EQ(focused(), QStringLiteral("Txt_Beskriv_0"));
}

// The link boxes tell their ranges, as the other number boxes of the page do.
TEST_F(BasicPanelTest, LinkBoxesShowTheirRangesAsTooltips) {
  project.ChannelParams[Basic1][field::BasicOption] = 1;
  build(Basic1);
  EXPECT_EQ(control(QStringLiteral("Txt_BasicNet"))->toolTip(), QStringLiteral("1..32"));
  EXPECT_EQ(control(QStringLiteral("Txt_BasicCh"))->toolTip(), QStringLiteral("A1..P8"));
}

// The net box leads to the channel box, and Enter there keeps the focus.
TEST_F(BasicPanelTest, EnterRunsFromTheNetToTheChannelAndStays) {
  project.ChannelParams[Basic1][field::BasicOption] = 1;
  project.ChannelParams[Basic1][field::LinkNet] = 5;
  build(Basic1);
  enter(QStringLiteral("Txt_BasicNet"));
  EXPECT_EQ(focused(), QStringLiteral("Txt_BasicCh"));
  QTest::keyClick(control(QStringLiteral("Txt_BasicCh")), Qt::Key_Return);
  EXPECT_EQ(focused(), QStringLiteral("Txt_BasicCh"));
  EXPECT_EQ(project.ChannelParams[Basic1][field::LinkNet], 5);
}

}  // namespace
}  // namespace hvx::test
