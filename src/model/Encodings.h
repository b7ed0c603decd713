#pragma once

#include "model/ProgramState.h"
#include "model/Project.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class QLocale;

namespace hvx {

// Channel references and the field encodings shared by every editor.

// "A1".."P8" for 0..127, "---" for 128 and above.
QString Num_2_Channel(int n);

// Two upper-case hex digits of the value's low byte ("05", 0x120 gives "20").
// A BCD byte (clock, dates, trigger times) shows as its two decimal digits.
QString HexByte(int value);
// Four upper-case hex digits of the value's low 16 bits ("0141"; -1 gives "FFFF").
QString HexWord(int value);

// The text of a channel reference with an optional logic-input prefix
// (mode 1: input 1 by flags & 160, mode 2: input 2 by flags & 80).
QString ChannelText(int code, int flags, int mode);

// The value step of a channel-reference entry box: the new value after one
// key (classic key code). Minus (109, 189) and Delete (46) give NoChannel,
// A..P (65..80) change the group, 1..8 (49..56, keypad 97..104) the digit; a
// digit while the value is 208 or above gives NoChannel, so 249..255 never
// come from typing. Other keys keep the value. The text-box adapter lives with
// the widgets: it shows ChannelText(value, 0, 0) and sets Modified for every key.
int Channel_KeyIn(int value, int keyCode);

// Signed tenths over elements indx..indx+2 of channel ch, shown "0.0" with a
// decimal point whatever the locale. Empty text for indexes outside the record.
QString Byte3toStr(const Project& project, int ch, int indx);
// What an entry that stores bytes did: whether it took the value, and whether
// a byte changed. Marking the project modified is the caller's (the project's
// editor), on `changed`.
struct StoreResult {
  bool accepted = false;
  bool changed = false;
  explicit operator bool() const { return accepted; }
};

// Stores val (signed tenths) into elements start..start+2. Refused, storing
// nothing, when |val| does not fit; changed only when a byte changes.
StoreResult Num_3Bytes(Project& project, int ch, int val, int startIndex);

// A range or limit entry read exactly as decimal text, so that 838860.7 and
// 838860.75 are told apart without floating-point doubt: an optional sign,
// digits and at most one decimal point or comma (whatever the locale), blanks
// around it ignored, no grouping, no exponent. Reads what Byte3toStr writes.
struct TypedTenths {
  double value = 0;    // the number as typed
  int64_t tenths = 0;  // rounded half away from zero, signed
  bool fits = false;   // |value| <= 838860.7, so three elements hold it
};
std::optional<TypedTenths> parseTenths(const QString& text);

// Range entry of the analogue pages. The text is a number with an optional
// sign and a decimal point or comma (no grouping, no exponent). CheckRmin
// accepts |t| < maxNumval and stores t * 10 (rounded half away from zero) in
// RangeMin (elements 8..10); CheckRmax in addition needs the maximum, as
// stored in tenths, above minNumVal (the current minimum, signed) and stores
// it in RangeMax (11..13). Magnitudes above 838860.7 do not fit three elements
// and are refused. A refused entry stores nothing; an accepted one reports
// whether a byte changed (Num_3Bytes).
StoreResult CheckRmin(Project& project, int ch, const QString& text, double maxNumval);
StoreResult CheckRmax(Project& project, int ch, const QString& text, double minNumVal, double maxNumval);

// Master planes: state of target n in channel kanal's block: 1 off, 2 on,
// 3 not driven, 0 when n cannot be a member.
int GetMaster(const Project& project, int n, int kanal);
// Writes state v (1, 2, 3) of target n into the block of channel kanal; any
// other v changes nothing. An editor whose page was built for a channel writes
// that channel's block, wherever CurChannel has moved since. Neither this nor
// PutRmSt nor PutExchBit sets Modified.
void PutMasterOf(Project& project, int kanal, int n, int v);

// Roller-master slave pairs: 3 member, 0 free, -1 when channel 2 * indx is not a roller blind.
int GetRmSt(const Project& project, int chx, int indx);
void PutRmSt(Project& project, int chx, int indx, int activate);

// Exchange bit of a channel in GeneralSettings 64..79.
void PutExchBit(Project& project, int kanal, int st);

// Three-byte seconds at elements ofs+1..ofs+3 of channel ch.
int ThreeByteSeconds(const Project& project, int ch, int ofs);

struct Hms {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};
// The pure half of SekToTimer: the three-byte seconds at of1+1..of1+3 of
// CurChannel split into hours, minutes and seconds.
Hms SekToTimer(const Project& project, int of1);
// "HH:MM:SS" of the three-byte seconds at ofs+1..ofs+3 of channel ch.
QString GetTimerChTid(const Project& project, int ch, int ofs);

// The locale's long date with its weekday left out ("4 March 2024").
QString longDateWithoutWeekday(const QLocale& locale, const QDate& date);

// Weekday name (texts 189..195), the long date, and "HH:MM".
QString GetTimeNow(const ProgramState& program, const QDateTime& now);

}  // namespace hvx
