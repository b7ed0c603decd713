// The channel page: the settings of the current channel.
#include "settings/F_options.h"

#include "settings/ChannelPage.h"

#include <QGroupBox>

namespace hvx {

void F_options::buildChannelPage(int ch, PageFocus focus) {
  if (channelPage_ == nullptr) {
    ChannelPage::FrameMap frames;
    // The channel page looks up its frames by objectName. Two frames with the same objectName
    // would keep only the later one in the map.
    for (QGroupBox* frame : pageFrames_) {
      frames[frame->objectName()] = frame;
    }
    channelPage_ = new ChannelPage(ctx_, this, std::move(frames));
    // The other windows are reached through the window's requests.
    ChannelPage* page = channelPage_;
    connect(page, &ChannelPage::linksRequested, this, &F_options::channelLinksRequested);
    connect(page, &ChannelPage::masterMenuRequested, this, &F_options::masterMenuRequested);
    connect(page, &ChannelPage::captionChanged, this, [this](const QString& caption) {
      // Captions raised while another page is shown are ignored, so they don't overwrite that
      // page's title.
      if (page_ == Page::Channel) {
        setWindowTitle(caption);
      }
    });
    connect(page, &ChannelPage::rebuildRequested, this, [this] {
      if (channelPage_ != nullptr) {
        // A rebuild follows from the page's own channel to that same channel, so the page is
        // filled again in place.
        followChannels(channelPage_->channel(), channelPage_->channel());
      }
    });
    connect(page, &ChannelPage::mainWindowFocusRequested, this, &F_options::mainWindowFocusRequested);
    channelTable_ = &channelPage_->table();
  }
  // Only PageFocus::First asks for the first control to take the focus. PageFocus::Follow builds
  // without writing repairs, and every other focus writes them.
  channelPage_->build(ch, focus == PageFocus::First,
                      focus == PageFocus::Follow ? ChannelPage::Repairs::Leave : ChannelPage::Repairs::Write);
  setWindowTitle(channelPage_->caption());
}

}  // namespace hvx
