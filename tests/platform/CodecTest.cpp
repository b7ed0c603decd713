/*
 * Checks the cp1252 codec: decoding all 256 byte values and encoding them again gives the same
 * bytes, chosen bytes map to the expected Unicode letters both ways, and characters without a code
 * encode as a question mark.
 */
#include "platform/Codec.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(Codec, EveryByteRoundTrips) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) {
    all.append(static_cast<char>(b));
  }
  const QString text = cp1252::decode(all);
  // Each byte decodes to exactly one character, so 256 bytes must give 256 characters.
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(cp1252::encode(text), all);
}

TEST(Codec, MapsTheWindowsLetters) {
  struct Case {
    uint8_t byte;
    char16_t unicode;
  };
  const Case cases[] = {
      {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x9F, u'\u0178'}, {0xC6, u'\u00C6'},
      {0xE5, u'\u00E5'}, {0xF8, u'\u00F8'}, {0x41, u'A'},
  };
  for (const Case& c : cases) {
    const QString text = cp1252::decode(QByteArray(1, static_cast<char>(c.byte)));
    EXPECT_EQ(text, QString(QChar(c.unicode))) << int(c.byte);
    EXPECT_EQ(cp1252::encode(text), QByteArray(1, static_cast<char>(c.byte))) << int(c.byte);
  }
}

TEST(Codec, CharacterWithoutCodeBecomesQuestionMark) {
  // The rupee sign and the CJK character have no cp1252 byte, so each becomes one '?' while a and
  // b pass through unchanged.
  EXPECT_EQ(cp1252::encode(QString::fromUtf8("a\u20B9b\u4E2D")), QByteArray("a?b?"));
  // U+0080 is not the euro sign: it has no code of its own.
  EXPECT_EQ(cp1252::encode(QString(QChar(0x80))), QByteArray("?"));
}

}  // namespace
}  // namespace hvx
