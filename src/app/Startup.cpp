#include "app/Startup.h"

#include "app/DisplayCheck.h"
#include "app/ProgramSettings.h"
#include "app/QuitOnSignals.h"
#include "app/WindowWiring.h"
#include "link/ComPorts.h"
#include "model/TextIds.h"
#include "platform/Pictures.h"
#include "platform/ProgramFolder.h"
#include "platform/QtTranslation.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "texts/Language.h"
#include "texts/WriteFailureText.h"
#include "widgets/FocusSession.h"
#include "widgets/QtDialogs.h"

#include <QApplication>

#include <cstdio>

namespace hvx {

namespace {

// A settings file the program cannot use is told once, in the user's
// language: the reset of the settings would otherwise repeat at every start
// without a word.
QString settingsProblemMessage(const ProgramState& program, const SettingsFileProblem& problem) {
  QString message = program.text(problem.fault == SettingsFileFault::Unreadable ? kTextSettingsUnreadable
                                                                                : kTextSettingsNotKept);
  if (const int reasonText = writeFailureText(problem.reason); reasonText != 0) {
    message += QLatin1Char('\n') + program.text(reasonText);
  }
  return message + QStringLiteral("\n\n") + problem.detail;
}

void loadTextTables(AppContext& ctx) {
  const int slot = ctx.program.CurLanguage;
  ShowTextFileResult(ctx.dialogs,
                     LoadLanguageFile(ctx.program, ctx.settings, slot, TextFileKind::Language, kLastText));
  ShowTextFileResult(ctx.dialogs, LoadHelpOfLanguage(ctx.program, ctx.settings, slot));
}

StartupWindows createWindows(AppContext& ctx, const LinkFactory& makeLink) {
  StartupWindows windows;
  windows.popups = std::make_unique<KeyboardAfterPopups>();
  windows.main = std::make_unique<F_main>(ctx);
  windows.options = std::make_unique<F_options>(ctx);
  windows.tools = std::make_unique<F_Tools>(ctx);
  // A missing or unreadable picture leaves each window its own icon.
  const QIcon icon = loadIcon(programPath(ctx.programFolder, QStringLiteral("oem/user.oem")));
  if (!icon.isNull()) {
    windows.main->setWindowIcon(icon);
    windows.options->setWindowIcon(icon);
    windows.tools->setWindowIcon(icon);
  }
  connectWindows(*windows.main, *windows.options, *windows.tools);
  // What is no window each window is given itself.
  windows.link = makeLink ? makeLink() : std::make_unique<DeviceLink>();
  windows.main->setDeviceLink(windows.link.get());
  windows.options->setDeviceLink(windows.link.get());
  windows.tools->setDeviceLink(windows.link.get());
  SettingsStore& settings = ctx.settings;
  windows.main->setPortLabel([&settings](int portNo) { return comPortLabel(portNo, settings); });
  return windows;
}

}  // namespace

std::optional<StartupWindows> Main(AppContext& ctx, SingleInstance& instance, const QStringList& arguments,
                                   const LinkFactory& makeLink) {
  ctx.program.CommandLine = arguments.join(QLatin1Char(' '));
  // Asked before the settings are touched: a second copy started from another
  // folder would otherwise reset the settings of the copy already running.
  if (!instance.tryAcquire()) {
    ctx.dialogs.MsgBox(QStringLiteral("Application already running"), msg::Exclamation);
    return std::nullopt;
  }
  ctx.settings.setAsideUnreadableFile();
  LoadProgramSettings(ctx.program, ctx.settings, ctx.programFolder);

  ctx.program.ProjectTitle = QStringLiteral("New.x16");
  ctx.program.ProjectPath = ctx.program.ProjectTitle;
  loadTextTables(ctx);
  // From here on the texts are there to tell what the settings file did not
  // take, at start-up or later.
  ctx.settings.setProblemReporter([&ctx](const SettingsFileProblem& problem) {
    ctx.dialogs.MsgBox(settingsProblemMessage(ctx.program, problem), msg::Exclamation);
  });
  ctx.editor.newProject(ctx.clock);

  StartupWindows windows = createWindows(ctx, makeLink);
  windows.options->show();
  windows.main->show();
  windows.main->LoadCommandLineFile(arguments);
  openStartupPort(ctx, *windows.link);
  return windows;
}

bool openStartupPort(AppContext& ctx, DeviceLink& link) {
  if (link.OpenComPort(comPortDevice(ctx.program.ComPort, ctx.settings)) == OpenResult::Opened) {
    return true;
  }
  ctx.dialogs.MsgBox(portNotOpenedMessage(ctx.program.text(kTextPortNotOpened), link.openFailureDetail()),
                     msg::OkOnly);
  return false;
}

int runProgram(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  if (const std::optional<QString> noDisplay = unreachableDisplayMessage(arguments, displayEnvironment())) {
    std::fprintf(stderr, "%s\n", noDisplay->toLocal8Bit().constData());
    return kNoDisplayExitCode;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("hvx-config"));
  // Yes/No and the file dialogs in the desktop's language; English without a
  // translation for it.
  installQtTranslation(app);
  // The settings window stays open beside the main one; closing the main
  // window ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  Project project;
  ProgramState program;
  FocusSession focus;
  QtDialogs dialogs;
  SettingsStore settings;
  SingleInstance instance;
  AppContext context{project, program, focus, dialogs, settings, programFolder()};
  // From before start-up on, so that no termination signal ends the program
  // with its port's lock file left behind.
  QuitOnSignals quitOnSignals;

  std::optional<StartupWindows> windows = Main(context, instance, QCoreApplication::arguments().mid(1));
  if (!windows) {
    return 0;
  }
  quitOnSignals.endProgramOf(*windows);
  F_main& mainWindow = *windows->main;
  dialogs.setParentWidget(&mainWindow);
  // The main window closes the other two itself once the quit question let it.
  QObject::connect(&mainWindow, &F_main::closed, &app, &QApplication::quit);
  return QApplication::exec();
}

}  // namespace hvx
