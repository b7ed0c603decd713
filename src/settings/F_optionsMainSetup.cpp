// The main settings page ("mainsetup").
#include "settings/F_options.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildMainSetupPage() {
  setWindowTitle(ctx_.program.text(9));
  finishPage(Frame_Main_Setup);
}

}  // namespace hvx
