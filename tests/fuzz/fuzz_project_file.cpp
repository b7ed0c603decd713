// Feeds arbitrary bytes to the project file reader, from memory: the file is
// only the bytes' carrier. Beyond not crashing: a rejected file leaves the
// target as it was and says why; an accepted one has every value in its
// range and every text within its field (saying so where it cut one), and
// writing it out is stable (what the writer produces reads back to the same
// file, with nothing more to cut).
#include "model/ChannelFields.h"
#include "model/FunctionTypes.h"
#include "storage/DeviceImage.h"
#include "storage/ProjectFile.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Prints the broken rule and aborts, so the fuzzer keeps the input as a crash instead of letting
// the check return.
void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "project file reader invariant broken: %s\n", what);
    std::abort();
  }
}

// Built once and shared: it is both the defaults handed to the reader and the reference that
// untouched rows, bytes and templates are compared against. The fixed clock makes it identical on
// every run.
const hvx::Project& startingPoint() {
  static const hvx::Project start = [] {
    hvx::Project p;
    hvx::NewProject_Defaults(p, [] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); });
    return p;
  }();
  return start;
}

bool isByte(int32_t value) { return value >= 0 && value <= 255; }

void checkText(const QString& text, int limit) {
  require(text.size() <= limit, "text longer than its field");
  require(!text.contains(QChar(0)), "text with a zero byte");
}

// Event flags may set only bits 6 and 7: 192 or 64 pass, 65 fails because 65 & 63 is 1.
void checkChannel(const hvx::Project& p, int ch, int last) {
  for (const int32_t e : p.ChannelParams[ch]) {
    require(isByte(e), "channel element outside 0..255");
  }
  const int type = p.ChannelParams[ch][0];
  require(type <= 63, "type above 63");
  require((p.ChannelEventFlags[ch] & 63) == 0, "event flags outside bits 6-7");
  require(p.ChannelTypeBackup[ch] == type, "type backup differs from the type");
  for (const int32_t entry : p.ChannelLinks[ch]) {
    // The links editor's entries are negative (a signed 16-bit value
    // widened), a controller's positive; both keep a high byte of 129..160.
    require(entry == 0 || (entry >= -32768 && entry <= 0xFFFF && hvx::field::Link::isValidEntry(entry)),
            "link entry kept with a bad high byte");
  }
  if (type == hvx::RollerBlind) {
    // The top bit of element 3 is masked off: elements 129 and 244 give 1 * 256 + 244 = 500, the
    // least accepted.
    const int reverse = (p.ChannelParams[ch][3] & 127) * 256 + p.ChannelParams[ch][4];
    require(reverse >= 500, "roller blind reverse time below 500");
  }
  // A channel above LastChannel must come back reset to type 1 with an empty description.
  if (ch > last) {
    require(type == 1 && p.ChannelDescription[ch].isEmpty(), "channel above LastChannel kept");
  }
  checkText(p.ChannelDescription[ch], hvx::kDescriptionWidth);
  checkText(p.ChannelDescription2[ch], hvx::kDescriptionWidth);
}

void checkLoaded(const hvx::Project& p) {
  const hvx::Project& start = startingPoint();
  const int last = p.GeneralSettings[11];
  // Element 11 holds LastChannel; 15, 23 and so on up to 127 pass, while 16 fails since 16 % 8 is
  // 0.
  require(last >= 15 && last <= 127 && last % 8 == 7, "LastChannel not one of 15, 23 .. 127");
  for (int ch = 0; ch < hvx::kChannels; ++ch) {
    checkChannel(p, ch, last);
  }
  for (int row = 0; row < 128; ++row) {
    for (const int32_t e : p.LogicRows[row]) {
      require(isByte(e), "logic element outside 0..255");
    }
    // Rows from kLogicRowsUsed up must equal the starting point's rows.
    if (row >= hvx::kLogicRowsUsed) {
      require(p.LogicRows[row] == start.LogicRows[row], "unused logic row changed");
    }
  }
  // Settings 249..256, channel 128 and the template do not come from the file, so the reader must
  // leave them as the starting point set them.
  for (int i = 249; i <= 256; ++i) {
    require(p.GeneralSettings[i] == start.GeneralSettings[i], "byte not in the file changed");
  }
  require(p.ChannelParams[128] == start.ChannelParams[128], "channel 128 changed");
  require(p.DefaultParams == start.DefaultParams, "template changed");
  // SmsIdText must be rebuilt from general texts 14 and 15, not kept apart from them.
  require(p.SmsIdText == p.GeneralTexts[14] + p.GeneralTexts[15], "SmsIdText not texts 14 and 15");
  for (const QString& text : p.GroupTexts) {
    checkText(text, hvx::kGroupTextWidth);
  }
  for (int i = 0; i < 16; ++i) {
    checkText(p.GeneralTexts[i], hvx::kDeviceTextWidth);
  }
  require(!p.Modified, "loaded project marked modified");
}

// Round trip: the loaded project is written, read into a fresh project with nothing to cut, and
// written again; the two byte arrays must match exactly.
void checkWritingIsStable(const hvx::Project& loaded) {
  auto first = std::make_unique<hvx::Project>(loaded);
  const QByteArray once = hvx::WriteProjectBytes(*first);
  auto again = std::make_unique<hvx::Project>();
  const hvx::ProjectFileResult reread =
      hvx::ReadProjectBytes(once, QStringLiteral("again.x16"), startingPoint(), *again);
  require(reread.ok(), "a written project does not read back");
  require(reread.languageText == 0, "a written project has texts to cut");
  require(hvx::WriteProjectBytes(*again) == once, "writing what was read changes the file");
}

// The markers set before the read must survive a rejection; the status is either BadHeader with
// its own text or Damaged with a line above 0 and a detail.
void checkRejected(const hvx::ProjectFileResult& result, const hvx::Project& target) {
  require(target.Modified && target.CurChannel == 99, "rejected file changed the target");
  require(target.ChannelParams[0][0] == 77, "rejected file changed the target's tables");
  if (result.status == hvx::ProjectFileStatus::BadHeader) {
    require(result.languageText == hvx::kTextNotAProjectFile, "bad header without text 171");
  } else {
    require(result.status == hvx::ProjectFileStatus::Damaged, "unexpected status");
    require(result.line > 0 && !result.detail.isEmpty(), "damaged file without line or detail");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // Modified true and a first type of 77 are values checkLoaded forbids, so an accepted load must
  // overwrite them, and a rejected one shows if it touched them.
  auto target = std::make_unique<hvx::Project>(startingPoint());
  target->Modified = true;
  target->CurChannel = 99;
  target->ChannelParams[0][0] = 77;
  const hvx::ProjectFileResult result =
      hvx::ReadProjectBytes(bytes, QStringLiteral("fuzz.x16"), startingPoint(), *target);
  if (result.ok()) {
    // With languageText 0 nothing was cut and the detail stays empty; otherwise only the texts-cut
    // notice is allowed, and it must give a line and a detail.
    require(result.languageText == 0
                ? result.detail.isEmpty()
                : result.languageText == hvx::kTextTextsCut && result.line > 0 && !result.detail.isEmpty(),
            "a load tells no cut, or tells one without saying where");
    checkLoaded(*target);
    checkWritingIsStable(*target);
  } else {
    checkRejected(result, *target);
  }
  return 0;
}
