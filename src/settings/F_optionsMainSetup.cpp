// The main settings page ("mainsetup").
#include "settings/F_options.h"

#include "model/TextIds.h"
#include "settings/controller/MainPages.h"

#include <QGroupBox>
#include <QPushButton>

namespace hvx {

void F_options::buildMainSetupPage() {
  setWindowTitle(ctx_.program.text(kTextBasicSetup));
  if (mainSetupPage_ == nullptr) {
    mainSetupPage_ = new MainSetupPage(ctx_, Frame_Main_Setup);
    connectControllerPage(*mainSetupPage_);
    mainSetupTable_ = &mainSetupPage_->table();
    // Command1 is set to the clock button that the page made, once, when the page is created.
    Command1 = mainSetupPage_->setClockButton();
    // Device flags and a lost device that were reported before the page existed are shown as soon
    // as it is made.
    showDeviceFlagsOnMainSetup();
  }
  mainSetupPage_->build();
  finishPage(Frame_Main_Setup);
}

void F_options::showDeviceFlagsOnMainSetup() {
  if (mainSetupPage_ == nullptr) {
    return;
  }
  // If no flags have arrived yet, the page keeps what it shows. The lost-device state is still
  // checked on its own.
  if (lastDeviceFlags_) {
    mainSetupPage_->showDeviceFlags(*lastDeviceFlags_);
  }
  if (!deviceAnswering_) {
    mainSetupPage_->showDeviceLost();
  }
}

}  // namespace hvx
