#pragma once

#include "context/AppContext.h"

#include <QString>

class QLineEdit;

namespace hvx {

// The entry validators of the settings and tools windows: each applies one
// value step of model/EntrySteps.h to a box. They read and clear FirstKey
// and keep TypedNumber (ctx.focus), write the box's text and set Modified
// (through ctx.editor, as is every store they make) as each says. A null box does nothing and returns the old
// value, as the classic operations did for a control that is not a text box. Channel and element numbers
// outside the tables change nothing.

// Two packed-BCD digits: the box shows the value as two hex digits ("05",
// "23"); Modified is set; the caller stores the result.
int Object_NumIn(AppContext& ctx, QLineEdit* obj, int Oldval, int MinVal, int MaxVal, int Keyval);

// A decimal value of up to three digits, shown in Maske ("0", "00", "000":
// at least that many digits); Modified is set; the caller stores the result.
int Object_NumInDec(AppContext& ctx, QLineEdit* obj, int Oldval, int MinVal, int MaxVal, int Keyval,
                    const QString& Maske);

// A decimal value of up to four digits, without a box; Modified is set.
int Object_wordin(AppContext& ctx, int Oldval, int MinVal, int MaxVal, int Keyval);

// A three-digit byte of ChannelParams[Channel][idx], limited to 0..Maxrange
// (and to a byte): digit keys only; shows "000" and stores. Modified is left
// to the caller. Returns whether the key was a digit.
bool Object_NummaxRangeIn(AppContext& ctx, QLineEdit* obj, int Channel, int idx, int TasteTryk, int Maxrange);

// A channel reference in ChannelParams[Channel][idx]: stores the value, shows
// ChannelText and sets Modified for every key, a key that changed nothing
// included.
void Object_ChannelIn(AppContext& ctx, QLineEdit* obj, int Channel, int idx, int TasteTryk);
// The same with the special groups X, Y, Z, W, Q, R, T, U, S, V.
void Object_DisableChannelInput(AppContext& ctx, QLineEdit* obj, int Channel, int idx, int TasteTryk);

// A digit string of at most max characters in GeneralTexts[idx]: the box
// shows it, the entry takes it, Modified is set.
void Object_Tal_Input(AppContext& ctx, QLineEdit* obj, int max, int idx, int TasteTryk);

// The box's text in a number mask: "00" writes at least two digits.
QString formatMask(int value, const QString& Maske);

}  // namespace hvx
