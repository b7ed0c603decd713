#pragma once

// The key handling of the logic block editor as data: for each of the three
// kinds of box (output, operator, the two inputs) a table of key ranges with
// the condition under which a rule applies and its effect. logicKey() runs a
// key through the box's table on one row and says what the row becomes, what
// the boxes of the line show afterwards and where the focus goes; the page
// only applies that.

#include "model/Project.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace hvx::logic {

// The boxes of one line, in tab order and left to right on the page.
enum class Column : int { Out = 0, In1 = 1, Opr = 2, In2 = 3 };
inline constexpr int kColumns = 4;
inline constexpr int kLines = 8;

// The modifier mask the key handlers get: Shift 1, Ctrl 2, Alt 4.
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

enum class Condition {
  Always,
  OnChannel,       // only while the operand is a channel (below 128)
  ShiftOnChannel,  // Shift held and the operand a channel
};

enum class Effect {
  Enter,             // a modifier held: the main window; else the next box
  LineUp,            // the same box of the line above, not from line 0
  LineDown,          // the same box of the line below, not from line 7
  GroupLetter,       // A..P: (v And 7) Or (key - 65) * 8
  Digit,             // 1..8: (v And 248) Or (key - 49)
  KeypadDigit,       // keypad 1..8: (v And 248) Or (key - 97)
  SpecialGroup,      // X..V: (v And 7) Or the group base; inputs also mask the flags
  OperatorAnd,       // flags := (flags And 244) Or 4
  OperatorOr,        // flags := (flags And 248) Or 8
  OperatorXor,       // flags := (flags And 252) Or 12
  Deactivate,        // flags := 0; the operands stay in the table
  ToggleMinus,       // plain, slash or backslash -> minus; minus -> plain
  Plain,             // the input's own mode bits cleared
  Backslash,         // both mode bits set
  SlashOrBackslash,  // slash -> backslash; any other mode -> slash
  Slash,             // the slash bit alone
};

struct KeyRule {
  int firstKey;
  int lastKey;
  Condition condition;
  Effect effect;
};

// Special-group letters and their bases: X 128, Y 136, Z 144, W 152, Q 160,
// R 168, T 176, U 184, S 192, V 200 (the keys 81..90 in some order).
inline constexpr std::array<std::pair<int, int>, 10> kSpecialGroupKeys = {{
    // clang-format off
    {88, 128}, {89, 136}, {90, 144}, {87, 152}, {81, 160},
    {82, 168}, {84, 176}, {85, 184}, {83, 192}, {86, 200},
    // clang-format on
}};

inline constexpr std::array<KeyRule, 7> kOutputKeys = {{
    {13, 13, Condition::Always, Effect::Enter},
    {38, 38, Condition::Always, Effect::LineUp},
    {40, 40, Condition::Always, Effect::LineDown},
    {65, 80, Condition::Always, Effect::GroupLetter},
    {49, 56, Condition::Always, Effect::Digit},
    {97, 104, Condition::Always, Effect::KeypadDigit},
    {81, 90, Condition::Always, Effect::SpecialGroup},
}};

inline constexpr std::array<KeyRule, 8> kOperatorKeys = {{
    {65, 65, Condition::Always, Effect::OperatorAnd},
    {79, 79, Condition::Always, Effect::OperatorOr},
    {88, 88, Condition::Always, Effect::OperatorXor},
    {32, 32, Condition::Always, Effect::Deactivate},
    {46, 46, Condition::Always, Effect::Deactivate},
    {13, 13, Condition::Always, Effect::Enter},
    {38, 38, Condition::Always, Effect::LineUp},
    {40, 40, Condition::Always, Effect::LineDown},
}};

inline constexpr std::array<KeyRule, 18> kInputKeys = {{
    {13, 13, Condition::Always, Effect::Enter},
    {38, 38, Condition::Always, Effect::LineUp},
    {40, 40, Condition::Always, Effect::LineDown},
    {65, 80, Condition::Always, Effect::GroupLetter},
    // Shift + digit marks a channel input with the slash; on a special group
    // it changes the digit like the plain key.
    {49, 56, Condition::ShiftOnChannel, Effect::Slash},
    {49, 56, Condition::Always, Effect::Digit},
    {97, 104, Condition::Always, Effect::KeypadDigit},
    {81, 90, Condition::Always, Effect::SpecialGroup},
    {109, 109, Condition::Always, Effect::ToggleMinus},          // keypad minus
    {189, 189, Condition::Always, Effect::ToggleMinus},          // minus
    {46, 46, Condition::Always, Effect::ToggleMinus},            // Delete
    {115, 115, Condition::Always, Effect::ToggleMinus},          // F4
    {107, 107, Condition::Always, Effect::Plain},                // keypad plus
    {187, 187, Condition::Always, Effect::Plain},                // plus
    {226, 226, Condition::OnChannel, Effect::Backslash},         // the extra key of 102-key keyboards
    {116, 116, Condition::OnChannel, Effect::SlashOrBackslash},  // F5
    {111, 111, Condition::OnChannel, Effect::SlashOrBackslash},  // keypad slash
    {106, 106, Condition::OnChannel, Effect::SlashOrBackslash},  // keypad star
}};

// The base of a special-group key, or -1.
int specialGroupBase(int keyCode);
// What a special-group key leaves of the flags: on input 1, And 47 for X, Y,
// Z, W and And 31 for Q, R, T, U, S, V; on input 2, And 31 for all ten. The
// masks reach into the other input's mode bits as well, which the controller
// has always been given this way.
int specialGroupMask(Column input, int keyCode);

// The rule of a box's table that a key meets on a row, or nothing.
std::optional<KeyRule> findRule(Column column, int keyCode, int modifiers, const LogicRow& row);

// Where the focus goes after a key.
struct Focus {
  enum class Kind { Stay, MainWindow, Box, Description };
  Kind kind = Kind::Stay;
  Column column = Column::Out;
  int line = 0;
  bool operator==(const Focus&) const = default;
};

struct KeyResult {
  bool handled = false;  // the box's table has a rule for the key (it may still change nothing)
  bool stored = false;   // the row was written and the project is modified
  LogicRow row{};        // the row after the key (unchanged when not stored)
  // New texts of the line's boxes by column; nothing = the box keeps its text.
  std::array<std::optional<QString>, kColumns> texts;
  Focus focus;
};

// One key (classic code, modifier mask) in the box `column` of line `line`
// (0..7) that shows `row`.
KeyResult logicKey(const LogicRow& row, Column column, int line, int keyCode, int modifiers);

// The operator's name: "", "And", "Or", "Xor".
QString operatorName(int flags);

// The texts of a line as the page fill shows them: the operator always; the
// operands only while the row is active, else empty.
std::array<QString, kColumns> rowTexts(const LogicRow& row);

// Enter in the description: Shift alone hands the keyboard to the main
// window; plain Enter (or any other combination) is a new line.
constexpr bool descriptionEnterLeaves(int modifiers) { return modifiers == ShiftMask; }

// Rebuilds LogicOutputFlag from all 64 rows and returns the channels whose
// mark changed, so that their tooltips can follow.
std::vector<int> refreshLogicOutputFlags(Project& project);

}  // namespace hvx::logic
