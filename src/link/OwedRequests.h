#pragma once

#include "link/Replies.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace hvx {

// The requests of which the controller may still send the answer, oldest
// first, and what an answer on the line can be said to answer. The
// controller answers the requests it hears in the order it heard them, so an
// answer that proves itself the answer to one request also says that every
// request before it was answered or never heard.
//
// Block reads name no block: a read is a block's own only when its bytes
// differ from what every other block still owed holds. What the blocks hold
// is what the transfer knows of them (`Blocks`); a read owed of a block not
// known yet, or of an earlier transfer, could hold anything.
class OwedRequests {
 public:
  // A request not answered yet, or whose answer that came may have been
  // another's.
  struct Owed {
    qint64 sentNs = 0;
    uint8_t function = 0;
    int block = -1;         // block index of block reads and writes
    uint32_t transfer = 0;  // which transfer sent it
  };

  // What the transfer knows of its blocks' content: `known[b]` says that
  // `image` holds block b as the controller does. `image` may be null.
  struct Blocks {
    const std::vector<bool>& known;
    const uint8_t* image = nullptr;
  };

  void add(const Owed& owed);
  // At a transfer's start: requests older than anything a block's tries
  // could take are not owed any more, nor those sent before a poll that has
  // been answered since.
  void forgetStale(qint64 nowNs, qint64 horizonNs, qint64 lastAnswerNs);
  // The entry answered and every entry before it.
  void eraseThrough(int index);
  void eraseAt(int index);

  bool empty() const { return owed_.empty(); }
  std::size_t size() const { return owed_.size(); }
  const Owed& at(int index) const { return owed_[static_cast<std::size_t>(index)]; }
  const Owed& newest() const { return owed_.back(); }

  // The owed request a frame from the controller answers, as far as the
  // frame tells; -1 for none. An answer taken for a request of
  // `answeredBlock` answers one of that block's requests in `transfer`; a
  // block write's acknowledgement one of the block it names; anything else
  // the oldest request of its function.
  int indexFor(const QByteArray& frame, std::optional<int> answeredBlock, uint32_t transfer) const;
  // A read of `block` in `transfer` cannot be an answer owed to a read of
  // another block: its bytes differ from what every such block holds.
  bool freshRead(const QByteArray& frame, int block, uint32_t transfer, const Blocks& blocks) const;
  // A block's acknowledgement owed to an earlier transfer (with what that
  // one wrote) could pass for this one's.
  bool earlierTransferOwes(uint8_t function, int block, uint32_t transfer) const;
  // A block known to differ from every block whose read is still owed,
  // whose read can go before a read of `block` to show that nothing asked
  // before it is owed; -1 when no read is owed elsewhere, or none can be
  // told from them.
  int barrierBlock(int block, uint32_t transfer, const Blocks& blocks) const;

 private:
  std::deque<Owed> owed_;
};

// The bytes of block `block` of an image.
BlockData blockOfImage(const uint8_t* image, int block);

}  // namespace hvx
