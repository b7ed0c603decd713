/*
 * Builds on MainWindowTest by adding the settings window and the tools window, wired to the main
 * window as start-up wires them, plus a temporary folder for files the tests write and read. The
 * constructor fills program texts, language names and the new-project title before any window
 * exists. SetUp then creates both extra windows, connects them and refreshes the main window.
 * Other helpers save a project file, write and read raw bytes, mark the in-memory project as
 * changed, and read the four stored recent-file entries.
 */
#pragma once

#include "MainWindowFixture.h"

#include "app/WindowWiring.h"

#include "main_window/ProjectCommandRules.h"
#include "settings/F_options.h"
#include "storage/ProjectFile.h"
#include "tools/F_Tools.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QTemporaryDir>

namespace hvx::test {

// The main window with its settings and tools windows, connected as start-up
// connects them, the texts of the File, View and Help menus, and a folder for
// project files.
class WindowCommandsTest : public MainWindowTest {
 protected:
  WindowCommandsTest() {
    // Pairs of text index and English text. The tests compare captions and box texts with these
    // strings, so changing one changes what the tests expect.
    const std::pair<int, const char*> texts[] = {
        // clang-format off
        {0, "About"},       {1, "File"},          {4, "Save"},
        {9, "Basic setup"}, {10, "Logic"},        {11, "View"},
        {12, "Language"},   {14, "Holidays"},     {15, "Set up"},
        {16, "COM port"},   {17, "Help"},         {18, "About..."},
        {31, "Save as"},    {32, "Open file"},    {167, "Save before new?"},
        {168, "Save first?"}, {169, "Save before quitting?"}, {170, "Really quit?"},
        {171, "Not a project file."}, {450, "File not opened."}, {177, "Port not opened."}, {186, "Programmed:"},
        {199, "General help"}, {210, "SMS"},      {264, "Date"},
        {267, "Time"},      {298, "Firmware"},    {373, "Tools"},
        {388, "Advanced"},  {389, "Communication"}, {441, "Not a file."},
        {445, "Texts cut."},
        // clang-format on
    };
    for (const auto& [index, value] : texts) {
      program.Texts[index] = QString::fromUtf8(value);
    }
    // The language menu items 0 to 2 take these names; the caption test expects item 0 to be
    // English and item 2 to be Dansk.
    program.LanguageNames = {QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Dansk")};
    program.ProjectTitle = QString::fromLatin1(kNewProjectName);
    program.ProjectPath = program.ProjectTitle;
  }

  void SetUp() override {
    MainWindowTest::SetUp();
    // Both windows are created only after the base SetUp, because connectWindows needs the main
    // window as well as these two.
    options = std::make_unique<F_options>(context);
    tools = std::make_unique<F_Tools>(context);
    connectWindows(*window, *options, *tools);
    // Runs after the wiring, so the menus are built from the texts set in the constructor.
    window->Update_Form_Elements();
  }

  // Every file the tests write lands in the temporary folder and is removed when the fixture ends.
  QString path(const QString& name) const { return folder.filePath(name); }

  // Writes a project file whose description is `description`, with channel
  // 6 a master and the stamp of 2004-09-29 14:05:33.
  QString writeProject(const QString& name, const QString& description) {
    Project file;
    // The clock lambda fixes the stamp, so the saved file is the same on every run.
    NewProject_Defaults(file, [] { return QDateTime(QDate(2004, 9, 29), QTime(14, 5, 33)); });
    file.GroupTexts[8] = description;
    file.ChannelParams[6][0] = 7;
    // A throwaway settings store in the same folder, so saving the project does not touch the
    // fixture's own settings.
    SettingsStore scratch(folder.filePath(QStringLiteral("scratch.ini")));
    // EXPECT, not ASSERT: on a failed save the test goes on with the path anyway.
    EXPECT_TRUE(SaveProjectFile(path(name), file, scratch).ok());
    return path(name);
  }

  void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    // An ASSERT failure here returns only from this helper. The caller carries on unless it wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QByteArray readBytes(const QString& file) const {
    QFile f(file);
    // A missing or unreadable file gives an empty array, which cannot be told apart from an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // The project as the user left it: changed, with a marked channel.
  void changeProject() {
    project.GroupTexts[8] = QStringLiteral("unsaved work");
    project.ChannelParams[3][0] = 3;
    project.Modified = true;
  }
  bool stillTheChangedProject() const {
    return project.GroupTexts[8] == QStringLiteral("unsaved work") && project.ChannelParams[3][0] == 3 &&
           project.Modified;
  }

  QStringList storedRecentFiles() const {
    QStringList list;
    // The recent-file entries are stored under the keys File1 to File4, in that order.
    for (int k = 1; k <= 4; ++k) {
      list << settings.get(QStringLiteral("File%1").arg(k));
    }
    return list;
  }

  QTemporaryDir dir;
  // Declared after dir, so dir already exists when folder is built from its path. Swapping these
  // two members would break that.
  QDir folder{dir.path()};
  std::unique_ptr<F_options> options;
  std::unique_ptr<F_Tools> tools;
};

}  // namespace hvx::test
