/*
 * Reads Intel HEX firmware text into a 64 KiB image that starts filled with 0xFF, and rejects the
 * whole file at its first fault. LineReader splits the text into lines, parseRecord checks each
 * record's form and check byte, and the type switch in LoadFirmwareFile stores data, decodes and
 * checks the 16-byte description into an FwHeader, and refuses any extended address other than 0.
 * The load is valid only when an end record arrives after a description that passed its checks.
 * Otherwise rejected() records the fault, its line and an English reason, which
 * FirmwareFaultDetail later formats. DescribeFirmware and BinFileInfoCaption turn the header into
 * the label text, compared against the connected controller.
 */
#include "link/FirmwareFile.h"

#include "model/Encodings.h"
#include "model/ProgramState.h"
#include "platform/ReadFile.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace hvx {
namespace {

// A firmware file for 64 KiB is about 180 KB of text; anything far larger is
// not one, and reading it whole would only waste memory.
constexpr qint64 kMaxFirmwareFileBytes = 8 * 1024 * 1024;

// Types not listed here, such as 03 or 05, reach the switch's default case and are skipped when
// isDecimalType accepts them.
constexpr uint8_t kTypeData = 0x00;
constexpr uint8_t kTypeEnd = 0x01;
constexpr uint8_t kTypeDescription = 0x02;
constexpr uint8_t kTypeExtendedLinear = 0x04;
constexpr int kDescriptionBytes = 16;
// A record with no data is these 5 bytes, 10 hex digits, as in ":00000001FF".
constexpr int kFixedRecordBytes = 5;  // count, address high, address low, type, check

// Lines carrying this marker are comments of the firmware build, not records.
constexpr QByteArrayView kCommentMarker = "w71x15:";

// One Record is reused for every line; parseRecord sets all three fields only when the line
// passes.
struct Record {
  uint8_t type = 0;
  uint16_t address = 0;
  std::vector<uint8_t> data;
};

// Gives -1 for a non-digit; parseRecord tests every digit this way before any hexByteAt call.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Both characters must already be valid digits and pos + 1 in range; "E3" gives 14 * 16 + 3 = 227.
uint8_t hexByteAt(QByteArrayView text, qsizetype pos) {
  return static_cast<uint8_t>(hexDigit(text[pos]) * 16 + hexDigit(text[pos + 1]));
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Searches for the marker anywhere in the line, ignoring case: line characters are lowered and
// compared with the marker as written, so the marker must be kept in lower case.
bool isCommentLine(QByteArrayView line) {
  const qsizetype n = kCommentMarker.size();
  for (qsizetype start = 0; start + n <= line.size(); ++start) {
    qsizetype i = 0;
    while (i < n && asciiLower(line[start + i]) == kCommentMarker[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only trailing blanks go; a leading blank leaves a line that fails with NoColon.
QByteArrayView trimTrailingBlanks(QByteArrayView line) {
  qsizetype n = line.size();
  while (n > 0 && isBlank(line[n - 1])) --n;
  return line.first(n);
}

// A line ends at CR, LF or CR LF, so files from any system read alike.
class LineReader {
 public:
  explicit LineReader(QByteArrayView text) : text_(text) {}

  // A last line without a terminator is still returned, while text ending in a line break yields
  // no extra empty line; "a\r\nb" gives "a", then "b" with number 2.
  bool next(QByteArrayView& line) {
    if (pos_ >= text_.size()) return false;
    const qsizetype start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
    line = text_.sliced(start, pos_ - start);
    if (pos_ < text_.size()) {
      const char end = text_[pos_++];
      if (end == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }
    // Blank and comment lines are counted too, so fault line numbers match what an editor shows.
    ++number_;
    return true;
  }

  int number() const { return number_; }

 private:
  QByteArrayView text_;
  qsizetype pos_ = 0;
  int number_ = 0;
};

// One fault of a file, as the loader found it: which, and in English what
// exactly, for the line under the message.
struct Fault {
  FirmwareFileError error = FirmwareFileError::None;
  QString reason;

  // Lets callers write if (Fault f = ...) to act only on a real fault.
  explicit operator bool() const { return error != FirmwareFileError::None; }
};

// hexText(0x141, 4) gives "0141".
QString hexText(uint32_t value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// A byte of the file as the message shows it: itself when printable, else
// its code.
QString shownCharacter(char c) {
  const auto code = static_cast<uint8_t>(c);
  // Space is shown by its code, since it would be invisible inside quotes.
  if (code >= 0x21 && code < 0x7F) {
    return QStringLiteral("\"%1\"").arg(QLatin1Char(c));
  }
  return QStringLiteral("the byte 0x%1").arg(hexText(code, 2));
}

// ":" LL AAAA TT data CC: checks the form and the check byte of one record.
Fault parseRecord(QByteArrayView line, Record& record) {
  // The caller skips empty lines, so line[0] exists here.
  if (!line.startsWith(':')) {
    return {FirmwareFileError::NoColon,
            QStringLiteral("a record begins with \":\", this line with %1").arg(shownCharacter(line[0]))};
  }
  const QByteArrayView hex = line.sliced(1);
  // Digits are checked before length so that a stray character is reported by its column; column 1
  // is the colon, hence i + 2.
  for (qsizetype i = 0; i < hex.size(); ++i) {
    if (hexDigit(hex[i]) < 0) {
      return {FirmwareFileError::NotHex, QStringLiteral("column %1 holds %2, not a hexadecimal digit")
                                             .arg(i + 2)
                                             .arg(shownCharacter(hex[i]))};
    }
  }
  // Fewer than 10 digits cannot hold the fixed bytes, and an odd count cannot split into bytes.
  if (hex.size() < 2 * kFixedRecordBytes || hex.size() % 2 != 0) {
    return {FirmwareFileError::LengthMismatch,
            QStringLiteral("the record has %1 hexadecimal digits, too few or an odd number; "
                           "is the line cut short?")
                .arg(hex.size())};
  }
  const int count = hexByteAt(hex, 0);
  // A count of 0x10 needs 2 * (5 + 16) = 42 digits after the colon.
  if (hex.size() != 2 * (kFixedRecordBytes + count)) {
    return {FirmwareFileError::LengthMismatch,
            QStringLiteral("the record counts %1 data bytes but holds %2; is the line cut short?")
                .arg(count)
                .arg(hex.size() / 2 - kFixedRecordBytes)};
  }

  // All bytes, the check byte included, must sum to 0 modulo 256. If they sum to 0x101, then
  // expected = E3 - 01 = E2, the check byte that would make the low byte zero.
  uint32_t sum = 0;
  for (qsizetype pos = 0; pos < hex.size(); pos += 2) sum += hexByteAt(hex, pos);
  if ((sum & 0xFF) != 0) {
    const uint8_t check = hexByteAt(hex, hex.size() - 2);
    const auto expected = static_cast<uint8_t>(check - sum);
    return {FirmwareFileError::BadChecksum, QStringLiteral("the record's check byte is %1, its bytes ask for %2")
                                                .arg(hexText(check, 2), hexText(expected, 2))};
  }

  // The address is big-endian in digits 2..5, the type is in digits 6..7, and data starts at digit
  // 8.
  record.address = static_cast<uint16_t>(hexByteAt(hex, 2) << 8 | hexByteAt(hex, 4));
  record.type = hexByteAt(hex, 6);
  record.data.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) record.data[static_cast<std::size_t>(i)] = hexByteAt(hex, 8 + 2 * i);
  return {};
}

int16_t signedWord(uint8_t high, uint8_t low) {
  return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
}

// The caller passes exactly 16 bytes (tested before the call); bytes 01 41 give field 0x0141 =
// 321.
FwHeader headerFrom(const std::vector<uint8_t>& data) {
  std::array<int16_t, 8> f{};
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = signedWord(data[2 * i], data[2 * i + 1]);
  FwHeader h;
  h.FwHdr_DeviceType = f[0];
  h.FwHdr_Version = f[1];
  h.FwHdr_Version2 = f[2];
  h.FwHdr_Field4 = f[3];
  h.FwHdr_Field5 = f[4];
  h.FwHdr_CommitHigh = f[5];
  h.FwHdr_CommitWord = f[6];
  h.FwHdr_Check = static_cast<uint16_t>(f[7]);
  return h;
}

Fault storeData(const Record& record, FirmwareBytes& image) {
  // Compares the end against 0x10000: 16 bytes at FFF8 would end at 0x10008, so the record is
  // refused, and the end address is shown with five digits as "10007".
  if (record.address + record.data.size() > image.size()) {
    return {FirmwareFileError::DataPastEnd,
            QStringLiteral("data from address %1 to %2 runs past FFFF, the end of the controller's memory")
                .arg(hexText(record.address, 4), hexText(record.address + record.data.size() - 1, 5))};
  }
  std::copy(record.data.begin(), record.data.end(), image.begin() + record.address);
  return {};
}

// Only the low 64 KiB exist: an extended linear address other than 0 would
// wrap the data that follows onto the start of the image.
Fault checkExtendedAddress(const Record& record) {
  // Only a two-byte value of 0000 is accepted; any other size is refused as well.
  const bool zero = record.data.size() == 2 && record.data[0] == 0 && record.data[1] == 0;
  if (zero) {
    return {};
  }
  return {FirmwareFileError::DataPastEnd,
          QStringLiteral("an extended address record moves the data above FFFF, beyond the "
                         "controller's memory")};
}

// Why a description record is refused: its size, its device type, its
// check value.
Fault checkDescription(const Record& record, const FwHeader& header) {
  // The checks run in this order so each fault gets its own message; IsValidFirmwareHeader tests
  // the device type again, but only after it has already matched here.
  if (record.data.size() != kDescriptionBytes) {
    return {FirmwareFileError::BadDescription,
            QStringLiteral("the description record holds %1 bytes instead of %2")
                .arg(record.data.size())
                .arg(kDescriptionBytes)};
  }
  if (header.FwHdr_DeviceType != kSupportedDeviceType) {
    return {FirmwareFileError::BadDescription,
            QStringLiteral("the description names device type %1; this program updates type %2 only")
                .arg(hexText(static_cast<uint16_t>(header.FwHdr_DeviceType), 4),
                     hexText(static_cast<uint16_t>(kSupportedDeviceType), 4))};
  }
  if (!IsValidFirmwareHeader(header)) {
    return {FirmwareFileError::BadDescription,
            QStringLiteral("the description's check value %1 is not the sum of its fields")
                .arg(hexText(header.FwHdr_Check, 4))};
  }
  return {};
}

// The firmware tools write only 00..09 (start addresses and the like, which
// carry nothing for us); a type with a letter is not something they make.
bool isDecimalType(uint8_t type) { return (type >> 4) <= 9 && (type & 0x0F) <= 9; }

// Puts a dot after HexWord's second character, so "0120" becomes "01.20".
QString dotted(int16_t value) {
  const QString digits = HexWord(value);
  return digits.left(2) + QLatin1Char('.') + digits.mid(2);
}

// Addresses that no data record writes stay 0xFF in the image.
LoadedFirmware blankLoad() {
  LoadedFirmware loaded;
  loaded.FirmwareImage.fill(0xFF);
  return loaded;
}

// Keeps whatever image and header were filled so far, but clears FirmwareValid and Info, so
// neither may be used.
LoadedFirmware rejected(LoadedFirmware loaded, Fault fault, int line) {
  loaded.FirmwareValid = false;
  loaded.Result = 1;
  loaded.Error = fault.error;
  loaded.ErrorLine = line;
  loaded.ErrorReason = std::move(fault.reason);
  loaded.MessageText = kTextFirmwareRejected;
  loaded.Info = FirmwareInfo{};
  return loaded;
}

}  // namespace

bool IsValidFirmwareHeader(const FwHeader& h) {
  // Summing in int32_t keeps seven int16_t values from wrapping: fields 321 and -1 with the rest
  // zero sum to 320, so the check must be 0x0140, and a negative sum never equals the unsigned
  // check.
  const int32_t sum = int32_t{h.FwHdr_DeviceType} + h.FwHdr_Version + h.FwHdr_Version2 + h.FwHdr_Field4 +
                      h.FwHdr_Field5 + h.FwHdr_CommitHigh + h.FwHdr_CommitWord;
  return h.FwHdr_DeviceType == kSupportedDeviceType && sum == int32_t{h.FwHdr_Check};
}

FirmwareInfo DescribeFirmware(const FwHeader& header, const std::optional<ConnectedController>& connected) {
  // The file's version is compared as unsigned, so a version of -1 matches a reply of 0xFFFF.
  const bool matches = connected && connected->DeviceType == header.FwHdr_DeviceType &&
                       connected->DeviceVersionA == static_cast<uint16_t>(header.FwHdr_Version);
  FirmwareInfo info;
  info.HeadlineText = matches ? kTextFirmwareMatches : kTextFirmwareInFile;
  info.DeviceTypeHex = HexWord(header.FwHdr_DeviceType);
  info.VersionHex = HexWord(header.FwHdr_Version);
  info.VersionDotted = dotted(header.FwHdr_Version);
  info.Version2Hex = HexWord(header.FwHdr_Version2);
  info.Version2Dotted = dotted(header.FwHdr_Version2);
  info.Field4Hex = HexWord(header.FwHdr_Field4);
  return info;
}

QString BinFileInfoCaption(const FirmwareInfo& info, const ProgramState& program) {
  const QString crlf = QStringLiteral("\r\n");
  // A matching file shows hex versions, while a file that does not match uses the dotted layout
  // below.
  if (info.HeadlineText == kTextFirmwareMatches) {
    return program.text(kTextFirmwareMatches) + crlf + program.text(kTextFirmwareInFile) + crlf +
           program.text(kTextTypeAndVersion) + info.DeviceTypeHex + QStringLiteral(" / ") + info.VersionHex +
           crlf + program.text(kTextSecondVersion) + info.Version2Hex + QStringLiteral(" : ") +
           info.Field4Hex + QStringLiteral("  ");
  }
  if (info.HeadlineText == kTextFirmwareInFile) {
    // Laid out like the connected controller's own version lines, for comparison.
    return program.text(kTextFirmwareInFile) + crlf + program.text(kTextTypeAndVersion) + info.DeviceTypeHex +
           QStringLiteral(" / ") + info.VersionDotted + crlf + program.text(kTextSecondVersion) +
           info.Version2Dotted + QStringLiteral(" - ") + info.Field4Hex + QStringLiteral("  ");
  }
  // HeadlineText 0, as left by a rejected load, gives an empty caption.
  return {};
}

LoadedFirmware LoadFirmwareFile(QByteArrayView bytes, const std::optional<ConnectedController>& connected) {
  LoadedFirmware loaded = blankLoad();
  // Set by the latest description record; a later one that fails rejects the file at once.
  bool described = false;

  LineReader lines(bytes);
  QByteArrayView raw;
  Record record;
  while (lines.next(raw)) {
    const QByteArrayView line = trimTrailingBlanks(raw);
    // Skipped lines still advance lines.number().
    if (line.isEmpty() || isCommentLine(line)) continue;

    const int at = lines.number();
    if (Fault fault = parseRecord(line, record)) {
      return rejected(std::move(loaded), std::move(fault), at);
    }
    Fault fault;
    switch (record.type) {
      case kTypeData: fault = storeData(record, loaded.FirmwareImage); break;
      case kTypeEnd:
        if (!described) {
          return rejected(std::move(loaded),
                          {FirmwareFileError::MissingDescription,
                           QStringLiteral("the end record on line %1 comes before any description record "
                                          "(type 02), which names the controller and the version")
                               .arg(at)},
                          0);
        }
        // Anything after the end record is never read.
        loaded.FirmwareValid = true;
        loaded.Result = 0;
        loaded.Info = DescribeFirmware(loaded.FirmwareHeader, connected);
        return loaded;
      case kTypeDescription:
        // The header is decoded only at the right size, so headerFrom never reads past the data;
        // checkDescription then reports a wrong size.
        if (record.data.size() == kDescriptionBytes) {
          loaded.FirmwareHeader = headerFrom(record.data);
        }
        fault = checkDescription(record, loaded.FirmwareHeader);
        described = !fault;
        break;
      case kTypeExtendedLinear: fault = checkExtendedAddress(record); break;
      default:
        if (!isDecimalType(record.type)) {
          fault = {FirmwareFileError::UnknownRecordType,
                   QStringLiteral("record type %1 is none a firmware file holds").arg(hexText(record.type, 2))};
        }
        break;
    }
    if (fault) return rejected(std::move(loaded), std::move(fault), at);
  }
  // Reached only without an end record; lines.number() is 0 only for empty input, since a file of
  // blank lines still counts them.
  return rejected(std::move(loaded),
                  {FirmwareFileError::MissingEndRecord,
                   lines.number() == 0
                       ? QStringLiteral("the file is empty")
                       : QStringLiteral("the file ends after line %1 without an end record (type 01); "
                                        "is it cut short?")
                             .arg(lines.number())},
                  0);
}

LoadedFirmware LoadFirmwareFile(const QString& path, const std::optional<ConnectedController>& connected) {
  // A pipe chosen as the file is not waited for, nor a device read without
  // end (platform/ReadFile.h).
  const ReadFileResult file = readRegularFile(path, kMaxFirmwareFileBytes);
  if (!file.ok()) {
    return rejected(blankLoad(), {FirmwareFileError::CannotRead, file.error}, 0);
  }
  // The view borrows file.bytes only for this call; the LoadedFirmware returned holds its own
  // image.
  return LoadFirmwareFile(QByteArrayView(file.bytes), connected);
}

QString FirmwareFaultDetail(const LoadedFirmware& loaded, const QString& fileName) {
  // A file read without error gives no detail text.
  if (loaded.Error == FirmwareFileError::None) {
    return {};
  }
  // One multi-argument arg(): a file name holding "%2" must stay as it is.
  if (loaded.ErrorLine > 0) {
    // Substituting all arguments in one call keeps a "%3" inside the file name from being replaced
    // by the reason.
    return QStringLiteral("%1, line %2: %3").arg(fileName, QString::number(loaded.ErrorLine), loaded.ErrorReason);
  }
  return QStringLiteral("%1: %2").arg(fileName, loaded.ErrorReason);
}

}  // namespace hvx
