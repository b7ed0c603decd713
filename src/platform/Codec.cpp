/*
 * Converts between Windows-1252 bytes and Qt text one character at a time. Bytes 0x80..0x9F are
 * looked up in the table, and a zero entry makes the byte its own code point. encodeChar searches
 * the same table backward, so such a byte encodes back to itself, and any other character outside
 * the direct ranges becomes '?'.
 */
#include "platform/Codec.h"

#include <array>
#include <cstdint>

namespace hvx::cp1252 {
namespace {

// 0x80..0x9F; 0 marks the bytes Windows-1252 leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t toUnicode(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    const char16_t mapped = kHighControls[byte - 0x80];
    return mapped != 0 ? mapped : char16_t(byte);
  }
  return char16_t(byte);
}

}  // namespace

QString decode(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    text.append(QChar(toUnicode(static_cast<uint8_t>(c))));
  }
  return text;
}

char encodeChar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    return static_cast<char>(u);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    const char16_t mapped = kHighControls[i];
    // This matches either a mapped character or, for a zero entry, the code point equal to that
    // byte, which is what decode produced for it.
    if ((mapped != 0 && mapped == u) || (mapped == 0 && u == 0x80 + i)) {
      return static_cast<char>(0x80 + i);
    }
  }
  return '?';
}

QByteArray encode(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (const QChar c : text) {
    bytes.append(encodeChar(c));
  }
  return bytes;
}

}  // namespace hvx::cp1252
