/*
 * Drives logic::logicKey, the key handler for one logic row, through a table of cases. For each
 * case it checks the returned row, whether the key stored, which box texts change and where focus
 * goes. A row holds output, input 1, input 2 and a flags byte: the low nibble is the operator (4
 * And, 8 Or, 12 Xor), the high nibble holds each input's mode, and flags of zero leave the row
 * inactive. Further tests cover the special group letters, rowTexts for filling the page, Enter in
 * the description, and refreshLogicOutputFlags.
 */
#include "model/LogicEditing.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

using logic::Column;
using logic::Focus;

constexpr int kShift = logic::ShiftMask;
constexpr int kCtrl = logic::CtrlMask;
constexpr int kAlt = logic::AltMask;

// box() names a box to focus. kStay, built by default, means focus stays where it is. kMain and
// kDescription leave the grid.
Focus box(Column column, int line) { return {Focus::Kind::Box, column, line}; }
constexpr Focus kStay{};
constexpr Focus kMain{Focus::Kind::MainWindow};
constexpr Focus kDescription{Focus::Kind::Description};

// One key on one row: the row after it, what each box of the line shows then
// (nullptr: the box keeps its text), whether the project is modified, and
// where the focus goes.
struct Case {
  const char* what;
  LogicRow before;  // out, in1, in2, flags
  Column column;
  int line;
  // Letters and digits are given as their characters and other keys by number; the case names show
  // that 13 is Enter and 38 and 40 are Up and Down.
  int key;
  // An OR of kShift, kCtrl and kAlt, or 0 for none.
  int modifiers;
  LogicRow after;
  // These follow the on-screen box order, so the operator sits between the inputs, unlike the
  // row's storage order.
  std::array<const char*, 4> texts;  // out, in1, opr, in2
  // False for keys that only move focus or change nothing.
  bool stored;
  Focus focus;
};

// Expects no box to get new text, as for keys that store nothing.
constexpr std::array<const char*, 4> kKeep = {nullptr, nullptr, nullptr, nullptr};

// Channels are numbered group*8 + digit-1, so 26 shows as D3. Special groups start at 128 in steps
// of 8 and show their letter with digit (value - base) + 1, so 130 shows as X3. In the flags,
// input 1's minus, slash and backslash are 32, 128 and 160, and input 2's are 16, 64 and 80. Key
// 96+n is keypad digit n.
const Case kCases[] = {
    // Output box.
    // clang-format off
    {"letter keeps the digit", {2, 0, 0, 0}, Column::Out, 0, 'D', 0, {26, 0, 0, 0},
     {"D3", nullptr, nullptr, nullptr}, true, kStay},
    {"digit keeps the group", {24, 0, 0, 0}, Column::Out, 0, '3', 0, {26, 0, 0, 0},
     {"D3", nullptr, nullptr, nullptr}, true, kStay},
    {"keypad digit", {24, 0, 0, 0}, Column::Out, 0, 96 + 8, 0, {31, 0, 0, 0},
     {"D8", nullptr, nullptr, nullptr}, true, kStay},
    {"Shift + digit is a digit on the output", {0, 0, 0, 4}, Column::Out, 0, '5', kShift,
     {4, 0, 0, 4}, {"A5", nullptr, nullptr, nullptr}, true, kStay},
    {"special group on the output leaves the flags", {3, 0, 0, 255}, Column::Out, 0, 'S', 0,
     {195, 0, 0, 255}, {"S4", nullptr, nullptr, nullptr}, true, kStay},
    {"no key clears the output (minus)", {5, 0, 0, 4}, Column::Out, 0, 189, 0, {5, 0, 0, 4},
     kKeep, false, kStay},
    {"no key clears the output (Delete)", {5, 0, 0, 4}, Column::Out, 0, 46, 0, {5, 0, 0, 4},
     kKeep, false, kStay},
    // clang-format on
    {"Enter", {}, Column::Out, 3, 13, 0, {}, kKeep, false, box(Column::In1, 3)},
    {"Shift+Enter", {}, Column::Out, 3, 13, kShift, {}, kKeep, false, kMain},
    {"Alt+Enter", {}, Column::Out, 3, 13, kAlt, {}, kKeep, false, kMain},
    {"Up in line 0", {}, Column::Out, 0, 38, 0, {}, kKeep, false, kStay},
    {"Up", {}, Column::Out, 5, 38, 0, {}, kKeep, false, box(Column::Out, 4)},
    {"Down in line 7", {}, Column::Out, 7, 40, 0, {}, kKeep, false, kStay},

    // Operator box.
    // clang-format off
    {"And on an inactive row shows the stored operands", {0, 0, 0, 0}, Column::Opr, 0, 'A', 0,
     {0, 0, 0, 4}, {"A1", "  A1", "And", "  A1"}, true, kStay},
    {"Or clears bits 0, 1 and keeps 4..7", {9, 130, 7, 160 + 16 + 4 + 3}, Column::Opr, 1, 'O', 0,
     {9, 130, 7, 160 + 16 + 8}, {"B2", "\\ X3", "Or", "--A8"}, true, kStay},
    {"Xor", {0, 0, 0, 64 + 1}, Column::Opr, 1, 'X', 0, {0, 0, 0, 64 + 12},
     {"A1", "  A1", "Xor", "/ A1"}, true, kStay},
    {"Space deactivates and keeps the operands", {5, 6, 7, 244}, Column::Opr, 2, ' ', 0,
     {5, 6, 7, 0}, {"", "", "", ""}, true, kStay},
    {"Delete deactivates", {5, 6, 7, 4}, Column::Opr, 2, 46, 0, {5, 6, 7, 0}, {"", "", "", ""},
     true, kStay},
    // clang-format on
    {"unknown key", {5, 6, 7, 4}, Column::Opr, 2, 'Z', 0, {5, 6, 7, 4}, kKeep, false, kStay},
    {"Enter", {}, Column::Opr, 6, 13, 0, {}, kKeep, false, box(Column::In2, 6)},
    {"Ctrl+Enter", {}, Column::Opr, 6, 13, kCtrl, {}, kKeep, false, kMain},
    {"Down", {}, Column::Opr, 6, 40, 0, {}, kKeep, false, box(Column::Opr, 7)},

    // Inputs: operands.
    // clang-format off
    {"letter on input 1", {0, 2, 0, 32}, Column::In1, 0, 'C', 0, {0, 18, 0, 32},
     {nullptr, "--C3", nullptr, nullptr}, true, kStay},
    {"Shift + digit on a channel: slash, channel kept", {0, 5, 0, 32 + 4}, Column::In1, 0, '7',
     kShift, {0, 5, 0, 128 + 4}, {nullptr, "/ A6", nullptr, nullptr}, true, kStay},
    {"Shift + digit on input 2", {0, 0, 9, 16}, Column::In2, 0, '1', kShift, {0, 0, 9, 64},
     {nullptr, nullptr, nullptr, "/ B2"}, true, kStay},
    {"Shift + digit on a special group changes its digit", {0, 130, 0, 0}, Column::In1, 0, '7',
     kShift, {0, 134, 0, 0}, {nullptr, "  X7", nullptr, nullptr}, true, kStay},
    {"digit without Shift", {0, 5, 0, 0}, Column::In1, 0, '8', 0, {0, 7, 0, 0},
     {nullptr, "  A8", nullptr, nullptr}, true, kStay},
    {"keypad digit with Shift is a digit", {0, 5, 0, 0}, Column::In1, 0, 97, kShift, {0, 0, 0, 0},
     {nullptr, "  A1", nullptr, nullptr}, true, kStay},
    {"X on input 1 masks And 47 and shows both inputs", {0, 3, 4, 240 + 4}, Column::In1, 0, 'X',
     0, {0, 131, 4, 32 + 4}, {nullptr, "--X4", nullptr, "  A5"}, true, kStay},
    {"W on input 1 masks And 47", {0, 0, 0, 128 + 64}, Column::In1, 0, 'W', 0, {0, 152, 0, 0},
     {nullptr, "  W1", nullptr, "  A1"}, true, kStay},
    {"Q on input 1 masks And 31", {0, 0, 0, 240 + 4}, Column::In1, 0, 'Q', 0, {0, 160, 0, 16 + 4},
     {nullptr, "  Q1", nullptr, "--A1"}, true, kStay},
    {"X on input 2 clears input 1's mode, keeps its own minus", {0, 1, 2, 240 + 8}, Column::In2, 0,
     'X', 0, {0, 1, 130, 16 + 8}, {nullptr, "  A2", nullptr, "--X3"}, true, kStay},
    {"V on input 2", {0, 0, 0, 64}, Column::In2, 0, 'V', 0, {0, 0, 200, 0},
     {nullptr, "  A1", nullptr, "  V1"}, true, kStay},
    // clang-format on

    // Inputs: modes.
    // clang-format off
    {"minus on plain makes minus (active with no operator)", {0, 0, 0, 0}, Column::In1, 0, 189, 0,
     {0, 0, 0, 32}, {nullptr, "--A1", nullptr, nullptr}, true, kStay},
    {"minus again makes plain", {0, 0, 0, 32}, Column::In1, 0, 109, 0, {0, 0, 0, 0},
     {nullptr, "  A1", nullptr, nullptr}, true, kStay},
    {"minus on backslash makes plain", {0, 0, 0, 160 + 80}, Column::In1, 0, 46, 0,
     {0, 0, 0, 80}, {nullptr, "  A1", nullptr, nullptr}, true, kStay},
    {"minus on slash makes minus", {0, 0, 0, 64}, Column::In2, 0, 115, 0, {0, 0, 0, 16},
     {nullptr, nullptr, nullptr, "--A1"}, true, kStay},
    {"minus on a special group", {0, 0, 136, 0}, Column::In2, 0, 189, 0, {0, 0, 136, 16},
     {nullptr, nullptr, nullptr, "--Y1"}, true, kStay},
    {"plus makes plain", {0, 0, 0, 160 + 4}, Column::In1, 0, 187, 0, {0, 0, 0, 4},
     {nullptr, "  A1", nullptr, nullptr}, true, kStay},
    {"keypad plus makes plain", {0, 0, 0, 80}, Column::In2, 0, 107, 0, {0, 0, 0, 0},
     {nullptr, nullptr, nullptr, "  A1"}, true, kStay},
    {"the 102nd key makes backslash", {0, 0, 0, 32}, Column::In1, 0, 226, 0, {0, 0, 0, 160},
     {nullptr, "\\ A1", nullptr, nullptr}, true, kStay},
    {"the 102nd key on a special group does nothing", {0, 128, 0, 32}, Column::In1, 0, 226, 0,
     {0, 128, 0, 32}, kKeep, false, kStay},
    {"F5 on slash makes backslash", {0, 0, 0, 64}, Column::In2, 0, 116, 0, {0, 0, 0, 80},
     {nullptr, nullptr, nullptr, "\\ A1"}, true, kStay},
    {"F5 on minus makes slash", {0, 0, 0, 16}, Column::In2, 0, 116, 0, {0, 0, 0, 64},
     {nullptr, nullptr, nullptr, "/ A1"}, true, kStay},
    {"keypad slash on backslash makes slash", {0, 0, 0, 160}, Column::In1, 0, 111, 0,
     {0, 0, 0, 128}, {nullptr, "/ A1", nullptr, nullptr}, true, kStay},
    {"keypad star on plain makes slash", {0, 0, 0, 0}, Column::In1, 0, 106, 0, {0, 0, 0, 128},
     {nullptr, "/ A1", nullptr, nullptr}, true, kStay},
    {"F5 on a special group does nothing", {0, 0, 200, 64}, Column::In2, 0, 116, 0,
     {0, 0, 200, 64}, kKeep, false, kStay},
    {"keypad star on a special group does nothing", {0, 0, 200, 0}, Column::In2, 0, 106, 0,
     {0, 0, 200, 0}, kKeep, false, kStay},
    // clang-format on
    {"unknown key", {0, 3, 0, 4}, Column::In1, 0, 'Z' + 1, 0, {0, 3, 0, 4}, kKeep, false, kStay},

    // Inputs: focus.
    {"Enter in input 1", {}, Column::In1, 4, 13, 0, {}, kKeep, false, box(Column::Opr, 4)},
    {"Enter in input 2", {}, Column::In2, 4, 13, 0, {}, kKeep, false, box(Column::Out, 5)},
    {"Enter in input 2 of line 7", {}, Column::In2, 7, 13, 0, {}, kKeep, false, kDescription},
    {"Shift+Enter in input 2 of line 7", {}, Column::In2, 7, 13, kShift, {}, kKeep, false, kMain},
    {"Up in input 1", {}, Column::In1, 1, 38, 0, {}, kKeep, false, box(Column::In1, 0)},
    {"Up in input 1 of line 0", {}, Column::In1, 0, 38, 0, {}, kKeep, false, kStay},
    {"Down in input 2 of line 7", {}, Column::In2, 7, 40, 0, {}, kKeep, false, kStay},
};

// For keys that neither stored nor moved, handled may go either way; the test below checks it for
// chosen keys. A nullptr text expects the box to be left alone, so a result that rewrites an
// unchanged box fails.
TEST(LogicKeys, EveryBoxByTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const logic::KeyResult r = logic::logicKey(c.before, c.column, c.line, c.key, c.modifiers);
    EXPECT_EQ(r.row, c.after);
    EXPECT_EQ(r.stored, c.stored);
    // A key the box knows either stores or moves (or is a step that has
    // nowhere to go); a key it does not know goes on to the window.
    if (r.stored || r.focus != kStay) {
      EXPECT_TRUE(r.handled);
    }
    EXPECT_EQ(r.focus, c.focus);
    for (int col = 0; col < logic::kColumns; ++col) {
      SCOPED_TRACE(col);
      if (c.texts[col] == nullptr) {
        EXPECT_FALSE(r.texts[col].has_value()) << r.texts[col].value_or(QString()).toStdString();
      } else {
        ASSERT_TRUE(r.texts[col].has_value());
        EXPECT_EQ(*r.texts[col], QString::fromLatin1(c.texts[col]));
      }
    }
  }
}

TEST(LogicKeys, UnknownKeysAndChannelOnlyKeysOnSpecialGroupsAreNotTheBoxes) {
  // Keys a box does not know are passed on: 'Z' on the operator, 27 on the output, and the mode
  // key 116 on input 1 when it holds special group 200. The same key on channel 20 is handled.
  EXPECT_FALSE(logic::logicKey({0, 0, 0, 4}, Column::Opr, 0, 'Z', 0).handled);
  EXPECT_FALSE(logic::logicKey({0, 0, 0, 4}, Column::Out, 0, 27, 0).handled);
  EXPECT_FALSE(logic::logicKey({0, 200, 0, 4}, Column::In1, 0, 116, 0).handled);
  EXPECT_TRUE(logic::logicKey({0, 20, 0, 4}, Column::In1, 0, 116, 0).handled);
  EXPECT_TRUE(logic::logicKey({0, 0, 0, 4}, Column::Out, 0, 38, 0).handled);  // Up in line 0
}

TEST(LogicKeys, OperatorKeysKeepModeBitsForEveryFlagValue) {
  // For every flags byte, each operator key keeps the high nibble, which holds the input modes,
  // and replaces the low nibble. For example, flags 183 with 'O' gives 176 | 8 = 184.
  for (int flags = 0; flags < 256; ++flags) {
    for (auto [key, op] : {std::pair{'A', 4}, {'O', 8}, {'X', 12}}) {
      const logic::KeyResult r = logic::logicKey({0, 0, 0, flags}, Column::Opr, 0, key, 0);
      EXPECT_EQ(r.row[3], (flags & 0xF0) | op) << flags << " " << char(key);
    }
  }
}

TEST(LogicKeys, SpecialGroupBasesAndMasks) {
  // Bases run from 128 in steps of 8. On input 1, X, Y, Z and W mask the flags with 47, which
  // keeps input 1's minus (32) and the operator. Every other letter, and every letter on input 2,
  // uses 31, which keeps input 2's minus (16) and the operator. A letter that is not a special
  // group gives -1.
  const std::pair<char, int> bases[] = {{'X', 128}, {'Y', 136}, {'Z', 144}, {'W', 152}, {'Q', 160},
                                        {'R', 168}, {'T', 176}, {'U', 184}, {'S', 192}, {'V', 200}};
  for (auto [letter, base] : bases) {
    EXPECT_EQ(logic::specialGroupBase(letter), base) << letter;
    const bool early = letter == 'X' || letter == 'Y' || letter == 'Z' || letter == 'W';
    EXPECT_EQ(logic::specialGroupMask(Column::In1, letter), early ? 47 : 31) << letter;
    EXPECT_EQ(logic::specialGroupMask(Column::In2, letter), 31) << letter;
  }
  EXPECT_EQ(logic::specialGroupBase('A'), -1);
}

TEST(LogicKeys, PageFillShowsOperandsOfActiveRowsOnly) {
  using Texts = std::array<QString, 4>;
  // Flags 0 blanks all four texts even with operands stored. Flags 32 alone shows the row with an
  // empty operator text. 12 + 128 + 80 gives Xor, slash on input 1 and backslash on input 2.
  EXPECT_EQ(logic::rowTexts({5, 6, 7, 0}), (Texts{"", "", "", ""}));
  EXPECT_EQ(logic::rowTexts({5, 6, 7, 32}), (Texts{"A6", "--A7", "", "  A8"}));
  EXPECT_EQ(logic::rowTexts({130, 200, 9, 12 + 128 + 80}), (Texts{"X3", "/ V1", "Xor", "\\ B2"}));
}

TEST(LogicKeys, DescriptionLeavesOnShiftAloneOnly) {
  // Only Shift on its own leaves the description; adding Ctrl keeps Enter in the box.
  EXPECT_TRUE(logic::descriptionEnterLeaves(kShift));
  EXPECT_FALSE(logic::descriptionEnterLeaves(0));
  EXPECT_FALSE(logic::descriptionEnterLeaves(kShift | kCtrl));
  EXPECT_FALSE(logic::descriptionEnterLeaves(kAlt));
}

TEST(LogicOutputMarks, ChangedChannelsAreReportedBothWays) {
  Project project;
  NewProject_Defaults(project);
  // Flags 4 makes row 0 active, so channel 5 is marked. The function returns the channels whose
  // mark changed, so an unchanged second call returns an empty list.
  project.LogicRows[0] = {5, 0, 0, 4};
  project.LogicRows[9] = {200, 0, 0, 4};  // a special group is no channel
  EXPECT_EQ(logic::refreshLogicOutputFlags(project), (std::vector<int>{5}));
  EXPECT_TRUE(project.LogicOutputFlag[5]);
  EXPECT_TRUE(logic::refreshLogicOutputFlags(project).empty());

  project.LogicRows[0] = {7, 0, 0, 4};  // the output moved from A6 to A8
  // Both channels are reported: 5 lost its mark and 7 gained one.
  EXPECT_EQ(logic::refreshLogicOutputFlags(project), (std::vector<int>{5, 7}));
  project.LogicRows[0][3] = 0;  // deactivated
  // Flags 0 makes the row inactive, so channel 7 loses its mark and is reported again.
  EXPECT_EQ(logic::refreshLogicOutputFlags(project), (std::vector<int>{7}));
  EXPECT_FALSE(project.LogicOutputFlag[7]);
}

}  // namespace
}  // namespace hvx
