// Language and help files come from the user's disk and may be anything.
// The parser must never crash, and whatever it accepts must fit the table.
#include "model/ProgramState.h"
#include "texts/Language.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const int lastIndex : {hvx::kLastText, hvx::kLastHelp}) {
    const hvx::TextRecords records = hvx::ParseTextRecords(bytes, lastIndex);
    if (!records.ok()) {
      continue;
    }
    for (const auto& [index, text] : records.entries) {
      if (index < 0 || index > lastIndex) {
        std::abort();
      }
    }
  }
  return 0;
}
