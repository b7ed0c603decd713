// The about page ("omkring").
#include "settings/F_options.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildAboutPage() {
  setWindowTitle(ctx_.program.text(0) + QStringLiteral(" HVX 20/HVX 21"));
  finishPage(Frame_Welcome);
}

}  // namespace hvx
