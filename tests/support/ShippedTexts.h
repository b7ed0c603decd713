#pragma once

// The language texts of the files the program ships, for tests that show
// what a user of that language sees.

#include "model/ProgramState.h"
#include "texts/Language.h"

#include <QFile>
#include <QString>

namespace hvx::test {

// Fills program.Texts from a shipped language file ("English", "Deutsch",
// "Dansk"); false when the file does not load.
inline bool loadShippedTexts(ProgramState& program, const QString& language) {
  QFile file(QStringLiteral(HVX_SOURCE_DIR "/assets/Language/") + language + QStringLiteral(".dat"));
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  const TextRecords records = ParseTextRecords(file.readAll(), kLastText);
  if (!records.ok()) {
    return false;
  }
  program.Texts = {};
  for (const auto& [index, text] : records.entries) {
    program.Texts[index] = text;
  }
  return true;
}

}  // namespace hvx::test
