// The about page ("omkring"), and what every controller-wide page needs of
// the other windows.
#include "settings/F_options.h"

#include "link/DeviceLink.h"
#include "model/TextIds.h"
#include "settings/controller/MainPages.h"

#include <QGroupBox>

namespace hvx {

// Wires the three requests that every controller-wide page raises. The set-clock request goes to
// the device link. The about request switches to the About page. The focus request is re-emitted
// as this window's own signal.
void F_options::connectControllerPage(ControllerPage& page) {
  connect(&page, &ControllerPage::setClockRequested, this, [this] {
    // With no device link, the clock request is dropped without any message.
    if (link_) {
      link_->requestSetClock();
    }
  });
  connect(&page, &ControllerPage::aboutPageRequested, this, [this] { showPage(Page::About); });
  connect(&page, &ControllerPage::mainWindowFocusRequested, this, &F_options::mainWindowFocusRequested);
}

void F_options::buildAboutPage() {
  setWindowTitle(ctx_.program.text(kTextAbout) + QStringLiteral(" HVX 20/HVX 21"));
  // The page is made and connected only on the first call. Later calls only rebuild it, so its
  // signals are never connected twice.
  if (aboutPage_ == nullptr) {
    aboutPage_ = new AboutPage(ctx_, Frame_Welcome);
    connectControllerPage(*aboutPage_);
    aboutTable_ = &aboutPage_->table();
  }
  aboutPage_->build();
  finishPage(Frame_Welcome);
}

}  // namespace hvx
