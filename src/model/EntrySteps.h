#pragma once

#include <QString>

#include <optional>

namespace hvx {

// The value steps of the keyed entry boxes: what one key does to a stored
// value, without the box. The window adapters (settings/EntryValidators.h)
// apply a step to a box: they write its text, store the value and set
// Modified. `firstKey` is the focus session's FirstKey: set when a box gets
// the focus, so the first digit replaces the value; a step that uses it
// clears it. `typed` is its TypedNumber: the number the digits typed so far
// make, which the next digit goes on from even where the minimum raised the
// stored value ("0", "3" in a 1..31 box is 3; "0", "1", "0" is 10).
//
// Every number step keeps its result within minVal..maxVal whatever it is
// given: a number above the maximum starts again from the digit alone, and
// the value is that number brought within the limits.

// Two packed-BCD digits (hours, minutes, days, months): the digits shift in
// from the right. minVal and maxVal are packed BCD too (0x23 for hours).
int Object_NumIn(bool& firstKey, int& typed, int oldVal, int minVal, int maxVal, int keyVal);

// A decimal value of up to three digits (0..999).
int Object_NumInDec(bool& firstKey, int& typed, int oldVal, int minVal, int maxVal, int keyVal);

// A decimal value of up to four digits (0..9999).
int Object_wordin(bool& firstKey, int& typed, int oldVal, int minVal, int maxVal, int keyVal);

// A three-digit record byte limited to 0..maxRange, typed with the raw key
// code. Only the digit keys (48..57, keypad 96..105) act; any other key gives
// nothing and leaves firstKey as it was.
std::optional<int> Object_NummaxRangeIn(bool& firstKey, int oldVal, int keyCode, int maxRange);

// A plain channel reference (0..127 or NoChannel) after one key: the step of
// Channel_KeyIn. A digit on NoChannel keeps NoChannel.
int Object_ChannelIn(int value, int keyCode);

// As Object_ChannelIn, and the letters X, Y, Z, W, Q, R, T, U, S, V choose the
// special groups 128, 136 .. 200, keeping the digit. Results are 0..207 or
// NoChannel.
int Object_DisableChannelInput(int value, int keyCode);

// A digit string (phone numbers) of at most maxLength characters: minus and
// Delete clear it, a digit replaces it (first key) or is appended; other keys
// keep it. The result never exceeds maxLength characters.
QString Object_Tal_Input(bool& firstKey, const QString& text, int maxLength, int keyCode);

// The digit of a digit key (48..57 or keypad 96..105), or nothing.
std::optional<int> digitOfKey(int keyCode);

// Replaces every double quote in t by an apostrophe, in place, and returns t:
// texts that go into project files never hold a double quote.
QString StripQuotes(QString& t);

// What a project file and the controller keep of a typed text, in place:
// StripQuotes, and every character with no Windows-1252 code (a Greek letter,
// an arrow) becomes the '?' the file writer would store. Boxes apply it when
// they are left, so they never show a text the file cannot give back.
QString StripForFile(QString& t);

}  // namespace hvx
