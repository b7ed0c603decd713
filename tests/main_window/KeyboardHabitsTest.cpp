// Keyboard habits across the windows: the main window's hot keys from the
// settings and tools windows, and Ctrl and Alt keys in a text box, which
// stay with the box and never hand the keyboard to the grid.
#include "LinkWindowFixture.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "model/FunctionTypes.h"
#include "model/GeneralSettings.h"
#include "settings/Bindings.h"
#include "settings/ChannelPage.h"
#include "storage/ProjectFile.h"
#include "support/LinkWaits.h"
#include "tools/HolidayPage.h"
#include "tools/LogicPage.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <ostream>
#include <sstream>
#include <vector>

namespace hvx::test {
namespace {

class KeyboardHabitsTest : public WindowCommandsTest {
 protected:
  void SetUp() override {
    WindowCommandsTest::SetUp();
    window->show();
  }

  // Brings w's window forward with the keyboard in w.
  static void focusIn(QWidget* w) {
    QWidget* top = w->window();
    top->show();
    top->raise();
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    // The activation's own page rebuild runs first.
    QApplication::processEvents();
    w->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
  }

  // A locked entry box of the main settings page.
  QWidget* settingsBox() {
    options->showPage(F_options::Page::MainSetup);
    return options->pageTable(F_options::Page::MainSetup)->widget(QStringLiteral("T_Restore_Interval"));
  }

  // A check box of the main settings page.
  QWidget* settingsCheckBox() {
    options->showPage(F_options::Page::MainSetup);
    return options->pageTable(F_options::Page::MainSetup)->widget(QStringLiteral("Chk_Main_0"));
  }

  // The first block button of the logic page.
  QWidget* toolsButton() {
    tools->selectPage(F_Tools::Page::Logic);
    tools->Update_Tools_Form_elements(false);
    return tools->logicPage()->widgets().C_LogBlok[0];
  }

  // The first start-month box of the holiday page.
  QWidget* toolsBox() {
    tools->selectPage(F_Tools::Page::Holiday);
    tools->Update_Tools_Form_elements(false);
    return tools->holidayPage()->widgets().T_MonthStart[0];
  }

  // The first description line of channel ch's page.
  QLineEdit* descriptionOf(int ch) {
    window->SelectChannel(ch);
    options->showPage(F_options::Page::Channel);
    return options->findChild<QLineEdit*>(QStringLiteral("Txt_Beskriv_0"));
  }
};

// The hot keys of the main window's menus (English letters: B, L, H, M, N, O,
// S, A, R, W with Ctrl, X with Alt; copy and paste on C and V) run their
// command on the first press wherever the keyboard is. In an entry box,
// Ctrl+A, C and V are the box's (select all, copy, paste; see below): those
// three run from a check box and a button there.
TEST_F(KeyboardHabitsTest, HotKeysRunTheirCommandFromTheSettingsAndToolsWindowsAtTheFirstPress) {
  putType(0, 3);
  struct HotKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QAction* F_mainWidgets::*action;  // nullptr: paste, which moves the selection right
    std::function<void()> answer = {};
  };
  const HotKey hotKeys[] = {
      {"basic setup", Qt::Key_B, Qt::ControlModifier, &F_mainWidgets::Menu_Edit_Basic_Setup},
      {"logic", Qt::Key_L, Qt::ControlModifier, &F_mainWidgets::Menu_Edit_Logic_Setup},
      {"holidays", Qt::Key_H, Qt::ControlModifier, &F_mainWidgets::Menu_Edit_Holiday_setup},
      {"SMS", Qt::Key_M, Qt::ControlModifier, &F_mainWidgets::Menu_Edit_SMS_Setup},
      {"new", Qt::Key_N, Qt::ControlModifier, &F_mainWidgets::M_File_New},
      {"open", Qt::Key_O, Qt::ControlModifier, &F_mainWidgets::M_File_Open,
       [this] { dialogs.file(std::nullopt); }},
      {"save", Qt::Key_S, Qt::ControlModifier, &F_mainWidgets::M_File_Save,
       [this] { dialogs.file(std::nullopt); }},
      {"save as", Qt::Key_A, Qt::ControlModifier, &F_mainWidgets::M_File_SaveAs,
       [this] { dialogs.file(std::nullopt); }},
      // Read and Write need a controller to be offered; without a link the
      // command, once reached, ends at once.
      {"read", Qt::Key_R, Qt::ControlModifier, &F_mainWidgets::M_File_Read,
       [this] { window->widgets().M_File_Read->setEnabled(true); }},
      {"write", Qt::Key_W, Qt::ControlModifier, &F_mainWidgets::M_File_Write,
       [this] { window->widgets().M_File_Write->setEnabled(true); }},
      {"exit", Qt::Key_X, Qt::AltModifier, &F_mainWidgets::M_File_Exit, [this] { dialogs.answer(msg::No); }},
      {"copy", Qt::Key_C, Qt::ControlModifier, &F_mainWidgets::M_CopyObj},
      {"paste", Qt::Key_V, Qt::ControlModifier, nullptr},
  };
  struct Place {
    const char* name;
    std::function<QWidget*()> control;
    bool editsText;
  };
  const Place places[] = {
      {"settings window's entry box", [this] { return settingsBox(); }, true},
      {"settings window's check box", [this] { return settingsCheckBox(); }, false},
      {"tools window's entry box", [this] { return toolsBox(); }, true},
      {"tools window's button", [this] { return toolsButton(); }, false},
  };
  // Select all, copy and paste in every text box.
  const auto editingKey = [](const HotKey& h) {
    return h.modifiers == Qt::ControlModifier &&
           (h.key == Qt::Key_A || h.key == Qt::Key_C || h.key == Qt::Key_V);
  };
  for (const auto& [place, boxIn, editsText] : places) {
    for (const HotKey& h : hotKeys) {
      if (editsText && editingKey(h)) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << h.name << " in the " << place);
      QWidget* box = boxIn();
      focusIn(box);
      project.Modified = false;  // no question before New
      if (h.answer) {
        h.answer();
      }
      QAction* action = h.action != nullptr ? window->widgets().*h.action : nullptr;
      std::optional<QSignalSpy> ran;
      if (action != nullptr) {
        ran.emplace(action, &QAction::triggered);
      }
      const int before = cur();
      QTest::keyClick(box, h.key, h.modifiers);
      QApplication::processEvents();
      if (action != nullptr) {
        EXPECT_EQ(ran->count(), 1);
      } else {
        EXPECT_EQ(cur(), before + 1);
      }
      EXPECT_TRUE(dialogs.allAnswersUsed());
    }
  }
}

// Ctrl+A (Save As's letter), Ctrl+C and Ctrl+V (copy and paste of a channel)
// in a locked entry box of the settings and tools windows: select all and
// copy work on the box's text, paste changes nothing, and none of them
// reaches the main window; no dialog opens.
TEST_F(KeyboardHabitsTest, TheEditingKeysOfAnEntryBoxWinOverTheHotKeysOfTheirLetters) {
  putType(0, 3);
  window->CopyObject();
  const std::pair<const char*, std::function<QWidget*()>> boxes[] = {
      {"settings window", [this] { return settingsBox(); }},
      {"the advanced page's counter value",
       [this] {
         options->showPage(F_options::Page::Advanced);
         return options->pageTable(F_options::Page::Advanced)->widget(QStringLiteral("T_CntVal"));
       }},
      {"tools window", [this] { return toolsBox(); }},
  };
  for (const auto& [place, boxIn] : boxes) {
    SCOPED_TRACE(place);
    auto* box = qobject_cast<QLineEdit*>(boxIn());
    ASSERT_NE(box, nullptr);
    focusIn(box);
    box->deselect();
    const QString shown = box->text();
    ASSERT_FALSE(shown.isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("xy"));
    const auto params = project.ChannelParams;
    const int before = cur();
    QSignalSpy saveAs(window->widgets().M_File_SaveAs, &QAction::triggered);
    QSignalSpy copied(window->widgets().M_CopyObj, &QAction::triggered);

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), shown);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), shown);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();

    EXPECT_EQ(saveAs.count(), 0);
    EXPECT_EQ(copied.count(), 0);
    EXPECT_EQ(cur(), before) << "a channel was pasted";
    EXPECT_TRUE(project.ChannelParams == params);
    EXPECT_EQ(box->text(), shown);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(dialogs.allAnswersUsed());
  }
}

// In a description the keys a text box edits with are the box's, Alt+X asks
// the quit question, and a character typed with AltGr (Ctrl and Alt on
// Windows) is text even on a hot key's letter. The letters typed afterwards
// land in the description: no channel is retyped, the selection stays.
TEST_F(KeyboardHabitsTest, CtrlAndAltKeysInADescriptionLeaveTheKeyboardInIt) {
  QApplication::clipboard()->setText(QStringLiteral("xy"));
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::function<void()> answer = {};
  };
  const Key keys[] = {
      {"select all (Save As's letter)", Qt::Key_A, Qt::ControlModifier, {}},
      {"copy", Qt::Key_C, Qt::ControlModifier, {}},
      {"paste", Qt::Key_V, Qt::ControlModifier, {}},
      {"undo", Qt::Key_Z, Qt::ControlModifier, {}},
      {"exit, stay", Qt::Key_X, Qt::AltModifier, {}, [this] { dialogs.escape(); }},
      {"AltGr character", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("\u015b")},
  };
  const int ch = 5;
  for (const Key& k : keys) {
    SCOPED_TRACE(k.name);
    QLineEdit* description = descriptionOf(ch);
    ASSERT_NE(description, nullptr);
    focusIn(description);
    const auto params = project.ChannelParams;
    QTest::keyClicks(description, QStringLiteral("ab"));
    if (k.answer) {
      k.answer();
    }
    QTest::sendKeyEvent(QTest::Click, description, k.key, k.text, k.modifiers);
    // The letters of the grid: a timer, a week-program clock.
    QTest::keyClicks(description, QStringLiteral("tr"));
    QApplication::processEvents();
    EXPECT_TRUE(description->hasFocus());
    EXPECT_TRUE(options->isActiveWindow());
    EXPECT_TRUE(description->text().endsWith(k.text + QStringLiteral("tr")))
        << description->text().toStdString();
    EXPECT_EQ(project.ChannelDescription[ch], description->text());
    EXPECT_TRUE(project.ChannelParams == params) << "a channel was retyped";
    EXPECT_EQ(cur(), ch);
    EXPECT_TRUE(dialogs.allAnswersUsed());
  }
}

// The tools window keeps an AltGr character (Ctrl and Alt on Windows) as
// text too, even on the letter of a hot key (S, Save).
TEST_F(KeyboardHabitsTest, AnAltGrCharacterIsTextInTheToolsWindowToo) {
  tools->selectPage(F_Tools::Page::Logic);
  tools->Update_Tools_Form_elements(false);
  QPlainTextEdit* description = tools->logicPage()->widgets().T_LogicDescription;
  focusIn(description);
  QSignalSpy save(window->widgets().M_File_Save, &QAction::triggered);
  QTest::sendKeyEvent(QTest::Click, description, Qt::Key_S, QStringLiteral("\u015b"),
                      Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(save.count(), 0);
  EXPECT_TRUE(description->toPlainText().endsWith(QStringLiteral("\u015b")));
}

// Undo and redo in the free-text boxes, as in any text box: what the box
// shows after Ctrl+Z or Ctrl+Y is what is stored, with Modified set. The
// window's own rebuild (the user went to the main window and came back)
// keeps the box's history.
TEST_F(KeyboardHabitsTest, UndoAndRedoInTheFreeTextBoxes) {
  const int ch = 5;
  const auto optionsBox = [this](F_options::Page page, const char* name) {
    return [this, page, name]() -> QWidget* {
      options->showPage(page);
      return options->pageTable(page)->widget(QString::fromLatin1(name));
    };
  };
  struct Box {
    const char* name;
    std::function<QWidget*()> open;
    std::function<QString&()> stored;
  };
  const Box boxes[] = {
      {"description line 1", [&] { return descriptionOf(ch); },
       [&]() -> QString& { return project.ChannelDescription[ch]; }},
      {"description line 2",
       [&]() -> QWidget* {
         descriptionOf(ch);
         return options->findChild<QLineEdit*>(QStringLiteral("Txt_Beskriv_1"));
       },
       [&]() -> QString& { return project.ChannelDescription2[ch]; }},
      {"phone number", optionsBox(F_options::Page::Sms, "Txt_PhoneNo_0"),
       [&]() -> QString& { return project.GeneralTexts[gt::CallOutPhone]; }},
      {"project description", optionsBox(F_options::Page::MainSetup, "T_generelBeskriv"),
       [&]() -> QString& { return project.GroupTexts[8]; }},
      {"logic block notes",
       [&]() -> QWidget* {
         tools->showPage(F_Tools::Page::Logic);
         return tools->logicPage()->widgets().T_LogicDescription;
       },
       [&]() -> QString& { return project.GroupTexts[project.CurLogicBlock]; }},
  };
  const auto shown = [](QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
      return line->text();
    }
    auto* text = qobject_cast<QPlainTextEdit*>(box);
    return text != nullptr ? text->toPlainText() : QStringLiteral("<no text box>");
  };
  const std::pair<Qt::Key, Qt::KeyboardModifiers> redoKeys[] = {
      {Qt::Key_Y, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
  for (const Box& b : boxes) {
    for (const auto& [redoKey, redoModifiers] : redoKeys) {
      SCOPED_TRACE(testing::Message() << b.name << (redoKey == Qt::Key_Y ? ", Ctrl+Y" : ", Ctrl+Shift+Z"));
      b.stored() = QStringLiteral("12");
      QWidget* box = b.open();
      ASSERT_NE(box, nullptr);
      focusIn(box);
      ASSERT_EQ(shown(box), QStringLiteral("12"));
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(box, QStringLiteral("345"));
      ASSERT_EQ(b.stored(), QStringLiteral("345"));
      // To the main window and back: the window rebuilds its page.
      ASSERT_NO_FATAL_FAILURE(focusIn(window->Image1(0)));
      ASSERT_NO_FATAL_FAILURE(focusIn(box));

      project.Modified = false;
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
      QApplication::processEvents();
      EXPECT_EQ(shown(box), QStringLiteral("12"));
      EXPECT_EQ(b.stored(), shown(box));
      EXPECT_TRUE(project.Modified);

      project.Modified = false;
      QTest::keyClick(box, redoKey, redoModifiers);
      QApplication::processEvents();
      EXPECT_EQ(shown(box), QStringLiteral("345"));
      EXPECT_EQ(b.stored(), shown(box));
      EXPECT_TRUE(project.Modified);
      EXPECT_TRUE(box->hasFocus());
    }
  }
}

// The history belongs to the record the box was filled for: after the page
// moved on to another channel or logic block with the same text, Ctrl+Z
// brings nothing of the other record's edits into this one.
TEST_F(KeyboardHabitsTest, AnUndoNeverCarriesTextIntoAnotherRecord) {
  struct Move {
    const char* name;
    std::function<QWidget*()> openFirst;
    std::function<void()> moveOn;  // to the other record, which holds "345" too
    std::function<QString&()> other;
  };
  const Move moves[] = {
      {"another channel", [&] { return descriptionOf(5); },
       [&] {
         project.ChannelDescription[6] = QStringLiteral("345");
         descriptionOf(6);
       },
       [&]() -> QString& { return project.ChannelDescription[6]; }},
      {"another logic block",
       [&]() -> QWidget* {
         tools->showPage(F_Tools::Page::Logic);
         return tools->logicPage()->widgets().T_LogicDescription;
       },
       [&] {
         project.GroupTexts[1] = QStringLiteral("345");
         tools->logicPage()->C_LogBlok_Click(1);
       },
       [&]() -> QString& { return project.GroupTexts[1]; }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    QWidget* box = m.openFirst();
    ASSERT_NE(box, nullptr);
    focusIn(box);
    QTest::keyClicks(box, QStringLiteral("345"));
    m.moveOn();
    focusIn(box);
    project.Modified = false;
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(m.other(), QStringLiteral("345"));
    EXPECT_FALSE(project.Modified);
  }
}

// A text box left for a look at another window goes on where the user
// stopped when its window comes forward again: coming back is no new focus,
// which would select the whole text for the next key to replace.
TEST_F(KeyboardHabitsTest, ATextBoxLeftForAnotherWindowGoesOnWhereTheUserStopped) {
  struct Box {
    const char* name;
    std::function<QWidget*()> open;
    std::function<QString()> stored;
  };
  const Box boxes[] = {
      {"channel description", [&]() -> QWidget* { return descriptionOf(4); },
       [&] { return project.ChannelDescription[4]; }},
      {"project description",
       [&] {
         options->showPage(F_options::Page::MainSetup);
         return options->pageTable(F_options::Page::MainSetup)->widget(QStringLiteral("T_generelBeskriv"));
       },
       [&] { return project.GroupTexts[8]; }},
      {"phone number",
       [&] {
         options->showPage(F_options::Page::Sms);
         return options->pageTable(F_options::Page::Sms)->widget(QStringLiteral("Txt_PhoneNo_0"));
       },
       [&] { return project.GeneralTexts[gt::CallOutPhone]; }},
      {"logic notes",
       [&]() -> QWidget* {
         tools->showPage(F_Tools::Page::Logic);
         return tools->logicPage()->widgets().T_LogicDescription;
       },
       [&] { return project.GroupTexts[project.CurLogicBlock]; }},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    QWidget* box = b.open();
    ASSERT_NE(box, nullptr);
    focusIn(box);
    QTest::keyClicks(box, QStringLiteral("12"));
    QWidget* top = box->window();
    for (QWidget* active : {static_cast<QWidget*>(window.get()), top}) {
      active->raise();
      QApplication::setActiveWindow(active);
      ASSERT_TRUE(QTest::qWaitForWindowActive(active));
      // The activation's own page rebuild runs first.
      QApplication::processEvents();
    }
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("3"));
    EXPECT_EQ(b.stored(), QStringLiteral("123"));
  }
}

// F1 in the middle of a text, or a look at another window: the text and the
// cursor (or selection) stay as the user left them, and what he types next
// goes where he stopped. Asking for help is no leaving of the box, so its
// leave rule (quotes become apostrophes, a phone number is checked) does not
// run; leaving the window is leaving, and its repair keeps the cursor where
// it was. Tab then leaves the box once more, and the rule runs once.
TEST_F(KeyboardHabitsTest, HelpOrAnotherWindowInTheMiddleOfATextKeepsTextAndCursor) {
  dialogs.boxesTakeTheKeyboard = true;
  const auto optionsBox = [this](F_options::Page page, const char* name) {
    return [this, page, name]() -> QWidget* {
      options->showPage(page);
      return options->pageTable(page)->widget(QString::fromLatin1(name));
    };
  };
  struct Box {
    const char* name;
    std::function<QWidget*()> open;
    std::function<QString()> stored;
    QString typed;
    // Where the cursor goes before the break: keys after the typing.
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> moves;
    QString typedAfter;  // what the box shows after "1", before any repair
  };
  const Box boxes[] = {
      {"description line 1",
       [&] { return descriptionOf(5); },
       [&] { return project.ChannelDescription[5]; },
       QStringLiteral("Pump \"A"),
       {},
       QStringLiteral("Pump \"A1")},
      {"project description",
       optionsBox(F_options::Page::MainSetup, "T_generelBeskriv"),
       [&] { return project.GroupTexts[8]; },
       QStringLiteral("Hall \"B\" east"),
       {{Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier}},
       QStringLiteral("Hall \"B\" ea1st")},
      {"phone number",
       optionsBox(F_options::Page::Sms, "Txt_PhoneNo_0"),
       [&] { return project.GeneralTexts[gt::CallOutPhone]; },
       QStringLiteral("4512"),
       {{Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier}},
       QStringLiteral("45112")},
      {"SMS text",
       optionsBox(F_options::Page::Sms, "Txt_SmsIdInfo"),
       [&] { return project.SmsIdText; },
       QStringLiteral("Tank \"2\" low"),
       {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}},
       QStringLiteral("Tank \"2\" l1")},
      {"logic block notes",
       [&]() -> QWidget* {
         tools->showPage(F_Tools::Page::Logic);
         return tools->logicPage()->widgets().T_LogicDescription;
       },
       [&] { return project.GroupTexts[project.CurLogicBlock]; },
       QStringLiteral("Pump \"A"),
       {},
       QStringLiteral("Pump \"A1")},
      {"logic block notes, a word selected",
       [&]() -> QWidget* {
         tools->showPage(F_Tools::Page::Logic);
         return tools->logicPage()->widgets().T_LogicDescription;
       },
       [&] { return project.GroupTexts[project.CurLogicBlock]; },
       QStringLiteral("\"Door\" east"),
       {{Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier}},
       QStringLiteral("\"1\" east")},
  };
  const auto shown = [](QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
      return line->text();
    }
    auto* text = qobject_cast<QPlainTextEdit*>(box);
    return text != nullptr ? text->toPlainText() : QStringLiteral("<no text box>");
  };
  const auto repaired = [](QString text) { return StripForFile(text); };
  // Leaving the box: every focus-out its handlers see.
  class LeaveCounter : public QObject {
   public:
    int count = 0;

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      count += event->type() == QEvent::FocusOut ? 1 : 0;
      return false;
    }
  };
  struct Break {
    const char* name;
    bool leaves;  // the window is left: its leave rule runs
  };
  const Break breaks[] = {{"F1", false}, {"another window", true}};
  for (const Box& b : boxes) {
    for (const Break& br : breaks) {
      SCOPED_TRACE(testing::Message() << b.name << ", " << br.name);
      project.ChannelDescription[5].clear();
      project.GroupTexts[8].clear();
      project.GeneralTexts[gt::CallOutPhone].clear();
      project.SmsIdText.clear();
      project.GroupTexts[project.CurLogicBlock].clear();
      QWidget* box = b.open();
      ASSERT_NE(box, nullptr);
      ASSERT_NO_FATAL_FAILURE(focusIn(box));
      // What the focus set off runs before the user's first key.
      QApplication::processEvents();
      QTest::keyClicks(box, b.typed);
      for (const auto& [key, modifiers] : b.moves) {
        QTest::keyClick(box, key, modifiers);
      }
      LeaveCounter leaves;
      box->installEventFilter(&leaves);
      QWidget* top = box->window();
      if (br.leaves) {
        for (QWidget* active : {static_cast<QWidget*>(window.get()), top}) {
          active->raise();
          QApplication::setActiveWindow(active);
          ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        }
      } else {
        dialogs.answer(msg::Ok);
        QTest::keyClick(box, Qt::Key_F1);
        ASSERT_EQ(dialogs.boxes.size(), 1U);
        dialogs.boxes.clear();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
      }
      // The activation's own page rebuild runs first.
      QApplication::processEvents();
      ASSERT_TRUE(box->hasFocus());
      EXPECT_EQ(leaves.count, br.leaves ? 1 : 0);

      QTest::keyClicks(box, QStringLiteral("1"));
      const QString expected = br.leaves ? repaired(b.typedAfter) : b.typedAfter;
      EXPECT_EQ(shown(box), expected);
      EXPECT_EQ(b.stored(), expected);

      QTest::keyClick(box, Qt::Key_Tab);
      EXPECT_FALSE(box->hasFocus());
      EXPECT_EQ(leaves.count, br.leaves ? 2 : 1);
      EXPECT_EQ(shown(box), repaired(b.typedAfter));
      EXPECT_EQ(b.stored(), repaired(b.typedAfter));
      box->removeEventFilter(&leaves);
    }
  }
}

// A value typed into a box of the settings or tools window, not yet left,
// is what a hot key's command sees: the box is checked as leaving it checks
// it first (stored, or refused with the stored value shown again in red).
// Save writes what the boxes show, New and Exit ask about the change. The
// text stays as the user left it: what he types next goes on after it.
TEST_F(KeyboardHabitsTest, AHotKeyCommandSeesTheValueTypedIntoABoxNotYetLeft) {
  constexpr int ch = 0;
  const auto vantrelBox = [this] {
    putType(ch, Vantrel_GeneralSensor);
    Num_3Bytes(project, ch, 0, field::Vantrel::RangeMin);
    Num_3Bytes(project, ch, 500, field::Vantrel::RangeMax);
    window->SelectChannel(ch);
    options->showPage(F_options::Page::Channel);
    return options->channelPage()->table().get<QLineEdit>(QStringLiteral("Txt_Vantrel_2"));
  };
  const auto description = [this] { return descriptionOf(ch); };
  const auto logicDescription = [this] {
    tools->showPage(F_Tools::Page::Logic);
    return static_cast<QWidget*>(tools->logicPage()->widgets().T_LogicDescription);
  };
  const auto saved = [this] {
    Project fresh;
    NewProject_Defaults(fresh, context.clock);
    Project loaded;
    EXPECT_TRUE(LoadProjectFile(path(QStringLiteral("typed.x16")), fresh, loaded, settings).ok());
    return loaded;
  };
  const auto maximum = [](const Project& p) { return Byte3toStr(p, ch, field::Vantrel::RangeMax); };
  const auto red = [](QWidget* box) { return box->palette().color(QPalette::Text) == QColor(Qt::red); };
  struct Case {
    const char* what;
    std::function<QWidget*()> box;
    QString typed;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<void()> answers;
    std::function<void(QWidget* box)> check;
  };
  const auto save = [this] { dialogs.file(path(QStringLiteral("typed.x16"))); };
  const Case cases[] = {
      {"Save, a maximum in range", vantrelBox, QStringLiteral("45"), Qt::Key_S, Qt::ControlModifier, save,
       [&](QWidget* box) {
         EXPECT_EQ(maximum(saved()), QStringLiteral("45.0"));
         EXPECT_EQ(static_cast<QLineEdit*>(box)->text(), QStringLiteral("45.0"));
         EXPECT_FALSE(red(box));
       }},
      {"Save, a maximum below the minimum", vantrelBox, QStringLiteral("-5"), Qt::Key_S, Qt::ControlModifier,
       save,
       [&](QWidget* box) {
         EXPECT_EQ(maximum(saved()), QStringLiteral("50.0"));
         EXPECT_EQ(static_cast<QLineEdit*>(box)->text(), QStringLiteral("50.0"));
         EXPECT_TRUE(red(box));
       }},
      {"Exit", vantrelBox, QStringLiteral("45"), Qt::Key_X, Qt::AltModifier,
       [this] { dialogs.answer(msg::Cancel); },
       [&](QWidget*) {
         EXPECT_EQ(dialogs.boxes.back().text, QStringLiteral("Save before quitting?"));
         EXPECT_EQ(maximum(project), QStringLiteral("45.0"));
       }},
      {"New", vantrelBox, QStringLiteral("45"), Qt::Key_N, Qt::ControlModifier,
       [this] { dialogs.answer(msg::Yes).file(std::nullopt); },
       [&](QWidget*) {
         EXPECT_EQ(dialogs.boxes.back().text, QStringLiteral("Save before new?"));
         EXPECT_EQ(maximum(project), QStringLiteral("45.0"));
       }},
      {"Save, a quote in a channel description", description, QStringLiteral("a\"b"), Qt::Key_S,
       Qt::ControlModifier, save,
       [&](QWidget* box) {
         EXPECT_EQ(saved().ChannelDescription[ch], QStringLiteral("a'b"));
         EXPECT_EQ(static_cast<QLineEdit*>(box)->text(), QStringLiteral("a'b"));
       }},
      {"Save, a quote in a logic description", logicDescription, QStringLiteral("a\"b"), Qt::Key_S,
       Qt::ControlModifier, save,
       [&](QWidget* box) {
         EXPECT_EQ(saved().GroupTexts[project.CurLogicBlock], QStringLiteral("a'b"));
         EXPECT_EQ(static_cast<QPlainTextEdit*>(box)->toPlainText(), QStringLiteral("a'b"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (QWidget* last = QApplication::focusWidget()) {
      last->clearFocus();  // the box of the case before is done with
    }
    QWidget* box = c.box();
    focusIn(box);
    QApplication::processEvents();  // the entry's own selection, done before the user types
    project.Modified = false;
    program.ProjectOrigin_ = ProjectOrigin::New;  // Save asks for the file
    QTest::keyClicks(box, c.typed);
    c.answers();
    QTest::keyClick(box, c.key, c.modifiers);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.allAnswersUsed());
    c.check(box);
    // The keyboard stays in the box, and what is typed next adds to its
    // text: nothing was selected for replacing.
    EXPECT_TRUE(box->hasFocus());
    const auto text = [box] {
      auto* line = qobject_cast<QLineEdit*>(box);
      return line != nullptr ? line->text() : static_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    const QString before = text();
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_EQ(text().size(), before.size() + 1) << text().toStdString();
  }
}

// --- The questions before a command replaces the project ------------------------

// "Save the changes?" before New, Open and Read is a Yes/No question: Escape
// and the close box do nothing there (the user still has to choose); before
// Exit it is Yes/No/Cancel, where they are Cancel. Neither ever loses the
// changed project.
enum class Command { New, Open, Read, Exit };
enum class Gesture { Yes, No, Escape, CloseBox };

struct QuestionCase {
  Command command;
  Gesture gesture;
};

std::ostream& operator<<(std::ostream& out, const QuestionCase& c) {
  static const char* const commands[] = {"New", "Open", "Read", "Exit"};
  static const char* const gestures[] = {"Yes", "No", "Escape", "CloseBox"};
  return out << commands[static_cast<int>(c.command)] << "_" << gestures[static_cast<int>(c.gesture)];
}

class SaveQuestionTest : public LinkWindowTest, public testing::WithParamInterface<QuestionCase> {};

TEST_P(SaveQuestionTest, OnlyNoLetsTheCommandDropTheChanges) {
  const auto [command, gesture] = GetParam();
  const bool yesNo = command != Command::Exit;
  if (command == Command::Read) {
    connectController();
  }
  changeProject();
  QSignalSpy closed(window.get(), &F_main::closed);

  switch (gesture) {
    case Gesture::Yes:
      dialogs.answer(msg::Yes).file(std::nullopt);  // and the save is cancelled
      break;
    case Gesture::No:
      dialogs.answer(msg::No);
      if (command == Command::Open) {
        dialogs.file(std::nullopt);
      } else if (command == Command::Read) {
        dialogs.answer(msg::Ok);  // the programming date of what was read
      }
      break;
    case Gesture::Escape:
    case Gesture::CloseBox:
      gesture == Gesture::Escape ? dialogs.escape() : dialogs.closeBox();
      if (yesNo) {
        // The question is still there; the user answers it.
        dialogs.answer(msg::Yes).file(std::nullopt);
      }
      break;
  }
  QAction* F_mainWidgets::*const entries[] = {&F_mainWidgets::M_File_New, &F_mainWidgets::M_File_Open,
                                              &F_mainWidgets::M_File_Read, &F_mainWidgets::M_File_Exit};
  (window->widgets().*entries[static_cast<int>(command)])->trigger();

  ASSERT_FALSE(dialogs.boxes.empty());
  EXPECT_EQ(dialogs.boxes[0].style, yesNo ? msg::YesNo : msg::YesNoCancel);
  const bool dismissed = gesture == Gesture::Escape || gesture == Gesture::CloseBox;
  EXPECT_EQ(dialogs.boxes[0].ignoredDismissals, dismissed && yesNo ? 1 : 0);
  if (gesture != Gesture::No) {
    EXPECT_TRUE(stillTheChangedProject());
    EXPECT_EQ(closed.count(), 0);
  } else if (command == Command::New) {
    EXPECT_FALSE(stillTheChangedProject());
  } else if (command == Command::Open) {
    EXPECT_EQ(dialogs.fileRequests.size(), 1u) << "the open dialog";
  } else if (command == Command::Read) {
    ASSERT_TRUE(waitForBoxes(2));
    EXPECT_EQ(program.ProjectPath, QStringLiteral("Upload.x16"));
  } else {
    EXPECT_EQ(closed.count(), 1);
  }
}

std::vector<QuestionCase> everyCommandAndGesture() {
  std::vector<QuestionCase> cases;
  for (Command command : {Command::New, Command::Open, Command::Read, Command::Exit}) {
    for (Gesture gesture : {Gesture::Yes, Gesture::No, Gesture::Escape, Gesture::CloseBox}) {
      cases.push_back({command, gesture});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryGesture, SaveQuestionTest, testing::ValuesIn(everyCommandAndGesture()),
                         [](const testing::TestParamInfo<QuestionCase>& info) {
                           std::ostringstream name;
                           name << info.param;
                           return name.str();
                         });

}  // namespace
}  // namespace hvx::test
