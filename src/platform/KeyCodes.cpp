/*
 * Turns Qt key events into the classic key codes and the modifier mask that the key handlers use.
 * classicKeyCode(QKeyEvent) gathers the platform's numbering and the event's native codes. The
 * three-argument form then decides in a fixed order: digit keys, keypad symbols, the physical key
 * from its native codes, letters, minus, plus and "<>", US shifted digits when no native codes
 * exist, and finally the named keys. A result of 0 means no code throughout. The remaining helpers
 * classify events without translating them.
 */
#include "platform/KeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <optional>
#include <utility>

namespace hvx {
namespace {

// Shift + digit on a US layout; Qt reports the symbol, the classic event the digit.
constexpr std::array<std::pair<int, int>, 10> kShiftedDigits = {{
    // clang-format off
    {Qt::Key_ParenRight, 0}, {Qt::Key_Exclam, 1},     {Qt::Key_At, 2},
    {Qt::Key_NumberSign, 3}, {Qt::Key_Dollar, 4},     {Qt::Key_Percent, 5},
    {Qt::Key_AsciiCircum, 6}, {Qt::Key_Ampersand, 7}, {Qt::Key_Asterisk, 8},
    // clang-format on
    {Qt::Key_ParenLeft, 9},
}};

constexpr std::array<std::pair<int, int>, 16> kNamedKeys = {{
    // clang-format off
    {Qt::Key_Backspace, key::Back}, {Qt::Key_Tab, key::Tab},       {Qt::Key_Return, key::Enter},
    {Qt::Key_Enter, key::Enter},    {Qt::Key_Escape, key::Escape}, {Qt::Key_Space, key::Space},
    {Qt::Key_End, key::End},        {Qt::Key_Home, key::Home},     {Qt::Key_Left, key::Left},
    {Qt::Key_Up, key::Up},          {Qt::Key_Right, key::Right},   {Qt::Key_Down, key::Down},
    {Qt::Key_Delete, key::Delete},  {Qt::Key_F1, key::F1},         {Qt::Key_F4, key::F4},
    // clang-format on
    {Qt::Key_F5, key::F5},
}};

// Keys of the keypad that Qt reports by their symbol.
constexpr std::array<std::pair<int, int>, 4> kKeypadSymbols = {{
    {Qt::Key_Asterisk, key::NumpadMultiply},
    {Qt::Key_Plus, key::NumpadPlus},
    {Qt::Key_Minus, key::NumpadMinus},
    {Qt::Key_Slash, key::NumpadDivide},
}};

// Physical keys by their native codes: the main digit row and the "<>" key.
constexpr int kXkbDigit1 = 10;  // "1" .. "9" = 10 .. 18, "0" = 19
constexpr int kXkbOem102 = 94;
constexpr int kWindowsDigit1 = 2;  // "1" .. "9" = 2 .. 10, "0" = 11
constexpr int kWindowsOem102 = 0x56;

// Maps a scan code of the main digit row to its digit, where `first` is the code of "1". With
// first 10, code 10 gives offset 0 and digit 1, and code 19 gives offset 9 and (9 + 1) % 10 = 0.
// Codes outside those ten give nothing.
std::optional<int> digitOfRow(quint32 scanCode, int first) {
  const int offset = static_cast<int>(scanCode) - first;
  if (offset >= 0 && offset <= 9) {
    return (offset + 1) % 10;
  }
  return std::nullopt;
}

// The classic code of the physical key, where the native codes name one of
// the keys whose symbols differ between layouts.
std::optional<int> physicalKey(const NativeKey& native) {
  switch (native.numbering) {
    case NativeKeys::Xkb:
      if (const auto digit = digitOfRow(native.scanCode, kXkbDigit1)) {
        return key::Digit0 + *digit;
      }
      if (native.scanCode == kXkbOem102) {
        return key::Oem102;
      }
      return std::nullopt;
    case NativeKeys::Windows:
      // A Windows virtual key for a digit is its ASCII character, which equals the classic code
      // ("7" is 55 = Digit0 + 7), so it is returned unchanged. The scan code is only the fallback.
      if (native.virtualKey >= '0' && native.virtualKey <= '9') {
        return static_cast<int>(native.virtualKey);
      }
      if (const auto digit = digitOfRow(native.scanCode, kWindowsDigit1)) {
        return key::Digit0 + *digit;
      }
      if (native.scanCode == kWindowsOem102) {
        return key::Oem102;
      }
      return std::nullopt;
    case NativeKeys::None: break;
  }
  return std::nullopt;
}

// Returns 0 when the Qt key is not in the table. Callers test the result in an if, so a classic
// code of 0 in a table could not be told apart from no entry.
int lookUp(const auto& table, int qtKey) {
  for (const auto& [qt, classic] : table) {
    if (qt == qtKey) {
      return classic;
    }
  }
  return 0;
}

}  // namespace

NativeKeys platformNativeKeys() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("windows")) {
    return NativeKeys::Windows;
  }
  if (platform == QLatin1String("cocoa") || platform == QLatin1String("ios")) {
    return NativeKeys::None;
  }
  // xcb, wayland and the Linux platforms without a window system all carry
  // xkb key codes (where they carry any).
  return NativeKeys::Xkb;
}

int classicKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, const NativeKey& native) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Qt's digit keys come first, before any native lookup. With the keypad flag they give Numpad0 +
  // digit, otherwise Digit0 + digit, so keypad 7 is 103 and main 7 is 55.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    return (keypad ? key::Numpad0 : key::Digit0) + (qtKey - Qt::Key_0);
  }
  if (keypad) {
    if (const int code = lookUp(kKeypadSymbols, qtKey)) {
      return code;
    }
  } else if (const std::optional<int> physical = physicalKey(native)) {
    return *physical;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
    return key::A + (qtKey - Qt::Key_A);
  }
  if (qtKey == Qt::Key_Minus || qtKey == Qt::Key_Underscore) {  // underscore: shift + minus
    return key::Minus;
  }
  if (qtKey == Qt::Key_Plus || qtKey == Qt::Key_Equal) {
    return key::Plus;
  }
  if (qtKey == Qt::Key_Less || qtKey == Qt::Key_Greater) {
    return key::Oem102;
  }
  // Without native codes the symbol is all there is: take a US keyboard's
  // shifted digits for their digits.
  if (native.numbering == NativeKeys::None || native.scanCode == 0) {
    // Shift must be held and the key must be off the keypad. A keypad asterisk has already
    // returned NumpadMultiply above.
    if (modifiers.testFlag(Qt::ShiftModifier) && !keypad) {
      for (const auto& [symbol, digit] : kShiftedDigits) {
        if (symbol == qtKey) {
          return key::Digit0 + digit;
        }
      }
    }
  }
  return lookUp(kNamedKeys, qtKey);
}

int classicKeyCode(const QKeyEvent& event) {
  const NativeKey native{platformNativeKeys(), event.nativeScanCode(), event.nativeVirtualKey()};
  return classicKeyCode(event.key(), event.modifiers(), native);
}

// Each held modifier adds its bit, so Ctrl+Shift gives 1 | 2 = 3. Other modifiers add nothing.
int classicShiftMask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) {
    mask |= shift::Shift;
  }
  if (modifiers.testFlag(Qt::ControlModifier)) {
    mask |= shift::Ctrl;
  }
  if (modifiers.testFlag(Qt::AltModifier)) {
    mask |= shift::Alt;
  }
  return mask;
}

bool isModifierKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
  }
}

// Both Ctrl and Alt must be held, and the event's text must start with a printable character.
// Ctrl+Alt with empty or non-printing text stays a hot key.
bool isAltGrCharacter(const QKeyEvent& event) {
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const QString text = event.text();
  return (event.modifiers() & ctrlAlt) == ctrlAlt && !text.isEmpty() && text.at(0).isPrint();
}

bool isTextEditingKey(const QKeyEvent& event) {
  for (const QKeySequence::StandardKey kept : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                               QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo}) {
    if (event.matches(kept)) {
      return true;
    }
  }
  return false;
}

}  // namespace hvx
