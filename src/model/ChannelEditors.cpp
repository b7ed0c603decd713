/*
 * Turns the channel page's matrix keys and clicks, reverse-time digits and typed limits into
 * writes on the project's tables, and reports to the page what to show, where the cursor goes and
 * how often to beep. Both matrix key handlers clamp the cursor, read the cell's state before any
 * write, and write only to a cell that can take a value. They then step the cursor through
 * moveMatrixCursor, the same path the arrow keys take. Reverse-time digits pass through
 * reverseTimeAfterDigit and storeReverseTime, and leaveReverseTime repairs a time that is too
 * short. enterLimit parses, bounds and stores a limit through Num_3Bytes.
 */
#include "model/ChannelEditors.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "model/FunctionTypes.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cstdint>

namespace hvx {
namespace {

// The code after each 0 key is taken as that row's 1 key.
bool isZeroKey(int keyCode) { return keyCode == key::Digit0 || keyCode == key::Numpad0; }
bool isOneKey(int keyCode) { return keyCode == key::Digit0 + 1 || keyCode == key::Numpad0 + 1; }

constexpr int kMasterColumns = 8;
constexpr int kRollerColumns = 4;

// Moves the outcome's cursor by one arrow key, counting its beep. A value
// key's step to the next cell is the Right arrow's.
void moveCursor(MatrixKeyOutcome& out, int columns, int cells, int keyCode) {
  // Beeps add up, so a value key on an unwritable last cell sounds twice: once for the refused
  // write, once for the blocked step.
  const CursorMove move = moveMatrixCursor(columns, cells, keyCode, out.cell);
  out.cell = move.cell;
  out.beeps += move.beep ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Cursor
// ---------------------------------------------------------------------------

CursorMove moveMatrixCursor(int columns, int cells, int keyCode, int from) {
  // A key that is no arrow keeps `inside` true and `to` equal to `from`, so the cursor stays with
  // no beep. Example: 8 columns, 17 cells, cell 12, Down gives 20, which is 17 or more, so the
  // cursor stays on 12 and beeps.
  bool inside = true;
  int to = from;
  switch (keyCode) {
    case key::Up:
      to = from - columns;
      inside = to >= 0;
      break;
    case key::Down:
      to = from + columns;
      inside = to < cells;
      break;
    case key::Left:
      to = from - 1;
      inside = to >= 0;
      break;
    case key::Right:
      to = from + 1;
      inside = to < cells;
      break;
    default: break;
  }
  return inside ? CursorMove{to, false} : CursorMove{from, true};
}

// ---------------------------------------------------------------------------
// Master matrix
// ---------------------------------------------------------------------------

int masterMatrixClick(Project& project, int ch, int mode, int cell) {
  // Neither 0 (not a member, or a state out of range) nor an unchanged state is written. Mode 7 on
  // state 2 writes and returns 3.
  const int state = GetMaster(project, cell, ch);
  const int next = masterClickState(mode, state);
  if (next != 0 && next != state) {
    PutMasterOf(project, ch, cell, next);
  }
  return next;
}

MatrixKeyOutcome masterMatrixKey(Project& project, int ch, int mode, int cell, int keyCode) {
  MatrixKeyOutcome out;
  const int last = project.lastChannel();
  const int cells = last + 1;
  // Clamping keeps a stale cursor index on a real cell; s0 is read there before any write.
  out.cell = std::clamp(cell, 0, last);
  const int s0 = GetMaster(project, out.cell, ch);
  // 1 and X edit in both modes, 0 only in Master.
  const bool editing = mode == Master || mode == Intruder_Siren;
  // Sets state `state` on the cursor's cell when it can be a member.
  auto put = [&](int state) {
    // A state of 0 or below cannot be a member: the editor beeps instead, and the cursor still
    // steps right.
    if (s0 > 0) {
      PutMasterOf(project, ch, out.cell, state);
      out.modified = true;
    } else {
      ++out.beeps;
    }
  };
  // Enter neither writes nor moves the cursor.
  if (keyCode == key::Enter) {
    out.enter = true;
  } else if (isZeroKey(keyCode)) {
    // The flash pattern has no Off: 0 only moves the cursor on.
    if (mode == Master) {
      put(1);
    }
    moveCursor(out, kMasterColumns, cells, key::Right);
  } else if (isOneKey(keyCode) || keyCode == key::X) {
    if (editing) {
      put(isOneKey(keyCode) ? 2 : 3);
    }
    moveCursor(out, kMasterColumns, cells, key::Right);
  } else {
    moveCursor(out, kMasterColumns, cells, keyCode);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Roller-master matrix
// ---------------------------------------------------------------------------

RollerClickOutcome rollerMatrixClick(Project& project, int ch, int cell) {
  RollerClickOutcome out;
  // State 0 is written as 1 but reported as 3, the member state; 3 is written as 0. Any other
  // state, -1 included, stays and reports no change.
  out.state = GetRmSt(project, ch, cell);
  if (out.state == 0) {
    PutRmSt(project, ch, cell, 1);
    out.state = 3;
    out.changed = true;
  } else if (out.state == 3) {
    PutRmSt(project, ch, cell, 0);
    out.state = 0;
    out.changed = true;
  }
  return out;
}

MatrixKeyOutcome rollerMatrixKey(Project& project, int ch, int cell, int keyCode) {
  MatrixKeyOutcome out;
  // 127 as last channel gives cell 63, so 64 cells in 16 rows of 4.
  const int lastCell = rollerLastCell(project.lastChannel());
  const int cells = lastCell + 1;
  out.cell = std::clamp(cell, 0, lastCell);
  const int s0 = GetRmSt(project, ch, out.cell);
  auto put = [&](int activate) {
    // Any state but -1 is written, and `modified` is set even when the value stays the same.
    if (s0 != -1) {
      PutRmSt(project, ch, out.cell, activate);
      out.modified = true;
    } else {
      ++out.beeps;
    }
  };
  if (keyCode == key::Enter) {
    out.enter = true;
  } else if (isZeroKey(keyCode) || keyCode == key::X) {
    put(0);
    moveCursor(out, kRollerColumns, cells, key::Right);
  } else if (isOneKey(keyCode)) {
    put(1);
    moveCursor(out, kRollerColumns, cells, key::Right);
  } else {
    moveCursor(out, kRollerColumns, cells, keyCode);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Roller timings
// ---------------------------------------------------------------------------

int reverseTimeAfterDigit(bool& firstKey, int oldValue, int digit) {
  // Example: old 1234 and digit 5 give 234 x 10 + 5 = 2345, above 2000, so the result is 5; old
  // 150 and digit 7 give 1507.
  int value = 0;
  if (firstKey) {
    value = digit;
    firstKey = false;
  } else {
    value = (oldValue % 1000) * 10 + digit;
  }
  return value > field::Roller::kReverseTimeMax ? digit : value;
}

void storeReverseTime(Project& project, int ch, int value) {
  // An out-of-range channel is ignored. Value 1000 with last channel 127 gives divisor 131, so the
  // scaled element holds 7.
  if (!isChannel(ch)) {
    return;
  }
  ChannelRecord& record = project.ChannelParams[ch];
  record[field::Roller::ReverseTimeHigh] = field::Roller::reverseTimeHigh(value);
  record[field::Roller::ReverseTimeLow] = field::Roller::reverseTimeLow(value);
  record[field::Roller::ReverseTimeScaled] = value / reverseTimeDivisor(project.lastChannel());
}

std::optional<int> leaveReverseTime(Project& project, int ch) {
  // Only the head type RollerBlind is handled; its partner code returns nothing. Bit 7 of the high
  // byte is ignored in the read, so a stored 300 becomes 500.
  if (!isChannel(ch) || project.ChannelParams[ch][field::FuncType] != RollerBlind) {
    return std::nullopt;
  }
  ChannelRecord& record = project.ChannelParams[ch];
  const int value = field::Roller::reverseTime(record[field::Roller::ReverseTimeHigh],
                                               record[field::Roller::ReverseTimeLow]);
  if (value < field::Roller::kReverseTimeMin) {
    storeReverseTime(project, ch, field::Roller::kReverseTimeMin);
    return field::Roller::kReverseTimeMin;
  }
  // A time that needs no repair keeps its bytes as stored (bit 7 of the high
  // byte included); only the scaled copy follows the channel count.
  record[field::Roller::ReverseTimeScaled] = value / reverseTimeDivisor(project.lastChannel());
  return value;
}

// ---------------------------------------------------------------------------
// Limits of the analogue channels
// ---------------------------------------------------------------------------

namespace {

// The stored signed tenths of elements e..e+2.
int64_t storedTenths(const Project& project, int ch, int e) {
  // Example: elements 128, 1, 0 give magnitude 256 with the sign set, so -256 tenths, -25.6.
  const ChannelRecord& r = project.ChannelParams[ch];
  const int64_t magnitude = int64_t{r[e] & 127} * 65536 + int64_t{r[e + 1] & 255} * 256 + (r[e + 2] & 255);
  return (r[e] & 128) != 0 ? -magnitude : magnitude;
}

}  // namespace

LimitResult enterLimit(Project& project, int ch, int index, const QString& text) {
  // An empty result is NotANumber with nothing changed.
  if (!isChannel(ch) || index < 0 || index > 3) {
    return {};
  }
  const std::optional<TypedTenths> typed = parseTenths(text);
  if (!typed) {
    return {};
  }
  constexpr int64_t kLuxMin = 1;        // 0.1
  constexpr int64_t kLuxMax = 1000000;  // 100000.0
  const bool lux = project.ChannelParams[ch][field::FuncType] == Vantrel_LuxMeter;
  const int64_t low = lux ? kLuxMin : storedTenths(project, ch, field::Vantrel::RangeMin);
  const int64_t high = lux ? kLuxMax : storedTenths(project, ch, field::Vantrel::RangeMax);
  const int e = limitElement(index);
  // Both bounds are inclusive, and the value is stored only when parseTenths also reports that it
  // fits.
  if (typed->fits && typed->tenths >= low && typed->tenths <= high) {
    return {LimitEntry::Accepted, Num_3Bytes(project, ch, static_cast<int>(typed->tenths), e).changed};
  }
  // Example: 150.0 typed in box 1 with a range of 0..100.0 stores 1000 tenths at element 17.
  const bool firstOfPair = index % 2 == 0;
  return {LimitEntry::Repaired,
          Num_3Bytes(project, ch, static_cast<int>(firstOfPair ? low : high), e).changed};
}

}  // namespace hvx
