#include "model/EntrySteps.h"

#include "model/Encodings.h"
#include "model/Project.h"
#include "platform/Codec.h"
#include "platform/KeyCodes.h"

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

// One digit into a number of `base` (10, or 16 for packed BCD) kept below
// `modulus`: the first digit after the box got the focus replaces the number,
// later ones shift in from the right. The digits go on from what was typed,
// not from what the minimum made of it: in a 1..31 box "0" stores 1, and a
// following "3" gives 3, not 13. A number past the maximum starts again from
// the digit; the value is the number brought within the limits.
int typeDigit(bool& firstKey, int& typed, int oldVal, int minVal, int maxVal, int keyVal, int base,
              int modulus) {
  int number = keyVal;
  if (firstKey) {
    firstKey = false;
  } else {
    // The typed number counts only while the value still is the minimum it
    // was raised to; a value changed since goes on from itself.
    const bool raised = typed < minVal && oldVal == minVal;
    number = positiveMod((raised ? typed : oldVal) * base + keyVal, modulus);
  }
  if (number > maxVal) {
    number = keyVal;
  }
  typed = number;
  return clampEntry(number, minVal, maxVal, keyVal);
}

}  // namespace

int Object_NumIn(bool& firstKey, int& typed, int oldVal, int minVal, int maxVal, int keyVal) {
  return typeDigit(firstKey, typed, oldVal, minVal, maxVal, keyVal, 16, 256);
}

int Object_NumInDec(bool& firstKey, int& typed, int oldVal, int minVal, int maxVal, int keyVal) {
  return typeDigit(firstKey, typed, oldVal, minVal, maxVal, keyVal, 10, 1000);
}

int Object_wordin(bool& firstKey, int& typed, int oldVal, int minVal, int maxVal, int keyVal) {
  return typeDigit(firstKey, typed, oldVal, minVal, maxVal, keyVal, 10, 10000);
}

std::optional<int> digitOfKey(int keyCode) {
  if (keyCode >= key::Digit0 && keyCode <= key::Digit9) {
    return keyCode - key::Digit0;
  }
  if (keyCode >= key::Numpad0 && keyCode <= key::Numpad9) {
    return keyCode - key::Numpad0;
  }
  return std::nullopt;
}

std::optional<int> Object_NummaxRangeIn(bool& firstKey, int oldVal, int keyCode, int maxRange) {
  const std::optional<int> digit = digitOfKey(keyCode);
  if (!digit) {
    return std::nullopt;
  }
  // No minimum above 0 here, so nothing typed is ever raised.
  int typed = oldVal;
  return typeDigit(firstKey, typed, oldVal, 0, std::max(maxRange, 0), *digit, 10, 1000);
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
  if (key::clearsEntry(keyCode)) {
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

QString StripForFile(QString& t) {
  StripQuotes(t);
  t = cp1252::decode(cp1252::encode(t));
  return t;
}

}  // namespace hvx
