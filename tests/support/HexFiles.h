#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace hvx::test {

// One Intel HEX record with its check byte, without a line end, so a test can
// end it the way the file under test needs.
inline QByteArray hexRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                             static_cast<uint8_t>(address & 0xFF), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  bytes.push_back(static_cast<uint8_t>(-sum & 0xFF));
  QByteArray line(":");
  for (uint8_t b : bytes) line += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
  return line;
}

// The same record as a line of a file, ended by CR LF as a firmware tool
// writes it.
inline QByteArray hexLine(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
  return hexRecord(type, address, data) + "\r\n";
}

// The description record (type 02): eight words, high byte first; no line end.
inline QByteArray descriptionRecord(const std::array<uint16_t, 8>& words) {
  std::vector<uint8_t> data;
  for (uint16_t w : words) {
    data.push_back(static_cast<uint8_t>(w >> 8));
    data.push_back(static_cast<uint8_t>(w & 0xFF));
  }
  return hexRecord(0x02, 0, data);
}

// A valid description: type 0141, version 01.20, second version 01.05,
// field 4 1234. The check value is the plain sum of fields 1..7, where field
// 7, 0x9000, counts as -28672 and is balanced by field 5.
inline constexpr std::array<uint16_t, 8> kGoodWords{0x0141, 0x0120, 0x0105, 0x1234,
                                                    0x7000, 0x0033, 0x9000, 0x15CD};

}  // namespace hvx::test
