/*
 * Tests what NewProject_Defaults writes into a Project and a few helpers that read it. The helpers
 * are isChannel, lastChannel, isRs485Master, radioTurnaround and Update_LogicOutputFlags.
 * newProject from the test support builds a project stamped with a given time. One test instead
 * calls NewProject_Defaults with a clock function on a project full of leftovers, to show that
 * every per-channel table, template and cursor is reset. The limits table is checked against the
 * bytes a new project holds.
 */
#include "model/ChannelFields.h"
#include "model/GeneralSettings.h"
#include "model/Project.h"
#include "support/NewProject.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hvx {
namespace {

using test::newProject;

const QDateTime kStampTime(QDate(2027, 12, 6), QTime(9, 5, 7));

TEST(NewProject, StampsTheClockAsPackedBcd) {
  const auto project = newProject(kStampTime);
  const auto& gs = project->GeneralSettings;
  struct Case {
    int byte;
    int value;
  };
  // Each byte holds two decimal digits in its nibbles, so hour 9 is 0x09 and month 12 is 0x12.
  // Bytes 8 and 9 hold the year's high and low digit pairs.
  const Case cases[] = {
      {3, 0x09}, {4, 0x05}, {10, 0x07}, {5, 0x06},
      {7, 0x12}, {8, 0x20}, {9, 0x27},  {6, 1},  // 6 December 2027 is a Monday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gs[c.byte], c.value) << "byte " << c.byte;
  }
}

TEST(NewProject, StoresTheWeekdayFromMondayAsOne) {
  struct Case {
    QDate date;
    int stored;
  };
  const Case cases[] = {
      {QDate(2024, 3, 3), 7},  // Sunday
      {QDate(2024, 3, 4), 1},  // Monday
      {QDate(2024, 3, 9), 6},  // Saturday
  };
  for (const Case& c : cases) {
    const auto project = newProject(QDateTime(c.date, QTime(12, 0)));
    EXPECT_EQ(project->GeneralSettings[gs::StampWeekday], c.stored) << c.date.toString().toStdString();
  }
}

// The new-project values written out by hand, independent of the limits table.
TEST(NewProject, GeneralSettingsHoldExactlyTheDefaults) {
  const auto project = newProject(kStampTime);
  // Any byte not listed here must be zero.
  const std::map<int, int> defaults = {
      {11, 127}, {26, 2}, {34, 2},   {30, 2}, {23, 5}, {51, 1}, {22, 1},
      {55, 1},   {35, 1}, {36, 100}, {37, 0}, {44, 5}, {43, 1},
  };
  for (int byte = 0; byte < 256; ++byte) {
    if (byte >= gs::ProgStamp && byte <= gs::StampSecond) {
      continue;  // the stamp, checked above
    }
    const auto it = defaults.find(byte);
    EXPECT_EQ(project->GeneralSettings[byte], it == defaults.end() ? 0 : it->second) << "byte " << byte;
  }
}

TEST(NewProject, ResetsEveryChannelAndTable) {
  // Start from a project full of leftovers, as after an edited project.
  auto project = std::make_unique<Project>();
  Project& p = *project;
  // These tables also have a row at index kChannels, the spare row, so they are filled up to and
  // including it. ChannelDescription2 and ChannelTypeBackup are filled only up to kChannels-1.
  for (int ch = 0; ch <= kChannels; ++ch) {
    p.ChannelParams[ch].fill(77);
    p.ChannelBlock[ch].fill(0x55);
    p.ChannelLinks[ch].fill(0x8105);
    p.ChannelEventFlags[ch] = 192;
    p.ChannelDescription[ch] = "old";
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    p.ChannelDescription2[ch] = "old";
    p.ChannelTypeBackup[ch] = 40;
  }
  for (auto& row : p.LogicRows) {
    row = {1, 2, 3, 4};
  }
  p.GroupTexts.fill("old");
  p.GeneralTexts.fill("old");
  p.SmsIdText = "old";
  p.GeneralSettings.fill(9);
  p.DefaultParams.fill(3);
  p.DefaultBlock.fill(3);
  p.DefaultLogicRow = {5, 5, 5, 5};
  p.CurChannel = 17;
  p.CurMatrixCell = 9;
  p.CurMatrixGroup = 1;
  p.CurLogicBlock = 4;
  p.ShowTimeOnBus = 1;
  p.Modified = true;

  // The clock is passed as a function so that the stamp is fixed.
  NewProject_Defaults(p, [] { return kStampTime; });

  for (int ch = 0; ch < kChannels; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(p.ChannelParams[ch][field::FuncType], Basic1);
    for (int e = 1; e < kRecordElements; ++e) {
      EXPECT_EQ(p.ChannelParams[ch][e], 0);
    }
    EXPECT_EQ(p.ChannelBlock[ch], BlockRecord{});
    EXPECT_EQ(p.ChannelLinks[ch], LinkRecord{});
    EXPECT_EQ(p.ChannelEventFlags[ch], 0);
    // The backup type is reset to 1, not to 0.
    EXPECT_EQ(p.ChannelTypeBackup[ch], 1);
    EXPECT_TRUE(p.ChannelDescription[ch].isEmpty());
    EXPECT_TRUE(p.ChannelDescription2[ch].isEmpty());
    EXPECT_EQ(p.LogicRows[ch], LogicRow{});
  }
  for (const QString& text : p.GroupTexts) {
    EXPECT_TRUE(text.isEmpty());
  }
  for (const QString& text : p.GeneralTexts) {
    EXPECT_TRUE(text.isEmpty());
  }
  EXPECT_TRUE(p.SmsIdText.isEmpty());
  // GeneralSettings reaches past byte 255, but the reset covers bytes 0..255 only, so the 9
  // written above stays.
  EXPECT_EQ(p.GeneralSettings[256], 9) << "byte 256 is not part of the settings";

  ChannelRecord expectedTemplate{};
  // The template for new channels has element 0 set to 1 and every other element zero.
  expectedTemplate[0] = 1;
  EXPECT_EQ(p.DefaultParams, expectedTemplate);
  EXPECT_EQ(p.DefaultBlock, BlockRecord{});
  EXPECT_EQ(p.DefaultLogicRow, LogicRow{});

  EXPECT_FALSE(p.Modified);
  EXPECT_EQ(p.CurChannel, 0);
  EXPECT_EQ(p.CurMatrixCell, 0);
  EXPECT_EQ(p.CurMatrixGroup, 0);
  EXPECT_EQ(p.CurLogicBlock, 0);
  EXPECT_EQ(p.ShowTimeOnBus, 0);
}

TEST(NewProject, LimitsTableDefaultsLieOnTheirBytesOnly) {
  // Every named one-byte setting appears once, and the table's defaults are
  // what a new project holds.
  const auto project = newProject(kStampTime);
  std::map<int, int> seen;
  for (const gs::Limit& limit : gs::kLimits) {
    // ++seen counts the entries for each byte, so a second entry for the same byte gives 2.
    EXPECT_EQ(++seen[limit.byte], 1) << "byte " << limit.byte << " listed twice";
    EXPECT_LE(limit.min, limit.max) << "byte " << limit.byte;
    EXPECT_EQ(project->GeneralSettings[limit.byte], limit.def) << "byte " << limit.byte;
  }
  // radioTurnaround joins a low and a high byte: (232, 3) gives 3 × 256 + 232 = 1000, and the
  // default bytes give 100.
  EXPECT_EQ(gs::radioTurnaround(project->GeneralSettings[gs::RadioTurnaroundLow],
                                project->GeneralSettings[gs::RadioTurnaroundHigh]),
            100);
  EXPECT_EQ(gs::radioTurnaround(232, 3), 1000);
}

TEST(IsChannel, OnlyTheBusChannelsAreChannels) {
  const std::pair<int, bool> cases[] = {
      {-1, false},        {0, true},    {127, true}, {128, false},  // the tables' spare row
      {NoChannel, false}, {255, false},
  };
  for (const auto& [ch, channel] : cases) {
    EXPECT_EQ(isChannel(ch), channel) << ch;
  }
}

TEST(LastChannel, IsABoundNoLoopCanLeave) {
  struct Case {
    int stored;
    int bound;
  };
  // A stored 15 or 127 is used as it is. A stored 0, or anything above 127, gives 127, so a loop
  // up to lastChannel() stays inside the channel tables.
  const Case cases[] = {{0, 127}, {15, 15}, {127, 127}, {128, 127}, {255, 127}};
  auto project = std::make_unique<Project>();
  for (const Case& c : cases) {
    project->GeneralSettings[gs::LastChannel] = static_cast<uint8_t>(c.stored);
    EXPECT_EQ(project->lastChannel(), c.bound) << "stored " << c.stored;
  }
}

TEST(DeviceNumber, ZeroAndThirtyTwoBothMeanRs485Master) {
  EXPECT_TRUE(gs::isRs485Master(0));
  EXPECT_TRUE(gs::isRs485Master(32));
  EXPECT_FALSE(gs::isRs485Master(1));
  EXPECT_FALSE(gs::isRs485Master(31));
}

// Logic rows: output, input 1, input 2, flags.
struct LogicCase {
  const char* name;
  std::vector<std::pair<int, LogicRow>> rows;  // row index and contents
  std::vector<int> marked;
};

class LogicOutputFlags : public ::testing::TestWithParam<LogicCase> {};

TEST_P(LogicOutputFlags, MarkOnlyChannelOutputsOfActiveRows) {
  const LogicCase& c = GetParam();
  auto project = newProject(kStampTime);
  // Every mark starts set, so the test sees stale marks cleared as well as new ones set.
  project->LogicOutputFlag.fill(true);  // stale marks from an earlier refresh
  for (const auto& [row, contents] : c.rows) {
    project->LogicRows[row] = contents;
  }
  Update_LogicOutputFlags(*project);
  std::array<bool, kChannels> expected{};
  for (int ch : c.marked) {
    expected[ch] = true;
  }
  EXPECT_EQ(project->LogicOutputFlag, expected);
}

// Only rows 0..63 are read, and a row counts when its flags are nonzero; flags 1 in row 63 marks
// channel 127. Outputs of 128 and up, special groups and negative values mark nothing. The last
// lambda turns each case's name into the test name, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Rows, LogicOutputFlags,
    ::testing::Values(LogicCase{"NoRows", {}, {}},
                      LogicCase{"FlagsZeroMarksNothing", {{0, {5, 1, 2, 0}}}, {}},
                      LogicCase{"ActiveRowMarksItsOutput", {{0, {5, 1, 2, 4}}}, {5}},
                      LogicCase{"SpecialGroupOutputMarksNothing", {{3, {130, 1, 2, 4}}}, {}},
                      LogicCase{"NoChannelOutputMarksNothing", {{3, {248, 1, 2, 4}}}, {}},
                      LogicCase{"SameOutputTwiceMarksOnce", {{0, {9, 1, 2, 4}}, {63, {9, 3, 4, 8}}}, {9}},
                      LogicCase{"LastUsedRowCounts", {{63, {127, 0, 0, 1}}}, {127}},
                      LogicCase{"RowsAbove63AreIgnored", {{64, {10, 0, 0, 1}}, {127, {11, 0, 0, 1}}}, {}},
                      // Whatever a file held: outputs outside 0..127 never reach past the table.
                      LogicCase{"OutOfRangeOutputsFromAFile",
                                {{1, {-1, 0, 0, 1}}, {2, {128, 0, 0, 1}}, {4, {100000, 0, 0, 1}}},
                                {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hvx
