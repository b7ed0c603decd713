#include "platform/KeyCodes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace hvx {
namespace {

struct KeyCase {
  const char* name;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int expected;
};

TEST(KeyCodes, TranslatesQtKeysToClassicCodes) {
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
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(classicKeyCode(c.qtKey, c.modifiers), c.expected) << c.name;
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
    EXPECT_EQ(classicKeyCode(event), c.expected) << c.name << " (event)";
  }
}

}  // namespace
}  // namespace hvx
