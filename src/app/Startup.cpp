#include "app/Startup.h"

#include "app/AppContext.h"
#include "main_window/F_main.h"
#include "platform/ProgramFolder.h"
#include "platform/QtDialogs.h"
#include "settings/F_options.h"

#include <QApplication>

namespace hvx {

int runProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("hvx-config"));
  // The settings window stays open beside the main one; closing the main
  // window ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  Project project;
  ProgramState program;
  QtDialogs dialogs;
  SettingsStore settings;
  AppContext context{project, program, dialogs, settings, programFolder()};

  NewProject_Defaults(project, context.clock);

  F_main mainWindow(context);
  F_options options(context);
  dialogs.setParentWidget(&mainWindow);
  QObject::connect(&mainWindow, &F_main::closed, &app, [&] {
    options.close();
    QApplication::quit();
  });
  options.show();
  mainWindow.show();
  return QApplication::exec();
}

}  // namespace hvx
