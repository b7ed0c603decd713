// What an answer on the line can be said to answer, among the requests the
// controller may still owe: the rules the transfer engine's safety rests on,
// held here case by case.

#include "link/Crc16.h"
#include "link/OwedRequests.h"
#include "link/RequestFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace hvx {
namespace {

constexpr uint32_t kThis = 7;     // the running transfer
constexpr uint32_t kEarlier = 6;  // the one before it
// Four blocks make up the image of the freshness and barrier tests.
constexpr int kBlocks = 4;

// A read reply holds address 5, the read function, the byte count, kBlockSize data bytes all equal
// to fill, and the CRC. It names no block, so only its bytes can tell which read it answers.
QByteArray readReply(uint8_t fill) {
  QByteArray frame;
  frame.append(char{5});
  frame.append(static_cast<char>(fn::ReadBlock));
  frame.append(static_cast<char>(kBlockSize));
  frame.append(QByteArray(kBlockSize, static_cast<char>(fill)));
  appendCrc(frame);
  return frame;
}

// The acknowledgement echoes the start register block * kBlockSize as high and low byte, followed
// by the count as two bytes, so it names its block.
QByteArray writeAck(int block) {
  const int reg = block * kBlockSize;
  QByteArray frame;
  frame.append(char{5});
  frame.append(static_cast<char>(fn::writeBlock(Blk_Config)));
  frame.append(static_cast<char>(reg >> 8));
  frame.append(static_cast<char>(reg & 0xFF));
  frame.append(char{0});
  frame.append(static_cast<char>(kBlockSize));
  appendCrc(frame);
  return frame;
}

// An owed entry holds the send time, the function, the block and the transfer that sent it.
OwedRequests::Owed read(int block, uint32_t transfer = kThis, qint64 sentNs = 0) {
  return OwedRequests::Owed{sentNs, fn::ReadBlock, block, transfer};
}

OwedRequests::Owed write(int block, uint32_t transfer = kThis) {
  return OwedRequests::Owed{0, fn::writeBlock(Blk_Config), block, transfer};
}

// Entries are added in order, so the index a test expects is the entry's position in this list.
OwedRequests owing(const std::vector<OwedRequests::Owed>& entries) {
  OwedRequests owed;
  for (const OwedRequests::Owed& e : entries) {
    owed.add(e);
  }
  return owed;
}

// An image whose block b is filled with the byte fills[b].
struct Image {
  // Block b covers the kBlockSize bytes from b * kBlockSize, and known says which blocks' bytes
  // the image may be trusted to hold.
  explicit Image(std::array<uint8_t, kBlocks> fills, std::vector<bool> known) : known(std::move(known)) {
    for (int b = 0; b < kBlocks; ++b) {
      std::fill_n(bytes.begin() + b * kBlockSize, kBlockSize, fills[static_cast<std::size_t>(b)]);
    }
  }
  OwedRequests::Blocks blocks() const { return OwedRequests::Blocks{known, bytes.data()}; }
  std::array<uint8_t, kBlocks * kBlockSize> bytes{};
  std::vector<bool> known;
};

TEST(OwedRequests, AnAnswerIsMatchedToTheRequestItCanOnlyBe) {
  // Index 0 reads block 0, indices 1 and 2 write blocks 1 and 2, index 3 reads block 1, and index
  // 4 reads block 3.
  const OwedRequests owed = owing({read(0), write(1), write(2), read(1), read(3)});
  struct Case {
    const char* what;
    QByteArray frame;
    std::optional<int> answered;
    int index;
  };
  // A read reply with no block named goes to the oldest read, index 0. Told that it answers block
  // 3, it goes to index 4 instead. The acknowledgement of block 3 finds no write of block 3 and
  // gives -1.
  const std::vector<Case> cases{
      {"a write's acknowledgement names its block", writeAck(2), std::nullopt, 2},
      {"a read names none: the oldest read", readReply(1), std::nullopt, 0},
      {"a read taken for block 3: one of block 3's reads", readReply(1), 3, 4},
      {"an acknowledgement of a block nobody wrote", writeAck(3), std::nullopt, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(owed.indexFor(c.frame, c.answered, kThis), c.index) << c.what;
  }
  // A block's answer of this transfer is not one owed to the transfer before.
  EXPECT_EQ(owing({read(3, kEarlier), read(3)}).indexFor(readReply(1), 3, kThis), 1);
}

TEST(OwedRequests, AReadIsTheBlocksOwnOnlyWhenNoOtherBlockOwedCouldHaveGivenIt) {
  // Blocks 0 and 1 known (bytes 0x11, 0x22), block 2 not.
  const Image image({0x11, 0x22, 0x33, 0x44}, {true, true, false, false});
  struct Case {
    const char* what;
    std::vector<OwedRequests::Owed> owed;
    uint8_t fill;
    bool fresh;
  };
  // The reply for block 3 is fresh only if no other read owed could have given these bytes. Block
  // 1's 0x22 differs from 0x11, so its read is ruled out, while block 0's 0x11 matches. Block 2's
  // bytes are unknown, so it could have given anything. The earlier transfer's read of block 3
  // could be the source too.
  const std::vector<Case> cases{
      {"nothing owed", {}, 0x11, true},
      {"only the block's own reads owed", {read(3), read(3)}, 0x11, true},
      {"a known block owed, with other bytes", {read(1), read(3)}, 0x11, true},
      {"a known block owed, with these bytes", {read(0), read(3)}, 0x11, false},
      {"a block of unknown bytes owed", {read(2), read(3)}, 0x55, false},
      {"a read of the transfer before owed", {read(3, kEarlier), read(3)}, 0x55, false},
      {"writes owed do not matter", {write(0), read(3)}, 0x11, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(owing(c.owed).freshRead(readReply(c.fill), 3, kThis, image.blocks()), c.fresh) << c.what;
  }
  // Without an image nothing owed elsewhere can be told apart.
  const std::vector<bool> known(kBlocks, true);
  // Every block is marked known but no bytes are given, so the owed read of block 0 cannot be
  // compared and the reply is not fresh.
  EXPECT_FALSE(owing({read(0)}).freshRead(readReply(0x11), 3, kThis, OwedRequests::Blocks{known, nullptr}));
}

TEST(OwedRequests, ABarrierIsAKnownBlockUnlikeEveryReadOwed) {
  struct Case {
    const char* what;
    std::array<uint8_t, kBlocks> fills;
    std::vector<bool> known;
    std::vector<OwedRequests::Owed> owed;
    int barrier;
  };
  // The barrier is the first known block whose bytes differ from every read owed elsewhere. With
  // read(0) owed over fills 1, 2, 3 that is block 1, and when block 1 also holds 1 it is block 2.
  // With blocks 0..2 all alike there is none. A read owed of an unknown block, or no read owed
  // besides block 3's own, also gives -1.
  const std::vector<Case> cases{
      {"no read owed elsewhere", {1, 2, 3, 4}, {true, true, true, false}, {read(3), write(0)}, -1},
      {"a read of unknown bytes owed", {1, 2, 3, 4}, {true, true, false, false}, {read(2)}, -1},
      {"the first known block unlike the owed", {1, 2, 3, 4}, {true, true, true, false}, {read(0)}, 1},
      {"alike blocks do not tell", {1, 1, 3, 4}, {true, true, true, false}, {read(0)}, 2},
      {"every known block alike", {1, 1, 1, 4}, {true, true, true, false}, {read(0)}, -1},
  };
  for (const Case& c : cases) {
    const Image image(c.fills, c.known);
    EXPECT_EQ(owing(c.owed).barrierBlock(3, kThis, image.blocks()), c.barrier) << c.what;
  }
}

TEST(OwedRequests, OnlyAnEarlierTransfersRequestOfTheBlockCanPassForOnesOwn) {
  // Block 1 is owed only by a write of the earlier transfer and block 2 by one of this transfer,
  // while a read of block 1 is owed by nobody.
  const OwedRequests owed = owing({write(1, kEarlier), write(2)});
  EXPECT_TRUE(owed.earlierTransferOwes(fn::writeBlock(Blk_Config), 1, kThis));
  EXPECT_FALSE(owed.earlierTransferOwes(fn::writeBlock(Blk_Config), 2, kThis));
  EXPECT_FALSE(owed.earlierTransferOwes(fn::ReadBlock, 1, kThis));
}

TEST(OwedRequests, AStartForgetsWhatCanNoLongerBeAnswered) {
  // The entries are sent at 100, 200 and 900, in the same unit as the times given to forgetStale.
  OwedRequests owed = owing({read(0, kEarlier, 100), read(1, kEarlier, 200), read(2, kEarlier, 900)});
  // At 1000 with a horizon of 850, only the entry sent at 100, now 900 old, lies past it, and -1
  // names no answered poll.
  owed.forgetStale(1000, 850, -1);  // older than the horizon
  ASSERT_EQ(owed.size(), 2U);
  EXPECT_EQ(owed.at(0).block, 1);
  // With the horizon out of reach, a poll answered at 500 drops the entry sent at 200 and keeps
  // the one sent at 900.
  owed.forgetStale(1000, 10000, 500);  // sent before a poll answered since
  ASSERT_EQ(owed.size(), 1U);
  EXPECT_EQ(owed.at(0).block, 2);
}

}  // namespace
}  // namespace hvx
