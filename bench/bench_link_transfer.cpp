// A full configuration read and a full write against the fake controller on a
// pseudo-terminal, with the controller's own timings and replies paced at the
// wire time of 115200 baud. Prints wall time, the wire-time bound, their ratio,
// the blocks' time in 20 ms ticks, the windows that went unanswered (none on
// this clean line), the requests the controller heard and the CPU time spent.
// Aims on a quiet machine: each transfer's 288 blocks within 6.0 s, no retry,
// no request beyond the 288 blocks (a read-back after retries never runs on a
// clean line). Then the same two transfers with a controller that is slow over
// one block (60 ms on the first try, 33 ms on the retry), and with one slow
// over three blocks: what the retries cost, and the check of a block where
// one is needed. Last, the clean line once more with every
// core busy with other processes: a busy machine is not a bad line, and the
// extra requests it costs (aim: none) are counted.

#include "link/DeviceLink.h"
#include "support/FakeController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using hvx::DeviceLink;
using hvx::test::FakeController;

constexpr double kSecondsPerByte = 10.0 / 115200.0;
constexpr int kBlocks = 288;
constexpr int kReadRequest = 8;
constexpr int kReadReply = 3 + 128 + 2;
constexpr int kWriteRequest = 7 + 128 + 2;
constexpr int kWriteReply = 8;

double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool runUntil(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  check.start(1);
  loop.exec();
  return done();
}

struct Measure {
  double wall = 0;
  double blocksWall = 0;  // until the last block's reply
  double cpuProcess = 0;
  double cpuLinkThread = 0;
  int code = -1;
  int retries = 0;
  int blockReads = 0;   // read requests the controller heard
  int blockWrites = 0;  // configuration block writes it heard
  int stalls = 0;       // times the fake's own thread was not run in time
};

template <typename Result>
Measure measure(DeviceLink& link, FakeController& fake, const std::function<bool()>& start,
                void (DeviceLink::*finished)(Result)) {
  Measure m;
  fake.clearLog();
  bool over = false;
  QElapsedTimer clock;
  int blocks = 0;
  QObject::connect(&link, finished, &link, [&](Result code) {
    m.code = static_cast<int>(code);
    over = true;
  });
  const auto progress = QObject::connect(&link, &DeviceLink::progress, &link, [&](int) {
    if (++blocks == kBlocks) m.blocksWall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  });
  const double cpu0 = cpuSeconds(RUSAGE_SELF);
  const double thread0 = cpuSeconds(RUSAGE_THREAD);
  clock.start();
  start();
  runUntil([&] { return over; }, 60000);
  m.wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  m.cpuProcess = cpuSeconds(RUSAGE_SELF) - cpu0;
  m.cpuLinkThread = cpuSeconds(RUSAGE_THREAD) - thread0;
  m.retries = link.transferRetries();
  m.blockReads = fake.requestCount(hvx::fn::ReadBlock);
  m.blockWrites = fake.requestCount(hvx::fn::writeBlock(hvx::Blk_Config));
  m.stalls = fake.stalls();
  QObject::disconnect(progress);
  return m;
}

void print(const char* what, const Measure& m, double bound, bool withCommit) {
  std::printf("%-6s result %d  time %.2f s", what, m.code, m.wall);
  if (withCommit) {
    std::printf(" (blocks %.2f s, then pause, commit and readiness wait)", m.blocksWall);
  }
  const double blocks = withCommit ? m.blocksWall : m.wall;
  std::printf("\n       wire-time bound %.2f s  ratio %.2f\n", bound, blocks / bound);
  std::printf("       blocks %.1f ticks of 20 ms for %d blocks (aim: within 6.00 s)  retries %d\n",
              blocks / 0.020, kBlocks, m.retries);
  std::printf(
      "       requests heard: %d block reads, %d block writes; extra requests beyond the %d blocks: %d\n",
      m.blockReads, m.blockWrites, kBlocks, m.blockReads + m.blockWrites - kBlocks);
  if (m.stalls > 0) {
    std::printf("       the fake controller's thread fell behind the wire %d times\n", m.stalls);
  }
  std::printf("       CPU %.3f s for the process (%.1f%% of the time), %.3f s on the link's thread\n",
              m.cpuProcess, 100.0 * m.cpuProcess / m.wall, m.cpuLinkThread);
}

// A read and a write of the whole image; false when either ends with another
// image than the controller's.
bool readAndWrite(DeviceLink& link, FakeController& fake, const char* title) {
  std::printf("%s\n", title);
  const Measure read = measure(
      link, fake, [&] { return link.ReadDeviceImage(5); }, &DeviceLink::readFinished);
  const std::optional<hvx::DeviceImage> image = link.takeReadImage();
  const double readBound = kBlocks * (kReadRequest + kReadReply) * kSecondsPerByte;
  print("read", read, readBound, false);
  if (!image || *image != fake.memory()) {
    std::fprintf(stderr, "the read image differs from the controller's memory\n");
    return false;
  }

  hvx::DeviceImage changed = *image;
  for (auto& b : changed) b = static_cast<uint8_t>(b ^ 0x5A);
  for (std::size_t i = hvx::Img_ModelId; i < hvx::Img_ModelId + 6; ++i) changed[i] = (*image)[i];
  const Measure write = measure(
      link, fake, [&] { return link.WriteDeviceImage(changed, 5); }, &DeviceLink::writeFinished);
  const double writeBound = kBlocks * (kWriteRequest + kWriteReply) * kSecondsPerByte;
  print("write", write, writeBound, true);
  if (fake.memory() != changed) {
    std::fprintf(stderr, "the controller's memory differs from the written image\n");
    return false;
  }
  return read.code == 0 && write.code == 0;
}

}  // namespace

// Every core busy with another process, as when other work runs beside the
// program: the link's event loop is held up now and then.
std::vector<pid_t> loadTheMachine() {
  std::vector<pid_t> children;
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < cores; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      volatile unsigned long spin = 0;
      for (;;) {
        spin = spin + 1;
      }
    }
    if (pid > 0) {
      children.push_back(pid);
    }
  }
  return children;
}

void unload(const std::vector<pid_t>& children) {
  for (const pid_t pid : children) {
    kill(pid, SIGKILL);
  }
  for (const pid_t pid : children) {
    waitpid(pid, nullptr, 0);
  }
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  FakeController fake;
  fake.setAddress(5);
  fake.fillMemoryPattern(1);
  fake.setReadiness({{1, 200}, {0, 0}});
  DeviceLink link;  // the controller's timings: 20 ms per block, 15 ms reply window
  if (link.OpenComPort(fake.slavePath()) != hvx::OpenResult::Opened ||
      !runUntil([&] { return link.status().LinkState == 1; }, 5000)) {
    std::fprintf(stderr, "the fake controller did not answer\n");
    return 1;
  }
  if (!readAndWrite(link, fake, "A clean line")) {
    return 1;
  }
  fake.setProcessingMs(hvx::fn::ReadBlock, 0x2000, {60, 33});
  fake.setProcessingMs(hvx::fn::writeBlock(hvx::Blk_Config), 0x2000, {60, 33});
  if (!readAndWrite(link, fake, "A controller slow over block 0x2000 (60 ms, then 33 ms)")) {
    return 1;
  }
  for (const uint8_t function : {hvx::fn::ReadBlock, hvx::fn::writeBlock(hvx::Blk_Config)}) {
    fake.setProcessingMs(function, 0x2000, {90, 40});
    fake.setProcessingMs(function, 0x2080, {80, 40});
    fake.setProcessingMs(function, 0x6000, {70, 5, 60});
  }
  bool good = readAndWrite(
      link, fake, "A controller slow over blocks 0x2000 (90, 40 ms), 0x2080 (80, 40) and 0x6000 (70, 5, 60)");
  std::printf("       requests the controller did not hear: %d\n", fake.deafRequests());

  // The same clean line as first, on a loaded machine.
  FakeController clean;
  clean.setAddress(5);
  clean.fillMemoryPattern(2);
  clean.setReadiness({{1, 200}, {0, 0}});
  DeviceLink loadedLink;
  if (loadedLink.OpenComPort(clean.slavePath()) != hvx::OpenResult::Opened ||
      !runUntil([&] { return loadedLink.status().LinkState == 1; }, 5000)) {
    std::fprintf(stderr, "the fake controller did not answer\n");
    return 1;
  }
  const std::vector<pid_t> load = loadTheMachine();
  std::printf("\n%zu processes keep every core busy\n", load.size());
  good = readAndWrite(loadedLink, clean, "A clean line on a loaded machine") && good;
  unload(load);
  return good ? 0 : 1;
}
