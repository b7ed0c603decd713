// The count of the check of blocks answered while the line was suspect: when
// a block is settled, when it has used up its tries.

#include "link/BlockCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hvx {
namespace {

constexpr int kTries = 3;

BlockData filled(uint8_t value) {
  BlockData data{};
  data.fill(value);
  return data;
}

// One answer to a read of the block: its bytes (a fill byte), or a miss.
struct Answer {
  std::optional<uint8_t> fill;
  bool forgiven = false;
};

TEST(BlockCheck, ABlockIsReadUntilTwoReadsAgreeOrItsTriesAreUsedUp) {
  using Outcome = BlockCheck::Outcome;
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    Outcome last;
  };
  const std::vector<Case> cases{
      {"two equal reads", {{1}, {1}}, Outcome::Agreed},
      {"equal reads with another between", {{1}, {2}, {1}}, Outcome::Agreed},
      {"a miss between equal reads", {{1}, {std::nullopt}, {1}}, Outcome::Agreed},
      {"reads that never agree", {{1}, {2}, {3}}, Outcome::Exhausted},
      {"misses", {{std::nullopt}, {std::nullopt}, {std::nullopt}}, Outcome::Exhausted},
      {"forgiven misses do not count",
       {{std::nullopt, true}, {std::nullopt, true}, {std::nullopt, true}, {1}, {1}},
       Outcome::Agreed},
  };
  for (const Case& c : cases) {
    BlockCheck check(kTries);
    check.add(4);
    check.begin(false);
    std::vector<Outcome> outcomes;
    for (const Answer& a : c.answers) {
      const std::optional<BlockData> read = a.fill ? std::optional<BlockData>(filled(*a.fill)) : std::nullopt;
      outcomes.push_back(check.onRead(read, a.forgiven));
    }
    for (std::size_t i = 0; i + 1 < outcomes.size(); ++i) {
      EXPECT_EQ(outcomes[i], Outcome::Again) << c.what << ", answer " << i;
    }
    EXPECT_EQ(outcomes.back(), c.last) << c.what;
    if (c.last == Outcome::Agreed) {
      EXPECT_EQ(check.agreed(), filled(1)) << c.what;
    }
  }
}

TEST(BlockCheck, AWrittenBlockThatDiffersIsWrittenAgainAndReadAfresh) {
  BlockCheck check(kTries);
  check.add(2);
  check.begin(false);
  EXPECT_EQ(check.onRead(filled(9), false), BlockCheck::Outcome::Again);
  ASSERT_EQ(check.onRead(filled(9), false), BlockCheck::Outcome::Agreed);
  ASSERT_TRUE(check.rewrite());
  EXPECT_EQ(check.step(), BlockCheck::Step::Rewrite);
  // Whatever the rewrite's answer, the reads back tell whether it took; the
  // reads from before it count no more.
  EXPECT_EQ(check.onRewriteAnswer(false, false), BlockCheck::Outcome::Again);
  EXPECT_EQ(check.step(), BlockCheck::Step::Read);
  EXPECT_EQ(check.onRead(filled(9), false), BlockCheck::Outcome::Again);
  // A block that keeps differing is written again only so often.
  for (int i = 1; i < kTries; ++i) {
    ASSERT_TRUE(check.rewrite()) << i;
  }
  EXPECT_FALSE(check.rewrite());
}

TEST(BlockCheck, AFirmwareBlockIsWrittenAgainUntilOneTryIsAcknowledged) {
  BlockCheck check(kTries);
  check.add(1);
  check.begin(true);
  EXPECT_EQ(check.step(), BlockCheck::Step::Rewrite);
  EXPECT_EQ(check.onRewriteAnswer(false, true), BlockCheck::Outcome::Again);
  EXPECT_EQ(check.onRewriteAnswer(false, false), BlockCheck::Outcome::Again);
  EXPECT_EQ(check.onRewriteAnswer(true, false), BlockCheck::Outcome::Done);

  BlockCheck silent(kTries);
  silent.add(1);
  silent.begin(true);
  EXPECT_EQ(silent.onRewriteAnswer(false, false), BlockCheck::Outcome::Again);
  EXPECT_EQ(silent.onRewriteAnswer(false, false), BlockCheck::Outcome::Again);
  EXPECT_EQ(silent.onRewriteAnswer(false, false), BlockCheck::Outcome::Exhausted);
}

TEST(BlockCheck, BlocksAreCheckedOnceEachInBlockOrderWithTriesOfTheirOwn) {
  BlockCheck check(kTries);
  for (const int block : {7, 3, 7, 5}) {
    check.add(block);
  }
  EXPECT_EQ(check.count(), 3);
  check.begin(false);
  std::vector<int> order{check.block()};
  // The first block uses all but one of its tries.
  EXPECT_EQ(check.onRead(std::nullopt, false), BlockCheck::Outcome::Again);
  EXPECT_EQ(check.onRead(filled(1), false), BlockCheck::Outcome::Again);
  while (check.nextBlock()) {
    order.push_back(check.block());
    EXPECT_EQ(check.step(), BlockCheck::Step::Read);
    EXPECT_EQ(check.onRead(std::nullopt, false), BlockCheck::Outcome::Again) << check.block();
    EXPECT_EQ(check.onRead(filled(1), false), BlockCheck::Outcome::Again) << "no read of the block before";
  }
  EXPECT_EQ(order, (std::vector<int>{3, 5, 7}));
}

}  // namespace
}  // namespace hvx
