/*
 * Keeps the requests whose answers may still arrive, oldest first, and decides which of them a
 * received frame answers. Entries join at the back and the queue is capped. Old entries leave from
 * the front. An answered entry goes either alone or together with every entry before it. Block
 * reads carry no block number, so freshRead and barrierBlock compare block bytes in the image with
 * the bytes of every other owed read, and refuse whenever some other owed read could hold the same
 * bytes.
 */
#include "link/OwedRequests.h"

#include "link/RequestFrames.h"

#include <algorithm>

namespace hvx {

namespace {

// More requests owed than this are ones the controller never heard: a block
// has ten tries, and every answer that proves itself clears those before it.
constexpr std::size_t kMaxOwed = 64;

uint8_t byteAt(const QByteArray& frame, qsizetype i) { return static_cast<uint8_t>(frame[i]); }

bool isKnown(const OwedRequests::Blocks& blocks, int block) {
  return block >= 0 && block < static_cast<int>(blocks.known.size()) &&
         blocks.known[static_cast<std::size_t>(block)];
}

}  // namespace

BlockData blockOfImage(const uint8_t* image, int block) {
  BlockData data{};
  const uint8_t* from = image + static_cast<std::ptrdiff_t>(block) * kBlockSize;
  std::copy(from, from + kBlockSize, data.begin());
  return data;
}

void OwedRequests::add(const Owed& owed) {
  owed_.push_back(owed);
  // Past the cap the oldest entry is dropped, so the queue never holds more than kMaxOwed entries.
  if (owed_.size() > kMaxOwed) {
    owed_.pop_front();
  }
}

// Only pops from the front and stops at the first entry that is still fresh, so a stale entry
// behind it stays. With a horizon of 3000 ms at now 10000 ms, an entry sent at 7000 ms goes and
// one sent at 7001 ms stays.
void OwedRequests::forgetStale(qint64 nowNs, qint64 horizonNs, qint64 lastAnswerNs) {
  while (!owed_.empty() &&
         (nowNs - owed_.front().sentNs >= horizonNs || owed_.front().sentNs < lastAnswerNs)) {
    owed_.pop_front();
  }
}

// index must be a valid position; it erases index+1 entries, so index 2 drops the three oldest.
void OwedRequests::eraseThrough(int index) { owed_.erase(owed_.begin(), owed_.begin() + index + 1); }

void OwedRequests::eraseAt(int index) { owed_.erase(owed_.begin() + index); }

int OwedRequests::indexFor(const QByteArray& frame, std::optional<int> answeredBlock, uint32_t transfer) const {
  // The exception bit is masked off so that an exception reply still matches the entry of the
  // function it answers. The flag is kept to keep exceptions off the write-acknowledgement path.
  const auto function = static_cast<uint8_t>(byteAt(frame, 1) & ~fn::ExceptionBit);
  const bool exception = (byteAt(frame, 1) & fn::ExceptionBit) != 0;
  const auto first = [&](const auto& matches) {
    for (std::size_t i = 0; i < owed_.size(); ++i) {
      if (owed_[i].function == function && matches(owed_[i])) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  if (answeredBlock && *answeredBlock >= 0) {
    return first([&](const Owed& e) { return e.transfer == transfer && e.block == *answeredBlock; });
  }
  // A write acknowledgement echoes the register it wrote, and block b starts at register
  // b*kBlockSize. Register bytes 0x01 0x00 give 256, which matches the block whose index times
  // kBlockSize is 256.
  if (!exception && (function & 0xF0) == fn::WriteBlockBase && frame.size() == kAckReplyBytes) {
    const int reg = byteAt(frame, 2) * 256 + byteAt(frame, 3);
    return first([&](const Owed& e) { return e.block >= 0 && e.block * kBlockSize == reg; });
  }
  return first([](const Owed&) { return true; });
}

// False when the frame does not decode as a block. It is also false when any other owed read is
// from another transfer, is of an unknown block, has no image, or holds the same bytes as the
// frame.
bool OwedRequests::freshRead(const QByteArray& frame, int block, uint32_t transfer, const Blocks& blocks) const {
  const std::optional<BlockData> data = decodeBlock(frame);
  if (!data) {
    return false;
  }
  for (const Owed& e : owed_) {
    // Other functions, and reads of this very block in this transfer, do not compete.
    if (e.function != fn::ReadBlock || (e.transfer == transfer && e.block == block)) {
      continue;
    }
    if (e.transfer != transfer || !isKnown(blocks, e.block) || blocks.image == nullptr) {
      return false;
    }
    if (blockOfImage(blocks.image, e.block) == *data) {
      return false;
    }
  }
  return true;
}

// Only non-negative blocks count; a match needs the same function and block but a different
// transfer.
bool OwedRequests::earlierTransferOwes(uint8_t function, int block, uint32_t transfer) const {
  return block >= 0 && std::any_of(owed_.begin(), owed_.end(), [&](const Owed& e) {
           return e.transfer != transfer && e.function == function && e.block == block;
         });
}

// Gives -1 without an image, when an owed read of another transfer or of an unknown block exists,
// or when the only owed reads are of `block` itself.
int OwedRequests::barrierBlock(int block, uint32_t transfer, const Blocks& blocks) const {
  if (blocks.image == nullptr) {
    return -1;
  }
  bool owedElsewhere = false;
  for (const Owed& e : owed_) {
    if (e.function != fn::ReadBlock || (e.transfer == transfer && e.block == block)) {
      continue;
    }
    if (e.transfer != transfer || !isKnown(blocks, e.block)) {
      return -1;  // a read of unknown bytes still owed: no block can be told from it
    }
    owedElsewhere = true;
  }
  if (!owedElsewhere) {
    return -1;
  }
  // Takes the first known block, from 0 upward, that has no owed read and whose bytes equal those
  // of no owed read's block. Reads of `block` are included, so a reply to the barrier read cannot
  // be taken for any of those reads.
  for (int x = 0; x < static_cast<int>(blocks.known.size()); ++x) {
    if (x == block || !blocks.known[static_cast<std::size_t>(x)]) {
      continue;
    }
    const BlockData data = blockOfImage(blocks.image, x);
    const bool distinct = std::none_of(owed_.begin(), owed_.end(), [&](const Owed& e) {
      return e.function == fn::ReadBlock && (e.block == x || blockOfImage(blocks.image, e.block) == data);
    });
    if (distinct) {
      return x;
    }
  }
  return -1;
}

}  // namespace hvx
