#include "settings/Bindings.h"

#include "model/GeneralSettings.h"
#include "widgets/FocusText.h"

#include "support/SettingsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace hvx::test {
namespace {

// A page of one of each row kind over GeneralSettings bytes and the record
// of the channel it is built for.
class BindingsTest : public SettingsContextTest {
 protected:
  BindingsTest() {
    program.Texts[402] = QStringLiteral("Reset B1");
    program.Texts[421] = QStringLiteral("Modbus");
    program.Texts[422] = QStringLiteral("Radio central");
    program.Texts[423] = QStringLiteral("Radio substation");
    frame.resize(400, 600);
    table = new BindingTable(context, &frame);
    table->add(Row::label("L_caption", 402).at(120, 0, 2000, 255));
    b1Reset = table->add(Row::check("Chk_B1_reset", 402, generalByte(gs::B1Reset))
                   .at(120, 300, 2000, 255)
                   .tagged("B1Reset", 1402)
                   .onChanged([this](PageScope&, int, int) { ++changes; }));
    table->add(Row::check("Check4_2", -1, generalByte(gs::RadioGroupMask), 2).at(120, 600, 2000, 255));
    table->add(Row::list("Combo_Com2Function", generalByte(gs::Com2Function),
                         [](const PageScope&) {
                           return std::vector<ListItem>{{421, {}, 0}, {422, {}, 1}, {423, {}, 2}};
                         })
                   .at(120, 900, 2000, 315)
                   .tagged("Com2Function", 1404));
    const auto deviceNo = table->add(
        Row::number("T_DeviceNo", generalByte(gs::DeviceNumber), 1, 32, "00")
            .at(120, 1300, 600, 285)
            .tagged("DeviceNo", 1405)
            .enabledIf([](const PageScope& s) { return s.project().GeneralSettings[gs::Check1On] != 0; }));
    const auto hour = table->add(Row::bcd("T_Hour", channelElement(4), 0, 0x23).at(120, 1700, 600, 285));
    const auto disable = table->add(Row::channelRef("T_Disable", 5, true).at(120, 2100, 600, 285));
    table->add(Row::option("O_a", -1, generalByte(gs::MuxDelay), "delay", 3).at(120, 2500, 900, 255));
    table->add(Row::option("O_b", -1, generalByte(gs::MuxDelay), "delay", 5).at(1200, 2500, 900, 255));
    description =
        table->add(Row::freeText("T_generelBeskriv", groupText(8), 30).at(120, 2900, 3000, 285).stripQuotes());
    table->add(Row::check("Check1", -1, generalByte(gs::Check1On)).at(120, 3300, 2000, 255));
    table->addEnter(deviceNo, hour);
    table->addEnter(hour, disable, [](const PageScope& s) { return s.channel != 7; });
    table->addEnter(hour, description);
    table->addEnter(disable, description);
    table->create();
  }

  template <class W>
  W* w(const char* name) {
    W* control = table->get<W>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  QWidget frame;
  BindingTable* table = nullptr;
  Control<QCheckBox> b1Reset;
  Control<QLineEdit> description;
  int changes = 0;
};

// A click on the box itself, which a check or option without a caption
// offers only at its left edge.
void clickBox(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// A setter of some kinds only does not compile on a row of another kind.
template <class R>
concept TakesKeys = requires(R r) {
  r.keys({});
};
template <class R>
concept TakesLimitBits = requires(R r) {
  r.limitBits(0x0F);
};
template <class R>
concept StripsQuotes = requires(R r) {
  r.stripQuotes();
};
template <class R>
concept TakesUserValue = requires(R r) {
  r.onUserValue({});
};
template <class R>
concept TakesChanged = requires(R r) {
  r.onChanged({});
};
template <class R>
concept TakesCaption = requires(R r) {
  r.withCaption({});
};
static_assert(TakesKeys<RowOf<KeyEntryBox>> && !TakesKeys<RowOf<QLineEdit>> && !TakesKeys<Row>);
static_assert(TakesLimitBits<RowOf<KeyEntryBox>> && !TakesLimitBits<RowOf<QComboBox>>);
static_assert(StripsQuotes<RowOf<QLineEdit>> && !StripsQuotes<RowOf<KeyEntryBox>>);
static_assert(TakesUserValue<RowOf<QCheckBox>> && !TakesUserValue<RowOf<QLineEdit>> &&
              !TakesUserValue<RowOf<QPushButton>>);
static_assert(TakesChanged<RowOf<QLineEdit>> && !TakesChanged<RowOf<QLabel>>);
static_assert(TakesCaption<RowOf<QLabel>> && !TakesCaption<RowOf<QComboBox>> &&
              !TakesCaption<RowOf<KeyEntryBox>>);
// A page's own keyed box is a KeyEntryBox too, but stores no byte: it takes
// keys and a display, none of the byte rows' setters.
static_assert(TakesKeys<RowOf<PageKeyBox>> && !TakesLimitBits<RowOf<PageKeyBox>> &&
              !TakesUserValue<RowOf<PageKeyBox>> && !TakesChanged<RowOf<PageKeyBox>>);
// A row that brings its own widget takes no kind's setter, whatever widget
// it brings: the table stores nothing of it.
static_assert(!StripsQuotes<RowOf<CustomControl<QLineEdit>>> && !TakesChanged<RowOf<CustomControl<QLineEdit>>> &&
              !TakesUserValue<RowOf<CustomControl<QCheckBox>>> &&
              !TakesCaption<RowOf<CustomControl<QLabel>>> && !TakesKeys<RowOf<CustomControl<KeyEntryBox>>>);
// Their handles are those of the widgets they make.
static_assert(std::is_same_v<decltype(std::declval<BindingTable&>().add(std::declval<RowOf<PageKeyBox>>())),
                             Control<KeyEntryBox>>);
static_assert(std::is_same_v<decltype(std::declval<BindingTable&>().add(
                                 std::declval<RowOf<CustomControl<QLineEdit>>>())),
                             Control<QLineEdit>>);
// Nor can page code reach a row's part to write into it: a kind's fields
// are set by its factory and setters only.
template <class R>
concept WritesBytePart = requires(R r) { r.bytes(); };
template <class R>
concept WritesTextPart = requires(R r) { r.texts(); };
template <class R>
concept WritesKeyPart = requires(R r) { r.keyed(); };
template <class R>
concept HasDisplayField = requires(R r) { r.display; };
template <class R>
concept HasClickedField = requires(R r) { r.clicked; };
static_assert(!WritesBytePart<RowOf<QCheckBox>> && !WritesTextPart<RowOf<QLineEdit>> &&
              !WritesKeyPart<RowOf<KeyEntryBox>>);
static_assert(!HasDisplayField<RowOf<KeyEntryBox>> && !HasClickedField<RowOf<QCheckBox>>);
static_assert(HasDisplayField<KeyPart> && HasClickedField<ButtonPart>);  // the test sees a field that is there

// Each factory's row carries the part of its kind and no other.
TEST(RowParts, EachKindCarriesItsOwnPart) {
  struct Case {
    const char* name;
    Row row;
    bool button, bytes, text, keys, custom;
  };
  const auto noKeys = [](PageScope&, KeyEntryBox&, int, int) { return false; };
  const Case cases[] = {
      {"frame", Row::frame("F"), false, false, false, false, false},
      {"label", Row::label("L", 1), false, false, false, false, false},
      {"button", Row::button("B", 1, {}), true, false, false, false, false},
      {"check", Row::check("C", 1, generalByte(gs::B1Reset)), false, true, false, false, false},
      {"option", Row::option("O", 1, generalByte(gs::MuxDelay), "g", 3), false, true, false, false, false},
      {"list", Row::list("Li", generalByte(gs::Com2Function), {}), false, true, false, false, false},
      {"number", Row::number("N", generalByte(gs::DeviceNumber), 1, 32), false, true, false, true, false},
      {"bcd", Row::bcd("H", channelElement(4), 0, 0x23), false, true, false, true, false},
      {"channelRef", Row::channelRef("R", 5), false, true, false, true, false},
      {"freeText", Row::freeText("T", groupText(8)), false, false, true, false, false},
      {"keyBox", Row::keyBox("K", {}, noKeys), false, false, false, true, false},
      {"custom", Row::custom<QLabel>("X", [](PageScope&, QWidget* p) { return new QLabel(p); }, {}), false,
       false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.row.buttonPart() != nullptr, c.button);
    EXPECT_EQ(c.row.bytePart() != nullptr, c.bytes);
    EXPECT_EQ(c.row.textPart() != nullptr, c.text);
    EXPECT_EQ(c.row.keyPart() != nullptr, c.keys);
    EXPECT_EQ(c.row.customPart() != nullptr, c.custom);
  }
}

// The kind's setters fill its part: a keyed number row's keys and display
// land in the part its box reads, a free text's change handler in its own.
TEST(RowParts, SettersFillThePartOfTheRowsKind) {
  auto number = Row::number("N", generalByte(gs::DeviceNumber), 1, 32, "00");
  number.limitBits(0x1F).shows([](const PageScope&) { return QStringLiteral("shown"); });
  number.keys([](PageScope&, KeyEntryBox&, int, int) { return true; });
  ASSERT_NE(number.bytePart(), nullptr);
  EXPECT_EQ(number.bytePart()->valueBits, 0x1F);
  EXPECT_EQ(number.bytePart()->mask, QStringLiteral("00"));
  ASSERT_NE(number.keyPart(), nullptr);
  EXPECT_TRUE(number.keyPart()->display);
  EXPECT_TRUE(number.keyPart()->onKey);

  auto text = Row::freeText("T", groupText(8), 30);
  text.stripQuotes().onChanged([](PageScope&, int, int) {});
  ASSERT_NE(text.textPart(), nullptr);
  EXPECT_TRUE(text.textPart()->stripQuotesOnLeave);
  EXPECT_TRUE(text.textPart()->changed);
  EXPECT_EQ(text.textPart()->maxLength, 30);
}

TEST_F(BindingsTest, CreatesControlsWithNamesTagsAndGeometry) {
  auto* check = w<QCheckBox>("Chk_B1_reset");
  EXPECT_EQ(check->objectName(), QStringLiteral("Chk_B1_reset"));
  EXPECT_EQ(controlTag(check), QStringLiteral("B1Reset"));
  EXPECT_EQ(helpContextId(check), 1402);
  EXPECT_EQ(check->geometry(), QRect(8, 20, 133, 17));
  EXPECT_FALSE(w<QComboBox>("Combo_Com2Function")->isEditable());
  EXPECT_NE(table->get<KeyEntryBox>("T_DeviceNo"), nullptr);
}

// The handle add() gives is the control of its row, with the row's name;
// a handle of another table reaches nothing in this one.
TEST_F(BindingsTest, AHandleReachesTheControlOfItsRow) {
  EXPECT_EQ(b1Reset.widget(), w<QCheckBox>("Chk_B1_reset"));
  EXPECT_EQ(b1Reset.name(), QStringLiteral("Chk_B1_reset"));
  EXPECT_EQ(description.widget(), w<QLineEdit>("T_generelBeskriv"));
  EXPECT_EQ(table->row(b1Reset)->name, QStringLiteral("Chk_B1_reset"));

  QWidget otherFrame;
  auto* other = new BindingTable(context, &otherFrame);
  const auto foreign = other->add(Row::check("Chk_B1_reset", 402, generalByte(gs::B1Reset)));
  other->create();
  EXPECT_NE(foreign.widget(), nullptr);
  EXPECT_NE(foreign.widget(), b1Reset.widget());
  EXPECT_EQ(table->widget(foreign), nullptr);
  EXPECT_EQ(table->row(foreign), nullptr);
  EXPECT_EQ(Control<QCheckBox>().widget(), nullptr);
}

// A build shows the tables and changes none of them, out-of-range bytes
// included, and never marks the project.
TEST_F(BindingsTest, FillingShowsTheTablesAndStoresNothing) {
  project.GeneralSettings[gs::B1Reset] = 7;
  project.GeneralSettings[gs::RadioGroupMask] = 0x82;
  project.GeneralSettings[gs::Com2Function] = 9;  // no entry names it
  project.GeneralSettings[gs::DeviceNumber] = 200;
  project.GeneralSettings[gs::MuxDelay] = 6;  // no option names it
  project.ChannelParams[3][4] = 0x7A;
  project.ChannelParams[3][5] = 250;
  project.GroupTexts[8] = QStringLiteral("Plant \"north\"");
  project.Modified = false;
  const Project before = project;

  table->fill(3);
  table->fill(3);  // building twice shows the same

  EXPECT_EQ(project.GeneralSettings, before.GeneralSettings);
  EXPECT_EQ(project.ChannelParams, before.ChannelParams);
  EXPECT_EQ(project.GroupTexts, before.GroupTexts);
  EXPECT_FALSE(project.Modified);

  EXPECT_EQ(w<QLabel>("L_caption")->text(), QStringLiteral("Reset B1"));
  EXPECT_TRUE(w<QCheckBox>("Chk_B1_reset")->isChecked());
  EXPECT_TRUE(w<QCheckBox>("Check4_2")->isChecked());
  EXPECT_EQ(w<QComboBox>("Combo_Com2Function")->currentIndex(), -1);
  EXPECT_EQ(w<QComboBox>("Combo_Com2Function")->count(), 3);
  EXPECT_EQ(w<QLineEdit>("T_DeviceNo")->text(), QStringLiteral("200"));
  EXPECT_EQ(w<QLineEdit>("T_Hour")->text(), QStringLiteral("7A"));
  EXPECT_EQ(w<QLineEdit>("T_Disable")->text(), QStringLiteral("-----3"));
  EXPECT_FALSE(w<QRadioButton>("O_a")->isChecked());
  EXPECT_FALSE(w<QRadioButton>("O_b")->isChecked());
  EXPECT_EQ(w<QLineEdit>("T_generelBeskriv")->text(), QStringLiteral("Plant \"north\""));
  EXPECT_EQ(changes, 0);

  // A chosen option steps back out when the byte no longer names it.
  project.GeneralSettings[gs::MuxDelay] = 5;
  table->fill(3);
  EXPECT_TRUE(w<QRadioButton>("O_b")->isChecked());
  project.GeneralSettings[gs::MuxDelay] = 6;
  table->fill(3);
  EXPECT_FALSE(w<QRadioButton>("O_b")->isChecked());
}

TEST_F(BindingsTest, ChecksAndOptionsStoreOnlyWhatDiffers) {
  table->fill(0);
  activate(frame);
  project.Modified = false;

  clickBox(w<QCheckBox>("Chk_B1_reset"));
  EXPECT_EQ(project.GeneralSettings[gs::B1Reset], 1);
  EXPECT_TRUE(project.Modified);
  EXPECT_EQ(changes, 1);

  project.GeneralSettings[gs::RadioGroupMask] = 0x41;
  table->fill(0);
  clickBox(w<QCheckBox>("Check4_2"));
  EXPECT_EQ(project.GeneralSettings[gs::RadioGroupMask], 0x43) << "only its bit changes";

  project.GeneralSettings[gs::MuxDelay] = 3;
  table->fill(0);
  project.Modified = false;
  clickBox(w<QRadioButton>("O_a"));  // already chosen
  EXPECT_FALSE(project.Modified);
  clickBox(w<QRadioButton>("O_b"));
  EXPECT_EQ(project.GeneralSettings[gs::MuxDelay], 5);
  EXPECT_TRUE(project.Modified);
  EXPECT_FALSE(w<QRadioButton>("O_a")->isChecked());
}

TEST_F(BindingsTest, ListsStoreTheChosenEntryAndIgnoreTheWheelWithoutFocus) {
  project.GeneralSettings[gs::Com2Function] = 0;
  table->fill(0);
  activate(frame);
  auto* list = w<QComboBox>("Combo_Com2Function");
  project.Modified = false;

  QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list, &wheel);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(project.GeneralSettings[gs::Com2Function], 0);

  list->setFocus();
  EXPECT_EQ(focus.FocusTag, QStringLiteral("Com2Function"));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(project.GeneralSettings[gs::Com2Function], 1);
  EXPECT_TRUE(project.Modified);
}

// The wheel turns a list only once the user gave it the focus himself: a
// window that comes forward and gives the focus back, or a page opened on the
// list, is not the user choosing it. Leaving the list takes the wheel away.
TEST_F(BindingsTest, TheWheelTurnsAListOnlyWhenTheUserGaveItTheFocus) {
  struct Case {
    const char* how;
    std::function<void(QComboBox*)> focus;  // empty: the list has no focus
    bool turns;
  };
  const auto focusBy = [](Qt::FocusReason reason) {
    return [reason](QComboBox* list) { list->setFocus(reason); };
  };
  const Case cases[] = {
      {"no focus", {}, false},
      {"given back as the window came forward", focusBy(Qt::ActiveWindowFocusReason), false},
      {"by the program", focusBy(Qt::OtherFocusReason), false},
      {"by a click",
       [](QComboBox* list) {
         QTest::mousePress(list, Qt::LeftButton);
         list->hidePopup();
         // A desktop gives the list the focus back as its popup closes; the
         // offscreen platform does not.
         list->setFocus(Qt::PopupFocusReason);
       },
       true},
      {"by Tab", focusBy(Qt::TabFocusReason), true},
      {"by a key typed into it",
       [](QComboBox* list) {
         list->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(list, Qt::Key_Shift);
       },
       true},
  };
  for (const Case& c : cases) {
    project.GeneralSettings[gs::Com2Function] = 1;
    table->fill(0);
    activate(frame);
    frame.setFocus(Qt::OtherFocusReason);
    auto* list = w<QComboBox>("Combo_Com2Function");
    if (c.focus) {
      c.focus(list);
    }
    project.Modified = false;
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(project.GeneralSettings[gs::Com2Function], c.turns ? 2 : 1) << c.how;
    EXPECT_EQ(project.Modified, c.turns) << c.how;

    // Leaving the list, and coming back without the user, ends it.
    w<QCheckBox>("Check1")->setFocus(Qt::TabFocusReason);
    list->setFocus(Qt::ActiveWindowFocusReason);
    const int before = project.GeneralSettings[gs::Com2Function];
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(project.GeneralSettings[gs::Com2Function], before) << c.how << ", then left";
  }
}

// A page that no longer shows what it was filled for (another window retyped
// its channel) lets no handler store anything, not even a leave rule; it asks
// once for a fresh build, and is current again after the next fill.
TEST_F(BindingsTest, AStalePageStoresNothingAndAsksOnceForAFreshBuild) {
  bool current = true;
  int rebuilds = 0;
  table->setPageCheck([&current](const PageScope&) { return current; }, [&rebuilds] { ++rebuilds; });
  project.GeneralSettings[gs::Check1On] = 1;
  project.GeneralSettings[gs::DeviceNumber] = 7;
  project.GroupTexts[8] = QStringLiteral("\"quoted\"");
  table->fill(3);
  activate(frame);
  auto* list = w<QComboBox>("Combo_Com2Function");
  list->setFocus(Qt::TabFocusReason);
  auto* text = w<QLineEdit>("T_generelBeskriv");
  text->setFocus(Qt::TabFocusReason);
  project.Modified = false;
  const Project before = project;

  current = false;
  struct Action {
    const char* what;
    std::function<void()> act;
  };
  const Action actions[] = {
      {"a click on a check box", [this] { clickBox(w<QCheckBox>("Chk_B1_reset")); }},
      {"a click on an option", [this] { clickBox(w<QRadioButton>("O_b")); }},
      {"a digit in a number box", [this] { QTest::keyClick(w<QLineEdit>("T_DeviceNo"), Qt::Key_3); }},
      {"a digit in a channel record box", [this] { QTest::keyClick(w<QLineEdit>("T_Hour"), Qt::Key_1); }},
      {"a letter in a channel box", [this] { QTest::keyClick(w<QLineEdit>("T_Disable"), Qt::Key_C); }},
      {"typing into a free text", [text] { QTest::keyClicks(text, QStringLiteral("x")); }},
      {"leaving the free text", [this] { w<QCheckBox>("Check1")->setFocus(Qt::TabFocusReason); }},
      {"the wheel over a list of the user",
       [list] {
         list->setFocus(Qt::TabFocusReason);
         QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(list, &wheel);
       }},
      {"a list entry chosen", [list] { emit list->activated(2); }},
  };
  for (const Action& a : actions) {
    a.act();
    EXPECT_EQ(project.GeneralSettings, before.GeneralSettings) << a.what;
    EXPECT_EQ(project.ChannelParams[3], before.ChannelParams[3]) << a.what;
    EXPECT_EQ(project.GroupTexts[8], before.GroupTexts[8]) << a.what;
    EXPECT_FALSE(project.Modified) << a.what;
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(rebuilds, 1);

  current = true;
  table->fill(3);
  clickBox(w<QCheckBox>("Chk_B1_reset"));
  EXPECT_EQ(project.GeneralSettings[gs::B1Reset], 1);
  EXPECT_TRUE(project.Modified);
}

TEST_F(BindingsTest, NumberBoxesKeepTheirLimitsAndMarkTheProject) {
  project.GeneralSettings[gs::Check1On] = 1;
  project.GeneralSettings[gs::DeviceNumber] = 7;
  table->fill(0);
  activate(frame);
  auto* box = w<QLineEdit>("T_DeviceNo");
  box->setFocus();
  project.Modified = false;
  QTest::keyClick(box, Qt::Key_4);
  EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 4);
  QTest::keyClick(box, Qt::Key_0);
  EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 1) << "40 > 32: the 0 alone, raised to 1";
  EXPECT_EQ(box->text(), QStringLiteral("01"));
  EXPECT_TRUE(project.Modified);
  // The digits go on from the 0 typed, not from the 1 stored: "03" is 3.
  QTest::keyClick(box, Qt::Key_3, Qt::KeypadModifier);
  EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 3);
  QTest::keyClick(box, Qt::Key_1);
  EXPECT_EQ(project.GeneralSettings[gs::DeviceNumber], 31);
  QTest::keyClicks(box, QStringLiteral("x"));
  EXPECT_EQ(box->text(), QStringLiteral("31"));

  // The rule follows a stored change of another control.
  clickBox(w<QCheckBox>("Check1"));
  EXPECT_FALSE(box->isEnabled());
}

// The page's handlers act on the channel it was built for.
TEST_F(BindingsTest, ChannelBoxesStoreIntoTheChannelThePageWasBuiltFor) {
  project.ChannelParams[3][5] = NoChannel;
  project.ChannelParams[3][4] = 0x12;
  table->fill(3);
  project.CurChannel = 9;
  activate(frame);
  auto* disable = w<QLineEdit>("T_Disable");
  disable->setFocus();
  QTest::keyClick(disable, Qt::Key_X, Qt::ShiftModifier);
  EXPECT_EQ(project.ChannelParams[3][5], 128);
  EXPECT_EQ(disable->text(), QStringLiteral("X1"));
  QTest::keyClick(disable, Qt::Key_3);
  EXPECT_EQ(project.ChannelParams[3][5], 130);
  EXPECT_EQ(project.ChannelParams[9][5], 0);

  auto* hour = w<QLineEdit>("T_Hour");
  hour->setFocus();
  QTest::keyClick(hour, Qt::Key_2);
  QTest::keyClick(hour, Qt::Key_5);
  EXPECT_EQ(project.ChannelParams[3][4], 0x05);
  EXPECT_EQ(hour->text(), QStringLiteral("05"));
}

TEST_F(BindingsTest, FreeTextStoresEachEditAndLosesItsQuotesOnLeaving) {
  table->fill(0);
  activate(frame);
  auto* text = w<QLineEdit>("T_generelBeskriv");
  text->setFocus();
  text->selectAll();
  project.Modified = false;
  QTest::keyClicks(text, QStringLiteral("A\"b"));
  EXPECT_EQ(project.GroupTexts[8], QStringLiteral("A\"b"));
  EXPECT_TRUE(project.Modified);
  w<QCheckBox>("Check1")->setFocus();
  EXPECT_EQ(project.GroupTexts[8], QStringLiteral("A'b"));
  EXPECT_EQ(text->text(), QStringLiteral("A'b"));

  // A stored text with quotes (read from the controller) loses them too, and
  // that change marks the project.
  project.GroupTexts[8] = QStringLiteral("\"x\"");
  table->fill(0);
  project.Modified = false;
  text->setFocus();
  w<QCheckBox>("Check1")->setFocus();
  EXPECT_EQ(project.GroupTexts[8], QStringLiteral("'x'"));
  EXPECT_TRUE(project.Modified);
}

TEST_F(BindingsTest, EnterFollowsItsTableAndPassesOverControlsThatCannotTakeTheFocus) {
  project.GeneralSettings[gs::Check1On] = 1;
  table->fill(3);
  activate(frame);
  auto* number = w<QLineEdit>("T_DeviceNo");
  number->setFocus();
  QTest::keyClick(number, Qt::Key_Return);
  EXPECT_TRUE(w<QLineEdit>("T_Hour")->hasFocus());
  QTest::keyClick(w<QLineEdit>("T_Hour"), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(w<QLineEdit>("T_Disable")->hasFocus());

  // On channel 7 the condition leads past the channel box.
  table->fill(7);
  w<QLineEdit>("T_Hour")->setFocus();
  QTest::keyClick(w<QLineEdit>("T_Hour"), Qt::Key_Return);
  EXPECT_TRUE(w<QLineEdit>("T_generelBeskriv")->hasFocus());

  // A disabled target is passed over along its own row.
  table->fill(3);
  w<QLineEdit>("T_Disable")->setEnabled(false);
  w<QLineEdit>("T_Hour")->setFocus();
  QTest::keyClick(w<QLineEdit>("T_Hour"), Qt::Key_Return);
  EXPECT_TRUE(w<QLineEdit>("T_generelBeskriv")->hasFocus());
}

// The text-table stores reach their own table's entry; an entry outside the
// table (a bad index in a page table) reads empty and writes nothing.
TEST(TextTableStores, ReachTheirEntryAndIgnoreOneOutsideTheTable) {
  Project project;
  ProjectEditor editor(project);
  struct Case {
    const char* what;
    TextStore store;
    QString* entry;  // nullptr: outside the table
  };
  const Case cases[] = {
      {"general 0", generalText(0), &project.GeneralTexts[0]},
      {"general 16", generalText(16), &project.GeneralTexts[16]},
      {"general 17", generalText(17), nullptr},
      {"general -1", generalText(-1), nullptr},
      {"group 8", groupText(8), &project.GroupTexts[8]},
      {"group 9", groupText(9), nullptr},
      {"group -1", groupText(-1), nullptr},
  };
  for (const Case& c : cases) {
    const Project before = project;
    c.store.write(editor, 0, QStringLiteral("new text"));
    if (c.entry != nullptr) {
      EXPECT_EQ(*c.entry, QStringLiteral("new text")) << c.what;
      EXPECT_EQ(c.store.read(project, 0), QStringLiteral("new text")) << c.what;
      *c.entry = QString();
    } else {
      EXPECT_EQ(c.store.read(project, 0), QString()) << c.what;
      EXPECT_TRUE(project.GeneralTexts == before.GeneralTexts && project.GroupTexts == before.GroupTexts)
          << c.what;
    }
  }
}

// The channel stores reach the channel's own record and description lines;
// the tables' spare row 128 and NoChannel are no channel: they read as
// nothing and keep nothing.
TEST(ChannelStores, ReachOnlyAChannel) {
  auto project = std::make_unique<Project>();
  ProjectEditor editor(*project);
  const ByteStore element = channelElement(5);
  const TextStore line1 = channelDescription(0);
  const TextStore line2 = channelDescription(1);
  for (const int ch : {0, 127, 128, int{NoChannel}, -1}) {
    element.write(editor, ch, 77);
    line1.write(editor, ch, QStringLiteral("one"));
    line2.write(editor, ch, QStringLiteral("two"));
    const bool channel = ch >= 0 && ch <= 127;
    EXPECT_EQ(element.read(*project, ch), channel ? 77 : 0) << ch;
    EXPECT_EQ(line1.read(*project, ch), channel ? QStringLiteral("one") : QString()) << ch;
    EXPECT_EQ(line2.read(*project, ch), channel ? QStringLiteral("two") : QString()) << ch;
  }
  EXPECT_EQ(project->ChannelParams[128][5], 0);
  EXPECT_TRUE(project->ChannelDescription[128].isEmpty());
}

}  // namespace
}  // namespace hvx::test
