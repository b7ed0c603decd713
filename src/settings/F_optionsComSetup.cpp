// The communication page ("ComSetup").
#include "settings/F_options.h"

#include "model/TextIds.h"
#include "settings/controller/CommPages.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildComSetupPage() {
  setWindowTitle(ctx_.program.text(kTextCommunication));
  if (comSetupPage_ == nullptr) {
    comSetupPage_ = new ComSetupPage(ctx_, Frame_Comm[0]);
    connectControllerPage(*comSetupPage_);
    comSetupTable_ = &comSetupPage_->table();
    // The radio modem frames are the page's own elements of the array.
    Frame_Comm[1] = comSetupPage_->radioCentralFrame();
    Frame_Comm[2] = comSetupPage_->radioSubstationFrame();
  }
  comSetupPage_->build();
  finishPage(Frame_Comm[0]);
}

}  // namespace hvx
