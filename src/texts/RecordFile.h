#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace hvx {

// The record form lives here, in the lowest folder that reads it (the
// language and help files); storage's project file builds on it, and the
// stack lets storage include texts but not the other way round.
//
// The sequential "write" form shared by project, language and help files:
// one record a line ending in CR LF, fields separated by commas, numbers in
// plain decimal, texts in double quotes. A quoted text may hold commas and
// line breaks; it can never hold a double quote, so the writer turns each
// one into an apostrophe. Bytes are Windows-1252.

// A whole decimal number as the writer writes it: ASCII digits with an
// optional minus, nothing else: no plus, no blanks around, no quotes (a zero
// byte inside is no end of the number), within 64 bits.
std::optional<qint64> parseRecordNumber(QByteArrayView bytes);

struct RecordField {
  QString text;
  bool quoted = false;

  // The text as a whole decimal number (parseRecordNumber).
  std::optional<qint64> number() const;
};

// One field as it stands in the data, undecoded: a quoted text without its
// quotes, an unquoted field with the blanks around it.
struct RawField {
  QByteArrayView bytes;
  bool quoted = false;
};

class RecordReader {
 public:
  explicit RecordReader(const QByteArray& bytes);

  // The next record; std::nullopt at the end of the data or on a quote that
  // never closes (see error()). A blank line is a record with one empty field.
  std::optional<QList<RecordField>> next();

  // The next record without decoding a byte, for readers that take most
  // fields as numbers or want only part of a text: `fields` is refilled
  // (its room reused) with views into the reader's data, valid while the
  // reader lives. Returns false where next() returns nothing.
  bool nextRaw(std::vector<RawField>& fields);

  // 1-based line on which the last record returned (or the failing one) began.
  int line() const { return recordLine_; }
  // 1-based line where the data went wrong, once failed(): where the quoted
  // text that spoiled it began, which may lie below the record's first line.
  int errorLine() const { return errorLine_; }
  bool failed() const { return !error_.isEmpty(); }
  QString error() const { return error_; }

 private:
  QByteArray bytes_;
  std::vector<RawField> raw_;
  qsizetype pos_ = 0;
  int currentLine_ = 1;
  int recordLine_ = 0;
  int errorLine_ = 0;
  QString error_;
};

class RecordWriter {
 public:
  RecordWriter& number(qint64 value);
  RecordWriter& text(const QString& value);
  void endRecord();

  const QByteArray& bytes() const { return bytes_; }

 private:
  void separate();
  QByteArray bytes_;
  bool fieldInRecord_ = false;
};

}  // namespace hvx
