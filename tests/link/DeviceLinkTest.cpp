// The link's behaviour, its fault tables above all, on a scripted port in
// virtual time: every wait is exact and costs no real time, so no machine load
// can change a result. DeviceLinkRealTimingsTest keeps a few end-to-end runs
// on a pseudo-terminal at the real timings.

#include "link/DeviceLink.h"
#include "support/FakeController.h"
#include "support/LinkWaits.h"
#include "support/ScriptedPort.h"
#include "support/VirtualClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace hvx {
namespace {

using test::FakeController;
using test::fastTimings;
using test::Fault;
using test::FaultRule;
using test::ScriptedPorts;
using test::VirtualClock;

DeviceImage patternImage(uint8_t seed) { return FakeController::memoryPattern(seed); }

FirmwareBytes patternFirmware(uint8_t seed) {
  FirmwareBytes image{};
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<uint8_t>(i * 13 + seed + (i >> 9));
  }
  return image;
}

FwHeader firmwareHeader() {
  FwHeader h;
  h.FwHdr_DeviceType = 321;
  h.FwHdr_CommitHigh = 0x1234;
  h.FwHdr_CommitWord = static_cast<int16_t>(0x9000);
  return h;
}

class DeviceLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake.isOpen());
    answerAt5(fake);
  }

  // The controller the tests talk to: address 5, replies without the pacing
  // of a real serial line.
  static void answerAt5(FakeController& controller) {
    controller.setAddress(5);
    controller.setWirePacing(false);
  }

  // Opens the link on the controller's port and waits until the controller
  // has identified itself, so that transfers go to a known device.
  void connectLink(DeviceLink& link, FakeController& controller) {
    ASSERT_EQ(link.OpenComPort(controller.slavePath()), OpenResult::Opened);
    ASSERT_TRUE(waitFor([&] { return link.status().LinkState == 1; }, 3000));
  }

  void connectLink(DeviceLink& link) { connectLink(link, fake); }

  // The waits run the virtual clock.
  bool waitFor(const std::function<bool()>& predicate, int ms) { return clock.waitFor(predicate, ms); }
  void runFor(int ms) { clock.runFor(ms); }
  int waitForCode(QSignalSpy& spy, int ms) { return clock.waitForCode(spy, ms); }

  // Index of the first request with this function, or the log's size.
  std::size_t firstRequest(uint8_t function) const {
    const auto& log = fake.requests();
    return static_cast<std::size_t>(
        std::find_if(log.begin(), log.end(), [&](const auto& r) { return r.function == function; }) -
        log.begin());
  }

  VirtualClock clock;
  ScriptedPorts ports{clock};
  FakeController fake{ports};
};

// --- Polling --------------------------------------------------------------

TEST_F(DeviceLinkTest, SetClockRequestTakesOnePollsPlace) {
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  link.setClock([] { return QDateTime(QDate(2026, 3, 1), QTime(23, 59, 7)); });
  connectLink(link);
  QSignalSpy polled(&link, &DeviceLink::polled);
  const std::size_t before = fake.requests().size();
  link.requestSetClock();
  ASSERT_TRUE(waitFor([&] { return !fake.clockWritten().isEmpty(); }, 1000));
  EXPECT_EQ(fake.clockWritten().toHex().toUpper(), QByteArray("2359070703012026"));
  EXPECT_FALSE(link.setClockPending());
  ASSERT_TRUE(waitFor([&] { return polled.size() >= 3; }, 1000));
  // One request per tick, the clock in place of a poll; the steps run on.
  const int first = polled.at(0).first().toInt();
  EXPECT_EQ(polled.at(1).first().toInt(), (first + 1) % 5);
  EXPECT_EQ(polled.at(2).first().toInt(), (first + 2) % 5);
  const auto& log = fake.requests();
  EXPECT_EQ(std::count_if(log.begin() + static_cast<std::ptrdiff_t>(before), log.end(),
                          [](const auto& r) { return r.function == fn::WriteRegisters; }),
            1);
}

// A silent controller is lost at the third no-reply time, each counted from
// its last good reply or from the next poll after a miss: not after two, and
// not later than three whole rounds.
TEST_F(DeviceLinkTest, ThirdMissedPollMarksTheControllerLost) {
  const LinkTimings timings;  // the controller's own: 200 ms polls, 500 ms no-reply
  DeviceLink link(timings, ports.makePort(), clock);
  connectLink(link);
  QSignalSpy lost(&link, &DeviceLink::deviceLost);
  fake.setSilent(true);
  const qint64 silentNs = clock.nowNs();
  ASSERT_TRUE(waitFor([&] { return !lost.isEmpty(); }, 10000));
  const qint64 ms = (clock.nowNs() - silentNs) / 1000000;
  EXPECT_GE(ms, 2 * timings.Reply_Timeout) << "two misses are not enough";
  EXPECT_LE(ms, timings.MissesForLost * (timings.Reply_Timeout + timings.Poll_Interval));
  EXPECT_EQ(link.status().LinkState, 0);
}

TEST_F(DeviceLinkTest, VanishedPortCountsAsLostAtOnce) {
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy lost(&link, &DeviceLink::deviceLost);
  QSignalSpy portChanged(&link, &DeviceLink::portOpenChanged);
  fake.vanish();
  QSignalSpy polls(&link, &DeviceLink::polled);
  ASSERT_TRUE(waitFor([&] { return !lost.isEmpty(); }, 3000));
  // Lost at the first poll that finds the port gone, not after the missed
  // replies that a silent controller needs.
  EXPECT_LT(polls.size(), fastTimings().MissesForLost) << "not three no-reply times";
  EXPECT_FALSE(link.portOpen());
  ASSERT_EQ(portChanged.size(), 1);
  EXPECT_FALSE(portChanged.first().first().toBool());

  // A transfer on the closed port fails at once with its no-reply code.
  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.ReadDeviceImage(5));
  EXPECT_EQ(waitForCode(read, 3000), static_cast<int>(ReadResult::NoReply));
  EXPECT_EQ(link.transferRetries(), 0) << "no try is made on a closed port";
  EXPECT_FALSE(link.takeReadImage());
  EXPECT_FALSE(link.busy());
}

TEST_F(DeviceLinkTest, PortVanishingDuringATransferEndsIt) {
  fake.fillMemoryPattern(3);
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy read(&link, &DeviceLink::readFinished);
  QSignalSpy lost(&link, &DeviceLink::deviceLost);
  QObject::connect(&link, &DeviceLink::progress, &link, [&](int percent) {
    if (percent >= 10 && fake.isOpen()) fake.vanish();
  });
  // Whoever shows the result must already see the controller gone, however
  // the port's error and the reply windows meet in the event loop.
  bool lostBeforeResult = false;
  bool openAtResult = true;
  QObject::connect(&link, &DeviceLink::readFinished, &link, [&] {
    lostBeforeResult = !lost.isEmpty();
    openAtResult = link.portOpen();
  });
  ASSERT_TRUE(link.ReadDeviceImage(5));
  EXPECT_EQ(waitForCode(read, 5000), static_cast<int>(ReadResult::NoReply));
  EXPECT_TRUE(lostBeforeResult);
  EXPECT_FALSE(openAtResult);
  EXPECT_EQ(link.status().LinkState, 0);
  EXPECT_FALSE(link.takeReadImage());
  EXPECT_FALSE(link.portOpen());
}

// --- Configuration transfers ----------------------------------------------

TEST_F(DeviceLinkTest, FullWriteThenFullReadGivesBackTheImage) {
  const DeviceImage image = patternImage(11);
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy written(&link, &DeviceLink::writeFinished);
  QSignalSpy progress(&link, &DeviceLink::progress);
  QSignalSpy busy(&link, &DeviceLink::busyChanged);
  ASSERT_TRUE(link.WriteDeviceImage(image, 5));
  EXPECT_TRUE(link.busy());
  EXPECT_FALSE(link.ReadDeviceImage(5)) << "one transfer at a time";
  ASSERT_EQ(waitForCode(written, 20000), static_cast<int>(WriteResult::Ok));
  EXPECT_TRUE(fake.memory() == image);
  EXPECT_GE(fake.requestCount(fn::writeBlock(Blk_Config)), 288);
  const std::vector<FakeController::Commit> commits = fake.commits();
  ASSERT_EQ(commits.size(), 1U);
  const FakeController::Commit& commit = commits.front();
  EXPECT_EQ(commit.address, 5);
  EXPECT_TRUE(commit.checksumMatches);
  EXPECT_EQ(commit.words[0], 0x0006);
  EXPECT_EQ(commit.words[2], 0x8FFE);
  EXPECT_EQ(commit.words[7], 0x1155);
  ASSERT_EQ(progress.size(), 288);
  EXPECT_EQ(progress.last().first().toInt(), 36736 * 100 / 36863) << "never 100";
  EXPECT_EQ(busy.size(), 2);
  EXPECT_FALSE(link.busy());

  // The controller stored it; now read it back.
  fake.clearLog();
  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.ReadDeviceImage(5));
  ASSERT_EQ(waitForCode(read, 20000), static_cast<int>(ReadResult::Ok));
  EXPECT_GE(fake.requestCount(fn::ReadBlock), 288);
  const std::optional<DeviceImage> back = link.takeReadImage();
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == image);
  EXPECT_FALSE(link.takeReadImage()) << "handed over once";
  // Polling runs again.
  const std::size_t before = fake.requests().size();
  EXPECT_TRUE(waitFor([&] { return fake.requests().size() > before + 2; }, 1000));
}

// The identification request asks for eight registers. A controller may send
// all sixteen bytes or only the ten that are read; whatever the length, the
// reply in the identification's turn is the identification, as its count
// agrees with its length. Nine bytes are too few to fill the fields.
TEST_F(DeviceLinkTest, AnIdentificationOfTenToSixteenBytesIsTaken) {
  for (const int bytes : {16, 15, 13, 11, 10, 9}) {
    SCOPED_TRACE(bytes);
    FakeController controller(ports);
    answerAt5(controller);
    FakeController::Identity identity;
    identity.dataBytes = bytes;
    controller.setIdentity(identity);
    DeviceLink link(fastTimings(), ports.makePort(), clock);
    QSignalSpy identified(&link, &DeviceLink::identified);
    ASSERT_EQ(link.OpenComPort(controller.slavePath()), OpenResult::Opened);
    const auto identifyRequests = [&] {
      const auto log = controller.requests();
      return std::count_if(log.begin(), log.end(),
                           [](const auto& r) { return r.function == fn::ReadInfo && r.reg == 0x0000; });
    };
    ASSERT_TRUE(waitFor([&] { return identifyRequests() >= 2 && !link.busy(); }, 3000));
    runFor(50);
    if (bytes >= 10) {
      EXPECT_EQ(link.status().LinkState, 1);
      EXPECT_EQ(link.status().ReplyAddress, 5);
      EXPECT_EQ(link.status().Ident.DeviceType, 321);
      EXPECT_EQ(link.status().Ident.DeviceVersionText, QStringLiteral("0120"));
      EXPECT_FALSE(identified.isEmpty());
    } else {
      EXPECT_EQ(link.status().LinkState, 0);
      EXPECT_TRUE(identified.isEmpty());
    }
  }
}

// Another device on the line answering a block read in its own name is not
// the controller: its bytes never reach the image.
TEST_F(DeviceLinkTest, AnotherDevicesReplyNeverReachesTheImage) {
  fake.fillMemoryPattern(14);
  fake.addFault({Fault::OtherDevice, fn::ReadBlock, 20, 1, 0});
  fake.addFault({Fault::OtherDevice, fn::ReadBlock, 150, 2, 0});
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.ReadDeviceImage(5));
  ASSERT_EQ(waitForCode(read, 20000), static_cast<int>(ReadResult::Ok));
  const std::optional<DeviceImage> image = link.takeReadImage();
  ASSERT_TRUE(image);
  EXPECT_TRUE(*image == fake.memory());
  EXPECT_GE(link.transferRetries(), 3);
}

// A forwarding controller may relay the chosen device's answers under its
// own address: they are the device's all the same, and a read and a write
// through it end exact, on a clean line without a retry.
TEST_F(DeviceLinkTest, AForwarderRelayingUnderItsOwnAddressCarriesReadAndWrite) {
  fake.setAddress(Forwarding_Address);
  fake.addAnsweringAddress(7);
  fake.setRelayUnderOwnAddress(true);
  fake.fillMemoryPattern(21);
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  ASSERT_EQ(link.status().ReplyAddress, Forwarding_Address);

  const DeviceImage image = patternImage(33);
  QSignalSpy written(&link, &DeviceLink::writeFinished);
  ASSERT_TRUE(link.WriteDeviceImage(image, 7));
  ASSERT_EQ(waitForCode(written, 60000), static_cast<int>(WriteResult::Ok));
  EXPECT_TRUE(fake.memory() == image);
  ASSERT_EQ(fake.commits().size(), 1U);
  EXPECT_EQ(fake.commits()[0].address, 7);
  EXPECT_TRUE(fake.commits()[0].checksumMatches);
  EXPECT_EQ(link.transferRetries(), 0);

  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.ReadDeviceImage(7));
  ASSERT_EQ(waitForCode(read, 60000), static_cast<int>(ReadResult::Ok));
  const std::optional<DeviceImage> back = link.takeReadImage();
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == image);
  EXPECT_EQ(link.transferRetries(), 0);
  const auto log = fake.requests();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const auto& r) { return r.function == fn::ReadBlock && r.address != 7; }),
            0);
}

// A block whose reads come short is refused as ever, and the failure says
// why and where instead of passing for silence.
TEST_F(DeviceLinkTest, ShortBlocksEndTheReadWithTheirAddress) {
  struct Case {
    const char* name;
    Fault fault;
    QString detail;
  };
  const std::vector<Case> cases{
      {"short", Fault::ShortReply,
       QStringLiteral(
           "The controller answered with incomplete blocks (fewer than 128 bytes) at address 0x0D00.")},
      {"silent", Fault::Silence, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeController controller(ports);
    answerAt5(controller);
    controller.fillMemoryPattern(6);
    controller.addFaultAt(0x0D00, {c.fault, fn::ReadBlock, 0, -1, 0});
    DeviceLink link(fastTimings(), ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, controller));
    QSignalSpy read(&link, &DeviceLink::readFinished);
    ASSERT_TRUE(link.ReadDeviceImage(5));
    EXPECT_EQ(waitForCode(read, 60000), static_cast<int>(ReadResult::NoReply));
    EXPECT_EQ(link.transferFailureDetail(), c.detail);
    EXPECT_FALSE(link.takeReadImage());
  }
}

TEST_F(DeviceLinkTest, FaultyRepliesAreRetried) {
  fake.fillMemoryPattern(7);
  fake.setLateMs(40);
  fake.setGapMs(12);
  for (const auto& [fault, skip] : std::vector<std::pair<Fault, int>>{{Fault::BadCrc, 10},
                                                                      {Fault::ShortReply, 50},
                                                                      {Fault::Exception, 100},
                                                                      {Fault::Gap, 150},
                                                                      {Fault::Late, 200},
                                                                      {Fault::Silence, 250}}) {
    fake.addFault({fault, fn::ReadBlock, skip, 1, 0});
  }
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.ReadDeviceImage(5));
  ASSERT_EQ(waitForCode(read, 20000), static_cast<int>(ReadResult::Ok));
  const std::optional<DeviceImage> back = link.takeReadImage();
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == fake.memory()) << "no faulty reply reached the image";
  EXPECT_GE(fake.requestCount(fn::ReadBlock), 288 + 6);
}

enum class Kind { Read, Write, Firmware };

// The function byte of the transfer's block requests.
uint8_t blockFunction(Kind kind) {
  switch (kind) {
    case Kind::Read: return fn::ReadBlock;
    case Kind::Write: return fn::writeBlock(Blk_Config);
    case Kind::Firmware: return fn::writeBlock(Blk_Firmware);
  }
  return 0;
}

// Starts one transfer of the given kind and gives its finished signal's spy.
struct Started {
  std::unique_ptr<QSignalSpy> spy;
  uint8_t function = 0;
  int blocks = 0;
};
Started startTransfer(DeviceLink& link, Kind kind, uint8_t address) {
  switch (kind) {
    case Kind::Read: {
      auto spy = std::make_unique<QSignalSpy>(&link, &DeviceLink::readFinished);
      EXPECT_TRUE(link.ReadDeviceImage(address));
      return {std::move(spy), blockFunction(kind), 288};
    }
    case Kind::Write: {
      auto spy = std::make_unique<QSignalSpy>(&link, &DeviceLink::writeFinished);
      EXPECT_TRUE(link.WriteDeviceImage(patternImage(1), address));
      return {std::move(spy), blockFunction(kind), 288};
    }
    case Kind::Firmware: {
      auto spy = std::make_unique<QSignalSpy>(&link, &DeviceLink::firmwareDownloadFinished);
      EXPECT_TRUE(link.DownloadFirmware(patternFirmware(1), firmwareHeader(), address));
      return {std::move(spy), blockFunction(kind), 512};
    }
  }
  return {};
}

// Waits until the controller of every run has identified itself, starts the
// runs' transfers at once and runs the clock until each has ended.
template <typename Run>
bool runAtOnce(VirtualClock& clock, std::vector<Run>& runs, int ms) {
  if (!clock.waitFor(
          [&] {
            return std::all_of(runs.begin(), runs.end(),
                               [](const Run& r) { return r.link->status().LinkState == 1; });
          },
          5000)) {
    return false;
  }
  for (Run& run : runs) {
    run.started = startTransfer(*run.link, run.kind, 5);
  }
  return clock.waitFor(
      [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return !r.started.spy->isEmpty(); });
      },
      ms);
}

TEST_F(DeviceLinkTest, TenSilentTriesEndTheTransfer) {
  struct Case {
    Kind kind;
    int code;
  };
  for (const Case& c : {Case{Kind::Read, 1}, Case{Kind::Write, 5}, Case{Kind::Firmware, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FakeController controller(ports);
    answerAt5(controller);
    controller.fillMemoryPattern(2);
    DeviceLink link(fastTimings(), ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, controller));
    const uint8_t function = blockFunction(c.kind);
    controller.addFault({Fault::Silence, function, 3, -1, 0});
    Started t = startTransfer(link, c.kind, 5);
    EXPECT_EQ(waitForCode(*t.spy, 5000), c.code);
    // Three blocks went through; the fourth was tried ten times.
    const auto log = controller.requests();
    std::vector<uint16_t> blocks;
    for (const auto& r : log) {
      if (r.function == function) blocks.push_back(r.reg);
    }
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.back(), 3 * 128);
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), blocks.back()), 10);
    EXPECT_TRUE(controller.commits().empty());
    EXPECT_FALSE(link.takeReadImage());
    EXPECT_FALSE(link.busy());
    const std::size_t before = controller.requests().size();
    EXPECT_TRUE(waitFor([&] { return controller.requests().size() > before; }, 1000)) << "polling again";
  }
}

TEST_F(DeviceLinkTest, StopEndsTheTransferAfterTheCurrentBlock) {
  struct Case {
    Kind kind;
    int code;
  };
  for (const Case& c : {Case{Kind::Read, 3}, Case{Kind::Write, 7}, Case{Kind::Firmware, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    FakeController controller(ports);
    answerAt5(controller);
    controller.fillMemoryPattern(2);
    DeviceLink link(fastTimings(), ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, controller));
    int stoppedAt = -1;
    QObject::connect(&link, &DeviceLink::progress, &link, [&](int percent) {
      if (percent >= 20 && stoppedAt < 0) {
        stoppedAt = percent;
        link.requestStop();
      }
    });
    Started t = startTransfer(link, c.kind, 5);
    EXPECT_EQ(waitForCode(*t.spy, 10000), c.code);
    const int sent = controller.requestCount(t.function);
    EXPECT_LT(sent, t.blocks / 2);
    EXPECT_GT(sent, t.blocks / 10);
    EXPECT_TRUE(controller.commits().empty()) << "no commit after a stop";
    EXPECT_FALSE(link.takeReadImage());
    EXPECT_FALSE(link.busy());
    EXPECT_FALSE(link.firmwareHeld());
  }
}

// A controller that answers late goes on listening: a retry sent while its
// late reply is still to come is answered too, right after it, and a request
// that reaches it while it transmits is lost. Whatever the delay, around the
// reply window's edge and beyond, a transfer ends with exactly the image on
// both sides or with a failure code, never with code 0 and other bytes. The
// runs of the table go on at the same time, each on its own controller, at
// the wire time of 115200 baud.
TEST_F(DeviceLinkTest, LateRepliesNeverAnswerAnotherRequest) {
  // Beyond the reply's normal start, 3 ms after the request. The window
  // closes 15 ms after the request has left the wire, so 12 ms is its edge;
  // the link then waits a whole reply's time (27 ms) of quiet before it asks
  // again, which covers replies up to 39 ms late. (A reply later still could
  // not be told from the next block's: a block read carries no address.)
  const std::vector<int> delays{8, 12, 14, 18, 26, 36};
  struct Run {
    Kind kind = Kind::Read;
    int delay = 0;
    std::unique_ptr<FakeController> controller;
    std::unique_ptr<DeviceLink> link;
    Started started;
  };
  std::vector<Run> runs;
  for (const Kind kind : {Kind::Read, Kind::Write, Kind::Firmware}) {
    for (const int delay : delays) {
      Run run;
      run.kind = kind;
      run.delay = delay;
      run.controller = std::make_unique<FakeController>(ports);
      FakeController& controller = *run.controller;
      ASSERT_TRUE(controller.isOpen());
      controller.setAddress(5);
      controller.fillMemoryPattern(static_cast<uint8_t>(delay));
      controller.setLateMs(delay);
      // Longer than the silence that ends a reply: the answer to a retry
      // comes apart from the late answer before it.
      controller.setThinkTimeUs(3000);
      const uint8_t function = blockFunction(kind);
      // A late first try; a late first try and a late retry; one near the end.
      controller.addFault({Fault::Late, function, 3, 1, 0});
      controller.addFault({Fault::Late, function, 90, 2, 0});
      controller.addFault({Fault::Late, function, 250, 1, 0});
      run.link = std::make_unique<DeviceLink>(fastTimings(), ports.makePort(), clock);
      ASSERT_EQ(run.link->OpenComPort(controller.slavePath()), OpenResult::Opened);
      runs.push_back(std::move(run));
    }
  }
  ASSERT_TRUE(runAtOnce(clock, runs, 60000));

  int good = 0;
  for (Run& run : runs) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(run.kind) << ", " << run.delay
                                    << " ms late");
    const int code = run.started.spy->first().first().toInt();
    const FakeController& controller = *run.controller;
    if (run.delay >= 18) {
      EXPECT_GT(run.link->transferRetries(), 0) << "the late replies missed their window";
    }
    switch (run.kind) {
      case Kind::Read: {
        const std::optional<DeviceImage> image = run.link->takeReadImage();
        if (code == static_cast<int>(ReadResult::Ok)) {
          ASSERT_TRUE(image);
          EXPECT_TRUE(*image == controller.memory());
        } else {
          EXPECT_EQ(code, static_cast<int>(ReadResult::NoReply));
          EXPECT_FALSE(image);
        }
        break;
      }
      case Kind::Write:
        if (code == static_cast<int>(WriteResult::Ok)) {
          EXPECT_TRUE(controller.memory() == patternImage(1));
          ASSERT_EQ(controller.commits().size(), 1U);
          EXPECT_TRUE(controller.commits().front().checksumMatches);
        } else {
          EXPECT_NE(code, static_cast<int>(WriteResult::Ok));
        }
        break;
      case Kind::Firmware:
        if (code == static_cast<int>(DownloadResult::Ok)) {
          EXPECT_TRUE(controller.firmware() == patternFirmware(1));
        } else {
          EXPECT_EQ(code, static_cast<int>(DownloadResult::NoReply));
        }
        break;
    }
    good += code == 0 ? 1 : 0;
  }
  // Nothing stands in the way of the others: a failure code here would say the
  // link gave up where patience would have done.
  EXPECT_EQ(good, static_cast<int>(runs.size()));
}

constexpr qint64 kNanosPerMs = 1000000;
// How long, in virtual time, a transfer at the controller's timings may take
// when a slow controller made it retry: 288 block ticks (5.8 s), the pause
// before the commit and the controller's storing (about 1.3 s), the retries
// and the check after them (about a second). When requests the controller
// never answered stretched the check's quiet time, such transfers took up to
// 15 s, and two minutes with three slow blocks.
constexpr int kSlowTransferBoundMs = 10000;

// A controller that is slow over a block works on each try in turn and
// answers every one of them, and it keeps listening meanwhile: a retry goes
// out while it still works on the first try, and the answers that come late
// fall into the windows of later requests. A read reply names no block and no
// write acknowledgement names one the link could rely on, so whatever the
// times, a transfer must end with exactly the image on both sides or with a
// failure code: never "written and stored" with a block missing, never a read
// that puts one block's bytes in another's place, never a firmware download
// ready for programming with a block missing. At the controller's own
// timings, paced at 115200 baud; the runs go on at the same time.
TEST_F(DeviceLinkTest, ASlowControllerNeverMakesATransferSucceedWithOtherData) {
  using SlowBlocks = std::vector<std::pair<uint16_t, std::vector<int>>>;
  struct Run {
    Kind kind = Kind::Read;
    SlowBlocks slow;
    std::unique_ptr<FakeController> controller;
    std::unique_ptr<DeviceLink> link;
    Started started;
    qint64 startNs = -1;  // virtual time
    qint64 endNs = -1;
  };
  std::vector<std::pair<Kind, SlowBlocks>> cases{
      // The two met in the field: the write lost block 0x2080, the read put
      // A1's and A2's descriptions on A5 and A6.
      {Kind::Write, {{0x2000, {60, 33}}}},
      {Kind::Read, {{0x2000, {50, 30}}, {0x2080, {20}}}},
  };
  for (const Kind kind : {Kind::Read, Kind::Write, Kind::Firmware}) {
    for (int first = 20; first <= 90; first += 10) {
      for (int retry = 5; retry <= 40; retry += 5) {
        cases.push_back({kind, {{0x2000, {first, retry}}}});
        cases.push_back({kind, {{0x2000, {first, retry}}, {0x2080, {first, retry}}}});
      }
    }
  }
  std::vector<Run> runs;
  for (const auto& [kind, slow] : cases) {
    Run run;
    run.kind = kind;
    run.slow = slow;
    run.controller = std::make_unique<FakeController>(ports);
    FakeController& controller = *run.controller;
    controller.setAddress(5);
    controller.fillMemoryPattern(static_cast<uint8_t>(runs.size()));
    for (const auto& [reg, msPerTry] : slow) {
      controller.setProcessingMs(blockFunction(kind), reg, msPerTry);
    }
    run.link = std::make_unique<DeviceLink>(LinkTimings{}, ports.makePort(), clock);
    ASSERT_EQ(run.link->OpenComPort(controller.slavePath()), OpenResult::Opened);
    runs.push_back(std::move(run));
  }
  for (Run& run : runs) {
    QObject::connect(run.link.get(), &DeviceLink::busyChanged, run.link.get(),
                     [&clock = clock, &run](bool busy) { (busy ? run.startNs : run.endNs) = clock.nowNs(); });
    // A download that went down whole is held, still busy, for programming.
    QObject::connect(run.link.get(), &DeviceLink::firmwareDownloadFinished, run.link.get(),
                     [&clock = clock, &run](DownloadResult) { run.endNs = clock.nowNs(); });
  }
  ASSERT_TRUE(runAtOnce(clock, runs, 60000));

  int good = 0;
  for (Run& run : runs) {
    testing::Message trace;
    trace << (run.kind == Kind::Read ? "read" : run.kind == Kind::Write ? "write" : "firmware");
    for (const auto& [reg, msPerTry] : run.slow) {
      trace << ", block " << reg << ":";
      for (const int ms : msPerTry) trace << " " << ms;
    }
    SCOPED_TRACE(trace);
    const int code = run.started.spy->first().first().toInt();
    const FakeController& controller = *run.controller;
    EXPECT_GT(run.link->transferRetries(), 0) << "the slow first try missed its window";
    // A download has 512 blocks, and no commit in its time.
    const qint64 boundMs = kSlowTransferBoundMs + (run.kind == Kind::Firmware ? (512 - 288) * 20 : 0);
    EXPECT_LE(run.endNs - run.startNs, boundMs * kNanosPerMs) << "virtual time";
    if (run.kind == Kind::Read) {
      const std::optional<DeviceImage> image = run.link->takeReadImage();
      if (code == static_cast<int>(ReadResult::Ok)) {
        ASSERT_TRUE(image);
        EXPECT_TRUE(*image == controller.memory()) << "a read's success with other bytes";
      } else {
        EXPECT_EQ(code, static_cast<int>(ReadResult::NoReply));
        EXPECT_FALSE(image);
      }
    } else if (run.kind == Kind::Firmware) {
      EXPECT_TRUE(code != static_cast<int>(DownloadResult::Ok) || controller.firmware() == patternFirmware(1))
          << "downloaded for programming, but not this firmware";
    } else if (code == static_cast<int>(WriteResult::Ok)) {
      EXPECT_TRUE(controller.memory() == patternImage(1)) << "written and stored, but not this image";
      ASSERT_EQ(controller.commits().size(), 1U);
      EXPECT_TRUE(controller.commits().front().checksumMatches);
    }
    good += code == 0 ? 1 : 0;
  }
  // The checks after the retries make these transfers come through: a failure
  // code here would say the link gave up where patience would have done.
  EXPECT_EQ(good, static_cast<int>(runs.size()));
}

// The case of a hands-on trial: three blocks the controller is slow over. It
// answers every try it hears, but some answers come while the link's next
// request is on the wire, and that request it never hears: it cannot listen
// while it talks. (A write's try takes 12 ms of wire, its window 15 more, and
// the link tries again once the line has been quiet for 27 ms: the answer to
// block 0x2000's first try comes 112 ms after it began, while the third try
// is on the wire.)
void slowOverThreeBlocks(FakeController& controller, Kind kind) {
  const uint8_t function = blockFunction(kind);
  controller.setProcessingMs(function, 0x2000, {100, 30});
  controller.setProcessingMs(function, 0x2080, {80, 40});
  controller.setProcessingMs(function, 0x6000, {70, 5, 60});
}

// A slow block whose every try the controller answered is its own: nothing
// else was on the line, and it needs no check. Another device answering the
// block's first try in its own name leaves answers on the line that answer
// nothing of ours, and the block is checked.
void putToTheCheck(FakeController& controller, Kind kind, uint16_t reg) {
  controller.addFaultAt(reg, {Fault::OtherDevice, blockFunction(kind), 0, 1, 0});
}

// A request the controller never heard is never answered. The check after
// the retries must still go at the pace of the answers that came: it once
// timed each answer against the oldest request still unanswered, so each of
// its quiet waits was taken for an answer time and the next wait was longer
// (after a few seconds of blocks the progress bar stood at 99 % while the
// check reads came after 1, 2, 4 .. 48 s).
TEST_F(DeviceLinkTest, RequestsTheControllerNeverHeardDoNotStretchTheCheck) {
  for (const Kind kind : {Kind::Read, Kind::Write}) {
    SCOPED_TRACE(kind == Kind::Read ? "read" : "write");
    FakeController controller(ports);
    controller.setAddress(5);
    controller.fillMemoryPattern(12);
    slowOverThreeBlocks(controller, kind);
    DeviceLink link(LinkTimings{}, ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, controller));
    Started t = startTransfer(link, kind, 5);
    const int code = waitForCode(*t.spy, kSlowTransferBoundMs);
    EXPECT_EQ(code, 0) << "no success within the bound of virtual time";
    if (code != 0) continue;
    EXPECT_GT(link.transferRetries(), 0);
    if (kind == Kind::Read) {
      const std::optional<DeviceImage> image = link.takeReadImage();
      ASSERT_TRUE(image);
      EXPECT_TRUE(*image == controller.memory());
    } else {
      EXPECT_GT(controller.deafRequests(), 0) << "the case needs requests the controller never heard";
      EXPECT_TRUE(controller.memory() == patternImage(1));
      ASSERT_EQ(controller.commits().size(), 1U);
      EXPECT_TRUE(controller.commits().front().checksumMatches);
    }
  }
}

// Stop ends a transfer at once where it waits between requests: in the gaps
// of the check after retries (where it once acted only when the next check
// read was due, seconds later) and in the pause before the commit, which
// then does not go out. A download stopped in its check ends as a download.
TEST_F(DeviceLinkTest, StopInAWaitEndsTheTransferAtOnce) {
  struct Case {
    const char* name;
    Kind kind;
    bool checked;  // three slow blocks, two of them put to the check
    int code;
  };
  const std::vector<Case> cases{
      {"read, between two check reads", Kind::Read, true, static_cast<int>(ReadResult::Stopped)},
      {"write, between two check reads", Kind::Write, true, static_cast<int>(WriteResult::Stopped)},
      {"write, before the commit", Kind::Write, false, static_cast<int>(WriteResult::Stopped)},
      {"firmware, between two blocks written again", Kind::Firmware, true,
       static_cast<int>(DownloadResult::Stopped)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeController controller(ports);
    controller.setAddress(5);
    controller.fillMemoryPattern(13);
    if (c.checked) {
      slowOverThreeBlocks(controller, c.kind);
      putToTheCheck(controller, c.kind, 0x2000);
      putToTheCheck(controller, c.kind, 0x6000);
    }
    const LinkTimings timings;
    DeviceLink link(timings, ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, controller));
    int blocksDone = 0;
    QObject::connect(&link, &DeviceLink::progress, &link, [&] { ++blocksDone; });
    Started t = startTransfer(link, c.kind, 5);
    ASSERT_TRUE(waitFor([&] { return blocksDone == t.blocks; }, 2 * kSlowTransferBoundMs));
    if (c.checked) {
      // The first check request is answered within 15 ms; the next one waits
      // for the line to be quiet for at least 100 ms.
      const uint8_t checkFunction = c.kind == Kind::Firmware ? t.function : fn::ReadBlock;
      const int reads = controller.requestCount(checkFunction);
      ASSERT_TRUE(
          waitFor([&] { return controller.requestCount(checkFunction) > reads; }, kSlowTransferBoundMs));
      runFor(40);
    } else {
      runFor(timings.CommitPause / 2);
    }
    ASSERT_TRUE(t.spy->isEmpty()) << "the transfer must still be waiting";
    link.requestStop();
    EXPECT_EQ(waitForCode(*t.spy, timings.BlockPause), c.code) << "within a block tick of virtual time";
    EXPECT_TRUE(controller.commits().empty());
    EXPECT_FALSE(link.takeReadImage());
    EXPECT_FALSE(link.busy());
  }
}

// Another device that keeps talking on the line never leaves it quiet for a
// whole reply's time. A transfer must still end: with its no-reply code once
// a block's tries would have run out, with no commit when the commit cannot
// go out, and at once when the user stops it.
TEST_F(DeviceLinkTest, ALineThatNeverFallsQuietStillEndsTheTransfer) {
  struct Case {
    const char* name;
    Kind kind;
    int chatterFromBlock;  // the chatter starts after this many good blocks
    bool stop;             // the user stops while the link waits for quiet
    int code;
  };
  const std::vector<Case> cases{
      {"read", Kind::Read, 3, false, static_cast<int>(ReadResult::NoReply)},
      {"write, before the commit", Kind::Write, 288, false, static_cast<int>(WriteResult::CommitNoReply)},
      {"read, stopped", Kind::Read, 3, true, static_cast<int>(ReadResult::Stopped)},
  };
  struct Run {
    std::unique_ptr<FakeController> controller;
    std::unique_ptr<DeviceLink> link;
    Started started;
    int blocks = 0;
    qint64 stopNs = -1;  // virtual time
    qint64 endNs = -1;
  };
  std::vector<Run> runs(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Run& run = runs[i];
    run.controller = std::make_unique<FakeController>(ports);
    ASSERT_TRUE(run.controller->isOpen());
    answerAt5(*run.controller);
    run.controller->fillMemoryPattern(8);
    LinkTimings timings = fastTimings();
    // Long enough for the chatter to reach the line before the commit would go.
    timings.CommitPause = 100;
    // A stop must not wait for the tries to run out.
    if (c.stop) timings.TriesPerBlock = 40;
    run.link = std::make_unique<DeviceLink>(timings, ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(*run.link, *run.controller));
    FakeController* controller = run.controller.get();
    DeviceLink* link = run.link.get();
    int* blocks = &run.blocks;
    qint64* stopNs = &run.stopNs;
    const bool stop = c.stop;
    const int from = c.chatterFromBlock;
    VirtualClock* virtualClock = &clock;
    QObject::connect(link, &DeviceLink::progress, link, [=] {
      if (++*blocks != from) return;
      controller->setChatterMs(4);
      if (stop) {
        virtualClock->after(100, [=] {
          *stopNs = virtualClock->nowNs();
          link->requestStop();
        });
      }
    });
    QObject::connect(link, &DeviceLink::busyChanged, link, [&run, virtualClock](bool busy) {
      if (!busy) run.endNs = virtualClock->nowNs();
    });
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    runs[i].started = startTransfer(*runs[i].link, cases[i].kind, 5);
  }
  waitFor(
      [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return !r.started.spy->isEmpty(); });
      },
      10000);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    Run& run = runs[i];
    run.controller->setChatterMs(0);
    if (run.started.spy->isEmpty()) {
      ADD_FAILURE() << "the transfer never ended";
      continue;
    }
    EXPECT_EQ(run.started.spy->first().first().toInt(), cases[i].code);
    if (cases[i].stop) {
      EXPECT_LE(run.endNs - run.stopNs, fastTimings().BlockPause * kNanosPerMs) << "at once, in virtual time";
    }
    EXPECT_FALSE(run.link->busy());
    EXPECT_FALSE(run.link->takeReadImage());
    EXPECT_TRUE(run.controller->commits().empty());
  }
}

// The chains a slower controller made in the field: it took 150 to 250 ms
// over a block's first try, queued every try that came meanwhile and answered
// each, the first answers 27 to 45 ms apart and the rest 6 to 16 ms apart
// (here: the time from one answer's start to the next, a read's own 12 ms of
// wire included). Those answers ran on into the windows of the blocks after:
// a write ended "written and stored" without block 0x2100 (the
// acknowledgement of the block before was taken for it), a read put 0x2000's
// bytes at 0x2100 or 0x1E00's at 0x1F00 and 0x1F80, a firmware download went
// ready with 0xFF where 0x2100's code belongs. Each ends with exactly the
// image on both sides now. At the controller's own timings, paced at 115200
// baud.
TEST_F(DeviceLinkTest, QueuedAnswersOfASlowControllerReachNoOtherBlock) {
  using Ms = std::vector<int>;
  const Ms writeSlow{150, 45, 36, 11, 14, 11, 11, 11, 11, 11, 11, 11};
  const Ms writeSlower{200, 36, 36, 16, 16, 16, 16, 16, 16, 16, 16, 16};
  const Ms readSlow{150, 45, 47, 18, 27, 18, 27, 18, 27, 18, 27, 18};
  const Ms readSlower{230, 39, 47, 24, 21, 24, 21, 24, 21, 24, 21, 24};
  struct Case {
    const char* name;
    Kind kind;
    uint16_t slowBlock;
    Ms msPerTry;
  };
  const std::vector<Case> cases{
      {"write, the block before 0x2100", Kind::Write, 0x2080, writeSlow},
      {"write, the block before 0x2100, slower", Kind::Write, 0x2080, writeSlower},
      {"read, 0x2000 two blocks before 0x2100", Kind::Read, 0x2000, readSlow},
      {"read, 0x2000, slower", Kind::Read, 0x2000, readSlower},
      {"read, 0x1E00 before 0x1F00 and 0x1F80", Kind::Read, 0x1E00, readSlow},
      {"firmware, the block before 0x2100", Kind::Firmware, 0x2080, writeSlow},
      {"firmware, the block before 0x2100, slower", Kind::Firmware, 0x2080, writeSlower},
  };
  struct Run {
    const Case* c = nullptr;
    Kind kind = Kind::Read;
    std::unique_ptr<FakeController> controller;
    std::unique_ptr<DeviceLink> link;
    Started started;
  };
  std::vector<Run> runs;
  for (const Case& c : cases) {
    Run run;
    run.c = &c;
    run.kind = c.kind;
    run.controller = std::make_unique<FakeController>(ports);
    run.controller->setAddress(5);
    run.controller->fillMemoryPattern(static_cast<uint8_t>(runs.size() + 40));
    run.controller->setProcessingMs(blockFunction(c.kind), c.slowBlock, c.msPerTry);
    run.link = std::make_unique<DeviceLink>(LinkTimings{}, ports.makePort(), clock);
    ASSERT_EQ(run.link->OpenComPort(run.controller->slavePath()), OpenResult::Opened);
    runs.push_back(std::move(run));
  }
  ASSERT_TRUE(runAtOnce(clock, runs, 60000));
  for (Run& run : runs) {
    SCOPED_TRACE(run.c->name);
    const FakeController& controller = *run.controller;
    ASSERT_EQ(run.started.spy->first().first().toInt(), 0) << "patience makes it through";
    EXPECT_GT(run.link->transferRetries(), 0) << "the slow first try missed its window";
    switch (run.kind) {
      case Kind::Read: {
        const std::optional<DeviceImage> image = run.link->takeReadImage();
        ASSERT_TRUE(image);
        EXPECT_TRUE(*image == controller.memory());
        break;
      }
      case Kind::Write:
        EXPECT_TRUE(controller.memory() == patternImage(1));
        ASSERT_EQ(controller.commits().size(), 1U);
        EXPECT_TRUE(controller.commits().front().checksumMatches);
        break;
      case Kind::Firmware: EXPECT_TRUE(controller.firmware() == patternFirmware(1)); break;
    }
  }
}

// The check after retries is the only cost of a slow controller: a block
// whose reads never agree, or that will not take however often it is written
// again, ends the transfer with the no-reply code (text 182), and a write that
// ends so is not committed.
TEST_F(DeviceLinkTest, ABlockTheCheckCannotSettleEndsTheTransferWith182) {
  struct Case {
    const char* name;
    Kind kind;
    bool unsteadyReads;
    int code;
  };
  const std::vector<Case> cases{
      {"read, no two reads agree", Kind::Read, true, static_cast<int>(ReadResult::NoReply)},
      {"write, no two reads agree", Kind::Write, true, static_cast<int>(WriteResult::NoReply)},
      {"write, the block does not take", Kind::Write, false, static_cast<int>(WriteResult::NoReply)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeController controller(ports);
    answerAt5(controller);
    controller.setWirePacing(true);
    controller.fillMemoryPattern(9);
    const uint8_t function = blockFunction(c.kind);
    controller.setProcessingMs(function, 0x2000, {60, 33});
    putToTheCheck(controller, c.kind, 0x2000);
    controller.setFaultyBlock(0x2000, c.unsteadyReads);
    DeviceLink link(LinkTimings{}, ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, controller));
    Started t = startTransfer(link, c.kind, 5);
    EXPECT_EQ(waitForCode(*t.spy, 60000), c.code);
    EXPECT_FALSE(link.takeReadImage());
    EXPECT_TRUE(controller.commits().empty());
    const auto log = controller.requests();
    const auto atBlock = std::count_if(log.begin(), log.end(), [&](const auto& r) {
      return r.reg == 0x2000 && (r.function == fn::ReadBlock || r.function == function);
    });
    EXPECT_LE(atBlock, 2 + 12 * 10) << "the tries and the check are bounded";
  }
}

// Firmware cannot be read back: a download that needed retries writes the
// blocks in doubt again on a quiet line, and one the controller will not
// acknowledge there ends the download with its no-reply code, as a download:
// nothing is held for programming.
TEST_F(DeviceLinkTest, ADownloadWhoseBlockIsNotAcknowledgedAgainIsNotHeld) {
  fake.setWirePacing(true);
  fake.setProcessingMs(blockFunction(Kind::Firmware), 0x2000, {60, 33});
  putToTheCheck(fake, Kind::Firmware, 0x2000);
  DeviceLink link(LinkTimings{}, ports.makePort(), clock);
  ASSERT_NO_FATAL_FAILURE(connectLink(link));
  QSignalSpy committed(&link, &DeviceLink::firmwareCommitFinished);
  int blocksDone = 0;
  QObject::connect(&link, &DeviceLink::progress, &link, [&] { ++blocksDone; });
  Started t = startTransfer(link, Kind::Firmware, 5);
  ASSERT_TRUE(waitFor([&] { return blocksDone == t.blocks; }, 2 * kSlowTransferBoundMs));
  ASSERT_TRUE(t.spy->isEmpty());
  fake.setSilent(true);
  EXPECT_EQ(waitForCode(*t.spy, 60000), static_cast<int>(DownloadResult::NoReply));
  EXPECT_TRUE(committed.isEmpty());
  EXPECT_FALSE(link.firmwareHeld());
  EXPECT_FALSE(link.busy());
  const auto log = fake.requests();
  EXPECT_GE(std::count_if(log.begin(), log.end(),
                          [&](const auto& r) { return r.function == t.function && r.reg == 0x2000; }),
            3)
      << "the block in doubt was written again";
}

// On a clean line nothing is checked: a read and a write at the controller's
// own timings send their 288 blocks once each, in order, one a block tick,
// and the write then only its commit and status requests; a firmware
// download its 512 blocks and nothing more.
TEST_F(DeviceLinkTest, ACleanLineKeepsItsRequestsAndItsPace) {
  for (const Kind kind : {Kind::Read, Kind::Write, Kind::Firmware}) {
    SCOPED_TRACE(kind == Kind::Read ? "read" : kind == Kind::Write ? "write" : "firmware");
    FakeController controller(ports);
    controller.setAddress(5);
    controller.fillMemoryPattern(3);
    const LinkTimings timings;
    DeviceLink link(timings, ports.makePort(), clock);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, controller));
    std::vector<qint64> progressNs;
    QObject::connect(&link, &DeviceLink::progress, &link, [&] { progressNs.push_back(clock.nowNs()); });
    controller.clearLog();
    Started t = startTransfer(link, kind, 5);
    ASSERT_EQ(waitForCode(*t.spy, 60000), 0);
    EXPECT_EQ(link.transferRetries(), 0);
    std::vector<FakeController::Request> log = controller.requests();
    const auto first =
        std::find_if(log.begin(), log.end(), [&](const auto& r) { return r.function == t.function; });
    ASSERT_NE(first, log.end());
    for (int block = 0; block < t.blocks; ++block) {
      const auto r = first + block;
      ASSERT_NE(r, log.end());
      ASSERT_EQ(r->function, t.function) << "request " << block;
      ASSERT_EQ(r->reg, block * kBlockSize);
    }
    for (auto r = first + t.blocks; r != log.end(); ++r) {
      EXPECT_TRUE(r->function == fn::Commit || (r->function == fn::ReadInfo && r->reg == 0x2000))
          << "function " << int(r->function) << " at " << r->reg;
    }
    ASSERT_EQ(progressNs.size(), static_cast<std::size_t>(t.blocks));
    const qint64 tickNs = qint64{timings.BlockPause} * 1000000;
    EXPECT_EQ((progressNs.back() - progressNs.front() + tickNs / 2) / tickNs, t.blocks - 1)
        << "one block a tick";
  }
}

TEST_F(DeviceLinkTest, WrongModelHandsNothingBack) {
  fake.fillMemoryPattern(4);
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.ReadDeviceImage(5));
  ASSERT_EQ(waitForCode(read, 20000), static_cast<int>(ReadResult::Ok));
  // That image is not taken; the next read starts from nothing.
  fake.setMemoryByte(Img_ModelId, 'X');
  read.clear();
  ASSERT_TRUE(link.ReadDeviceImage(5));
  EXPECT_EQ(waitForCode(read, 20000), static_cast<int>(ReadResult::WrongModel));
  EXPECT_FALSE(link.takeReadImage());
}

TEST_F(DeviceLinkTest, CommitWithoutReplyGivesCode6) {
  fake.addFault({Fault::Silence, fn::Commit, 0, -1, 0});
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy written(&link, &DeviceLink::writeFinished);
  ASSERT_TRUE(link.WriteDeviceImage(patternImage(5), 5));
  EXPECT_EQ(waitForCode(written, 20000), static_cast<int>(WriteResult::CommitNoReply));
  EXPECT_EQ(fake.requestCount(fn::Commit), 1) << "a commit is sent once";
}

TEST_F(DeviceLinkTest, PortCannotChangeDuringATransfer) {
  fake.fillMemoryPattern(6);
  FakeController other(ports);
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.ReadDeviceImage(5));
  EXPECT_EQ(link.OpenComPort(other.slavePath()), OpenResult::Busy);
  EXPECT_FALSE(link.closePort());
  EXPECT_EQ(link.status().PortName, fake.slavePath());
  EXPECT_EQ(waitForCode(read, 20000), static_cast<int>(ReadResult::Ok));
  EXPECT_EQ(link.OpenComPort(other.slavePath()), OpenResult::Opened);
  EXPECT_EQ(link.status().RequestAddress, Default_Address);

  QSignalSpy portChanged(&link, &DeviceLink::portOpenChanged);
  EXPECT_EQ(link.OpenComPort(QStringLiteral("/dev/no-such-port")), OpenResult::Failed);
  EXPECT_FALSE(link.portOpen());
  ASSERT_EQ(portChanged.size(), 1);
  EXPECT_FALSE(portChanged.first().first().toBool());
}

// --- Firmware -------------------------------------------------------------

TEST_F(DeviceLinkTest, FirmwareGoesToTheChosenDeviceAndItsCommitToo) {
  // A forwarding controller at 32; the user chose device 7 behind it.
  fake.setAddress(Forwarding_Address);
  fake.addAnsweringAddress(7);
  const FirmwareBytes image = patternFirmware(9);
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy downloaded(&link, &DeviceLink::firmwareDownloadFinished);
  QSignalSpy committed(&link, &DeviceLink::firmwareCommitFinished);
  std::size_t endOfDownload = 0;
  QObject::connect(&link, &DeviceLink::firmwareDownloadFinished, &link,
                   [&] { endOfDownload = fake.requests().size(); });
  ASSERT_TRUE(link.DownloadFirmware(image, firmwareHeader(), 7));
  ASSERT_EQ(waitForCode(downloaded, 20000), static_cast<int>(DownloadResult::Ok));
  EXPECT_TRUE(fake.firmware() == image);
  EXPECT_FALSE(link.busy());
  EXPECT_TRUE(link.firmwareHeld());

  // Everything the controller heard up to the end of the readiness wait; the
  // link's requests are logged before they are answered.
  std::size_t startOfCommit = 0;
  std::size_t endOfWait = 0;
  QObject::connect(&link, &DeviceLink::firmwareCommitFinished, &link,
                   [&] { endOfWait = fake.requests().size(); });
  startOfCommit = fake.requests().size();
  ASSERT_TRUE(link.CommitFirmware());
  ASSERT_EQ(waitForCode(committed, 5000), static_cast<int>(ReadyResult::Ready));
  const std::vector<FakeController::Commit> commits = fake.commits();
  ASSERT_EQ(commits.size(), 1U);
  const FakeController::Commit& commit = commits.front();
  EXPECT_EQ(commit.address, 7);
  EXPECT_TRUE(commit.checksumMatches);
  EXPECT_EQ(commit.words[0], 0x3406);
  EXPECT_EQ(commit.words[2], 0xFFFE);
  EXPECT_EQ(commit.words[5], 0x0016);
  EXPECT_EQ(commit.words[7], 0x9000);

  // From the first block to the end of the download, and from the commit to
  // the end of the readiness wait, only device 7 was addressed, and only
  // with blocks, the commit and status requests (a poll answered as the
  // commit was asked for may come first).
  const std::vector<FakeController::Request> log = fake.requests();
  const std::size_t first = firstRequest(fn::writeBlock(Blk_Firmware));
  ASSERT_LT(first, endOfDownload);
  ASSERT_LE(endOfWait, log.size());
  std::size_t commitAt = startOfCommit;
  while (commitAt < endOfWait && log[commitAt].function != fn::Commit) ++commitAt;
  ASSERT_LT(commitAt, endOfWait);
  EXPECT_LE(commitAt - startOfCommit, 1U);
  const auto onlyDevice7 = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const auto& r = log[i];
      const bool expected = r.function == fn::writeBlock(Blk_Firmware) || r.function == fn::Commit ||
                            (r.function == fn::ReadInfo && r.reg == 0x2000);
      EXPECT_TRUE(expected) << "request " << i << " function " << int(r.function);
      EXPECT_EQ(r.address, 7) << "request " << i;
    }
  };
  onlyDevice7(first, endOfDownload);
  onlyDevice7(commitAt, endOfWait);
  EXPECT_FALSE(link.busy());
}

// Between the download and the programming the link polls: the display shows
// whether the controller is still there, a controller that stops answering
// is noticed, and the download, still held, is programmed once the
// controller answers again.
TEST_F(DeviceLinkTest, AHeldDownloadIsPolledThroughAndProgrammedAfterward) {
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy downloaded(&link, &DeviceLink::firmwareDownloadFinished);
  QSignalSpy committed(&link, &DeviceLink::firmwareCommitFinished);
  QSignalSpy lost(&link, &DeviceLink::deviceLost);
  QSignalSpy identified(&link, &DeviceLink::identified);
  const FirmwareBytes image = patternFirmware(4);
  ASSERT_TRUE(link.DownloadFirmware(image, firmwareHeader(), 5));
  ASSERT_EQ(waitForCode(downloaded, 20000), static_cast<int>(DownloadResult::Ok));
  ASSERT_TRUE(link.firmwareHeld());
  EXPECT_FALSE(link.busy());
  EXPECT_EQ(link.status().PollStep, 1);

  // Polls go out, identification among them.
  const std::size_t heldAt = fake.requests().size();
  identified.clear();
  ASSERT_TRUE(waitFor([&] { return !identified.isEmpty(); }, 2000));
  EXPECT_GT(fake.requests().size(), heldAt + 2);

  // The controller falls silent: lost; it answers again: found.
  fake.setSilent(true);
  ASSERT_TRUE(waitFor([&] { return !lost.isEmpty(); }, 3000));
  EXPECT_EQ(link.status().LinkState, 0);
  fake.setSilent(false);
  ASSERT_TRUE(waitFor([&] { return link.status().LinkState == 1; }, 3000));
  EXPECT_TRUE(link.firmwareHeld());
  EXPECT_TRUE(fake.commits().empty());

  ASSERT_TRUE(link.CommitFirmware());
  EXPECT_TRUE(link.busy());
  EXPECT_FALSE(link.CommitFirmware()) << "one commit at a time";
  ASSERT_EQ(waitForCode(committed, 5000), static_cast<int>(ReadyResult::Ready));
  ASSERT_EQ(fake.commits().size(), 1U);
  EXPECT_TRUE(fake.commits()[0].checksumMatches);
  EXPECT_EQ(fake.commits()[0].address, 5);
  EXPECT_FALSE(link.firmwareHeld());
  EXPECT_FALSE(link.busy());
}

// Another transfer gives a held download up: what the controller holds after
// it is no longer known to be the download.
TEST_F(DeviceLinkTest, AReadAfterADownloadGivesTheDownloadUp) {
  fake.fillMemoryPattern(3);
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy downloaded(&link, &DeviceLink::firmwareDownloadFinished);
  QSignalSpy read(&link, &DeviceLink::readFinished);
  ASSERT_TRUE(link.DownloadFirmware(patternFirmware(5), firmwareHeader(), 5));
  ASSERT_EQ(waitForCode(downloaded, 20000), 0);
  ASSERT_TRUE(link.ReadDeviceImage(5));
  ASSERT_EQ(waitForCode(read, 20000), static_cast<int>(ReadResult::Ok));
  EXPECT_FALSE(link.firmwareHeld());
  EXPECT_FALSE(link.CommitFirmware());
  EXPECT_TRUE(fake.commits().empty());
}

TEST_F(DeviceLinkTest, FirmwareCommitResults) {
  using Steps = std::vector<FakeController::StatusStep>;
  struct Case {
    const char* name;
    Steps statuses;
    bool silentAfterCommit;
    bool commitUnanswered;
    int deadline;
    int code;
  };
  const std::vector<Case> cases{
      {"ready after busy", Steps{{1, 60}, {2, 60}, {0, 0}}, false, false, 1000, 0},
      {"ready at once", Steps{{0, 0}}, false, false, 1000, 0},
      {"unknown statuses are waited through", Steps{{7, 60}, {6, 60}, {10, 60}, {1, 60}, {0, 0}}, false,
       false, 1500, 0},
      {"status 3", Steps{{1, 60}, {3, 0}}, false, false, 1000, 1},
      {"status 4", Steps{{4, 0}}, false, false, 1000, 2},
      {"status 5", Steps{{2, 60}, {5, 0}}, false, false, 1000, 3},
      {"busy until the deadline", Steps{{1, 0}}, false, false, 600, 4},
      {"only unknown statuses", Steps{{6, 100}, {8, 0}}, false, false, 600, 4},
      {"lost while storing", Steps{{1, 0}}, true, false, 5000, 5},
      {"commit unanswered", Steps{{1, 60}, {0, 0}}, false, true, 1000, 6},
  };
  // The cases run at the same time, each on its own controller.
  struct Run {
    std::unique_ptr<FakeController> controller;
    std::unique_ptr<DeviceLink> link;
    std::unique_ptr<QSignalSpy> downloaded;
    std::unique_ptr<QSignalSpy> committed;
    qint64 commitNs = 0;
  };
  std::vector<Run> runs;
  for (const Case& c : cases) {
    Run run;
    run.controller = std::make_unique<FakeController>(ports);
    FakeController& controller = *run.controller;
    ASSERT_TRUE(controller.isOpen());
    answerAt5(controller);
    controller.setReadiness(c.statuses);
    controller.setSilentAfterCommit(c.silentAfterCommit);
    if (c.commitUnanswered) controller.addFault({Fault::Silence, fn::Commit, 0, -1, 0});
    LinkTimings timings = fastTimings();
    timings.ReadinessDeadline = c.deadline;
    run.link = std::make_unique<DeviceLink>(timings, ports.makePort(), clock);
    ASSERT_EQ(run.link->OpenComPort(controller.slavePath()), OpenResult::Opened);
    run.downloaded = std::make_unique<QSignalSpy>(run.link.get(), &DeviceLink::firmwareDownloadFinished);
    run.committed = std::make_unique<QSignalSpy>(run.link.get(), &DeviceLink::firmwareCommitFinished);
    runs.push_back(std::move(run));
  }
  ASSERT_TRUE(waitFor(
      [&] {
        return std::all_of(runs.begin(), runs.end(),
                           [](const Run& r) { return r.link->status().LinkState == 1; });
      },
      5000));
  for (Run& run : runs) {
    ASSERT_TRUE(run.link->DownloadFirmware(patternFirmware(2), firmwareHeader(), 5));
  }
  ASSERT_TRUE(waitFor(
      [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return !r.downloaded->isEmpty(); });
      },
      30000));
  for (Run& run : runs) {
    ASSERT_EQ(run.downloaded->first().first().toInt(), 0);
    run.commitNs = clock.nowNs();
    ASSERT_TRUE(run.link->CommitFirmware());
  }
  ASSERT_TRUE(waitFor(
      [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return !r.committed->isEmpty(); });
      },
      10000));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Run& run = runs[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run.committed->first().first().toInt(), c.code);
    if (c.code == 4) {
      EXPECT_GE(clock.nowNs() - run.commitNs, c.deadline * qint64{1000000});
    }
    EXPECT_FALSE(run.link->busy());
    EXPECT_FALSE(run.link->CommitFirmware()) << "the download is used up";
  }
}

TEST_F(DeviceLinkTest, StopReleasesAHeldDownload) {
  DeviceLink link(fastTimings(), ports.makePort(), clock);
  connectLink(link);
  QSignalSpy downloaded(&link, &DeviceLink::firmwareDownloadFinished);
  QSignalSpy committed(&link, &DeviceLink::firmwareCommitFinished);
  ASSERT_TRUE(link.DownloadFirmware(patternFirmware(3), firmwareHeader(), 5));
  ASSERT_EQ(waitForCode(downloaded, 20000), 0);
  ASSERT_TRUE(link.firmwareHeld());
  link.requestStop();
  EXPECT_FALSE(link.busy());
  EXPECT_FALSE(link.CommitFirmware());
  const std::size_t before = fake.requests().size();
  EXPECT_TRUE(waitFor([&] { return fake.requests().size() > before + 2; }, 1000)) << "polling again";
  EXPECT_TRUE(fake.commits().empty());
  EXPECT_TRUE(committed.isEmpty());
}

}  // namespace
}  // namespace hvx
