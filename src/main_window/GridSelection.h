#pragma once

// How the keyboard moves the selected channel over the grid, and which key
// does what, without the widgets. The tables are written in the classic key
// codes (platform/KeyCodes.h).

#include "model/Project.h"

#include <optional>

namespace hvx {

// The outcome of a move: the channel selected afterwards and whether the
// move was refused at an edge (the caller beeps).
struct GridMove {
  int channel = 0;
  bool beep = false;
  friend bool operator==(const GridMove&, const GridMove&) = default;
};

// The partner of a pair has a hidden tile: a move that lands on it goes one
// channel back, onto the head.
GridMove moveUp(const Project& project, int cur);
GridMove moveDown(const Project& project, int cur);
GridMove moveLeft(const Project& project, int cur);
// The step to the right (Right key, after a type letter, after Ctrl+V).
GridMove stepRight(const Project& project, int cur);
GridMove moveHome();
// The last channel in use, or its head when it is a pair partner.
GridMove moveEnd(const Project& project);

// What a key without Ctrl or Alt does on the grid.
enum class GridKey {
  None,
  Help,  // F1
  Open,  // Enter: the settings of the selected channel
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  TypeLetter,  // gives the selected channel a type, then steps right
  Popup,       // the context-menu key: the type popup
};

GridKey gridKeyOf(int classicKey);
// The function type a type letter gives (0, F, T, R, M, W, S, I, B, A and
// keypad 0), or nothing for any other key.
std::optional<int> typeOfLetter(int classicKey);

}  // namespace hvx
