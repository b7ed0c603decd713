/*
 * Exercises copying channels of a Project into a ChannelClipboard and pasting them back, and the
 * PasteCase chosen for each target. copyObject takes two consecutive channels, stepping back to
 * the head when a pair's partner is copied, and records the first one in ClipSource. pasteCaseOf
 * and pasteObject then choose between Single, SingleOverPair, Pair and Refused from the clipboard
 * and the target's neighbours. Pair types are set either through assignChannelType, which also
 * claims the partner, or written raw into element 0 as a loaded file may leave them. The last test
 * covers setMatrixGroup on a channel's block bytes.
 */
#include "main_window/ChannelClipboard.h"

#include "main_window/ChannelTypeRules.h"
#include "model/FunctionTypes.h"
#include "model/Reservations.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

// Each test starts from a default project built with a fixed clock, so whatever the defaults take
// from the clock is the same on every run. The clipboard starts default-constructed, which is the
// state the paste-before-copy test relies on.
class ChannelClipboardTest : public ::testing::Test {
 protected:
  ChannelClipboardTest() {
    NewProject_Defaults(project, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
  }
  // A channel with something in every copied table.
  void furnish(int ch, int type, int marker) {
    // The whole record is filled with the marker before the type is written, because the fill
    // would otherwise overwrite element 0. With marker 11 the description becomes "desc 11", which
    // CopyTakesTwoChannels checks.
    project.ChannelParams[ch].fill(marker);
    project.ChannelParams[ch][0] = type;
    project.ChannelBlock[ch].fill(static_cast<uint8_t>(marker));
    project.ChannelDescription[ch] = QStringLiteral("desc %1").arg(marker);
    project.ChannelDescription2[ch] = QStringLiteral("line 2 %1").arg(marker);
    // Event flags are always 64 here, so a test that wants to see the source's flags carried over
    // sets another value afterwards, as FiveCases does with 128.
    project.ChannelEventFlags[ch] = 64;
    project.ChannelTypeBackup[ch] = static_cast<int16_t>(type);
  }
  // Element 0 of a channel's record holds its type code.
  int type(int ch) const { return project.ChannelParams[ch][0]; }
  Project project;
  ChannelClipboard clipboard;
};

// Channel 4 is a plain timer, yet its neighbour 5 is copied too. Index 0 of each clip table is the
// source and index 1 is the channel after it.
TEST_F(ChannelClipboardTest, CopyTakesTwoChannels) {
  furnish(4, Timer_NoPulse, 11);
  furnish(5, Master, 12);
  copyObject(project, clipboard, 4);
  EXPECT_EQ(clipboard.ClipSource, 4);
  EXPECT_EQ(clipboard.ClipParams[0], project.ChannelParams[4]);
  EXPECT_EQ(clipboard.ClipParams[1], project.ChannelParams[5]);
  EXPECT_EQ(clipboard.ClipBlocks[1], project.ChannelBlock[5]);
  EXPECT_EQ(clipboard.ClipDescriptions[0], QStringLiteral("desc 11"));
  EXPECT_EQ(clipboard.ClipEventFlags[0], 64);
}

// Copying partner 11 moves the source back to head 10, so the clip tables hold the head first and
// then the partner.
TEST_F(ChannelClipboardTest, CopyOfAPartnerCopiesItsHead) {
  assignChannelType(project, 10, RollerBlind);
  copyObject(project, clipboard, 11);
  EXPECT_EQ(clipboard.ClipSource, 10);
  EXPECT_EQ(clipboard.ClipParams[0][0], RollerBlind);
  EXPECT_EQ(clipboard.ClipParams[1][0], RollerBlind_Pair);
}

// The five cases, each from a fresh project.
TEST_F(ChannelClipboardTest, FiveCases) {
  struct Case {
    const char* name;
    int srcType;
    int target;
    int dstType;  // given to the target first (a pair type by assignChannelType)
    PasteCase expected;
  };
  // Target 21 is odd and 20 is even. Once a roller blind is assigned to 30, channel 31 becomes its
  // claimed partner. A pair source is refused on the odd 21 but pastes onto the even 20, and a
  // single source is refused on the claimed partner 31.
  const Case cases[] = {
      {"single onto single", Timer_NoPulse, 21, Basic0, PasteCase::Single},
      {"single onto an odd partner", Timer_NoPulse, 31, RollerBlind, PasteCase::Refused},
      {"single onto a pair head", Timer_NoPulse, 30, RollerBlind, PasteCase::SingleOverPair},
      {"pair onto an odd channel", RollerBlind, 21, Basic0, PasteCase::Refused},
      {"pair onto an even channel", RollerMaster, 20, Basic0, PasteCase::Pair},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject_Defaults(project, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    clipboard = {};
    // Pair sources go through assignChannelType so that channel 11 becomes the claimed partner and
    // the copy holds both halves.
    if (c.srcType == RollerBlind || c.srcType == RollerMaster) {
      assignChannelType(project, 10, c.srcType);
    } else {
      furnish(10, c.srcType, 33);
    }
    // This is set after furnish, which writes 64, so the target can be seen to take the source's
    // value.
    project.ChannelEventFlags[10] = 128;
    copyObject(project, clipboard, 10);
    if (c.dstType == RollerBlind) {
      assignChannelType(project, 30, RollerBlind);
      project.ChannelParams[31][7] = 77;  // stays when the partner is freed
    } else {
      project.ChannelParams[c.target][0] = c.dstType;
    }
    const Project before = project;

    // Both calls must agree on the case. The project is compared afterwards against the snapshot
    // taken just before.
    EXPECT_EQ(pasteCaseOf(project, clipboard, c.target), c.expected);
    EXPECT_EQ(pasteObject(project, clipboard, c.target), c.expected);
    const int t = c.target;
    switch (c.expected) {
      case PasteCase::Refused:
        EXPECT_EQ(project.ChannelParams, before.ChannelParams);
        EXPECT_EQ(project.ChannelEventFlags, before.ChannelEventFlags);
        break;
      case PasteCase::Single:
        EXPECT_EQ(project.ChannelParams[t], project.ChannelParams[10]);
        EXPECT_EQ(project.ChannelBlock[t], project.ChannelBlock[10]);
        EXPECT_EQ(project.ChannelDescription[t], project.ChannelDescription[10]);
        EXPECT_EQ(project.ChannelDescription2[t], QString());  // line 2 is not copied
        EXPECT_EQ(project.ChannelEventFlags[t], 128);
        EXPECT_EQ(project.ChannelTypeBackup[t], c.srcType);
        // A single paste leaves the channel after the target untouched.
        EXPECT_EQ(project.ChannelParams[t + 1], before.ChannelParams[t + 1]);
        break;
      case PasteCase::SingleOverPair:
        EXPECT_EQ(project.ChannelParams[t], project.ChannelParams[10]);
        EXPECT_EQ(project.ChannelEventFlags[t], 128);
        // Over a pair head, the freed partner 31 becomes Basic1 in both its type and its backup
        // and loses its event flags. It keeps the rest of its record, as element 7 = 77 shows.
        EXPECT_EQ(type(t + 1), Basic1);
        EXPECT_EQ(project.ChannelParams[t + 1][7], 77);
        EXPECT_EQ(project.ChannelEventFlags[t + 1], 0);
        EXPECT_EQ(project.ChannelTypeBackup[t + 1], Basic1);
        break;
      case PasteCase::Pair:
        EXPECT_EQ(project.ChannelParams[t], project.ChannelParams[10]);
        EXPECT_EQ(project.ChannelParams[t + 1], project.ChannelParams[11]);
        EXPECT_EQ(type(t + 1), RollerMaster_Pair);
        // A pair paste also writes the backup types of both halves.
        EXPECT_EQ(project.ChannelTypeBackup[t], c.srcType);
        EXPECT_EQ(project.ChannelTypeBackup[t + 1], RollerMaster_Pair);
        break;
    }
  }
}

// Types are written with furnish rather than assignChannelType, so heads and partners stand where
// a loaded file put them, however they fit together. A partner without its own matching head just
// before it takes a paste like a plain channel. Only partner 6, claimed by the head on the odd
// channel 5, refuses both kinds of paste.
TEST_F(ChannelClipboardTest, PasteOntoWhatAFileLeftOfAPair) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> types;  // channel, type, as a file left them
    bool pairInClipboard;
    int target;
    PasteCase expected;
  };
  const Case cases[] = {
      {"a single onto a partner after a plain channel",
       {{13, RollerBlind_Pair}},
       false,
       13,
       PasteCase::Single},
      {"a single onto a partner on channel 0", {{0, RollerMaster_Pair}}, false, 0, PasteCase::Single},
      {"a single onto a head without its partner",
       {{20, RollerBlind}, {21, Timer_NoPulse}},
       false,
       20,
       PasteCase::Single},
      {"a single onto a head followed by the other kind of partner",
       {{20, RollerBlind}, {21, RollerMaster_Pair}},
       false,
       20,
       PasteCase::Single},
      {"a pair onto a partner on an even channel", {{12, RollerBlind_Pair}}, true, 12, PasteCase::Pair},
      {"a single onto a partner its head on an odd channel claims",
       {{5, RollerBlind}, {6, RollerBlind_Pair}},
       false,
       6,
       PasteCase::Refused},
      {"a pair onto a partner its head on an odd channel claims",
       {{5, RollerBlind}, {6, RollerBlind_Pair}},
       true,
       6,
       PasteCase::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewProject_Defaults(project, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    clipboard = {};
    if (c.pairInClipboard) {
      assignChannelType(project, 100, RollerMaster);
    } else {
      furnish(100, Motion, 33);
    }
    // ASSERT ends a case early when the source cannot be copied, since every later check reads
    // channels 100 and 101.
    ASSERT_TRUE(copyObject(project, clipboard, 100));
    for (const auto& [ch, t] : c.types) {
      furnish(ch, t, 50 + ch);
    }
    const Project before = project;

    EXPECT_EQ(pasteObject(project, clipboard, c.target), c.expected);
    // This is the number of channels the paste writes: 2 for Pair, 1 for Single and 0 for Refused.
    // For example, the Pair case on 12 checks channels 12 and 13.
    const int written = c.expected == PasteCase::Pair ? 2 : c.expected == PasteCase::Single ? 1 : 0;
    for (int ch = 0; ch < kChannels; ++ch) {
      if (ch >= c.target && ch < c.target + written) {
        // Each written channel is mapped back to its source, so with target 12 the channel 13 is
        // compared against 101.
        EXPECT_EQ(project.ChannelParams[ch], project.ChannelParams[100 + ch - c.target]) << ch;
        continue;
      }
      // The source channels hold the copy itself and are left out of the comparison.
      if (ch == 100 || ch == 101) {
        continue;
      }
      // Nothing else, a channel after a lone head or partner included.
      EXPECT_EQ(project.ChannelParams[ch], before.ChannelParams[ch]) << ch;
      EXPECT_EQ(project.ChannelEventFlags[ch], before.ChannelEventFlags[ch]) << ch;
      EXPECT_EQ(project.ChannelTypeBackup[ch], before.ChannelTypeBackup[ch]) << ch;
    }
  }
}

// With nothing copied, the default clipboard pastes as a single. It clears the target to a default
// ChannelRecord, an empty description and zero event flags.
TEST_F(ChannelClipboardTest, PasteBeforeAnyCopyWritesAnEmptyChannel) {
  furnish(8, Master, 40);
  EXPECT_EQ(pasteObject(project, clipboard, 8), PasteCase::Single);
  EXPECT_EQ(project.ChannelParams[8], ChannelRecord{});
  EXPECT_EQ(project.ChannelDescription[8], QString());
  EXPECT_EQ(project.ChannelEventFlags[8], 0);
}

// Channel 127 has no channel after it, so its second clip slot is read from the spare entry 128,
// which the fill of 200 makes visible. Pasting this copy onto 40 is a single that writes only 40,
// so 41 keeps the default type Basic1.
TEST_F(ChannelClipboardTest, CopyOfTheLastChannelNeverWritesTheSpareEntry) {
  furnish(127, Timer_Pulse, 9);
  project.ChannelParams[128].fill(200);
  copyObject(project, clipboard, 127);
  EXPECT_EQ(clipboard.ClipParams[1][0], 200);
  EXPECT_EQ(pasteObject(project, clipboard, 40), PasteCase::Single);
  EXPECT_EQ(type(40), Timer_Pulse);
  EXPECT_EQ(type(41), Basic1);
}

// The copy taken from partner 11 starts at head 10, so it pastes onto 20 as a whole pair.
TEST_F(ChannelClipboardTest, CopiedPartnerPastesAsAPair) {
  assignChannelType(project, 10, RollerBlind);
  copyObject(project, clipboard, 11);
  EXPECT_EQ(pasteObject(project, clipboard, 20), PasteCase::Pair);
  EXPECT_EQ(type(20), RollerBlind);
  EXPECT_EQ(type(21), RollerBlind_Pair);
}

// A pair pasted onto counter channels is held by the counter until the
// counter lets go; then both halves come back, not a head without partner.
TEST_F(ChannelClipboardTest, APairPastedUnderACounterComesBackWhole) {
  // Pasting onto channels the counter claims still returns Pair and writes both halves into the
  // backup types. After chooseMuxCount(1), channel 20 still shows the counter's type, and leaving
  // counter mode restores both halves from those backups.
  assignChannelType(project, 10, RollerBlind);
  copyObject(project, clipboard, 10);
  chooseCounterMode(project, 1);  // claims 8..23
  ASSERT_EQ(pasteObject(project, clipboard, 20), PasteCase::Pair);
  EXPECT_EQ(project.ChannelTypeBackup[20], RollerBlind);
  EXPECT_EQ(project.ChannelTypeBackup[21], RollerBlind_Pair);
  chooseMuxCount(project, 1);
  EXPECT_EQ(type(20), Counter) << "still the counter's";
  chooseCounterMode(project, 0);
  EXPECT_EQ(type(20), RollerBlind);
  EXPECT_EQ(type(21), RollerBlind_Pair);
}

// Pairs that only a foreign or damaged file holds cannot travel whole: a
// paste would leave both channels hidden, or a head whose partner is a
// visible channel of another type.
TEST_F(ChannelClipboardTest, CopyRefusesBrokenPairs) {
  // Types are written raw, as a file would leave them. copyAllowed and copyObject must agree, and
  // a refused copy leaves the earlier copy of channel 2 in the clipboard, checked through
  // ClipSource and ClipParams.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> types;
    int copied;
    bool allowed;
  };
  const Case cases[] = {
      {"a whole pair from its head", {{10, RollerBlind}, {11, RollerBlind_Pair}}, 10, true},
      {"a whole pair from its partner", {{10, RollerMaster}, {11, RollerMaster_Pair}}, 11, true},
      {"two partners in a row",
       {{10, RollerBlind}, {11, RollerBlind_Pair}, {12, RollerBlind_Pair}},
       12,
       false},
      {"a partner after a plain channel", {{13, RollerBlind_Pair}}, 13, false},
      {"a partner on channel 0", {{0, RollerMaster_Pair}}, 0, false},
      {"a partner after the other kind of head", {{10, RollerBlind}, {11, RollerMaster_Pair}}, 11, false},
      {"a head on channel 127", {{127, RollerBlind}}, 127, false},
      {"a head before a plain channel", {{30, RollerMaster}}, 30, false},
      {"a plain channel on 127", {{127, Timer_Pulse}}, 127, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewProject_Defaults(project, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    for (const auto& [ch, t] : c.types) {
      project.ChannelParams[ch][0] = t;
    }
    clipboard = {};
    // A known earlier copy is needed so that a refused copy can be seen to leave the clipboard
    // alone.
    furnish(2, Motion, 5);
    ASSERT_TRUE(copyObject(project, clipboard, 2));
    const ChannelClipboard before = clipboard;

    EXPECT_EQ(copyAllowed(project, c.copied), c.allowed);
    EXPECT_EQ(copyObject(project, clipboard, c.copied), c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(clipboard.ClipSource, before.ClipSource);
      EXPECT_EQ(clipboard.ClipParams, before.ClipParams);
    }
  }
  // Channels outside 0..127 are refused.
  EXPECT_FALSE(copyAllowed(project, -1));
  EXPECT_FALSE(copyAllowed(project, 128));
}

TEST_F(ChannelClipboardTest, NothingIsPastedOntoReservedChannels) {
  furnish(2, Basic0, 3);
  copyObject(project, clipboard, 2);
  // Each reserved type on channel 6 refuses the paste and keeps its type code.
  for (int reserved : {TimeOnBus, Multiplexer, RadioSubstation, RadioGroup}) {
    project.ChannelParams[6][0] = reserved;
    EXPECT_EQ(pasteObject(project, clipboard, 6), PasteCase::Refused) << reserved;
    EXPECT_EQ(type(6), reserved);
  }
}

// Each matrix group g has two bytes in the block, g and g + 16. Off writes 0 and 255, On writes
// 255 and 255, and NotDriven writes 0 and 0, so group 3 writes bytes 3 and 19. The loop checks
// that the neighbouring bytes keep 0x5A. setMatrixGroup returns false when the bytes already hold
// the state, and also for group 16 or channel 128.
TEST_F(ChannelClipboardTest, GroupCommands) {
  project.ChannelBlock[5].fill(0x5A);
  EXPECT_TRUE(setMatrixGroup(project, 5, 3, GroupState::Off));
  EXPECT_EQ(project.ChannelBlock[5][3], 0);
  EXPECT_EQ(project.ChannelBlock[5][19], 255);
  for (int byte : {0, 2, 4, 15, 16, 18, 20, 31}) {
    EXPECT_EQ(project.ChannelBlock[5][byte], 0x5A) << byte;
  }
  EXPECT_FALSE(setMatrixGroup(project, 5, 3, GroupState::Off));  // nothing new
  EXPECT_TRUE(setMatrixGroup(project, 5, 15, GroupState::On));
  EXPECT_EQ(project.ChannelBlock[5][15], 255);
  EXPECT_EQ(project.ChannelBlock[5][31], 255);
  EXPECT_TRUE(setMatrixGroup(project, 5, 0, GroupState::NotDriven));
  EXPECT_EQ(project.ChannelBlock[5][0], 0);
  EXPECT_EQ(project.ChannelBlock[5][16], 0);
  EXPECT_FALSE(setMatrixGroup(project, 5, 16, GroupState::On));
  EXPECT_FALSE(setMatrixGroup(project, 128, 0, GroupState::On));
}

}  // namespace
}  // namespace hvx
