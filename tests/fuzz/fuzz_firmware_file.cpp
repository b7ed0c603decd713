// Feeds arbitrary bytes to the firmware file loader. Beyond not crashing, a
// load must never call a file valid without a valid description, and a
// rejection must always carry its message.
#include "link/FirmwareFile.h"
#include "link/RequestFrames.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Prints the broken rule and aborts, so the fuzzer keeps the input as a crash; a check that only
// returned would let a bad load pass unseen.
void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "firmware loader invariant broken: %s\n", what);
    std::abort();
  }
}

// Splits on FirmwareValid: an accepted file must carry a valid header, Result 0, no error, no
// reason text, no message and one of the two headlines for device 0141; a rejected one needs
// Result 1, a named error, a reason text, the rejected message and no headline at all.
void checkInvariants(const hvx::LoadedFirmware& loaded) {
  // Checked at build time, so a change in the image's size stops the build rather than the run.
  static_assert(sizeof(loaded.FirmwareImage) == hvx::kFirmwareImageSize);
  if (loaded.FirmwareValid) {
    require(hvx::IsValidFirmwareHeader(loaded.FirmwareHeader), "valid without a valid header");
    require(loaded.Result == 0, "valid but result not 0");
    require(loaded.Error == hvx::FirmwareFileError::None, "valid with an error");
    require(loaded.ErrorReason.isEmpty(), "valid with a told fault");
    require(loaded.MessageText == 0, "valid with a message");
    require(loaded.Info.HeadlineText == hvx::kTextFirmwareMatches ||
                loaded.Info.HeadlineText == hvx::kTextFirmwareInFile,
            "valid without a description");
    require(loaded.Info.DeviceTypeHex == QStringLiteral("0141"), "valid for another device");
  } else {
    require(loaded.Result == 1, "rejected but result not 1");
    require(loaded.Error != hvx::FirmwareFileError::None, "rejected without a reason");
    require(!loaded.ErrorReason.isEmpty(), "rejected without telling what was wrong");
    require(loaded.MessageText == hvx::kTextFirmwareRejected, "rejected without message 376");
    require(loaded.Info.HeadlineText == 0, "rejected file still described");
  }
  // This bound is checked for accepted and rejected loads alike.
  require(hvx::ImageChecksum(loaded.FirmwareImage) <= 0x7FFF8000u, "checksum overflow");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(data, static_cast<qsizetype>(size));
  // Every input is loaded against the same connected controller, so a crashing input reproduces on
  // its own.
  const hvx::ConnectedController controller{hvx::kSupportedDeviceType, 0x0120};
  const auto loaded = std::make_unique<hvx::LoadedFirmware>(hvx::LoadFirmwareFile(bytes, controller));
  checkInvariants(*loaded);
  return 0;
}
