#pragma once

// The rules behind the channel grid that need no widget: which picture a
// tile shows, its tooltip, what giving a channel a type does to the tables,
// which entries of the type popup are allowed, the radio-group reservation
// and the menu hot keys. The window only applies what these decide.

#include "model/FunctionTypes.h"
#include "model/ProgramState.h"
#include "model/Project.h"
#include "model/TextIds.h"
#include "widgets/PictureStores.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace hvx {

// ---------------------------------------------------------------------------
// Master pictures
// ---------------------------------------------------------------------------

// The tile of a master channel, chosen by its two flags and the language
// slot (slot 1 has a picture set of its own).
PictureRef masterPicture(int curLanguage, bool useRealtime, bool masterFF);
// The same for master channel ch of the project.
PictureRef masterPictureOf(const Project& project, int ch, int curLanguage);

// ---------------------------------------------------------------------------
// Pairs
// ---------------------------------------------------------------------------

// A partner (41, 43) belongs to a pair only while its own head (40 before 41,
// 42 before 43) stands on the channel before it. Only such a partner has a
// hidden tile and is left to its head. A partner a foreign file put anywhere
// else (on channel 0, after a plain channel, after another partner) is an
// ordinary channel: shown, selectable and retyped like any other.
bool isClaimedPartner(const Project& project, int ch);
// Channel ch is a head whose own partner stands on ch + 1.
bool headsAPair(const Project& project, int ch);

// ---------------------------------------------------------------------------
// Tiles
// ---------------------------------------------------------------------------

// What the refresh does to one tile. A field left empty keeps what the tile
// had. An invalid type code shows the invalid picture and beeps: the tile
// must never go on showing what an earlier project had there.
struct TileLook {
  bool invalid = false;  // the computer beeps for this tile
  std::optional<PictureRef> picture;
  bool visible = true;
  bool enabled = true;
  bool emptyToolTip = false;  // channels above the channel count
};

// The tile rule for channel ch (0..127) by its type, option, the language
// slot and the channel count.
TileLook tileRule(const Project& project, int ch, int curLanguage);

// The tooltip of channel ch: "!! " for the output of an active logic row,
// the channel name, ": ", the type name and " >> " with the first
// description line when there is one.
QString tileToolTip(const Project& project, const ProgramState& program, int ch);

// ---------------------------------------------------------------------------
// The type popup
// ---------------------------------------------------------------------------

inline constexpr int kPopupItemSlots = 32;  // item numbers 0..31

struct PopupItem {
  int item;             // index in PopUp_ChannelType
  int text;             // language text of the caption
  char key;             // type letter shown after a tab, 0 for none
  int type;             // function type the item gives
  bool hiddenAtDesign;  // made visible by the refresh
};

// The items the refresh or the window treat on their own.
inline constexpr int kPopupCommonSiren = 24;
inline constexpr int kPopupRollerMaster = 30;
inline constexpr int kPopupRollerBlind = 31;

// An alarm family's item gives its passive detector, the analogue item the
// temperature meter; the captions of the analogue, motion and light items
// are the names of types 48, 25 and 44.
inline constexpr std::array<PopupItem, 18> kPopupItems = {{
    // clang-format off
    {0, kTextPopupBasic, 'B', Basic1, false},
    {1, kTextPopupMono, '0', Basic0, false},
    {2, kTextPopupFlipFlop, 'F', Basic2, false},
    {3, kTextPopupTimer, 'T', Timer_NoPulse, false},
    {4, kTextPopupRealTime, 'R', RealTime, false},
    {5, kTextPopupMaster, 'M', Master, false},
    {10, kTextTypeNameBase + Vantrel_GeneralSensor, 0, Vantrel_TempMeter, false},
    {11, kTextTypeNameBase + Motion, 0, Motion, false},
    {12, kTextPopupBasicType28, 0, Basic28, true},
    {13, kTextPopupBasicType29, 0, Basic29, true},
    {14, kTextTypeNameBase + Basic44, 0, Basic44, true},
    {20, kTextIsaAlarm, 'A', Isa_PassiveDetector, false},
    {21, kTextSmokeAlarm, 'S', Smoke_PassiveDetector, false},
    {22, kTextIntruderAlarm, 'I', Intruder_PassiveDetector, false},
    {23, kTextWaterAlarm, 'W', Water_PassiveDetector, false},
    {kPopupCommonSiren, kTextPopupCommonSiren, 0, CommonSiren, false},
    {kPopupRollerMaster, kTextRollerMaster, 0, RollerMaster, false},
    {kPopupRollerBlind, kTextRollerBlind, 0, RollerBlind, false},
    // clang-format on
}};
// Items 9, 19 and 29 are separators.
inline constexpr std::array<int, 3> kPopupSeparators = {9, 19, 29};

// The entry of the popup table for an item number, or nullptr.
const PopupItem* findPopupItem(int item);
// The type an item gives, -1 for a separator or a number with no item.
int typeOfPopupItem(int item);

// A pair head needs an even channel whose partner lies inside the grid.
bool pairTypeAllowedOn(int ch);
// The common siren exists at most once among channels 0..LastChannel: its
// entry is allowed when there is none, or when it is channel cur itself.
bool commonSirenAllowed(const Project& project, int cur);
// Types that exist once per project: the popup does not copy them.
bool isSingleUseType(int type);
// Types set by the controller-wide settings that the keyboard and the popup
// never change.
bool isFixedType(int type);
// Channels held by a controller-wide reservation: nothing is pasted there.
bool isReservedType(int type);

// The enabled state of the type entries and of Copy for the selected channel.
struct PopupStates {
  bool pairTypes = true;
  bool commonSiren = true;
  bool copy = true;
};
PopupStates popupStatesFor(const Project& project, int cur);

// ---------------------------------------------------------------------------
// Type assignment
// ---------------------------------------------------------------------------

// What assignChannelType changed besides the channel itself.
struct TypeAssignment {
  bool applied = false;          // false: refused, nothing changed
  bool partnerReleased = false;  // the old pair's partner ch + 1 is type 1 again
  bool partnerClaimed = false;   // ch + 1 became the partner of a new pair
};

// Gives channel ch the function type `type`: frees the partner of an old
// pair, resets the record and block to the templates, loads the per-type
// defaults and claims the partner of a new pair. Refused (nothing changes)
// for a channel outside 0..127, a type outside 0..62, a pair type on an odd
// channel or on 127, and a partner its head claims. Does not set
// `Modified`; its callers do.
TypeAssignment assignChannelType(Project& project, int ch, int type);

// ---------------------------------------------------------------------------
// Controller-wide effects of the refresh
// ---------------------------------------------------------------------------

// While the second port is the radio-modem central, every 16-channel group
// named in RadioGroupMask is held for the radio: each of its channels that
// does not carry type 61 yet gets the template record with type 61. Returns
// the number of channels reset.
int reserveRadioGroups(Project& project);

// ---------------------------------------------------------------------------
// Hot keys
// ---------------------------------------------------------------------------

inline constexpr int kHotKeyEntries = 21;
using HotKeyTable = std::array<int, kHotKeyEntries>;

// The entries of the table that have a command (entry 3 has none).
inline constexpr int kHotKeyBasicSetup = 0;
inline constexpr int kHotKeyLogicBlocks = 1;
inline constexpr int kHotKeyHolidays = 2;
inline constexpr int kHotKeySms = 4;
inline constexpr int kHotKeyNew = 5;
inline constexpr int kHotKeyOpen = 6;
inline constexpr int kHotKeySave = 7;
inline constexpr int kHotKeySaveAs = 8;
inline constexpr int kHotKeyRead = 9;
inline constexpr int kHotKeyWrite = 10;
inline constexpr int kHotKeyExit = 11;  // the one hot key taken with Alt

struct HotKeyRow {
  int entry;
  int text;
  char letter;  // used when the language text is empty
};
inline constexpr std::array<HotKeyRow, 11> kHotKeyRows = {{
    // clang-format off
    {kHotKeyBasicSetup, kTextHotKeyBasicSetup, 'B'},
    {kHotKeyLogicBlocks, kTextHotKeyLogicBlocks, 'L'},
    {kHotKeyHolidays, kTextHotKeyHolidays, 'H'},
    {kHotKeySms, kTextHotKeySms, 'M'},
    {kHotKeyNew, kTextHotKeyNew, 'N'},
    {kHotKeyOpen, kTextHotKeyOpen, 'O'},
    {kHotKeySave, kTextHotKeySave, 'S'},
    {kHotKeySaveAs, kTextHotKeySaveAs, 'A'},
    {kHotKeyRead, kTextHotKeyRead, 'R'},
    {kHotKeyWrite, kTextHotKeyWrite, 'W'},
    {kHotKeyExit, kTextHotKeyExit, 'X'},
    // clang-format on
}};

// Each entry of the table is the character code of the first character of
// its language text, or of the default letter when the text is empty.
HotKeyTable buildHotKeys(const ProgramState& program);

// The Qt key that reaches each hot-key entry. Letters compare without regard
// to case. With Ctrl, C and V are copy and paste, and an entry whose letter an
// earlier entry already took is not reachable; those entries get 0.
std::array<int, kHotKeyEntries> hotKeyQtKeys(const HotKeyTable& hotKeys);

}  // namespace hvx
