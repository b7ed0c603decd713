/*
 * Exercises the channel type rules of a Project: assignChannelType with its per-type default
 * records, and the pair types on even heads that claim, release and reclaim the following channel.
 * It also covers refusing odd heads, claimed partners and out-of-range arguments. Tile looks are
 * tested through tileRule, masterPicture and tileToolTip (picture, visibility, enabled state,
 * invalid beep and tooltip). The remaining tests cover the common siren limit, popup states, the
 * popup item to type mapping, radio group reservation and hot keys built from language texts.
 * Partners written raw into element 0 count as claimed only right after their own kind of head.
 */
#include "main_window/ChannelTypeRules.h"
#include "model/FunctionTypes.h"

#include "model/Project.h"
#include "model/TypeDefaults.h"

#include <QDateTime>

#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace hvx {
namespace {

// The fixture holds one project, reset to defaults with a fixed clock so each test starts from the
// same records.
class ChannelTypeRulesTest : public ::testing::Test {
 protected:
  ChannelTypeRulesTest() {
    NewProject_Defaults(project, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
  }
  // Element 0 of a channel's record holds its type code.
  int type(int ch) const { return project.ChannelParams[ch][0]; }
  Project project;
};

TEST_F(ChannelTypeRulesTest, RollerBlindClaimsItsPartner) {
  // Channel 7 gets visible content first so the test can tell which parts a claim resets (params
  // and block) and which it keeps (description and event flags).
  project.ChannelParams[7][9] = 77;
  project.ChannelBlock[7][3] = 5;
  project.ChannelDescription[7] = QStringLiteral("kept");
  project.ChannelEventFlags[7] = 64;
  const TypeAssignment r = assignChannelType(project, 6, RollerBlind);
  EXPECT_TRUE(r.applied);
  EXPECT_TRUE(r.partnerClaimed);
  EXPECT_EQ(type(6), 40);
  EXPECT_EQ(project.ChannelParams[6][3], 3);  // reverse time 1000
  // Together with element 3 this gives 3 * 256 + 232 = 1000, with the high byte first.
  EXPECT_EQ(project.ChannelParams[6][4], 232);
  EXPECT_EQ(project.ChannelParams[6][5], NoChannel);
  EXPECT_EQ(type(7), 41);
  EXPECT_EQ(project.ChannelTypeBackup[7], 41);
  EXPECT_EQ(project.ChannelParams[7][9], 0);  // a fresh record
  EXPECT_EQ(project.ChannelBlock[7][3], 0);
  // A first claim leaves the partner's description and event flags alone.
  EXPECT_EQ(project.ChannelDescription[7], QStringLiteral("kept"));
  EXPECT_EQ(project.ChannelEventFlags[7], 64);
}

// Retyping the head to a plain type releases the partner. The partner becomes Basic1 in both its
// type and its backup, its event flags are cleared and it gets Basic1's start record, but its
// description stays.
TEST_F(ChannelTypeRulesTest, NewTypeOnAHeadFreesThePartner) {
  assignChannelType(project, 6, RollerMaster);
  project.ChannelDescription[7] = QStringLiteral("stays");
  project.ChannelEventFlags[7] = 128;
  const TypeAssignment r = assignChannelType(project, 6, Basic1);
  EXPECT_TRUE(r.partnerReleased);
  EXPECT_FALSE(r.partnerClaimed);
  EXPECT_EQ(type(7), 1);
  EXPECT_EQ(project.ChannelTypeBackup[7], 1);
  EXPECT_EQ(project.ChannelEventFlags[7], 0);
  EXPECT_EQ(project.ChannelDescription[7], QStringLiteral("stays"));
  // Set free, it starts as a freshly chosen free channel: no link channel.
  EXPECT_EQ(project.ChannelParams[7], startRecord(project.DefaultParams, Basic1));
  EXPECT_EQ(project.ChannelParams[7][15], NoChannel);
}

// Unlike a first claim, assigning the same pair type again releases and then claims the partner,
// so its event flags are cleared along with its record.
TEST_F(ChannelTypeRulesTest, SameHeadAgainReclaimsAFreshPartner) {
  assignChannelType(project, 6, RollerBlind);
  project.ChannelEventFlags[7] = 192;
  project.ChannelParams[7][2] = 9;
  const TypeAssignment r = assignChannelType(project, 6, RollerBlind);
  EXPECT_TRUE(r.partnerReleased);
  EXPECT_TRUE(r.partnerClaimed);
  EXPECT_EQ(type(7), 41);
  EXPECT_EQ(project.ChannelParams[7][2], 0);
  EXPECT_EQ(project.ChannelEventFlags[7], 0);
}

// Before each case channel 20 is filled with 99, its block with 7 and its event flags with 128.
// Every expected value must therefore have been written by assignChannelType, which also resets
// element 30, the block and the flags for every type.
TEST_F(ChannelTypeRulesTest, PerTypeDefaults) {
  struct Case {
    int type;
    std::vector<std::pair<int, int>> elements;
  };
  const std::vector<Case> cases = {
      {Timer_NoPulse, {{15, 248}, {1, 0}}},
      {RealTime,
       {{2, 255}, {4, 255}, {7, 255}, {9, 255}, {12, 255}, {14, 255}, {17, 255}, {19, 255}, {1, 0}}},
      {Master, {{2, 255}, {19, 255}, {21, 0}, {22, 0}}},
      {Intruder_PassiveDetector, {{1, 248}}},
      {Water_PassiveDetector, {{1, 248}}},
      {Smoke_PassiveDetector, {{1, 248}}},
      {Isa_PassiveDetector, {{1, 248}}},
      // Types no popup entry gives start as their kin do: each channel
      // reference "none", never A1.
      {Intruder_ActiveDetector, {{1, 248}}},
      {Water_ActiveDetector, {{1, 248}}},
      {Smoke_ActiveDetector, {{1, 248}}},
      {Isa_ActiveDetector, {{1, 248}, {2, 0}}},
      {Timer_Impulser, {{15, 248}, {1, 0}}},
      {Timer_Pulse, {{15, 248}}},
      {Basic1, {{1, 0}, {14, 0}, {15, 248}}},
      {Basic0, {{15, 0}}},
      {Intruder_Siren, {{1, 0}, {2, 0}}},
      {Motion, {{8, 0}}},
      {RollerMaster, {{1, 0}, {2, 248}, {3, 248}}},
      {Vantrel_TempMeter,
       // clang-format off
       {{1, 0}, {2, 248}, {3, 248}, {5, 255}, {7, 255}, {8, 128}, {9, 1}, {10, 44}, {11, 0}, {12, 2}, {13, 88}, {26, 248}}},
      {Vantrel_GeneralSensor, {{2, 248}, {5, 255}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {26, 248}}},
      // clang-format on
      {Vantrel_LuxMeter, {{2, 248}, {3, 248}, {5, 255}, {7, 255}, {8, 0}, {11, 0}, {26, 248}}},
      {Vantrel_WindMeter, {{2, 248}, {3, 248}, {5, 255}, {7, 255}, {8, 0}, {11, 0}, {26, 248}}},
  };
  for (const Case& c : cases) {
    project.ChannelParams[20].fill(99);
    project.ChannelBlock[20].fill(7);
    project.ChannelEventFlags[20] = 128;
    ASSERT_TRUE(assignChannelType(project, 20, c.type).applied) << c.type;
    EXPECT_EQ(type(20), c.type);
    EXPECT_EQ(project.ChannelTypeBackup[20], c.type);
    EXPECT_EQ(project.ChannelEventFlags[20], 0) << c.type;
    EXPECT_EQ(project.ChannelBlock[20], BlockRecord{}) << c.type;
    EXPECT_EQ(project.ChannelParams[20][30], 0) << c.type;
    for (const auto& [element, value] : c.elements) {
      EXPECT_EQ(project.ChannelParams[20][element], value) << "type " << c.type << " element " << element;
    }
  }
}

// Pair types fit only where a partner can follow, on even channels from 0 to 126. A refused
// assignment leaves every record unchanged. On 126 the partner is 127, given type 43, and the
// spare entry 128 keeps its content.
TEST_F(ChannelTypeRulesTest, PairTypesOnlyOnEvenChannelsUpTo126) {
  EXPECT_TRUE(pairTypeAllowedOn(0));
  EXPECT_TRUE(pairTypeAllowedOn(126));
  EXPECT_FALSE(pairTypeAllowedOn(7));
  EXPECT_FALSE(pairTypeAllowedOn(127));
  const Project before = project;
  EXPECT_FALSE(assignChannelType(project, 7, RollerBlind).applied);
  EXPECT_FALSE(assignChannelType(project, 127, RollerMaster).applied);
  EXPECT_EQ(project.ChannelParams, before.ChannelParams);
  EXPECT_TRUE(assignChannelType(project, 126, RollerMaster).applied);
  EXPECT_EQ(type(127), 43);
  EXPECT_EQ(project.ChannelParams[128], before.ChannelParams[128]);
}

// A claimed partner refuses a new type, and its head stays a roller blind.
TEST_F(ChannelTypeRulesTest, APartnerIsNotRetyped) {
  assignChannelType(project, 10, RollerBlind);
  EXPECT_FALSE(assignChannelType(project, 11, Basic1).applied);
  EXPECT_EQ(type(11), 41);
  EXPECT_EQ(type(10), 40);
}

TEST_F(ChannelTypeRulesTest, AHeadFromAFileOnTheLastChannelWritesNothingBeyondIt) {
  // A foreign file may put a head on 127 (or on any odd channel): changing
  // its type frees no channel, neither the spare entry 128 nor a neighbour.
  project.ChannelParams[127][0] = RollerBlind;
  project.ChannelParams[128].fill(5);
  // Channel 6 starts as a copy of 5's default record and then gets a timer type and element 15 set
  // to 12. Any release of 6 would therefore show in its type or in element 15.
  project.ChannelParams[6] = project.ChannelParams[5];
  project.ChannelParams[5][0] = RollerMaster;
  project.ChannelParams[6][0] = Timer_NoPulse;
  project.ChannelParams[6][15] = 12;
  EXPECT_TRUE(assignChannelType(project, 127, Basic0).applied);
  EXPECT_TRUE(assignChannelType(project, 5, Basic1).applied);
  EXPECT_EQ(project.ChannelParams[128][0], 5);
  EXPECT_EQ(type(6), Timer_NoPulse);
  EXPECT_EQ(project.ChannelParams[6][15], 12);
}

// A partner is claimed only when the channel before it holds its own kind of head. Channel 0, a
// plain predecessor, the other kind of head or another partner leave it unclaimed. A claimed
// partner is hidden with no picture and refuses a new type, while an unclaimed one shows its own
// image2 picture and takes the timer.
TEST_F(ChannelTypeRulesTest, OnlyAPartnerItsOwnHeadClaimsIsHiddenAndKept) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> types;  // channel, type, as a file left them
    int ch;
    bool claimed;
  };
  const Case cases[] = {
      {"a roller blind's partner", {{10, RollerBlind}, {11, RollerBlind_Pair}}, 11, true},
      {"a roller master's partner", {{10, RollerMaster}, {11, RollerMaster_Pair}}, 11, true},
      {"a partner on channel 0", {{0, RollerBlind_Pair}}, 0, false},
      {"a partner after a plain channel", {{13, RollerMaster_Pair}}, 13, false},
      {"a partner after the other kind of head", {{10, RollerMaster}, {11, RollerBlind_Pair}}, 11, false},
      {"the second of two partners in a row",
       {{10, RollerBlind}, {11, RollerBlind_Pair}, {12, RollerBlind_Pair}},
       12,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewProject_Defaults(project, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    for (const auto& [ch, t] : c.types) {
      project.ChannelParams[ch][0] = t;
    }
    const int partnerType = type(c.ch);
    EXPECT_EQ(isClaimedPartner(project, c.ch), c.claimed);
    const TileLook look = tileRule(project, c.ch, 0);
    EXPECT_EQ(look.visible, !c.claimed);
    EXPECT_TRUE(look.enabled);
    EXPECT_FALSE(look.invalid);
    EXPECT_EQ(look.picture, c.claimed ? std::nullopt : std::optional(image2(partnerType)));
    // Channel 0 has no channel before it to ask headsAPair about.
    if (c.ch > 0) {
      EXPECT_EQ(headsAPair(project, c.ch - 1), c.claimed);
    }

    const Project before = project;
    EXPECT_EQ(assignChannelType(project, c.ch, Timer_NoPulse).applied, !c.claimed);
    EXPECT_EQ(type(c.ch), c.claimed ? partnerType : Timer_NoPulse);
    // Retyping a partner nobody owns touches no neighbour.
    for (int ch : {c.ch - 1, c.ch + 1}) {
      // This skips channel -1 when the case sits on channel 0.
      if (ch >= 0) {
        EXPECT_EQ(project.ChannelParams[ch], before.ChannelParams[ch]) << ch;
      }
    }
  }
}

// Type 63 is the invalid code tested under TileRule, and -2 is below every type.
TEST_F(ChannelTypeRulesTest, RefusesOutOfRangeArguments) {
  EXPECT_FALSE(assignChannelType(project, -1, Basic1).applied);
  EXPECT_FALSE(assignChannelType(project, 128, Basic1).applied);
  EXPECT_FALSE(assignChannelType(project, 3, 63).applied);
  EXPECT_FALSE(assignChannelType(project, 3, -2).applied);
}

// The picture depends on the type, the option in element 1 and the language. Type 0 with option 1
// gives image3(0) but falls back to image2(0) with option 2, while type 1 takes image3(1) for both
// options. Type 42 takes image3(4) and type 7 image3(5) only for language 1. Types 38, 45, 47, 52
// and 59 share image2(1), and 61 is shown but disabled.
TEST_F(ChannelTypeRulesTest, TileRule) {
  struct Case {
    int type;
    int option;
    int language;
    std::optional<PictureRef> picture;
    bool visible;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, image2(0), true, true},    {0, 1, 0, image3(0), true, true},
      {0, 2, 0, image2(0), true, true},    {1, 0, 0, image2(1), true, true},
      {1, 1, 0, image3(1), true, true},    {1, 2, 0, image3(1), true, true},
      {42, 0, 1, image3(4), true, true},   {42, 0, 0, image2(42), true, true},
      {42, 0, 2, image2(42), true, true},  {60, 0, 0, image2(60), true, true},
      {61, 0, 0, image2(61), true, false}, {38, 0, 0, image2(1), true, true},
      {45, 0, 0, image2(1), true, true},   {47, 0, 0, image2(1), true, true},
      {52, 0, 0, image2(1), true, true},   {59, 0, 0, image2(1), true, true},
      {39, 0, 0, image2(39), true, true},  {25, 0, 0, image2(25), true, true},
      {62, 0, 0, image2(62), true, true},  {7, 0, 0, image2(7), true, true},
      {7, 0, 1, image3(5), true, true},
  };
  for (const Case& c : cases) {
    // Only the type and option are rewritten on channel 4 for each case; the rest stays from the
    // defaults.
    project.ChannelParams[4][0] = c.type;
    project.ChannelParams[4][1] = c.option;
    const TileLook look = tileRule(project, 4, c.language);
    EXPECT_FALSE(look.invalid) << c.type;
    EXPECT_EQ(look.picture, c.picture) << "type " << c.type << " option " << c.option;
    EXPECT_EQ(look.visible, c.visible) << c.type;
    EXPECT_EQ(look.enabled, c.enabled) << c.type;
    EXPECT_FALSE(look.emptyToolTip);
  }
  // The one invalid code shows its own picture, so the tile never keeps
  // another project's, and beeps.
  project.ChannelParams[4][0] = 63;
  const TileLook invalid = tileRule(project, 4, 0);
  EXPECT_TRUE(invalid.invalid);
  EXPECT_EQ(invalid.picture, image2(63));
  EXPECT_TRUE(invalid.visible);
  EXPECT_TRUE(invalid.enabled);
  EXPECT_FALSE(invalid.emptyToolTip);
}

// GeneralSettings[11] = 15 makes 15 the last visible tile. Channel 16 is hidden with an empty
// tooltip but still gets its picture, and the invalid code on hidden channel 17 does not beep.
TEST_F(ChannelTypeRulesTest, TilesAboveTheChannelCountAreHidden) {
  project.GeneralSettings[11] = 15;
  project.ChannelParams[16][0] = 25;
  const TileLook above = tileRule(project, 16, 0);
  EXPECT_FALSE(above.visible);
  EXPECT_TRUE(above.emptyToolTip);
  EXPECT_EQ(above.picture, image2(25));
  EXPECT_TRUE(tileRule(project, 15, 0).visible);
  // No beep for an invalid code nobody sees.
  project.ChannelParams[17][0] = 63;
  EXPECT_FALSE(tileRule(project, 17, 0).invalid);
}

// Language 2 with both flags set gives the same picture as language 0. tileRule for a master on
// language 0 with element 21 nonzero matches the rt-only picture of language 0, image3(7).
TEST_F(ChannelTypeRulesTest, MasterPictures) {
  struct Case {
    int language;
    bool rt;
    bool ff;
    PictureRef picture;
  };
  const Case cases[] = {
      {0, false, false, image2(7)}, {0, false, true, image4(0)},  {0, true, false, image3(7)},
      {0, true, true, image4(7)},   {1, false, false, image3(5)}, {1, false, true, image4(5)},
      {1, true, false, image3(6)},  {1, true, true, image4(6)},   {2, true, true, image4(7)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(masterPicture(c.language, c.rt, c.ff), c.picture) << c.language << " " << c.rt << " " << c.ff;
  }
  project.ChannelParams[3][0] = Master;
  project.ChannelParams[3][21] = 2;  // any value but 0 counts
  EXPECT_EQ(tileRule(project, 3, 0).picture, image3(7));
}

// Channel 19 is named C4 because 19 = 2 * 8 + 3 gives the third letter and the number 4. The
// type's text follows the name, a description is added after " >> ", the logic output flag adds
// the "!! " prefix, and channel 128 gets an empty string.
TEST_F(ChannelTypeRulesTest, ToolTips) {
  ProgramState program;
  program.Texts[125] = QStringLiteral("Motion detector");
  project.ChannelParams[19][0] = Motion;
  EXPECT_EQ(tileToolTip(project, program, 19), QStringLiteral("C4: Motion detector"));
  project.ChannelDescription[19] = QStringLiteral("Hall");
  project.LogicOutputFlag[19] = true;
  EXPECT_EQ(tileToolTip(project, program, 19), QStringLiteral("!! C4: Motion detector >> Hall"));
  EXPECT_EQ(tileToolTip(project, program, 128), QString());
}

// The channel that holds the common siren may keep it, and every other channel is refused while it
// exists. With GeneralSettings[11] = 7, channel 10 lies above the count and no longer blocks
// channel 3.
TEST_F(ChannelTypeRulesTest, CommonSirenOnlyOnce) {
  EXPECT_TRUE(commonSirenAllowed(project, 3));
  project.ChannelParams[10][0] = CommonSiren;
  EXPECT_TRUE(commonSirenAllowed(project, 10));
  EXPECT_FALSE(commonSirenAllowed(project, 3));
  // A siren above the channel count is not looked at.
  project.GeneralSettings[11] = 7;
  EXPECT_TRUE(commonSirenAllowed(project, 3));
}

// Water_Reset on channel 4 turns off copy in the popup. Pair types are offered on the even channel
// 4 but not on the odd channel 5.
TEST_F(ChannelTypeRulesTest, PopupStates) {
  project.ChannelParams[4][0] = Water_Reset;
  EXPECT_FALSE(popupStatesFor(project, 4).copy);
  for (int t : {16, 17, 18, 21, 22, 23, 24, 34, 35, 36, 37}) {
    EXPECT_TRUE(isSingleUseType(t)) << t;
  }
  for (int t : {0, 1, 7, 14, 19, 30, 31, 40, 41, 60, 61}) {
    EXPECT_FALSE(isSingleUseType(t)) << t;
  }
  EXPECT_TRUE(popupStatesFor(project, 4).pairTypes);
  EXPECT_FALSE(popupStatesFor(project, 5).pairTypes);
}

// Item numbers map to type codes; for example, item 0 gives type 1 and item 1 gives type 0. Gaps
// in the menu (6, 9, 19, 29) and numbers outside it (32, -1) give -1.
TEST_F(ChannelTypeRulesTest, PopupItemsGiveTheirTypes) {
  const std::vector<std::pair<int, int>> items = {{0, 1},   {1, 0},   {2, 2},   {3, 3},   {4, 6},   {5, 7},
                                                  {10, 51}, {11, 25}, {12, 28}, {13, 29}, {14, 44}, {20, 32},
                                                  {21, 19}, {22, 8},  {23, 14}, {24, 24}, {30, 42}, {31, 40}};
  for (const auto& [item, type] : items) {
    EXPECT_EQ(typeOfPopupItem(item), type) << item;
  }
  for (int item : {6, 9, 19, 29, 32, -1}) {
    EXPECT_EQ(typeOfPopupItem(item), -1) << item;
  }
}

TEST_F(ChannelTypeRulesTest, RadioGroupsAreReservedOnlyForTheCentral) {
  // GeneralSettings[38] selects the group rows and GeneralSettings[28] turns the central on; while
  // the central is 0, nothing is reserved.
  project.GeneralSettings[38] = 65;  // rows C-D and O-P
  project.ChannelParams[20][0] = Timer_NoPulse;
  project.ChannelParams[20][15] = 3;
  project.ChannelBlock[20][1] = 9;
  project.ChannelDescription[20] = QStringLiteral("D5");
  project.ChannelTypeBackup[20] = 3;
  const Project before = project;

  project.GeneralSettings[28] = 0;
  EXPECT_EQ(reserveRadioGroups(project), 0);
  EXPECT_EQ(project.ChannelParams, before.ChannelParams);

  project.GeneralSettings[28] = 1;
  // The count 32 is 16 channels of rows C-D (16..31) plus 16 of rows O-P (112..127). Reserved
  // channels take type 61. Channel 20 loses element 15 but keeps its block, description and
  // backup, and the project is not marked modified.
  EXPECT_EQ(reserveRadioGroups(project), 32);
  for (int ch = 0; ch < kChannels; ++ch) {
    const bool reserved = (ch >= 16 && ch <= 31) || ch >= 112;
    EXPECT_EQ(project.ChannelParams[ch][0], reserved ? 61 : 1) << ch;
  }
  EXPECT_EQ(project.ChannelParams[20][15], 0);
  EXPECT_EQ(project.ChannelBlock[20][1], 9);
  EXPECT_EQ(project.ChannelDescription[20], QStringLiteral("D5"));
  EXPECT_EQ(project.ChannelTypeBackup[20], 3);
  EXPECT_FALSE(project.Modified);

  // The channels the groups hold stay as they are, with the record a group
  // taken back with the central kept.
  project.ChannelParams[120][5] = 7;
  // A second call finds the rows already reserved, returns 0 and keeps changes made to their
  // records.
  EXPECT_EQ(reserveRadioGroups(project), 0);
  EXPECT_EQ(project.ChannelParams[120][5], 7);

  // With 128 no row is selected and the call reserves nothing.
  project.GeneralSettings[38] = 128;  // no group
  project.ChannelParams[40][0] = 1;
  EXPECT_EQ(reserveRadioGroups(project), 0);
}

// Entries come from texts 340 + entry: text 345 gives entry 5 as 'n', and text 346 gives 'Ö'
// stored as the Latin-1 byte 0xD6. Entries 0 and 11 hold 'B' and 'X' although no text is set for
// them here.
TEST_F(ChannelTypeRulesTest, HotKeysFromTheLanguageTexts) {
  ProgramState program;
  program.Texts[345] = QStringLiteral("neu");
  program.Texts[346] = QStringLiteral("Öffnen");
  const HotKeyTable keys = buildHotKeys(program);
  EXPECT_EQ(keys[5], 'n');
  EXPECT_EQ(keys[6], 0xD6);  // Ö
  EXPECT_EQ(keys[0], 'B');
  EXPECT_EQ(keys[11], 'X');
  EXPECT_EQ(keys[3], 0);  // no row fills entry 3
}

// Case is ignored when mapping to Qt keys. A letter that clashes leaves its entry at 0 rather than
// moving on to another letter, as entries 6 and 7 show.
TEST_F(ChannelTypeRulesTest, HotKeyShortcutKeys) {
  ProgramState program;
  program.Texts[345] = QStringLiteral("neu");       // lower case still reaches New
  program.Texts[346] = QStringLiteral("Copy");      // C is copy
  program.Texts[347] = QStringLiteral("Bewahren");  // B is taken by entry 0 already
  program.Texts[351] = QStringLiteral("beenden");   // Alt table: no clash with Ctrl keys
  const auto keys = hotKeyQtKeys(buildHotKeys(program));
  EXPECT_EQ(keys[5], Qt::Key_N);
  EXPECT_EQ(keys[6], 0);
  EXPECT_EQ(keys[7], 0);
  EXPECT_EQ(keys[0], Qt::Key_B);
  EXPECT_EQ(keys[11], Qt::Key_B);
  EXPECT_EQ(keys[3], 0);
}

}  // namespace
}  // namespace hvx
