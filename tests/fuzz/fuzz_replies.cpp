// Whatever the serial line delivers (noise, a half frame, a reply to another
// request) goes through these decoders. None may crash or read past the
// frame; a frame they accept must pass its CRC.
#include "link/Crc16.h"
#include "link/Replies.h"

#include <cstdint>
#include <cstdlib>

namespace {

template <typename Decoded>
void mustHaveGoodCrc(const std::optional<Decoded>& decoded, QByteArrayView frame) {
  if (decoded && hvx::crc16Modbus(frame) != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView frame(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  mustHaveGoodCrc(hvx::decodeIdentification(frame), frame);
  mustHaveGoodCrc(hvx::decodeStatus(frame), frame);
  mustHaveGoodCrc(hvx::decodeChannelStates(frame), frame);
  mustHaveGoodCrc(hvx::decodeAnalogueWords(frame), frame);
  mustHaveGoodCrc(hvx::decodeModemText(frame), frame);
  mustHaveGoodCrc(hvx::decodeBlock(frame), frame);
  for (uint8_t function : {0x10, 0x11, 0x55, 0x61}) {
    (void)hvx::checkAck(frame, function);
    (void)hvx::checkDataReply(frame, function, 16);
    (void)hvx::checkDataReply(frame, function, 128, true);
  }
  return 0;
}
