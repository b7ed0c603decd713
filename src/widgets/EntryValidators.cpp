/*
 * Connects each value step of model/EntrySteps to a text box: it passes the step
 * ctx.focus.FirstKey and TypedNumber or the stored ChannelParams byte, shows the result in the
 * box's format, and stores or marks through ctx.editor. A null box or an out-of-table channel,
 * element or text index returns before any step runs.
 */
#include "widgets/EntryValidators.h"

#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "widgets/FocusSession.h"

#include <QLineEdit>

#include <algorithm>

namespace hvx {
namespace {

// True only when both the channel and the element index fall within ChannelParams.
bool isChannelElement(int channel, int idx) {
  return isChannel(channel) && idx >= 0 && idx < kRecordElements;
}

// Store comes first, then the box shows the stored value as ChannelText.
void storeReference(AppContext& ctx, QLineEdit* obj, int channel, int idx, int value) {
  ctx.editor.setChannelElement(channel, idx, value);
  obj->setText(ChannelText(value, 0, 0));
}

}  // namespace

// Pads to the number of '0' characters in the mask, at least one, and never cuts: 7 with "000"
// gives "007", 123 with "00" stays "123".
QString formatMask(int value, const QString& Maske) {
  const auto digits = static_cast<int>(std::count(Maske.begin(), Maske.end(), QLatin1Char('0')));
  return QStringLiteral("%1").arg(value, std::max(digits, 1), 10, QLatin1Char('0'));
}

int Object_NumIn(AppContext& ctx, QLineEdit* obj, int Oldval, int MinVal, int MaxVal, int Keyval) {
  if (obj == nullptr) {
    return Oldval;
  }
  const int value = Object_NumIn(ctx.focus.FirstKey, ctx.focus.TypedNumber, Oldval, MinVal, MaxVal, Keyval);
  obj->setText(HexByte(value));
  ctx.editor.markModified();
  return value;
}

int Object_NumInDec(AppContext& ctx, QLineEdit* obj, int Oldval, int MinVal, int MaxVal, int Keyval,
                    const QString& Maske) {
  if (obj == nullptr) {
    return Oldval;
  }
  const int value =
      Object_NumInDec(ctx.focus.FirstKey, ctx.focus.TypedNumber, Oldval, MinVal, MaxVal, Keyval);
  obj->setText(formatMask(value, Maske));
  ctx.editor.markModified();
  return value;
}

int Object_wordin(AppContext& ctx, int Oldval, int MinVal, int MaxVal, int Keyval) {
  const int value = Object_wordin(ctx.focus.FirstKey, ctx.focus.TypedNumber, Oldval, MinVal, MaxVal, Keyval);
  ctx.editor.markModified();
  return value;
}

bool Object_NummaxRangeIn(AppContext& ctx, QLineEdit* obj, int Channel, int idx, int TasteTryk,
                          int Maxrange) {
  if (obj == nullptr || !isChannelElement(Channel, idx)) {
    return false;
  }
  // A record element holds a byte, whatever range the box offers.
  const std::optional<int> value = Object_NummaxRangeIn(
      ctx.focus.FirstKey, ctx.project.ChannelParams[Channel][idx], TasteTryk, std::min(Maxrange, 255));
  if (!value) {
    return false;
  }
  // Marking the project is the caller's: the box stores every digit.
  ctx.editor.editChannel(Channel, [&](Project& p) { p.ChannelParams[Channel][idx] = *value; });
  // Always three digits, whatever Maxrange is: 9 shows as "009".
  obj->setText(formatMask(*value, QStringLiteral("000")));
  return true;
}

void Object_ChannelIn(AppContext& ctx, QLineEdit* obj, int Channel, int idx, int TasteTryk) {
  if (obj == nullptr || !isChannelElement(Channel, idx)) {
    return;
  }
  storeReference(ctx, obj, Channel, idx,
                 Object_ChannelIn(ctx.project.ChannelParams[Channel][idx], TasteTryk));
}

void Object_DisableChannelInput(AppContext& ctx, QLineEdit* obj, int Channel, int idx, int TasteTryk) {
  if (obj == nullptr || !isChannelElement(Channel, idx)) {
    return;
  }
  storeReference(ctx, obj, Channel, idx,
                 Object_DisableChannelInput(ctx.project.ChannelParams[Channel][idx], TasteTryk));
}

// idx is checked against GeneralTexts, and the box's own text is both the step's input and what is
// stored.
void Object_Tal_Input(AppContext& ctx, QLineEdit* obj, int max, int idx, int TasteTryk) {
  if (obj == nullptr || idx < 0 || idx >= static_cast<int>(ctx.project.GeneralTexts.size())) {
    return;
  }
  obj->setText(Object_Tal_Input(ctx.focus.FirstKey, obj->text(), max, TasteTryk));
  ctx.editor.setGeneralText(idx, obj->text());
}

}  // namespace hvx
