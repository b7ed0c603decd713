#pragma once

#include <Qt>
#include <QtGlobal>

#include <cstdint>

class QKeyEvent;

namespace hvx {

// The classic key codes that the key handlers' tables are written in.
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;
inline constexpr int Digit9 = 57;
inline constexpr int A = 65;
inline constexpr int P = 80;
inline constexpr int W = 87;
inline constexpr int X = 88;
inline constexpr int Z = 90;
inline constexpr int Apps = 93;  // the context-menu key
inline constexpr int Numpad0 = 96;
inline constexpr int Numpad9 = 105;
inline constexpr int NumpadMultiply = 106;
inline constexpr int NumpadPlus = 107;
inline constexpr int NumpadMinus = 109;
inline constexpr int NumpadDivide = 111;
inline constexpr int F1 = 112;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
inline constexpr int Plus = 187;  // the "=+" key of the main keyboard ("+*" on German ones)
inline constexpr int Minus = 189;
inline constexpr int Oem102 = 226;  // the "<>" key beside the left Shift of European keyboards

// The keys that empty an entry box (a number, a channel, a time, a holiday
// period): keypad minus, minus and Delete.
constexpr bool clearsEntry(int code) { return code == NumpadMinus || code == Minus || code == Delete; }
}  // namespace key

// The classic modifier mask of a key-down handler.
namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

// Which numbering the platform's native scan codes follow.
enum class NativeKeys : uint8_t {
  None,     // no native codes (or an unknown numbering)
  Xkb,      // X11 and Wayland: evdev code + 8 ("1" = 10 .. "0" = 19)
  Windows,  // scan code set 1 ("1" = 2 .. "0" = 11), virtual keys '0'..'9'
};

// What the platform says about the physical key, beside Qt's key.
struct NativeKey {
  NativeKeys numbering = NativeKeys::None;
  quint32 scanCode = 0;
  quint32 virtualKey = 0;
};

// The numbering of the running platform (Windows or an xkb keyboard).
NativeKeys platformNativeKeys();

// Translates a Qt key to the classic code; 0 for a key with no classic code.
// The digit keys of the main keyboard give their digit's code whatever the
// layout puts on them and whatever modifier is held (Shift+7 is 55 on a German
// or Danish keyboard, where Qt reports "/"), as the classic key-down event did.
// The physical key is read from the native codes when there are any; without
// them the shifted symbols of a US keyboard are taken for their digits.
int classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, const NativeKey& native = {});
int classicKeyCode(const QKeyEvent& event);

// Shift 1, Ctrl 2, Alt 4.
int classicShiftMask(Qt::KeyboardModifiers modifiers);

// Shift, Ctrl, Alt, AltGr, Meta and the lock keys pressed on their own.
bool isModifierKey(int qtKey);

// Windows reports AltGr as Ctrl and Alt held. A key that so types a
// character ("@", "\\", "{" on German and Danish keyboards) is text for the
// focused box, not one of the program's hot keys.
bool isAltGrCharacter(const QKeyEvent& event);

// Select all, copy, cut, paste, undo and redo: the keys every text box edits
// with, on every desktop. They stay the box's own where one of the program's
// hot keys has the same letter.
bool isTextEditingKey(const QKeyEvent& event);

}  // namespace hvx
