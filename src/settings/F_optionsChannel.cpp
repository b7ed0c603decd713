// The channel page: every Tag that names no other page.
#include "settings/F_options.h"

namespace hvx {

void F_options::buildChannelPage() { setWindowTitle(channelCaption()); }

}  // namespace hvx
