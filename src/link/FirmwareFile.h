#pragma once

#include "model/TextIds.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace hvx {

struct ProgramState;

// The controller's program memory: 64 KiB, every address sent by the download.
inline constexpr std::size_t kFirmwareImageSize = 0x10000;
using FirmwareBytes = std::array<uint8_t, kFirmwareImageSize>;

// The only controller this tool can program.
inline constexpr int16_t kSupportedDeviceType = 321;  // 0x0141

// Language texts the firmware file page shows.

// The eight 16-bit fields of the firmware file's description record (type 02),
// in file order. Fields 1..7 are two's-complement words (FFFF is -1); the check
// value is unsigned and must equal the plain sum of fields 1..7.
struct FwHeader {
  int16_t FwHdr_DeviceType = 0;  // field 1: must be kSupportedDeviceType
  int16_t FwHdr_Version = 0;     // field 2
  int16_t FwHdr_Version2 = 0;    // field 3
  int16_t FwHdr_Field4 = 0;      // field 4: shown beside the second version
  int16_t FwHdr_Field5 = 0;      // field 5: only counted in the check value
  int16_t FwHdr_CommitHigh = 0;  // field 6: its low byte leads the commit frame's first word
  int16_t FwHdr_CommitWord = 0;  // field 7: the commit frame's last word
  uint16_t FwHdr_Check = 0;      // field 8
};

// Supported device type, and a check value equal to the sum of the signed
// fields 1..7 taken without any wrap-around.
bool IsValidFirmwareHeader(const FwHeader& header);

// The controller that answered the last identification, for the comparison
// the file description makes.
struct ConnectedController {
  int DeviceType = 0;
  uint16_t DeviceVersionA = 0;  // the two version bytes of the identification reply, "AA.BB"
};

// What the file description label shows, before language texts are put in.
// HeadlineText 0 means the label stays empty.
struct FirmwareInfo {
  int HeadlineText = 0;   // kTextFirmwareMatches or kTextFirmwareInFile
  QString DeviceTypeHex;  // field 1 as four upper-case hex digits
  QString VersionHex;     // field 2, "0120"
  QString VersionDotted;  // field 2, "01.20"
  QString Version2Hex;    // field 3
  QString Version2Dotted;
  QString Field4Hex;
};

// Matches when a controller is connected and its device type and version are
// the file's; otherwise the description leads with "firmware in file".
FirmwareInfo DescribeFirmware(const FwHeader& header, const std::optional<ConnectedController>& connected);

// The label's caption, with the language texts of `program`.
QString BinFileInfoCaption(const FirmwareInfo& info, const ProgramState& program);

// Why a firmware file was rejected: the first fault found ends the reading.
enum class FirmwareFileError : uint8_t {
  None = 0,
  CannotRead,          // no regular file (a pipe, a device), too large, or could not be read
  NoColon,             // a record line does not start with ':'
  NotHex,              // a character after ':' is not a hexadecimal digit
  LengthMismatch,      // the line is not exactly as long as its byte count says
  BadChecksum,         // the record's bytes do not add up to 0 modulo 256
  DataPastEnd,         // data beyond address 0xFFFF, or an extended address above it
  UnknownRecordType,   // a record type with a letter in it (0A, 1F, ..)
  BadDescription,      // a type-02 record without 16 data bytes or failing its check
  MissingDescription,  // the end record came before any description record
  MissingEndRecord,    // the text ended without the end record
};

// The outcome of reading one firmware file. It replaces whatever was loaded
// before; FirmwareImage and FirmwareHeader may be used only while
// FirmwareValid is set.
struct LoadedFirmware {
  FirmwareBytes FirmwareImage{};
  FwHeader FirmwareHeader;
  bool FirmwareValid = false;
  uint8_t Result = 1;  // 0 read without error, 1 rejected
  FirmwareFileError Error = FirmwareFileError::None;
  int ErrorLine = 0;    // 1-based line of the fault; 0 for faults of the whole file
  // What exactly was wrong, in English, without the file name and line
  // ("the record's check byte is E3, its bytes ask for E2"); empty when
  // read without error.
  QString ErrorReason;
  int MessageText = 0;  // kTextFirmwareRejected when rejected, else 0
  FirmwareInfo Info;    // empty (HeadlineText 0) when rejected
};

// Reads an Intel HEX firmware file with its description record. Any fault
// rejects the whole file: FirmwareValid stays false, Result is 1 and
// MessageText names the message to show.
LoadedFirmware LoadFirmwareFile(QByteArrayView bytes,
                                const std::optional<ConnectedController>& connected = std::nullopt);
LoadedFirmware LoadFirmwareFile(const QString& path,
                                const std::optional<ConnectedController>& connected = std::nullopt);

// The line a rejected file's message shows under its language text: the
// file, the line where that applies, and what was wrong there
// ("fw.bin, line 3: the record's check byte is E3, its bytes ask for E2").
// Empty for a file read without error.
QString FirmwareFaultDetail(const LoadedFirmware& loaded, const QString& fileName);

}  // namespace hvx
