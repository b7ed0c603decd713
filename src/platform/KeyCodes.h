#pragma once

#include <Qt>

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
inline constexpr int A = 65;
inline constexpr int Z = 90;
inline constexpr int Numpad0 = 96;
inline constexpr int NumpadMinus = 109;
inline constexpr int F1 = 112;
inline constexpr int Minus = 189;
}  // namespace key

// Translates a Qt key to the classic code; 0 for a key with no classic code.
// Shifted digits on the main keyboard still give the digit's code, as the
// classic key-down event did.
int classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int classicKeyCode(const QKeyEvent& event);

}  // namespace hvx
