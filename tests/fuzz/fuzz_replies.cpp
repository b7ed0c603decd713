// Whatever the serial line delivers (noise, a half frame, replies run
// together, a reply to another request) goes through these decoders, the
// reply matching, the cutting of bursts into frames and the transfer engine.
// None may crash or read past the frame; a frame they accept must pass its
// CRC and have the length of its kind.
//
// A mutated frame almost never keeps a correct CRC, and everything after the
// CRC check would go unfuzzed: the first byte of the input says how the rest
// becomes the frame. Most inputs get their correct CRC (appended, or written
// over their last two bytes); some go as they came.
#include "link/Crc16.h"
#include "link/Replies.h"
#include "link/RequestFrames.h"
#include "link/TransferEngine.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

template <typename Decoded>
void mustBeWhole(const std::optional<Decoded>& decoded, QByteArrayView frame, int length) {
  require(!decoded || (hvx::crc16Modbus(frame) == 0 && frame.size() == length));
}

QByteArray frameOf(const uint8_t* data, size_t size) {
  QByteArray frame(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  switch (data[0] % 4) {
    case 0: break;  // as it came
    case 1:
    case 3: hvx::appendCrc(frame); break;
    case 2:
      frame.chop(std::min<qsizetype>(2, frame.size()));
      hvx::appendCrc(frame);
      break;
  }
  return frame;
}

// Every request the link sends, so that every reply pattern is tried.
std::vector<std::pair<hvx::RequestKind, QByteArray>> requests() {
  using hvx::RequestKind;
  const std::array<uint8_t, hvx::kBlockSize> block{};
  return {
      {RequestKind::Req_Identify, hvx::identifyFrame()},
      {RequestKind::Req_Status, hvx::statusFrame(5)},
      {RequestKind::Req_Status, hvx::statusFrame(hvx::Default_Address)},
      {RequestKind::Req_ChannelStates, hvx::channelStatesFrame(5)},
      {RequestKind::Req_AnalogueWords, hvx::analogueWordsFrame(5, 0x10)},
      {RequestKind::Req_ImeiText, hvx::imeiTextFrame(5)},
      {RequestKind::Req_ReadBlock, hvx::readBlockFrame(5, 0x2100)},
      {RequestKind::Req_WriteBlock, hvx::writeBlockFrame(5, 0x2100, hvx::Blk_Config, block)},
      {RequestKind::Req_CommitConfig, hvx::configCommitFrame(5, 1)},
  };
}

// The bytes reach a read in progress in pieces the input's length cuts, with
// time passing between them: nothing the line says may break the engine.
void feedEngine(const QByteArray& bytes, uint8_t mode) {
  hvx::TransferEngine engine(hvx::LinkTimings{});
  engine.setBlockCounts(4, 4);
  hvx::TransferEngine::Line line;
  qint64 now = 0;
  engine.startRead(5, 5, line, now);
  const qsizetype piece = 1 + mode % 37;
  for (qsizetype from = 0; from < bytes.size(); from += piece) {
    now += 1000000LL * (mode % 7);
    engine.onBytes(QByteArrayView(bytes).sliced(from, std::min(piece, bytes.size() - from)), now);
    engine.onTime(now);
    (void)engine.takeRequests();
  }
  now += 60000000000LL;
  engine.onTime(now);
  (void)engine.takeEvents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const QByteArray frame = frameOf(data, size);
  // An identification may carry up to sixteen bytes, as its count says.
  require(!hvx::decodeIdentification(frame) ||
          (hvx::crc16Modbus(frame) == 0 && frame.size() >= hvx::kShortestIdentificationReplyBytes &&
           frame.size() <= hvx::kIdentificationReplyBytes &&
           frame.size() == static_cast<uint8_t>(frame[2]) + 5));
  mustBeWhole(hvx::decodeStatus(frame), frame, hvx::kStatusReplyBytes);
  mustBeWhole(hvx::decodeChannelStates(frame), frame, hvx::kChannelStatesReplyBytes);
  mustBeWhole(hvx::decodeAnalogueWords(frame), frame, hvx::kAnalogueWordsReplyBytes);
  mustBeWhole(hvx::decodeModemText(frame), frame, hvx::kModemTextReplyBytes);
  mustBeWhole(hvx::decodeBlock(frame), frame, hvx::kBlockReplyBytes);
  for (const uint8_t function : {0x10, 0x11, 0x46, 0x47, 0x55, 0x61}) {
    (void)hvx::checkAck(frame, function);
    (void)hvx::checkDataReply(frame, function, 16);
    (void)hvx::checkDataReply(frame, function, 128, true);
  }
  for (const auto& [kind, request] : requests()) {
    // As sent to the controller, and as sent to device 5 behind a forwarding
    // controller at 32.
    for (const uint8_t replyAddress : {uint8_t{5}, hvx::Forwarding_Address}) {
      const hvx::ReplyPattern pattern = hvx::replyPatternFor(kind, request, replyAddress);
      const hvx::ReplyMatch match = hvx::matchReply(pattern, frame);
      const bool lengthFits = pattern.shortestLength > 0
                                  ? frame.size() >= pattern.shortestLength && frame.size() <= pattern.length
                                  : frame.size() == pattern.length;
      require(match != hvx::ReplyMatch::Answer ||
              (hvx::crc16Modbus(frame) == 0 && lengthFits && frame[1] == request[1] &&
               (static_cast<uint8_t>(request[0]) == hvx::Default_Address || frame[0] == request[0] ||
                static_cast<uint8_t>(frame[0]) == replyAddress)));
      require(match != hvx::ReplyMatch::Exception || frame.size() == hvx::kExceptionReplyBytes);
    }
  }
  // The frames cut from a burst are whole and make up its beginning.
  QByteArray joined;
  for (const QByteArray& cut : hvx::splitReplies(frame)) {
    require(hvx::crc16Modbus(cut) == 0 && cut.size() == hvx::replyFrameLength(cut));
    joined += cut;
  }
  require(frame.startsWith(joined));
  feedEngine(frame, data[0]);
  return 0;
}
