#pragma once

#include "context/AppContext.h"
#include "widgets/KeyEntryBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class QWidget;

namespace hvx {

class BindingTable;
template <class W>
struct RowOf;

// The kind of a keyed box that stores no byte of its own: the page shows
// its text and takes its keys (Row::keyBox). Its control is a KeyEntryBox,
// like the number, BCD and channel-reference rows, but the setters of a
// byte row (limits, user values, changes) do not apply to it, so its row
// is a RowOf<PageKeyBox> and those setters do not compile on it.
struct PageKeyBox;

// The kind of a row that brings its own widget W (Row::custom): the
// table neither stores nor shows anything of it, so none of the setters
// of the kinds whose widgets the table makes apply to it, whatever W is.
template <class W>
struct CustomControl;

// The widget a row's kind makes: the kind itself, but for the two above.
template <class W>
struct WidgetOfRow {
  using type = W;
};
template <>
struct WidgetOfRow<PageKeyBox> {
  using type = KeyEntryBox;
};
template <class W>
struct WidgetOfRow<CustomControl<W>> {
  using type = W;
};
template <class W>
using WidgetOfRow_t = typename WidgetOfRow<W>::type;

// A control of a binding table, reached through its row rather than its
// object name: what Enter rows, rules, handlers and panels hold, so that a
// control that does not exist is a compile error instead of a lookup that
// silently finds nothing. The object name stays (help, tags and tests use
// it). Empty until the table's add() gives it; widget() is null until the
// table made the controls.
class ControlRef {
 public:
  ControlRef() = default;

  QWidget* widget() const;
  // The control's object name.
  const QString& name() const;
  bool isNull() const { return table_ == nullptr; }
  friend bool operator==(const ControlRef&, const ControlRef&) = default;

 protected:
  ControlRef(const BindingTable* table, int row) : table_(table), row_(row) {}

 private:
  friend class BindingTable;
  const BindingTable* table_ = nullptr;
  int row_ = -1;
};

// A control with the widget type its row makes: Control<QCheckBox> for a
// Row::check, Control<KeyEntryBox> for the keyed boxes (a page's own keyed
// box included), Control<W> for a custom row of W, and so on.
template <class W>
class Control : public ControlRef {
 public:
  Control() = default;
  // The row's kind makes a W; null before the table made it, and while it
  // is being destroyed (when it is a W no more).
  W* widget() const { return qobject_cast<W*>(ControlRef::widget()); }
  W* operator->() const { return widget(); }

 private:
  friend class BindingTable;
  Control(const BindingTable* table, int row) : ControlRef(table, row) {}
};

// What a row's callbacks see: the program, the table, and the channel the
// page was built for (its handlers act on that channel even when CurChannel
// has moved on since).
struct PageScope {
  AppContext& ctx;
  BindingTable& table;
  int channel;

  // The tables as they are; every store goes through editor().
  const Project& project() const { return ctx.project; }
  ProjectEditor& editor() const { return ctx.editor; }
  const QString& text(int index) const { return ctx.program.text(index); }
};

// Where a row's byte lives: a byte of GeneralSettings, an element of the
// page's channel record, or anything else a page names by two functions.
struct ByteStore {
  std::function<int(const Project&, int channel)> read;
  std::function<void(ProjectEditor&, int channel, int value)> write;
  explicit operator bool() const { return read && write; }
};
ByteStore generalByte(int byte);
// ChannelParams[channel][element] of the channel the page was built for.
ByteStore channelElement(int element);

// Where a free text lives.
struct TextStore {
  std::function<QString(const Project&, int channel)> read;
  std::function<void(ProjectEditor&, int channel, const QString& text)> write;
  explicit operator bool() const { return read && write; }
};
TextStore generalText(int entry);  // GeneralTexts[entry]
TextStore groupText(int entry);    // GroupTexts[entry] (8: the project description)
TextStore smsIdText();             // SmsIdText
TextStore channelDescription(
    int line);  // ChannelDescription (0) or ChannelDescription2 (1) of the page's channel

// One entry of a list: a language text (text >= 0) or a literal, and the
// value the row's byte takes for it.
struct ListItem {
  int text = -1;
  QString literal;
  int value = 0;
};

using Rule = std::function<bool(const PageScope&)>;

enum class RowKind {
  Frame,       // a frame inside the page: a QGroupBox, its title the caption (none: no title)
  Label,       // QLabel
  Button,      // QPushButton; `clicked` runs
  CheckByte,   // QCheckBox on a byte (or one bit of it)
  OptionByte,  // QRadioButton of a group: the byte takes `value`
  ListByte,    // non-editable QComboBox on a byte
  NumberByte,  // KeyEntryBox: decimal digits with limits and mask
  BcdByte,     // KeyEntryBox: two packed-BCD digits with limits
  ChannelRef,  // KeyEntryBox: a channel reference in element `element` of the page's channel
  FreeText,    // QLineEdit: every edit stores
  KeyBox,      // KeyEntryBox with the page's own key handler and display
  Custom,      // any widget: the row brings create, fill and bind
};

// The parts of a row that only some kinds use. A row holds the part of its
// kind (Row::part): a field another kind would ignore has no place on it.

// Buttons.
struct ButtonPart {
  std::function<void(PageScope&)> clicked;
};

// The keyed boxes: the page's own key handler (true = used) and the text
// shown at each fill. A KeyBox row is this part alone; the number, BCD and
// channel-reference rows carry it in their byte part and call onKey for the
// keys they do not handle themselves.
struct KeyPart {
  std::function<bool(PageScope&, KeyEntryBox& box, int keyCode, int shiftMask)> onKey;
  std::function<QString(const PageScope&)> display;
};

// Rows on a byte: checks, options, lists, numbers, BCD and channel references.
struct BytePart {
  ByteStore store;
  int bit = 0;     // CheckByte: the bit the box shows (0: the byte is 0 or 1)
  int value = 0;   // OptionByte: the byte's value for this option
  QString group;   // OptionByte: options of one group exclude each other
  int minVal = 0;  // NumberByte, BcdByte
  int maxVal = 255;
  QString mask = QStringLiteral("0");  // NumberByte: "00" shows at least two digits
  int valueBits = 0xFF;                // NumberByte: the bits the number takes; the others are carried
  std::function<std::vector<ListItem>(const PageScope&)> items;  // ListByte
  int element = 0;                                               // ChannelRef: the element of the page's channel
  bool specialGroups = false;  // ChannelRef: X, Y, Z, W, Q, R, T, U, S, V (Object_DisableChannelInput)
  // After a user change stored a different value: the handler's further effects.
  std::function<void(PageScope&, int oldValue, int newValue)> changed;
  // Replaces the default store: the row's own handler decides (asks,
  // reserves channels, ...). It gets the value the user chose.
  std::function<void(PageScope&, int newValue)> onUser;
  KeyPart keyed;  // NumberByte, BcdByte, ChannelRef
};

// Free texts: every edit stores.
struct TextPart {
  TextStore store;
  int maxLength = 0;  // 0: no limit
  bool stripQuotesOnLeave = false;
  // After any edit (old and new value 0): the handler's further effects.
  std::function<void(PageScope&, int oldValue, int newValue)> changed;
};

// Any widget: the row brings its making, filling and binding.
struct CustomPart {
  std::function<QWidget*(PageScope&, QWidget* parent)> create;
  std::function<void(PageScope&, QWidget& control)> fill;
  std::function<void(PageScope&, QWidget& control)> bind;
};

// Frames and labels have no part of their own.
using RowPart = std::variant<std::monostate, ButtonPart, BytePart, TextPart, KeyPart, CustomPart>;

// One control of a page. Declare rows with the factories below and the
// chainable setters, e.g.
//   table.add(Row::check("Chk_B1_reset", kTextB1ResetsCounters, generalByte(gs::B1Reset))
//                 .at(240, 3000, 4400, 300).tagged("B1Reset", 1402));
// The fields every kind has are open; the part of the row's kind is set by
// its factory and the setters RowOf<W> offers for that kind, and read
// through the accessors (null for a row of another kind).
struct Row {
  RowKind kind = RowKind::Label;
  QString name;      // objectName, unique in the table
  ControlRef parent;  // a frame (Frame or Custom row) of this table; empty: the page frame
  QRect geometry;    // twips, inside the parent
  int caption = -1;  // language text of the caption (frame title, label, check, option, button)
  std::function<QString(const PageScope&)> captionText;  // a caption built at each fill
  QString tag;
  int helpId = 0;
  int tooltip = -1;  // language text

  // Rules, evaluated at each fill and after each stored change.
  Rule enabled;
  Rule visible;

  // Any control: when it loses the focus (the window's deactivation included).
  std::function<void(PageScope&, QWidget& control)> onLeave;

  const ButtonPart* buttonPart() const { return std::get_if<ButtonPart>(&part_); }
  const BytePart* bytePart() const { return std::get_if<BytePart>(&part_); }
  const TextPart* textPart() const { return std::get_if<TextPart>(&part_); }
  const CustomPart* customPart() const { return std::get_if<CustomPart>(&part_); }
  // A KeyBox's part, or the keyed part of a number, BCD or channel-reference row.
  const KeyPart* keyPart() const;

  // Factories. Each gives the row with the widget type it makes, which
  // BindingTable::add hands back as the control's typed handle.
  static RowOf<QGroupBox> frame(QString name, int caption = -1);
  static RowOf<QLabel> label(QString name, int caption);
  static RowOf<QPushButton> button(QString name, int caption, std::function<void(PageScope&)> onClick);
  static RowOf<QCheckBox> check(QString name, int caption, ByteStore store, int bit = 0);
  static RowOf<QRadioButton> option(QString name, int caption, ByteStore store, QString group, int value);
  static RowOf<QComboBox> list(QString name, ByteStore store,
                               std::function<std::vector<ListItem>(const PageScope&)> items);
  static RowOf<KeyEntryBox> number(QString name, ByteStore store, int minVal, int maxVal,
                                   QString mask = QStringLiteral("0"));
  static RowOf<KeyEntryBox> bcd(QString name, ByteStore store, int minVal, int maxVal);
  static RowOf<KeyEntryBox> channelRef(QString name, int element, bool specialGroups = false);
  static RowOf<QLineEdit> freeText(QString name, TextStore store, int maxLength = 0);
  static RowOf<PageKeyBox> keyBox(QString name, std::function<QString(const PageScope&)> display,
                                  std::function<bool(PageScope&, KeyEntryBox&, int, int)> onKey);
  // A widget of type W that `create` makes (W*); fill and bind get it as W&.
  template <class W = QWidget, class Create>
  static RowOf<CustomControl<W>> custom(QString name, Create create,
                         std::type_identity_t<std::function<void(PageScope&, W&)>> fill,
                         std::type_identity_t<std::function<void(PageScope&, W&)>> bind = {});

  // Chainable setters of every kind; RowOf<W> repeats them to keep its type.
  Row& at(int left, int top, int width, int height);
  Row& in(ControlRef frameRow);
  Row& tagged(QString controlTag, int help);
  Row& tip(int textNumber);
  Row& enabledIf(Rule rule);
  Row& visibleIf(Rule rule);
  Row& leave(std::function<void(PageScope&, QWidget&)> handler);

 protected:
  // The setters of some kinds only: RowOf<W> offers each where W is a
  // kind that uses it (a widget type the table makes, PageKeyBox), so that
  // setting one on a row that would ignore it does not compile.
  Row& onChanged(std::function<void(PageScope&, int, int)> handler);
  Row& onUserValue(std::function<void(PageScope&, int)> handler);
  Row& keys(std::function<bool(PageScope&, KeyEntryBox&, int, int)> handler);
  Row& limitBits(int bits);
  Row& stripQuotes();  // FreeText: quotes become apostrophes when the box is left
  Row& withCaption(std::function<QString(const PageScope&)> build);
  Row& shows(std::function<QString(const PageScope&)> build);  // the `display` of a keyed box

  template <class Part>
  Part& make(Part part) {
    return part_.emplace<Part>(std::move(part));
  }
  // The part of the row's kind, for the setters; a setter of a kind that does
  // not use it is a programming error.
  BytePart& bytes();
  TextPart& texts();
  KeyPart& keyed();

 private:
  RowPart part_;
};

// Which widget types the kind-specific setters take.
template <class W, class... Ws>
concept OneOf = (std::is_same_v<W, Ws> || ...);
// The keyed boxes: numbers, BCD, channel references and a page's own keyed box.
template <class W>
concept KeyedRow = OneOf<W, KeyEntryBox, PageKeyBox>;
// The keyed boxes on a byte: numbers, BCD and channel references.
template <class W>
concept KeyedByteRow = std::is_same_v<W, KeyEntryBox>;
// Rows that store a byte (a check, an option, a list, a keyed box).
template <class W>
concept ByteRow = OneOf<W, QCheckBox, QRadioButton, QComboBox, KeyEntryBox>;
// Rows whose user changes run `changed`: the byte rows and the free texts.
template <class W>
concept ChangingRow = ByteRow<W> || std::is_same_v<W, QLineEdit>;
// Rows that show a caption.
template <class W>
concept CaptionedRow = OneOf<W, QGroupBox, QLabel, QPushButton, QCheckBox, QRadioButton>;

// A row that knows the widget type its kind makes.
template <class W>
struct RowOf : Row {
  RowOf& at(int left, int top, int width, int height) { return self(Row::at(left, top, width, height)); }
  RowOf& in(ControlRef frameRow) { return self(Row::in(std::move(frameRow))); }
  RowOf& tagged(QString controlTag, int help) { return self(Row::tagged(std::move(controlTag), help)); }
  RowOf& tip(int textNumber) { return self(Row::tip(textNumber)); }
  RowOf& enabledIf(Rule rule) { return self(Row::enabledIf(std::move(rule))); }
  RowOf& visibleIf(Rule rule) { return self(Row::visibleIf(std::move(rule))); }
  RowOf& leave(std::function<void(PageScope&, QWidget&)> handler) {
    return self(Row::leave(std::move(handler)));
  }
  RowOf& onChanged(std::function<void(PageScope&, int, int)> handler) requires ChangingRow<W> {
    return self(Row::onChanged(std::move(handler)));
  }
  RowOf& onUserValue(std::function<void(PageScope&, int)> handler) requires ByteRow<W> {
    return self(Row::onUserValue(std::move(handler)));
  }
  RowOf& keys(std::function<bool(PageScope&, KeyEntryBox&, int, int)> handler) requires KeyedRow<W> {
    return self(Row::keys(std::move(handler)));
  }
  RowOf& limitBits(int bits) requires KeyedByteRow<W> { return self(Row::limitBits(bits)); }
  RowOf& stripQuotes() requires std::is_same_v<W, QLineEdit> { return self(Row::stripQuotes()); }
  RowOf& withCaption(std::function<QString(const PageScope&)> build) requires CaptionedRow<W> {
    return self(Row::withCaption(std::move(build)));
  }
  RowOf& shows(std::function<QString(const PageScope&)> build) requires KeyedRow<W> {
    return self(Row::shows(std::move(build)));
  }

 private:
  RowOf& self(Row&) { return *this; }
};

template <class W, class Create>
RowOf<CustomControl<W>> Row::custom(QString name, Create create,
                                    std::type_identity_t<std::function<void(PageScope&, W&)>> fill,
                                    std::type_identity_t<std::function<void(PageScope&, W&)>> bind) {
  static_assert(std::is_convertible_v<std::invoke_result_t<Create&, PageScope&, QWidget*>, W*>,
                "a custom row's create makes the row's widget type");
  RowOf<CustomControl<W>> row;
  row.kind = RowKind::Custom;
  row.name = std::move(name);
  CustomPart part;
  part.create = [make = std::move(create)](PageScope& s, QWidget* parent) -> QWidget* {
    return static_cast<W*>(make(s, parent));
  };
  if (fill) {
    part.fill = [fill = std::move(fill)](PageScope& s, QWidget& control) { fill(s, static_cast<W&>(control)); };
  }
  if (bind) {
    part.bind = [bind = std::move(bind)](PageScope& s, QWidget& control) { bind(s, static_cast<W&>(control)); };
  }
  row.make(std::move(part));
  return row;
}

// The Enter key's way through a page: from `from`, when `condition` holds (or
// is empty), the focus goes to `to`. A hidden or disabled target is passed
// over along its own Enter row.
struct EnterRow {
  int from = -1;  // rows of the table
  int to = -1;
  Rule condition;
};

// The controls of one page, declared as rows. create() makes them once (in
// the page frame, with object names, Tags, help numbers and geometry) and
// connects their user signals to the stores; fill() shows the tables with
// every signal blocked, so a build stores nothing and never sets Modified.
// A user's change stores, sets Modified as the row's kind says, runs the
// row's `changed`, and re-evaluates the enabled and visible rules.
class BindingTable : public QObject {
  Q_OBJECT

 public:
  BindingTable(AppContext& ctx, QWidget* frame);

  // Adds a row; its control is reached through the handle returned.
  template <class W>
  Control<WidgetOfRow_t<W>> add(RowOf<W> row) {
    return Control<WidgetOfRow_t<W>>(this, addRow(std::move(row)));
  }
  // The Enter key moves from `from` to `to` (both controls of this table).
  void addEnter(const ControlRef& from, const ControlRef& to, Rule condition = {});

  // Makes the controls; once, after all rows are added. Tab then takes them
  // in the order settings/TabOrder.h gives the frames the table holds.
  void create();
  // Shows the tables in the controls for `channel` (the controller pages pass
  // CurChannel or -1): captions and tooltips in the current language, values,
  // list entries, rules.
  void fill(int channel = -1);
  // Re-evaluates every enabled and visible rule.
  void refreshRules();

  // A control by its object name: for the tab order's table of names and
  // for tests that find a control the way help and tags do. Page code
  // holds the handles add() gave.
  QWidget* widget(const QString& name) const;
  template <class W>
  W* get(const QString& name) const {
    return qobject_cast<W*>(widget(name));
  }
  QWidget* widget(const ControlRef& control) const;
  const std::vector<Row>& rows() const { return rows_; }
  // The row of a control of this table; null for an empty or foreign handle.
  const Row* row(const ControlRef& control) const;
  QWidget* frame() const { return frame_; }
  int channel() const { return channel_; }
  AppContext& ctx() const { return ctx_; }
  PageScope scope() { return PageScope{ctx_, *this, channel_}; }

  // Moves the focus along the Enter rows from the control `from`; false when
  // no row leads anywhere that can take the focus.
  bool focusNext(const ControlRef& from);

  // The page's own test that it still shows the record it was filled for:
  // a channel page shows the family of its channel's type, and another
  // window may have retyped that channel since. While the test fails no
  // handler of the table runs: a click, key or wheel on any control of the
  // table is dropped, a store or a leave handler does nothing, and
  // `whenStale` is asked to build the page afresh. Empty: always current.
  void setPageCheck(Rule current, std::function<void()> whenStale);
  // Whether the page still shows what it was filled for; when not, asks for
  // the fresh build (once until the next fill).
  bool pageCurrent();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int addRow(Row row);
  // The row of a handle of this table; -1 for an empty or foreign one.
  int rowIndex(const ControlRef& control) const;
  bool focusNextFrom(int row);
  QWidget* makeControl(Row& row, QWidget* parent);
  void bindControl(const Row& row, QWidget* control);
  void fillControl(const Row& row, QWidget* control);
  void bindKeyBox(const Row& row, KeyEntryBox* box);
  bool handleKey(const Row& row, KeyEntryBox& box, int keyCode, int shiftMask);
  void storeByte(const Row& row, int newValue);
  const Row* rowOf(const QObject* control) const;
  // The table's own frame is `name`, or it has a control of that name.
  bool holdsFrame(const QString& name) const;
  void chainTabOrder();
  QWidget* parentOf(const Row& row) const;

  AppContext& ctx_;
  QPointer<QWidget> frame_;
  std::vector<Row> rows_;
  std::vector<EnterRow> enter_;
  std::vector<QPointer<QWidget>> controls_;  // by row, once created
  std::map<QString, QPointer<QWidget>> widgets_;
  std::map<QString, QObject*> groups_;  // QButtonGroup per option group
  int channel_ = -1;
  // The fill under way shows the channel the page showed before: a text
  // box that still shows its stored text keeps its undo history.
  bool sameChannel_ = false;
  bool created_ = false;
  Rule pageCurrent_;
  std::function<void()> whenStale_;
  bool staleReported_ = false;
};

}  // namespace hvx
