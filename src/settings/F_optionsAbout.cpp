// The about page ("omkring"), and what every controller-wide page needs of
// the other windows.
#include "settings/F_options.h"

#include "link/DeviceLink.h"
#include "model/TextIds.h"
#include "settings/controller/MainPages.h"

#include <QGroupBox>

namespace hvx {

ControllerPageHooks F_options::controllerPageHooks() {
  ControllerPageHooks hooks;
  hooks.updateMainWindow = [this] { emit refreshMainWindowRequested(); };
  hooks.requestSetClock = [this] {
    if (link_) {
      link_->requestSetClock();
    }
  };
  hooks.showAboutPage = [this] { showPage(Page::About); };
  hooks.focusMainWindow = [this] {
    if (main_ && main_->isEnabled()) {
      main_->activateWindow();
      main_->setFocus(Qt::ActiveWindowFocusReason);
    }
  };
  return hooks;
}

void F_options::buildAboutPage() {
  setWindowTitle(ctx_.program.text(kTextAbout) + QStringLiteral(" HVX 20/HVX 21"));
  if (aboutPage_ == nullptr) {
    aboutPage_ = new AboutPage(ctx_, Frame_Welcome, controllerPageHooks());
    aboutTable_ = &aboutPage_->table();
  }
  aboutPage_->build();
  finishPage(Frame_Welcome);
}

}  // namespace hvx
