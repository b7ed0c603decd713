#include "texts/RecordFile.h"

#include "platform/Codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace hvx {

namespace {

// The blanks QByteArray::trimmed() drops; a line end never reaches a field.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool onlyBlanks(const char* begin, const char* end) { return std::all_of(begin, end, isBlank); }

}  // namespace

std::optional<qint64> parseRecordNumber(QByteArrayView bytes) {
  // Digits as the writer writes them: a minus at most, no plus, no blanks.
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
  if (digits == end || *digits < '0' || *digits > '9') {
    return std::nullopt;
  }
  qint64 value = 0;
  const std::from_chars_result parsed = std::from_chars(begin, end, value);
  if (parsed.ec != std::errc() || parsed.ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<qint64> RecordField::number() const {
  // A character beyond Latin-1 becomes '?', which is no digit. The blanks
  // around an index of a hand-written language file are forgiven.
  return parseRecordNumber(text.trimmed().toLatin1());
}

RecordReader::RecordReader(const QByteArray& bytes) : bytes_(bytes) {}

bool RecordReader::nextRaw(std::vector<RawField>& fields) {
  fields.clear();
  if (failed() || pos_ >= bytes_.size()) {
    return false;
  }
  recordLine_ = currentLine_;
  const char* const data = bytes_.constData();
  const char* const end = data + bytes_.size();
  const char* at = data + pos_;
  const char* fieldStart = at;
  // The field's quoted text, once it has closed (a flag and a view rather
  // than an optional, which the optimiser takes for maybe uninitialised).
  bool quoteClosed = false;
  QByteArrayView quotedText;
  int quoteLine = 0;  // the line on which the last quoted text began

  auto finishField = [&](const char* fieldEnd) {
    if (quoteClosed) {
      fields.push_back({quotedText, true});
    } else {
      fields.push_back({QByteArrayView(fieldStart, fieldEnd - fieldStart), false});
    }
    quoteClosed = false;
  };

  while (at != end) {
    const char c = *at;
    if (c == '\r' || c == '\n') {
      finishField(at);
      ++at;
      if (c == '\r' && at != end && *at == '\n') {
        ++at;
      }
      ++currentLine_;
      pos_ = at - data;
      return true;
    }
    if (c == ',') {
      finishField(at);
      fieldStart = ++at;
      continue;
    }
    if (quoteClosed) {
      // A quoted text has closed; only blanks may follow it.
      if (c != ' ' && c != '\t') {
        // A quoted text that ran on over lines and then meets text after its
        // closing quote most likely lacks that quote on the line it began:
        // the quote taken for its end opened a text of a later line.
        error_ = quoteLine == currentLine_
                     ? QStringLiteral("unexpected text after a quoted field on line %1").arg(currentLine_)
                     : QStringLiteral("a quoted text that begins on line %1 has no closing quote there; "
                                      "the next quote, on line %2, is followed by more text")
                           .arg(quoteLine)
                           .arg(currentLine_);
        errorLine_ = quoteLine;
        pos_ = at - data;
        fields.clear();
        return false;
      }
      ++at;
      continue;
    }
    if (c == '"' && onlyBlanks(fieldStart, at)) {
      // A quoted text runs to the next quote, commas and line breaks and all.
      const char* textStart = at + 1;
      const auto* close = static_cast<const char*>(std::memchr(textStart, '"', end - textStart));
      if (close == nullptr) {
        error_ = QStringLiteral("a quoted text that begins on line %1 never ends").arg(currentLine_);
        errorLine_ = currentLine_;
        pos_ = bytes_.size();
        fields.clear();
        return false;
      }
      quoteLine = currentLine_;
      currentLine_ += static_cast<int>(std::count(textStart, close, '\n'));
      quotedText = QByteArrayView(textStart, close - textStart);
      quoteClosed = true;
      at = close + 1;
      continue;
    }
    ++at;
  }
  finishField(at);  // last line without a line end
  pos_ = at - data;
  return true;
}

std::optional<QList<RecordField>> RecordReader::next() {
  if (!nextRaw(raw_)) {
    return std::nullopt;
  }
  QList<RecordField> fields;
  fields.reserve(static_cast<qsizetype>(raw_.size()));
  for (const RawField& raw : raw_) {
    QString text = cp1252::decode(raw.bytes);
    fields.append({raw.quoted ? std::move(text) : text.trimmed(), raw.quoted});
  }
  return fields;
}

void RecordWriter::separate() {
  if (fieldInRecord_) {
    bytes_.append(',');
  }
  fieldInRecord_ = true;
}

RecordWriter& RecordWriter::number(qint64 value) {
  separate();
  // Written without a temporary: a project file is mostly numbers.
  std::array<char, 24> digits{};
  const std::to_chars_result written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  bytes_.append(digits.data(), written.ptr - digits.data());
  return *this;
}

RecordWriter& RecordWriter::text(const QString& value) {
  separate();
  bytes_.append('"');
  for (const QChar c : value) {
    bytes_.append(c == QLatin1Char('"') ? '\'' : cp1252::encodeChar(c));
  }
  bytes_.append('"');
  return *this;
}

void RecordWriter::endRecord() {
  bytes_.append("\r\n");
  fieldInRecord_ = false;
}

}  // namespace hvx
