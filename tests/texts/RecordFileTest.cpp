// The record form shared by project, language and help files: how a reader
// splits records and fields, and what counts as a number.

#include "texts/RecordFile.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace hvx {
namespace {

// Each case pairs the raw bytes with what parseRecordNumber must return, nullopt where they are no
// number; the qint64 limits pass, and one past the maximum is refused instead of wrapping.
TEST(RecordNumber, OnlyAPlainDecimalNumberIsANumber) {
  struct Case {
    QByteArray text;
    std::optional<qint64> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"255", 255},
      // Plain digits as the writer writes them: no blanks, no plus.
      {" 12\t", std::nullopt},
      {"12 ", std::nullopt},
      {"+5", std::nullopt},
      {"-7", -7},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", std::numeric_limits<qint64>::min()},
      // A zero byte does not end a number, it spoils it.
      {QByteArray("1\0"
                  "2",
                  3),
       std::nullopt},
      {QByteArray("1\0", 2), std::nullopt},
      {QByteArray("\0"
                  "1",
                  2),
       std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"1 2", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"\xA0"
       "5",
       std::nullopt},
  };
  for (const Case& c : cases) {
    // Shown in hex, since some cases hold zero bytes or a non-ASCII byte that would print
    // unreadably.
    SCOPED_TRACE(c.text.toHex().toStdString());
    EXPECT_EQ(parseRecordNumber(c.text), c.value);
  }
  // A field's text is held to the same rule, its blanks trimmed as text.
  EXPECT_EQ((RecordField{QStringLiteral("\u00A042 "), false}.number()), 42);
  // The explicit length 3 keeps the zero character inside the text; without it fromLatin1 would
  // stop at the zero and leave "4".
  EXPECT_EQ((RecordField{QString::fromLatin1("4\0"
                                             "2",
                                             3),
                         false}
                 .number()),
            std::nullopt);
  EXPECT_EQ((RecordField{QStringLiteral("4\u20AC"), false}.number()), std::nullopt);
}

// A record as "text|q" per field (q: quoted), fields joined by " / ".
std::string describe(const QList<RecordField>& fields) {
  // Turns a decoded record into one comparable string, e.g. fields 1 and quoted "a, b" give "1 /
  // a, b|q".
  std::string out;
  for (const RecordField& f : fields) {
    out += (out.empty() ? "" : " / ") + f.text.toStdString() + (f.quoted ? "|q" : "");
  }
  return out;
}

// Same form for raw fields, whose bytes keep their blanks, so " 2 " shows as "1 /  2  / ...".
std::string describeRaw(const std::vector<RawField>& fields) {
  std::string out;
  for (const RawField& f : fields) {
    out += (out.empty() ? "" : " / ") + f.bytes.toByteArray().toStdString() + (f.quoted ? "|q" : "");
  }
  return out;
}

// A quote that is missing is told on the line where its text began, not on
// the line of the quote taken for its end.
TEST(RecordReader, AQuoteThatIsMissingIsToldWhereItsTextBegan) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int errorLine;
    const char* error;
  };
  const Case cases[] = {
      {"closed by the next line's quote", "1\r\n\"open,2\r\n3,\"b\"\r\n", 2,
       "a quoted text that begins on line 2 has no closing quote there; the next quote, on line 3"},
      {"never closed", "1\r\n2\r\n3,\"open\r\nmore\r\n", 3, "begins on line 3 never ends"},
      {"text after a quote on its own line", "1\r\n\"a\"b,2\r\n", 2, "after a quoted field on line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordReader reader(c.bytes);
    // Drains the reader; only after next() stops returning records do failed(), errorLine() and
    // error() tell why.
    while (reader.next()) {
    }
    ASSERT_TRUE(reader.failed());
    EXPECT_EQ(reader.errorLine(), c.errorLine);
    // The error text is matched by a substring, so its wording around that part may change.
    EXPECT_TRUE(reader.error().contains(QLatin1String(c.error))) << reader.error().toStdString();
  }
}

// Reads the same bytes twice: decoded through next() and as they stand through nextRaw(), which
// refills one reused vector.
TEST(RecordReader, SplitsRecordsAndFieldsAndKeepsTheLineOfEach) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<std::string> records;  // decoded
    std::vector<int> lines;            // line each record began on
    std::vector<std::string> raw;      // as they stand
    const char* error;                 // part of the error, nullptr: none
  };
  const Case cases[] = {
      {"numbers and a text",
       "1, 2 ,\"a, b\"\r\n3\r\n",
       {"1 / 2 / a, b|q", "3"},
       {1, 2},
       {"1 /  2  / a, b|q", "3"},
       nullptr},
      {"a text over two lines, LF only, no last line end",
       "\"x\r\ny\",5\n7",
       {"x\r\ny|q / 5", "7"},
       {1, 3},
       {"x\r\ny|q / 5", "7"},
       nullptr},
      {"blanks before and after a quoted text",
       "  \"t\"  ,\"\"\r\n\r\n",
       {"t|q / |q", ""},
       {1, 2},
       {"t|q / |q", ""},
       nullptr},
      {"a quote inside an unquoted field is a character",
       "ab\"c,d\r\n",
       {"ab\"c / d"},
       {1},
       {"ab\"c / d"},
       nullptr},
      {"text after a closing quote",
       "1\r\n\"a\"b,2\r\n",
       {"1"},
       {1},
       {"1"},
       "after a quoted field on line 2"},
      {"a quote that never closes",
       "1\r\n2,\"open\r\nmore",
       {"1"},
       {1},
       {"1"},
       "begins on line 2 never ends"},
      {"a zero byte stays in its field",
       QByteArray("\"a\0b\",1\0\r\n", 10),
       {std::string("a\0b|q / 1\0", 10)},
       {1},
       {std::string("a\0b|q / 1\0", 10)},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordReader reader(c.bytes);
    // A second reader, so the raw pass keeps its own position and line count.
    RecordReader raw(c.bytes);
    std::vector<RawField> rawFields;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const std::optional<QList<RecordField>> record = reader.next();
      ASSERT_TRUE(record) << "record " << i;
      EXPECT_EQ(describe(*record), c.records[i]);
      EXPECT_EQ(reader.line(), c.lines[i]);
      ASSERT_TRUE(raw.nextRaw(rawFields)) << "raw record " << i;
      EXPECT_EQ(describeRaw(rawFields), c.raw[i]);
      EXPECT_EQ(raw.line(), c.lines[i]);
    }
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(raw.nextRaw(rawFields));
    // A failed or finished nextRaw() leaves the vector empty rather than holding the last record.
    EXPECT_TRUE(rawFields.empty());
    // A reader that fails still hands out the records before the fault, such as "1" in the error
    // cases.
    EXPECT_EQ(reader.failed(), c.error != nullptr);
    if (c.error != nullptr) {
      EXPECT_TRUE(reader.error().contains(QLatin1String(c.error))) << reader.error().toStdString();
      // Both ways of reading must report the very same error.
      EXPECT_EQ(raw.error(), reader.error());
    }
  }
}

// Numbers go out unquoted, texts in double quotes with inner double quotes turned to single ones;
// the euro sign becomes Windows-1252 byte 0x80, a character that code page lacks becomes '?', and
// each record ends with CR LF.
TEST(RecordWriter, WritesNumbersAndQuotedTextsInWindows1252) {
  RecordWriter out;
  // number() and text() return the writer, so fields chain before endRecord().
  out.number(0).number(-32768).number(std::numeric_limits<qint64>::max());
  out.text(QStringLiteral("say \"hi\", \u20AC \u4E2D"));
  out.endRecord();
  // An empty text still writes its two quotes, so it reads back as a quoted empty field.
  out.text(QString()).endRecord();
  EXPECT_EQ(out.bytes(), QByteArray("0,-32768,9223372036854775807,\"say 'hi', \x80 ?\"\r\n\"\"\r\n"));
}

}  // namespace
}  // namespace hvx
