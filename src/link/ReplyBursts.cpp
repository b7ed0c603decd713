#include "link/ReplyBursts.h"

#include "link/Crc16.h"
#include "link/LinkTimings.h"
#include "link/Replies.h"

#include <algorithm>
#include <utility>

namespace hvx {

ReplyBursts::ReplyBursts(int replyEndMs) : replyEndNs_(replyEndMs * kNanosPerMilli) {}

void ReplyBursts::reset(qint64 lastByteNs) {
  rx_.clear();
  garbage_ = false;
  lastByteNs_ = lastByteNs;
}

std::vector<ReplyBursts::Frame> ReplyBursts::take(QByteArrayView bytes, qint64 nowNs, uint32_t sent) {
  std::vector<Frame> frames;
  if (!midFrame()) {
    // A frame begins: it can answer only a request sent before it. After a
    // silence it begins a burst.
    if (lastByteNs_ < 0 || nowNs - lastByteNs_ >= replyEndNs_) {
      burstStartNs_ = nowNs;
      beforeBurstNs_ = lastByteNs_;
      firstOfBurst_ = true;
    }
    seq_ = sent;
  }
  lastByteNs_ = nowNs;
  if (garbage_) {
    return frames;
  }
  rx_.append(bytes.data(), bytes.size());
  while (!rx_.isEmpty()) {
    const int length = replyFrameLength(rx_);
    if (length == 0 || (length > 0 && rx_.size() < length)) {
      break;
    }
    if (length < 0 || crc16Modbus(QByteArrayView(rx_).first(length)) != 0) {
      // Noise or a damaged frame: nothing more of this burst can be cut
      // into frames.
      garbage_ = true;
      break;
    }
    Frame frame;
    frame.bytes = rx_.left(length);
    rx_.remove(0, length);
    frame.seq = std::exchange(seq_, sent);
    frame.firstOfBurst = std::exchange(firstOfBurst_, false);
    frames.push_back(std::move(frame));
  }
  return frames;
}

bool ReplyBursts::dropIfEnded(qint64 nowNs) {
  if (!midFrame() || nowNs - lastByteNs_ < replyEndNs_) {
    return false;
  }
  rx_.clear();
  garbage_ = false;
  firstOfBurst_ = false;
  return true;
}

qint64 ReplyBursts::silenceBeforeBurst(qint64 sinceNs) const {
  return burstStartNs_ - std::max(sinceNs, beforeBurstNs_);
}

}  // namespace hvx
