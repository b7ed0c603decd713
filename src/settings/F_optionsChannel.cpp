// The channel page: the settings of the current channel.
#include "settings/F_options.h"

#include "settings/ChannelPage.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildChannelPage(int ch, PageFocus focus) {
  if (channelPage_ == nullptr) {
    ChannelPage::FrameMap frames;
    for (QGroupBox* frame : pageFrames_) {
      frames[frame->objectName()] = frame;
    }
    // The other windows are reached through the window's requests.
    ChannelPageHost host;
    host.refreshTile = [this](int ch) { emit refreshTileRequested(ch); };
    host.refreshToolTip = [this](int ch) { emit refreshToolTipRequested(ch); };
    host.refreshToolsPage = [this] { emit refreshToolsPageRequested(); };
    host.openLinks = [this] { emit channelLinksRequested(); };
    host.captionChanged = [this](const QString& caption) {
      if (page_ == Page::Channel) {
        setWindowTitle(caption);
      }
    };
    host.rebuildPage = [this] {
      if (channelPage_ != nullptr) {
        followChannels(channelPage_->channel(), channelPage_->channel());
      }
    };
    host.focusMainWindow = [this] { emit mainWindowFocusRequested(); };
    host.openMasterMenu = [this](int ch, const QPoint& at, bool offItem) {
      emit masterMenuRequested(ch, at, offItem);
    };
    channelPage_ = new ChannelPage(ctx_, this, std::move(frames), std::move(host));
    channelTable_ = &channelPage_->table();
  }
  channelPage_->build(ch, focus == PageFocus::First);
  setWindowTitle(channelPage_->caption());
}

}  // namespace hvx
