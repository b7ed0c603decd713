/*
 * Binds settings-page controls to project data through a table of rows. Row factories build a row
 * with its kind, name and part (store, handlers, limits), and chained setters refine it; addRow
 * collects rows, then create makes one widget per row, names and places it, connects its signals
 * and chains the tab order. fill reads the project for a channel into every control with signals
 * blocked, then refreshRules re-evaluates the enabled and visible rules. User input goes through
 * storeByte, handleKey or the text handler, which write through the editor, call the row's change
 * handler and refresh the rules, each first asking pageCurrent whether the page still shows its
 * record. The event filter guards stale input, tracks user focus, moves on Enter and runs leaving
 * actions.
 */
#include "settings/Bindings.h"

#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "settings/TabOrder.h"
#include "widgets/EntryValidators.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"
#include "widgets/TextRefill.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <utility>
#include <variant>

namespace hvx {
namespace {

constexpr const char* kRowProperty = "bindingRow";

// These are the kinds makeControl builds as a KeyEntryBox; their keys go through handleKey and
// their leaving through the box's focusLeft signal instead of the event filter.
bool isKeyed(RowKind kind) {
  return kind == RowKind::NumberByte || kind == RowKind::BcdByte || kind == RowKind::ChannelRef ||
         kind == RowKind::KeyBox;
}

// A list whose popup the user opened is still his list when the popup
// closes, though the focus went round it: to the popup and back, and on a
// desktop through the window's deactivation and activation as the popup
// takes the keyboard and gives it back. Any other leaving ends the user's
// choice: a click or Tab elsewhere, the program, the window left for another.
constexpr const char* kPopupVisitProperty = "hvxPopupVisit";

// Called on every focus-out of a row control. Leaving into the popup (popup reason, or the list's
// view already showing) only marks the visit; a window deactivation during a marked visit keeps
// the user's mark; any other leaving clears it. The event filter clears the visit flag on the next
// focus-in.
void keepUserFocusThroughPopup(QWidget* control, Qt::FocusReason reason) {
  auto* list = qobject_cast<QComboBox*>(control);
  const bool listOpen = list != nullptr && list->view() != nullptr && list->view()->isVisible();
  if (reason == Qt::PopupFocusReason || listOpen) {
    control->setProperty(kPopupVisitProperty, true);
  } else if (reason != Qt::ActiveWindowFocusReason || !control->property(kPopupVisitProperty).toBool()) {
    markUserFocus(control, false);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Stores
// ---------------------------------------------------------------------------

ByteStore generalByte(int byte) {
  // A default Project is built only to read the array size; a byte outside it reads as 0, while
  // the writer hands the byte to the editor as it is.
  const bool valid = byte >= 0 && byte < static_cast<int>(Project{}.GeneralSettings.size());
  return ByteStore{[byte, valid](const Project& p, int) { return valid ? int{p.GeneralSettings[byte]} : 0; },
                   [byte](ProjectEditor& e, int, int value) { e.setGeneralSetting(byte, value); }};
}

// An invalid element or a channel number isChannel rejects reads as 0.
ByteStore channelElement(int element) {
  const bool valid = element >= 0 && element < kRecordElements;
  return ByteStore{
      [element, valid](const Project& p, int ch) {
        return valid && isChannel(ch) ? int{p.ChannelParams[ch][element]} : 0;
      },
      [element](ProjectEditor& e, int ch, int value) { e.setChannelElement(ch, element, value); }};
}

TextStore generalText(int entry) {
  // An entry outside GeneralTexts reads as an empty text.
  const bool valid = entry >= 0 && entry < static_cast<int>(Project{}.GeneralTexts.size());
  return TextStore{
      [entry, valid](const Project& p, int) { return valid ? p.GeneralTexts[entry] : QString(); },
      [entry](ProjectEditor& e, int, const QString& t) { e.setGeneralText(entry, t); }};
}

TextStore groupText(int entry) {
  // An entry outside GroupTexts reads as an empty text.
  const bool valid = entry >= 0 && entry < static_cast<int>(Project{}.GroupTexts.size());
  return TextStore{[entry, valid](const Project& p, int) { return valid ? p.GroupTexts[entry] : QString(); },
                   [entry](ProjectEditor& e, int, const QString& t) { e.setGroupText(entry, t); }};
}

TextStore smsIdText() {
  return TextStore{[](const Project& p, int) { return p.SmsIdText; },
                   [](ProjectEditor& e, int, const QString& t) { e.setSmsIdText(t); }};
}

TextStore channelDescription(int line) {
  return TextStore{
      [line](const Project& p, int ch) {
        if (line == 0 && isChannel(ch)) {
          return p.ChannelDescription[ch];
        }
        return line == 1 && isChannel(ch) ? p.ChannelDescription2[ch] : QString();
      },
      [line](ProjectEditor& e, int ch, const QString& t) { e.setChannelDescription(ch, line, t); }};
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

namespace {
// Sets only kind and name; each factory below adds its caption and part.
template <class W>
RowOf<W> makeRow(RowKind kind, QString name) {
  RowOf<W> row;
  row.kind = kind;
  row.name = std::move(name);
  return row;
}
}  // namespace

RowOf<QGroupBox> Row::frame(QString name, int caption) {
  auto row = makeRow<QGroupBox>(RowKind::Frame, std::move(name));
  row.caption = caption;
  return row;
}

RowOf<QLabel> Row::label(QString name, int caption) {
  auto row = makeRow<QLabel>(RowKind::Label, std::move(name));
  row.caption = caption;
  return row;
}

RowOf<QPushButton> Row::button(QString name, int caption, std::function<void(PageScope&)> onClick) {
  auto row = makeRow<QPushButton>(RowKind::Button, std::move(name));
  row.caption = caption;
  row.make(ButtonPart{std::move(onClick)});
  return row;
}

// With bit 0 the whole byte is the check's value (1 or 0); a nonzero bit makes the check one flag
// of the byte, as the click handler shows.
RowOf<QCheckBox> Row::check(QString name, int caption, ByteStore store, int bit) {
  auto row = makeRow<QCheckBox>(RowKind::CheckByte, std::move(name));
  row.caption = caption;
  BytePart& part = row.make(BytePart{});
  part.store = std::move(store);
  part.bit = bit;
  return row;
}

// Options with the same group name share one button group; value is what this option stores when
// chosen and what fill compares to check it.
RowOf<QRadioButton> Row::option(QString name, int caption, ByteStore store, QString group, int value) {
  auto row = makeRow<QRadioButton>(RowKind::OptionByte, std::move(name));
  row.caption = caption;
  BytePart& part = row.make(BytePart{});
  part.store = std::move(store);
  part.group = std::move(group);
  part.value = value;
  return row;
}

// items is called again on every fill, so a list's entries can depend on the page's current state.
RowOf<QComboBox> Row::list(QString name, ByteStore store,
                           std::function<std::vector<ListItem>(const PageScope&)> items) {
  auto row = makeRow<QComboBox>(RowKind::ListByte, std::move(name));
  BytePart& part = row.make(BytePart{});
  part.store = std::move(store);
  part.items = std::move(items);
  return row;
}

// The mask goes to Object_NumInDec when a digit is typed and to formatMask when the value is
// shown.
RowOf<KeyEntryBox> Row::number(QString name, ByteStore store, int minVal, int maxVal, QString mask) {
  auto row = makeRow<KeyEntryBox>(RowKind::NumberByte, std::move(name));
  BytePart& part = row.make(BytePart{});
  part.store = std::move(store);
  part.minVal = minVal;
  part.maxVal = maxVal;
  part.mask = std::move(mask);
  return row;
}

RowOf<KeyEntryBox> Row::bcd(QString name, ByteStore store, int minVal, int maxVal) {
  auto row = makeRow<KeyEntryBox>(RowKind::BcdByte, std::move(name));
  BytePart& part = row.make(BytePart{});
  part.store = std::move(store);
  part.minVal = minVal;
  part.maxVal = maxVal;
  return row;
}

// The store is always the channel element, read and written for the page's channel.
RowOf<KeyEntryBox> Row::channelRef(QString name, int element, bool specialGroups) {
  auto row = makeRow<KeyEntryBox>(RowKind::ChannelRef, std::move(name));
  BytePart& part = row.make(BytePart{});
  part.element = element;
  part.specialGroups = specialGroups;
  part.store = channelElement(element);
  return row;
}

// A maxLength of 0 or less leaves the edit unlimited (see makeControl).
RowOf<QLineEdit> Row::freeText(QString name, TextStore store, int maxLength) {
  auto row = makeRow<QLineEdit>(RowKind::FreeText, std::move(name));
  TextPart& part = row.make(TextPart{});
  part.store = std::move(store);
  part.maxLength = maxLength;
  return row;
}

RowOf<PageKeyBox> Row::keyBox(QString name, std::function<QString(const PageScope&)> display,
                              std::function<bool(PageScope&, KeyEntryBox&, int, int)> onKey) {
  auto row = makeRow<PageKeyBox>(RowKind::KeyBox, std::move(name));
  row.make(KeyPart{std::move(onKey), std::move(display)});
  return row;
}

// The values are twips, converted when create places the control; a row that never calls at keeps
// a null rectangle and is not placed.
Row& Row::at(int left, int top, int width, int height) {
  geometry = QRect(left, top, width, height);
  return *this;
}
// The frame row must already be in the table when this row is added, which addRow asserts.
Row& Row::in(ControlRef frameRow) {
  parent = std::move(frameRow);
  return *this;
}
Row& Row::tagged(QString controlTag, int help) {
  tag = std::move(controlTag);
  helpId = help;
  return *this;
}
Row& Row::tip(int textNumber) {
  tooltip = textNumber;
  return *this;
}
Row& Row::enabledIf(Rule rule) {
  enabled = std::move(rule);
  return *this;
}
Row& Row::visibleIf(Rule rule) {
  visible = std::move(rule);
  return *this;
}
// KeyPart rows have their own key part; byte rows carry one inside BytePart, used only for the
// keyed kinds.
const KeyPart* Row::keyPart() const {
  if (const auto* keys = std::get_if<KeyPart>(&part_)) {
    return keys;
  }
  // Checks, options and lists are byte rows too, but take no keys.
  const auto* bytes = std::get_if<BytePart>(&part_);
  return bytes != nullptr && isKeyed(kind) ? &bytes->keyed : nullptr;
}

// Asserts the part kind, so a byte setter chained on a text or button row stops a debug build.
BytePart& Row::bytes() {
  Q_ASSERT(std::holds_alternative<BytePart>(part_));
  return std::get<BytePart>(part_);
}
TextPart& Row::texts() {
  Q_ASSERT(std::holds_alternative<TextPart>(part_));
  return std::get<TextPart>(part_);
}
// Byte rows keep their key part inside BytePart; any other row must hold a KeyPart.
KeyPart& Row::keyed() {
  if (auto* bytePart = std::get_if<BytePart>(&part_)) {
    return bytePart->keyed;
  }
  Q_ASSERT(std::holds_alternative<KeyPart>(part_));
  return std::get<KeyPart>(part_);
}

// Text rows take the handler on their TextPart; every other row must be a byte row, as bytes()
// asserts.
Row& Row::onChanged(std::function<void(PageScope&, int, int)> handler) {
  if (auto* textPart = std::get_if<TextPart>(&part_)) {
    textPart->changed = std::move(handler);
  } else {
    bytes().changed = std::move(handler);
  }
  return *this;
}
// A row with onUser writes nothing itself in storeByte: the handler takes the chosen value instead
// of the store.
Row& Row::onUserValue(std::function<void(PageScope&, int)> handler) {
  bytes().onUser = std::move(handler);
  return *this;
}
Row& Row::keys(std::function<bool(PageScope&, KeyEntryBox&, int, int)> handler) {
  keyed().onKey = std::move(handler);
  return *this;
}
Row& Row::leave(std::function<void(PageScope&, QWidget&)> handler) {
  onLeave = std::move(handler);
  return *this;
}
// The mask limits which bits a number row shows and edits; the byte's other bits are kept on every
// write (see handleKey).
Row& Row::limitBits(int bits) {
  bytes().valueBits = bits;
  return *this;
}
// Marks the text for the quote stripping the event filter does on focus-out.
Row& Row::stripQuotes() {
  texts().stripQuotesOnLeave = true;
  return *this;
}
Row& Row::withCaption(std::function<QString(const PageScope&)> build) {
  captionText = std::move(build);
  return *this;
}
Row& Row::shows(std::function<QString(const PageScope&)> build) {
  keyed().display = std::move(build);
  return *this;
}

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

QWidget* ControlRef::widget() const { return table_ != nullptr ? table_->widget(*this) : nullptr; }

// A detached or out-of-range handle gets a reference to a static empty string, so callers always
// receive a valid reference.
const QString& ControlRef::name() const {
  static const QString none;
  if (table_ == nullptr || row_ < 0 || row_ >= static_cast<int>(table_->rows().size())) {
    return none;
  }
  return table_->rows()[static_cast<std::size_t>(row_)].name;
}

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

BindingTable::BindingTable(AppContext& ctx, QWidget* frame) : QObject(frame), ctx_(ctx), frame_(frame) {}

// Rows can only be added before create, and a parent must already be a row, so create's in-order
// walk makes each frame before the rows inside it.
int BindingTable::addRow(Row row) {
  Q_ASSERT(!created_);
  Q_ASSERT(row.parent.isNull() || rowIndex(row.parent) >= 0);
  rows_.push_back(std::move(row));
  return static_cast<int>(rows_.size()) - 1;
}

// A handle from another table, or an index outside rows_, gives -1.
int BindingTable::rowIndex(const ControlRef& control) const {
  if (control.table_ != this || control.row_ < 0 || control.row_ >= static_cast<int>(rows_.size())) {
    return -1;
  }
  return control.row_;
}

// Both ends must be rows of this table; the order of these calls is the order in which
// focusNextFrom tries the conditions.
void BindingTable::addEnter(const ControlRef& from, const ControlRef& to, Rule condition) {
  Q_ASSERT(rowIndex(from) >= 0 && rowIndex(to) >= 0);
  enter_.push_back(EnterRow{rowIndex(from), rowIndex(to), std::move(condition)});
}

QWidget* BindingTable::widget(const QString& name) const {
  const auto it = widgets_.find(name);
  // An unknown name gives nullptr.
  return it == widgets_.end() ? nullptr : it->second.data();
}

const Row* BindingTable::row(const ControlRef& control) const {
  const int index = rowIndex(control);
  return index >= 0 ? &rows_[static_cast<std::size_t>(index)] : nullptr;
}

// Before create controls_ is empty, so every handle gives nullptr.
QWidget* BindingTable::widget(const ControlRef& control) const {
  const int row = rowIndex(control);
  return row >= 0 && row < static_cast<int>(controls_.size()) ? controls_[static_cast<std::size_t>(row)].data()
                                                               : nullptr;
}

// A row without a parent, or whose parent row made no widget, goes into the frame.
QWidget* BindingTable::parentOf(const Row& row) const {
  QWidget* parent = widget(row.parent);
  return parent != nullptr ? parent : frame_.data();
}

// Reads back the row index create stored on the widget; a widget without it, or with an index
// outside rows_, gives nullptr.
const Row* BindingTable::rowOf(const QObject* control) const {
  bool ok = false;
  const int index = control->property(kRowProperty).toInt(&ok);
  if (!ok || index < 0 || index >= static_cast<int>(rows_.size())) {
    return nullptr;
  }
  return &rows_[static_cast<std::size_t>(index)];
}

// Runs once: a second call, or a table whose frame widget is gone, does nothing.
void BindingTable::create() {
  if (created_ || !frame_) {
    return;
  }
  created_ = true;
  // controls_ matches rows_ index for index; a row whose makeControl gives nullptr keeps an empty
  // slot.
  controls_.resize(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    QWidget* control = makeControl(row, parentOf(row));
    if (control == nullptr) {
      continue;
    }
    control->setObjectName(row.name);
    // The event filter finds the row again through this property.
    control->setProperty(kRowProperty, static_cast<int>(i));
    setControlTag(control, row.tag);
    setHelpContextId(control, row.helpId);
    // The row's twips are converted to pixels only for rows that called at.
    if (!row.geometry.isNull()) {
      control->setGeometry(twips(row.geometry.left()), twips(row.geometry.top()), twips(row.geometry.width()),
                           twips(row.geometry.height()));
    }
    // When two rows share a name, the later one is the widget found by name.
    widgets_[row.name] = control;
    controls_[i] = control;
    bindControl(row, control);
  }
  // The tab chain is built only after every control exists.
  chainTabOrder();
}

// A tab run applies when its frame is the table's own frame or one of its widgets.
bool BindingTable::holdsFrame(const QString& name) const {
  return (frame_ && frame_->objectName() == name) || widget(name) != nullptr;
}

// The tab chain follows the settingsTabOrder list, not row order; runs for frames this table lacks
// and names it has no widget for are skipped, and the chain continues across runs from the last
// control set.
void BindingTable::chainTabOrder() {
  QWidget* previous = nullptr;
  for (const TabRun& run : settingsTabOrder()) {
    if (!holdsFrame(QString::fromLatin1(run.frame))) {
      continue;
    }
    for (const char* name : run.controls) {
      QWidget* control = widget(QString::fromLatin1(name));
      if (control == nullptr) {
        continue;
      }
      if (previous != nullptr) {
        QWidget::setTabOrder(previous, control);
      }
      previous = control;
    }
  }
}

QWidget* BindingTable::makeControl(Row& row, QWidget* parent) {
  switch (row.kind) {
    case RowKind::Frame: return new QGroupBox(parent);
    case RowKind::Label: {
      auto* label = new QLabel(parent);
      label->setWordWrap(false);
      return label;
    }
    case RowKind::Button: {
      auto* button = new QPushButton(parent);
      // Enter presses a focused button, as on the desktop (a button outside
      // a dialog would ignore it); a row's own Enter move comes first.
      button->setAutoDefault(true);
      return button;
    }
    case RowKind::CheckByte: return new QCheckBox(parent);
    case RowKind::OptionByte: {
      auto* option = new QRadioButton(parent);
      // The group, not the parent, makes the options exclusive, so that two
      // groups may share a frame.
      option->setAutoExclusive(false);
      const BytePart& part = *row.bytePart();
      // Options with the same group name share one QButtonGroup owned by the table, each added
      // with its option value as id.
      auto it = groups_.find(part.group);
      if (it == groups_.end()) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        it = groups_.emplace(part.group, group).first;
      }
      static_cast<QButtonGroup*>(it->second)->addButton(option, part.value);
      return option;
    }
    case RowKind::ListByte: {
      auto* list = new QComboBox(parent);
      list->setEditable(false);
      list->setFocusPolicy(Qt::StrongFocus);
      return list;
    }
    case RowKind::NumberByte:
    case RowKind::BcdByte:
    case RowKind::ChannelRef:
    // The box gets the focus session so it can run the focus routine itself.
    case RowKind::KeyBox: return new KeyEntryBox(ctx_.focus, parent);
    case RowKind::FreeText: {
      auto* edit = new QLineEdit(parent);
      if (const int maxLength = row.textPart()->maxLength; maxLength > 0) {
        edit->setMaxLength(maxLength);
      }
      return edit;
    }
    // A custom row's widget comes from the part's create; without create the row has no widget.
    case RowKind::Custom: {
      const CustomPart& part = *row.customPart();
      if (!part.create) {
        return nullptr;
      }
      PageScope s = scope();
      return part.create(s, parent);
    }
  }
  return nullptr;
}

void BindingTable::bindControl(const Row& row, QWidget* control) {
  // The row's index comes from its address in rows_; the handlers capture this index and look the
  // row up again when called.
  const std::size_t index = static_cast<std::size_t>(&row - rows_.data());
  // Focus-out, Enter and the wheel go through the table's filter; the focus
  // routine through the focus session's, which the keyed boxes run
  // themselves.
  control->installEventFilter(this);
  // Keyed boxes run the focus session themselves, so only the other controls are watched here.
  if (!isKeyed(row.kind)) {
    ctx_.focus.watch(control);
  }
  switch (row.kind) {
    case RowKind::Button:
      // The page check comes first, then the row's handler, then a refresh, since the click may
      // change what the rules depend on.
      connect(static_cast<QPushButton*>(control), &QPushButton::clicked, this, [this, index] {
        const ButtonPart& part = *rows_[index].buttonPart();
        if (!pageCurrent()) {
          return;
        }
        if (part.clicked) {
          PageScope s = scope();
          part.clicked(s);
        }
        refreshRules();
      });
      break;
    case RowKind::CheckByte:
      connect(static_cast<QCheckBox*>(control), &QCheckBox::clicked, this, [this, index](bool checked) {
        const Row& r = rows_[index];
        if (!pageCurrent()) {
          return;
        }
        const BytePart& part = *r.bytePart();
        const int old = part.store.read(ctx_.project, channel_);
        // For a bit check the old byte keeps its other bits: old 0x05 and bit 0x02 give 0x07 when
        // checked, and 0x07 gives 0x05 when cleared; without a bit the byte becomes 1 or 0.
        int value = checked ? 1 : 0;
        if (part.bit != 0) {
          value = checked ? (old | part.bit) : (old & ~part.bit);
        }
        storeByte(r, value);
      });
      break;
    case RowKind::OptionByte:
      // clicked fires only for user clicks, never for setChecked in fill, and stores this option's
      // value.
      connect(static_cast<QRadioButton*>(control), &QRadioButton::clicked, this,
              [this, index] { storeByte(rows_[index], rows_[index].bytePart()->value); });
      break;
    case RowKind::ListByte:
      // activated fires only for the user's choice; the stored value is the item's data, not its
      // position.
      connect(static_cast<QComboBox*>(control), &QComboBox::activated, this, [this, index](int item) {
        auto* list = qobject_cast<QComboBox*>(controls_[index].data());
        if (list == nullptr || item < 0) {
          return;
        }
        storeByte(rows_[index], list->itemData(item).toInt());
      });
      break;
    case RowKind::NumberByte:
    case RowKind::BcdByte:
    case RowKind::ChannelRef:
    case RowKind::KeyBox: bindKeyBox(row, static_cast<KeyEntryBox*>(control)); break;
    case RowKind::FreeText:
      // textEdited fires only for typing, not for the text fill sets; each keystroke writes the
      // whole text and calls changed with 0 and 0.
      connect(static_cast<QLineEdit*>(control), &QLineEdit::textEdited, this,
              [this, index](const QString& t) {
                const TextPart& part = *rows_[index].textPart();
                if (!part.store || !pageCurrent()) {
                  return;
                }
                part.store.write(ctx_.editor, channel_, t);
                if (part.changed) {
                  PageScope s = scope();
                  part.changed(s, 0, 0);
                }
                refreshRules();
              });
      break;
    case RowKind::Custom:
      if (const CustomPart& part = *row.customPart(); part.bind) {
        PageScope s = scope();
        part.bind(s, *control);
      }
      break;
    case RowKind::Frame:
    // Frames and labels take no input, so the filter installed above is removed again.
    case RowKind::Label: control->removeEventFilter(this); break;
  }
}

void BindingTable::bindKeyBox(const Row& row, KeyEntryBox* box) {
  const std::size_t index = static_cast<std::size_t>(&row - rows_.data());
  // The handler's result tells the box whether the key was used.
  box->setKeyHandler([this, index, box](int keyCode, int shiftMask) {
    return handleKey(rows_[index], *box, keyCode, shiftMask);
  });
  // Keyed rows run their leave handler from the box's focusLeft signal, since the event filter
  // skips keyed rows on focus-out.
  connect(box, &KeyEntryBox::focusLeft, this, [this, index, box] {
    const Row& r = rows_[index];
    if (r.onLeave && pageCurrent()) {
      PageScope s = scope();
      r.onLeave(s, *box);
    }
  });
}

bool BindingTable::handleKey(const Row& row, KeyEntryBox& box, int keyCode, int shiftMask) {
  // Plain Enter moves on before the page check, so it works on a stale page too; the result tells
  // whether a move happened.
  if (keyCode == key::Enter && shiftMask == 0) {
    return focusNextFrom(static_cast<int>(&row - rows_.data()));
  }
  if (!pageCurrent()) {
    return true;  // the key is dropped; the fresh page is on its way
  }
  PageScope s = scope();
  const std::optional<int> digit = digitOfKey(keyCode);
  // Shift changes nothing for digits and letters, as in the classic boxes
  // (on many layouts the digits need it); Ctrl and Alt belong to the window.
  const bool plainKey = (shiftMask & ~shift::Shift) == 0;
  switch (row.kind) {
    case RowKind::NumberByte:
    case RowKind::BcdByte:
      if (const BytePart& part = *row.bytePart(); digit && plainKey && part.store) {
        const int old = part.store.read(ctx_.project, channel_);
        // Only the valueBits are shown and edited: with valueBits 0x0F and old 0x35 the entry
        // starts from 5, and a new value of 7 is stored as 0x37, keeping 0x30.
        const int shown = old & part.valueBits;
        const int value = row.kind == RowKind::BcdByte
                              ? Object_NumIn(ctx_, &box, shown, part.minVal, part.maxVal, *digit)
                              : Object_NumInDec(ctx_, &box, shown, part.minVal, part.maxVal, *digit, part.mask);
        const int stored = (old & ~part.valueBits) | (value & part.valueBits);
        part.store.write(ctx_.editor, channel_, stored);
        // changed is called only when the stored byte really differs.
        if (part.changed && stored != old) {
          part.changed(s, old, stored);
        }
        refreshRules();
        return true;
      }
      // A non-digit, a modified key or a row without a store falls through to the row's own key
      // handler.
      break;
    case RowKind::ChannelRef:
      if (plainKey && isChannel(channel_)) {
        const BytePart& part = *row.bytePart();
        // The channel operations write the project themselves, so old and new are read from
        // ChannelParams around the call.
        const int old = ctx_.project.ChannelParams[channel_][part.element];
        if (part.specialGroups) {
          Object_DisableChannelInput(ctx_, &box, channel_, part.element, keyCode);
        } else {
          Object_ChannelIn(ctx_, &box, channel_, part.element, keyCode);
        }
        const int now = ctx_.project.ChannelParams[channel_][part.element];
        if (part.changed && now != old) {
          part.changed(s, old, now);
        }
        refreshRules();
        // The channel operations answer every key but Enter, as the classic
        // boxes did; keys with a modifier go on.
        return true;
      }
      // With a modifier held, or with no channel on the page, the key goes on to the row's own key
      // handler.
      break;
    default: break;
  }
  // Non-keyed rows have no key part and answer false.
  if (const KeyPart* keys = row.keyPart(); keys != nullptr && keys->onKey) {
    const bool used = keys->onKey(s, box, keyCode, shiftMask);
    refreshRules();
    return used;
  }
  return false;
}

// onUser takes precedence over the store; otherwise the byte is written only when it differs, so
// re-choosing the current option writes nothing and calls no change handler. The rules are
// refreshed in every case once the page is current.
void BindingTable::storeByte(const Row& row, int newValue) {
  if (!pageCurrent()) {
    return;
  }
  PageScope s = scope();
  const BytePart& part = *row.bytePart();
  if (part.onUser) {
    part.onUser(s, newValue);
  } else if (part.store) {
    const int old = part.store.read(ctx_.project, channel_);
    if (newValue != old) {
      part.store.write(ctx_.editor, channel_, newValue);
      if (part.changed) {
        part.changed(s, old, newValue);
      }
    }
  }
  refreshRules();
}

void BindingTable::fill(int channel) {
  // sameChannel_ tells refillText whether the same record is shown again; staleReported_ is
  // cleared so the freshly filled page can be reported stale again.
  sameChannel_ = channel == channel_;
  channel_ = channel;
  staleReported_ = false;
  for (std::size_t i = 0; i < rows_.size() && i < controls_.size(); ++i) {
    if (QWidget* control = controls_[i].data()) {
      // Signals are blocked while filling, so the values set here do not reach the rows' input
      // handlers.
      const QSignalBlocker blocker(control);
      fillControl(rows_[i], control);
    }
  }
  refreshRules();
}

void BindingTable::fillControl(const Row& row, QWidget* control) {
  PageScope s = scope();
  // A caption builder wins over the caption number; a negative number leaves no caption.
  const QString caption =
      row.captionText ? row.captionText(s) : (row.caption >= 0 ? s.text(row.caption) : QString());
  // A negative tooltip number leaves the control's tooltip as it is.
  if (row.tooltip >= 0) {
    control->setToolTip(s.text(row.tooltip));
  }
  switch (row.kind) {
    case RowKind::Frame:
      if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(caption);
      }
      break;
    case RowKind::Label: static_cast<QLabel*>(control)->setText(caption); break;
    case RowKind::Button: static_cast<QPushButton*>(control)->setText(caption); break;
    case RowKind::CheckByte: {
      auto* check = static_cast<QCheckBox*>(control);
      check->setText(caption);
      const BytePart& part = *row.bytePart();
      const int value = part.store ? part.store.read(ctx_.project, channel_) : 0;
      check->setChecked(part.bit != 0 ? (value & part.bit) != 0 : value != 0);
      break;
    }
    case RowKind::OptionByte: {
      auto* option = static_cast<QRadioButton*>(control);
      option->setText(caption);
      const BytePart& part = *row.bytePart();
      // Without a store the value is -1, which fill treats like a byte no option names.
      const int value = part.store ? part.store.read(ctx_.project, channel_) : -1;
      auto* group = option->group();
      const QSignalBlocker groupBlocker(group);
      if (value == part.value) {
        option->setChecked(true);
      } else if (option->isChecked()) {
        // None of the group may be chosen (a byte no option names): an
        // exclusive group would keep its last choice, so step out of it.
        if (group != nullptr) {
          group->setExclusive(false);
        }
        option->setChecked(false);
        if (group != nullptr) {
          group->setExclusive(true);
        }
      }
      break;
    }
    case RowKind::ListByte: {
      auto* list = static_cast<QComboBox*>(control);
      list->clear();
      const BytePart& part = *row.bytePart();
      if (part.items) {
        // The entries are rebuilt on every fill; an item with a text number shows that program
        // text, otherwise its literal.
        for (const ListItem& item : part.items(s)) {
          list->addItem(item.text >= 0 ? s.text(item.text) : item.literal, item.value);
        }
      }
      const int value = part.store ? part.store.read(ctx_.project, channel_) : -1;
      list->setCurrentIndex(list->findData(value));  // a byte no entry names selects nothing
      break;
    }
    case RowKind::NumberByte: {
      const BytePart& part = *row.bytePart();
      // Only the row's valueBits are shown, in the row's mask, unless a display builder is set.
      const int value = part.store ? part.store.read(ctx_.project, channel_) & part.valueBits : 0;
      static_cast<QLineEdit*>(control)->setText(part.keyed.display ? part.keyed.display(s)
                                                                   : formatMask(value, part.mask));
      break;
    }
    case RowKind::BcdByte: {
      const BytePart& part = *row.bytePart();
      const int value = part.store ? part.store.read(ctx_.project, channel_) : 0;
      static_cast<QLineEdit*>(control)->setText(part.keyed.display ? part.keyed.display(s) : HexByte(value));
      break;
    }
    case RowKind::ChannelRef: {
      const BytePart& part = *row.bytePart();
      // Without a store the box shows the text for NoChannel.
      const int value = part.store ? part.store.read(ctx_.project, channel_) : NoChannel;
      static_cast<QLineEdit*>(control)->setText(part.keyed.display ? part.keyed.display(s)
                                                                   : ChannelText(value, 0, 0));
      break;
    }
    case RowKind::KeyBox: {
      const KeyPart& part = *row.keyPart();
      static_cast<QLineEdit*>(control)->setText(part.display ? part.display(s) : QString());
      break;
    }
    case RowKind::FreeText: {
      const TextPart& part = *row.textPart();
      // sameChannel_ is passed so refillText can tell a refill of the same record from a new
      // record.
      refillText(*static_cast<QLineEdit*>(control),
                 part.store ? part.store.read(ctx_.project, channel_) : QString(), sameChannel_);
      break;
    }
    case RowKind::Custom:
      if (const CustomPart& part = *row.customPart(); part.fill) {
        part.fill(s, *control);
      }
      break;
  }
}

// Only rows with a rule are touched; a row without an enabled or visible rule keeps whatever state
// it has.
void BindingTable::refreshRules() {
  PageScope s = scope();
  for (std::size_t i = 0; i < rows_.size() && i < controls_.size(); ++i) {
    const Row& row = rows_[i];
    QWidget* control = controls_[i].data();
    if (control == nullptr) {
      continue;
    }
    if (row.enabled) {
      control->setEnabled(row.enabled(s));
    }
    if (row.visible) {
      control->setVisible(row.visible(s));
    }
  }
}

bool BindingTable::focusNext(const ControlRef& from) {
  const int row = rowIndex(from);
  return row >= 0 && focusNextFrom(row);
}

// Follows the Enter rows: the first row from the current control whose condition holds names the
// next control, and a disabled or hidden target makes the search go on from it. With A→B and B→C,
// and B hidden, Enter in A focuses C.
bool BindingTable::focusNextFrom(int from) {
  PageScope s = scope();
  int current = from;
  // Each control has at most a few Enter rows; a loop of hidden controls ends
  // after as many steps as there are rows.
  for (std::size_t step = 0; step <= enter_.size(); ++step) {
    const EnterRow* next = nullptr;
    for (const EnterRow& row : enter_) {
      if (row.from == current && (!row.condition || row.condition(s))) {
        next = &row;
        break;
      }
    }
    if (next == nullptr) {
      return false;
    }
    QWidget* target = next->to >= 0 && next->to < static_cast<int>(controls_.size())
                          ? controls_[static_cast<std::size_t>(next->to)].data()
                          : nullptr;
    // The target must be enabled, shown within the frame and not hidden itself.
    if (target != nullptr && target->isEnabled() && target->isVisibleTo(frame_) && !target->isHidden()) {
      target->setFocus(Qt::TabFocusReason);
      return true;
    }
    current = next->to;
  }
  return false;
}

// current tells whether the page still shows its record; whenStale runs when it first does not.
void BindingTable::setPageCheck(Rule current, std::function<void()> whenStale) {
  pageCurrent_ = std::move(current);
  whenStale_ = std::move(whenStale);
}

// With no check set the page always counts as current.
bool BindingTable::pageCurrent() {
  if (!pageCurrent_ || pageCurrent_(scope())) {
    return true;
  }
  // whenStale_ runs once per stale spell; fill clears the flag.
  if (!staleReported_) {
    staleReported_ = true;
    if (whenStale_) {
      whenStale_();
    }
  }
  return false;
}

bool BindingTable::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  const Row* row = control != nullptr ? rowOf(control) : nullptr;
  if (row == nullptr) {
    // Widgets without a row go straight to the base filter.
    return QObject::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
      // Input aimed at a page that no longer shows its record reaches no
      // handler: the user acted on what the page showed, not on the record
      // as it stands now.
      if (!pageCurrent()) {
        // The swallowed input also triggered the stale report through pageCurrent.
        event->accept();
        return true;
      }
      break;
    default: break;
  }
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
    // A press or a key on a control marks its focus as the user's own.
    markUserFocus(control, true);
  }
  switch (event->type()) {
    case QEvent::FocusIn: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // A focus-in ends any popup visit the focus-out before it marked.
      control->setProperty(kPopupVisitProperty, false);
      if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
          reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
        markUserFocus(control, true);
      }
      break;
    }
    case QEvent::FocusOut: {
      keepUserFocusThroughPopup(control, static_cast<QFocusEvent*>(event)->reason());
      // Keyed rows report leaving through focusLeft, so this covers the other rows; on a stale
      // page nothing is written and no leave handler runs.
      if (!isKeyed(row->kind) && pageCurrent()) {
        if (const TextPart* part = row->textPart(); part != nullptr && part->stripQuotesOnLeave && part->store) {
          auto* edit = static_cast<QLineEdit*>(control);
          const QString typed = edit->text();
          QString t = typed;
          // Only when stripping changes the text are the edit refilled and the store written.
          if (StripForFile(t) != typed) {
            refillText(*edit, t, true);
            part->store.write(ctx_.editor, channel_, t);
          }
        }
        if (row->onLeave) {
          PageScope s = scope();
          row->onLeave(s, *control);
        }
      }
      break;
    }
    case QEvent::Wheel:
      // A list turned by the wheel while the mouse only passes over it would
      // change a setting nobody meant to touch: the wheel turns a list only
      // once the user gave it the focus himself, not a window that came
      // forward or a page that was opened on it.
      if (row->kind == RowKind::ListByte && !(control->hasFocus() && hasUserFocus(control))) {
        // The event is filtered out, so the list does not turn.
        event->ignore();
        return true;
      }
      break;
    case QEvent::KeyPress:
      if (!isKeyed(row->kind)) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
        // An open list takes Enter for its own choice.
        auto* list = qobject_cast<QComboBox*>(control);
        const bool listOpen = list != nullptr && list->view() != nullptr && list->view()->isVisible();
        // Enter with no modifier but the keypad's moves on; when no Enter row applies the key goes
        // on to the control, so a focused button is pressed.
        if (enter && (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !listOpen &&
            focusNextFrom(static_cast<int>(row - rows_.data()))) {
          return true;
        }
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace hvx
