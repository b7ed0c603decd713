// Time of building the controller's memory image from a full project and of
// reading it back: both run on the window's thread before and after a
// transfer.

#include "model/Project.h"
#include "storage/ChannelRecordCodec.h"
#include "storage/DeviceImage.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Returns the same moment on every call, so each project built and prepared here carries that time
// rather than the clock's, and repeated runs encode the same image.
QDateTime fixedTime() { return QDateTime(QDate(2027, 12, 6), QTime(9, 5, 7)); }

// Fills every field of the language texts with a fixed string; the same texts go to both the
// preparation and the encoding.
hvx::DeviceImageTexts texts() {
  hvx::DeviceImageTexts t;
  t.channelLabel = "Channel";
  t.dateLabel = "Date";
  t.timeLabel = "Time";
  t.onLabel = "On";
  t.offLabel = "Off";
  t.deviceMessage = "Alarm from the installation: please call back now";
  t.alarmRaised = "Power failure";
  t.alarmCleared = "Power back";
  return t;
}

// Every channel used, every text field full, every link and logic row set.
std::unique_ptr<hvx::Project> fullProject() {
  auto project = std::make_unique<hvx::Project>();
  hvx::Project& p = *project;
  // Starts from the defaults, then overwrites every channel, logic row and text field below, so
  // nothing is left at its default.
  hvx::NewProject_Defaults(p, [] { return fixedTime(); });
  // One record of each family, repeated over the 128 channels.
  const std::array<hvx::ChannelRecord, 8> records = {{
      {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 10},
      {3, 0x50, 0xC3, 0, 0, 0, 0, 0x10, 0x0E, 0, 0, 0, 0, 0, 0, 20},
      {7, 0x7F, 0x06, 0x30, 0x22, 0x15, 0x01, 0x07, 0, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
      {9, 130},
      {25, 0x2C, 0x01, 0, 0, 0, 0, 1, 5},
      {40, 30, 9, 3, 232, 20, 255, 1},
      {48,  15, 3, 4,   0,   255, 0,   255, 128, 1,   44, 0, 2, 88, 0, 0,
       150, 0,  2, 188, 128, 1,   144, 0,   1,   194, 9,  0, 0, 0,  3},
      {49,   0,    248,  248, 0, 255, 0, 255, 0, 0, 1, 0x0F, 0x42, 0x40,
       0x0F, 0x42, 0x40, 0,   0, 100, 0, 0,   1, 0, 0, 10,   248},
  }};
  // Channels take the eight records in turn: channel 9 gets records[9 % 8], the second record.
  for (int ch = 0; ch < hvx::kChannels; ++ch) {
    p.ChannelParams[ch] = records[ch % records.size()];
    // Cycles the flags through 0, 64, 128 and 192; channel 5 gets 64.
    p.ChannelEventFlags[ch] = static_cast<uint8_t>((ch % 4) * 64);
    for (int i = 0; i < hvx::kRecordElements; ++i) {
      // The sum wraps in the cast: channel 127, element 31 gives 158.
      p.ChannelBlock[ch][i] = static_cast<uint8_t>(ch + i);
      // Channel 0, element 0 gives 0x8000 + 1 * 256 + 0 = 0x8100; channel 127, element 1 gives
      // 0x8000 + 2 * 256 + 0 = 0x8200.
      p.ChannelLinks[ch][i] = 0x8000 + ((i % 32) + 1) * 256 + (ch + i) % 128;
    }
    // The number is right-aligned in three places, so channel 5 gives "Channel   5 description
    // text" (28 characters), padded with four dots to 32.
    p.ChannelDescription[ch] = QString("Channel %1 description text").arg(ch, 3).leftJustified(32, '.');
    // Carries a character outside Latin-1 and is padded with dashes to 32 characters.
    p.ChannelDescription2[ch] = QString("Second line %1 \u20AC").arg(ch).leftJustified(32, '-');
  }
  for (int r = 0; r < hvx::kLogicRowsUsed; ++r) {
    // Row 10 gives {10, 138, 10, 115}, since 10 * 37 + 1 = 371 and 371 & 255 = 115.
    p.LogicRows[r] = {r % 128, 128 + r % 80, r, (r * 37 + 1) & 255};
  }
  for (QString& text : p.GroupTexts) {
    // The line is 25 characters, 11 copies make 275, and left(256) cuts the last copy short.
    text = QString("Logic block description\r\n").repeated(11).left(256);
  }
  for (int i = 0; i < 9; ++i) {
    p.GeneralTexts[i] = "0045123456789012";
  }
  p.SmsIdText = "Installation north-east, hall 3";
  // Indexes 96 to 159 each hold their own index as the value.
  for (int i = 96; i < 160; ++i) {
    p.GeneralSettings[i] = static_cast<uint8_t>(i);
  }
  return project;
}

void BM_EncodeDeviceImage(benchmark::State& state) {
  auto project = fullProject();
  const hvx::DeviceImageTexts language = texts();
  // Preparation happens once outside the loop, so the timed part is the encoding alone.
  hvx::prepareDeviceWrite(*project, language, fixedTime());
  for (auto _ : state) {
    hvx::DeviceImage image = hvx::encodeDeviceImage(*project, language);
    benchmark::DoNotOptimize(image.data());
  }
  // Each iteration counts as one full image, so the report shows throughput in bytes per second.
  state.SetBytesProcessed(state.iterations() * hvx::kDeviceImageSize);
}
BENCHMARK(BM_EncodeDeviceImage)->Unit(benchmark::kMicrosecond);

void BM_DecodeDeviceImage(benchmark::State& state) {
  auto project = fullProject();
  hvx::prepareDeviceWrite(*project, texts(), fixedTime());
  // The image is encoded once; every iteration decodes it into the same target project,
  // overwriting the previous result.
  const hvx::DeviceImage image = hvx::encodeDeviceImage(*project, texts());
  auto read = std::make_unique<hvx::Project>();
  hvx::NewProject_Defaults(*read, [] { return fixedTime(); });
  for (auto _ : state) {
    hvx::decodeDeviceImage(image, *read);
    benchmark::DoNotOptimize(read->ChannelParams.data());
  }
  state.SetBytesProcessed(state.iterations() * hvx::kDeviceImageSize);
}
BENCHMARK(BM_DecodeDeviceImage)->Unit(benchmark::kMicrosecond);

void BM_ChannelRecordsOfAProject(benchmark::State& state) {
  auto project = fullProject();
  // The settings are derived once from the project and reused for all 128 records in every
  // iteration.
  const hvx::RecordSettings settings = hvx::recordSettings(*project);
  for (auto _ : state) {
    for (int ch = 0; ch < hvx::kChannels; ++ch) {
      // Each channel is encoded to device words and decoded straight back, so one item is a full
      // round trip.
      const hvx::DeviceRecord words =
          hvx::Encode_ChannelRecord(project->ChannelParams[ch], project->ChannelEventFlags[ch], settings);
      hvx::ToolRecord back = hvx::Decode_ChannelRecord(words);
      benchmark::DoNotOptimize(back.params.data());
    }
  }
  // Reports records per second, 128 per iteration.
  state.SetItemsProcessed(state.iterations() * hvx::kChannels);
}
BENCHMARK(BM_ChannelRecordsOfAProject)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which parses the benchmark flags and runs every benchmark registered above.
BENCHMARK_MAIN();
