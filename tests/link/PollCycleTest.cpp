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

// An identification reply from the controller at `address`: 14 data bytes.
QByteArray identReply(uint8_t address) {
  QByteArray data(14, '\0');
  data[0] = static_cast<char>(address);
  return dataReply(address, fn::ReadInfo, data);
}

TEST(PollCycle, TheThirdMissedPollInARowLosesTheController) {
  LiveStatus status;
  PollCycle poll(status, 3);
  const PollCycle::Request ident = poll.request(false, QDateTime());
  ASSERT_EQ(ident.kind, RequestKind::Req_Identify);
  ASSERT_TRUE(poll.judge(ident.kind, ident.frame, identReply(7)).good);
  ASSERT_TRUE(poll.linkUp());
  status.LiveWords.fill(9);

  // Two misses are not enough; a good reply starts the count again.
  EXPECT_EQ(poll.replyWindowClosed(RequestKind::Req_Status), PollCycle::Missed::KeepPolling);
  EXPECT_EQ(poll.replyWindowClosed(RequestKind::Req_ChannelStates), PollCycle::Missed::KeepPolling);
  EXPECT_EQ(status.MissedReplies, 2);
  EXPECT_TRUE(poll.judge(ident.kind, ident.frame, identReply(7)).good);
  EXPECT_EQ(status.MissedReplies, 0);
  // A reply that answers something else is no reply: it does not reset.
  EXPECT_EQ(poll.replyWindowClosed(RequestKind::Req_Status), PollCycle::Missed::KeepPolling);
  const PollCycle::Reply stray =
      poll.judge(ident.kind, ident.frame, dataReply(7, fn::ReadInfo, QByteArray(3, '\1')));
  EXPECT_FALSE(stray.good);
  EXPECT_EQ(status.MissedReplies, 1);
  EXPECT_EQ(poll.replyWindowClosed(RequestKind::Req_Status), PollCycle::Missed::KeepPolling);
  // A transfer's request keeps its own tries: its silence is no missed poll.
  EXPECT_EQ(poll.replyWindowClosed(RequestKind::Req_ReadBlock), PollCycle::Missed::KeepPolling);
  EXPECT_EQ(status.MissedReplies, 2);
  EXPECT_TRUE(poll.linkUp());

  // The third in a row: gone, and nothing of it is shown any more.
  ASSERT_EQ(poll.replyWindowClosed(RequestKind::Req_Status), PollCycle::Missed::Lost);
  poll.lose();
  EXPECT_FALSE(poll.linkUp());
  EXPECT_EQ(status.MissedReplies, 0);
  EXPECT_EQ(status.ReplyAddress, Default_Address);
  EXPECT_EQ(status.RequestAddress, Default_Address);
  EXPECT_EQ(status.LiveWords[0], 0);
}

}  // namespace
}  // namespace hvx
