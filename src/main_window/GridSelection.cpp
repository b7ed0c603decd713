/*
 * Maps keys to grid actions and works out where the selection lands for each movement key, on a
 * grid eight channels wide whose last channel comes from the project. Each move returns the new
 * channel and a beep flag; when the flag is set the channel stays where it was, or settles on a
 * pair's head. Up, Down, Left and End pull a landing on a claimed partner back one channel onto
 * its head, while the step right skips past it. A key is first checked against the navigation
 * keys, then against the type-letter table.
 */
#include "main_window/GridSelection.h"

#include "main_window/ChannelTypeRules.h"
#include "model/ChannelFields.h"
#include "platform/KeyCodes.h"

#include <array>
#include <utility>

namespace hvx {
namespace {

// One grid row, so Up and Down move by eight channels.
constexpr int kColumns = 8;

// Only a partner its head claims is hidden; any other stays reachable.
bool isHiddenPartner(const Project& project, int ch) { return isClaimedPartner(project, ch); }

// A move that lands on a hidden partner goes back onto its head.
int offPartner(const Project& project, int ch) { return isHiddenPartner(project, ch) ? ch - 1 : ch; }

// Key code to function type; both the main-row and the keypad 0 give Basic0.
constexpr std::array<std::pair<int, int>, 11> kTypeLetters = {{
    {key::Digit0, Basic0},
    {key::Numpad0, Basic0},
    {'F', Basic2},
    {'T', Timer_NoPulse},
    {'R', RealTime},
    {'M', Master},
    {'W', Water_PassiveDetector},
    {'S', Smoke_PassiveDetector},
    {'I', Intruder_PassiveDetector},
    {'B', Basic1},
    {'A', Isa_PassiveDetector},
}};

}  // namespace

GridMove moveUp(const Project& project, int cur) {
  // The first row has nothing above it: channels 0 to 7 stay and beep.
  if (cur < kColumns) {
    return {cur, true};
  }
  return {offPartner(project, cur - kColumns), false};
}

GridMove moveDown(const Project& project, int cur) {
  // Refused whenever cur + 8 would pass the last channel: with a last channel of 39, channel 31
  // goes to 39 and channel 32 beeps.
  if (cur >= project.lastChannel() - (kColumns - 1)) {
    return {cur, true};
  }
  return {offPartner(project, cur + kColumns), false};
}

GridMove moveLeft(const Project& project, int cur) {
  if (cur <= 0) {
    return {cur, true};
  }
  return {offPartner(project, cur - 1), false};
}

GridMove stepRight(const Project& project, int cur) {
  const int last = project.lastChannel();
  if (cur >= last) {
    return {cur, true};
  }
  int next = cur + 1;
  // A claimed partner is skipped: with a pair on 8 and 9 and 9 as the last channel, Right from 8
  // finds 10 past the end and stays on 8 with a beep.
  if (isHiddenPartner(project, next)) {
    ++next;
    if (next >= last) {
      // The pair is the last object of the grid: stay on its head.
      return {last - 1, true};
    }
  }
  return {next, false};
}

GridMove moveHome() { return {0, false}; }

GridMove moveEnd(const Project& project) { return {offPartner(project, project.lastChannel()), false}; }

GridKey gridKeyOf(int classicKey) {
  switch (classicKey) {
    case key::F1: return GridKey::Help;
    case key::Enter: return GridKey::Open;
    case key::Up: return GridKey::Up;
    case key::Down: return GridKey::Down;
    case key::Left: return GridKey::Left;
    case key::Right: return GridKey::Right;
    case key::Home: return GridKey::Home;
    case key::End: return GridKey::End;
    case key::Apps: return GridKey::Popup;
    default: break;
  }
  // Any other key is a type letter only if the table lists it.
  return typeOfLetter(classicKey) ? GridKey::TypeLetter : GridKey::None;
}

std::optional<int> typeOfLetter(int classicKey) {
  for (const auto& [code, type] : kTypeLetters) {
    if (code == classicKey) {
      return type;
    }
  }
  return std::nullopt;
}

}  // namespace hvx
