#pragma once

#include "model/FunctionTypes.h"
#include "model/Project.h"
#include "support/NewProject.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace hvx::projectfile_test {

using test::newProject;

// Every type code the program knows, the ones without an editor page and an
// invalid one, so the file carries each family's record.
inline constexpr std::array<int, 56> kAllTypes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                                  28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                                                  42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 60, 61, 63};

// A project with every table filled with values a file can carry: all
// families, both description lines, links on every net, all logic rows, every
// stored controller byte, and texts with commas, line breaks and
// Windows-1252 letters.
inline Project fullProject() {
  Project p = *newProject();
  std::mt19937 gen(20240917);
  auto byte = [&] { return static_cast<int32_t>(gen() % 256); };
  for (int ch = 0; ch < kChannels; ++ch) {
    ChannelRecord& r = p.ChannelParams[ch];
    for (int32_t& e : r) {
      e = byte();
    }
    r[0] = kAllTypes[ch % kAllTypes.size()];
    if (r[0] == RollerBlind) {
      r[3] = 3;  // 1000 ms: the reader repairs anything below 500
      r[4] = 232;
    }
    p.ChannelTypeBackup[ch] = static_cast<int16_t>(r[0]);
    p.ChannelEventFlags[ch] = static_cast<uint8_t>((ch % 4) * 64);
    for (uint8_t& b : p.ChannelBlock[ch]) {
      b = static_cast<uint8_t>(byte());
    }
    const int used = ch % 33;  // 0..32 entries
    for (int i = 0; i < used; ++i) {
      const int net = 1 + (ch + i) % 32;
      p.ChannelLinks[ch][i] = 0x8000 + net * 256 + (ch * 7 + i) % 128;
    }
    p.ChannelDescription[ch] = QStringLiteral("Ch %1, \u00C6r\u00F8 \u20AC").arg(ch);
    p.ChannelDescription2[ch] = QStringLiteral("second, %1 \u00DF\u00E9'").arg(ch);
  }
  for (int row = 0; row < kLogicRowsUsed; ++row) {
    for (int32_t& e : p.LogicRows[row]) {
      e = byte();
    }
  }
  for (int g = 0; g < 8; ++g) {
    p.GroupTexts[g] = QStringLiteral("Block %1, \u0160\u017D").arg(g);
  }
  p.GroupTexts[8] = QStringLiteral("Plant, hall 3\r\nsecond line\nthird \u2122 \u0152");
  for (int i = 0; i <= 248; ++i) {
    p.GeneralSettings[i] = static_cast<uint8_t>(byte());
  }
  p.GeneralSettings[11] = 127;
  for (int i = 0; i < 14; ++i) {
    p.GeneralTexts[i] = QStringLiteral("T%1,\u00F6\u00E4").arg(i);
  }
  p.SmsIdText = QStringLiteral("Boiler \u00C6r\u00F8 \u20AC, north side 7");
  p.GeneralTexts[14] = p.SmsIdText.left(16);
  p.GeneralTexts[15] = p.SmsIdText.mid(16, 16);
  p.Modified = true;
  return p;
}

inline std::string str(const QString& s) { return s.toStdString(); }

// Compares every table the file and the reader touch, element by element,
// so a failure names the table and the index.
inline void expectSameTables(const Project& expected, const Project& actual) {
  for (int ch = 0; ch <= kChannels; ++ch) {
    EXPECT_EQ(expected.ChannelParams[ch], actual.ChannelParams[ch]) << "ChannelParams " << ch;
    EXPECT_EQ(expected.ChannelBlock[ch], actual.ChannelBlock[ch]) << "ChannelBlock " << ch;
    EXPECT_EQ(expected.ChannelLinks[ch], actual.ChannelLinks[ch]) << "ChannelLinks " << ch;
    EXPECT_EQ(expected.ChannelEventFlags[ch], actual.ChannelEventFlags[ch]) << "ChannelEventFlags " << ch;
    EXPECT_EQ(str(expected.ChannelDescription[ch]), str(actual.ChannelDescription[ch]))
        << "ChannelDescription " << ch;
  }
  for (int ch = 0; ch < kChannels; ++ch) {
    EXPECT_EQ(str(expected.ChannelDescription2[ch]), str(actual.ChannelDescription2[ch]))
        << "ChannelDescription2 " << ch;
    EXPECT_EQ(expected.ChannelTypeBackup[ch], actual.ChannelTypeBackup[ch]) << "ChannelTypeBackup " << ch;
  }
  for (int row = 0; row < 128; ++row) {
    EXPECT_EQ(expected.LogicRows[row], actual.LogicRows[row]) << "LogicRows " << row;
  }
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(str(expected.GroupTexts[i]), str(actual.GroupTexts[i])) << "GroupTexts " << i;
  }
  for (int i = 0; i < 257; ++i) {
    EXPECT_EQ(expected.GeneralSettings[i], actual.GeneralSettings[i]) << "GeneralSettings " << i;
  }
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(str(expected.GeneralTexts[i]), str(actual.GeneralTexts[i])) << "GeneralTexts " << i;
  }
  EXPECT_EQ(str(expected.SmsIdText), str(actual.SmsIdText));
  EXPECT_EQ(expected.DefaultParams, actual.DefaultParams);
  EXPECT_EQ(expected.DefaultBlock, actual.DefaultBlock);
  EXPECT_EQ(expected.DefaultLogicRow, actual.DefaultLogicRow);
}

// The records of a file whose texts hold no line breaks, without their CR LF.
inline QList<QByteArray> fileLines(const QByteArray& bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) {
    lines.removeLast();
  }
  for (QByteArray& line : lines) {
    if (line.endsWith('\r')) {
      line.chop(1);
    }
  }
  return lines;
}

inline QByteArray joinLines(const QList<QByteArray>& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) {
    bytes += line + "\r\n";
  }
  return bytes;
}

// Replaces field `field` (0-based) of line `line` (0-based) of a file whose
// texts hold no commas or line breaks.
inline QByteArray withField(const QByteArray& bytes, int line, int field, const QByteArray& value) {
  QList<QByteArray> lines = fileLines(bytes);
  QList<QByteArray> fields = lines[line].split(',');
  fields[field] = value;
  lines[line] = fields.join(',');
  return joinLines(lines);
}

// 0-based line indexes of the sections of a file without multi-line texts.
inline constexpr int kChannelLine0 = 2;
inline constexpr int kLogicLine0 = 130;
inline constexpr int kGeneralLine0 = 138;
inline constexpr int kSmsLine0 = 146;
inline constexpr int kLinkLine0 = 162;
inline constexpr int kDescr2Line0 = 290;
inline constexpr int kFileLines = 418;

}  // namespace hvx::projectfile_test
