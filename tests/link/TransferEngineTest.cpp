// The transfer engine against a simulated controller in virtual time, without
// Qt's event loop: a seeded random table of thousands of controller schedules,
// held to one property (the outcome is the exact image or a failure code,
// never success with other data), and the chains a slow controller once made
// of queued answers, as fixed cases.
//
// The simulated controller has one pair of wires: while it transmits it hears
// nothing, and a request on the wire meanwhile is lost. It works on one
// request at a time and answers the requests it heard in the order it heard
// them; requests that come while it works wait their turn, or (in schedules
// that say so) are dropped.

#include "link/Crc16.h"
#include "link/TransferEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace hvx {
namespace {

constexpr qint64 kNanosPerByte = 86806;  // 10 bits at 115200 baud
constexpr qint64 kThinkNs = 300000;      // how long a quick controller takes over a request
constexpr qsizetype kChunkBytes = 24;    // a serial port hands over what came in bursts
constexpr uint8_t kController = 5;

qint64 ms(double v) { return static_cast<qint64>(v * static_cast<double>(kNanosPerMilli)); }

uint8_t at(const QByteArray& frame, qsizetype i) { return static_cast<uint8_t>(frame[i]); }

QByteArray withCrc(QByteArray frame) {
  appendCrc(frame);
  return frame;
}

QByteArray dataReply(uint8_t address, uint8_t function, const QByteArray& data) {
  QByteArray out;
  out.append(static_cast<char>(address));
  out.append(static_cast<char>(function));
  out.append(static_cast<char>(data.size()));
  return withCrc(out + data);
}

QByteArray echoReply(const QByteArray& request, uint8_t address) {
  QByteArray out = request.left(6);
  out[0] = static_cast<char>(address);
  return withCrc(out);
}

QByteArray exceptionReply(uint8_t address, uint8_t function) {
  QByteArray out;
  out.append(static_cast<char>(address));
  out.append(static_cast<char>(function | fn::ExceptionBit));
  out.append('\x04');
  return withCrc(out);
}

enum class Kind { Read, Write, Firmware };

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Read: return "read";
    case Kind::Write: return "write";
    case Kind::Firmware: return "firmware";
  }
  return "";
}

// Everything one schedule makes the controller do.
struct Schedule {
  Kind kind = Kind::Read;
  int blocks = 0;
  bool forwarded = false;  // device 7 behind the forwarding controller at 32
  bool relayed = false;    // ... which relays the device's answers under 32
  bool zeroImage = false;  // most blocks alike: a read cannot tell them apart by content
  // Processing time (ms) of the n-th try the controller hears of a block;
  // tries after the listed ones take the quick think time.
  std::map<int, std::vector<double>> slowBlocks;
  double slowChance = 0;  // any request may take 0..300 ms
  bool dropWhileBusy = false;
  double dropChance = 0;  // a request the controller does not hear
  double lateChance = 0;  // an answer 5..60 ms later than it would be
  double badCrcChance = 0;
  double shortChance = 0;
  double exceptionChance = 0;
  double foreignChance = 0;      // another device's reply goes before the answer
  double statusChance = 0;       // a status reply in place of the answer
  double identChance = 0;        // an identification reply in place of the answer
  int identBytes = 10;           // ... with this many data bytes (10..16)
  double garbageChance = 0;      // noise before the answer
  double gapChance = 0;          // the answer pauses in its middle
  double runTogetherChance = 0;  // a queued answer follows the one before without a pause
  qint64 silenceFromNs = -1;     // the controller hears nothing for a while
  qint64 silenceNs = 0;
  qint64 stopAtNs = -1;    // the user stops
  qint64 vanishAtNs = -1;  // the port goes away
  // The port goes away as the first request of this kind is written.
  std::optional<RequestKind> unwritable;
  int readyAfterMs = 300;  // the controller stores a commit this long
  bool commitFirmware = false;
  uint32_t seed = 0;
};

// The controller's side, on the virtual line.
class SimController {
 public:
  SimController(const Schedule& s, std::mt19937& rng) : s_(s), rng_(rng) {
    for (std::size_t i = 0; i < memory_.size(); ++i) {
      memory_[i] = s.zeroImage ? static_cast<uint8_t>(i < 512 || i % 4096 == 7 ? i * 3 : 0)
                               : static_cast<uint8_t>(i * 7 + (i >> 8) + s.seed);
    }
    const char model[] = "TK0700";
    std::copy(model, model + 6, memory_.begin() + Img_ModelId);
    firmware_.fill(0xFF);
  }

  DeviceImage& memory() { return memory_; }
  const FirmwareBytes& firmware() const { return firmware_; }
  bool commitMatched() const { return commitMatched_; }
  int commits() const { return commits_; }

  // A request has left the wire completely at `endNs`; it began at `startNs`.
  // The replies to send go into `out` as (start time, bytes).
  void hear(const QByteArray& request, qint64 startNs, qint64 endNs,
            std::vector<std::pair<qint64, QByteArray>>& out) {
    if (transmittingDuring(startNs, endNs) || chance(s_.dropChance) ||
        (s_.silenceFromNs >= 0 && endNs >= s_.silenceFromNs && endNs < s_.silenceFromNs + s_.silenceNs) ||
        (s_.dropWhileBusy && endNs < workDoneNs_)) {
      return;
    }
    const uint8_t address = at(request, 0);
    if (address != (s_.forwarded ? 7 : kController)) {
      return;
    }
    const uint8_t function = at(request, 1);
    const int reg = at(request, 2) * 256 + at(request, 3);
    const int block = reg / kBlockSize;
    // A forwarding controller that relays answers them under its own address.
    const uint8_t from = s_.relayed ? Forwarding_Address : address;
    QByteArray reply = replyTo(request, from, function, reg, endNs);
    const int heard = heardTries_[{function, block}]++;
    double processMs = -1;
    if (const auto slow = s_.slowBlocks.find(block); slow != s_.slowBlocks.end() && function != fn::Commit &&
                                                     function != fn::ReadInfo &&
                                                     static_cast<std::size_t>(heard) < slow->second.size()) {
      processMs = slow->second[static_cast<std::size_t>(heard)];
    } else if (chance(s_.slowChance)) {
      processMs = uniform(0, 300);
    }
    qint64 startReplyNs = std::max(endNs, workDoneNs_) + (processMs >= 0 ? ms(processMs) : kThinkNs);
    workDoneNs_ = startReplyNs;
    if (chance(s_.lateChance)) {
      startReplyNs += ms(uniform(5, 60));
    }
    if (outputEndNs_ > 0 && startReplyNs < outputEndNs_ + kThinkNs) {
      startReplyNs =
          chance(s_.runTogetherChance) ? std::max(startReplyNs, outputEndNs_) : outputEndNs_ + kThinkNs;
    }
    std::vector<QByteArray> frames;
    if (chance(s_.garbageChance)) {
      frames.push_back(QByteArray(static_cast<qsizetype>(uniform(1, 12)), static_cast<char>(0x55)));
    }
    if (chance(s_.foreignChance)) {
      QByteArray other = reply.left(reply.size() - 2);
      other[0] = static_cast<char>(from + 1);
      for (qsizetype i = 3; i < other.size(); ++i) {
        other[i] = static_cast<char>(~other[i]);
      }
      frames.push_back(withCrc(other));
    }
    if (chance(s_.statusChance)) {
      reply = dataReply(from, fn::ReadInfo, QByteArray(16, '\x12'));
    } else if (chance(s_.identChance)) {
      reply = dataReply(from, fn::ReadInfo,
                        QByteArray::fromHex("01410120020512340120").leftJustified(s_.identBytes, '\0'));
    } else if (chance(s_.exceptionChance)) {
      reply = exceptionReply(from, function);
    } else if (chance(s_.shortChance)) {
      reply =
          at(reply, 1) == fn::ReadBlock ? dataReply(from, fn::ReadBlock, reply.mid(3, 64)) : reply.left(3);
    } else if (chance(s_.badCrcChance)) {
      reply[reply.size() - 1] = static_cast<char>(at(reply, reply.size() - 1) ^ 0x5A);
    }
    frames.push_back(reply);
    const bool gap = chance(s_.gapChance);
    for (const QByteArray& frame : frames) {
      if (gap && frame.size() > 4) {
        const qsizetype half = frame.size() / 2;
        transmit(frame.left(half), startReplyNs, out);
        transmit(frame.mid(half), outputEndNs_ + ms(uniform(6, 15)), out);
      } else {
        transmit(frame, startReplyNs, out);
      }
      startReplyNs = outputEndNs_;
    }
  }

 private:
  QByteArray replyTo(const QByteArray& request, uint8_t address, uint8_t function, int reg, qint64 nowNs) {
    if (function == fn::ReadBlock) {
      return dataReply(address, fn::ReadBlock,
                       QByteArray(reinterpret_cast<const char*>(memory_.data() + reg), kBlockSize));
    }
    if (function == fn::writeBlock(Blk_Config) || function == fn::writeBlock(Blk_Firmware)) {
      uint8_t* target = function == fn::writeBlock(Blk_Config) ? memory_.data() : firmware_.data();
      std::copy(request.begin() + 7, request.begin() + 7 + kBlockSize, target + reg);
      return echoReply(request, address);
    }
    if (function == fn::Commit) {
      ++commits_;
      const uint32_t sent = (static_cast<uint32_t>(at(request, 13)) << 24) |
                            (static_cast<uint32_t>(at(request, 14)) << 16) |
                            (static_cast<uint32_t>(at(request, 15)) << 8) | at(request, 16);
      const bool firmware = at(request, 18) == 0x16;
      commitMatched_ = sent == (firmware ? ImageChecksum(firmware_) : ImageChecksum(memory_));
      commitNs_ = nowNs;
      return echoReply(request, address);
    }
    QByteArray status(16, '\0');
    status[9] = static_cast<char>(commitNs_ >= 0 && nowNs - commitNs_ < ms(s_.readyAfterMs) ? 1 : 0);
    return dataReply(address, fn::ReadInfo, status);
  }

  void transmit(const QByteArray& frame, qint64 startNs, std::vector<std::pair<qint64, QByteArray>>& out) {
    startNs = std::max(startNs, outputEndNs_);
    out.emplace_back(startNs, frame);
    transmissions_.emplace_back(startNs, startNs + frame.size() * kNanosPerByte);
    outputEndNs_ = startNs + frame.size() * kNanosPerByte;
  }

  bool transmittingDuring(qint64 fromNs, qint64 toNs) const {
    return std::any_of(transmissions_.begin(), transmissions_.end(),
                       [&](const auto& t) { return t.first <= toNs && t.second > fromNs; });
  }

  bool chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(rng_); }

  const Schedule& s_;
  std::mt19937& rng_;
  DeviceImage memory_{};
  FirmwareBytes firmware_{};
  std::map<std::pair<uint8_t, int>, int> heardTries_;
  std::vector<std::pair<qint64, qint64>> transmissions_;
  qint64 workDoneNs_ = 0;
  qint64 outputEndNs_ = 0;
  qint64 commitNs_ = -1;
  int commits_ = 0;
  bool commitMatched_ = false;
};

enum class Outcome { Exact, Failed, Stopped, Wrong, Hung };

struct RunResult {
  Outcome outcome = Outcome::Hung;
  int code = -1;
  int retries = 0;   // failed tries of blocks
  int checked = 0;   // blocks checked before the end
  qint64 endNs = 0;  // virtual time at the end
  TransferEngine::Failure failure;
};

// One transfer of the schedule, event by event in virtual time.
RunResult runSchedule(const Schedule& s) {
  std::mt19937 rng(s.seed);
  SimController controller(s, rng);
  LinkTimings timings;
  timings.CommitPause = 100;
  timings.ReadinessDeadline = 5000;

  // Events: due time, order of scheduling, action.
  using Event = std::tuple<qint64, uint64_t, std::function<void()>>;
  auto later = [](const Event& a, const Event& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) > std::tie(std::get<0>(b), std::get<1>(b));
  };
  std::priority_queue<Event, std::vector<Event>, decltype(later)> events(later);
  uint64_t order = 0;
  qint64 now = 0;
  bool portUp = true;
  auto at = [&](qint64 t, std::function<void()> action) {
    events.emplace(std::max(t, now), order++, std::move(action));
  };

  std::unique_ptr<TransferEngine> engine;
  std::vector<std::pair<qint64, QByteArray>> replies;
  // The line: a reply reaches the engine in bursts as its bytes come.
  auto deliver = [&] {
    for (const auto& [startNs, frame] : replies) {
      for (qsizetype from = 0; from < frame.size(); from += kChunkBytes) {
        const qsizetype n = std::min(kChunkBytes, frame.size() - from);
        const QByteArray chunk = frame.mid(from, n);
        at(startNs + (from + n) * kNanosPerByte, [&, chunk] {
          if (portUp) {
            engine->onBytes(chunk, now);
          }
        });
      }
    }
    replies.clear();
  };
  engine = std::make_unique<TransferEngine>(timings);
  // What the engine sent goes on the line right after the call that sent it.
  const auto putOnLine = [&] {
    const std::vector<TransferEngine::Request> requests = engine->takeRequests();
    // Each request waits for its answer or its window: a write that fails
    // fails the one the engine is waiting for.
    EXPECT_LE(requests.size(), 1U);
    for (const TransferEngine::Request& request : requests) {
      if (s.unwritable == request.kind) {
        portUp = false;
      }
      if (!portUp) {
        engine->onWriteFailed(now);
        return;
      }
      const qint64 sentNs = now;
      at(now + request.frame.size() * kNanosPerByte, [&, frame = request.frame, sentNs] {
        controller.hear(frame, sentNs, now, replies);
        deliver();
      });
    }
  };
  engine->setBlockCounts(s.blocks, s.blocks);

  RunResult run;
  bool over = false;
  bool downloaded = false;
  const int n = s.blocks * kBlockSize;
  DeviceImage written = controller.memory();
  FirmwareBytes firmware{};
  for (std::size_t i = 0; i < firmware.size(); ++i) {
    firmware[i] = static_cast<uint8_t>(i * 13 + (i >> 9) + s.seed);
  }
  for (int i = 0; i < n; ++i) {
    written[static_cast<std::size_t>(i)] = static_cast<uint8_t>(written[static_cast<std::size_t>(i)] ^ 0xA5);
  }
  std::copy(controller.memory().begin() + Img_ModelId, controller.memory().begin() + Img_ModelId + 6,
            written.begin() + Img_ModelId);

  const auto judge = [&](const TransferEngine::Event& e) {
    using Type = TransferEngine::Event::Type;
    if (e.type == Type::GoodReply || e.type == Type::Status || e.type == Type::Progress) {
      return;
    }
    run.code = e.value;
    const bool stopped =
        (e.type == Type::ReadFinished && e.value == static_cast<int>(ReadResult::Stopped)) ||
        (e.type == Type::WriteFinished && e.value == static_cast<int>(WriteResult::Stopped)) ||
        (e.type == Type::DownloadFinished && e.value == static_cast<int>(DownloadResult::Stopped));
    if (e.value != 0) {
      run.outcome = downloaded ? run.outcome : stopped ? Outcome::Stopped : Outcome::Failed;
      over = true;
      return;
    }
    switch (e.type) {
      case Type::ReadFinished: {
        const std::optional<DeviceImage> image = engine->takeReadImage();
        run.outcome = image && std::equal(image->begin(), image->begin() + n, controller.memory().begin())
                          ? Outcome::Exact
                          : Outcome::Wrong;
        over = true;
        return;
      }
      case Type::WriteFinished:
        run.outcome = std::equal(written.begin(), written.begin() + n, controller.memory().begin()) &&
                              controller.commits() == 1 && controller.commitMatched()
                          ? Outcome::Exact
                          : Outcome::Wrong;
        over = true;
        return;
      case Type::DownloadFinished:
        downloaded = true;
        run.outcome = std::equal(firmware.begin(), firmware.begin() + n, controller.firmware().begin())
                          ? Outcome::Exact
                          : Outcome::Wrong;
        if (s.commitFirmware && run.outcome == Outcome::Exact) {
          engine->commitFirmware(s.forwarded ? Forwarding_Address : kController, TransferEngine::Line{}, now);
          putOnLine();
        } else {
          over = true;
        }
        return;
      case Type::CommitFinished: over = true; return;
      default: return;
    }
  };

  // One wake-up at a time: the engine's, for the time it asks for.
  uint64_t wakeGeneration = 0;
  qint64 wakeNs = -1;
  const auto settle = [&] {
    putOnLine();
    for (const TransferEngine::Event& e : engine->takeEvents()) {
      judge(e);
    }
    if (over) {
      return;
    }
    const std::optional<qint64> wake = engine->nextWakeNs();
    if (wake.value_or(-1) == wakeNs) {
      return;
    }
    const uint64_t generation = ++wakeGeneration;
    wakeNs = wake.value_or(-1);
    if (wake) {
      at(*wake, [&, generation] {
        if (generation == wakeGeneration) {
          wakeNs = -1;
          engine->onTime(now);
        }
      });
    }
  };

  TransferEngine::Line line;
  const uint8_t target = s.forwarded ? 7 : kController;
  const uint8_t replyAddress = s.forwarded ? Forwarding_Address : kController;
  switch (s.kind) {
    case Kind::Read: engine->startRead(target, replyAddress, line, 0); break;
    case Kind::Write: engine->startWrite(written, target, replyAddress, line, 0); break;
    case Kind::Firmware: {
      FwHeader header;
      header.FwHdr_DeviceType = 321;
      engine->startFirmware(firmware, header, target, replyAddress, line, 0);
      break;
    }
  }
  if (s.stopAtNs >= 0) {
    at(s.stopAtNs, [&] { engine->requestStop(now); });
  }
  if (s.vanishAtNs >= 0) {
    at(s.vanishAtNs, [&] {
      portUp = false;
      engine->onPortLost(now);
    });
  }
  settle();
  constexpr qint64 kLimitNs = 600 * 1000 * kNanosPerMilli;
  int sameInstant = 0;
  qint64 lastNs = -1;
  while (!over && !events.empty()) {
    auto [due, ignored, action] = events.top();
    events.pop();
    if (due > kLimitNs || (due == lastNs && ++sameInstant > 100000)) {
      break;  // hung: the table reports it
    }
    if (due != lastNs) {
      sameInstant = 0;
      lastNs = due;
    }
    now = due;
    action();
    // Every event ends with what the engine did and when it wants the time.
    settle();
  }
  run.retries = engine->retries();
  run.checked = engine->checkedBlocks();
  run.endNs = now;
  run.failure = engine->failure();
  return run;
}

// Schedules drawn from the seed: a few blocks the controller is slow over in
// every way the field showed, any request slow now and then, requests queued
// or dropped, and every fault of the reply, each with its own chance.
Schedule randomSchedule(uint32_t seed) {
  std::mt19937 rng(seed);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto coin = [&](double p) { return uniform(0, 1) < p; };
  Schedule s;
  s.seed = seed;
  s.kind = static_cast<Kind>(seed % 3);
  s.blocks = 12 + static_cast<int>(uniform(0, 20));
  s.forwarded = coin(0.15);
  s.zeroImage = coin(0.3);
  const int slow = static_cast<int>(uniform(0, 4));
  for (int i = 0; i < slow; ++i) {
    std::vector<double> tries;
    if (coin(0.5)) {
      // As the slow controller of the field: long over the first try, then
      // the queued tries 27..45 ms apart, then 6..16 ms apart.
      tries.push_back(uniform(150, 250));
      for (int t = 0; t < 2; ++t) tries.push_back(uniform(27, 45));
      for (int t = 0; t < 8; ++t) tries.push_back(uniform(6, 16));
    } else {
      const int n = 1 + static_cast<int>(uniform(0, 6));
      for (int t = 0; t < n; ++t) tries.push_back(uniform(0, 300));
    }
    s.slowBlocks[static_cast<int>(uniform(0, s.blocks))] = tries;
  }
  if (coin(0.3)) s.slowChance = uniform(0, 0.08);
  s.dropWhileBusy = coin(0.3);
  if (coin(0.3)) s.dropChance = uniform(0, 0.1);
  if (coin(0.3)) s.lateChance = uniform(0, 0.1);
  if (coin(0.2)) s.badCrcChance = uniform(0, 0.05);
  if (coin(0.2)) s.shortChance = uniform(0, 0.05);
  if (coin(0.2)) s.exceptionChance = uniform(0, 0.05);
  if (coin(0.2)) s.foreignChance = uniform(0, 0.05);
  if (coin(0.2)) s.statusChance = uniform(0, 0.05);
  if (coin(0.15)) s.garbageChance = uniform(0, 0.05);
  if (coin(0.15)) s.gapChance = uniform(0, 0.05);
  s.runTogetherChance = coin(0.5) ? uniform(0.2, 1) : 0;
  if (coin(0.1)) {
    s.silenceFromNs = ms(uniform(0, 800));
    s.silenceNs = ms(uniform(1000, 5000));
  }
  if (coin(0.1)) s.stopAtNs = ms(uniform(0, 2000));
  if (coin(0.05)) s.vanishAtNs = ms(uniform(0, 1500));
  s.readyAfterMs = static_cast<int>(uniform(0, 800));
  s.commitFirmware = coin(0.5);
  // Drawn last, so that the schedules drawn before these existed stay as
  // they were.
  s.relayed = s.forwarded && coin(0.5);
  if (coin(0.15)) s.identChance = uniform(0, 0.05);
  s.identBytes = 10 + static_cast<int>(uniform(0, 7));
  return s;
}

bool slowButAnswering(const Schedule& s) {
  return !s.dropWhileBusy && s.dropChance == 0 && s.badCrcChance == 0 && s.shortChance == 0 &&
         s.exceptionChance == 0 && s.foreignChance == 0 && s.statusChance == 0 && s.identChance == 0 &&
         s.garbageChance == 0 && s.gapChance == 0 && s.silenceFromNs < 0 && s.stopAtNs < 0 &&
         s.vanishAtNs < 0;
}

std::string describe(const Schedule& s) {
  std::string text = std::string(kindName(s.kind)) + " seed " + std::to_string(s.seed) + ", " +
                     std::to_string(s.blocks) + " blocks";
  if (s.forwarded) text += s.relayed ? ", behind 32 (relayed)" : ", behind 32";
  for (const auto& [block, tries] : s.slowBlocks) {
    text += ", block " + std::to_string(block) + ":";
    for (const double t : tries) text += " " + std::to_string(static_cast<int>(t));
  }
  return text;
}

// The seeds of the table: 1..3000, or the range HVX_TRANSFER_SEEDS names
// ("100001-2100000") for a long search outside the test run.
std::pair<uint32_t, uint32_t> tableSeeds() {
  uint32_t from = 1;
  uint32_t to = 3000;
  if (const char* range = std::getenv("HVX_TRANSFER_SEEDS")) {
    unsigned long a = 0;
    unsigned long b = 0;
    if (std::sscanf(range, "%lu-%lu", &a, &b) == 2 && a >= 1 && b >= a) {
      from = static_cast<uint32_t>(a);
      to = static_cast<uint32_t>(b);
    }
  }
  return {from, to};
}

TEST(TransferEngineTable, NoScheduleEndsInSuccessWithOtherData) {
  const auto [firstSeed, lastSeed] = tableSeeds();
  std::map<Kind, std::array<int, 5>> counts;
  std::map<Kind, std::array<int, 2>> costs;  // retries and checked blocks of the exact runs
  int answeringRuns = 0;
  int answeringExact = 0;
  for (uint32_t seed = firstSeed; seed <= lastSeed; ++seed) {
    const Schedule s = randomSchedule(seed);
    const RunResult run = runSchedule(s);
    ++counts[s.kind][static_cast<std::size_t>(run.outcome)];
    if (run.outcome == Outcome::Exact) {
      costs[s.kind][0] += run.retries;
      costs[s.kind][1] += run.checked;
    }
    EXPECT_NE(run.outcome, Outcome::Wrong) << "success with other data: " << describe(s);
    EXPECT_NE(run.outcome, Outcome::Hung) << "never ended: " << describe(s);
    if (slowButAnswering(s)) {
      ++answeringRuns;
      answeringExact += run.outcome == Outcome::Exact ? 1 : 0;
    }
  }
  for (const auto& [kind, c] : counts) {
    std::printf(
        "%-8s exact %4d  failed %4d  stopped %4d  wrong %d  hung %d   (exact ones: %d retries, %d blocks "
        "checked)\n",
        kindName(kind), c[0], c[1], c[2], c[3], c[4], costs[kind][0], costs[kind][1]);
  }
  std::printf("slow but answering every try: %d of %d exact\n", answeringExact, answeringRuns);
  // Patience: a controller that is slow but answers every try gets its
  // transfers through, not a failure code.
  EXPECT_GE(answeringExact * 10, answeringRuns * 9);
}

// A request that cannot be written ends the transfer there, with the code of
// its step, as if it had never been asked: no retry, no wait.
TEST(TransferEngineRequests, AnUnwritableOneEndsTheTransferAtItsStep) {
  struct Case {
    const char* what;
    Kind kind;
    bool commitFirmware;
    RequestKind unwritable;
    int code;
  };
  const std::vector<Case> cases{
      {"block read", Kind::Read, false, RequestKind::Req_ReadBlock, static_cast<int>(ReadResult::NoReply)},
      {"block write", Kind::Write, false, RequestKind::Req_WriteBlock,
       static_cast<int>(WriteResult::NoReply)},
      {"firmware block", Kind::Firmware, false, RequestKind::Req_WriteBlock,
       static_cast<int>(DownloadResult::NoReply)},
      {"configuration commit", Kind::Write, false, RequestKind::Req_CommitConfig,
       static_cast<int>(WriteResult::CommitNoReply)},
      {"firmware commit", Kind::Firmware, true, RequestKind::Req_CommitFirmware,
       static_cast<int>(WriteResult::CommitNoReply)},
      {"status after the configuration commit", Kind::Write, false, RequestKind::Req_Status,
       static_cast<int>(ReadyResult::Lost)},
      {"status after the firmware commit", Kind::Firmware, true, RequestKind::Req_Status,
       static_cast<int>(ReadyResult::Lost)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule s;
    s.kind = c.kind;
    s.blocks = 3;
    s.commitFirmware = c.commitFirmware;
    s.unwritable = c.unwritable;
    s.seed = 7;
    const RunResult run = runSchedule(s);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.retries, 0);
  }
}

// The request that could not be written is owed by nobody: the next
// transfer's first block is answered as if it had never been asked. (Taken
// for owed, the acknowledgement could have been the lost request's, and
// would not count.)
TEST(TransferEngineRequests, AnUnwrittenOneIsNotOwed) {
  TransferEngine engine{LinkTimings{}};
  engine.setBlockCounts(1, 1);
  DeviceImage image{};
  qint64 now = 0;
  ASSERT_TRUE(engine.startWrite(image, kController, kController, TransferEngine::Line{}, now));
  ASSERT_EQ(engine.takeRequests().size(), 1U);
  engine.onWriteFailed(now);
  std::vector<TransferEngine::Event> events = engine.takeEvents();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].type, TransferEngine::Event::Type::WriteFinished);
  EXPECT_EQ(events[0].value, static_cast<int>(WriteResult::NoReply));
  EXPECT_FALSE(engine.busy());

  ASSERT_TRUE(engine.startWrite(image, kController, kController, TransferEngine::Line{}, now));
  const std::vector<TransferEngine::Request> sent = engine.takeRequests();
  ASSERT_EQ(sent.size(), 1U);
  now += (sent[0].frame.size() + 2) * kNanosPerByte;
  engine.onBytes(echoReply(sent[0].frame, kController), now);
  events = engine.takeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, TransferEngine::Event::Type::GoodReply);
}

// A hand-driven line: time goes to the engine's next wake-up, and the test
// answers (or does not answer) each request itself.
class HandLine {
 public:
  explicit HandLine(TransferEngine& engine) : engine_(engine) {}

  qint64 now() const { return now_; }

  // Time passes until the engine puts a request on the line.
  std::optional<TransferEngine::Request> nextRequest() {
    for (int step = 0; step < 1000; ++step) {
      std::vector<TransferEngine::Request> sent = engine_.takeRequests();
      if (!sent.empty()) {
        return sent.front();
      }
      const std::optional<qint64> wake = engine_.nextWakeNs();
      if (!wake || !engine_.busy()) {
        return std::nullopt;
      }
      now_ = std::max(now_, *wake);
      engine_.onTime(now_);
    }
    return std::nullopt;
  }

  // The controller reads the block at once: the reply is whole one request
  // and one reply's wire time after the request went out.
  void answerRead(const TransferEngine::Request& request, const QByteArray& data) {
    const QByteArray reply = dataReply(kController, fn::ReadBlock, data);
    now_ += (request.frame.size() + reply.size()) * kNanosPerByte;
    engine_.onBytes(reply, now_);
  }

 private:
  TransferEngine& engine_;
  qint64 now_ = 0;
};

int blockOf(const TransferEngine::Request& request) {
  return (at(request.frame, 2) * 256 + at(request.frame, 3)) / kBlockSize;
}

// A barrier read proves the line clean only for the transfer that sent it:
// the engine serves every transfer, and a proof left over from one that was
// stopped must not let the next one's check skip its quiet wait.
TEST(TransferEngineRequests, ABarrierProvesNothingForTheNextTransfer) {
  const auto blockData = [](int block) { return QByteArray(kBlockSize, static_cast<char>(0x10 + block)); };
  const LinkTimings timings;
  TransferEngine engine{timings};
  HandLine line(engine);

  // The first read: block 1 misses its first try and its second is
  // answered, so that the first may still be owed; block 2 then needs a
  // barrier (a read of block 0, which differs from block 1).
  engine.setBlockCounts(3, 3);
  ASSERT_TRUE(engine.startRead(kController, kController, TransferEngine::Line{}, line.now()));
  std::optional<TransferEngine::Request> request = line.nextRequest();
  ASSERT_TRUE(request);
  ASSERT_EQ(blockOf(*request), 0);
  line.answerRead(*request, blockData(0));
  request = line.nextRequest();
  ASSERT_TRUE(request);
  ASSERT_EQ(blockOf(*request), 1);
  request = line.nextRequest();  // the retry, after the miss
  ASSERT_TRUE(request);
  ASSERT_EQ(blockOf(*request), 1);
  line.answerRead(*request, blockData(1));
  request = line.nextRequest();
  ASSERT_TRUE(request);
  ASSERT_EQ(blockOf(*request), 0) << "block 2 should have been preceded by a barrier read of block 0";
  // The user stops while the barrier is on its way; its answer still proves
  // the line clean, and the transfer ends before any check could use that.
  engine.requestStop(line.now());
  line.answerRead(*request, blockData(0));
  std::vector<TransferEngine::Event> events = engine.takeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, TransferEngine::Event::Type::ReadFinished);
  EXPECT_EQ(events.back().value, static_cast<int>(ReadResult::Stopped));
  ASSERT_FALSE(engine.busy());

  // The next read: its one block misses, and the retry's answer comes on a
  // suspect line, so the block is checked.
  engine.setBlockCounts(1, 1);
  ASSERT_TRUE(engine.startRead(kController, kController, TransferEngine::Line{}, line.now()));
  request = line.nextRequest();
  ASSERT_TRUE(request);
  request = line.nextRequest();  // the retry
  ASSERT_TRUE(request);
  line.answerRead(*request, blockData(0));
  const qint64 lastByteNs = line.now();
  request = line.nextRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(engine.phase(), TransferEngine::Phase::Check);
  EXPECT_EQ(blockOf(*request), 0);
  EXPECT_GE(line.now() - lastByteNs, ms(timings.CheckQuiet))
      << "the check's first read went out after only " << (line.now() - lastByteNs) / kNanosPerMilli
      << " ms of quiet";
}

// Schedules the wider table once found wanting, as they were drawn.
TEST(TransferEngineTable, SchedulesOnceFoundWantingEnd) {
  struct Case {
    uint32_t seed;
    const char* what;
  };
  const std::vector<Case> cases{
      {275910,
       "21 blocks read from a device behind 32, an all-zero image, short replies, refusals, noise, replies "
       "running together, a 2.4 s silence, block 1 slow over three tries: the check never ended"},
  };
  for (const Case& c : cases) {
    Schedule s = randomSchedule(c.seed);
    s.relayed = false;
    s.identChance = 0;
    SCOPED_TRACE(describe(s) + ": " + c.what);
    const RunResult run = runSchedule(s);
    std::printf("%s: outcome %d after %.1f s, reason %d at %d\n", describe(s).c_str(),
                static_cast<int>(run.outcome), static_cast<double>(run.endNs) / 1e9,
                static_cast<int>(run.failure.reason), run.failure.address);
    EXPECT_TRUE(run.outcome == Outcome::Exact || run.outcome == Outcome::Failed);
    if (run.outcome == Outcome::Failed) {
      // Not silence: answers came that could not be told from those owed.
      EXPECT_NE(run.failure.reason, TransferEngine::FailureReason::None);
    }
  }
}

}  // namespace
}  // namespace hvx
