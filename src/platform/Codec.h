#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace hvx::cp1252 {

// Project, language and help files and the controller's memory image hold
// Windows-1252 text. Qt 6 has no built-in codec for it, so we carry the table.

// Decodes every byte; the five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control of the same value so that they survive a round trip.
QString decode(QByteArrayView bytes);

// A character with no Windows-1252 code becomes '?'.
QByteArray encode(const QString& text);

// The byte for one character, or '?' when it has none.
char encodeChar(QChar c);

}  // namespace hvx::cp1252
