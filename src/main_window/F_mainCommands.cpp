// The main window's menu commands: the Edit, View and Tools menus' openers of
// the other windows (requests that start-up connects), the language and COM
// port menus, the help entry, the project commands of the File menu and the
// quit question.

#include "main_window/F_main.h"

#include "link/ComPorts.h"
#include "main_window/ProjectCommandRules.h"
#include "model/TextIds.h"
#include "platform/SettingsKeys.h"
#include "settings/F_options.h"
#include "storage/ProjectFile.h"
#include "texts/Language.h"
#include "tools/F_Tools.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <memory>

namespace hvx {
namespace {

// Language texts.

constexpr int kGeneralHelpId = 10;
// What a port choice gives while no device link is plugged in.
constexpr int kNoPortOpener = 1;
// What the opener gives while a transfer keeps the port.
constexpr int kPortBusy = 2;

// "&" marks a mnemonic in a menu caption; a file name shows its own.
QString menuText(QString caption) { return caption.replace(QLatin1Char('&'), QStringLiteral("&&")); }

FileDialogRequest projectFileDialog(const QString& title, const QString& start) {
  return {title, QString::fromLatin1(kProjectFileFilter), start};
}

}  // namespace

void F_main::connectMenuCommands() {
  connect(M_File_New, &QAction::triggered, this, &F_main::M_File_New_Click);
  connect(M_File_Open, &QAction::triggered, this, &F_main::M_File_Open_Click);
  connect(M_File_Save, &QAction::triggered, this, &F_main::M_File_Save_Click);
  connect(M_File_SaveAs, &QAction::triggered, this, [this] { SaveDialog(); });
  for (int k = 1; k < static_cast<int>(Load_fileno.size()); ++k) {
    connect(Load_fileno[k], &QAction::triggered, this, [this, k] { Load_fileno_Click(k); });
  }
  connect(M_File_Exit, &QAction::triggered, this, &F_main::M_File_Exit_Click);

  // The openers of the settings and tools windows: each window opens its
  // page as the command asks (F_options::openFromMenu, F_Tools::openFromMenu).
  const auto openSettings = [this](F_options::Page page) {
    return [this, page] { emit settingsPageRequested(page); };
  };
  connect(Menu_Edit_Basic_Setup, &QAction::triggered, this, openSettings(F_options::Page::MainSetup));
  connect(Menu_Edit_Advanced, &QAction::triggered, this, openSettings(F_options::Page::Advanced));
  connect(Menu_Edit_Com, &QAction::triggered, this, openSettings(F_options::Page::ComSetup));
  connect(Menu_Edit_SMS_Setup, &QAction::triggered, this, openSettings(F_options::Page::Sms));
  const auto openTools = [this](F_Tools::Page page) {
    return [this, page] { emit toolsPageRequested(page); };
  };
  connect(Menu_Edit_Logic_Setup, &QAction::triggered, this, openTools(F_Tools::Page::Logic));
  connect(Menu_Edit_Holiday_setup, &QAction::triggered, this, openTools(F_Tools::Page::Holiday));

  for (int slot = 0; slot < static_cast<int>(Menu_View_Sprog.size()); ++slot) {
    connect(Menu_View_Sprog[slot], &QAction::triggered, this, [this, slot] { Menu_View_Sprog_Click(slot); });
  }
  connect(MnuSetLanguage, &QAction::triggered, this, openSettings(F_options::Page::Language));
  for (int port = 1; port < static_cast<int>(M_View_Com.size()); ++port) {
    connect(M_View_Com[port], &QAction::triggered, this, [this, port] { M_View_Com_Click(port); });
  }

  connect(M_Help_Generator, &QAction::triggered, this, &F_main::firmwarePageRequested);
  connect(Mnu_generelHelp, &QAction::triggered, this, &F_main::Mnu_generelHelp_Click);
  connect(M_Help_About, &QAction::triggered, this, openSettings(F_options::Page::About));
}

// ---------------------------------------------------------------------------
// View and help menus
// ---------------------------------------------------------------------------

void F_main::setPortOpener(PortOpener opener) { portOpener_ = std::move(opener); }

void F_main::setPortLabel(PortLabel label) {
  portLabel_ = std::move(label);
  refreshComPortCaptions();
}

void F_main::M_View_Com_Click(int Index) {
  const PortOpenResult opened = portOpener_ ? portOpener_(Index) : PortOpenResult(kNoPortOpener);
  const int result = opened.code;
  if (result == kPortBusy) {
    // A transfer runs on the port in use: it stays, and so does its mark.
    ctx_.dialogs.Beep();
  } else if (result == 0) {
    ctx_.program.ComPort = static_cast<uint8_t>(Index);
    ctx_.settings.set(settings_key::ComPortUsing, QString::number(Index));
  } else {
    // Polling stays off until a port opens; the old choice stays checked.
    ctx_.dialogs.MsgBox(portNotOpenedMessage(text(kTextPortNotOpened), opened.detail), msg::OkOnly);
  }
  // The click itself toggled the item's mark.
  refreshComPortChecks();
}

void F_main::Menu_View_Sprog_Click(int Index) {
  // A file that does not load leaves the tables as they were, so the windows
  // keep the current language without reading it again.
  const TextFileResult texts =
      LoadLanguageFile(ctx_.program, ctx_.settings, Index, TextFileKind::Language, kLastText);
  ShowTextFileResult(ctx_.dialogs, texts);
  if (texts) {
    ShowTextFileResult(ctx_.dialogs, LoadHelpOfLanguage(ctx_.program, ctx_.settings, Index));
  }
  // Every window shows its page in the new language, the keyboard where it
  // was: an open tools page would otherwise keep the old language's
  // captions until the user happened to activate its window.
  ctx_.editor.languageLoaded();
}

void F_main::Mnu_generelHelp_Click() {
  ShowHelpText(ctx_.dialogs, ctx_.program, kGeneralHelpId, text(kTextGeneralHelp));
}

// ---------------------------------------------------------------------------
// Project commands
// ---------------------------------------------------------------------------

QString F_main::GetFileInfo() const { return programmingDateText(ctx_.project, ctx_.program); }

void F_main::RefreshFileList(const QString& ny, bool FileShowOnly) {
  if (!FileShowOnly) {
    ctx_.program.RecentFiles = rotateRecentFiles(ctx_.program.RecentFiles, ny);
    storeRecentFiles(ctx_.settings, ctx_.program.RecentFiles);
  }
  for (int k = 1; k < static_cast<int>(Load_fileno.size()); ++k) {
    const RecentFileEntry entry = recentFileEntry(k, ctx_.program.RecentFiles[k - 1]);
    Load_fileno[k]->setText(menuText(entry.caption));
    Load_fileno[k]->setEnabled(entry.enabled);
  }
}

bool F_main::SaveChangesFirst(int questionText) {
  if (!ctx_.project.Modified) {
    return true;
  }
  if (ctx_.dialogs.MsgBox(text(questionText), msg::YesNo) != msg::Yes) {
    return true;
  }
  // Yes means the changes matter: a cancelled or failed save ends the command.
  return SaveDialog();
}

QString F_main::fileDialogStartFor(const QString& fileName) const {
  const QString folder =
      fileDialogFolder(ctx_.program.ProjectPath, ctx_.settings.get(settings_key::DataFileLoc));
  return fileDialogStart(folder, fileName);
}

// The file keeps the writer's repairs, which the project takes: no edit of
// the user's, and a project saved whole is no longer modified.
ProjectFileResult F_main::saveProject(const QString& path) {
  const ProjectFileResult result =
      ctx_.editor.repair([&](Project& p) { return SaveProjectFile(path, p, ctx_.settings); });
  if (result.ok()) {
    ctx_.editor.markSaved();
  }
  return result;
}

bool F_main::SaveDialog() {
  const std::optional<QString> chosen =
      ctx_.dialogs.SaveFile(projectFileDialog(text(kTextSaveAs), fileDialogStartFor(dialogFileName_)));
  bool saved = false;
  if (chosen) {
    dialogFileName_ = *chosen;
    const ProjectFileResult result = saveProject(*chosen);
    if (result.ok()) {
      ctx_.program.ProjectPath = *chosen;
      ctx_.program.ProjectTitle = fileNameOfPath(*chosen);
      RefreshFileList(ctx_.program.ProjectPath, false);
      ctx_.program.ProjectOrigin_ = ProjectOrigin::File;
      saved = true;
    } else {
      // The project keeps its old name: it is not in the new file.
      showProjectFileFailure(result, kTextSaveAs);
    }
  }
  setWindowTitle(projectWindowCaption(ctx_.program.ProjectTitle));
  return saved;
}

bool F_main::saveToProjectPath() {
  const ProjectFileResult result = saveProject(ctx_.program.ProjectPath);
  if (!result.ok()) {
    showProjectFileFailure(result, kTextSave);
  }
  return result.ok();
}

void F_main::M_File_Save_Click() {
  if (ctx_.program.ProjectOrigin_ == ProjectOrigin::File) {
    saveToProjectPath();
    return;
  }
  // A new project or one read from the controller has no file yet: the
  // dialog proposes its title.
  dialogFileName_ = ctx_.program.ProjectTitle;
  SaveDialog();
}

void F_main::showProjectFileFailure(const ProjectFileResult& result, int titleText) {
  int languageText = result.languageText;
  // A file that does not load gets the program's text for why: garbled or
  // cut short, or not there or unreadable at all. The English detail after
  // it names the file and the reason.
  if (languageText == 0 && result.status == ProjectFileStatus::Damaged) {
    languageText = kTextNotAProjectFile;
  } else if (languageText == 0 && result.status == ProjectFileStatus::CannotRead) {
    languageText = kTextFileNotOpened;
  }
  QString message = languageText != 0 ? text(languageText) : QString();
  // A failed save's common reason in the user's language, before the detail.
  if (result.reasonText != 0) {
    message += QLatin1Char('\n') + text(result.reasonText);
  }
  if (!result.detail.isEmpty()) {
    if (!message.isEmpty()) {
      message += QStringLiteral("\n\n");
    }
    message += result.detail;
  }
  ctx_.dialogs.MsgBox(message, msg::Exclamation, text(titleText));
}

bool F_main::LoadFile_startup(const QString& path, const QString& title, bool Refrsh) {
  // The file is read onto a new project and replaces the current one only
  // when it loaded whole.
  auto startingPoint = std::make_unique<Project>();
  NewProject_Defaults(*startingPoint, ctx_.clock);
  auto loaded = std::make_unique<Project>();
  const ProjectFileResult result = LoadProjectFile(path, *startingPoint, *loaded, ctx_.settings);
  if (!result.ok()) {
    showProjectFileFailure(result, kTextOpenFile);
    return false;
  }
  if (result.languageText != 0) {
    // Loaded, with texts cut to what the program keeps: which, before the
    // programming date.
    showProjectFileFailure(result, kTextOpenFile);
  }
  ctx_.program.ProjectPath = path;
  ctx_.program.ProjectTitle = title;
  if (Refrsh) {
    RefreshFileList(path, false);
  }
  ctx_.dialogs.MsgBox(programmingDateText(*loaded, ctx_.program), msg::OkOnly);
  // Every window shows the project loaded; what their builds repair leaves
  // it unmodified.
  ctx_.editor.replaceProject(*loaded, ProjectOrigin::File);
  ctx_.program.ProjectOrigin_ = ProjectOrigin::File;
  return true;
}

bool F_main::LoadCommandLineFile(const QStringList& arguments) {
  const std::optional<QString> file = projectFileFromArguments(arguments);
  if (!file) {
    return false;
  }
  // A path relative to the folder the program was started in: the recent
  // list keeps it whole, or the file would stand there twice and could not
  // be found from elsewhere.
  const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(*file));
  if (const std::optional<QString> lost = undecodableFileName(path)) {
    // Looked for under the mangled name the file would only be "not found".
    ProjectFileResult result;
    result.status = ProjectFileStatus::CannotRead;
    result.detail = *lost;
    showProjectFileFailure(result, kTextOpenFile);
    return false;
  }
  return LoadFile_startup(path, fileNameOfPath(path), true);
}

void F_main::M_File_New_Click() {
  if (!SaveChangesFirst(kTextSaveBeforeNew)) {
    return;
  }
  ctx_.program.ProjectOrigin_ = ProjectOrigin::New;
  ctx_.program.ProjectTitle = QString::fromLatin1(kNewProjectName);
  ctx_.program.ProjectPath = ctx_.program.ProjectTitle;
  ctx_.editor.newProject(ctx_.clock);
  SelectChannel(0);
}

void F_main::M_File_Open_Click() {
  if (!SaveChangesFirst(kTextSaveFirst)) {
    return;
  }
  dialogFileName_ = ctx_.program.ProjectPath;
  const std::optional<QString> chosen =
      ctx_.dialogs.OpenFile(projectFileDialog(text(kTextOpenFile), fileDialogStartFor(dialogFileName_)));
  if (chosen) {
    dialogFileName_ = *chosen;
    LoadFile_startup(*chosen, fileNameOfPath(*chosen), true);
  }
  setWindowTitle(projectWindowCaption(ctx_.program.ProjectTitle));
}

void F_main::Load_fileno_Click(int Index) {
  if (Index < 1 || Index > static_cast<int>(ctx_.program.RecentFiles.size())) {
    return;
  }
  // Taken before the save: saving under a new name reorders the list.
  const QString path = ctx_.program.RecentFiles[Index - 1];
  if (!SaveChangesFirst(kTextSaveFirst)) {
    return;
  }
  LoadFile_startup(path, fileNameOfPath(path), false);
}

// ---------------------------------------------------------------------------
// The quit question
// ---------------------------------------------------------------------------

void F_main::M_File_Exit_Click() {
  if (Afslutprogram()) {
    endProgram();
  }
}

bool F_main::Afslutprogram() {
  if (!ctx_.project.Modified) {
    return ctx_.dialogs.MsgBox(text(kTextReallyQuit), msg::YesNo) == msg::Yes;
  }
  switch (ctx_.dialogs.MsgBox(text(kTextSaveBeforeQuit), msg::YesNoCancel)) {
    case msg::Yes:
      // The program ends only when the changes were saved.
      return ctx_.program.ProjectOrigin_ == ProjectOrigin::File ? saveToProjectPath() : SaveDialog();
    case msg::No: return true;
    default: return false;
  }
}

}  // namespace hvx
