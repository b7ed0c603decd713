#pragma once

#include "model/GeneralSettings.h"
#include "model/ProgramState.h"
#include "model/Project.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

namespace hvx {

// The controller's configuration memory, addresses 0x0000..0x8FFF. Words are
// stored low byte first; texts are Windows-1252 without terminator.
inline constexpr int kDeviceImageSize = 0x9000;
using DeviceImage = std::array<uint8_t, kDeviceImageSize>;

// Where each table lies in the image.
inline constexpr int Img_Header = 0x0000;          // 4096 bytes of 0xFF around the model text
inline constexpr int Img_ModelId = 0x00F0;         // "KT7000", byte pairs swapped
inline constexpr int Img_ChannelBytes = 0x1000;    // ChannelBlock, 32 per channel, pairs swapped
inline constexpr int Img_ChannelDescr = 0x2000;    // ChannelDescription, 32 per channel
inline constexpr int Img_GroupNames = 0x3000;      // GroupTexts, 256 each
inline constexpr int Img_CountPattern = 0x3900;    // bytes 0..255 in order
inline constexpr int Img_General = 0x3A00;         // GeneralSettings, holidays pairs swapped
inline constexpr int Img_LabelStrip = 0x3AE0;      // over GeneralSettings 224..255
inline constexpr int Img_SmsTexts = 0x3B00;        // GeneralTexts, 16 each
inline constexpr int Img_LogicBlocks = 0x3C00;     // LogicRows, four words each
inline constexpr int Img_Reserved = 0x3E00;        // 512 zero bytes
inline constexpr int Img_ChannelRecords = 0x4000;  // device channel records, 64 per channel
inline constexpr int Img_ChannelLinks = 0x6000;    // ChannelLinks, 64 per channel
inline constexpr int Img_ChannelDescr2 = 0x8000;   // ChannelDescription2, 32 per channel

// The widths of the text fields, and with them the most characters each text
// table of a configuration holds: the controller keeps no more, and a
// project file's longer texts are cut to them on reading. The entry boxes
// stay within them (a description line takes 31 typed characters, a logic
// block description 255, the project description 256, a device text 16).
inline constexpr int kDescriptionWidth = 32;              // ChannelDescription, ChannelDescription2
inline constexpr int kGroupTextWidth = 256;               // GroupTexts: logic blocks 0..7, the project 8
inline constexpr int kDeviceTextWidth = gt::kTextLength;  // GeneralTexts 0..15

inline constexpr char kSupportedModel[] = "KT7000";

// The language texts an image carries: the label strip the controller shows
// beside its values, and the fixed device texts (GeneralTexts 9..13).
struct DeviceImageTexts {
  QString channelLabel;   // kTextChannel
  QString dateLabel;      // kTextDate
  QString timeLabel;      // kTextTime
  QString onLabel;        // kTextStateOn
  QString offLabel;       // kTextStateOff
  QString deviceMessage;  // kTextDeviceMessage: GeneralTexts 9..11, 48 characters
  QString alarmRaised;    // kTextAlarmRaised: GeneralTexts 12
  QString alarmCleared;   // kTextAlarmCleared: GeneralTexts 13
};
DeviceImageTexts deviceImageTexts(const LanguageTable& texts);

// The 32 characters written over GeneralSettings 224..255.
QString labelStrip(const DeviceImageTexts& texts);

// The write's own step before encoding: stamps the project (ProgStamp from
// `now`) and refills GeneralTexts 9..15 from `texts` and SmsIdText, so that
// the project keeps what the controller is given. Modified is left as it is:
// this is no edit of the user's.
void prepareDeviceWrite(Project& project, const DeviceImageTexts& texts, const QDateTime& now);

// The image of a project as it stands; `texts` give the label strip. A
// project about to be written goes through prepareDeviceWrite first.
DeviceImage encodeDeviceImage(const Project& project, const DeviceImageTexts& texts);

// Fills `out` from an image read from the controller, for all 128 channels.
// The caller starts `out` from NewProject_Defaults and keeps it when the
// whole read succeeded. The model text is not checked here.
void decodeDeviceImage(const DeviceImage& image, Project& out);

// The model text of an image (bytes 0xF0..0xF5, pairs swapped back).
QString deviceModelText(const DeviceImage& image);
// Whether the image comes from a controller of the supported model.
bool isSupportedModel(const DeviceImage& image);

}  // namespace hvx
