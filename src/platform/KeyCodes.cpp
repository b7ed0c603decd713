#include "platform/KeyCodes.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace hvx {
namespace {

// Shift + digit on a US layout; Qt reports the symbol, the classic event the digit.
constexpr std::array<std::pair<int, int>, 10> kShiftedDigits = {{
    {Qt::Key_ParenRight, 0}, {Qt::Key_Exclam, 1},     {Qt::Key_At, 2},
    {Qt::Key_NumberSign, 3}, {Qt::Key_Dollar, 4},     {Qt::Key_Percent, 5},
    {Qt::Key_AsciiCircum, 6}, {Qt::Key_Ampersand, 7}, {Qt::Key_Asterisk, 8},
    {Qt::Key_ParenLeft, 9},
}};

constexpr std::array<std::pair<int, int>, 14> kNamedKeys = {{
    {Qt::Key_Backspace, key::Back}, {Qt::Key_Tab, key::Tab},       {Qt::Key_Return, key::Enter},
    {Qt::Key_Enter, key::Enter},    {Qt::Key_Escape, key::Escape}, {Qt::Key_Space, key::Space},
    {Qt::Key_End, key::End},        {Qt::Key_Home, key::Home},     {Qt::Key_Left, key::Left},
    {Qt::Key_Up, key::Up},          {Qt::Key_Right, key::Right},   {Qt::Key_Down, key::Down},
    {Qt::Key_Delete, key::Delete},  {Qt::Key_F1, key::F1},
}};

}  // namespace

int classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    return (keypad ? key::Numpad0 : key::Digit0) + (qtKey - Qt::Key_0);
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
    return key::A + (qtKey - Qt::Key_A);
  }
  if (qtKey == Qt::Key_Minus) {
    return keypad ? key::NumpadMinus : key::Minus;
  }
  if (qtKey == Qt::Key_Underscore) {  // shift + minus
    return key::Minus;
  }
  if (modifiers.testFlag(Qt::ShiftModifier) && !keypad) {
    for (const auto& [symbol, digit] : kShiftedDigits) {
      if (symbol == qtKey) {
        return key::Digit0 + digit;
      }
    }
  }
  for (const auto& [qt, classic] : kNamedKeys) {
    if (qt == qtKey) {
      return classic;
    }
  }
  return 0;
}

int classicKeyCode(const QKeyEvent& event) {
  return classicKeyCode(event.key(), event.modifiers());
}

}  // namespace hvx
