// Qt's own texts (the standard buttons, the file dialogs) follow the
// desktop's language when Debian's qt6-translations-l10n is installed.

#include "platform/QtTranslation.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace hvx {
namespace {

QString translationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool hasQtTranslation(const char* language) {
  return QFile::exists(translationsFolder() + QStringLiteral("/qtbase_%1.qm").arg(QLatin1String(language)));
}

// The captions of a Yes/No box, without their mnemonic marks.
std::pair<QString, QString> yesNoCaptions() {
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No);
  auto caption = [&box](QMessageBox::StandardButton which) {
    return box.button(which)->text().remove(QLatin1Char('&'));
  };
  return {caption(QMessageBox::Yes), caption(QMessageBox::No)};
}

// Removes the translator again so that the other tests see English.
struct Installed {
  QTranslator* translator;
  ~Installed() {
    if (translator != nullptr) {
      QCoreApplication::removeTranslator(translator);
      translator->deleteLater();
    }
  }
};

TEST(QtTranslation, TheDesktopsLanguageGivesJaNein) {
  // CTest runs this once more with LANG=de_DE.UTF-8 (test_platform_german).
  if (QLocale::system().language() != QLocale::German) {
    GTEST_SKIP() << "the desktop is not German; run with LANG=de_DE.UTF-8";
  }
  if (!hasQtTranslation("de")) {
    GTEST_SKIP() << "no German Qt translation in " << translationsFolder().toStdString()
                 << " (Debian package qt6-translations-l10n)";
  }
  const Installed installed{installQtTranslation(*qApp)};
  ASSERT_NE(installed.translator, nullptr);
  EXPECT_EQ(yesNoCaptions(), std::make_pair(QStringLiteral("Ja"), QStringLiteral("Nein")));
}

TEST(QtTranslation, DanishGivesJaNej) {
  if (!hasQtTranslation("da")) {
    GTEST_SKIP() << "no Danish Qt translation in " << translationsFolder().toStdString();
  }
  const Installed installed{
      installQtTranslation(*qApp, QLocale(QLocale::Danish, QLocale::Denmark), translationsFolder())};
  ASSERT_NE(installed.translator, nullptr);
  EXPECT_EQ(yesNoCaptions(), std::make_pair(QStringLiteral("Ja"), QStringLiteral("Nej")));
}

TEST(QtTranslation, WithoutATranslationTheButtonsStayEnglish) {
  QTemporaryDir empty;
  const Installed installed{
      installQtTranslation(*qApp, QLocale(QLocale::German, QLocale::Germany), empty.path())};
  EXPECT_EQ(installed.translator, nullptr);
  EXPECT_EQ(yesNoCaptions(), std::make_pair(QStringLiteral("Yes"), QStringLiteral("No")));
}

}  // namespace
}  // namespace hvx
