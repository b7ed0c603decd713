// The language slots page ("setlanguage").
#include "settings/F_options.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildLanguagePage() {
  setWindowTitle(ctx_.program.text(15) + QLatin1Char(' ') + ctx_.program.text(12));
  // Shown where it stands, in front of the others.
  Frame_SelectLanguage->show();
  Frame_SelectLanguage->raise();
}

}  // namespace hvx
