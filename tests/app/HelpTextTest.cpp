/*
 * Checks that showing help for an id puts up exactly one OK-only box. When the help table holds a
 * text at that id, the box shows that text under the title held at text 17. Otherwise it shows
 * text 200 under the caption followed by the id. The cases cover a written and an unwritten id,
 * 2000 (the highest id the test writes), zero, a negative id and ids past 2000.
 */
#include "support/ScriptedDialogs.h"
#include "texts/Language.h"

#include <gtest/gtest.h>

#include <ostream>

namespace hvx {
namespace {

struct HelpCase {
  const char* name;
  int helpId;
  bool helpWritten;  // the help table holds a text at helpId (when it can)
  const char* text;
  const char* title;
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class ShowHelp : public ::testing::TestWithParam<HelpCase> {};

TEST_P(ShowHelp, ShowsTheHelpTextOrSaysThereIsNone) {
  const HelpCase& c = GetParam();
  ProgramState program;
  program.Texts[17] = QStringLiteral("Help");
  program.Texts[200] = QStringLiteral("No help for this item.");
  // Entry 0 is filled on purpose: the Zero case still expects text 200, so entry 0 is never shown.
  program.HelpTexts[0] = QStringLiteral("entry 0 is never shown");
  if (c.helpWritten) {
    program.HelpTexts[static_cast<std::size_t>(c.helpId)] = QStringLiteral("How the timer works.");
  }
  test::ScriptedDialogs dialogs;
  dialogs.answer(msg::Ok);

  ShowHelpText(dialogs, program, c.helpId, QStringLiteral("Timer"));

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8(c.text));
  EXPECT_EQ(dialogs.boxes[0].title, QString::fromUtf8(c.title));
  EXPECT_EQ(dialogs.boxes[0].style, msg::OkOnly);
}

// The title puts a space before a non-negative id but none before a minus sign, as in Timer 203
// and Timer-5.
INSTANTIATE_TEST_SUITE_P(
    Ids, ShowHelp,
    ::testing::Values(HelpCase{"WithHelp", 203, true, "How the timer works.", "Help"},
                      HelpCase{"WithoutHelp", 203, false, "No help for this item.", "Timer 203"},
                      HelpCase{"LastEntry", 2000, true, "How the timer works.", "Help"},
                      HelpCase{"Zero", 0, false, "No help for this item.", "Timer 0"},
                      HelpCase{"Negative", -5, false, "No help for this item.", "Timer-5"},
                      HelpCase{"AboveTheTable", 2001, false, "No help for this item.", "Timer 2001"},
                      HelpCase{"FarAboveTheTable", 1000000, false, "No help for this item.",
                               "Timer 1000000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hvx
