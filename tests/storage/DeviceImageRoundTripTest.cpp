/*
 * Checks that writing a project into a device image and decoding it back returns the same project,
 * apart from a fixed list of losses. richProject fills every table with non-default values.
 * documentedLosses holds one function per lossy rule; applying them all to a copy of the written
 * project gives the project the read must return. A second test shows that each loss really
 * changes that project. A third test writes the read project again and compares both images byte
 * by byte, allowing differences only in named address ranges.
 */
#include "storage/DeviceImage.h"

#include "DeviceImageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hvx {
namespace {

using Fields = std::vector<std::pair<int, int>>;

// Clears channel ch's whole parameter record, then sets the given (element, value) pairs and the
// event flags. It keeps ChannelTypeBackup equal to element 0, so the backup matches the type just
// set; an empty field list leaves type 0.
void setChannel(Project& p, int ch, const Fields& fields, uint8_t events = 0) {
  p.ChannelParams[ch] = {};
  for (const auto& [i, v] : fields) {
    p.ChannelParams[ch][i] = v;
  }
  p.ChannelEventFlags[ch] = events;
  p.ChannelTypeBackup[ch] = static_cast<int16_t>(p.ChannelParams[ch][0]);
}

// Signed tenths -30.0, 60.0, 15.0, 70.0, -40.0, 45.0 in elements 8..25.
const Fields kAnalogueRange = {{8, 128},  {9, 1},  {10, 44},  {11, 0}, {12, 2}, {13, 88},
                               {14, 0},   {15, 0}, {16, 150}, {17, 0}, {18, 2}, {19, 188},
                               {20, 128}, {21, 1}, {22, 144}, {23, 0}, {24, 1}, {25, 194}};

// Takes a by value so the caller's list stays as it was, then appends b; used to add
// kAnalogueRange behind a channel's own fields.
Fields with(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A project that uses every function family, every table and texts with
// characters beyond ASCII. Channels not named keep the new-project record.
std::unique_ptr<Project> richProject() {
  auto project = test::newProject();
  Project& p = *project;
  setChannel(p, 0, {{0, 0}, {1, 1}}, 0x80);
  setChannel(p, 1, {{0, 1}, {1, 1}, {14, 32}, {15, 248}}, 0x40);
  setChannel(p, 2, {{0, 1}}, 0xC0);
  setChannel(p, 3, {{0, 2}, {1, 1}}, 0x40);
  // On 100 s, off 43230 s, start channel A8, the typed times beside them.
  setChannel(p, 4, {{0, 3}, {1, 100}, {7, 0xDE}, {8, 0xA8}, {15, 7}, {17, 1}, {18, 40}, {19, 12}, {21, 30}});
  setChannel(p, 5, {{0, 4}, {1, 5}, {7, 5}, {15, 248}});
  setChannel(p, 6, {{0, 5}, {1, 0x3F}, {2, 0x7E}, {3, 0x05}, {7, 1}, {15, 3}});  // 99:59:59
  // clang-format off
  setChannel(p, 7, {{0, 6},     {1, 0x81},  {2, 0x07},  {3, 0x30},  {4, 0x17},  {5, 0x45},
                    {6, 0x7F},  {7, 0xFF},  {9, 0xFF},  {11, 0x01}, {12, 0x12}, {14, 0x13},
                    {16, 0x02}, {17, 0x20}, {18, 0x15}, {19, 0x22}, {20, 0x59}});
  // clang-format on
  setChannel(p, 8, {{0, 7}, {1, 0x7F}, {2, 0x06}, {4, 0x22}, {21, 1}, {22, 1}});
  // Channel 8's block row gets values at bytes 0, 15, 16 and 31, so both ends and both middle
  // bytes of the row are compared after the read.
  p.ChannelBlock[8][0] = 0xF0;
  p.ChannelBlock[8][15] = 0x01;
  p.ChannelBlock[8][16] = 0xFF;
  p.ChannelBlock[8][31] = 0x03;
  setChannel(p, 9, {{0, 8}, {1, 248}});
  setChannel(p, 10, {{0, 9}, {1, 130}}, 0xC0);
  setChannel(p, 11, {{0, 10}});
  setChannel(p, 12, {{0, 12}, {1, 1}, {2, 30}});
  p.ChannelBlock[12][1] = 0x80;
  p.ChannelBlock[12][17] = 0xC0;
  setChannel(p, 13, {{0, 13}});
  setChannel(p, 14, {{0, 14}, {1, 248}});
  setChannel(p, 15, {{0, 15}, {1, 3}});
  setChannel(p, 16, {{0, 16}});
  setChannel(p, 17, {{0, 17}});
  setChannel(p, 18, {{0, 18}});
  setChannel(p, 19, {{0, 19}, {1, 248}});
  setChannel(p, 20, {{0, 20}, {1, 4}});
  setChannel(p, 21, {{0, 21}});
  setChannel(p, 22, {{0, 22}});
  setChannel(p, 23, {{0, 23}});
  setChannel(p, 24, {{0, 24}});
  setChannel(p, 25, {{0, 25}, {1, 0x50}, {2, 0xC3}, {7, 1}, {8, 5}}, 0x80);  // 50000 s
  setChannel(p, 26, {{0, 26}});
  setChannel(p, 27, {{0, 27}});
  setChannel(p, 28, {{0, 28}, {1, 1}});
  setChannel(p, 29, {{0, 29}});
  setChannel(p, 30, {{0, 30}}, 0x80);
  setChannel(p, 31, {{0, 31}});
  setChannel(p, 32, {{0, 32}, {1, 5}, {2, 20}});
  setChannel(p, 33, {{0, 33}, {1, 248}});
  setChannel(p, 34, {{0, 34}});
  setChannel(p, 35, {{0, 35}});
  setChannel(p, 36, {{0, 36}});
  setChannel(p, 37, {{0, 37}});
  setChannel(p, 38, {{0, 38}, {1, 7}}, 0x40);
  setChannel(p, 40, {{0, 40}, {1, 30}, {2, 9}, {3, 3}, {4, 232}, {5, 20}, {6, 255}, {7, 1}});
  setChannel(p, 41, {{0, 41}});
  setChannel(p, 42, {{0, 42}, {1, 255}, {2, 248}, {3, 248}, {4, 60}, {5, 5}});
  setChannel(p, 43, {{0, 43}});
  p.ChannelBlock[42][0] = 0x30;
  p.ChannelBlock[42][5] = 0xC0;
  setChannel(p, 44, {{0, 44}, {1, 1}});
  // Channel 46 reuses type 40 with element 6 at 255. The losses expect this to come back as 0,
  // while channel 40's 255 comes back as 1.
  setChannel(p, 46, {{0, 40}, {1, 10}, {3, 1}, {4, 244}, {5, 248}, {6, 255}});
  setChannel(p, 47, {{0, 41}});
  // clang-format off
  setChannel(p, 48, with({{0, 48}, {1, 15}, {2, 3}, {3, 4}, {5, 255}, {7, 255}, {26, 9},
                          {30, 3}},
                         kAnalogueRange));
  setChannel(p, 49, {{0, 49}, {2, 248}, {3, 248}, {5, 255}, {7, 255}, {14, 0x0F}, {15, 0x42},
                     {16, 0x40}, {19, 100}, {22, 1}, {25, 10}});
  setChannel(p, 50, {{0, 50}, {1, 1}, {2, 248}, {3, 248}, {5, 255}, {7, 255}, {12, 3},
                     {13, 232}, {18, 1}, {19, 244}, {26, 5}, {30, 32}});
  setChannel(p, 51, {{0, 51}, {1, 8}, {2, 248}, {3, 248}, {5, 255}, {7, 255}, {26, 127},
                     {30, 32}});
  // Channel 52 has ExtNet (element 30) at 0, which the losses expect back as 32.
  setChannel(p, 52, {{0, 51}, {1, 8}, {2, 248}, {3, 248}, {5, 255}, {7, 255}, {26, 12},
                     {30, 0}});
  // clang-format on
  setChannel(p, 60, {{0, 60}});
  setChannel(p, 61, {{0, 61}});
  // Channel 100 has LinkNet 0 in element 14, another net 0 that the losses expect back as 32.
  setChannel(p, 100, {{0, 1}, {1, 1}, {14, 0}, {15, 3}});
  setChannel(p, 127, {{0, 9}, {1, 17}}, 0x80);  // above LastChannel: written all the same

  // Ø, € and ß all have Windows-1252 codes, so these texts are not among the losses, unlike
  // channel 22's Chinese text.
  for (int ch = 0; ch < kChannels; ++ch) {
    p.ChannelDescription[ch] = QString::fromUtf8("Kanal %1 Øl €").arg(ch);
    p.ChannelDescription2[ch] = QString::fromUtf8("Zweite Zeile %1 ß").arg(ch);
  }
  p.ChannelDescription[20] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456";  // 33 characters
  p.ChannelDescription[21] = "Tab\there";
  p.ChannelDescription[22] = QString::fromUtf8("中文");

  p.ChannelLinks[0][0] = 0x8503;
  p.ChannelLinks[0][1] = 0xA07F;
  // As a 16-bit word, -31873 is 65536 - 31873 = 33663 = 0x837F, the pattern the losses expect from
  // the read.
  p.ChannelLinks[0][2] = -31873;  // net 3, P8 as the links editor makes it
  p.ChannelLinks[3][0] = 0x8005;  // net 0: not a link
  p.ChannelLinks[3][1] = 0x8101;
  p.ChannelLinks[127][0] = 0x8101;
  p.ChannelLinks[127][1] = 0x1234;
  // Channel 64 fills every link slot: element i holds 0x8000 + (i+1)*256 + i, e.g. 0x8100 for i =
  // 0 and 0x8201 for i = 1.
  for (int i = 0; i < kRecordElements; ++i) {
    p.ChannelLinks[64][i] = 0x8000 + (i + 1) * 256 + i;
  }

  for (int r = 0; r < kLogicRowsUsed; ++r) {
    // Element 3 is (r*37 + 1) & 255, which is odd for every even r (r = 0 gives 1, r = 2 gives
    // 75). So bit 0 is set in half the rows, and the bit-0 loss has values to clear.
    p.LogicRows[r] = {(2 * r) % 128, 128 + r % 80, r == 5 ? 248 : r, (r * 37 + 1) & 255};
  }
  for (int g = 0; g < 8; ++g) {
    p.GroupTexts[g] = QString("Block %1").arg(g);
  }
  p.GroupTexts[8] = QString::fromUtf8("Projekt Süd\r\nZweite Zeile mit € und „Zitat“");

  // Each byte gets i*7 + 3 cut to 8 bits; e.g. i = 40 gives 283, stored as 27. The named indices
  // below then overwrite their bytes.
  for (int i = 0; i < 256; ++i) {
    p.GeneralSettings[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  p.GeneralSettings[11] = 119;  // LastChannel
  p.GeneralSettings[26] = 3;
  p.GeneralSettings[28] = 0;
  p.GeneralSettings[34] = 4;
  p.GeneralSettings[42] = 2;
  p.GeneralSettings[62] = 0;  // no counter reset flag over channel 8

  for (int i = 0; i < 4; ++i) {
    p.GeneralTexts[i] = QString("0045123456%1").arg(i);
    p.GeneralTexts[4 + i] = QString("0045987654%1").arg(i);
  }
  p.GeneralTexts[8] = "4711";
  // Texts 9..15 are refilled by the write. expected is copied from written after the write, so it
  // holds the refilled texts, not "stale".
  for (int i = 9; i <= 15; ++i) {
    p.GeneralTexts[i] = "stale";
  }
  p.SmsIdText = QString::fromUtf8("Anlage Nord-Ost Halle 3 Tor € 12");
  p.Modified = false;
  return project;
}

// What a write followed by a read does not give back, channel by channel.
struct Loss {
  // Printed when a check on this loss fails.
  const char* what;
  std::function<void(Project&)> apply;  // turns the written project into the read one
};

const std::vector<Loss>& documentedLosses() {
  // Built once, on the first call, and shared by both tests that use it.
  static const std::vector<Loss> losses = {
      {"GeneralSettings 224..255 come back holding the label strip",
       [](Project& p) {
         // The strip the write makes from the German labels, exactly 32 characters, one per
         // settings byte.
         const std::string strip = "Kanal  Datum  Zeit   Ein  Aus   ";
         for (int i = 0; i < 32; ++i) {
           p.GeneralSettings[224 + i] = static_cast<uint8_t>(strip[i]);
         }
       }},
      {"bit 0 of LogicFlags is not carried",
       [](Project& p) {
         for (int r = 0; r < kLogicRowsUsed; ++r) {
           p.LogicRows[r][3] &= ~1;
         }
       }},
      {"link entries outside nets 1..32 read as unused, the links behind them move up",
       [](Project& p) {
         // Channel 3's first word 0x8005 is net 0, so it reads as unused and 0x8101 moves up into
         // slot 0. Channel 127's 0x1234 lacks the top bit and reads as 0.
         p.ChannelLinks[3][0] = 0x8101;
         p.ChannelLinks[3][1] = 0;
         p.ChannelLinks[127][1] = 0;
       }},
      {"the links editor's negative entries come back as their 16-bit pattern",
       [](Project& p) { p.ChannelLinks[0][2] = 0x837F; }},
      {"descriptions are cut to 32 characters",
       [](Project& p) { p.ChannelDescription[20] = p.ChannelDescription[20].left(32); }},
      {"control characters vanish from descriptions",
       [](Project& p) { p.ChannelDescription[21] = "Tabhere"; }},
      {"characters without a Windows-1252 code come back as '?'",
       [](Project& p) { p.ChannelDescription[22] = "??"; }},
      {"the typed hours, minutes and seconds of a timer are not carried",
       [](Project& p) {
         for (int i = 16; i <= 21; ++i) {
           p.ChannelParams[4][i] = 0;
         }
       }},
      {"times above 12 hours come back as whole minutes",
       [](Project& p) {
         p.ChannelParams[4][7] = 0xC0;   // 43230 s -> 720 min -> 43200 s
         p.ChannelParams[25][1] = 0x3C;  // 50000 s -> 833 min -> 49980 s
       }},
      {"plain type 1, 30 and 31 lose their event bits",
       [](Project& p) {
         p.ChannelEventFlags[2] = 0;
         p.ChannelEventFlags[30] = 0;
       }},
      {"options of 255 come back as 1",
       [](Project& p) {
         p.ChannelParams[40][6] = 1;  // PriorityDir
         p.ChannelParams[42][1] = 1;  // RmSequential
       }},
      {"the options of types 28 and 44 are not carried",
       [](Project& p) {
         p.ChannelParams[28][1] = 0;
         p.ChannelParams[44][1] = 0;
       }},
      {"roller element 2 and roller-master elements 2 and 3 are not carried",
       [](Project& p) {
         p.ChannelParams[40][2] = 0;
         p.ChannelParams[42][2] = 0;
         p.ChannelParams[42][3] = 0;
       }},
      {"a roller blind without priority channel comes back moving up",
       [](Project& p) { p.ChannelParams[46][6] = 0; }},
      {"analogue elements 4..7 come back as the limit positions",
       [](Project& p) {
         // Each row lists the four values that elements 4..7 of that channel hold after a read;
         // they replace whatever was written there.
         const std::pair<int, std::array<int, 4>> positions[] = {{48, {128, 255, 0, 212}},
                                                                 {49, {255, 85, 0, 43}},
                                                                 {50, {0, 128, 0, 0}},
                                                                 {51, {0, 255, 0, 255}},
                                                                 {52, {0, 255, 0, 255}}};
         for (const auto& [ch, place] : positions) {
           std::copy(place.begin(), place.end(), p.ChannelParams[ch].begin() + 4);
         }
       }},
      {"ExtChannel and ExtNet travel only with the external limit",
       [](Project& p) {
         p.ChannelParams[49][26] = 248;  // was 0
         p.ChannelParams[50][26] = 248;  // was 5
         p.ChannelParams[50][30] = 0;    // was 32
       }},
      {"net 0 comes back as net 32",
       [](Project& p) {
         p.ChannelParams[52][30] = 32;   // ExtNet
         p.ChannelParams[100][14] = 32;  // LinkNet
       }},
      {"types without a controller form come back as type 0 without fields",
       [](Project& p) {
         p.ChannelParams[38] = {};
         p.ChannelTypeBackup[38] = 0;
       }},
  };
  return losses;
}

template <typename Table>
void expectRowsEqual(const Table& read, const Table& expected, const char* name, int rows) {
  for (int i = 0; i < rows; ++i) {
    EXPECT_EQ(read[i], expected[i]) << name << " " << i;
  }
}

// Converts each QString to std::string so that gtest can print a mismatch as UTF-8. count must not
// exceed the size of either array.
void expectTextsEqual(const QString* read, const QString* expected, const char* name, int count) {
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(read[i].toStdString(), expected[i].toStdString()) << name << " " << i;
  }
}

TEST(DeviceImageRoundTrip, ReadGivesBackTheWrittenProjectButTheDocumentedLosses) {
  auto written = richProject();
  // The fixed German texts and write time make the stamp and the refilled texts the same on every
  // run.
  const DeviceImage image = test::imageOfWrite(*written, test::germanTexts(), test::writeTime());
  auto read = test::newProject();
  // read starts as a new project, so anything the image does not carry keeps its new-project
  // value, as the DefaultParams check at the end relies on.
  decodeDeviceImage(image, *read);

  Project expected = *written;  // with the write's stamp and device texts
  // Applying every loss turns the written project into what the read must return.
  for (const Loss& loss : documentedLosses()) {
    loss.apply(expected);
  }

  expectRowsEqual(read->ChannelParams, expected.ChannelParams, "ChannelParams", kChannels);
  expectRowsEqual(read->ChannelEventFlags, expected.ChannelEventFlags, "ChannelEventFlags", kChannels);
  expectRowsEqual(read->ChannelTypeBackup, expected.ChannelTypeBackup, "ChannelTypeBackup", kChannels);
  expectRowsEqual(read->ChannelBlock, expected.ChannelBlock, "ChannelBlock", kChannels);
  expectRowsEqual(read->ChannelLinks, expected.ChannelLinks, "ChannelLinks", kChannels);
  expectRowsEqual(read->LogicRows, expected.LogicRows, "LogicRows", 128);
  expectRowsEqual(read->GeneralSettings, expected.GeneralSettings, "GeneralSettings", 257);
  expectTextsEqual(read->ChannelDescription.data(), expected.ChannelDescription.data(), "ChannelDescription",
                   kChannels);
  expectTextsEqual(read->ChannelDescription2.data(), expected.ChannelDescription2.data(),
                   "ChannelDescription2", kChannels);
  expectTextsEqual(read->GroupTexts.data(), expected.GroupTexts.data(), "GroupTexts", 9);
  expectTextsEqual(read->GeneralTexts.data(), expected.GeneralTexts.data(), "GeneralTexts", 17);
  EXPECT_EQ(read->SmsIdText.toStdString(), expected.SmsIdText.toStdString());
  // Decoding leaves the template record alone, so it keeps the new project's value.
  EXPECT_EQ(read->DefaultParams, (ChannelRecord{1}));
}

TEST(DeviceImageRoundTrip, EveryDocumentedLossIsARealDifference) {
  // A loss that changes nothing would hide a table the round trip no longer
  // checks; each must change the written project.
  auto written = richProject();
  // The write step runs first, so the baseline already holds the stamp and the refilled texts, and
  // only the losses can make a difference.
  prepareDeviceWrite(*written, test::germanTexts(), test::writeTime());
  for (const Loss& loss : documentedLosses()) {
    Project changed = *written;
    loss.apply(changed);
    // A loss that set each value to what it already held would leave differs false.
    const bool differs = changed.ChannelParams != written->ChannelParams ||
                         changed.ChannelEventFlags != written->ChannelEventFlags ||
                         changed.ChannelLinks != written->ChannelLinks ||
                         changed.LogicRows != written->LogicRows ||
                         changed.GeneralSettings != written->GeneralSettings ||
                         changed.ChannelDescription != written->ChannelDescription;
    EXPECT_TRUE(differs) << loss.what;
  }
}

TEST(DeviceImageRoundTrip, ASecondWriteOfTheReadProjectGivesTheSameImage) {
  auto written = richProject();
  const DeviceImage first = test::imageOfWrite(*written, test::germanTexts(), test::writeTime());
  auto read = test::newProject();
  decodeDeviceImage(first, *read);
  // The read project is written with the same texts and time, so the stamps match and only changes
  // made by the read can differ.
  const DeviceImage second = test::imageOfWrite(*read, test::germanTexts(), test::writeTime());

  // The losses happen once: what came back writes the same bytes, except
  // where the read changed a value the controller holds.
  struct Changed {
    int first, last;
    const char* why;
  };
  // Start of channel 4's 64-byte record. Its bytes 5 and 12..13 change because the read's 43200 s
  // is written as seconds, where the first write stored 43230 s.
  const int record4 = Img_ChannelRecords + 64 * 4;
  // Every byte of a range must differ, not just some of them. For example, channel 3's links go
  // from 05 80 01 81 to 01 81 00 00, and dropping the tab shifts "here" one place left, changing
  // bytes 3..7 of description 21.
  const Changed changed[] = {
      {Img_ChannelDescr + 32 * 21 + 3, Img_ChannelDescr + 32 * 21 + 7, "the tab was dropped"},
      {record4 + 5, record4 + 5, "43200 s go as seconds: no minute bit"},
      {record4 + 12, record4 + 13, "43200 s go as seconds"},
      {Img_ChannelRecords + 64 * 46 + 5, Img_ChannelRecords + 64 * 46 + 5,
       "the roller blind came back moving up"},
      {Img_ChannelRecords + 64 * 100 + 7, Img_ChannelRecords + 64 * 100 + 7, "LinkNet 0 came back as 32"},
      {Img_ChannelLinks + 64 * 3, Img_ChannelLinks + 64 * 3 + 3,
       "the link behind an entry that is no link moved up into its place"},
      {Img_ChannelLinks + 64 * 127 + 2, Img_ChannelLinks + 64 * 127 + 3, "an unused link is 0"},
  };
  // Walks every address of the image: bytes inside a listed range must differ, and all others must
  // be equal.
  for (int a = 0; a < kDeviceImageSize; ++a) {
    const Changed* why = nullptr;
    for (const Changed& c : changed) {
      // The ranges do not overlap, so at most one entry matches an address.
      if (a >= c.first && a <= c.last) {
        why = &c;
      }
    }
    if (why != nullptr) {
      EXPECT_NE(first[a], second[a]) << why->why << " at 0x" << std::hex << a;
    } else {
      EXPECT_EQ(first[a], second[a]) << "at 0x" << std::hex << a;
    }
  }
}

}  // namespace
}  // namespace hvx
