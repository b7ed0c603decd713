/*
 * Converts a Project to and from the controller's 0x9000-byte configuration image.
 * encodeDeviceImage starts from a zeroed image and runs one writer per table, each at its Img_
 * address; decodeDeviceImage runs the matching readers into a Project the caller has already
 * filled with defaults. Words go low byte first through putWord and wordAt, while the channel
 * blocks, the holidays and the model text are stored as swapped byte pairs. Texts are fixed-width
 * Windows-1252 fields, zero-padded on writing and filtered byte by byte on reading.
 * prepareDeviceWrite must run before encoding, so that GeneralTexts 9..15 hold what the controller
 * is given.
 */
#include "storage/DeviceImage.h"

#include "model/ChannelFields.h"
#include "model/GeneralSettings.h"
#include "model/LinkList.h"
#include "model/TextIds.h"
#include "platform/Codec.h"
#include "storage/ChannelRecordCodec.h"
#include "storage/ProjectFile.h"

#include <QByteArray>

#include <algorithm>

namespace hvx {
namespace {

// Logic blocks 0..7 plus the project text 8; 0x3000 + 9 * 256 ends exactly at Img_CountPattern
// 0x3900.
constexpr int kGroupTexts = 9;
constexpr int kDeviceTexts = gt::kUsedEntries;
constexpr int kLogicRowBytes = 8;
// 64 bytes per channel, so 128 channels fill 0x4000..0x5FFF and the links start at 0x6000.
constexpr int kRecordBytes = 2 * kDeviceWords;
constexpr int kLinkBytes = 2 * kRecordElements;

// The holidays are the one part of GeneralSettings that travels as words.
constexpr int kHolidayBytes = gs::kHolidayPeriods * gs::kHolidayBytes;
// The strip covers GeneralSettings 224..255, since Img_LabelStrip 0x3AE0 is Img_General + 224.
constexpr int kLabelStripBytes = 32;

// The low byte of word 0 of channel 8's record doubles as a flag: 1 when
// B1Reset and a counter mode are both on. Counter modes make channel 8 a
// counter, whose device code is 0 or 1 anyway.
constexpr int kCounterResetFlag = Img_ChannelRecords + 8 * kRecordBytes;

// --- writing ------------------------------------------------------------------

void putWord(DeviceImage& image, int address, int value) {
  // Masking keeps only the low 16 bits, so -1 is written as 0xFF 0xFF and 0x1234 as 0x34, 0x12.
  image[address] = static_cast<uint8_t>(value & 0xFF);
  image[address + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// The controller reads these areas as words whose high byte is the first
// byte of each pair.
void putSwappedPairs(DeviceImage& image, int address, const uint8_t* bytes, int count) {
  // With an odd count, the last byte is left unwritten.
  for (int i = 0; i + 1 < count; i += 2) {
    image[address + i] = bytes[i + 1];
    image[address + i + 1] = bytes[i];
  }
}

// A fixed-width field: the text's bytes, cut to the width, the rest zero.
void putText(DeviceImage& image, int address, int width, const QString& text) {
  // The field is zeroed first, so a shorter text leaves no bytes of an earlier value behind.
  const QByteArray bytes = cp1252::encode(text).left(width);
  std::fill_n(image.begin() + address, width, uint8_t{0});
  std::copy(bytes.begin(), bytes.end(), image.begin() + address);
}

void writeHeader(DeviceImage& image) {
  // Fills 0x0000..0x0FFF with 0xFF before the model text goes in, so that every other header byte
  // reads 0xFF.
  std::fill_n(image.begin() + Img_Header, Img_ChannelBytes - Img_Header, uint8_t{0xFF});
  const QByteArray model(kSupportedModel);
  // "KT7000" lands as T, K, 0, 7, 0, 0; deviceModelText swaps it back.
  putSwappedPairs(image, Img_ModelId, reinterpret_cast<const uint8_t*>(model.constData()),
                  static_cast<int>(model.size()));
}

void writeChannelBlocks(DeviceImage& image, const Project& p) {
  for (int ch = 0; ch < kChannels; ++ch) {
    putSwappedPairs(image, Img_ChannelBytes + kRecordElements * ch, p.ChannelBlock[ch].data(),
                    kRecordElements);
  }
}

void writeDescriptions(DeviceImage& image, int area, const Project& p, bool second) {
  for (int ch = 0; ch < kChannels; ++ch) {
    putText(image, area + kDescriptionWidth * ch, kDescriptionWidth,
            second ? p.ChannelDescription2[ch] : p.ChannelDescription[ch]);
  }
}

void writeGroupTexts(DeviceImage& image, const Project& p) {
  for (int g = 0; g < kGroupTexts; ++g) {
    putText(image, Img_GroupNames + kGroupTextWidth * g, kGroupTextWidth, p.GroupTexts[g]);
  }
}

void writeCountPattern(DeviceImage& image) {
  // Bytes 0x3900..0x39FF hold 0, 1, ..., 255.
  for (int i = 0; i < 256; ++i) {
    image[Img_CountPattern + i] = static_cast<uint8_t>(i);
  }
}

void writeGeneralSettings(DeviceImage& image, const Project& p) {
  const auto& settings = p.GeneralSettings;
  // Copied plainly first; the holiday range is then written over with its pairs swapped.
  std::copy_n(settings.begin(), gs::kMeaningfulBytes, image.begin() + Img_General);
  // Each holiday date is one word month * 256 + day to the controller.
  putSwappedPairs(image, Img_General + gs::Holidays, settings.data() + gs::Holidays, kHolidayBytes);
}

void writeLabelStrip(DeviceImage& image, const DeviceImageTexts& texts) {
  const QByteArray strip = cp1252::encode(labelStrip(texts));
  // labelStrip gives 32 characters, and 32 bytes are copied over GeneralSettings 224..255. This
  // step must run after writeGeneralSettings, or the settings would overwrite the strip.
  std::copy_n(strip.begin(), kLabelStripBytes, image.begin() + Img_LabelStrip);
}

// GeneralTexts 9..15 follow the language of the last write and SmsIdText.
void refillDeviceTexts(Project& p, const DeviceImageTexts& texts) {
  auto& texts16 = p.GeneralTexts;
  // The 48-character message is split into 16-character parts. A 40-character message gives parts
  // of 16, 16 and 8 characters; a shorter one leaves the later parts empty.
  texts16[gt::DeviceMessagePart1] = texts.deviceMessage.mid(0, kDeviceTextWidth);
  texts16[gt::DeviceMessagePart2] = texts.deviceMessage.mid(kDeviceTextWidth, kDeviceTextWidth);
  texts16[gt::DeviceMessagePart3] = texts.deviceMessage.mid(2 * kDeviceTextWidth, kDeviceTextWidth);
  texts16[gt::AlarmRaisedText] = texts.alarmRaised.left(kDeviceTextWidth);
  texts16[gt::AlarmClearedText] = texts.alarmCleared.left(kDeviceTextWidth);
  // Characters of SmsIdText beyond 32 are dropped; readDeviceTexts rebuilds SmsIdText from these
  // two halves.
  texts16[gt::SmsIdFirstHalf] = p.SmsIdText.mid(0, kDeviceTextWidth);
  texts16[gt::SmsIdSecondHalf] = p.SmsIdText.mid(kDeviceTextWidth, kDeviceTextWidth);
}

void writeDeviceTexts(DeviceImage& image, const Project& p) {
  for (int i = 0; i < kDeviceTexts; ++i) {
    putText(image, Img_SmsTexts + kDeviceTextWidth * i, kDeviceTextWidth, p.GeneralTexts[i]);
  }
}

void writeLogicRows(DeviceImage& image, const Project& p) {
  for (int r = 0; r < kLogicRowsUsed; ++r) {
    const LogicRow& row = p.LogicRows[r];
    const int base = Img_LogicBlocks + kLogicRowBytes * r;
    // The controller keeps the flags halved, without bit 0.
    putWord(image, base, (row[3] / 2) & 127);
    // Image order is flags, element 1, element 2, element 0. A flags value of 85 is stored as 42
    // and reads back as 84.
    putWord(image, base + 2, row[1]);
    putWord(image, base + 4, row[2]);
    putWord(image, base + 6, row[0]);
  }
  // The 512 bytes from 0x3E00 up to the channel records stay zero.
  std::fill_n(image.begin() + Img_Reserved, Img_ChannelRecords - Img_Reserved, uint8_t{0});
}

void writeChannelRecords(DeviceImage& image, const Project& p) {
  // Computed once for all channels, since it depends only on controller-wide bytes.
  const RecordSettings settings = recordSettings(p);
  for (int ch = 0; ch < kChannels; ++ch) {
    const DeviceRecord words = Encode_ChannelRecord(p.ChannelParams[ch], p.ChannelEventFlags[ch], settings);
    for (int i = 0; i < kDeviceWords; ++i) {
      putWord(image, Img_ChannelRecords + kRecordBytes * ch + 2 * i, words[i]);
    }
  }
  // Set only when both settings are on. Otherwise the byte keeps the low byte of the code that
  // Encode_ChannelRecord gave channel 8.
  if (p.GeneralSettings[gs::B1Reset] > 0 && p.GeneralSettings[gs::CounterMode] > 0) {
    image[kCounterResetFlag] = 1;
  }
}

void writeChannelLinks(DeviceImage& image, const Project& p) {
  for (int ch = 0; ch < kChannels; ++ch) {
    for (int i = 0; i < kRecordElements; ++i) {
      // The editor's negative entries and a controller's positive ones
      // share their low 16 bits, which are all the controller holds.
      putWord(image, Img_ChannelLinks + kLinkBytes * ch + 2 * i, field::Link::pattern(p.ChannelLinks[ch][i]));
    }
  }
}

// --- reading ------------------------------------------------------------------

int wordAt(const DeviceImage& image, int address) { return image[address] | (image[address + 1] << 8); }

// Mirror of putSwappedPairs: a tool pair (a, b) is restored from image bytes (b, a).
void getSwappedPairs(const DeviceImage& image, int address, uint8_t* bytes, int count) {
  for (int i = 0; i + 1 < count; i += 2) {
    bytes[i] = image[address + i + 1];
    bytes[i + 1] = image[address + i];
  }
}

// Control bytes, zero bytes and 254/255 are dropped wherever they stand; a
// group text keeps 8..13 so that line breaks survive.
bool keptInText(uint8_t byte, bool keepLineBreaks) {
  // Filtering rather than stopping means a zero inside a field is skipped, not taken as the end.
  // "A\0B" reads as "AB", and the 0xFF and 0x00 padding vanishes.
  return (byte >= 31 && byte <= 253) || (keepLineBreaks && byte >= 8 && byte <= 13);
}

QString getText(const DeviceImage& image, int address, int width, bool keepLineBreaks = false) {
  QByteArray bytes;
  bytes.reserve(width);
  for (int i = 0; i < width; ++i) {
    const uint8_t byte = image[address + i];
    if (keptInText(byte, keepLineBreaks)) {
      bytes.append(static_cast<char>(byte));
    }
  }
  return cp1252::decode(bytes);
}

void readChannelBlocks(const DeviceImage& image, Project& p) {
  for (int ch = 0; ch < kChannels; ++ch) {
    getSwappedPairs(image, Img_ChannelBytes + kRecordElements * ch, p.ChannelBlock[ch].data(),
                    kRecordElements);
  }
}

void readDescriptions(const DeviceImage& image, Project& p) {
  for (int ch = 0; ch < kChannels; ++ch) {
    // Both description tables are read in the same loop, each from its own area.
    p.ChannelDescription[ch] = getText(image, Img_ChannelDescr + kDescriptionWidth * ch, kDescriptionWidth);
    p.ChannelDescription2[ch] = getText(image, Img_ChannelDescr2 + kDescriptionWidth * ch, kDescriptionWidth);
  }
}

void readGroupTexts(const DeviceImage& image, Project& p) {
  for (int g = 0; g < kGroupTexts; ++g) {
    // Only group texts keep bytes 8..13, so multi-line block descriptions survive.
    p.GroupTexts[g] = getText(image, Img_GroupNames + kGroupTextWidth * g, kGroupTextWidth, true);
  }
}

// Bytes 224..255 come back holding the label strip written over them.
void readGeneralSettings(const DeviceImage& image, Project& p) {
  auto& settings = p.GeneralSettings;
  std::copy_n(image.begin() + Img_General, gs::kMeaningfulBytes, settings.begin());
  getSwappedPairs(image, Img_General + gs::Holidays, settings.data() + gs::Holidays, kHolidayBytes);
  // Every per-channel loop runs to LastChannel: the same repair as a project file.
  settings[gs::LastChannel] = static_cast<uint8_t>(RepairedLastChannel(settings[gs::LastChannel]));
}

void readDeviceTexts(const DeviceImage& image, Project& p) {
  for (int i = 0; i < kDeviceTexts; ++i) {
    p.GeneralTexts[i] = getText(image, Img_SmsTexts + kDeviceTextWidth * i, kDeviceTextWidth);
  }
  // Rebuilt here because SmsIdText is not kept in the image apart from these two texts.
  p.SmsIdText = p.GeneralTexts[gt::SmsIdFirstHalf] + p.GeneralTexts[gt::SmsIdSecondHalf];
}

// Logic fields are bytes; a word from the controller keeps its low byte.
void readLogicRows(const DeviceImage& image, Project& p) {
  for (int r = 0; r < kLogicRowsUsed; ++r) {
    const int base = Img_LogicBlocks + kLogicRowBytes * r;
    LogicRow& row = p.LogicRows[r];
    // Only each word's low byte is read; the flags are doubled back, with bit 0 always 0.
    row[3] = (image[base] & 127) * 2;
    row[1] = image[base + 2];
    row[2] = image[base + 4];
    row[0] = image[base + 6];
  }
}

void readChannelRecords(const DeviceImage& image, Project& p) {
  for (int ch = 0; ch < kChannels; ++ch) {
    DeviceRecord words{};
    for (int i = 0; i < kDeviceWords; ++i) {
      words[i] = static_cast<uint16_t>(wordAt(image, Img_ChannelRecords + kRecordBytes * ch + 2 * i));
    }
    // Replaces the record, the event bits and ChannelTypeBackup of channel ch together.
    Decode_ChannelRecord(p, words, ch);
  }
}

// Only entries of a used link (bit 15) to net 1..32 are links.
int linkEntry(int word) {
  // High bytes 129..160 are 0x81..0xA0: bit 15 set and net 1..32 in bits 8..14. Word 0x8305 is
  // kept, while 0x2105 and 0xFFFF give 0.
  const int high = word >> 8;
  return high >= 129 && high <= 160 ? word : 0;
}

void readChannelLinks(const DeviceImage& image, Project& p) {
  for (int ch = 0; ch < kChannels; ++ch) {
    for (int i = 0; i < kRecordElements; ++i) {
      p.ChannelLinks[ch][i] = linkEntry(wordAt(image, Img_ChannelLinks + kLinkBytes * ch + 2 * i));
    }
    // Runs after every entry of the channel has been filtered, so entries that became 0 are
    // included.
    links::closeLinkGaps(p.ChannelLinks[ch]);
  }
}

// A label piece: the text padded with blanks and cut to its width.
QString labelPiece(const QString& text, int width) { return (text + QString(7, QChar(' '))).left(width); }

}  // namespace

DeviceImageTexts deviceImageTexts(const LanguageTable& texts) {
  // Aggregate initialisation follows DeviceImageTexts' member order, so the two lists must stay in
  // step.
  return DeviceImageTexts{texts[kTextChannel],     texts[kTextDate],        texts[kTextTime],
                          texts[kTextStateOn],     texts[kTextStateOff],    texts[kTextDeviceMessage],
                          texts[kTextAlarmRaised], texts[kTextAlarmCleared]};
}

QString labelStrip(const DeviceImageTexts& texts) {
  // Each piece is padded with seven blanks before it is cut, so it always fills its width; "Date"
  // becomes "Date   ". The pieces make 31 characters, one blank makes 32, and the other 13 blanks
  // are cut off.
  const QString strip = labelPiece(texts.channelLabel, 7) + labelPiece(texts.dateLabel, 7) +
                        labelPiece(texts.timeLabel, 7) + labelPiece(texts.onLabel, 5) +
                        labelPiece(texts.offLabel, 5) + QString(14, QChar(' '));
  return strip.left(kLabelStripBytes);
}

void prepareDeviceWrite(Project& project, const DeviceImageTexts& texts, const QDateTime& now) {
  // Stamping comes first; refilling then overwrites GeneralTexts 9..15 from the current language
  // and SmsIdText.
  StampProgram(project, now);
  refillDeviceTexts(project, texts);
}

DeviceImage encodeDeviceImage(const Project& project, const DeviceImageTexts& texts) {
  // Zero-initialised, so any area no writer touches reaches the controller as zeros.
  DeviceImage image{};
  writeHeader(image);
  writeChannelBlocks(image, project);
  writeDescriptions(image, Img_ChannelDescr, project, false);
  writeGroupTexts(image, project);
  writeCountPattern(image);
  writeGeneralSettings(image, project);
  writeLabelStrip(image, texts);
  writeDeviceTexts(image, project);
  writeLogicRows(image, project);
  writeChannelRecords(image, project);
  writeChannelLinks(image, project);
  // Written last, at 0x8000, directly after the links end.
  writeDescriptions(image, Img_ChannelDescr2, project, true);
  return image;
}

void decodeDeviceImage(const DeviceImage& image, Project& out) {
  // The header, the model text and the count pattern are not read; the label strip comes back
  // inside GeneralSettings.
  readChannelBlocks(image, out);
  readDescriptions(image, out);
  readGroupTexts(image, out);
  readGeneralSettings(image, out);
  readDeviceTexts(image, out);
  readLogicRows(image, out);
  readChannelRecords(image, out);
  readChannelLinks(image, out);
}

QString deviceModelText(const DeviceImage& image) {
  QByteArray text;
  for (int i = 0; i < 6; i += 2) {
    // Each pair is swapped back, so the image bytes T, K, 0, 7, 0, 0 give "KT7000".
    text.append(static_cast<char>(image[Img_ModelId + i + 1]));
    text.append(static_cast<char>(image[Img_ModelId + i]));
  }
  return cp1252::decode(text);
}

bool isSupportedModel(const DeviceImage& image) {
  // Only the six model bytes are compared; nothing else in the image is checked.
  return deviceModelText(image) == QLatin1String(kSupportedModel);
}

}  // namespace hvx
