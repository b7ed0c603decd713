/*
 * Tests the firmware file loader. Intel HEX text is made either by objcopy from a known byte
 * pattern or by hand, then fed to LoadFirmwareFile, which fills a 64 KiB image, reads the 16-byte
 * description record into FwHeader and derives the caption info. A load is valid only with data
 * records, a description record and an end record. Any fault rejects the whole file and records an
 * error kind, a 1-based line and a reason, which FirmwareFaultDetail prefixes with the file path.
 * The objcopy fixture skips its tests when binutils is absent, while the hand-made cases need no
 * tool.
 */
#include "link/FirmwareFile.h"
#include "link/RequestFrames.h"
#include "model/ProgramState.h"
#include "support/HexFiles.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace hvx {
namespace {

using test::descriptionRecord;
using test::hexRecord;
using test::kGoodWords;

// Writes `image` as a binary file and lets objcopy turn it into Intel HEX
// at `address`; empty when objcopy is missing or fails.
QByteArray objcopyHex(const QTemporaryDir& dir, const QByteArray& image, uint16_t address) {
  // Every failure path returns an empty array, which makeHex reports as an objcopy failure.
  const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
  if (objcopy.isEmpty()) return {};
  const QString bin = dir.filePath(QStringLiteral("fw.raw"));
  const QString hex = dir.filePath(QStringLiteral("fw.hex"));
  QFile out(bin);
  // A short write would leave objcopy converting a partial image, so it counts as failure too.
  if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size()) return {};
  out.close();
  QProcess tool;
  // "--change-addresses" shifts the whole image, so with address 0x1000, image[0] lands at 0x1000
  // in the HEX output.
  tool.start(objcopy,
             {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"), QStringLiteral("ihex"),
              QStringLiteral("--change-addresses"), QString::number(address), bin, hex});
  // The wait gives up after 30 seconds; a timeout and a nonzero exit code are both treated as no
  // output.
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  QFile in(hex);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The description record goes in as the firmware build adds it: after the
// first data line.
QByteArray withDescription(const QByteArray& hex, const QByteArray& description) {
  // If there is no newline, indexOf gives -1, so firstEnd is 0 and the description goes first. If
  // the first newline is at index 43, it goes at 44.
  const qsizetype firstEnd = hex.indexOf('\n') + 1;
  QByteArray result = hex;
  // The CRLF ending matches objcopy's own line endings, which later tests search for and rewrite.
  result.insert(firstEnd, description + "\r\n");
  return result;
}

QByteArray pattern(int size) {
  QByteArray bytes(size, '\0');
  // Because 37 is odd, any 256 consecutive bytes are all distinct, so a byte at the wrong address
  // shows. For example, i=0 gives 11, i=1 gives 48 and i=7 gives 270 & 0xFF = 14.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return bytes;
}

class FirmwareFromObjcopy : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("objcopy")).isEmpty()) {
      // Skipping in SetUp stops the test body from running, so the fixture's tests pass silently
      // on machines without binutils.
      GTEST_SKIP() << "objcopy (binutils) is not installed";
    }
    ASSERT_TRUE(dir.isValid());
  }

  QByteArray makeHex(const QByteArray& image, uint16_t address) {
    const QByteArray hex = objcopyHex(dir, image, address);
    // This is EXPECT rather than ASSERT because the function returns a value. An empty result
    // still fails the test once the loader rejects it.
    EXPECT_FALSE(hex.isEmpty()) << "objcopy failed";
    return hex;
  }

  // The directory holds the raw and HEX files for one test and is removed with the fixture.
  QTemporaryDir dir;
};

TEST_F(FirmwareFromObjcopy, LoadsTheImageAndTheDescription) {
  const QByteArray image = pattern(300);
  const QByteArray file = withDescription(makeHex(image, 0x1000), descriptionRecord(kGoodWords));
  // The result carries the full 64 KiB image, so it is held on the heap rather than as a local.
  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(file)));

  EXPECT_TRUE(loaded->FirmwareValid);
  // Result is 0 on success; the rejection tests expect 1.
  EXPECT_EQ(loaded->Result, 0);
  EXPECT_EQ(loaded->Error, FirmwareFileError::None);
  EXPECT_EQ(loaded->MessageText, 0);
  for (int i = 0; i < image.size(); ++i) {
    ASSERT_EQ(loaded->FirmwareImage[static_cast<std::size_t>(0x1000 + i)], static_cast<uint8_t>(image[i]))
        << "address " << 0x1000 + i;
  }
  // Addresses no record covers stay blank, address 0 included.
  for (std::size_t a :
       {std::size_t{0}, std::size_t{0x0FFF}, std::size_t{0x1000 + 300}, std::size_t{0xFFFF}}) {
    // Unwritten addresses read 0xFF. 0x1000 + 300 = 0x112C is the first address past the data.
    EXPECT_EQ(loaded->FirmwareImage[a], 0xFF) << "address " << a;
  }

  const FwHeader& h = loaded->FirmwareHeader;
  // 321 is 0x0141, the only device type the loader accepts.
  EXPECT_EQ(h.FwHdr_DeviceType, 321);
  EXPECT_EQ(h.FwHdr_Version, 0x0120);
  EXPECT_EQ(h.FwHdr_Version2, 0x0105);
  EXPECT_EQ(h.FwHdr_Field4, 0x1234);
  EXPECT_EQ(h.FwHdr_Field5, 0x7000);
  EXPECT_EQ(h.FwHdr_CommitHigh, 0x33);
  // The commit word is signed, so 0x9000 reads back as -28672.
  EXPECT_EQ(h.FwHdr_CommitWord, -28672);
  // The check value must equal the plain signed sum of the other seven fields (see the
  // FirmwareHeader test).
  EXPECT_EQ(h.FwHdr_Check, 0x15CD);

  // No controller is passed, so the headline can only say the firmware is in the file.
  EXPECT_EQ(loaded->Info.HeadlineText, kTextFirmwareInFile);
  EXPECT_EQ(loaded->Info.DeviceTypeHex, "0141");
  // The version word 0x0120 is shown as its high and low bytes in hex, separated by a dot.
  EXPECT_EQ(loaded->Info.VersionDotted, "01.20");
  EXPECT_EQ(loaded->Info.Version2Dotted, "01.05");
  EXPECT_EQ(loaded->Info.Field4Hex, "1234");
}

TEST_F(FirmwareFromObjcopy, FullImageReachesTheLastAddressAndSumsAsWords) {
  const QByteArray image = pattern(0x10000);
  const QByteArray file = withDescription(makeHex(image, 0), descriptionRecord(kGoodWords));
  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(file)));

  ASSERT_TRUE(loaded->FirmwareValid) << int(loaded->Error) << " at line " << loaded->ErrorLine;
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(loaded->FirmwareImage.data()), 0x10000), image);
  uint32_t expected = 0;
  // Bytes pair into little-endian 16-bit words summed in 32 bits. The first pair, 11 and 48, adds
  // 11 + 256*48 = 12299.
  for (int i = 0; i < image.size(); i += 2) {
    expected += static_cast<uint8_t>(image[i]) + 256u * static_cast<uint8_t>(image[i + 1]);
  }
  EXPECT_EQ(ImageChecksum(loaded->FirmwareImage), expected);
}

TEST_F(FirmwareFromObjcopy, CommentLinesAndLineEndingsDoNotMatter) {
  const QByteArray image = pattern(100);
  QByteArray file = withDescription(makeHex(image, 0x20), descriptionRecord(kGoodWords));
  // A text line before any record is skipped as a comment.
  file.prepend("W71X15: built 2024-01-02\r\n");
  // Another comment line goes just before the end record; then every CRLF becomes LF, so the
  // loader must accept both endings.
  file.insert(file.indexOf("\r\n:00000001FF"), "\r\nproduct w71x15: rev b");
  file.replace("\r\n", "\n");

  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(file)));
  ASSERT_TRUE(loaded->FirmwareValid) << int(loaded->Error) << " at line " << loaded->ErrorLine;
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&loaded->FirmwareImage[0x20]), 100), image);
}

TEST_F(FirmwareFromObjcopy, PathOverloadReadsTheFile) {
  const QByteArray file = withDescription(makeHex(pattern(64), 0), descriptionRecord(kGoodWords));
  // The .bin name holds HEX text; the loader goes by the contents, and the name does not matter.
  const QString path = dir.filePath(QStringLiteral("firmware.bin"));
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(file);
  out.close();

  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(path));
  EXPECT_TRUE(loaded->FirmwareValid);
  EXPECT_EQ(loaded->FirmwareImage[63], static_cast<uint8_t>(pattern(64)[63]));

  const auto missing =
      std::make_unique<LoadedFirmware>(LoadFirmwareFile(dir.filePath(QStringLiteral("absent.bin"))));
  EXPECT_FALSE(missing->FirmwareValid);
  // A file that does not exist fails as CannotRead with the general rejection message.
  EXPECT_EQ(missing->Error, FirmwareFileError::CannotRead);
  EXPECT_EQ(missing->MessageText, kTextFirmwareRejected);
}

// A small hand-made file: one data record, the description, the end record.
QByteArray goodFile() { return ":0400100001020304E2\n" + descriptionRecord(kGoodWords) + "\n:00000001FF\n"; }

// The record ":0400100001020304E2" holds four bytes at 0x10. Its bytes sum to
// 0x04+0x10+0x01+0x02+0x03+0x04 = 0x1E, and 0xE2 is the two's complement of that, so the checksum
// holds.
TEST(FirmwareFile, HandMadeRecordFillsItsAddresses) {
  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(goodFile())));
  ASSERT_TRUE(loaded->FirmwareValid);
  // The neighbours 0x0F and 0x14 stay blank, so the record writes exactly its four bytes.
  EXPECT_EQ(loaded->FirmwareImage[0x0F], 0xFF);
  EXPECT_EQ(loaded->FirmwareImage[0x10], 0x01);
  EXPECT_EQ(loaded->FirmwareImage[0x13], 0x04);
  EXPECT_EQ(loaded->FirmwareImage[0x14], 0xFF);
}

TEST(FirmwareFile, ReadingStopsAtTheEndRecord) {
  // Text and a data record at 0x40 after the end record are never parsed, so neither the junk nor
  // the data has any effect.
  const QByteArray file = goodFile() + "this is not a record\n" + hexRecord(0, 0x40, {0x55}) + "\n";
  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(file)));
  EXPECT_TRUE(loaded->FirmwareValid);
  EXPECT_EQ(loaded->FirmwareImage[0x40], 0xFF);
}

struct MalformedCase {
  const char* name;
  QByteArray file;
  FirmwareFileError error;
  // The line is 1-based; 0 means the fault belongs to the file as a whole, such as a missing
  // record.
  int line;
  // What the line under the message says was wrong.
  const char* told;
};

// goodFile splits into the data line (0), the description (1), the end record (2) and an empty
// piece after the last newline. An empty replacement leaves a blank line in place.
QByteArray withLine(int index, const QByteArray& replacement) {
  QList<QByteArray> lines = goodFile().split('\n');
  lines[index] = replacement;
  return lines.join('\n');
}

// The field is 1-based, so wordsWith(8, v) replaces the check value.
std::array<uint16_t, 8> wordsWith(int field, uint16_t value) {
  std::array<uint16_t, 8> w = kGoodWords;
  w[static_cast<std::size_t>(field - 1)] = value;
  return w;
}

// Each fault rejects the whole file, and the line under the message names
// the file, the line and what was wrong there.
TEST(FirmwareFile, EveryFaultRejectsTheWholeFileAndIsToldWithItsLine) {
  const std::vector<MalformedCase> cases = {
      {"no leading colon", withLine(0, "0400100001020304E2"), FirmwareFileError::NoColon, 1,
       "a record begins with \":\", this line with \"0\""},
      {"leading blank", withLine(0, " :0400100001020304E2"), FirmwareFileError::NoColon, 1,
       "this line with the byte 0x20"},
      {"binary", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + goodFile(), FirmwareFileError::NoColon, 1,
       "this line with the byte 0x7F"},
      {"count larger than the line", withLine(0, ":0500100001020304E1"), FirmwareFileError::LengthMismatch,
       1, "counts 5 data bytes but holds 4; is the line cut short?"},
      {"count smaller than the line", withLine(0, ":0300100001020304E3"), FirmwareFileError::LengthMismatch,
       1, "counts 3 data bytes but holds 4"},
      {"truncated line", withLine(0, ":0400100001020"), FirmwareFileError::LengthMismatch, 1,
       "13 hexadecimal digits, too few or an odd number; is the line cut short?"},
      {"record too short to hold its fields", withLine(0, ":00000001"), FirmwareFileError::LengthMismatch, 1,
       "8 hexadecimal digits"},
      {"letter that is not hex", withLine(0, ":04001000010203G4E2"), FirmwareFileError::NotHex, 1,
       "column 16 holds \"G\", not a hexadecimal digit"},
      {"NUL inside a record",
       withLine(0, QByteArray(":04001000010203\0"
                              "4E2",
                              19)),
       FirmwareFileError::NotHex, 1, "column 16 holds the byte 0x00"},
      {"bad data checksum", withLine(0, ":0400100001020304E3"), FirmwareFileError::BadChecksum, 1,
       "the record's check byte is E3, its bytes ask for E2"},
      {"bad description checksum", withLine(1, descriptionRecord(kGoodWords).replace("CD", "CE")),
       FirmwareFileError::BadChecksum, 2, "check byte"},
      {"bad end checksum", withLine(2, ":00000001FE"), FirmwareFileError::BadChecksum, 3,
       "the record's check byte is FE, its bytes ask for FF"},
      {"data past FFFF", withLine(0, hexRecord(0, 0xFFFE, {1, 2, 3, 4})), FirmwareFileError::DataPastEnd, 1,
       "data from address FFFE to 10001 runs past FFFF"},
      {"extended linear address above 64K", withLine(0, hexRecord(4, 0, {0x00, 0x01})),
       FirmwareFileError::DataPastEnd, 1, "extended address"},
      {"record type with a letter", withLine(0, hexRecord(0x0A, 0, {})), FirmwareFileError::UnknownRecordType,
       1, "record type 0A"},
      {"wrong device type", withLine(1, descriptionRecord(wordsWith(1, 0x0142))),
       FirmwareFileError::BadDescription, 2, "device type 0142; this program updates type 0141 only"},
      {"wrong check value", withLine(1, descriptionRecord(wordsWith(8, 0x15CE))),
       FirmwareFileError::BadDescription, 2, "check value 15CE is not the sum of its fields"},
      {"description of two bytes", withLine(1, hexRecord(2, 0, {0x10, 0x00})),
       FirmwareFileError::BadDescription, 2, "the description record holds 2 bytes instead of 16"},
      {"no description", withLine(1, ""), FirmwareFileError::MissingDescription, 0,
       "the end record on line 3 comes before any description record"},
      {"no end record", withLine(2, ""), FirmwareFileError::MissingEndRecord, 0,
       "the file ends after line 3 without an end record"},
      {"empty file", QByteArray(), FirmwareFileError::MissingEndRecord, 0, "the file is empty"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(c.file)));
    EXPECT_FALSE(loaded->FirmwareValid);
    // Result becomes 1 on any rejection.
    EXPECT_EQ(loaded->Result, 1);
    EXPECT_EQ(loaded->Error, c.error);
    EXPECT_EQ(loaded->ErrorLine, c.line);
    EXPECT_EQ(loaded->MessageText, kTextFirmwareRejected);
    // A rejected file gets no headline text.
    EXPECT_EQ(loaded->Info.HeadlineText, 0);
    const QString detail = FirmwareFaultDetail(*loaded, QStringLiteral("/fw/new.bin"));
    // The "line N" part appears in the prefix only when the fault has a line.
    const QString where = c.line > 0 ? QStringLiteral("/fw/new.bin, line %1: ").arg(c.line)
                                     : QStringLiteral("/fw/new.bin: ");
    EXPECT_TRUE(detail.startsWith(where)) << detail.toStdString();
    EXPECT_TRUE(detail.contains(QString::fromUtf8(c.told))) << detail.toStdString();
  }
}

// A pipe chosen as the firmware file is not waited for, /dev/zero not read
// without end, a file far larger than any firmware not read at all: each is
// told with the file and why.
TEST(FirmwareFile, WhatIsNoFirmwareFileOnDiskIsRefusedUnread) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath(QStringLiteral("pipe.bin"));
  // A FIFO with no writer would block a plain read, so the loader must refuse it without opening
  // it for reading.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString huge = dir.filePath(QStringLiteral("huge.bin"));
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is extended to 2^30 bytes without writing content, enough to exceed any firmware
    // size.
    ASSERT_TRUE(file.resize(qint64{1} << 30));
  }
  struct Case {
    QString path;
    const char* why;
  };
  const Case cases[] = {
      {pipe, "a device or a pipe, not a file"},
      {QStringLiteral("/dev/zero"), "a device or a pipe, not a file"},
      {huge, "far more than any such file"},
      {dir.path(), "a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(c.path));
    EXPECT_FALSE(loaded->FirmwareValid);
    EXPECT_EQ(loaded->Error, FirmwareFileError::CannotRead);
    EXPECT_EQ(loaded->MessageText, kTextFirmwareRejected);
    const QString detail = FirmwareFaultDetail(*loaded, c.path);
    // With no line number, the detail is just the path, ": " and the stored reason.
    EXPECT_EQ(detail, c.path + QStringLiteral(": ") + loaded->ErrorReason);
    EXPECT_TRUE(detail.contains(QLatin1String(c.why))) << detail.toStdString();
  }
}

TEST(FirmwareFile, FaultAfterAValidDescriptionStillRejects) {
  // Reading on would leave a good description beside a corrupt image.
  QByteArray corrupt = hexRecord(0, 0x20, {9});
  // Flipping the last checksum digit to '1' if it was '0', and to '0' otherwise, always breaks the
  // record.
  corrupt.back() = corrupt.back() == '0' ? '1' : '0';
  const QByteArray file = goodFile().replace(":00000001FF", corrupt + "\n:00000001FF");
  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(file)));
  EXPECT_FALSE(loaded->FirmwareValid);
  EXPECT_EQ(loaded->Error, FirmwareFileError::BadChecksum);
  EXPECT_EQ(loaded->ErrorLine, 3);
}

TEST(FirmwareFile, LowerCaseHexAndOtherRecordTypesAreAccepted) {
  QByteArray file = goodFile();
  // A lowercase checksum digit must parse like uppercase.
  file.replace(":0400100001020304E2", ":0400100001020304e2");
  // Type 03 and type 04 records are accepted. A type 04 upper address of zero stays within 64 KiB,
  // unlike the 0x0001 case rejected above.
  file.prepend(hexRecord(0x03, 0, {0, 0, 0x10, 0}) + "\n" + hexRecord(0x04, 0, {0, 0}) + "\n");
  const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(file)));
  EXPECT_TRUE(loaded->FirmwareValid) << int(loaded->Error) << " at line " << loaded->ErrorLine;
  EXPECT_EQ(loaded->FirmwareImage[0x13], 0x04);
}

TEST(FirmwareHeader, CheckValueIsThePlainSumOfSignedFields) {
  struct Case {
    const char* name;
    std::array<uint16_t, 8> words;
    bool valid;
  };
  // FFFF as -1 gives 0x0141 - 1 = 0x0140. In the third case, 0x0141 + 0x7FFF + 0x7FFF = 0x1013F,
  // which exceeds 0x013F by 65536, so no 16-bit wrap is applied. In the fourth, 0x0141 - 32768 =
  // -32447, which is 0x8141 in 16 bits, yet it is refused. In the last, 0x0142 is refused despite
  // a correct sum.
  const Case cases[] = {
      {"0x9000 counts as -28672", kGoodWords, true},
      {"FFFF counts as -1", {0x0141, 0xFFFF, 0, 0, 0, 0, 0, 0x0140}, true},
      {"sum 65536 above the check value", {0x0141, 0, 0, 0, 0x7FFF, 0, 0x7FFF, 0x013F}, false},
      {"negative sum never matches", {0x0141, 0, 0, 0, 0, 0, 0x8000, 0x8141}, false},
      {"device type 0x0142", {0x0142, 0, 0, 0, 0, 0, 0, 0x0142}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray file = withLine(1, descriptionRecord(c.words));
    const auto loaded = std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(file)));
    EXPECT_EQ(loaded->FirmwareValid, c.valid);
    // The standalone check must agree with the loader's verdict.
    EXPECT_EQ(IsValidFirmwareHeader(loaded->FirmwareHeader), c.valid);
  }
}

TEST(FirmwareInfo, HeadlineComparesTypeAndVersionWithTheController) {
  struct Case {
    const char* name;
    std::optional<ConnectedController> connected;
    int headline;
  };
  // The headline says "matches" only when both type (321 is 0x0141) and version equal the
  // controller's.
  const Case cases[] = {
      {"no controller", std::nullopt, kTextFirmwareInFile},
      {"same type and version", ConnectedController{321, 0x0120}, kTextFirmwareMatches},
      {"other version", ConnectedController{321, 0x0119}, kTextFirmwareInFile},
      {"other type", ConnectedController{322, 0x0120}, kTextFirmwareInFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded =
        std::make_unique<LoadedFirmware>(LoadFirmwareFile(QByteArrayView(goodFile()), c.connected));
    EXPECT_EQ(loaded->Info.HeadlineText, c.headline);
  }
}

TEST(FirmwareInfo, CaptionsUseTheLanguageTexts) {
  auto program = std::make_unique<ProgramState>();
  // Only the texts the caption uses are set; the indexes are those BinFileInfoCaption reads.
  program->Texts[370] = QStringLiteral("Type/version: ");
  program->Texts[371] = QStringLiteral("Version: ");
  program->Texts[377] = QStringLiteral("Same as the controller");
  program->Texts[380] = QStringLiteral("Firmware file:");

  FwHeader header;
  header.FwHdr_DeviceType = 0x0141;
  header.FwHdr_Version = 0x012A;
  // The field is signed, so -1 is printed as FFFF.
  header.FwHdr_Version2 = -1;
  header.FwHdr_Field4 = 0x00B3;

  // With a controller present, the version is printed as four raw hex digits with " : ". Without
  // one, it is dotted with " - ". Lines join with CRLF, and the caption ends in two spaces.
  EXPECT_EQ(BinFileInfoCaption(DescribeFirmware(header, ConnectedController{321, 0x012A}), *program),
            "Same as the controller\r\nFirmware file:\r\nType/version: 0141 / 012A\r\n"
            "Version: FFFF : 00B3  ");
  EXPECT_EQ(BinFileInfoCaption(DescribeFirmware(header, std::nullopt), *program),
            "Firmware file:\r\nType/version: 0141 / 01.2A\r\nVersion: FF.FF - 00B3  ");
  // A default FirmwareInfo yields an empty caption.
  EXPECT_EQ(BinFileInfoCaption(FirmwareInfo{}, *program), "");
}

TEST(FirmwareChecksum, AddsLittleEndianWords) {
  auto image = std::make_unique<FirmwareBytes>();
  image->fill(0xFF);
  // 32768 words of 0xFFFF sum to 0x7FFF8000.
  EXPECT_EQ(ImageChecksum(*image), 0x7FFF8000u);  // the largest sum, still below 2^31
  image->fill(0);
  (*image)[0] = 0x01;
  (*image)[1] = 0x02;
  (*image)[0xFFFF] = 0x80;
  // Bytes 0x01 and 0x02 form the word 0x0201, and 0x80 at 0xFFFF is the high byte of the last
  // word, adding 0x8000.
  EXPECT_EQ(ImageChecksum(*image), 0x0201u + 0x8000u);
}

}  // namespace
}  // namespace hvx
