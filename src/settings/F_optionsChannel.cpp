// The channel page: every Tag that names no other page.
#include "settings/F_options.h"

#include "main_window/F_main.h"
#include "settings/ChannelPage.h"
#include "tools/F_Tools.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildChannelPage(int ch, PageFocus focus) {
  if (channelPage_ == nullptr) {
    ChannelPage::FrameMap frames;
    for (QGroupBox* frame : pageFrames_) {
      frames[frame->objectName()] = frame;
    }
    // The other windows, looked up at each use: either may come or go.
    auto mainWindow = [this] { return qobject_cast<F_main*>(main_.data()); };
    auto tools = [mainWindow]() -> F_Tools* {
      F_main* m = mainWindow();
      return m != nullptr ? m->toolsWindow() : nullptr;
    };
    ChannelPageHost host;
    host.refreshTile = [mainWindow](int ch) {
      if (F_main* m = mainWindow()) {
        m->RefreshTile(ch);
      }
    };
    host.refreshToolTip = [mainWindow](int ch) {
      if (F_main* m = mainWindow()) {
        m->ImgTxt(ch);
      }
    };
    host.refreshToolsPage = [tools] {
      if (F_Tools* t = tools()) {
        t->Update_Tools_Form_elements(false);
      }
    };
    host.openLinks = [tools] {
      F_Tools* t = tools();
      if (t == nullptr) {
        return;
      }
      t->Tag = QStringLiteral("ExtRef");
      t->show();
      t->Update_Tools_Form_elements(true);
      if (t->isMinimized()) {
        t->showNormal();
      }
      // The net is typed at once: the window comes to the front with the
      // keyboard, also when it was open behind the others.
      t->raise();
      t->activateWindow();
    };
    host.rebuildPage = [this] {
      if (channelPage_ != nullptr) {
        followChannels(channelPage_->channel(), channelPage_->channel());
      }
    };
    host.focusMainWindow = [this] {
      if (!main_) {
        return;
      }
      if (main_->isMinimized()) {
        main_->showNormal();
      }
      if (main_->isEnabled()) {
        main_->activateWindow();
        main_->setFocus(Qt::OtherFocusReason);
      }
    };
    host.openMasterMenu = [mainWindow](int ch, const QPoint& at, bool offItem) {
      if (F_main* m = mainWindow()) {
        m->popupMasterMenu(ch, at, offItem);
      }
    };
    channelPage_ = new ChannelPage(ctx_, this, std::move(frames), std::move(host));
    channelTable_ = &channelPage_->table();
  }
  channelPage_->build(ch, focus == PageFocus::First);
  setWindowTitle(channelPage_->caption());
}

}  // namespace hvx
