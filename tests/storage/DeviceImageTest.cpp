/*
 * Checks the device image layout and its rules for texts, links and logic rows, one table at a
 * time. layoutProbes pairs a project edit with the address and bytes it must produce in an image
 * written from a new project with the German texts and fixed write time; EachTableLandsInItsPlace
 * runs them all. The remaining tests cover the write step's stamp and refilled texts, the label
 * strip and Windows-1252 texts, the counter reset overlay on channel 8, and how decodeDeviceImage
 * reads channel counts, link words, logic rows and the model text.
 */
#include "storage/DeviceImage.h"

#include "DeviceImageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hvx {
namespace {

using test::germanTexts;
using test::imageOfWrite;
using test::newProject;
using test::writeTime;

// One int per char, plus a trailing 0 when terminated is set, for fields where a zero ends a text
// shorter than the field.
std::vector<int> bytesOf(const std::string& text, bool terminated = false) {
  std::vector<int> bytes(text.begin(), text.end());
  if (terminated) {
    bytes.push_back(0);
  }
  return bytes;
}

struct Probe {
  const char* table;
  std::function<void(Project&)> set;  // empty: the value comes from the encoder itself
  // Image offset of bytes[0]. Only bytes.size() bytes are checked, so the rest of the field is
  // not.
  int address;
  std::vector<int> bytes;
};

const std::vector<Probe>& layoutProbes() {
  // Each probe starts from a fresh new project, so an edit shows only its own bytes. Probes
  // without set check what the encoder writes on its own.
  static const std::vector<Probe> probes = {
      {"model text, pairs swapped", {}, 0x00F0, bytesOf("TK0700")},
      {"header filler", {}, 0x0000, {0xFF, 0xFF}},
      {"header filler around the model text", {}, 0x00EF, {0xFF}},
      {"header filler after the model text", {}, 0x00F6, {0xFF}},
      {"header filler at its end", {}, 0x0FFF, {0xFF}},
      {"ChannelBlock, pairs swapped",
       [](Project& p) {
         p.ChannelBlock[3][4] = 0xAB;
         p.ChannelBlock[3][5] = 0xCD;
       },
       0x1000 + 3 * 32 + 4,
       {0xCD, 0xAB}},
      {"ChannelDescription", [](Project& p) { p.ChannelDescription[5] = "Pumpe"; }, 0x2000 + 5 * 32,
       bytesOf("Pumpe", true)},
      {"GroupTexts, logic block 2", [](Project& p) { p.GroupTexts[2] = "Licht"; }, 0x3000 + 2 * 256,
       bytesOf("Licht", true)},
      {"GroupTexts, project description", [](Project& p) { p.GroupTexts[8] = "Haus"; }, 0x3800,
       bytesOf("Haus", true)},
      {"count pattern", {}, 0x3900, {0, 1, 2, 3}},
      {"count pattern at its end", {}, 0x39FE, {0xFE, 0xFF}},
      {"GeneralSettings, straight", [](Project& p) { p.GeneralSettings[51] = 7; }, 0x3A33, {7}},
      {"ProgStamp from the write time", {}, 0x3A03, {0x09, 0x05, 0x06, 0x01, 0x12, 0x20, 0x27, 0x07}},
      {"Holidays, pairs swapped",
       [](Project& p) {
         p.GeneralSettings[96] = 0x03;
         p.GeneralSettings[97] = 0x15;
       },
       0x3A60,
       {0x15, 0x03}},
      {"last holiday pair, swapped",
       [](Project& p) {
         p.GeneralSettings[158] = 0x12;
         p.GeneralSettings[159] = 0x31;
       },
       0x3A9E,
       {0x31, 0x12}},
      {"GeneralSettings 95, straight before the holidays",
       [](Project& p) { p.GeneralSettings[95] = 0x66; },
       0x3A5F,
       {0x66}},
      {"GeneralSettings 160, straight after the holidays",
       [](Project& p) { p.GeneralSettings[160] = 0x77; },
       0x3AA0,
       {0x77}},
      {"label strip over GeneralSettings 224..255", [](Project& p) { p.GeneralSettings[224] = 0x11; }, 0x3AE0,
       bytesOf("Kanal  Datum  Zeit   Ein  Aus   ")},
      {"GeneralTexts", [](Project& p) { p.GeneralTexts[3] = "004512345678"; }, 0x3B30,
       bytesOf("004512345678", true)},
      {"GeneralTexts 9 from language text 318", {}, 0x3B90, bytesOf("Alarm von Anlage")},
      {"GeneralTexts 13 from language text 325", {}, 0x3BD0, bytesOf("Strom zurueck", true)},
      {"SmsIdText into GeneralTexts 14 and 15", [](Project& p) { p.SmsIdText = "ABCDEFGHIJKLMNOPQRST"; },
       0x3BE0, bytesOf("ABCDEFGHIJKLMNOPQRST", true)},
      {"LogicRows with halved flags",
       [](Project& p) {
         // Flags 0x87 are written halved as 0x43, followed by elements 1, 2 and 0, each as a
         // 16-bit word with the low byte first.
         p.LogicRows[9] = {5, 130, 248, 0x87};
       },
       0x3C00 + 9 * 8,
       {0x43, 0, 130, 0, 248, 0, 5, 0}},
      {"reserved area", {}, 0x3E00, {0, 0}},
      {"reserved area at its end", {}, 0x3FFF, {0}},
      {"channel record",
       [](Project& p) {
         p.ChannelParams[2] = {9, 33};
         p.ChannelEventFlags[2] = 0x80;
       },
       // clang-format off
       0x4000 + 2 * 64, {8, 0, 9, 0, 0x01, 0xA0, 0, 0, 33, 0}},
      {"last channel's record", [](Project& p) { p.ChannelParams[127] = {42, 255}; },
       0x4000 + 127 * 64, {42, 0, 42, 0, 0x00, 0x01}},
      {"ChannelLinks", [](Project& p) { p.ChannelLinks[7][1] = 0x8000 + 32 * 256 + 5; },
       0x6000 + 7 * 64 + 2, {0x05, 0xA0}},
      {"ChannelDescription2", [](Project& p) { p.ChannelDescription2[127] = "Ende"; },
       0x8000 + 127 * 32, bytesOf("Ende", true)},
      // clang-format on
  };
  return probes;
}

TEST(DeviceImage, EachTableLandsInItsPlace) {
  for (const Probe& probe : layoutProbes()) {
    auto p = newProject();
    if (probe.set) {
      probe.set(*p);
    }
    const DeviceImage image = imageOfWrite(*p, germanTexts(), writeTime());
    for (std::size_t i = 0; i < probe.bytes.size(); ++i) {
      EXPECT_EQ(image[probe.address + i], probe.bytes[i])
          << probe.table << ", byte " << i << " at 0x" << std::hex << probe.address + i;
    }
  }
}

TEST(DeviceImage, TheWriteStepStampsTheProjectAndRefillsTheDeviceTexts) {
  // Runs once with Modified false and once with true, to show that the write step leaves the flag
  // as it found it.
  for (const bool modified : {false, true}) {
    auto p = newProject();
    p->SmsIdText = QString::fromUtf8("Anlage Nord-Ost Halle 3 Tor € 12");
    p->GeneralTexts[9] = "alt";
    p->GeneralTexts[8] = "1234";
    p->GeneralSettings[20] = 9;
    p->Modified = modified;
    const Project before = *p;

    prepareDeviceWrite(*p, germanTexts(), writeTime());

    const std::array<uint8_t, 8> stamp = {0x09, 0x05, 0x06, 0x01, 0x12, 0x20, 0x27, 0x07};
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(p->GeneralSettings[3 + i], stamp[i]) << "stamp byte " << 3 + i;
    }
    // Texts 9..13 are the German message texts cut into 16-character pieces, the first three being
    // one text split in three. Texts 14 and 15 are SmsIdText split after 16 characters, with the
    // euro sign counting as one character.
    const char* const refilled[] = {"Alarm von Anlage", ": Bitte sofort z", "urueckrufen! End",
                                    "Stromausfall in ", "Strom zurueck",    "Anlage Nord-Ost ",
                                    "Halle 3 Tor € 12"};
    for (int i = 9; i <= 15; ++i) {
      EXPECT_EQ(p->GeneralTexts[i].toStdString(), std::string(refilled[i - 9])) << "text " << i;
    }
    EXPECT_EQ(p->Modified, modified);
    EXPECT_EQ(p->DefaultParams, before.DefaultParams);
    EXPECT_EQ(p->DefaultParams[0], 1);
    // Nothing else of the project changes.
    Project expected = before;
    // Only stamp bytes 3..10 and texts 9..15 are taken from the result; everything else must equal
    // the copy made before the write.
    std::copy_n(p->GeneralSettings.begin() + 3, 8, expected.GeneralSettings.begin() + 3);
    std::copy_n(p->GeneralTexts.begin() + 9, 7, expected.GeneralTexts.begin() + 9);
    EXPECT_EQ(p->GeneralSettings, expected.GeneralSettings);
    EXPECT_EQ(p->GeneralTexts, expected.GeneralTexts);
    EXPECT_EQ(p->ChannelParams, expected.ChannelParams);
    EXPECT_EQ(p->SmsIdText, expected.SmsIdText);
  }
}

TEST(DeviceImage, MissingLanguageTextsGiveBlanksAndEmptyTexts) {
  auto p = newProject();
  // With empty texts, the strip is 32 spaces and texts 9..13 are empty. p itself is changed by the
  // write, which is why its texts are checked.
  const DeviceImage image = imageOfWrite(*p, DeviceImageTexts{}, writeTime());
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(image[Img_LabelStrip + i], ' ') << i;
  }
  for (int i = 9; i <= 13; ++i) {
    EXPECT_TRUE(p->GeneralTexts[i].isEmpty()) << i;
  }
}

TEST(DeviceImage, LabelStripPiecesArePaddedAndCut) {
  struct Case {
    std::array<const char*, 5> labels;
    const char* strip;
  };
  // The pieces take widths 7, 7, 7, 5 and 6. "Date and" is cut to "Date an", "Onwards" to "Onwar",
  // and "Offline" keeps five letters plus a space, so the strip is always 32 characters.
  const Case cases[] = {
      {{"Kanal", "Datum", "Zeit", "Ein", "Aus"}, "Kanal  Datum  Zeit   Ein  Aus   "},
      {{"Channels", "Date and", "Time of", "Onwards", "Offline"}, "ChannelDate anTime ofOnwarOffli "},
      {{"", "", "", "", ""}, "                                "},
  };
  for (const Case& c : cases) {
    DeviceImageTexts texts;
    texts.channelLabel = c.labels[0];
    texts.dateLabel = c.labels[1];
    texts.timeLabel = c.labels[2];
    texts.onLabel = c.labels[3];
    texts.offLabel = c.labels[4];
    EXPECT_EQ(labelStrip(texts).toStdString(), std::string(c.strip));
  }
}

TEST(DeviceImage, LabelStripComesBackInTheLastSettingsBytes) {
  auto written = newProject();
  // Settings 224..255 hold their own index, so the strip that is read back must come from the
  // image and not from the project.
  for (int i = 224; i < 256; ++i) {
    written->GeneralSettings[i] = static_cast<uint8_t>(i);
  }
  DeviceImageTexts texts = germanTexts();
  texts.channelLabel = QString::fromUtf8("Kanäl");
  const DeviceImage image = imageOfWrite(*written, texts, writeTime());
  auto read = newProject();
  decodeDeviceImage(image, *read);
  // ä is written as its Windows-1252 byte 0xE4.
  const std::string strip = "Kan\xE4l  Datum  Zeit   Ein  Aus   ";
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(read->GeneralSettings[224 + i], static_cast<uint8_t>(strip[i])) << 224 + i;
  }
  // The written project keeps its own bytes.
  EXPECT_EQ(written->GeneralSettings[224], 224);
}

TEST(DeviceImage, LanguageTextsComeFromTheirNumbers) {
  LanguageTable table;
  // Each text holds its own number, so the result shows which numbered text feeds each field.
  for (int i = 0; i <= kLastText; ++i) {
    table[i] = QString::number(i);
  }
  const DeviceImageTexts t = deviceImageTexts(table);
  EXPECT_EQ(t.channelLabel, "252");
  EXPECT_EQ(t.dateLabel, "264");
  EXPECT_EQ(t.timeLabel, "267");
  EXPECT_EQ(t.onLabel, "268");
  EXPECT_EQ(t.offLabel, "269");
  EXPECT_EQ(t.deviceMessage, "318");
  EXPECT_EQ(t.alarmRaised, "324");
  EXPECT_EQ(t.alarmCleared, "325");
}

TEST(DeviceImage, TextFieldsHaveNoTerminator) {
  const QString exact = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 characters
  auto written = newProject();
  written->ChannelDescription[0] = exact;
  // A 33-character text is cut to 32 on the write, so it reads back as exact.
  written->ChannelDescription[1] = exact + "6";
  written->ChannelDescription2[2] = exact;
  const DeviceImage image = imageOfWrite(*written, germanTexts(), writeTime());
  for (int i = 0; i < 32; ++i) {
    // A full 32-character field holds no zero byte anywhere.
    EXPECT_NE(image[Img_ChannelDescr + i], 0) << i;
  }
  EXPECT_EQ(image[Img_ChannelDescr + 32], 'A');  // the next field starts at once
  auto read = newProject();
  decodeDeviceImage(image, *read);
  EXPECT_EQ(read->ChannelDescription[0], exact);
  EXPECT_EQ(read->ChannelDescription[1], exact);
  EXPECT_EQ(read->ChannelDescription2[2], exact);
}

TEST(DeviceImage, ReadingSkipsControlAndZeroBytes) {
  auto blank = newProject();
  DeviceImage image = imageOfWrite(*blank, germanTexts(), writeTime());
  // The explicit length 17 keeps the embedded zero byte. The literal is split after \x01, \xFE and
  // \xFF because a hex escape would otherwise also take the following d, e or f.
  const std::string field = std::string(
      "Ab\0c\x01"
      "d\xFE"
      "e\xFF"
      "f\x1F"
      "g\r\nh\ti",
      17);
  std::copy(field.begin(), field.end(), image.begin() + Img_ChannelDescr + 32 * 4);
  // The same 17 bytes go into a 32-byte description, the project text at group slot 8, and the
  // 16-byte SMS text field 2.
  std::copy(field.begin(), field.end(), image.begin() + Img_GroupNames + 256 * 8);
  std::copy(field.begin(), field.end(), image.begin() + Img_SmsTexts + 16 * 2);
  auto read = newProject();
  decodeDeviceImage(image, *read);
  // The zero byte, 0x01, 0xFE, 0xFF, CR, LF and tab are dropped here, while 0x1F is kept.
  EXPECT_EQ(read->ChannelDescription[4], QString("Abcdef\x1Fghi"));
  EXPECT_EQ(read->GeneralTexts[2], QString("Abcdef\x1Fgh"));  // its field ends after "h"
  // Line breaks and tabs survive in the group texts.
  EXPECT_EQ(read->GroupTexts[8], QString("Abcdef\x1Fg\r\nh\ti"));
}

TEST(DeviceImage, TextsAreWindows1252BothWays) {
  auto written = newProject();
  written->ChannelDescription[0] = QString::fromUtf8("5 € für Öl");
  written->GroupTexts[8] = QString::fromUtf8("Süd\r\nZweite Zeile „gut“ – ‰");
  written->GeneralTexts[0] = QString::fromUtf8("中");
  const DeviceImage image = imageOfWrite(*written, germanTexts(), writeTime());
  // In "5 € für Öl", the euro sign is character 2 and ü is character 5 of the field.
  EXPECT_EQ(image[Img_ChannelDescr + 2], 0x80);  // the euro sign
  EXPECT_EQ(image[Img_ChannelDescr + 5], 0xFC);
  auto read = newProject();
  decodeDeviceImage(image, *read);
  EXPECT_EQ(read->ChannelDescription[0], written->ChannelDescription[0]);
  EXPECT_EQ(read->GroupTexts[8], written->GroupTexts[8]);
  EXPECT_EQ(read->GeneralTexts[0], QString("?"));  // no code of its own
}

TEST(DeviceImage, CounterResetFlagOverlaysChannel8sRecord) {
  struct Case {
    uint8_t b1Reset, counterMode;
    uint8_t byte;
  };
  // The byte at 0x4200 starts channel 8's record (0x4000 + 8*64). It becomes 1 only in the cases
  // where both the reset flag and the counter mode are non-zero; otherwise it keeps device code 8.
  const Case cases[] = {{0, 0, 8}, {1, 0, 8}, {0, 2, 8}, {1, 2, 1}, {255, 4, 1}};
  for (const Case& c : cases) {
    auto p = newProject();
    p->ChannelParams[8] = {8, 5};  // device code 8
    p->GeneralSettings[62] = c.b1Reset;
    p->GeneralSettings[52] = c.counterMode;
    const DeviceImage image = imageOfWrite(*p, germanTexts(), writeTime());
    EXPECT_EQ(image[0x4200], c.byte) << int(c.b1Reset) << "/" << int(c.counterMode);
    EXPECT_EQ(image[0x4202], 8);  // the sub-code is left alone
  }
}

TEST(DeviceImage, CounterResetFlagKeepsCounterChannelsCounters) {
  auto p = newProject();
  // Type 26 on channel 8 must survive the overlay, even with the reset flag and counter mode both
  // set.
  p->ChannelParams[8] = {26};
  p->GeneralSettings[62] = 1;
  p->GeneralSettings[52] = 1;
  const DeviceImage image = imageOfWrite(*p, germanTexts(), writeTime());
  auto read = newProject();
  decodeDeviceImage(image, *read);
  EXPECT_EQ(read->ChannelParams[8][0], 26);
}

TEST(DeviceImage, LastChannelFromTheControllerIsAChannelCount) {
  // In the cases shown, 0 and anything above 127 read as 127, values 15, 119 and 127 stay, 16
  // reads as 23, and 1 reads as 15.
  const std::pair<uint8_t, uint8_t> cases[] = {
      {0, 127},
      {15, 15},
      {119, 119},
      {127, 127},
      // Counts the editors cannot offer would let channel loops run past the tables.
      {200, 127},
      {255, 127},
      {16, 23},
      {1, 15}};
  for (const auto& [stored, read] : cases) {
    auto p = newProject();
    DeviceImage image = imageOfWrite(*p, germanTexts(), writeTime());
    image[Img_General + 11] = stored;
    auto out = newProject();
    decodeDeviceImage(image, *out);
    EXPECT_EQ(out->GeneralSettings[11], read) << int(stored);
  }
}

// Words that are no link are cleared; the links behind them move up, so
// that the list the page shows (up to its first unused entry) is the whole
// list the report prints and a write sends back.
TEST(DeviceImage, LinkEntriesOutsideNets1To32ReadAsUnusedAndTheRestMoveUp) {
  // Only 0xA005, 0x8105 and 0x9F7F have a high byte from 0x81 to 0xA0, i.e. nets 1..32 when the
  // net is the high byte less 0x80. 0x8005 is net 0, 0xA105 is net 33, and 0x1234 lacks the top
  // bit.
  const int words[] = {0x0000, 0xA005, 0x8105, 0x8005, 0xA105, 0x1234, 0xFFFF, 0x9F7F};
  auto p = newProject();
  DeviceImage image = imageOfWrite(*p, germanTexts(), writeTime());
  for (std::size_t i = 0; i < std::size(words); ++i) {
    // Words go in low byte first, as the write stores them (0xA005 as 05 A0).
    image[Img_ChannelLinks + 64 * 5 + 2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    image[Img_ChannelLinks + 64 * 5 + 2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
  }
  auto read = newProject();
  decodeDeviceImage(image, *read);
  LinkRecord expected{};
  expected[0] = 0xA005;
  expected[1] = 0x8105;
  expected[2] = 0x9F7F;
  EXPECT_EQ(read->ChannelLinks[5], expected);
}

TEST(DeviceImage, LogicWordsFromTheControllerStayBytes) {
  auto p = newProject();
  DeviceImage image = imageOfWrite(*p, germanTexts(), writeTime());
  // Words C3 01, 05 01, F8 00 and 07 02, low byte first. Each element keeps only its low byte, and
  // the flags byte 0xC3 is doubled to 0x186 and kept as 0x86, reversing the write's halving.
  const std::array<uint8_t, 8> row = {0xC3, 0x01, 0x05, 0x01, 0xF8, 0x00, 0x07, 0x02};
  std::copy(row.begin(), row.end(), image.begin() + Img_LogicBlocks + 8 * 63);
  auto read = newProject();
  decodeDeviceImage(image, *read);
  EXPECT_EQ(read->LogicRows[63], (LogicRow{7, 5, 248, 0x86}));
}

TEST(DeviceImage, DecodingLeavesTheTemplatesAndEditingState) {
  auto written = newProject();
  written->ChannelParams[0] = {3, 1};
  const DeviceImage image = imageOfWrite(*written, germanTexts(), writeTime());
  auto read = newProject();
  // CurChannel is moved away from its new-project value to show that decoding keeps the editing
  // state.
  read->CurChannel = 17;
  decodeDeviceImage(image, *read);
  EXPECT_EQ(read->DefaultParams, (ChannelRecord{1}));
  EXPECT_EQ(read->DefaultBlock, BlockRecord{});
  EXPECT_EQ(read->CurChannel, 17);
  EXPECT_FALSE(read->Modified);
}

TEST(DeviceImage, ModelTextIsReadWithItsPairsSwappedBack) {
  auto p = newProject();
  DeviceImage image = imageOfWrite(*p, germanTexts(), writeTime());
  // The image holds "TK0700"; swapping each byte pair back gives "KT7000", which is accepted as
  // supported.
  EXPECT_EQ(deviceModelText(image), QString("KT7000"));
  EXPECT_TRUE(isSupportedModel(image));

  const std::string straight = "KT7000";
  std::copy(straight.begin(), straight.end(), image.begin() + Img_ModelId);
  EXPECT_EQ(deviceModelText(image), QString("TK0700"));
  EXPECT_FALSE(isSupportedModel(image));

  // A default-constructed image is rejected as well.
  EXPECT_FALSE(isSupportedModel(DeviceImage{}));
}

}  // namespace
}  // namespace hvx
