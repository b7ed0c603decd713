#pragma once

#include "model/ProgramState.h"
#include "model/Project.h"

#include <QString>

#include <cstdint>

namespace hvx {

// The live-status lines of the settings window (Label_GenInfo 0..2), from
// what the controller last reported for the selected channel.

// What the lines show while no controller answers.
inline constexpr const char* kUnknownInfo = "<<?>>";

// The live value of channel ch from its 16-bit word: an analogue sensor of
// the Vantrel kind (types 48, 50, 51) scaled into the channel's range
// (RangeMin at elements 8..10, RangeMax at 11..13, tenths), a lux meter (49)
// on its logarithmic scale, any other type the word itself; one decimal.
// A word of 256 or more is no value: the label then says so (text 381).
QString LiveValueText(const Project& project, const ProgramState& program, int ch, int word);

// The channel's live state: text 367 and On (268) or Off (269).
QString LiveStateText(const ProgramState& program, bool on);

// The modem line: text 386, a line break, "IMEI :" and the modem's text when
// the controller reports a modem (flag 0x20), else text 385.
QString ModemInfoText(const ProgramState& program, uint16_t deviceFlags, const QString& modemText);

}  // namespace hvx
