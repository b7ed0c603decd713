#pragma once

// The rules of the controller-wide settings pages that need no widget: the
// repairs a page build makes, how a few bytes are shown, the entry steps of
// the boxes whose entry is their own, and the RS-485 master choice.

#include "model/Project.h"
#include "model/Reservations.h"

#include <QString>

#include <cstdint>

namespace hvx {

// --- Repairs a page build makes (stored without setting Modified) -----------

// Main settings: LastChannel 0 becomes 127; each option box byte that is not
// 0 becomes 1.
void repairMainSetupPage(Project& project);
// Advanced: CounterMode above 4 and MuxDelay above 7 become 0, CounterValue 0
// becomes 128, B1Reset not 0 becomes 1.
void repairAdvancedPage(Project& project);
// Communication: Text1Value 0 and RadioWatchdog 0 become 1, Check1On not 0
// becomes 1, RadioSubstations with bits 0-4 all 0 becomes 1, and a counter
// range takes its groups out of RadioGroupMask.
void repairComSetupPage(Project& project);
// SMS: DialInPasswordOn, DialInRestricted, DialOutMethod and EraseSim not 0
// become 1.
void repairSmsPage(Project& project);

// --- Radio group boxes --------------------------------------------------------

// The RadioGroupMask bits a counter range leaves free: ranges 1 and 2 take
// C-D (bit 64), ranges 3 and 4 C-D and E-F (bits 64, 32); without a counter
// every bit stays.
uint8_t radioGroupsBesideCounter(uint8_t counterMode);
// Check4(bit) is enabled only while a multiplexer is chosen and the counter
// does not hold its group.
bool radioGroupBoxEnabled(const Project& project, int bit);

// --- How bytes are shown ------------------------------------------------------

// DeviceNumber: "32" for the RS-485 master (0 or 32), else two digits.
QString deviceNumberText(uint8_t deviceNumber);
// RadioSubstations as a page build shows it: bits 0-4 after one blank.
QString radioSubstationsText(uint8_t stored);
// RadioTurnaround read unsigned from its two bytes.
int radioTurnaround(const Project& project);

// --- Entry steps ----------------------------------------------------------------

// One digit typed into the turnaround box: the first digit after the box got
// the focus replaces the value, each further one gives (old mod 1000) x 10 +
// digit, and a result above 1000 becomes the digit alone.
int turnaroundEntry(int old, int digit, bool firstKey);
void storeRadioTurnaround(Project& project, int value);

// A phone number is valid when empty, or an optional "+" followed by digits.
bool isValidPhoneNumber(const QString& number);

// --- RS-485 master --------------------------------------------------------------

// Ckk_484Master ticked: DeviceNumber 0, and a radio modem substation goes
// back to Modbus RTU through the reservation rule (beep). Cleared: a
// DeviceNumber that means master (0 or 32) becomes 1. Every click is an
// edit, which the project's editor marks.
// The result is the second-port choice (selection = the function shown).
ReservationResult setRs485Master(Project& project, bool ticked);

// T_DeviceNo after a typed digit: a number that now means master (32) while
// `before` did not makes the controller the RS-485 master as a tick of
// Ckk_484Master does, so a radio modem substation goes back to Modbus RTU
// (beep). The typed number stays stored. The result is the second-port
// choice; `stored` tells whether the controller became master.
ReservationResult deviceNumberTyped(Project& project, uint8_t before);

}  // namespace hvx
