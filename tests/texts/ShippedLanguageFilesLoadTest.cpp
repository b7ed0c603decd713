#include "platform/SettingsStore.h"
#include "texts/Language.h"

#include "support/TempSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace hvx {
namespace {

// The language and help files the program ships must pass the same loader
// and check a user's own file does, or the program starts with a message box.
TEST(ShippedLanguageFiles, PassTheCheckAndLoadCleanlyWithTheirHelp) {
  test::TempSettings temp;
  SettingsStore settings;
  const QString folder = QStringLiteral(HVX_SOURCE_DIR "/assets/Language/");
  const std::array<std::pair<const char*, const char*>, 3> languages = {
      {{"English.dat", "English"}, {"Deutsch.dat", "Deutsch"}, {"Dansk.dat", "Dansk"}}};

  for (std::size_t slot = 0; slot < languages.size(); ++slot) {
    const QString file = folder + QString::fromLatin1(languages[slot].first);
    SCOPED_TRACE(file.toStdString());
    ProgramState program;
    const int langNo = static_cast<int>(slot);

    const TextFileResult check = CheckLanguageFile(program, file, langNo);
    ASSERT_TRUE(check) << check.boxText().toStdString();
    EXPECT_EQ(program.LanguageNames[slot], QString::fromLatin1(languages[slot].second));

    const TextFileResult texts =
        LoadLanguageFile(program, settings, langNo, TextFileKind::Language, kLastText);
    EXPECT_TRUE(texts) << texts.boxText().toStdString();
    EXPECT_EQ(program.text(330), QStringLiteral("xx15-0100"));
    const TextFileResult help = LoadLanguageFile(program, settings, langNo, TextFileKind::Help, kLastHelp);
    EXPECT_TRUE(help) << help.boxText().toStdString();
    EXPECT_FALSE(program.HelpTexts[10].isEmpty());
    EXPECT_FALSE(program.HelpTexts[200].isEmpty());
  }
}

}  // namespace
}  // namespace hvx
