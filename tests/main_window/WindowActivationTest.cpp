// How the main window's openers bring the settings and tools windows up to
// date: by activating them where the window builds its own page, by
// rebuilding them where the language changes.
#include "WindowCommandsFixture.h"

#include "model/ChannelFields.h"
#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "model/LinkList.h"
#include "settings/Bindings.h"
#include "settings/ChannelMatrix.h"
#include "settings/ChannelPage.h"
#include "tools/LinksPage.h"
#include "tools/LogicPage.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace hvx::test {
namespace {

class WindowActivationTest : public WindowCommandsTest {
 protected:
  void activate(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QApplication::processEvents();  // the rebuild the activation queued
  }

  // The order in which a click on an inactive window and its activation
  // arrive: without a window manager the click comes first (Qt asks for the
  // activation as the button goes down), with one the activation does.
  enum class Order { ClickThenActivation, ActivationThenClick };

  // The user, working in the main window, clicks `target` in the inactive
  // window `w`.
  void clickInInactiveWindow(QWidget* w, QWidget* target, QPoint at, Order order) {
    ASSERT_NO_FATAL_FAILURE(activate(window.get()));
    if (order == Order::ClickThenActivation) {
      QTest::mouseClick(target, Qt::LeftButton, {}, at);
      ASSERT_NO_FATAL_FAILURE(activate(w));
    } else {
      ASSERT_NO_FATAL_FAILURE(activate(w));
      QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }
    QApplication::processEvents();
  }

  static void typeAtFocus(std::initializer_list<Qt::Key> keys) {
    for (Qt::Key key : keys) {
      QTest::keyClick(QApplication::focusWidget(), key);
    }
  }

  static void wheelOver(QWidget* w) {
    QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
  }
};

// A click on a tools page while the window is inactive, then a key: the key
// acts on the control clicked, in either order of click and activation. The
// activation's rebuild kept the focus where the click put it, and the row the
// click selected.
TEST_F(WindowActivationTest, AClickIntoAnInactiveToolsWindowKeepsTheFocusForTheKey) {
  for (int ch = 0; ch < 3; ++ch) {
    links::addLink(project, 0, 5, 10 + ch);
  }
  struct Case {
    const char* what;
    F_Tools::Page page;
    std::function<QWidget*()> target;
    std::function<QPoint(QWidget*)> at;  // where in the target
    std::function<void()> act;           // the key (or the button) that follows
    std::function<void()> check;
  };
  LogicPage* logic = tools->logicPage();
  LinksPage* linksPage = tools->linksPage();
  const auto centre = [](QWidget* w) { return w->rect().center(); };
  const Case cases[] = {
      {"logic operator box of line 5, O", F_Tools::Page::Logic,
       [logic] { return logic->widgets().T_logicOPR[5]; }, centre, [] { typeAtFocus({Qt::Key_O}); },
       [this, logic] {
         EXPECT_EQ(field::Logic::operatorOf(project.LogicRows[5][field::Logic::LogicFlags]),
                   field::Logic::OpOr);
         EXPECT_EQ(project.LogicRows[0], LogicRow{});
         EXPECT_EQ(logic->widgets().T_logicOPR[5]->text(), QStringLiteral("Or"));
       }},
      {"links channel box, B 3", F_Tools::Page::Links,
       [linksPage] { return linksPage->widgets().T_NetChannel[0]; }, centre,
       [] {
         typeAtFocus({Qt::Key_B, Qt::Key_3});
       },
       [linksPage] {
         EXPECT_EQ(linksPage->netChannelValue(0), 10);
         EXPECT_EQ(linksPage->widgets().T_NetChannel[0]->text(), QStringLiteral("B3"));
         EXPECT_EQ(linksPage->widgets().T_NetNo[0]->text(), QStringLiteral("---"));
       }},
      {"links list row 1, Remove", F_Tools::Page::Links,
       [linksPage] { return linksPage->widgets().List1[0]->viewport(); },
       [linksPage](QWidget*) {
         return linksPage->widgets()
             .List1[0]
             ->visualItemRect(linksPage->widgets().List1[0]->item(1))
             .center();
       },
       [linksPage] {
         ASSERT_TRUE(linksPage->widgets().Command2[0]->isEnabled());
         QTest::mouseClick(linksPage->widgets().Command2[0], Qt::LeftButton);
       },
       [this] {
         EXPECT_EQ(links::linkRows(project, 0),
                   QStringList({QStringLiteral("05  B3"), QStringLiteral("05  B5")}));
       }},
  };
  for (Order order : {Order::ClickThenActivation, Order::ActivationThenClick}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) +
                   (order == Order::ClickThenActivation ? ", click first" : ", activation first"));
      const Project before = project;
      tools->selectPage(c.page);
      tools->show();
      tools->Update_Tools_Form_elements(true);
      QWidget* target = c.target();
      focus.FocusTag.clear();
      ASSERT_NO_FATAL_FAILURE(clickInInactiveWindow(tools.get(), target, c.at(target), order));
      // The control took the focus as a control does: its focus routine ran
      // (F1 names it, the next digit starts a new entry).
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      EXPECT_EQ(focus.FocusTag, controlTag(focused == linksPage->widgets().List1[0]->viewport()
                                               ? linksPage->widgets().List1[0]
                                               : focused));
      EXPECT_TRUE(focus.FirstKey);
      c.act();
      c.check();
      project = before;
    }
  }
}

// A tile click opens the channel page as a command: the keyboard is on the
// first control of the channel's family, wherever it was on the page before.
TEST_F(WindowActivationTest, ATileClickOpensTheChannelPageWithItsFirstControlFocused) {
  putType(0, RealTime);
  window->show();
  QTest::mouseClick(window->Image1(10), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowActive(options.get()));
  QApplication::processEvents();
  QWidget* description = options->channelPage()->table().widget(QStringLiteral("Txt_Beskriv_0"));
  description->setFocus(Qt::MouseFocusReason);

  ASSERT_NO_FATAL_FAILURE(activate(window.get()));
  QTest::mouseClick(window->Image1(0), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowActive(options.get()));
  QApplication::processEvents();
  EXPECT_EQ(options->channelPage()->channel(), 0);
  EXPECT_EQ(QApplication::focusWidget(), options->channelPage()->table().widget(QStringLiteral("HourOn_0")));
}

// The main window moves its selection while a channel page is open: the
// page, and the links page of the tools window, are built for the selected
// channel at once, while the main window keeps the activation and the
// keyboard. A click into the inactive settings window then acts on the page
// the user sees, in either order of click and activation: A1 and A2 are
// timers, the page of A1 was open, Right and a click on the impulser option
// make A2 the impulser.
TEST_F(WindowActivationTest, AnOpenChannelPageFollowsTheSelectionAtOnce) {
  window->show();
  tools->show();
  window->Image1_Click(0);
  tools->showPage(F_Tools::Page::Links);
  ASSERT_NO_FATAL_FAILURE(activate(window.get()));
  QWidget* grid = window->centralWidget();
  grid->setFocus(Qt::OtherFocusReason);
  const std::pair<const char*, Qt::Key> moves[] = {
      {"Right", Qt::Key_Right}, {"Down", Qt::Key_Down}, {"End", Qt::Key_End},
      {"Up", Qt::Key_Up},       {"Left", Qt::Key_Left}, {"Home", Qt::Key_Home},
  };
  for (const auto& [what, key] : moves) {
    SCOPED_TRACE(what);
    const int from = cur();
    QTest::keyClick(grid, key);
    ASSERT_NE(cur(), from);
    EXPECT_EQ(options->channelPage()->channel(), cur());
    EXPECT_TRUE(options->windowTitle().startsWith(Num_2_Channel(cur()) + QLatin1Char(' ')));
    EXPECT_EQ(tools->linksPage()->builtChannel(), cur());
    EXPECT_TRUE(window->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), grid);
  }

  for (Order order : {Order::ClickThenActivation, Order::ActivationThenClick}) {
    SCOPED_TRACE(order == Order::ClickThenActivation ? "click first" : "activation first");
    putType(0, Timer_NoPulse);
    putType(1, Timer_NoPulse);
    window->SelectChannel(0);
    ASSERT_NO_FATAL_FAILURE(activate(window.get()));
    QTest::keyClick(grid, Qt::Key_Right);
    auto* impulser = options->channelPage()->table().get<QAbstractButton>(QStringLiteral("O_TimerMode_1"));
    ASSERT_TRUE(impulser->isVisibleTo(options.get()));
    ASSERT_NO_FATAL_FAILURE(
        clickInInactiveWindow(options.get(), impulser, QPoint(6, impulser->height() / 2), order));
    EXPECT_EQ(project.funcType(0), Timer_NoPulse);
    EXPECT_EQ(project.funcType(1), Timer_Impulser);
    EXPECT_EQ(options->channelPage()->channel(), 1);
    EXPECT_EQ(QApplication::focusWidget(), impulser);
  }
}

// A matrix in the inactive settings window (a master's, or an intruder
// siren's flash pattern opened by its button): a click on cell D3 changes it
// and puts the cursor there, and the window's activation keeps the matrix
// open, its cursor and the keyboard on it, in either order of click and
// activation. The key 1 then sets D3 On and moves on to D4; A1 stays as it
// was.
TEST_F(WindowActivationTest, AClickIntoAnInactiveMatrixKeepsItsCursorForTheKey) {
  constexpr int kChannel = 8;  // B1
  constexpr int kD3 = 26;
  window->show();
  struct Case {
    const char* what;
    int type;
    std::function<void(ChannelPage&)> open;
  };
  const Case cases[] = {
      {"master", Master, [](ChannelPage&) {}},
      {"flash pattern", Intruder_Siren,
       [](ChannelPage& page) { page.table().get<QAbstractButton>(QStringLiteral("Cmd_Tyv_BlinkSet"))->click(); }},
  };
  for (const Case& c : cases) {
    for (Order order : {Order::ClickThenActivation, Order::ActivationThenClick}) {
      SCOPED_TRACE(std::string(c.what) +
                   (order == Order::ClickThenActivation ? ", click first" : ", activation first"));
      putType(kChannel, c.type);
      project.ChannelParams[kChannel][field::Intruder::FlashOn] = c.type == Intruder_Siren ? 1 : 0;
      project.ChannelBlock[kChannel] = BlockRecord{};
      window->Image1_Click(kChannel);
      c.open(*options->channelPage());
      ChannelMatrix* matrix = options->channelPage()->I_Master();
      ASSERT_TRUE(matrix->isVisibleTo(options.get()));
      const int a1 = GetMaster(project, 0, kChannel);
      const int d3 = GetMaster(project, kD3, kChannel);
      ASSERT_NO_FATAL_FAILURE(
          clickInInactiveWindow(options.get(), matrix, matrix->cellRect(kD3).center(), order));
      ASSERT_TRUE(matrix->isVisibleTo(options.get()));
      EXPECT_NE(GetMaster(project, kD3, kChannel), d3);
      EXPECT_EQ(project.CurMatrixCell, kD3);
      EXPECT_EQ(matrix->cellPicture(kD3), masterCellPicture(GetMaster(project, kD3, kChannel), true));
      EXPECT_EQ(QApplication::focusWidget(), matrix);
      typeAtFocus({Qt::Key_1});
      EXPECT_EQ(GetMaster(project, kD3, kChannel), 2);
      EXPECT_EQ(project.CurMatrixCell, kD3 + 1);
      EXPECT_EQ(GetMaster(project, 0, kChannel), a1);
    }
  }
}

// The wheel over a list of the advanced page changes nothing until the user
// gave that list the focus himself: not as the window comes forward, not when
// a counter tile opened the page on the list. A click on the inactive window's
// list makes it his.
TEST_F(WindowActivationTest, TheWheelTurnsNoListTheUserDidNotChoose) {
  project.ShowTimeOnBus = 1;
  window->widgets().Menu_Edit_Advanced->trigger();
  BindingTable* page = options->pageTable(F_options::Page::Advanced);
  ASSERT_NE(page, nullptr);
  const QStringList lists = {QStringLiteral("Combo_Counter"), QStringLiteral("Combo_MuxCount"),
                             QStringLiteral("Combo_MuxDelay"), QStringLiteral("ComboTrivaneUr")};
  const Project before = project;
  const auto nothingChanged = [&](const char* when) {
    EXPECT_EQ(project.GeneralSettings, before.GeneralSettings) << when;
    EXPECT_EQ(project.ChannelParams, before.ChannelParams) << when;
    EXPECT_FALSE(project.Modified) << when;
  };

  // The window comes forward with nothing chosen: no list takes the focus.
  ASSERT_NO_FATAL_FAILURE(activate(window.get()));
  ASSERT_NO_FATAL_FAILURE(activate(options.get()));
  EXPECT_EQ(qobject_cast<QComboBox*>(QApplication::focusWidget()), nullptr);
  for (const QString& name : lists) {
    wheelOver(page->widget(name));
  }
  nothingChanged("the window came forward");

  // A counter tile opens the page with the focus on the counter list.
  putType(8, Counter);
  project.GeneralSettings[gs::CounterMode] = 1;
  const Project counted = project;
  ASSERT_NO_FATAL_FAILURE(activate(window.get()));
  QTest::mouseClick(window->Image1(8), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowActive(options.get()));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), page->widget(QStringLiteral("Combo_Counter")));
  wheelOver(page->widget(QStringLiteral("Combo_Counter")));
  EXPECT_EQ(project.GeneralSettings, counted.GeneralSettings);
  EXPECT_EQ(project.ChannelParams, counted.ChannelParams);

  // The user's own click on the list of the inactive window.
  for (Order order : {Order::ClickThenActivation, Order::ActivationThenClick}) {
    project.GeneralSettings[gs::MuxCount] = 0;
    options->Update_Option_Form_elements(F_options::PageFocus::Keep);
    auto* mux = qobject_cast<QComboBox*>(page->widget(QStringLiteral("Combo_MuxCount")));
    ASSERT_NO_FATAL_FAILURE(clickInInactiveWindow(options.get(), mux, mux->rect().center(), order));
    mux->hidePopup();
    // A desktop keeps the window active and gives the list the focus back as
    // its popup closes; the offscreen platform needs telling.
    ASSERT_NO_FATAL_FAILURE(activate(options.get()));
    mux->setFocus(Qt::PopupFocusReason);
    wheelOver(mux);
    EXPECT_EQ(project.GeneralSettings[gs::MuxCount], 1);
    EXPECT_EQ(project.funcType(0), Multiplexer);
  }
}

// An open settings or tools window builds its page on activation: an opener
// that only brought it forward left the page it showed before.
TEST_F(WindowActivationTest, OpenersActivateAnOpenWindowSoItShowsTheNewPage) {
  window->show();
  options->show();
  tools->show();
  struct Case {
    std::function<void()> open;
    QWidget* target;
    const char* title;
  };
  const Case cases[] = {
      {[this] { QTest::mouseClick(window->Image1(10), Qt::LeftButton); }, options.get(), "B3"},
      {[this] { window->widgets().M_Help_About->trigger(); }, options.get(), "About"},
      {[this] { window->widgets().M_Help_Generator->trigger(); }, tools.get(), "Firmware"},
  };
  for (const Case& c : cases) {
    // The user comes from the main window, as with a menu or a tile.
    window->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    options->setWindowTitle(QStringLiteral("before"));
    tools->setWindowTitle(QStringLiteral("before"));
    c.open();
    for (int pass = 0; pass < 5; ++pass) {
      QApplication::processEvents();
    }
    EXPECT_TRUE(c.target->isActiveWindow()) << c.title;
    EXPECT_TRUE(c.target->windowTitle().startsWith(QString::fromLatin1(c.title)))
        << c.title << ": " << c.target->windowTitle().toStdString();
  }
}

// Openers that build their page themselves leave the keyboard with the main
// window: a key typed right after New or a settings entry still reaches the
// grid and the File menu's shortcuts.
TEST_F(WindowActivationTest, OpenersThatBuildTheirPageKeepTheMainWindowActive) {
  window->show();
  options->show();
  tools->show();
  QAction* F_mainWidgets::*const entries[] = {&F_mainWidgets::M_File_New,
                                              &F_mainWidgets::Menu_Edit_Basic_Setup};
  for (QAction* F_mainWidgets::*entry : entries) {
    window->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(window->isActiveWindow());
    (window->widgets().*entry)->trigger();
    for (int pass = 0; pass < 5; ++pass) {
      QApplication::processEvents();
    }
    EXPECT_TRUE(window->isActiveWindow()) << (window->widgets().*entry)->objectName().toStdString();
  }
}

// Logic and Holidays bring the tools window forward with the keyboard, also
// when it lay open behind the main window, so that the keys typed next reach
// the page and not the grid. The logic page has it in its first output box.
TEST_F(WindowActivationTest, ToolsOpenersGiveTheToolsWindowTheKeyboard) {
  window->show();
  tools->showPage(F_Tools::Page::Holiday);
  tools->show();
  for (QAction* F_mainWidgets::*action :
       {&F_mainWidgets::Menu_Edit_Logic_Setup, &F_mainWidgets::Menu_Edit_Holiday_setup}) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    (window->widgets().*action)->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(tools.get())) << F_Tools::pageTag(*tools->page()).toStdString();
  }
  tools->hide();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->widgets().Menu_Edit_Logic_Setup->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowActive(tools.get()));
  EXPECT_EQ(QApplication::focusWidget(), tools->logicPage()->widgets().T_LogicOut[0]);
}

TEST_F(WindowActivationTest, LanguageChoiceRedrawsAnOpenToolsPage) {
  writeBytes(QStringLiteral("Dansk.dat"), "330,\"xx15-0100\"\r\n331,\"Dansk\"\r\n14,\"Helligdage\"\r\n");
  writeBytes(QStringLiteral("Dan_hlp.dat"), "10,\"Generel hjaelp\"\r\n");
  program.LanguagePaths[2] = path(QStringLiteral("Dansk.dat"));
  window->widgets().Menu_Edit_Holiday_setup->trigger();
  ASSERT_EQ(tools->windowTitle(), QStringLiteral("Holidays"));

  window->widgets().Menu_View_Sprog[2]->trigger();

  EXPECT_EQ(program.CurLanguage, 2);
  EXPECT_EQ(tools->page(), F_Tools::Page::Holiday);
  EXPECT_EQ(tools->windowTitle(), QStringLiteral("Helligdage"));
}

}  // namespace
}  // namespace hvx::test
