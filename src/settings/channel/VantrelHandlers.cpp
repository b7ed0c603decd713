// VantrelPanel (VantrelPanel.h), continued:
// the analogue panel's handlers: the kind, the limit captions, the range and
// limit boxes checked on Enter, and the external net.

#include "settings/channel/VantrelPanel.h"

#include "model/ChannelEditors.h"
#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/FunctionTypes.h"
#include "platform/KeyCodes.h"
#include "widgets/EntryValidators.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace hvx {
namespace {

using namespace field::Vantrel;

// The largest magnitude a range bound may have (the bound itself is refused).
constexpr double kRangeLimit = 1000000.0;

// A refused entry shows its text red until the next accepted one.
void markRefused(QLineEdit* box, bool refused) {
  if (box == nullptr) {
    return;
  }
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, refused ? QColor(Qt::red) : QPalette().color(QPalette::Text));
  box->setPalette(palette);
}

}  // namespace

// A kind other than the stored one becomes the channel's type (every other
// element kept) and the range boxes follow it, as does the tile. The current
// kind changes nothing, so a range being typed stays.
void VantrelPanel::Opt_Vantrel_Click(int Index) {
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  if (ctx_.project.ChannelParams[ch][field::FuncType] != Index) {
    ctx_.editor.markModified();
    ctx_.editor.editChannel(ch, [&](Project& p) {
      p.ChannelParams[ch][field::FuncType] = Index;
      p.ChannelTypeBackup[ch] = static_cast<int16_t>(Index);
    });
    showVantrelRange();
  }
}

// The lux meter's range is fixed: shown in the literal texts (whatever the
// locale) in disabled boxes, while the stored range is kept.
void VantrelPanel::showVantrelRange() {
  const Project& project = ctx_.project;
  const int ch = channel();
  if (!isChannel(ch)) {
    return;
  }
  const bool lux = project.ChannelParams[ch][field::FuncType] == Vantrel_LuxMeter;
  const std::array<QString, 2> texts = {lux ? QStringLiteral("0,1") : Byte3toStr(project, ch, RangeMin),
                                        lux ? QStringLiteral("100000,0") : Byte3toStr(project, ch, RangeMax)};
  for (int i = 0; i < 2; ++i) {
    if (QLineEdit* box = rangeBox(i + 1).widget()) {
      box->setText(texts[static_cast<std::size_t>(i)]);
      box->setEnabled(!lux);
      box->setPalette(QPalette());
    }
  }
}

void VantrelPanel::setVantrelLimitCaptions() {
  const int ch = channel();
  const bool inverted = isChannel(ch) && (ctx_.project.ChannelParams[ch][VantrelFlags] & Invert) != 0;
  const std::array<int, 4> captions =
      inverted ? std::array<int, 4>{283, 284, 283, 284} : std::array<int, 4>{273, 274, 273, 274};
  for (int i = 0; i < 4; ++i) {
    if (QLabel* label = Lbl_Limit[static_cast<std::size_t>(i)].widget()) {
      label->setText(ctx_.program.text(captions[static_cast<std::size_t>(i)]));
    }
  }
}

// Enter in the range boxes: the model checks and stores the bound. A refused
// minimum keeps the typed text and the focus; a refused maximum turns both
// range boxes red until a maximum is accepted.
bool VantrelPanel::Txt_Vantrel_Enter(int Index) {
  checkRangeBox(Index, BoxExit::Enter);
  return true;
}

// Enter in a limit box: a number within the bounds is stored and the focus
// moves on; one outside is replaced by the bound of the box's kind, shown
// red and selected, and keeps the focus; anything else is left as typed.
bool VantrelPanel::Txt_Setpoint_Enter(int Index) {
  checkLimitBox(Index, BoxExit::Enter);
  return true;
}

// Leaving a range or limit box by Tab or a click checks it as Enter does,
// so that no box shows a value that is not stored: the box then shows the
// stored value, red where the entry was refused. An untouched box (it shows
// what is stored) and a box whose context menu opened are not checked.
void VantrelPanel::Txt_Vantrel_LostFocus(int Index) {
  if (typedBoxLeft(rangeBox(Index).widget(), Index == 1 ? RangeMin : RangeMax)) {
    checkRangeBox(Index, BoxExit::Leave);
  }
}

void VantrelPanel::Txt_Setpoint_LostFocus(int Index) {
  if (typedBoxLeft(Txt_Setpoint[static_cast<std::size_t>(Index)].widget(), limitElement(Index))) {
    checkLimitBox(Index, BoxExit::Leave);
  }
}

bool VantrelPanel::typedBoxLeft(const QLineEdit* box, int element) const {
  const int ch = channel();
  return box != nullptr && isChannel(ch) && QApplication::activePopupWidget() == nullptr &&
         familyOf(ctx_.project.ChannelParams[ch][field::FuncType]) == Family::Vantrel &&
         box->text() != Byte3toStr(ctx_.project, ch, element);
}

void VantrelPanel::checkRangeBox(int Index, BoxExit exit) {
  const Project& project = ctx_.project;
  const int ch = channel();
  QLineEdit* box = rangeBox(Index).widget();
  if (box == nullptr || !isChannel(ch)) {
    return;
  }
  const bool byEnter = exit == BoxExit::Enter;
  if (Index == 1) {
    const StoreResult stored =
        ctx_.editor.editChannel(ch, [&](Project& p) { return CheckRmin(p, ch, box->text(), kRangeLimit); });
    if (stored.changed) {
      ctx_.editor.markModified();
    }
    const bool accepted = stored.accepted;
    if (accepted || !byEnter) {
      box->setText(Byte3toStr(project, ch, RangeMin));
    }
    if (!accepted && !byEnter) {
      markRefused(box, true);
    }
    if (accepted && byEnter) {
      table_->focusNext(rangeBox(Index));
    }
    return;
  }
  const std::optional<TypedTenths> minimum = parseTenths(Byte3toStr(project, ch, RangeMin));
  StoreResult stored;
  if (minimum) {
    stored = ctx_.editor.editChannel(
        ch, [&](Project& p) { return CheckRmax(p, ch, box->text(), minimum->value, kRangeLimit); });
  }
  if (stored.changed) {
    ctx_.editor.markModified();
  }
  const bool accepted = stored.accepted;
  markRefused(rangeBox(1).widget(), !accepted);
  markRefused(box, !accepted);
  if (accepted || !byEnter) {
    box->setText(Byte3toStr(project, ch, RangeMax));
  }
  if (accepted && byEnter) {
    table_->focusNext(rangeBox(Index));
  }
}

void VantrelPanel::checkLimitBox(int Index, BoxExit exit) {
  const Project& project = ctx_.project;
  const int ch = channel();
  QLineEdit* box = Txt_Setpoint[static_cast<std::size_t>(Index)].widget();
  if (box == nullptr || !isChannel(ch)) {
    return;
  }
  const bool byEnter = exit == BoxExit::Enter;
  const LimitResult limit =
      ctx_.editor.editChannel(ch, [&](Project& p) { return enterLimit(p, ch, Index, box->text()); });
  if (limit.changed) {
    ctx_.editor.markModified();
  }
  const LimitEntry entry = limit.entry;
  if (entry == LimitEntry::NotANumber && byEnter) {
    return;
  }
  box->setText(Byte3toStr(project, ch, limitElement(Index)));
  markRefused(box, entry != LimitEntry::Accepted);
  if (!byEnter) {
    return;
  }
  if (entry == LimitEntry::Accepted) {
    table_->focusNext(Txt_Setpoint[static_cast<std::size_t>(Index)]);
  } else {
    box->setSelection(0, static_cast<int>(box->text().size()));
  }
}

// Digits and Enter are the table's (0..32, "00"); minus or Delete mean no net.
bool VantrelPanel::Txt_Vantrel_Ext_Net_KeyDown(KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  if ((Shift & ~1) != 0 || !isChannel(ch)) {
    return false;
  }
  if (KeyCode == key::NumpadMinus || KeyCode == key::Minus || KeyCode == key::Delete) {
    ctx_.editor.setChannelElement(ch, ExtNet, 0);
    box.setText(QStringLiteral("---"));
    // No net: the channel box shows "---" too (its stored channel is kept).
    if (QLineEdit* channelBox = Txt_Vantrel_Ext_Ch.widget()) {
      channelBox->setText(QStringLiteral("---"));
    }
    return true;
  }
  return false;
}

}  // namespace hvx
