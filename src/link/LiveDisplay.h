#pragma once

#include "link/Replies.h"
#include "model/ProgramState.h"
#include "model/Project.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace hvx {

struct LiveStatus;

// What the settings window shows of the controller's live state: the value and
// the state of the selected channel, and the lines that follow the flag word
// of the status reply. Pure functions of the decoded replies; the window only
// puts the texts on its labels after every good reply.

// What the labels show while no controller answers.
QString liveUnknownText();  // "<<?>>"

// The channel's live value from its 16-bit live word, by its function type:
// the analogue sensors (48, 50, 51) scale 0..255 onto the channel's range
// (RangeMin..RangeMax, signed tenths), the light meter (49) is logarithmic,
// 10^(3w/128)/10 lux (0.1 at 0, 100 at 128, 94746.8 at 255), any other type
// shows the word itself. Nothing for a word of 256 or more: the controller
// has no valid value. Nothing for a channel outside 0..127.
std::optional<double> liveChannelValue(const Project& project, int channel, uint16_t liveWord);

// Label_GenInfo(0): text 365 and the value with one decimal ("#0.0") for the
// analogue types, text 366 and the word for the others; an invalid value
// gives the same text, a blank and text 381.
QString liveValueText(const Project& project, int channel, uint16_t liveWord, const ProgramState& program);

// Label_GenInfo(1): text 367 and text 268 (on) or 269 (off).
QString liveStateText(const ChannelStates& map, int channel, const ProgramState& program);

// Both lines for the channel, from the link's live status.
struct LiveChannelDisplay {
  QString valueText;
  QString stateText;
};
LiveChannelDisplay liveChannelDisplay(const Project& project, const LiveStatus& status, int channel,
                                      const ProgramState& program);

// The controls that follow the flag word (DeviceFlags) of a status reply.
struct StatusFlagDisplay {
  // 0x40, radio clock fitted: Lbl_Funkuhr is made visible. False: its
  // visibility stays as it is.
  bool radioClockShown = false;
  // Lbl_Funkuhr: text 444 when 0x40 and 0x8000 (synchronised), 443 when 0x40
  // alone (no signal), 442 without 0x40.
  QString radioClockText;
  // 0x80: Chk_Main(4) and T_Restore_Interval are enabled; else disabled.
  bool restoreEnabled = false;
  // Label_GenInfo(2): 0x20, modem fitted: text 386, a line break, "IMEI :"
  // and the modem's identification text; else text 385.
  QString modemText;
};
StatusFlagDisplay statusFlagDisplay(uint16_t deviceFlags, const QString& modemIdText,
                                    const ProgramState& program);

}  // namespace hvx
