/*
 * Checks the text the live display builds for one channel. The value line is scaled from an 8-bit
 * live word by the channel's type and range. The On/Off state line is read from the channel-state
 * bit map. The clock, restore and modem controls are switched by the status flags. The fixture
 * fills the program's text table with the prompts and words these functions look up by index. Its
 * channel helper writes a channel's type and range into the project, which the display functions
 * then read back.
 */
#include "link/DeviceLink.h"
#include "link/LiveDisplay.h"
#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/FunctionTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hvx {
namespace {

// Comparing as std::string lets gtest print both texts when an expectation fails.
std::string str(const QString& s) { return s.toStdString(); }

class LiveDisplayTest : public ::testing::Test {
 protected:
  LiveDisplayTest() {
    // Only the indices the display functions are expected to read are filled, and the expected
    // strings below are these texts joined with the values.
    const std::pair<int, const char*> texts[] = {
        // clang-format off
        {268, "On"},         {269, "Off"},          {365, "Value: "},   {366, "Input value: "},
        {367, "State: "},    {381, "(invalid)"},    {385, "No modem"},  {386, "Modem ready"},
        {442, "No clock"},   {443, "Clock: no signal"}, {444, "Clock: synchronised"},
        // clang-format on
    };
    for (const auto& [index, value] : texts) {
      program->Texts[index] = QString::fromUtf8(value);
    }
  }

  // A channel of the type with the range min..max in tenths.
  void channel(int ch, int type, int minTenths = 0, int maxTenths = 0) {
    // Slot 0 of the channel's parameters holds its type, and the asserts stop the helper if
    // Num_3Bytes rejects either range value.
    project->ChannelParams[ch][0] = type;
    ASSERT_TRUE(Num_3Bytes(*project, ch, minTenths, field::Vantrel::RangeMin));
    ASSERT_TRUE(Num_3Bytes(*project, ch, maxTenths, field::Vantrel::RangeMax));
  }

  std::unique_ptr<Project> project = std::make_unique<Project>();
  std::unique_ptr<ProgramState> program = std::make_unique<ProgramState>();
};

TEST_F(LiveDisplayTest, TheValueLineFollowsTheChannelsType) {
  // The range runs from -30.0 to 60.0: a word of 0 gives the minimum, 255 gives the maximum, and
  // any word above 255 is invalid.
  channel(3, Vantrel_TempMeter, -300, 600);
  // Range 0 to 100.0, so the word 51 gives 51 * 100 / 255 = 20.0.
  channel(4, Vantrel_GeneralSensor, 0, 1000);
  channel(5, Vantrel_WindMeter, 0, 255);
  // The lux meter keeps a zero range, and its value does not follow the word in a straight line:
  // the words 0, 128 and 255 give 0.1, 100.0 and 94746.4.
  channel(6, Vantrel_LuxMeter);
  // Type 1 shows the word itself under the input prompt, so 200 reads 200.0 while 1000 is invalid.
  channel(7, 1);  // a plain input
  struct Case {
    int channel;
    uint16_t word;
    const char* text;
  };
  // The invalid rows hold two spaces, the prompt's own trailing one and one more before the
  // invalid text. Channels -1 and 128 fall outside 0..127 and are invalid whatever the word.
  const std::vector<Case> cases{
      {3, 255, "Value: 60.0"},
      {3, 0, "Value: -30.0"},
      {3, 128, "Value: 15.2"},  // 90 * 128 / 255 - 30 = 15.18
      {3, 255 + 1, "Value:  (invalid)"},
      {3, 300, "Value:  (invalid)"},
      {4, 51, "Value: 20.0"},
      {5, 255, "Value: 25.5"},
      {6, 0, "Value: 0.1"},
      {6, 128, "Value: 100.0"},
      {6, 255, "Value: 94746.4"},
      {6, 256, "Value:  (invalid)"},
      {7, 200, "Input value: 200.0"},
      {7, 1000, "Input value:  (invalid)"},
      {-1, 5, "Input value:  (invalid)"},
      {128, 5, "Input value:  (invalid)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << ", word " << c.word);
    EXPECT_EQ(str(liveValueText(*project, c.channel, c.word, *program)), c.text);
  }
}

TEST_F(LiveDisplayTest, ARangeWithMinimumAboveMaximumScalesDownwards) {
  // The minimum is 50.0 and the maximum -50.0. Word 0 still maps to the minimum and 255 to the
  // maximum, so the value falls as the word rises.
  channel(9, Vantrel_TempMeter, 500, -500);
  ASSERT_TRUE(liveChannelValue(*project, 9, 0));
  EXPECT_DOUBLE_EQ(*liveChannelValue(*project, 9, 0), 50.0);
  EXPECT_DOUBLE_EQ(*liveChannelValue(*project, 9, 255), -50.0);
}

TEST_F(LiveDisplayTest, TheStateLineReadsTheSwappedBytesOfTheMap) {
  // Channel c is bit c % 8 of byte (c / 8) ^ 1, because the two bytes of each pair are swapped.
  // Channel 0 is bit 0 of byte 1, channel 15 is bit 7 of byte 0, and channel 127 is bit 7 of byte
  // 14.
  ChannelStates map{};
  map[1] = 0x01;   // channel 0
  map[0] = 0x80;   // channel 15
  map[14] = 0x80;  // channel 127
  struct Case {
    int channel;
    const char* text;
  };
  for (const Case& c : {Case{0, "State: On"}, Case{15, "State: On"}, Case{127, "State: On"},
                        Case{8, "State: Off"}, Case{1, "State: Off"}, Case{128, "State: Off"}}) {
    SCOPED_TRACE(c.channel);
    EXPECT_EQ(str(liveStateText(map, c.channel, *program)), c.text);
  }
}

TEST_F(LiveDisplayTest, BothLinesComeFromTheLiveStatus) {
  channel(20, Vantrel_LuxMeter);
  LiveStatus status;
  // Word 128 on a lux meter reads 100.0, as in the value test.
  status.LiveWords[20] = 128;
  status.ChannelStateMap[3] = 0x10;  // channel 20: byte 3, bit 4
  const LiveChannelDisplay shown = liveChannelDisplay(*project, status, 20, *program);
  EXPECT_EQ(str(shown.valueText), "Value: 100.0");
  EXPECT_EQ(str(shown.stateText), "State: On");
  EXPECT_EQ(str(liveUnknownText()), "<<?>>");
}

TEST_F(LiveDisplayTest, StatusFlagsSwitchTheirControls) {
  struct Case {
    uint16_t flags;
    bool clockShown;
    const char* clock;
    bool restore;
    const char* modem;
  };
  // Bit 0x0040 shows the clock, and 0x8000 marks it synchronised but counts only together with
  // 0x0040. Bit 0x0080 enables restore. Bit 0x0020 makes the modem ready and puts the given text
  // after "IMEI :" on a second line.
  const std::vector<Case> cases{
      {0x0000, false, "No clock", false, "No modem"},
      {0x0040, true, "Clock: no signal", false, "No modem"},
      {0xC040, true, "Clock: synchronised", false, "No modem"},
      {0x8000, false, "No clock", false, "No modem"},  // synchronised, but no clock fitted
      {0xC000, false, "No clock", false, "No modem"},
      {0x0080, false, "No clock", true, "No modem"},
      {0x0020, false, "No clock", false, "Modem ready\nIMEI :356938035643809 "},
      {0x80E0, true, "Clock: synchronised", true, "Modem ready\nIMEI :356938035643809 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    const StatusFlagDisplay shown = statusFlagDisplay(c.flags, QStringLiteral("356938035643809 "), *program);
    EXPECT_EQ(shown.radioClockShown, c.clockShown);
    EXPECT_EQ(str(shown.radioClockText), c.clock);
    EXPECT_EQ(shown.restoreEnabled, c.restore);
    EXPECT_EQ(str(shown.modemText), c.modem);
  }
}

}  // namespace
}  // namespace hvx
