#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace hvx {

// CRC-16/MODBUS: reflected polynomial 0xA001, register starting at 0xFFFF, no
// final XOR. Appended low byte first, so that the CRC over a whole good frame,
// its two CRC bytes included, comes out 0.
inline constexpr uint16_t kCrcStart = 0xFFFF;

// Feeds one byte into the register and gives the new register.
uint16_t CrcUpdate(uint16_t reg, uint8_t byte);

// The CRC of a whole byte string, from a fresh register.
uint16_t crc16Modbus(QByteArrayView bytes);

// The two bytes that go on the wire: low byte, then high byte.
QByteArray CrcToString(uint16_t reg);

// Appends the frame's own CRC.
void appendCrc(QByteArray& frame);

}  // namespace hvx
