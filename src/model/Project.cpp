#include "model/Project.h"

#include <QDate>
#include <QTime>

namespace hvx {
namespace {

uint8_t bcd(int value) { return static_cast<uint8_t>((value / 10) * 16 + value % 10); }

// Controller-wide values of a new project; every other byte is 0.
constexpr std::array<std::pair<int, uint8_t>, 13> kGeneralDefaults = {{
    {11, 127}, {26, 2}, {34, 2}, {30, 2}, {23, 5}, {51, 1}, {22, 1},
    {55, 1},   {35, 1}, {36, 100}, {37, 0}, {44, 5}, {43, 1},
}};

}  // namespace

Clock systemClock() {
  return [] { return QDateTime::currentDateTime(); };
}

void StampProgram(Project& project, const QDateTime& now) {
  auto& gs = project.GeneralSettings;
  const QDate date = now.date();
  const QTime time = now.time();
  gs[3] = bcd(time.hour());
  gs[4] = bcd(time.minute());
  gs[5] = bcd(date.day());
  gs[6] = static_cast<uint8_t>(date.dayOfWeek());  // Qt counts 1 = Monday .. 7 = Sunday as stored
  gs[7] = bcd(date.month());
  gs[8] = bcd(date.year() / 100);
  gs[9] = bcd(date.year() % 100);
  gs[10] = bcd(time.second());
}

void NewProject_Defaults(Project& project, const Clock& clock) {
  Project& p = project;
  p.ShowTimeOnBus = 0;
  p.DefaultParams.fill(0);
  p.DefaultBlock.fill(0);
  std::fill(p.GeneralSettings.begin(), p.GeneralSettings.begin() + 256, 0);
  p.DefaultLogicRow.fill(0);
  for (QString& text : p.GroupTexts) {
    text.clear();
  }
  for (QString& text : p.GeneralTexts) {
    text.clear();
  }
  p.SmsIdText.clear();
  for (int ch = 0; ch < kChannels; ++ch) {
    p.ChannelParams[ch] = p.DefaultParams;
    p.ChannelParams[ch][0] = 1;
    p.ChannelLinks[ch].fill(0);
    p.ChannelBlock[ch] = p.DefaultBlock;
    p.ChannelDescription[ch].clear();
    p.ChannelDescription2[ch].clear();
    p.LogicRows[ch] = p.DefaultLogicRow;
    p.ChannelTypeBackup[ch] = 1;
    p.ChannelEventFlags[ch] = 0;
  }
  p.DefaultParams[0] = 1;
  for (const auto& [byte, value] : kGeneralDefaults) {
    p.GeneralSettings[byte] = value;
  }
  StampProgram(p, clock());
  p.Modified = false;
  p.CurMatrixGroup = 0;
  p.CurMatrixCell = 0;
  p.CurChannel = 0;
  p.CurLogicBlock = 0;
}

void Update_LogicOutputFlags(Project& project) {
  project.LogicOutputFlag.fill(false);
  for (int row = 0; row < kLogicRowsUsed; ++row) {
    const LogicRow& r = project.LogicRows[row];
    if (r[3] != 0 && r[0] >= 0 && r[0] < kChannels) {
      project.LogicOutputFlag[r[0]] = true;
    }
  }
}

}  // namespace hvx
