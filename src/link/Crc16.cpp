/*
 * Computes the CRC-16/MODBUS of a frame one bit at a time and appends it low byte first, as the
 * wire expects.
 */
#include "link/Crc16.h"

namespace hvx {

uint16_t CrcUpdate(uint16_t reg, uint8_t byte) {
  reg ^= byte;
  for (int bit = 0; bit < 8; ++bit) {
    const bool carry = (reg & 1U) != 0;
    reg = static_cast<uint16_t>(reg >> 1);
    if (carry) {
      // A 1 shifted out brings in the reflected polynomial: register 0x0001 becomes 0xA001.
      reg ^= 0xA001;
    }
  }
  return reg;
}

uint16_t crc16Modbus(QByteArrayView bytes) {
  uint16_t reg = kCrcStart;
  for (const char c : bytes) {
    reg = CrcUpdate(reg, static_cast<uint8_t>(c));
  }
  return reg;
}

QByteArray CrcToString(uint16_t reg) {
  QByteArray out(2, '\0');
  out[0] = static_cast<char>(reg & 0xFF);
  out[1] = static_cast<char>(reg >> 8);
  return out;
}

void appendCrc(QByteArray& frame) { frame += CrcToString(crc16Modbus(frame)); }

}  // namespace hvx
