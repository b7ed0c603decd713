// The poll cycle without a port: the order of its requests, and what a reply
// changes in the live status.

#include "link/Crc16.h"
#include "link/PollCycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

QByteArray dataReply(uint8_t address, uint8_t function, const QByteArray& data) {
  QByteArray frame;
  frame.append(static_cast<char>(address));
  frame.append(static_cast<char>(function));
  frame.append(static_cast<char>(data.size()));
  frame.append(data);
  appendCrc(frame);
  return frame;
}

TEST(PollCycle, EachKindOnceACycleAndTheClockInTheStepsPlace) {
  LiveStatus status;
  status.ReplyAddress = 5;
  status.RequestAddress = 5;
  PollCycle poll(status);
  std::vector<RequestKind> kinds;
  for (int tick = 0; tick < 5; ++tick) {
    poll.step();
    kinds.push_back(poll.request(false, QDateTime()).kind);
  }
  EXPECT_EQ(kinds, (std::vector<RequestKind>{RequestKind::Req_Status, RequestKind::Req_ChannelStates,
                                             RequestKind::Req_AnalogueWords, RequestKind::Req_ImeiText,
                                             RequestKind::Req_Identify}));
  poll.step();
  const PollCycle::Request clock = poll.request(true, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  EXPECT_EQ(clock.kind, RequestKind::Req_SetClock);
  EXPECT_EQ(status.PollStep, 1) << "the clock goes in the step's place";
  // The live words come a block at a time, a new block each cycle.
  const uint8_t before = status.WordBlockBase;
  for (int tick = 0; tick < 5; ++tick) {
    poll.step();
    poll.request(false, QDateTime());
  }
  EXPECT_NE(status.WordBlockBase, before);
}

TEST(PollCycle, AReplyThatDoesNotDecodeChangesNothing) {
  LiveStatus status;
  PollCycle poll(status);
  const QByteArray data(16, '\3');
  const PollCycle::Reply good = poll.take(RequestKind::Req_Status, dataReply(5, fn::ReadInfo, data));
  EXPECT_TRUE(good.good);
  ASSERT_TRUE(good.status);
  EXPECT_EQ(status.DeviceStatus, good.status->DeviceStatus);

  LiveStatus untouched;
  PollCycle other(untouched);
  const PollCycle::Reply shortReply =
      other.take(RequestKind::Req_Status, dataReply(5, fn::ReadInfo, QByteArray(8, '\1')));
  EXPECT_FALSE(shortReply.good);
  EXPECT_FALSE(shortReply.status);
  EXPECT_EQ(untouched.DeviceStatus, device_status::None);
}

}  // namespace
}  // namespace hvx
