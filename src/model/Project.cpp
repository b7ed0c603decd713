/*
 * Sets up a Project. NewProject_Defaults resets the tables and templates, then stamps the time
 * from a Clock. StampProgram packs that time into the general settings as BCD, and
 * Update_LogicOutputFlags derives the output marks from the logic rows.
 */
#include "model/Project.h"

#include "model/GeneralSettings.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace hvx {
namespace {

// Packs two decimal digits into one byte: 23 gives 2 * 16 + 3 = 0x23.
uint8_t bcd(int value) { return static_cast<uint8_t>((value / 10) * 16 + value % 10); }

}  // namespace

Clock systemClock() {
  // The lambda reads the time at each call, not when the Clock is made.
  return [] { return QDateTime::currentDateTime(); };
}

void StampProgram(Project& project, const QDateTime& now) {
  auto& settings = project.GeneralSettings;
  const QDate date = now.date();
  const QTime time = now.time();
  settings[gs::StampHour] = bcd(time.hour());
  settings[gs::StampMinute] = bcd(time.minute());
  settings[gs::StampDay] = bcd(date.day());
  // Qt counts 1 = Monday .. 7 = Sunday, as the controller stores it.
  settings[gs::StampWeekday] = static_cast<uint8_t>(date.dayOfWeek());
  settings[gs::StampMonth] = bcd(date.month());
  settings[gs::StampCentury] = bcd(date.year() / 100);
  settings[gs::StampYear] = bcd(date.year() % 100);
  settings[gs::StampSecond] = bcd(time.second());
}

void NewProject_Defaults(Project& project, const Clock& clock) {
  Project& p = project;
  p.ShowTimeOnBus = 0;
  p.DefaultParams.fill(0);
  p.DefaultBlock.fill(0);
  std::fill(p.GeneralSettings.begin(), p.GeneralSettings.begin() + gs::kMeaningfulBytes, 0);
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
    // Every channel starts as type 1 with its other elements from the zeroed template; the
    // template's own element 0 is set only after the loop.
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
  for (const gs::Limit& setting : gs::kLimits) {
    p.GeneralSettings[setting.byte] = static_cast<uint8_t>(setting.def);
  }
  // The stamp is written after the limit defaults, so it wins for any byte both write.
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
    // Rows with element 3 at zero mark nothing, and an element 0 such as NoChannel (248) is
    // skipped.
    if (r[3] != 0 && isChannel(r[0])) {
      project.LogicOutputFlag[r[0]] = true;
    }
  }
}

}  // namespace hvx
