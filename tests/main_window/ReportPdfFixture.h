#pragma once

#include "main_window/MainWindowFixture.h"
#include "support/PdfText.h"
#include "support/ShippedTexts.h"
#include "texts/Language.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace hvx::test {

// Words appear in this order (others may stand between them).
inline void expectInOrder(const QStringList& words, const QStringList& expected) {
  qsizetype at = 0;
  for (const QString& word : expected) {
    const qsizetype found = words.indexOf(word, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << word.toStdString() << " in "
                        << words.join(QLatin1Char(' ')).toStdString();
    at = found + 1;
  }
}

// The main window on a machine without printers, with the English texts; a
// report is printed into a PDF in the build folder (kept there to be looked
// at) through the save dialog the scripted dialogs answer.
class ReportPdfTest : public MainWindowTest {
 protected:
  ReportPdfTest() {
    useLanguage(QStringLiteral("English"));
    program.ProjectTitle = QStringLiteral("Plant.x16");
    project.GroupTexts[8] = QStringLiteral("Boiler house, north wing");
  }

  void SetUp() override {
    MainWindowTest::SetUp();
    window->setPrinterQuery([] { return false; });
  }

  // The texts of a shipped language file ("English", "Deutsch", "Dansk").
  void useLanguage(const QString& language) {
    EXPECT_TRUE(loadShippedTexts(program, language)) << language.toStdString();
  }

  // Prints through the menu entry into the build folder's report_pdfs/name.
  QString printToPdf(QAction* entry, const QString& name) {
    const QDir dir(QStringLiteral(HVX_BINARY_DIR "/report_pdfs"));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(name);
    QFile::remove(path);
    dialogs.file(path);
    entry->trigger();
    return path;
  }
};

}  // namespace hvx::test
