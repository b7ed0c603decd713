/*
 * Turns one key in a box of the logic editor into a KeyResult. findRule picks the first rule of
 * the box's table whose key range and condition match. logicKey applies that rule's effect to a
 * copy of the row and reports the new row, the boxes that get new text and where the focus goes.
 * Operands hold a group and a digit, and the flags element holds the operator and both inputs'
 * mode bits. rowTexts fills a line from a row, and refreshLogicOutputFlags reports which output
 * marks a rebuild changed.
 */
#include "model/LogicEditing.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "platform/KeyCodes.h"

#include <span>

namespace hvx::logic {

namespace Logic = field::Logic;

namespace {

constexpr int kFirstSpecialCode = 128;

// The mode bits of an input: its own two, the minus bit and the slash bit.
struct ModeBits {
  int own;
  int minus;
  int slash;
};
// Input 1 owns bits 128 (slash) and 32 (minus), 160 together; input 2 owns 64 and 16, 80 together;
// both bits set mean backslash.
constexpr ModeBits kIn1Bits{160, 32, 128};
constexpr ModeBits kIn2Bits{80, 16, 64};

constexpr bool isInput(Column column) { return column == Column::In1 || column == Column::In2; }
constexpr int elementOf(Column column) {
  return column == Column::Out   ? Logic::LogicOut
         : column == Column::In1 ? Logic::LogicIn1
         : column == Column::In2 ? Logic::LogicIn2
                                 : Logic::LogicFlags;
}
constexpr int index(Column column) { return static_cast<int>(column); }

std::span<const KeyRule> tableOf(Column column) {
  switch (column) {
    case Column::Out: return kOutputKeys;
    case Column::Opr: return kOperatorKeys;
    case Column::In1:
    case Column::In2: return kInputKeys;
  }
  return {};
}

bool conditionHolds(Condition condition, int operand, int modifiers) {
  // Operands from 128 up are special groups (bases 128..200), and those below are channels.
  const bool onChannel = operand < kFirstSpecialCode;
  switch (condition) {
    case Condition::Always: return true;
    case Condition::OnChannel: return onChannel;
    case Condition::ShiftOnChannel: return onChannel && (modifiers & ShiftMask) != 0;
  }
  return false;
}

Focus boxFocus(Column column, int line) { return {Focus::Kind::Box, column, line}; }

Focus enterFocus(Column column, int line, int modifiers) {
  if (modifiers != 0) {
    return {Focus::Kind::MainWindow};
  }
  switch (column) {
    case Column::Out: return boxFocus(Column::In1, line);
    case Column::In1: return boxFocus(Column::Opr, line);
    case Column::Opr: return boxFocus(Column::In2, line);
    case Column::In2:
      return line + 1 < kLines ? boxFocus(Column::Out, line + 1) : Focus{Focus::Kind::Description};
  }
  return {};
}

// The new mode bits of an input for a mode effect.
int withMode(int flags, const ModeBits& bits, Effect effect) {
  const int mode = flags & bits.own;
  const int cleared = flags & ~bits.own;
  switch (effect) {
    // On input 1, flags 164 (128 + 32 + 4) have the minus bit set, so the mode bits are dropped
    // and 4 remains.
    case Effect::ToggleMinus: return (mode & bits.minus) != 0 ? cleared : cleared | bits.minus;
    case Effect::Plain: return cleared;
    case Effect::Backslash: return cleared | bits.own;
    // Only a pure slash becomes backslash; plain, minus and backslash all become slash.
    case Effect::SlashOrBackslash: return mode == bits.slash ? cleared | bits.own : cleared | bits.slash;
    case Effect::Slash: return cleared | bits.slash;
    default: return flags;
  }
}

QString operandText(const LogicRow& row, Column column) {
  switch (column) {
    case Column::Out: return ChannelText(row[Logic::LogicOut], 0, 0);
    case Column::In1: return ChannelText(row[Logic::LogicIn1], row[Logic::LogicFlags], 1);
    case Column::In2: return ChannelText(row[Logic::LogicIn2], row[Logic::LogicFlags], 2);
    case Column::Opr: return operatorName(row[Logic::LogicFlags]);
  }
  return {};
}

}  // namespace

int specialGroupBase(int keyCode) {
  for (const auto& [key, base] : kSpecialGroupKeys) {
    if (key == keyCode) {
      return base;
    }
  }
  return -1;
}

int specialGroupMask(Column input, int keyCode) {
  if (input == Column::In1 && keyCode >= key::W && keyCode <= key::Z) {
    return 47;
  }
  return 31;
}

std::optional<KeyRule> findRule(Column column, int keyCode, int modifiers, const LogicRow& row) {
  const int operand = row[elementOf(column)];
  // The first match wins, so table order matters: the Shift-digit Slash rule shadows the plain
  // Digit rule only while the operand is a channel.
  for (const KeyRule& rule : tableOf(column)) {
    if (keyCode >= rule.firstKey && keyCode <= rule.lastKey &&
        conditionHolds(rule.condition, operand, modifiers)) {
      return rule;
    }
  }
  return std::nullopt;
}

KeyResult logicKey(const LogicRow& row, Column column, int line, int keyCode, int modifiers) {
  KeyResult result;
  result.row = row;
  const std::optional<KeyRule> rule = findRule(column, keyCode, modifiers, row);
  if (!rule) {
    return result;
  }
  result.handled = true;
  LogicRow& r = result.row;
  int& flags = r[Logic::LogicFlags];
  const int element = elementOf(column);
  int& operand = r[element];
  const ModeBits& bits = column == Column::In1 ? kIn1Bits : kIn2Bits;

  switch (rule->effect) {
    case Effect::Enter: result.focus = enterFocus(column, line, modifiers); return result;
    case Effect::LineUp:
      if (line > 0) {
        result.focus = boxFocus(column, line - 1);
      }
      return result;
    case Effect::LineDown:
      if (line + 1 < kLines) {
        result.focus = boxFocus(column, line + 1);
      }
      return result;
    // The key sets the group in bits 3 and up, and the digit in bits 0..2 stays: operand 10 with D
    // (68) gives 2 | 3 * 8 = 26.
    case Effect::GroupLetter: operand = (operand & 7) | (keyCode - 65) * 8; break;
    // Keeps the group and sets the digit: '1' (49) gives digit 0, and '8' gives 7.
    case Effect::Digit: operand = (operand & 248) | (keyCode - 49); break;
    case Effect::KeypadDigit: operand = (operand & 248) | (keyCode - 97); break;
    case Effect::SpecialGroup:
      // Tables route only keys 81..90 here, and all ten are listed in kSpecialGroupKeys, so the
      // base is never -1; X (base 128) on operand 3 gives 131.
      operand = (operand & 7) | specialGroupBase(keyCode);
      if (isInput(column)) {
        flags &= specialGroupMask(column, keyCode);
        // The mask changed the other input's mode too: show both inputs.
        result.texts[index(Column::In1)] = operandText(r, Column::In1);
        result.texts[index(Column::In2)] = operandText(r, Column::In2);
      }
      break;
    // Of bits 0..3, And leaves only bit 2 set, Or only bit 3, and Xor bits 2 and 3; bits 4..7, the
    // inputs' modes, stay.
    case Effect::OperatorAnd: flags = (flags & 244) | 4; break;
    case Effect::OperatorOr: flags = (flags & 248) | 8; break;
    case Effect::OperatorXor: flags = (flags & 252) | 12; break;
    case Effect::Deactivate:
      flags = 0;
      for (auto& text : result.texts) {
        // An empty string rather than nothing, so every box of the line is cleared while the
        // operands stay in the row.
        text = QString();
      }
      result.stored = true;
      return result;
    case Effect::ToggleMinus:
    case Effect::Plain:
    case Effect::Backslash:
    case Effect::SlashOrBackslash:
    case Effect::Slash: flags = withMode(flags, bits, rule->effect); break;
  }
  // Only editing effects reach this point; the navigation effects returned above without storing.
  result.stored = true;
  if (column == Column::Opr) {
    // An operator shows the whole line, so an inactive row shows its
    // stored operands as soon as it gets one.
    for (Column c : {Column::Out, Column::In1, Column::Opr, Column::In2}) {
      result.texts[index(c)] = operandText(r, c);
    }
  } else {
    result.texts[index(column)] = operandText(r, column);
  }
  return result;
}

QString operatorName(int flags) {
  static const std::array<QString, 4> names = {QString(), QStringLiteral("And"), QStringLiteral("Or"),
                                               QStringLiteral("Xor")};
  return names[Logic::operatorOf(flags)];
}

std::array<QString, kColumns> rowTexts(const LogicRow& row) {
  std::array<QString, kColumns> texts;
  texts[index(Column::Opr)] = operatorName(row[Logic::LogicFlags]);
  if (Logic::isActive(row[Logic::LogicFlags])) {
    for (Column c : {Column::Out, Column::In1, Column::In2}) {
      texts[index(c)] = operandText(row, c);
    }
  }
  return texts;
}

std::vector<int> refreshLogicOutputFlags(Project& project) {
  // A copy of the marks before the rebuild, compared channel by channel so that only changed
  // channels are returned.
  const auto before = project.LogicOutputFlag;
  Update_LogicOutputFlags(project);
  std::vector<int> changed;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (before[ch] != project.LogicOutputFlag[ch]) {
      changed.push_back(ch);
    }
  }
  return changed;
}

}  // namespace hvx::logic
