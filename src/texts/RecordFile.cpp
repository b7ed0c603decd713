#include "texts/RecordFile.h"

#include "platform/Codec.h"

namespace hvx {

std::optional<qint64> RecordField::number() const {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) {
    return std::nullopt;
  }
  return value;
}

RecordReader::RecordReader(const QByteArray& bytes) : bytes_(bytes) {}

std::optional<QList<RecordField>> RecordReader::next() {
  if (failed() || pos_ >= bytes_.size()) {
    return std::nullopt;
  }
  recordLine_ = currentLine_;
  QList<RecordField> fields;
  RecordField field;
  QByteArray raw;
  bool inQuotes = false;
  bool afterQuote = false;  // a quoted text has closed; only blanks may follow

  auto finishField = [&] {
    field.text = cp1252::decode(raw);
    if (!field.quoted) {
      field.text = field.text.trimmed();
    }
    fields.append(field);
    field = RecordField();
    raw.clear();
    afterQuote = false;
  };

  while (pos_ < bytes_.size()) {
    const char c = bytes_[pos_++];
    if (inQuotes) {
      if (c == '"') {
        inQuotes = false;
        afterQuote = true;
      } else {
        if (c == '\n') {
          ++currentLine_;
        }
        raw.append(c);
      }
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') {
        ++pos_;
      }
      ++currentLine_;
      finishField();
      return fields;
    }
    if (c == ',') {
      finishField();
      continue;
    }
    if (c == '"' && !afterQuote && raw.trimmed().isEmpty()) {
      raw.clear();
      field.quoted = true;
      inQuotes = true;
      continue;
    }
    if (afterQuote) {
      if (c == ' ' || c == '\t') {
        continue;
      }
      error_ = QStringLiteral("unexpected text after a quoted field on line %1").arg(currentLine_);
      return std::nullopt;
    }
    raw.append(c);
  }
  if (inQuotes) {
    error_ = QStringLiteral("a quoted text that begins on line %1 never ends").arg(recordLine_);
    return std::nullopt;
  }
  finishField();  // last line without a line end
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
  bytes_.append(QByteArray::number(value));
  return *this;
}

RecordWriter& RecordWriter::text(const QString& value) {
  separate();
  QString safe = value;
  safe.replace(QLatin1Char('"'), QLatin1Char('\''));
  bytes_.append('"');
  bytes_.append(cp1252::encode(safe));
  bytes_.append('"');
  return *this;
}

void RecordWriter::endRecord() {
  bytes_.append("\r\n");
  fieldInRecord_ = false;
}

}  // namespace hvx
