#pragma once

// The editing rules of the channel page's matrices, the roller timings and
// the analogue channels' limits, without widgets: what a click or a key does
// to the tables, where the cursor goes and how often the editor beeps. The
// page applies the outcome to its controls (pictures, focus, texts) and
// sounds the beeps.
//
// Every function works on the channel it is given, the channel the page was
// built for, never on a CurChannel that may have moved on since.

#include "model/Project.h"

#include <QString>

#include <optional>

namespace hvx {

// ---------------------------------------------------------------------------
// The cursor of both matrices
// ---------------------------------------------------------------------------

// Where an arrow key (classic code) takes the cursor of a matrix of `cells`
// cells in rows of `columns`, every row full: one cell on, back, a row up or
// down. At an edge (Up in the first row, Down in the last, Left on cell 0,
// Right on the last cell) the cursor stays and the editor beeps. Other keys
// leave it where it is.
struct CursorMove {
  int cell = 0;
  bool beep = false;
};
CursorMove moveMatrixCursor(int columns, int cells, int keyCode, int from);

// ---------------------------------------------------------------------------
// The master matrix (mode 7: the master's targets; mode 12: the intruder
// siren's flash pattern)
// ---------------------------------------------------------------------------

// The state a click gives a master cell of state `state` (0 cannot be a
// member, 1 Off, 2 On, 3 X): mode 7 cycles Off, On, X; mode 12 goes from
// Off to X and toggles X and On. Other modes keep the state.
constexpr int masterClickState(int mode, int state) {
  if (state < 1 || state > 3 || (mode != 7 && mode != 12)) {
    return state < 0 || state > 3 ? 0 : state;
  }
  if (mode == 7) {
    return state == 1 ? 2 : state == 2 ? 3 : 1;
  }
  return state == 3 ? 2 : 3;
}

// What one key of a matrix did: the cursor cell afterwards, the beeps to
// sound, and whether the project is to be marked modified. `enter` is set
// for Enter, which the page answers with a focus move.
struct MatrixKeyOutcome {
  int cell = 0;
  int beeps = 0;
  bool modified = false;
  bool enter = false;
};

// A click on master cell `cell` of channel ch in `mode` (the channel's
// type): writes the state of the table above and returns it (0 for a target
// that cannot be a member, which keeps its bits). Only modes 7 and 12 edit.
int masterMatrixClick(Project& project, int ch, int mode, int cell);

// A key (classic code) on the master matrix of channel ch, cursor at `cell`:
// arrows move within 0..LastChannel (beeping at the edges); 0 (mode 7 only),
// 1 and X set Off, On and X on a cell that can be a member (beeping on one
// that cannot) and then step right, beeping again at the last cell.
MatrixKeyOutcome masterMatrixKey(Project& project, int ch, int mode, int cell, int keyCode);

// ---------------------------------------------------------------------------
// The roller-master matrix: cell n is the pair of channels 2n, 2n + 1
// ---------------------------------------------------------------------------

// The last cell shown: the pair of the two highest channels.
constexpr int rollerLastCell(int lastChannel) { return (lastChannel - 1) / 2; }

// A click on cell n of roller master ch: a free roller blind joins, a
// member leaves, a pair without a roller blind stays as it is. Returns the
// state afterwards (-1, 0, 3) and whether the membership changed.
struct RollerClickOutcome {
  int state = -1;
  bool changed = false;
};
RollerClickOutcome rollerMatrixClick(Project& project, int ch, int cell);

// A key on the roller matrix of channel ch, cursor at `cell`: arrows move
// within the shown cells, 1 adds and 0 or X remove a roller blind, then the
// cursor steps right; a pair without one beeps.
MatrixKeyOutcome rollerMatrixKey(Project& project, int ch, int cell, int keyCode);

// ---------------------------------------------------------------------------
// Roller timings
// ---------------------------------------------------------------------------

// The divisor of the scaled reverse time: (LastChannel + 7) x 0.976 rounded,
// 131 for 128 channels and 21 for 16.
constexpr int reverseTimeDivisor(int lastChannel) { return ((lastChannel + 7) * 976 + 500) / 1000; }

// The reverse time after one digit: the first digit after the box got the
// focus replaces it (and clears firstKey); later digits give
// (old Mod 1000) x 10 + digit, and a result above 2000 becomes the digit.
int reverseTimeAfterDigit(bool& firstKey, int oldValue, int digit);

// Stores a reverse time into elements 3 and 4 of roller blind ch (bit 7 of
// element 3 cleared) and its scaled value into element 2. Modified is the
// caller's.
void storeReverseTime(Project& project, int ch, int value);

// Leaving the reverse-time box: on a roller blind a time below 500 becomes
// 500 (elements 3 and 4 are written only then), and element 2 follows the
// time. Other types are left alone. Returns
// the time to show, or nothing for another type. Never sets Modified.
std::optional<int> leaveReverseTime(Project& project, int ch);

// ---------------------------------------------------------------------------
// The analogue channels' limits
// ---------------------------------------------------------------------------

// What Enter in a limit box did.
enum class LimitEntry : uint8_t {
  NotANumber,  // nothing stored, nothing shown
  Accepted,    // the value is stored
  Repaired,    // out of the bounds: the bound of the box's kind is stored
};

// The limit of box `index` (0..3: pair 1 low, high, pair 2 low, high) of
// channel ch from the typed text, read by the range boxes' parser. The
// bounds are 0.1..100000 for a lux meter and the stored range otherwise,
// both included, compared as stored (in tenths). A number outside them
// stores the minimum for a first value of a pair (0, 2) and the maximum for
// a second (1, 3). `changed` says whether a byte changed: the caller marks
// the project modified on it.
struct LimitResult {
  LimitEntry entry = LimitEntry::NotANumber;
  bool changed = false;
};
LimitResult enterLimit(Project& project, int ch, int index, const QString& text);

// The first element of limit box `index`: 14, 17, 20, 23.
constexpr int limitElement(int index) { return 14 + 3 * index; }

}  // namespace hvx
