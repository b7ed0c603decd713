/*
 * Tests the live-value lines built from ProgramState::Texts. LiveValueText scales a raw word by
 * the channel's type and stored range and puts a label before it. LiveStateText adds On or Off to
 * a state label. ModemInfoText chooses a modem line from a status word and the IMEI. The fixture
 * fills the Texts entries that the expected strings are made of.
 */
#include "model/Encodings.h"
#include "model/LiveValueText.h"
#include "model/Project.h"

#include <gtest/gtest.h>

#include <memory>

namespace hvx {
namespace {

class LiveValueTextTest : public ::testing::Test {
 protected:
  LiveValueTextTest() {
    NewProject_Defaults(*project);
    program.Texts[365] = QStringLiteral("Value: ");
    program.Texts[366] = QStringLiteral("Input value: ");
    program.Texts[367] = QStringLiteral("State: ");
    program.Texts[268] = QStringLiteral("On");
    program.Texts[269] = QStringLiteral("Off");
    program.Texts[381] = QStringLiteral("(invalid)");
    program.Texts[385] = QStringLiteral("No modem");
    program.Texts[386] = QStringLiteral("Modem ready");
  }

  // Gives channel ch a type and a range in tenths.
  void putRange(int ch, int type, int lowTenths, int highTenths) {
    // The type goes in element 0, and the low and high limits in tenths go through Num_3Bytes at
    // offsets 8 and 11, three bytes apart. The ASSERTs stop the helper if Num_3Bytes reports
    // failure.
    project->ChannelParams[ch][0] = type;
    ASSERT_TRUE(Num_3Bytes(*project, ch, lowTenths, 8));
    ASSERT_TRUE(Num_3Bytes(*project, ch, highTenths, 11));
  }

  std::unique_ptr<Project> project = std::make_unique<Project>();
  ProgramState program;
};

TEST_F(LiveValueTextTest, ScalesEachKindOfValue) {
  putRange(1, 51, -300, 600);  // temperature -30.0 .. 60.0
  putRange(2, 48, 0, 1000);    // general sensor 0.0 .. 100.0
  putRange(3, 50, 0, 255);     // wind 0.0 .. 25.5
  project->ChannelParams[4][0] = 49;  // lux
  project->ChannelParams[5][0] = 1;   // a plain input
  struct Case {
    int ch;
    int word;
    const char* text;
  };
  // Words scale linearly from the low limit at 0 to the high limit at 255, so channel 2 gives
  // 51/255 × 100.0 = 20.0. Words above 255 put the invalid text after the label with one more
  // space, hence the two spaces. Lux has its own scale without a stored range, and a plain input
  // shows the word itself.
  const Case cases[] = {
      {1, 255, "Value: 60.0"},        {1, 0, "Value: -30.0"},        {1, 256, "Value:  (invalid)"},
      {1, 300, "Value:  (invalid)"},  {2, 51, "Value: 20.0"},        {3, 255, "Value: 25.5"},
      {4, 0, "Value: 0.1"},           {4, 128, "Value: 100.0"},      {4, 255, "Value: 94746.4"},
      {4, 256, "Value:  (invalid)"},  {5, 0, "Input value: 0.0"},    {5, 255, "Input value: 255.0"},
      {5, 256, "Input value:  (invalid)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LiveValueText(*project, program, c.ch, c.word), QString::fromUtf8(c.text))
        << c.ch << " " << c.word;
  }
}

TEST_F(LiveValueTextTest, StateAndModemLines) {
  EXPECT_EQ(LiveStateText(program, true), QStringLiteral("State: On"));
  EXPECT_EQ(LiveStateText(program, false), QStringLiteral("State: Off"));
  // With status 0x0040 the IMEI is dropped. With 0x0020 the IMEI follows "IMEI :" on a second
  // line, and its trailing space is kept.
  EXPECT_EQ(ModemInfoText(program, 0x0040, QStringLiteral("123")), QStringLiteral("No modem"));
  EXPECT_EQ(ModemInfoText(program, 0x0020, QStringLiteral("356938035643809 ")),
            QStringLiteral("Modem ready\nIMEI :356938035643809 "));
}

}  // namespace
}  // namespace hvx
