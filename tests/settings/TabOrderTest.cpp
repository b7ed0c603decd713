// Tab through every page of the settings window: the order is the table of
// settings/TabOrder.h, which holds every control that can take the focus,
// and it is the order Enter leads through the page (the common siren's page
// reads line by line instead).

#include "ChannelPageFixture.h"
#include "ControllerPagesFixture.h"

#include "model/GeneralSettings.h"
#include "settings/TabOrder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

// The runs of the table that belong to `table`, one list.
QStringList tableOrder(const BindingTable& table) {
  QStringList names;
  for (const TabRun& run : settingsTabOrder()) {
    const QString frame = QString::fromLatin1(run.frame);
    const bool holds =
        (table.frame() != nullptr && table.frame()->objectName() == frame) || table.widget(frame) != nullptr;
    if (!holds) {
      continue;
    }
    for (const char* name : run.controls) {
      names << QString::fromLatin1(name);
    }
  }
  return names;
}

// Whether Tab stops at w as the page stands: shown, enabled and taking Tab;
// of an option group only the chosen option.
bool isTabStop(const QWidget* w, const QWidget* window) {
  if (w == nullptr || !w->isVisibleTo(window) || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0) {
    return false;
  }
  const auto* option = qobject_cast<const QRadioButton*>(w);
  const QButtonGroup* group = option != nullptr ? option->group() : nullptr;
  if (group != nullptr && group->exclusive() && group->checkedButton() != nullptr) {
    return group->checkedButton() == option;
  }
  return true;
}

// The table's order as Tab should take it now, starting at `start`.
QStringList expectedCycle(const BindingTable& table, const QWidget* window, const QString& start) {
  QStringList stops;
  for (const QString& name : tableOrder(table)) {
    if (isTabStop(table.widget(name), window)) {
      stops << name;
    }
  }
  const auto at = stops.indexOf(start);
  return at < 0 ? stops : stops.mid(at) + stops.mid(0, at);
}

// A list as one line, for the messages.
std::string line(const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); }

// Presses Tab from `start` until the focus comes back to it.
QStringList tabCycle(QWidget* start) {
  QStringList names;
  start->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  for (int i = 0; i < 200; ++i) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || (i > 0 && focused == start)) {
      break;
    }
    names << focused->objectName();
    QTest::keyClick(focused, Qt::Key_Tab);
    QApplication::processEvents();
  }
  return names;
}

// Each control of the table that can take the focus is in the order once,
// and the order names nothing the table lacks.
void expectOrderCoversTheTable(const BindingTable& table) {
  const QStringList order = tableOrder(table);
  for (const QString& name : order) {
    EXPECT_NE(table.widget(name), nullptr) << name.toStdString() << " is no control of the page";
    EXPECT_EQ(order.count(name), 1) << name.toStdString();
  }
  for (const Row& row : table.rows()) {
    const QWidget* w = table.widget(row.name);
    if (w != nullptr && (w->focusPolicy() & Qt::TabFocus) != 0 && row.kind != RowKind::Frame) {
      EXPECT_TRUE(order.contains(row.name)) << row.name.toStdString() << " has no place in the Tab order";
    }
  }
}

// Enter pressed in each Tab stop leads to a control Tab reaches later, or
// back to the first (a page whose Enter chain runs in a circle), unless it
// stays or leaves the window. A button is pressed by Enter, not left.
void expectEnterFollowsTab(QWidget* window, const BindingTable& table, const QStringList& cycle) {
  for (const QString& from : cycle) {
    QWidget* control = table.widget(from);
    if (qobject_cast<QPushButton*>(control) != nullptr) {
      continue;
    }
    if (QApplication::activeWindow() != window) {
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(control, Qt::Key_Return);
    QApplication::processEvents();
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused == control || focused->window() != window) {
      continue;
    }
    const QString to = focused->objectName();
    const auto fromAt = cycle.indexOf(from);
    const auto toAt = cycle.indexOf(to);
    EXPECT_GE(toAt, 0) << "Enter from " << from.toStdString() << " goes to " << to.toStdString()
                       << ", which Tab does not reach";
    EXPECT_TRUE(toAt > fromAt || toAt == 0)
        << "Enter from " << from.toStdString() << " goes back to " << to.toStdString();
  }
}

// --- The channel page ---------------------------------------------------------------

// An analogue range of -30.0 .. 60.0 on channel ch.
void withRange(Project& p, int ch) {
  Num_3Bytes(p, ch, -300, field::Vantrel::RangeMin);
  Num_3Bytes(p, ch, 600, field::Vantrel::RangeMax);
}

class ChannelTabOrderTest : public ChannelPageTest {
 protected:
  // The page of channel ch; the walk starts at the control the build gave
  // the focus, or at the first Tab stop when it gave none.
  void walk(int ch, bool enterFollowsTab = true) {
    build(ch);
    QApplication::processEvents();
    BindingTable& table = page().table();
    QWidget* start = QApplication::focusWidget();
    if (start == nullptr || table.widget(start->objectName()) != start) {
      const QStringList stops = expectedCycle(table, options.get(), QString());
      ASSERT_FALSE(stops.isEmpty());
      start = table.widget(stops.front());
    }
    const QStringList want = expectedCycle(table, options.get(), start->objectName());
    EXPECT_EQ(line(tabCycle(start)), line(want));
    if (enterFollowsTab) {
      expectEnterFollowsTab(options.get(), table, want);
    }
  }
};

TEST_F(ChannelTabOrderTest, EveryControlOfThePageHasItsPlace) {
  build(0);
  expectOrderCoversTheTable(page().table());
}

TEST_F(ChannelTabOrderTest, TabWalksEachPanelInTheTableOrderAsEnterDoes) {
  struct Case {
    const char* name;
    int channel;
    std::function<void(Project&)> setup;
  };
  const auto noResetInput = [](Project& p) {
    p.ChannelParams[Isa_Reset][0] = Basic1;
    p.ChannelTypeBackup[Isa_Reset] = Basic1;
  };
  const Case cases[] = {
      {"basic 0", 0, {}},
      {"basic 1 linked to another net", 1, [](Project& p) { p.ChannelParams[1][field::BasicOption] = 1; }},
      {"basic 2", 2, {}},
      {"timer", 3, {}},
      {"impulser", 4, {}},
      {"one-pulse timer", 5, {}},
      {"week programs", 6, {}},
      {"master", 7, {}},
      {"master with its week programs", 7,
       [](Project& p) { p.ChannelParams[7][field::Master::UseRealtime] = 1; }},
      {"intruder detector", 8, {}},
      {"manual arming", 10, {}},
      {"flashing intruder siren", 12, [](Project& p) { p.ChannelParams[12][field::Intruder::FlashOn] = 1; }},
      {"intruder call-out", 13, {}},
      {"water detector", 14, {}},
      {"water reset", 16, {}},
      {"water siren", 17, {}},
      {"water call-out", 18, {}},
      {"smoke detector", 19, {}},
      {"smoke reset", 21, {}},
      {"smoke siren", 22, {}},
      {"smoke call-out", 23, {}},
      {"motion counting pulses", 25, [](Project& p) { p.ChannelParams[25][field::Motion::UseForAlarm] = 1; }},
      {"motion", 25, {}},
      {"basic 28", 28, {}},
      // Without a reset input the mode list takes the focus.
      {"ISA detector", 32, noResetInput},
      {"ISA acknowledge", 34, noResetInput},
      {"ISA siren", 37, noResetInput},
      {"ISA siren beside a reset input", 37, {}},
      {"roller blind", 40, {}},
      {"roller master", 42, {}},
      // A range Enter accepts, so that Enter moves on from the range boxes.
      {"general sensor with the external limit and the second pair", 48,
       [](Project& p) {
         withRange(p, 48);
         p.ChannelParams[48][field::Vantrel::VantrelFlags] =
             field::Vantrel::ExternalLimit | field::Vantrel::SecondLimits;
         p.ChannelParams[48][field::Vantrel::ExtNet] = 3;
       }},
      {"light meter", 49, {}},
      {"temperature meter", 51, [](Project& p) { withRange(p, 51); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.setup) {
      c.setup(project);
    }
    walk(c.channel);
  }
}

// The master's week programs and the siren's flash pattern open beneath
// their panel: Tab goes on into them before the header.
TEST_F(ChannelTabOrderTest, TabGoesOnIntoAFrameOpenedBeneathThePanel) {
  project.ChannelParams[7][field::Master::UseRealtime] = 1;
  build(7);
  QApplication::processEvents();
  get<QAbstractButton>(QStringLiteral("Cmd_viewRt"))->click();
  ASSERT_TRUE(shown(QStringLiteral("HourOn_0")));
  QStringList cycle = tabCycle(control(QStringLiteral("Chk_masterFF")));
  EXPECT_EQ(line(cycle.mid(0, 5)), "Chk_masterFF Chk_masterRt Cmd_viewRt HourOn_0 MinutOn_0");
  EXPECT_EQ(cycle.indexOf(QStringLiteral("Txt_Beskriv_0")), cycle.indexOf(QStringLiteral("DaysSet4_7")) + 1);

  project.ChannelParams[12][field::Intruder::FlashOn] = 1;
  build(12);
  QApplication::processEvents();
  get<QAbstractButton>(QStringLiteral("Cmd_Tyv_BlinkSet"))->click();
  ASSERT_TRUE(shown(QStringLiteral("I_Master")));
  cycle = tabCycle(control(QStringLiteral("O_tyv_12")));
  EXPECT_EQ(line(cycle.mid(0, 7)),
            "O_tyv_12 Txt_Intruder_2 Chk_TyvM_Blink Txt_Intruder_3 Cmd_Tyv_BlinkSet I_Master Txt_Beskriv_0");
}

// The analogue page: from the range minimum Tab goes to the maximum below
// it, not across to the external limit.
TEST_F(ChannelTabOrderTest, TabFromTheRangeMinimumGoesToTheMaximum) {
  build(51);
  focusBox(QStringLiteral("Txt_Vantrel_1"));
  QTest::keyClick(control(QStringLiteral("Txt_Vantrel_1")), Qt::Key_Tab);
  EXPECT_EQ(focused(), QStringLiteral("Txt_Vantrel_2"));
  QTest::keyClick(control(QStringLiteral("Txt_Vantrel_2")), Qt::Key_Tab);
  EXPECT_EQ(focused(), QStringLiteral("CHk_ExternLim"));
}

// The common siren reads line by line: the box of an alarm, then its siren
// time. "40" typed after one Tab from the first box is the smoke siren time.
TEST_F(ChannelTabOrderTest, CommonSirenTakesEachBoxThenItsTime) {
  walk(24, false);
  build(24);
  ASSERT_EQ(focused(), QStringLiteral("C_FaellesSirene_0"));
  const bool ticked = checked(QStringLiteral("C_FaellesSirene_0"));
  QTest::keyClick(control(QStringLiteral("C_FaellesSirene_0")), Qt::Key_Tab);
  ASSERT_EQ(focused(), QStringLiteral("T_FaellessireneTid_0"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
  EXPECT_EQ(project.GeneralSettings[gs::SmokeSirenTime], 40);
  EXPECT_EQ(text(QStringLiteral("T_FaellessireneTid_0")), QStringLiteral("40"));
  EXPECT_EQ(checked(QStringLiteral("C_FaellesSirene_0")), ticked);
}

// --- The controller-wide pages -------------------------------------------------------

class ControllerTabOrderTest : public ControllerPagesTest {
 protected:
  // Opens the page and walks it by Tab from its first Tab stop.
  void walk(Page page) {
    open(page);
    QApplication::processEvents();
    BindingTable* table = window->pageTable(page);
    ASSERT_NE(table, nullptr);
    const QStringList want = expectedCycle(*table, window.get(), QString());
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(line(tabCycle(table->widget(want.front()))), line(want));
    expectEnterFollowsTab(window.get(), *table, want);
  }
};

TEST_F(ControllerTabOrderTest, EveryControlOfEachPageHasItsPlace) {
  for (Page page : {Page::MainSetup, Page::Advanced, Page::ComSetup, Page::Sms, Page::Language}) {
    SCOPED_TRACE(F_options::pageTag(page).toStdString());
    build(page);
    expectOrderCoversTheTable(*window->pageTable(page));
  }
}

TEST_F(ControllerTabOrderTest, TabWalksEachPageInTheTableOrderAsEnterDoes) {
  struct Case {
    const char* name;
    Page page;
    std::vector<std::pair<int, int>> bytes;
    bool timeOnBusShown = false;
  };
  const Case cases[] = {
      {"main settings", Page::MainSetup, {}},
      {"advanced without counter or multiplexer", Page::Advanced, {}},
      {"advanced with counter, multiplexer and time on the bus",
       Page::Advanced,
       {{gs::CounterMode, 1}, {gs::MuxCount, 2}},
       true},
      {"Modbus, a slave", Page::ComSetup, {{gs::DeviceNumber, 3}}},
      {"Modbus, the RS-485 master", Page::ComSetup, {{gs::DeviceNumber, 0}, {gs::Check1On, 1}}},
      {"radio central with groups",
       Page::ComSetup,
       {{gs::DeviceNumber, 3}, {gs::Com2Function, gs::Com2RadioCentral}, {gs::MuxCount, 1}}},
      {"radio substation, supervised",
       Page::ComSetup,
       {{gs::DeviceNumber, 3}, {gs::Com2Function, gs::Com2RadioSubstation}, {gs::RadioMaintain, 1}}},
      {"SMS", Page::Sms, {}},
      {"SMS with every option",
       Page::Sms,
       {{gs::DialOutMethod, 1}, {gs::DialInRestricted, 1}, {gs::DialInPasswordOn, 1}}},
      {"language", Page::Language, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject_Defaults(project, context.clock);
    for (const auto& [byte, value] : c.bytes) {
      setByte(project, byte, value);
    }
    project.ShowTimeOnBus = c.timeOnBusShown ? 1 : 0;
    walk(c.page);
  }
}

// The communication page of a slave: after the groups of the radio central
// Tab takes the device number, then the master box, as Enter does.
TEST_F(ControllerTabOrderTest, DeviceNumberComesBeforeTheMasterBox) {
  setByte(project, gs::DeviceNumber, 3);
  setByte(project, gs::Com2Function, gs::Com2RadioCentral);
  setByte(project, gs::MuxCount, 1);
  open(Page::ComSetup);
  focus("Check4_1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focusName(), QStringLiteral("T_DeviceNo"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focusName(), QStringLiteral("Ckk_484Master"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(focusName(), QStringLiteral("Combo_Baud485"));
}

}  // namespace
}  // namespace hvx::test
