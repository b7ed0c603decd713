// The advanced settings page ("advanced").
#include "settings/F_options.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildAdvancedPage() {
  setWindowTitle(ctx_.program.text(388));
  finishPage(Frame_advanced);
}

}  // namespace hvx
