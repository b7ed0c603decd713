// The link on a pseudo-terminal at the controller's own timings, end to end:
// the poll cycle, a controller that falls silent, and a clean line that needs
// no retry. The fault tables run in virtual time (DeviceLinkTest); these few
// keep the real port, the real clock and a controller on a thread of its own.

#include "link/DeviceLink.h"
#include "support/FakeController.h"
#include "support/LinkWaits.h"
#include "support/ThreadHoldUps.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace hvx {
namespace {

using test::FakeController;
using test::fastTimings;
using test::ThreadHoldUps;
using test::waitFor;

// The waits on the real clock are caps, not claims: a loaded machine only
// makes these tests slower.
constexpr int kCapMs = 60000;

class DeviceLinkRealTimingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake.isOpen());
    fake.setAddress(5);
    fake.setWirePacing(false);
  }

  // Opens the link on the controller's port and waits until the controller
  // has identified itself.
  static void connectLink(DeviceLink& link, FakeController& controller) {
    ASSERT_EQ(link.OpenComPort(controller.slavePath()), OpenResult::Opened);
    ASSERT_TRUE(waitFor([&] { return link.status().LinkState == 1; }, kCapMs));
  }
  void connectLink(DeviceLink& link) { connectLink(link, fake); }

  FakeController fake;
};

TEST_F(DeviceLinkRealTimingsTest, PollCycleFillsTheLiveStatus) {
  fake.setWirePacing(true);
  FakeController::Identity identity;
  identity.deviceType = 321;
  identity.versionA = {0x01, 0x20};
  identity.versionB = {0x02, 0x07};
  identity.idWord = 0x00AB;
  identity.versionText = {0x01, 0x21};
  fake.setIdentity(identity);
  FakeController::Live live;
  live.flags = 0xC0E0;
  live.channelStates[1] = 0x01;   // channel 0
  live.channelStates[14] = 0x80;  // channel 127
  for (std::size_t i = 0; i < 128; ++i) {
    live.words[i] = static_cast<uint16_t>(1000 + i);
  }
  live.modemText = QByteArray("490154203237518 ");
  fake.setLive(live);

  DeviceLink link;  // the controller's own timings
  QSignalSpy polled(&link, &DeviceLink::polled);
  QSignalSpy words(&link, &DeviceLink::analogueWordsReceived);
  // The live words as the first block of them came: later rounds ask for
  // the next blocks.
  LiveStatus atFirstWords;
  QObject::connect(&link, &DeviceLink::analogueWordsReceived, &link, [&] {
    if (words.size() == 1) atFirstWords = link.status();
  });
  // A status poll went to the device's own address, after its
  // identification came (a round later, where the reply missed its window).
  const auto statusPolledAt = [&](uint8_t address) {
    const auto log = fake.requests();
    return std::any_of(log.begin(), log.end(), [&](const auto& r) {
      return r.function == fn::ReadInfo && r.reg == 0x2000 && r.address == address;
    });
  };
  ASSERT_EQ(link.OpenComPort(fake.slavePath()), OpenResult::Opened);
  // One of each kind of reply. On a loaded machine a reply may miss its
  // window and wait for the next round.
  ASSERT_TRUE(waitFor(
      [&] {
        const LiveStatus& s = link.status();
        return s.LinkState == 1 && s.DeviceFlags != 0 && !s.ModemIdText.isEmpty() && !words.isEmpty() &&
               channelState(s.ChannelStateMap, 0) && polled.size() >= 6 &&
               fake.requestCount(fn::ReadInfo) >= 4 &&  // two status polls, identification, modem text
               statusPolledAt(5);
      },
      kCapMs));

  std::vector<int> steps;
  for (const auto& args : polled) steps.push_back(args.first().toInt());
  EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6), (std::vector<int>{1, 2, 3, 4, 0, 1}));

  const LiveStatus& s = link.status();
  EXPECT_EQ(s.LinkState, 1);
  EXPECT_EQ(s.ReplyAddress, 5);
  EXPECT_EQ(s.RequestAddress, 5) << "the first identification names the device";
  EXPECT_EQ(s.Ident.DeviceType, 321);
  EXPECT_EQ(s.Ident.DeviceVersionA, QStringLiteral("01.20"));
  EXPECT_EQ(s.Ident.DeviceVersionB, QStringLiteral("02.07"));
  EXPECT_EQ(s.Ident.DeviceIdWord, QStringLiteral("00AB"));
  EXPECT_EQ(s.Ident.DeviceVersionText, QStringLiteral("0121"));
  EXPECT_EQ(s.DeviceFlags, 0xC0E0);
  EXPECT_EQ(s.DeviceStatus, 0);
  EXPECT_EQ(s.Status.Hour, 0x12);
  EXPECT_TRUE(channelState(s.ChannelStateMap, 0));
  EXPECT_TRUE(channelState(s.ChannelStateMap, 127));
  EXPECT_FALSE(channelState(s.ChannelStateMap, 8));
  EXPECT_EQ(s.ModemIdText, QStringLiteral("490154203237518 "));
  const int base = words.first().first().toInt();
  EXPECT_EQ(base % 16, 0);
  EXPECT_EQ(atFirstWords.LiveWords[static_cast<std::size_t>(base)], 1000 + base);
  EXPECT_EQ(atFirstWords.LiveWords[static_cast<std::size_t>(base + 15)], 1000 + base + 15);
  EXPECT_EQ(atFirstWords.LiveWords[static_cast<std::size_t>((base + 16) % 128)], 0) << "not asked yet";
  // The first request for live words after start asks for block 0x10.
  const auto log = fake.requests();
  const auto firstWords = std::find_if(log.begin(), log.end(), [](const auto& r) {
    return r.function == fn::ReadRegisters && r.reg >= 0x0100;
  });
  ASSERT_NE(firstWords, log.end());
  EXPECT_EQ(firstWords->reg, 0x0110);

  // Until the first identification reply the live-state polls go to address 0,
  // never to 200, where another device of the bus may answer.
  const auto firstIdentify = std::find_if(
      log.begin(), log.end(), [](const auto& r) { return r.function == fn::ReadInfo && r.reg == 0x0000; });
  const auto firstStates = std::find_if(log.begin(), log.end(), [](const auto& r) {
    return r.function == fn::ReadRegisters && r.reg == 0x0000;
  });
  ASSERT_NE(firstStates, log.end());
  ASSERT_LT(firstStates, firstIdentify) << "kind 2 is polled before kind 0";
  EXPECT_EQ(firstStates->address, 0);
  EXPECT_EQ(firstWords->address, 0);

  // The status poll went to 200 before the identification and to the device after.
  std::vector<uint8_t> statusAddresses;
  for (const auto& r : fake.requests()) {
    if (r.function == fn::ReadInfo && r.reg == 0x2000) statusAddresses.push_back(r.address);
  }
  ASSERT_GE(statusAddresses.size(), 2U);
  EXPECT_EQ(statusAddresses.front(), Default_Address);
  EXPECT_EQ(statusAddresses.back(), 5);
}

// How long the misses take is pinned in virtual time (DeviceLinkTest); here
// the loss and the return on a real line.
TEST_F(DeviceLinkRealTimingsTest, ASilentControllerIsLostAndFoundAgain) {
  DeviceLink link;  // 200 ms polls, 500 ms no-reply
  connectLink(link);
  QSignalSpy lost(&link, &DeviceLink::deviceLost);
  QSignalSpy polled(&link, &DeviceLink::polled);
  fake.setSilent(true);
  ASSERT_TRUE(waitFor([&] { return !lost.isEmpty(); }, kCapMs));
  // The no-reply time is started by a poll: each miss after the first
  // waited for one.
  EXPECT_GE(polled.size(), LinkTimings{}.MissesForLost - 1);
  EXPECT_EQ(link.status().LinkState, 0);
  EXPECT_EQ(link.status().ReplyAddress, Default_Address);
  EXPECT_EQ(link.status().RequestAddress, Default_Address);

  // Back on the line: found again at the next identification.
  fake.setSilent(false);
  EXPECT_TRUE(waitFor([&] { return link.status().LinkState == 1; }, kCapMs));
  EXPECT_EQ(link.status().RequestAddress, 5);
}

// The controller's own timings for the blocks, on a line paced at 115200
// baud: the images come over whole, whatever the machine's load; and where
// the line stayed clean, no try needs a second go, a read and a write each
// send exactly their 288 blocks. (The poll and the waits around the commit
// are shortened; they do not touch the blocks.) Read and write run at once,
// on two controllers, to keep the test short.
TEST_F(DeviceLinkRealTimingsTest, ACleanLineNeedsNoRetriesAtTheRealTimings) {
  LinkTimings timings;
  timings.Poll_Interval = fastTimings().Poll_Interval;
  timings.CommitPause = fastTimings().CommitPause;
  timings.ReadinessPoll = fastTimings().ReadinessPoll;
  FakeController reader;
  FakeController writer;
  for (FakeController* controller : {&reader, &writer}) {
    ASSERT_TRUE(controller->isOpen());
    controller->setAddress(5);
    controller->setReadiness({{1, 100}, {0, 0}});
    // A controller that takes its time to store a block: its reply to a block
    // write starts 14.4 ms after the request began to go out, past a window
    // counted from the send instead of from the request's last byte.
    controller->setThinkTimeUs(2500);
  }
  reader.fillMemoryPattern(21);
  const DeviceImage image = FakeController::memoryPattern(22);
  DeviceLink readLink(timings);
  DeviceLink writeLink(timings);
  ASSERT_NO_FATAL_FAILURE(connectLink(readLink, reader));
  ASSERT_NO_FATAL_FAILURE(connectLink(writeLink, writer));
  reader.clearLog();
  writer.clearLog();
  QSignalSpy read(&readLink, &DeviceLink::readFinished);
  QSignalSpy written(&writeLink, &DeviceLink::writeFinished);
  // Both links run on this thread: a request sent late by a thread held up
  // meets a window that began before it went out.
  const ThreadHoldUps linkHeldUp(FakeController::kStallNs);
  ASSERT_TRUE(readLink.ReadDeviceImage(5));
  ASSERT_TRUE(writeLink.WriteDeviceImage(image, 5));
  ASSERT_TRUE(waitFor([&] { return !read.isEmpty() && !written.isEmpty(); }, kCapMs));
  const int linkHoldUps = linkHeldUp.count();

  const int readCode = read.first().first().toInt();
  const int writeCode = written.first().first().toInt();

  // A retry, or a transfer that fails, is the link's fault only where both
  // sides kept to the wire's time. A loaded machine may hold up the fake's
  // thread (its reply then starts late or has a gap, and while it still
  // talks it hears nothing, not even the commit) or the links' (a request
  // goes out after its window began). The line it then plays is no longer
  // clean: a missed window may cost a try again, and a controller that
  // seems silent for long enough ends the transfer with no reply. Whatever
  // the load: no other result, no damaged request, the images whole where
  // the blocks all went, every block asked for, and no block written again
  // without a missed window.
  struct Side {
    const char* name;
    const DeviceLink& link;
    const FakeController& controller;
    uint8_t function;
    int code;
    bool blocksDone;  // the commit goes after the last block
  };
  for (const Side& side :
       {Side{"read", readLink, reader, fn::ReadBlock, readCode, readCode == static_cast<int>(ReadResult::Ok)},
        Side{"write", writeLink, writer, fn::writeBlock(Blk_Config), writeCode,
             writeCode == static_cast<int>(WriteResult::Ok) ||
                 writeCode == static_cast<int>(WriteResult::CommitNoReply)}}) {
    SCOPED_TRACE(side.name);
    const bool write = side.function != fn::ReadBlock;
    const int requests = side.controller.requestCount(side.function);
    const int retries = side.link.transferRetries();
    EXPECT_EQ(side.controller.badFrames(), 0);
    if (side.blocksDone) {
      EXPECT_GE(requests, 288) << "every block asked for";
    }
    if (write) {
      // The check after retries reads blocks; writes are tries alone. (A
      // late answer may stand in for a retry, so there may be fewer.)
      EXPECT_LE(requests, 288 + retries) << "each write again follows a missed window";
    }
    if (linkHoldUps == 0 && side.controller.stalls() == 0) {
      EXPECT_EQ(side.code, 0) << "Ok";
      EXPECT_EQ(retries, 0);
      EXPECT_EQ(side.controller.deafRequests(), 0);
      // No retry, so no check after it: the 288 blocks and not one request more.
      EXPECT_EQ(requests, 288);
      EXPECT_EQ(side.controller.requestCount(fn::ReadBlock), write ? 0 : 288);
    } else {
      const std::vector<int> noReply = write ? std::vector<int>{static_cast<int>(WriteResult::NoReply),
                                                                static_cast<int>(WriteResult::CommitNoReply)}
                                             : std::vector<int>{static_cast<int>(ReadResult::NoReply)};
      EXPECT_TRUE(side.code == 0 || std::find(noReply.begin(), noReply.end(), side.code) != noReply.end())
          << "result " << side.code;
      std::printf(
          "%s: the line was not clean (the fake held up %d times, the links %d); %d retries, %d requests "
          "unheard, result %d\n",
          side.name, side.controller.stalls(), linkHoldUps, retries, side.controller.deafRequests(), side.code);
    }
  }
  if (readCode == static_cast<int>(ReadResult::Ok)) {
    const std::optional<DeviceImage> back = readLink.takeReadImage();
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == reader.memory());
  }
  if (writeCode == static_cast<int>(WriteResult::Ok) || writeCode == static_cast<int>(WriteResult::CommitNoReply)) {
    EXPECT_TRUE(writer.memory() == image);
  }
}

}  // namespace
}  // namespace hvx
