// The rules of the blocks' tries, without the line: when a block has failed,
// what a forgiven miss costs, how many misses a transfer forgives, when a try
// is over, and the progress a block reports.

#include "link/BlockSequence.h"
#include "link/RequestFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hvx {
namespace {

constexpr int kTries = 3;
constexpr int kPauseMs = 20;
constexpr qint64 kTickNs = kPauseMs * 1000000LL;

constexpr int kConfigBlocks = kConfigImageBytes / kBlockSize;

// A transfer of `count` blocks: of the image, or of the firmware where the
// image has fewer.
BlockSequence started(int count, bool forwarded = false) {
  BlockSequence blocks(kTries, kPauseMs);
  blocks.setBlockCounts(std::min(count, kConfigBlocks), count);
  blocks.start(count > kConfigBlocks, forwarded, 0);
  return blocks;
}

// One missed try of the block in hand, to its end; false once the block has
// failed.
bool miss(BlockSequence& blocks, bool backlog) {
  blocks.sent();
  blocks.missed();
  return blocks.tryFailed(backlog);
}

TEST(BlockSequence, ABlockFailsWhenItsCountedMissesReachItsTries) {
  struct Case {
    const char* what;
    std::vector<bool> backlogs;  // one a miss: whether the controller was answering earlier requests
    int failsAt;                 // the miss that fails the block (1-based), 0: none does
  };
  const std::vector<Case> cases{
      {"misses on a quiet line", {false, false, false}, 3},
      {"one short of the tries", {false, false}, 0},
      {"busy misses do not count", {true, true, true}, 0},
      {"busy misses, then the tries", {true, true, true, false, false, false}, 6},
      {"mixed", {false, true, false, true, false}, 5},
      // Forgiven up to as many again as a block has tries: the fourth busy
      // miss counts.
      {"busy beyond the block's patience", {true, true, true, true, true, true}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockSequence blocks = started(10);
    int failedAt = 0;
    for (std::size_t i = 0; i < c.backlogs.size() && failedAt == 0; ++i) {
      if (!miss(blocks, c.backlogs[i])) {
        failedAt = static_cast<int>(i) + 1;
      }
    }
    EXPECT_EQ(failedAt, c.failsAt);
    EXPECT_EQ(blocks.retries(), failedAt > 0 ? failedAt : static_cast<int>(c.backlogs.size()))
        << "every miss is a retry, forgiven or not";
  }
}

// A forgiven miss costs a retry and the wait a retry takes (the block is no
// longer on its first try), but none of the block's tries; the next block
// starts with all of its own.
TEST(BlockSequence, AForgivenMissCostsARetryButNoTry) {
  BlockSequence blocks = started(10);
  ASSERT_TRUE(blocks.firstTry());
  EXPECT_TRUE(miss(blocks, true));
  EXPECT_FALSE(blocks.firstTry());
  EXPECT_EQ(blocks.retries(), 1);
  // Still all the tries: the block fails only at the third counted miss.
  EXPECT_TRUE(miss(blocks, false));
  EXPECT_TRUE(miss(blocks, false));
  EXPECT_FALSE(miss(blocks, false));

  blocks = started(10);
  EXPECT_TRUE(miss(blocks, false));
  EXPECT_TRUE(miss(blocks, false));
  ASSERT_TRUE(blocks.nextBlock());
  EXPECT_EQ(blocks.block(), 1);
  EXPECT_TRUE(blocks.firstTry());
  EXPECT_TRUE(miss(blocks, false));
  EXPECT_TRUE(miss(blocks, false)) << "the block before used up none of this one's tries";
  EXPECT_EQ(blocks.retries(), 4) << "retries are the transfer's";
}

// Over the transfer a few blocks' worth of misses are forgiven, one more
// block's worth for every 32 blocks; the check after the blocks draws on the
// same budget, a block of it forgiven afresh.
TEST(BlockSequence, ATransferForgivesAFewBlocksWorthOfMisses) {
  struct Case {
    int count;
    int budget;  // misses forgiven in the whole transfer
  };
  const std::vector<Case> cases{
      {1, 3 * kTries}, {31, 3 * kTries}, {32, 4 * kTries}, {288, 12 * kTries}, {512, 19 * kTries},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("blocks: " + std::to_string(c.count));
    BlockSequence blocks = started(c.count);
    int forgiven = 0;
    // Every block busy to its limit, and then the check's blocks.
    for (int block = 0; block < c.count; ++block) {
      for (int i = 0; i < kTries && blocks.forgive(true); ++i) {
        ++forgiven;
      }
      blocks.nextBlock();
    }
    for (int checked = 0; checked < c.count; ++checked) {
      blocks.startCheckBlock();
      for (int i = 0; i < kTries && blocks.forgive(true); ++i) {
        ++forgiven;
      }
    }
    EXPECT_EQ(forgiven, std::min(c.budget, 2 * c.count * kTries));
    EXPECT_FALSE(blocks.forgive(false)) << "a miss without a backlog is never forgiven";
  }

  // Once the budget is spent a busy miss counts like any other.
  BlockSequence blocks = started(1);
  for (int i = 0; i < 3 * kTries; ++i) {
    blocks.startCheckBlock();
    ASSERT_TRUE(blocks.forgive(true));
  }
  blocks.startCheckBlock();
  EXPECT_FALSE(blocks.forgive(true));
  EXPECT_TRUE(miss(blocks, true));
  EXPECT_TRUE(miss(blocks, true));
  EXPECT_FALSE(miss(blocks, true));
}

// A try is over once judged and its block ticks have come: one since it went
// out, two after a good try behind the forwarding controller.
TEST(BlockSequence, ATryIsOverAfterItsBlockTicks) {
  struct Case {
    const char* what;
    bool forwarded;
    bool good;
    int ticks;  // ticks after the try went out until it is over
  };
  const std::vector<Case> cases{
      {"answered", false, true, 1},
      {"missed", false, false, 1},
      {"answered behind the forwarding controller", true, true, 2},
      {"missed behind the forwarding controller", true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockSequence blocks = started(4, c.forwarded);
    blocks.sent();
    EXPECT_FALSE(blocks.tryOver()) << "in flight";
    if (c.good) {
      blocks.answered();
    } else {
      blocks.missed();
    }
    qint64 now = 0;
    blocks.tick(now);
    int ticks = 0;
    while (!blocks.tryOver() && ticks < 5) {
      now = blocks.nextTickNs();
      blocks.tick(now);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(now, c.ticks * kTickNs) << "ticks come a block pause apart from the start";
  }
}

TEST(BlockSequence, ABlockDoneReportsTheShareOfTheImageBeforeIt) {
  struct Case {
    bool firmware;
    int block;
    int percent;
  };
  const std::vector<Case> cases{
      {false, 0, 0},    {false, 2, 0},   {false, 3, 1},   {false, 144, 50},
      {false, 287, 99}, {true, 256, 50}, {true, 511, 99},
  };
  for (const Case& c : cases) {
    BlockSequence blocks(kTries, kPauseMs);
    blocks.start(c.firmware, false, 0);
    const int count = blocks.count();
    for (int i = 0; i < c.block; ++i) {
      ASSERT_TRUE(blocks.nextBlock());
    }
    EXPECT_EQ(blocks.percentDone(), c.percent) << "block " << c.block << " of " << count;
    // The last block done is not the end: the check, the commit may follow.
    if (c.block == count - 1) {
      EXPECT_FALSE(blocks.nextBlock());
    }
  }
}

}  // namespace
}  // namespace hvx
