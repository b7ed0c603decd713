// The cutting of the line's bytes into reply frames: when a frame is taken,
// which requests it can answer, which frame begins a burst, and what happens
// to bytes that make no frame.

#include "link/Crc16.h"
#include "link/ReplyBursts.h"
#include "link/RequestFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvx {
namespace {

constexpr int kReplyEndMs = 5;
constexpr qint64 kMs = 1000000;

// A status reply of 21 bytes, its data all `fill`.
QByteArray reply(char fill) {
  QByteArray frame;
  frame.append('\x05');
  frame.append(static_cast<char>(fn::ReadInfo));
  frame.append('\x10');
  frame.append(QByteArray(16, fill));
  appendCrc(frame);
  return frame;
}

// Bytes that come at a time (ms), after so many requests.
struct Chunk {
  QByteArray bytes;
  qint64 atMs;
  uint32_t sent;
};

// A frame taken: its data byte, the requests sent when it began, whether it
// began a burst.
struct Taken {
  char fill;
  uint32_t seq;
  bool first;
  bool operator==(const Taken&) const = default;
};

std::string show(const std::vector<Taken>& taken) {
  std::string text;
  for (const Taken& t : taken) {
    text += std::string(1, t.fill) + "/" + std::to_string(t.seq) + (t.first ? "/first " : " ");
  }
  return text;
}

TEST(ReplyBursts, FramesAreTakenWhenWholeAndAnswerOnlyEarlierRequests) {
  const QByteArray a = reply('a');
  const QByteArray b = reply('b');
  QByteArray damaged = reply('c');
  damaged[5] = 'x';
  struct Case {
    const char* what;
    std::vector<Chunk> chunks;
    std::vector<Taken> taken;
  };
  const std::vector<Case> cases{
      {"one reply", {{a, 10, 1}}, {{'a', 1, true}}},
      // The frame began before the second request: it cannot answer it.
      {"a reply in pieces", {{a.left(8), 10, 1}, {a.mid(8), 11, 2}}, {{'a', 1, true}}},
      {"two replies run together", {{a + b, 10, 1}}, {{'a', 1, true}, {'b', 1, false}}},
      {"the second a moment later", {{a, 10, 1}, {b, 12, 2}}, {{'a', 1, true}, {'b', 2, false}}},
      {"the second after a silence",
       {{a, 10, 1}, {b, 10 + kReplyEndMs, 2}},
       {{'a', 1, true}, {'b', 2, true}}},
      {"noise spoils the rest of its burst", {{QByteArray(3, '\x55') + a, 10, 1}, {b, 11, 1}}, {}},
      {"a damaged reply, then one in the same burst", {{damaged, 10, 1}, {a, 12, 1}}, {}},
      {"a good reply, then a damaged one", {{a + damaged + b, 10, 1}}, {{'a', 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplyBursts bursts(kReplyEndMs);
    bursts.reset(-1);
    std::vector<Taken> taken;
    for (const Chunk& chunk : c.chunks) {
      for (const ReplyBursts::Frame& frame : bursts.take(chunk.bytes, chunk.atMs * kMs, chunk.sent)) {
        taken.push_back({frame.bytes[3], frame.seq, frame.firstOfBurst});
      }
    }
    EXPECT_EQ(taken, c.taken) << show(taken);
  }
}

// Bytes that make no whole frame wait for the burst's end, and are dropped
// then; the next frame begins a burst of its own.
TEST(ReplyBursts, ABurstEndsWithASilenceAndDropsWhatMadeNoFrame) {
  const QByteArray a = reply('a');
  ReplyBursts bursts(kReplyEndMs);
  bursts.reset(-1);
  ASSERT_TRUE(bursts.take(a.left(10), 10 * kMs, 3).empty());
  EXPECT_TRUE(bursts.midFrame());
  EXPECT_EQ(bursts.seq(), 3U);
  EXPECT_EQ(bursts.burstEndNs(), (10 + kReplyEndMs) * kMs);
  EXPECT_FALSE(bursts.quiet(20 * kMs)) << "a frame not yet whole is not quiet";
  EXPECT_FALSE(bursts.dropIfEnded((10 + kReplyEndMs) * kMs - 1));
  EXPECT_TRUE(bursts.dropIfEnded((10 + kReplyEndMs) * kMs));
  EXPECT_FALSE(bursts.midFrame());
  EXPECT_TRUE(bursts.quiet((10 + kReplyEndMs) * kMs));
  EXPECT_FALSE(bursts.dropIfEnded(30 * kMs)) << "dropped once";

  // The rest of the cut reply is not a frame's start.
  EXPECT_TRUE(bursts.take(a.mid(10), 16 * kMs, 4).empty());
  EXPECT_TRUE(bursts.dropIfEnded(30 * kMs));
  const std::vector<ReplyBursts::Frame> frames = bursts.take(a, 40 * kMs, 5);
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0].seq, 5U);
  EXPECT_TRUE(frames[0].firstOfBurst);
  EXPECT_FALSE(bursts.quiet(40 * kMs + 1)) << "the last byte just came";
  EXPECT_TRUE(bursts.quiet((40 + kReplyEndMs) * kMs));
}

// The silence before a burst is how long the controller kept the line quiet
// before answering: from the request, or from the line's last byte before
// the burst where that came later.
TEST(ReplyBursts, TheSilenceBeforeABurstCountsFromTheRequestOrTheLastByte) {
  const QByteArray a = reply('a');
  ReplyBursts bursts(kReplyEndMs);
  bursts.reset(2 * kMs);  // the line's last byte before the transfer
  ASSERT_EQ(bursts.take(a, 50 * kMs, 1).size(), 1U);
  EXPECT_EQ(bursts.silenceBeforeBurst(20 * kMs), 30 * kMs);
  EXPECT_EQ(bursts.silenceBeforeBurst(0), 48 * kMs);
  // A frame that follows closely belongs to the same burst.
  ASSERT_EQ(bursts.take(a, 52 * kMs, 2).size(), 1U);
  EXPECT_EQ(bursts.silenceBeforeBurst(20 * kMs), 30 * kMs);
  ASSERT_EQ(bursts.take(a, 80 * kMs, 3).size(), 1U);
  EXPECT_EQ(bursts.silenceBeforeBurst(70 * kMs), 10 * kMs);
  EXPECT_EQ(bursts.silenceBeforeBurst(40 * kMs), 28 * kMs) << "the line talked after the request";
}

}  // namespace
}  // namespace hvx
