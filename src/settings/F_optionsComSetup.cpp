// The communication page ("ComSetup").
#include "settings/F_options.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildComSetupPage() {
  setWindowTitle(ctx_.program.text(389));
  finishPage(Frame_Comm[0]);
}

}  // namespace hvx
