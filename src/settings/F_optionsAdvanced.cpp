// The advanced settings page ("advanced").
#include "settings/F_options.h"

#include "model/TextIds.h"
#include "settings/controller/MainPages.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildAdvancedPage() {
  setWindowTitle(ctx_.program.text(kTextCountersAndMultiplexer));
  // The page and its connections are made only once. Each later call rebuilds it and shows its
  // frame again.
  if (advancedPage_ == nullptr) {
    advancedPage_ = new AdvancedPage(ctx_, Frame_advanced);
    connectControllerPage(*advancedPage_);
    advancedTable_ = &advancedPage_->table();
  }
  advancedPage_->build();
  finishPage(Frame_advanced);
}

}  // namespace hvx
