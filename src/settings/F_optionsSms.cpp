// The SMS and telephone page ("SMS_Setup").
#include "settings/F_options.h"

#include "model/TextIds.h"
#include "platform/Twips.h"
#include "settings/controller/CommPages.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildSmsPage() {
  setWindowTitle(ctx_.program.text(kTextSmsAndTelephone));
  if (smsPage_ == nullptr) {
    smsPage_ = new SmsPage(ctx_, Frame_SMS[0]);
    connectControllerPage(*smsPage_);
    smsTable_ = &smsPage_->table();
    Frame_SMS[1] = smsPage_->dialInFrame();
  }
  smsPage_->build();
  // Its frame keeps its caption.
  Frame_SMS[0]->move(twips(kFrameLeftTwips), twips(kFrameTopTwips));
  Frame_SMS[0]->show();
  Frame_SMS[0]->raise();
}

}  // namespace hvx
