#include "app/Startup.h"

#include "app/DisplayCheck.h"
#include "app/ProgramSettings.h"
#include "app/QuitOnSignals.h"
#include "link/ComPorts.h"
#include "platform/Pictures.h"
#include "platform/ProgramFolder.h"
#include "platform/QtTranslation.h"
#include "platform/SingleInstance.h"
#include "texts/Language.h"
#include "tools/FirmwarePage.h"
#include "widgets/FocusSession.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <cstdio>

namespace hvx {

namespace {

void loadTextTables(AppContext& ctx) {
  const int slot = ctx.program.CurLanguage;
  ShowTextFileResult(ctx.dialogs,
                     LoadLanguageFile(ctx.program, ctx.settings, slot, TextFileKind::Language, kLastText));
  ShowTextFileResult(ctx.dialogs, LoadHelpOfLanguage(ctx.program, ctx.settings, slot));
}

// The firmware page drives the link itself; what it needs of the other
// windows (the device number, switching them off while a download runs, the
// progress display) it asks through these connections.
void connectFirmwarePage(StartupWindows& windows) {
  windows.tools->setDeviceLink(windows.link.get());
  FirmwarePage* page = windows.tools->firmwarePage();
  // The windows may already be gone when the tools window closes at the end.
  QPointer<F_main> main = windows.main.get();
  QPointer<F_options> options = windows.options.get();
  page->askDeviceNumber = [main](const QString& caption) -> std::optional<int> {
    if (!main || main->RdWrDevice(caption, {}) != 1) {
      return std::nullopt;
    }
    return main->RequestAddress();
  };
  page->setOtherWindowsEnabled = [main, options](bool enabled) {
    if (main) {
      main->setEnabled(enabled);
      // The main window's progress bar shows the download while it runs.
      main->ProgressBar1->setValue(0);
      main->ProgressBar1->setVisible(!enabled);
    }
    if (options) {
      options->setEnabled(enabled);
    }
  };
  page->showTransferLabel = [main](const QString& caption) {
    if (main) {
      main->Lbl_RWdev->setText(caption);
      main->Lbl_RWdev->setVisible(!caption.isEmpty());
    }
  };
}

// The logic page refreshes the tiles whose logic mark changed and hands the
// keyboard back to the main window on Shift+Enter.
void connectToolsPages(StartupWindows& windows) {
  QPointer<F_main> main = windows.main.get();
  windows.tools->setTileRefresher([main](int channel) {
    if (main) {
      main->ImgTxt(channel);
    }
  });
  windows.tools->setMainWindowFocuser([main] {
    if (main && main->isEnabled()) {
      main->raise();
      main->activateWindow();
    }
  });
}

StartupWindows createWindows(AppContext& ctx) {
  StartupWindows windows;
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
  windows.main->setOptionsWindow(windows.options.get());
  windows.main->setToolsWindow(windows.tools.get());
  windows.options->setMainWindow(windows.main.get());
  windows.link = std::make_unique<DeviceLink>();
  windows.main->setDeviceLink(windows.link.get());
  windows.options->setDeviceLink(windows.link.get());
  SettingsStore& settings = ctx.settings;
  windows.main->setPortLabel([&settings](int portNo) { return comPortLabel(portNo, settings); });
  connectFirmwarePage(windows);
  connectToolsPages(windows);
  return windows;
}

}  // namespace

std::optional<StartupWindows> Main(AppContext& ctx, SingleInstance& instance, const QStringList& arguments) {
  ctx.program.CommandLine = arguments.join(QLatin1Char(' '));
  // Asked before the settings are touched: a second copy started from another
  // folder would otherwise reset the settings of the copy already running.
  if (!instance.tryAcquire()) {
    ctx.dialogs.MsgBox(QStringLiteral("Application already running"), msg::Exclamation);
    return std::nullopt;
  }
  LoadProgramSettings(ctx.program, ctx.settings, ctx.programFolder);

  ctx.program.ProjectTitle = QStringLiteral("New.x16");
  ctx.program.ProjectPath = ctx.program.ProjectTitle;
  loadTextTables(ctx);
  NewProject_Defaults(ctx.project, ctx.clock);

  StartupWindows windows = createWindows(ctx);
  windows.options->show();
  windows.main->show();
  windows.main->LoadCommandLineFile(arguments);
  openStartupPort(ctx, *windows.link);
  return windows;
}

bool openStartupPort(AppContext& ctx, DeviceLink& link) {
  constexpr int kPortNotOpened = 177;
  if (link.OpenComPort(comPortDevice(ctx.program.ComPort, ctx.settings)) == OpenResult::Opened) {
    return true;
  }
  ctx.dialogs.MsgBox(portNotOpenedMessage(ctx.program.text(kPortNotOpened), link.openFailureDetail()),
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
