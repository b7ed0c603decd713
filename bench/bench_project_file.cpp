// Reading and writing a project file with all 128 channels in use, in memory
// and through the file system (QSaveFile, the settings store write included).
#include "platform/SettingsStore.h"
#include "storage/ProjectFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<hvx::Project> fullProject() {
  auto p = std::make_unique<hvx::Project>();
  hvx::NewProject_Defaults(*p);
  // A fixed seed gives the same project on every run.
  uint32_t seed = 12345;
  auto byte = [&] {
    // A linear congruential step; bits 16 to 23 of the new state make the byte, so every value
    // lies in 0..255.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 255);
  };
  for (int ch = 0; ch < hvx::kChannels; ++ch) {
    for (int32_t& e : p->ChannelParams[ch]) {
      e = byte();
    }
    // Replaces the random first element, so the type code cycles: channel 60 gets 8.
    p->ChannelParams[ch][0] = ch % 52;
    p->ChannelEventFlags[ch] = static_cast<uint8_t>((ch % 4) * 64);
    for (uint8_t& b : p->ChannelBlock[ch]) {
      b = static_cast<uint8_t>(byte());
    }
    for (int i = 0; i < 32; ++i) {
      // Channel 3, link 0 gives 0x8000 + 1 * 256 + 3 = 0x8103.
      p->ChannelLinks[ch][i] = 0x8000 + (1 + i) * 256 + ch;
    }
    // Holds characters outside ASCII, so the text encoding of the file is exercised.
    p->ChannelDescription[ch] = QStringLiteral("Channel %1, \u00C6r\u00F8 \u20AC").arg(ch);
    p->ChannelDescription2[ch] = QStringLiteral("Second line of %1").arg(ch);
  }
  for (int row = 0; row < hvx::kLogicRowsUsed; ++row) {
    for (int32_t& e : p->LogicRows[row]) {
      e = byte();
    }
  }
  // The bound is inclusive: entries 0 to 248, 249 bytes.
  for (int i = 0; i <= 248; ++i) {
    p->GeneralSettings[i] = static_cast<uint8_t>(byte());
  }
  // Overrides the random byte at index 11 with 127.
  p->GeneralSettings[11] = 127;
  p->GroupTexts[8] = QStringLiteral("Plant\r\nsecond line");
  p->SmsIdText = QStringLiteral("Boiler house 7, north side");
  return p;
}

void BM_WriteProjectBytes(benchmark::State& state) {
  const auto project = fullProject();
  for (auto _ : state) {
    benchmark::DoNotOptimize(hvx::WriteProjectBytes(*project));
  }
}
BENCHMARK(BM_WriteProjectBytes);

void BM_ReadProjectBytes(benchmark::State& state) {
  auto project = fullProject();
  // The bytes are written once; the loop times reading only.
  const QByteArray bytes = hvx::WriteProjectBytes(*project);
  hvx::Project start;
  hvx::NewProject_Defaults(start);
  auto loaded = std::make_unique<hvx::Project>();
  for (auto _ : state) {
    // Each iteration reads the same bytes into the same target, replacing what the previous
    // iteration loaded.
    const hvx::ProjectFileResult result =
        hvx::ReadProjectBytes(bytes, QStringLiteral("bench.x16"), start, *loaded);
    if (!result.ok()) {
      state.SkipWithError("project did not read back");
    }
  }
  // Throughput counts the size of the written file once per iteration.
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadProjectBytes);

void BM_SaveProjectFile(benchmark::State& state) {
  QTemporaryDir dir;
  // The settings store lives in the temporary folder, so saving never touches the user's own
  // settings.
  hvx::SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
  auto project = fullProject();
  const QString path = dir.filePath(QStringLiteral("bench.x16"));
  for (auto _ : state) {
    // Every iteration saves to the same path, replacing the file written before.
    if (!hvx::SaveProjectFile(path, *project, settings).ok()) {
      state.SkipWithError("save failed");
    }
  }
}
BENCHMARK(BM_SaveProjectFile);

void BM_LoadProjectFile(benchmark::State& state) {
  QTemporaryDir dir;
  hvx::SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
  auto project = fullProject();
  const QString path = dir.filePath(QStringLiteral("bench.x16"));
  // The file is saved once before the loop, so the loop times loading only.
  hvx::SaveProjectFile(path, *project, settings);
  hvx::Project start;
  hvx::NewProject_Defaults(start);
  auto loaded = std::make_unique<hvx::Project>();
  for (auto _ : state) {
    if (!hvx::LoadProjectFile(path, start, *loaded, settings).ok()) {
      state.SkipWithError("load failed");
    }
  }
}
BENCHMARK(BM_LoadProjectFile);

}  // namespace

BENCHMARK_MAIN();
