// The language slots page ("setlanguage").
#include "settings/F_options.h"

#include "model/TextIds.h"
#include "settings/controller/MainPages.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildLanguagePage(PageFocus focus) {
  setWindowTitle(ctx_.program.text(kTextSetUp) + QLatin1Char(' ') + ctx_.program.text(kTextLanguage));
  if (languagePage_ == nullptr) {
    languagePage_ = new LanguagePage(ctx_, Frame_SelectLanguage);
    connectControllerPage(*languagePage_);
    languageTable_ = &languagePage_->table();
  }
  languagePage_->build();
  // Shown where it stands, in front of the others.
  Frame_SelectLanguage->show();
  Frame_SelectLanguage->raise();
  if (focus == PageFocus::First) {
    languagePage_->focusFirst();
  }
}

}  // namespace hvx
