#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace hvx {

// The sequential "write" form shared by project, language and help files:
// one record a line ending in CR LF, fields separated by commas, numbers in
// plain decimal, texts in double quotes. A quoted text may hold commas and
// line breaks; it can never hold a double quote, so the writer turns each
// one into an apostrophe. Bytes are Windows-1252.

struct RecordField {
  QString text;
  bool quoted = false;

  // A whole decimal number (optional sign, surrounding blanks allowed).
  std::optional<qint64> number() const;
};

class RecordReader {
 public:
  explicit RecordReader(const QByteArray& bytes);

  // The next record; std::nullopt at the end of the data or on a quote that
  // never closes (see error()). A blank line is a record with one empty field.
  std::optional<QList<RecordField>> next();

  // 1-based line on which the last record returned (or the failing one) began.
  int line() const { return recordLine_; }
  bool failed() const { return !error_.isEmpty(); }
  QString error() const { return error_; }

 private:
  QByteArray bytes_;
  qsizetype pos_ = 0;
  int currentLine_ = 1;
  int recordLine_ = 0;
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
