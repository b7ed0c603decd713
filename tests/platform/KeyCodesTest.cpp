/*
 * Checks how Qt key presses turn into the classic numeric key codes: a table of keys and modifiers
 * tried both through the key-and-modifier form and through a QKeyEvent, cases where the platform's
 * native codes decide the digit, the Shift/Ctrl/Alt bit mask, modifier-key detection, and which
 * codes empty an entry box.
 */
#include "platform/KeyCodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace hvx {
namespace {

// One row of the translation table: the name printed on failure, the Qt key, its modifiers and the
// classic code expected, where 0 means the key has no code.
struct KeyCase {
  const char* name;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int expected;
};

TEST(KeyCodes, TranslatesQtKeysToClassicCodes) {
  // Letters and main-row digits keep their ASCII codes (Key_C gives 67, Key_5 gives 53); the
  // keypad modifier moves digits to 96 plus the digit, so keypad 5 gives 101; the shifted symbols
  // of the US digit row give the digit beneath them, so ! gives 49; main-row and keypad minus
  // differ, 189 against 109.
  const KeyCase cases[] = {
      {"letter", Qt::Key_C, Qt::NoModifier, 67},
      {"shifted letter", Qt::Key_P, Qt::ShiftModifier, 80},
      {"digit", Qt::Key_5, Qt::NoModifier, 53},
      {"keypad digit", Qt::Key_5, Qt::KeypadModifier, 101},
      {"keypad zero", Qt::Key_0, Qt::KeypadModifier, 96},
      {"shifted digit", Qt::Key_Exclam, Qt::ShiftModifier, 49},
      {"shifted zero", Qt::Key_ParenRight, Qt::ShiftModifier, 48},
      {"main minus", Qt::Key_Minus, Qt::NoModifier, 189},
      {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 109},
      {"delete", Qt::Key_Delete, Qt::NoModifier, 46},
      {"return", Qt::Key_Return, Qt::NoModifier, 13},
      {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, 13},
      {"F1", Qt::Key_F1, Qt::NoModifier, 112},
      {"left", Qt::Key_Left, Qt::NoModifier, 37},
      {"up", Qt::Key_Up, Qt::NoModifier, 38},
      {"right", Qt::Key_Right, Qt::NoModifier, 39},
      {"down", Qt::Key_Down, Qt::NoModifier, 40},
      {"home", Qt::Key_Home, Qt::NoModifier, 36},
      {"end", Qt::Key_End, Qt::NoModifier, 35},
      {"unmapped", Qt::Key_F12, Qt::NoModifier, 0},
      {"keypad multiply", Qt::Key_Asterisk, Qt::KeypadModifier, 106},
      {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 107},
      {"keypad divide", Qt::Key_Slash, Qt::KeypadModifier, 111},
      {"F4", Qt::Key_F4, Qt::NoModifier, 115},
      {"F5", Qt::Key_F5, Qt::NoModifier, 116},
      {"main plus", Qt::Key_Plus, Qt::NoModifier, 187},
      {"main equal", Qt::Key_Equal, Qt::NoModifier, 187},
      {"less-than key", Qt::Key_Less, Qt::NoModifier, 226},
      {"greater-than (shift)", Qt::Key_Greater, Qt::ShiftModifier, 226},
      {"shifted asterisk is 8 on a US keyboard", Qt::Key_Asterisk, Qt::ShiftModifier, 56},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(classicKeyCode(c.qtKey, c.modifiers), c.expected) << c.name;
    // The event form must agree with the key-and-modifier form for every row; these events are
    // built without native scan code or virtual key.
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
    EXPECT_EQ(classicKeyCode(event), c.expected) << c.name << " (event)";
  }
}

// The digit row gives its digit whatever symbol the layout puts on it: Qt
// reports the symbol, the native scan code names the physical key.
TEST(KeyCodes, ReadsShiftedDigitsFromThePhysicalKey) {
  struct Case {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The platform, then the same two numbers the QKeyEvent at the end of this test takes as
    // native scan code and native virtual key.
    NativeKey native;
    const char* text;
    int expected;
  };
  // The table pairs xkb scan code 16 with 7 and 19 with 0, so the physical key decides whatever
  // symbol Qt reports; scan code 35 gets no digit, so Shift+* there gives 0 rather than the US 8
  // of the first table. On Windows one row is decided by the virtual key '7', the other by scan
  // code 4 where the virtual key is 0.
  const Case cases[] = {
      {"German Shift+7 is /", Qt::Key_Slash, Qt::ShiftModifier, {NativeKeys::Xkb, 16, 0x2f}, "/", 55},
      {"Danish Shift+0 is =", Qt::Key_Equal, Qt::ShiftModifier, {NativeKeys::Xkb, 19, 0x3d}, "=", 48},
      // clang-format off
      {"German Shift+6 is &, not US 7", Qt::Key_Ampersand, Qt::ShiftModifier, {NativeKeys::Xkb, 15, 0x26}, "&", 54},
      {"German Shift+8 is (, not US 9", Qt::Key_ParenLeft, Qt::ShiftModifier, {NativeKeys::Xkb, 17, 0x28}, "(", 56},
      {"Danish Shift+4 is currency", Qt::Key_currency, Qt::ShiftModifier, {NativeKeys::Xkb, 13, 0xa4}, "\u00a4", 52},
      {"German Shift+plus key is not 8", Qt::Key_Asterisk, Qt::ShiftModifier, {NativeKeys::Xkb, 35, 0x2a}, "*", 0},
      {"Windows Shift+7 by virtual key", Qt::Key_Slash, Qt::ShiftModifier, {NativeKeys::Windows, 8, '7'}, "/", 55},
      {"Windows Shift+3 by scan code", Qt::Key_section, Qt::ShiftModifier, {NativeKeys::Windows, 4, 0}, "\u00a7", 51},
      // clang-format on
      {"less-than key by scan code", Qt::Key_Bar, Qt::NoModifier, {NativeKeys::Xkb, 94, 0x7c}, "|", 226},
      {"keypad keys keep their codes", Qt::Key_7, Qt::KeypadModifier, {NativeKeys::Xkb, 79, 0}, "7", 103},
      {"letters are not disturbed", Qt::Key_Q, Qt::NoModifier, {NativeKeys::Xkb, 24, 'q'}, "q", 81},
  };
  // Only the three-argument form receives the native codes here.
  for (const Case& c : cases) {
    EXPECT_EQ(classicKeyCode(c.qtKey, c.modifiers, c.native), c.expected) << c.name;
  }
  // The event form reads the platform's codes itself; the test platform
  // numbers them as xkb does.
  const QKeyEvent slash(QEvent::KeyPress, Qt::Key_Slash, Qt::ShiftModifier, 16, 0x2f, 0, QStringLiteral("/"));
  EXPECT_EQ(classicKeyCode(slash), 55);
}

TEST(KeyCodes, GivesTheClassicModifierMask) {
  // Shift, Ctrl and Alt are the bits 1, 2 and 4; the keypad modifier adds nothing, so all four
  // together give 7.
  EXPECT_EQ(classicShiftMask(Qt::NoModifier), 0);
  EXPECT_EQ(classicShiftMask(Qt::ShiftModifier), 1);
  EXPECT_EQ(classicShiftMask(Qt::ControlModifier), 2);
  EXPECT_EQ(classicShiftMask(Qt::AltModifier), 4);
  EXPECT_EQ(classicShiftMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier),
            7);
  EXPECT_TRUE(isModifierKey(Qt::Key_Shift));
  // AltGr counts as a modifier key just as Shift does.
  EXPECT_TRUE(isModifierKey(Qt::Key_AltGr));
  EXPECT_FALSE(isModifierKey(Qt::Key_A));
}

// The keys that empty an entry box, the holiday periods' included.
TEST(KeyCodes, ClearingKeys) {
  // Per the first table, 109 and 189 are keypad and main minus and 46 is delete; each empties the
  // entry.
  for (int code : {109, 189, 46}) {
    EXPECT_TRUE(key::clearsEntry(code)) << code;
  }
  // Per the first table, 13 is return, 48 the zero digit and 107 keypad plus; these leave the
  // entry as it is.
  for (int code : {8, 13, 32, 48, 107}) {
    EXPECT_FALSE(key::clearsEntry(code)) << code;
  }
}

}  // namespace
}  // namespace hvx
