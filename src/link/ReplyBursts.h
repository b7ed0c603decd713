#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace hvx {

// The bytes from the line cut into reply frames as they come. A frame is
// taken as soon as it is whole: a reply of the expected length needs no
// silence after it to be judged. A burst ends with a silence of the reply end
// time. Bytes that make no frame (noise, a damaged reply, a reply cut by a
// pause) spoil the rest of their burst: nothing more of it can be cut into
// frames, and it is dropped when it ends.
//
// Each frame carries what the transfer engine needs to judge it: how many
// requests had gone out when it began (it can answer only one of those), and
// whether it began a burst after a silence, which then tells how long the
// controller kept the line quiet before answering. Kept apart from the engine
// because none of this needs to know what the frames answer.
class ReplyBursts {
 public:
  struct Frame {
    QByteArray bytes;
    uint32_t seq = 0;           // requests sent when it began
    bool firstOfBurst = false;  // it began after a silence
  };

  explicit ReplyBursts(int replyEndMs);

  // A transfer starts: bytes of a frame not yet whole count no more; the
  // line's last byte came at lastByteNs (-1: none).
  void reset(qint64 lastByteNs);
  // Bytes came at nowNs, after `sent` requests: the frames they complete, in
  // order.
  std::vector<Frame> take(QByteArrayView bytes, qint64 nowNs, uint32_t sent);
  // Drops the bytes of a burst that has ended without making a whole frame;
  // true when there were such bytes.
  bool dropIfEnded(qint64 nowNs);

  // Bytes of the burst wait: a frame not yet whole, or bytes that make none.
  bool midFrame() const { return !rx_.isEmpty() || garbage_; }
  // Requests sent when the frame not yet whole began.
  uint32_t seq() const { return seq_; }
  // When the burst ends if nothing more comes.
  qint64 burstEndNs() const { return lastByteNs_ + replyEndNs_; }
  // Nothing waits, and the last byte is a reply end time past.
  bool quiet(qint64 nowNs) const { return !midFrame() && nowNs - lastByteNs_ >= replyEndNs_; }
  // How long the line was quiet before the last burst began, counted from
  // sinceNs (a request's sending) or from the byte before the burst, the later.
  qint64 silenceBeforeBurst(qint64 sinceNs) const;

 private:
  qint64 replyEndNs_;
  QByteArray rx_;              // the bytes of a frame not yet whole
  bool garbage_ = false;       // the burst holds bytes that make no frame
  uint32_t seq_ = 0;           // requests sent when the frame in rx_ began
  bool firstOfBurst_ = false;  // the frame in rx_ began after a silence
  qint64 lastByteNs_ = -1;
  qint64 burstStartNs_ = -1;
  qint64 beforeBurstNs_ = -1;  // the last byte before the burst
};

}  // namespace hvx
