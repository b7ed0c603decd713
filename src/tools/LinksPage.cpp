/*
 * Builds the tools window's links page as two sets of the same controls: set 0 edits the links of
 * the built channel, set 1 those of channel + 1, and set 1 shows only when links::linkPageLayout
 * reports a pair. build() picks the channel, resets captions and boxes and, unless the layout
 * allows one link only, refills the lists through update_Links. Keys typed into the net and
 * channel boxes only update NetNoValue and NetChannelValue. Add and Remove change the project
 * through ctx_.editor.editLinks and then refill their own list. createControls must run before
 * layOutControls, which places the widgets it made.
 */
#include "tools/LinksPage.h"

#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "model/LinkList.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "widgets/EntryValidators.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace hvx {

namespace {

// Placeholder each net and channel box shows after a build; Command1_Click beeps while either box
// of its set still shows it.
const QString kEmptyBox = QStringLiteral("---");
// Sized to the three characters of the placeholder.
constexpr int kBoxMaxLength = 3;
// Range of a net number handed to Object_NumInDec; Enter on "00" also falls back to kMinNet.
constexpr int kMinNet = 1;
constexpr int kMaxNet = 32;

}  // namespace

LinksPage::LinksPage(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setObjectName(QStringLiteral("LinksPage"));
  createControls();
  layOutControls();
}

LinksPage::~LinksPage() {
  // The controls outlive this part of the page while Qt takes it down; none
  // of their signals may reach the handlers then.
  for (int i = 0; i < 2; ++i) {
    // Drops only the list's connections to this page, and clearing the key handlers drops the
    // lambdas that capture this.
    List1[i]->disconnect(this);
    T_NetNo[i]->setKeyHandler({});
    T_NetChannel[i]->setKeyHandler({});
  }
}

const QString& LinksPage::text(int n) const { return ctx_.program.text(n); }

void LinksPage::createControls() {
  Frame_Caption = new QGroupBox(this);
  Frame_Caption->setObjectName(QStringLiteral("F_Ch_Links_Caption"));
  for (int i = 0; i < 2; ++i) {
    const QString index = QString::number(i);
    L_NetId[i] = new QLabel(Frame_Caption);
    L_NetId[i]->setObjectName(QStringLiteral("L_NetId_") + index);
    L_NetId[i]->setWordWrap(true);

    // index is captured by reference and read right away. name.chopped(1) drops the trailing
    // underscore, so "T_NetNo_" is tagged "T_NetNo".
    auto makeBox = [&](const QString& name, int helpId, const QString& tip) {
      auto* box = new KeyEntryBox(ctx_.focus, Frame_Caption);
      box->setObjectName(name + index);
      box->setMaxLength(kBoxMaxLength);
      box->setToolTip(tip);
      setControlTag(box, name.chopped(1));
      setHelpContextId(box, helpId);
      return box;
    };
    T_NetNo[i] = makeBox(QStringLiteral("T_NetNo_"), kNetHelpId, QStringLiteral("1..32"));
    T_NetChannel[i] = makeBox(QStringLiteral("T_NetChannel_"), kChannelHelpId, QStringLiteral("A1..P8"));
    // i is captured by value, so each box reports keys with the number of its own set.
    T_NetNo[i]->setKeyHandler(
        [this, i](int keyCode, int shift) { return T_NetNo_KeyDown(i, keyCode, shift); });
    T_NetChannel[i]->setKeyHandler(
        [this, i](int keyCode, int shift) { return T_NetChannel_KeyDown(i, keyCode, shift); });

    List1[i] = new QListWidget(Frame_Caption);
    List1[i]->setObjectName(QStringLiteral("List1_") + index);
    List1[i]->setSelectionMode(QAbstractItemView::SingleSelection);
    setControlTag(List1[i], QStringLiteral("List1"));
    setHelpContextId(List1[i], kListHelpId);
    // Keeps Remove in step with the selection, including the selection loss that clear() causes.
    connect(List1[i], &QListWidget::itemSelectionChanged, this, [this, i] { updateRemoveButton(i); });

    Command1[i] = new QPushButton(Frame_Caption);
    Command1[i]->setObjectName(QStringLiteral("Command1_") + index);
    setControlTag(Command1[i], QStringLiteral("Command1"));
    setHelpContextId(Command1[i], kAddHelpId);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });

    Command2[i] = new QPushButton(Frame_Caption);
    Command2[i]->setObjectName(QStringLiteral("Command2_") + index);
    setControlTag(Command2[i], QStringLiteral("Command2"));
    setHelpContextId(Command2[i], kRemoveHelpId);
    // Starts off because the list is empty, so nothing is selected yet.
    Command2[i]->setEnabled(false);
    connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    // Enter presses a focused button (outside a dialog it would not).
    Command1[i]->setAutoDefault(true);
    Command2[i]->setAutoDefault(true);

    // The boxes note their focus themselves; the list and buttons through here.
    for (QWidget* control : {static_cast<QWidget*>(List1[i]), static_cast<QWidget*>(Command1[i]),
                             static_cast<QWidget*>(Command2[i])}) {
      ctx_.focus.watch(control);
    }
  }
  // Tab runs through set 0, then set 1.
  for (int i = 0; i < 2; ++i) {
    QWidget::setTabOrder(T_NetNo[i], T_NetChannel[i]);
    QWidget::setTabOrder(T_NetChannel[i], Command1[i]);
    QWidget::setTabOrder(Command1[i], List1[i]);
    QWidget::setTabOrder(List1[i], Command2[i]);
  }
  // Joins the two chains: Tab from set 0's Remove goes to set 1's net box.
  QWidget::setTabOrder(Command2[0], T_NetNo[1]);
}

// Each set fills one grid column: row 0 label, row 1 both boxes, row 2 list, rows 3 and 4 Add and
// Remove. Equal column stretch keeps the sets the same width, and row 2 takes the spare height.
void LinksPage::layOutControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(Frame_Caption);
  auto* grid = new QGridLayout(Frame_Caption);
  for (int i = 0; i < 2; ++i) {
    grid->addWidget(L_NetId[i], 0, i);
    auto* entry = new QHBoxLayout;
    entry->addWidget(T_NetNo[i]);
    entry->addWidget(T_NetChannel[i]);
    grid->addLayout(entry, 1, i);
    grid->addWidget(List1[i], 2, i);
    // One above the other: side by side the longer captions would not fit.
    grid->addWidget(Command1[i], 3, i);
    grid->addWidget(Command2[i], 4, i);
    grid->setColumnStretch(i, 1);
  }
  grid->setRowStretch(2, 1);
}

void LinksPage::showSet(int i, bool shown) {
  for (QWidget* control : {static_cast<QWidget*>(L_NetId[i]), static_cast<QWidget*>(T_NetNo[i]),
                           static_cast<QWidget*>(T_NetChannel[i]), static_cast<QWidget*>(List1[i]),
                           static_cast<QWidget*>(Command1[i]), static_cast<QWidget*>(Command2[i])}) {
    control->setVisible(shown);
  }
}

// A channel outside 0..kChannels-1 is built as channel 0. A rebuild of the same channel keeps the
// lists, so update_Links can restore the user's selection.
LinksPage::Frame LinksPage::build(int ch, bool doSetFocus) {
  if (ch < 0 || ch >= kChannels) {
    ch = 0;
  }
  if (ch != channel_) {
    // Another channel's rows: nothing of the old selection applies.
    List1[0]->clear();
    List1[1]->clear();
  }
  channel_ = ch;
  const links::LinkPageLayout layout = links::linkPageLayout(ctx_.project, channel_);
  Frame frame;
  frame.windowCaption = Num_2_Channel(channel_) + QStringLiteral("   ") + text(kTextExternalLinks);

  // Set 1 is hidden first and shown again only for a pair layout.
  showSet(1, false);
  for (int i = 0; i < 2; ++i) {
    Command1[i]->setText(text(kTextAdd));
    Command2[i]->setText(text(kTextRemove));
    L_NetId[i]->setText(text(kTextNetChannel));
    // Only the shown text is reset; NetNoValue and NetChannelValue keep their values, yet Add
    // beeps until both boxes have been typed into again.
    T_NetNo[i]->setText(kEmptyBox);
    T_NetChannel[i]->setText(kEmptyBox);
  }
  // Left empty unless the layout below names a caption text.
  Frame_Caption->setTitle(QString());
  if (layout.pairSet) {
    L_NetId[0]->setText(text(kTextNetChannel) + QStringLiteral("  [ ") + text(kTextUp) +
                        QStringLiteral(" ]"));
    L_NetId[1]->setText(text(kTextNetChannel) + QStringLiteral("  [ ") + text(kTextDown) +
                        QStringLiteral(" ]"));
    showSet(1, true);
    update_Links(1);
  } else {
    // The hidden partner list must not keep rows of an earlier channel.
    List1[1]->clear();
  }

  if (layout.singleLinkOnly) {
    frame.windowCaption += QLatin1Char(' ') + text(kTextUsesOwnLink);
    frame.enabled = false;
    // The main window rebuilds the page on every tile click, also while the
    // tools window is closed: only a page the user can see beeps.
    if (window()->isVisible()) {
      ctx_.dialogs.Beep();
    }
    // Both lists are emptied and Remove is switched off, and the build returns before set 0 is
    // refilled or focused.
    List1[0]->clear();
    List1[1]->clear();
    updateRemoveButton(0);
    updateRemoveButton(1);
    return frame;
  }
  if (layout.frameCaptionText != 0) {
    Frame_Caption->setTitle(text(layout.frameCaptionText));
  }
  update_Links(0);
  if (doSetFocus) {
    T_NetNo[0]->setFocus(Qt::OtherFocusReason);
  }
  return frame;
}

// Any n other than 0 or 1 is ignored. Example: the list shows rows A and B with B selected; if
// linkRows again returns A, B, then B is selected again, but if it returns A, B, C, nothing stays
// selected and Remove turns off.
void LinksPage::update_Links(int n) {
  if (n < 0 || n > 1) {
    return;
  }
  const QStringList rows = links::linkRows(ctx_.project, channel_ + n);
  QStringList shown;
  for (int row = 0; row < List1[n]->count(); ++row) {
    shown << List1[n]->item(row)->text();
  }
  // Read before clear(), which loses the current row.
  const int selected = List1[n]->currentRow();
  const bool keepSelection = shown == rows && !List1[n]->selectedItems().isEmpty();
  List1[n]->clear();
  List1[n]->addItems(rows);
  if (keepSelection) {
    List1[n]->setCurrentRow(selected);
  }
  updateRemoveButton(n);
}

void LinksPage::updateRemoveButton(int i) {
  // Remove acts on the row selected now; with none selected it is off.
  Command2[i]->setEnabled(!List1[i]->selectedItems().isEmpty());
}

// A digit goes through Object_NumInDec with range 1..32 and mask "00", so net 5 shows as "05". Any
// other key except Enter returns false and is left to the box.
bool LinksPage::T_NetNo_KeyDown(int i, int keyCode, int /*shift*/) {
  // A typed digit marks the project modified, as in every entry box of the
  // program; the table itself changes only on Add and Remove.
  if (const std::optional<int> digit = digitOfKey(keyCode)) {
    NetNoValue[i] =
        Object_NumInDec(ctx_, T_NetNo[i], NetNoValue[i], kMinNet, kMaxNet, *digit, QStringLiteral("00"));
    return true;
  }
  if (keyCode != key::Enter) {
    return false;
  }
  // A box that shows "00" becomes net 1 on Enter, the lowest valid net.
  if (T_NetNo[i]->text() == QLatin1String("00")) {
    NetNoValue[i] = kMinNet;
    T_NetNo[i]->setText(QStringLiteral("01"));
  }
  T_NetChannel[i]->setFocus(Qt::TabFocusReason);
  return true;
}

// Returns true for every key, so the box itself never handles one.
bool LinksPage::T_NetChannel_KeyDown(int i, int keyCode, int /*shift*/) {
  // Every key shows the value again and marks the project modified, as the
  // channel entry does everywhere; the value stays in the page until Add.
  NetChannelValue[i] = Channel_KeyIn(NetChannelValue[i], keyCode);
  T_NetChannel[i]->setText(ChannelText(NetChannelValue[i], 0, 0));
  ctx_.editor.markModified();
  if (keyCode != key::Enter) {
    return true;
  }
  // Enter in set 0 goes on to set 1 only when that set is shown in the page; otherwise the focus
  // stays. isVisibleTo also holds while the window is hidden. Enter in set 1 goes back to set 0.
  if (i == 0) {
    if (T_NetNo[1]->isVisibleTo(this)) {
      T_NetNo[1]->setFocus(Qt::TabFocusReason);
    }
  } else {
    T_NetNo[0]->setFocus(Qt::TabFocusReason);
  }
  return true;
}

// Any result of addLink other than Added beeps and leaves Modified and the list unchanged.
void LinksPage::Command1_Click(int i) {
  if (T_NetNo[i]->text() == kEmptyBox || T_NetChannel[i]->text() == kEmptyBox) {
    ctx_.dialogs.Beep();
    return;
  }
  const int ch = channel_ + i;
  if (ctx_.editor.editLinks(ch, [&](Project& p) {
        return links::addLink(p, ch, NetNoValue[i], NetChannelValue[i]);
      }) != links::AddResult::Added) {
    ctx_.dialogs.Beep();
    return;
  }
  ctx_.editor.markModified();
  update_Links(i);
}

// With single selection, at most one item is selected. Its position in List1, which holds
// links::linkRows in the order returned, is what removeLink receives. When editLinks reports
// false, nothing is marked and the list is not refilled.
void LinksPage::Command2_Click(int i) {
  const QList<QListWidgetItem*> selected = List1[i]->selectedItems();
  if (selected.isEmpty()) {
    return;
  }
  const int ch = channel_ + i;
  const int row = List1[i]->row(selected.front());
  if (ctx_.editor.editLinks(ch, [&](Project& p) { return links::removeLink(p, ch, row); })) {
    ctx_.editor.markModified();
    update_Links(i);
  }
}

}  // namespace hvx
