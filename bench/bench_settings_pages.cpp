// Building the pages of the settings window: each controller page, and the
// channel page for every channel of a full project one after another, as a
// user clicking through the grid makes it. The aim is a median well under
// 5 ms a page in a Release build.
#include "context/AppContext.h"
#include "model/Project.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "settings/F_options.h"
#include "widgets/FocusSession.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// A dialog stand-in: a build shows no box; one that did would be answered OK.
class SilentDialogs final : public hvx::Dialogs {
 public:
  void Beep() override {}
  std::optional<QString> OpenFile(const hvx::FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const hvx::FileDialogRequest&) override { return std::nullopt; }

 private:
  int showMessage(const QString&, int, const QString&) override { return hvx::msg::Ok; }
};

// Every channel in use, its type cycling through the codes the grid offers,
// its record filled with varied bytes.
void fillProject(hvx::Project& p) {
  hvx::NewProject_Defaults(p);
  uint32_t seed = 4711;
  auto byte = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 255);
  };
  for (int ch = 0; ch < hvx::kChannels; ++ch) {
    for (int32_t& e : p.ChannelParams[ch]) {
      e = byte();
    }
    p.ChannelParams[ch][0] = ch % 60;
    p.ChannelDescription[ch] = QStringLiteral("Channel %1").arg(ch);
  }
  p.GeneralSettings[11] = 127;
}

struct Fixture {
  Fixture() {
    qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
    fillProject(project);
    window = std::make_unique<hvx::F_options>(context);
    window->show();
  }
  QTemporaryDir configDir;
  hvx::Project project;
  hvx::ProgramState program;
  hvx::FocusSession focus;
  SilentDialogs dialogs;
  hvx::SettingsStore settings;
  hvx::AppContext context{project, program, focus, dialogs, settings, QCoreApplication::applicationDirPath()};
  std::unique_ptr<hvx::F_options> window;
};

// Made on first use, gone before the application.
std::unique_ptr<Fixture>& fixtureSlot() {
  static std::unique_ptr<Fixture> slot;
  return slot;
}

Fixture& fixture() {
  if (!fixtureSlot()) {
    fixtureSlot() = std::make_unique<Fixture>();
  }
  return *fixtureSlot();
}

// The controller-wide pages are the pages before the channel page.
void BM_BuildControllerPage(benchmark::State& state) {
  Fixture& f = fixture();
  const auto page = static_cast<hvx::F_options::Page>(state.range(0));
  f.window->selectPage(page);
  state.SetLabel(hvx::F_options::pageTag(page).toStdString());
  for (auto _ : state) {
    f.window->Update_Option_Form_elements();
  }
}
BENCHMARK(BM_BuildControllerPage)
    ->DenseRange(0, hvx::F_options::kPages - 2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// One iteration builds the channel page of all 128 channels in turn.
void BM_ChannelPageEveryChannel(benchmark::State& state) {
  Fixture& f = fixture();
  f.window->selectPage(hvx::F_options::Page::Channel);
  for (auto _ : state) {
    for (int ch = 0; ch < hvx::kChannels; ++ch) {
      f.project.CurChannel = static_cast<uint8_t>(ch);
      f.window->Update_Option_Form_elements();
    }
  }
  // Seconds a page, shown with an SI prefix ("12u" = 12 microseconds).
  state.counters["s_per_page"] = benchmark::Counter(
      hvx::kChannels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChannelPageEveryChannel)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fixtureSlot().reset();
  return 0;
}
