#include "app/WindowWiring.h"

#include "main_window/F_main.h"
#include "settings/F_options.h"
#include "tools/F_Tools.h"

#include <QApplication>
#include <QPointer>

namespace hvx {
namespace {

// What the settings window's pages ask of the main and tools windows.
void connectSettingsRequests(F_options& options, F_main& main, F_Tools& tools) {
  QObject::connect(&options, &F_options::masterMenuRequested, &main, &F_main::popupMasterMenu);
  QObject::connect(&options, &F_options::mainWindowFocusRequested, &main, &F_main::takeKeyboard);
  QObject::connect(&options, &F_options::closed, &main, &F_main::settingsWindowClosed);
  QObject::connect(&options, &F_options::channelLinksRequested, &tools, &F_Tools::openChannelLinks);
  // Not a request: the main window's top is where the settings window lines up.
  options.setMainWindow(&main);
}

// What the tools window's pages ask of the main and settings windows.
void connectToolsRequests(F_Tools& tools, F_main& main, F_options& options) {
  QObject::connect(&tools, &F_Tools::mainWindowFocusRequested, &main, &F_main::takeKeyboard);
  QObject::connect(&tools, &F_Tools::firmwareTransferRunning, &main, &F_main::showFirmwareTransfer);
  QObject::connect(&tools, &F_Tools::firmwareTransferRunning, &options, &QWidget::setDisabled);
  QObject::connect(&tools, &F_Tools::firmwareTransferDevice, &main, &F_main::showTransferDevice);
}

// What the main window's commands ask of the settings and tools windows.
// Where a request goes to both, the settings window comes first.
void connectMainRequests(F_main& main, F_options& options, F_Tools& tools) {
  QObject::connect(&main, &F_main::settingsPageRequested, &options, &F_options::openFromMenu);
  QObject::connect(&main, &F_main::settingsWindowRequested, &options, &F_options::bringForward);
  QObject::connect(&main, &F_main::toolsPageRequested, &tools, &F_Tools::openFromMenu);
  // The firmware page takes the settings window's place, shown or not.
  QObject::connect(&main, &F_main::firmwarePageRequested, &tools,
                   [&tools, settings = QPointer<F_options>(&options)] {
                     tools.openFirmwarePage(settings ? settings->pos() : tools.pos());
                   });

  QObject::connect(&main, &F_main::selectionMoved, &options, &F_options::followSelection);
  QObject::connect(&main, &F_main::selectionMoved, &tools, &F_Tools::followSelection);

  QObject::connect(&main, &F_main::projectLockChanged, &options, &F_options::lockPages);
  QObject::connect(&main, &F_main::projectLockChanged, &tools, &F_Tools::lockPages);
  QObject::connect(&main, &F_main::commandStarting, &options, &F_options::finishEntry);
  QObject::connect(&main, &F_main::commandStarting, &tools, &F_Tools::finishEntry);
  QObject::connect(&main, &F_main::ending, &options, &QWidget::close);
  QObject::connect(&main, &F_main::ending, &tools, &QWidget::close);
}

// The keys that reach a window's handlers from outside its own controls.
// Application-wide, so that they see a key wherever the keyboard is: the
// main window's hot keys work from every window, and the settings window's
// key preview sees its controls' keys before they do. The filter installed
// last sees an event first: the settings window's key preview comes before
// the main window's hot keys.
void installKeyFilters(F_main& main, F_options& options) {
  qApp->installEventFilter(main.applicationKeyFilter());
  qApp->installEventFilter(options.keyPreviewFilter());
}

}  // namespace

void connectWindows(F_main& main, F_options& options, F_Tools& tools) {
  installKeyFilters(main, options);
  connectSettingsRequests(options, main, tools);
  connectToolsRequests(tools, main, options);
  connectMainRequests(main, options, tools);
  // The pages are locked from the start when the main window is.
  options.lockPages(main.projectLocked());
  tools.lockPages(main.projectLocked());
}

}  // namespace hvx
