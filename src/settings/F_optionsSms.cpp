// The SMS and telephone page ("SMS_Setup").
#include "settings/F_options.h"

#include "platform/Twips.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildSmsPage() {
  setWindowTitle(ctx_.program.text(210));
  // Its frame keeps its caption.
  Frame_SMS[0]->move(twips(kFrameLeftTwips), twips(kFrameTopTwips));
  Frame_SMS[0]->show();
  Frame_SMS[0]->raise();
}

}  // namespace hvx
