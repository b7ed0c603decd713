#include "model/EntrySteps.h"

#include "model/Encodings.h"
#include "model/Project.h"

#include <algorithm>
#include <array>

namespace hvx {
namespace {

// The letters of the special groups in code order: X = 128, Y = 136 .. V = 200.
constexpr std::array<char, 10> kSpecialGroupKeys = {'X', 'Y', 'Z', 'W', 'Q', 'R', 'T', 'U', 'S', 'V'};
constexpr int kFirstSpecialGroup = 128;

int positiveMod(int value, int modulus) {
  const int rest = value % modulus;
  return rest < 0 ? rest + modulus : rest;
}

// The common clamp of the number steps. Below the minimum the minimum; above
// the maximum the digit alone; and the digit alone may itself lie outside the
// limits (0 in a 1..32 box, 9 in a 0..7 box), so the limits apply once more.
int clampEntry(int value, int minVal, int maxVal, int keyVal) {
  if (value < minVal) {
    value = minVal;
  }
  if (value > maxVal) {
    value = keyVal;
  }
  if (value < minVal) {
    value = minVal;
  }
  if (value > maxVal) {
    value = maxVal;
  }
  return value;
}

int shiftIn(bool& firstKey, int oldVal, int keyVal, int base, int modulus) {
  if (firstKey) {
    firstKey = false;
    return keyVal;
  }
  return positiveMod(oldVal * base + keyVal, modulus);
}

}  // namespace

int Object_NumIn(bool& firstKey, int oldVal, int minVal, int maxVal, int keyVal) {
  return clampEntry(shiftIn(firstKey, oldVal, keyVal, 16, 256), minVal, maxVal, keyVal);
}

int Object_NumInDec(bool& firstKey, int oldVal, int minVal, int maxVal, int keyVal) {
  return clampEntry(shiftIn(firstKey, oldVal, keyVal, 10, 1000), minVal, maxVal, keyVal);
}

int Object_wordin(bool& firstKey, int oldVal, int minVal, int maxVal, int keyVal) {
  return clampEntry(shiftIn(firstKey, oldVal, keyVal, 10, 10000), minVal, maxVal, keyVal);
}

std::optional<int> digitOfKey(int keyCode) {
  if (keyCode >= 48 && keyCode <= 57) {
    return keyCode - 48;
  }
  if (keyCode >= 96 && keyCode <= 105) {
    return keyCode - 96;
  }
  return std::nullopt;
}

std::optional<int> Object_NummaxRangeIn(bool& firstKey, int oldVal, int keyCode, int maxRange) {
  const std::optional<int> digit = digitOfKey(keyCode);
  if (!digit) {
    return std::nullopt;
  }
  return clampEntry(shiftIn(firstKey, oldVal, *digit, 10, 1000), 0, std::max(maxRange, 0), *digit);
}

int Object_ChannelIn(int value, int keyCode) { return Channel_KeyIn(value, keyCode); }

int Object_DisableChannelInput(int value, int keyCode) {
  for (std::size_t group = 0; group < kSpecialGroupKeys.size(); ++group) {
    if (keyCode == kSpecialGroupKeys[group]) {
      // NoChannel's low bits are 0, so X on an empty box gives X1.
      return kFirstSpecialGroup + static_cast<int>(group) * 8 + (value & 7);
    }
  }
  return Channel_KeyIn(value, keyCode);
}

QString Object_Tal_Input(bool& firstKey, const QString& text, int maxLength, int keyCode) {
  QString s = text;
  if (keyCode == 109 || keyCode == 189 || keyCode == 46) {
    s.clear();
  } else if (const std::optional<int> digit = digitOfKey(keyCode)) {
    const QChar c(u'0' + *digit);
    if (firstKey) {
      firstKey = false;
      s = c;
    } else {
      s += c;
    }
  }
  return s.left(std::max(maxLength, 0));
}

QString StripQuotes(QString& t) {
  t.replace(QLatin1Char('"'), QLatin1Char('\''));
  return t;
}

}  // namespace hvx
