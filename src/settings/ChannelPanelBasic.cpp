// The basic-types panel (0, 1, 2, 28, 29, 44) and the master tile icon.

#include "model/Encodings.h"
#include "settings/ChannelPage.h"

namespace hvx {
namespace {

// Pads to at least two digits with leading zeros: 7 gives "07", while 12 and 123 stay as they are.
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

void ChannelPage::addBasicRows() {
  addFamilyFrame("Frame_BasicChtype");
  const QString frame = QStringLiteral("Frame_BasicChtype");
  // One option box per type, all three on element 1 and at one place, with
  // the heading standing right above that place rather than at the top of
  // the frame, so that it reads as the box's own heading.
  constexpr int kBoxTop = 1400;
  // The heading sits 300 twips above the boxes (at 1100), not at the frame's top.
  table_->add(Row::label(arrayName("Lbl_Basic", 0), 202).in(frame).at(120, kBoxTop - 300, 4695, 255));
  struct Box {
    int caption;
    const char* tag;
    int help;
  };
  // For each box: its caption text, its tag and its help number. Only box 1 has a tag.
  const std::array<Box, 3> boxes = {{{311, "", 1220}, {285, "UseInIntruderAlarm", 1210}, {414, "", 1230}}};
  for (int i = 0; i < 3; ++i) {
    const Box& b = boxes[static_cast<std::size_t>(i)];
    // All three boxes are bound to the same BasicOption element and share one place.
    // update_BasicTypes shows at most one of them, so they never show on top of each other.
    table_->add(Row::check(arrayName("Chk_Basic", i), b.caption, channelElement(field::BasicOption))
                    .in(frame)
                    .at(240, kBoxTop, 4575, 300)
                    .tagged(QString::fromUtf8(b.tag), b.help)
                    .onChanged([this, i](PageScope&, int oldValue, int newValue) {
                      Chk_Basic_Click(i, oldValue, newValue);
                    }));
  }
  table_->add(Row::label(arrayName("Lbl_Basic", 1), 412).in(frame).at(240, 1860, 4575, 255));
  table_->add(Row::keyBox(
                  QStringLiteral("Txt_BasicNet"),
                  [](const PageScope& s) {
                    // With no valid channel the box reads "00".
                    return twoDigits(
                        isChannel(s.channel) ? s.project().ChannelParams[s.channel][field::LinkNet] : 0);
                  },
                  [this](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
                    return Txt_BasicNet_KeyDown(box, keyCode, shift);
                  })
                  .in(frame)
                  .at(240, 2160, 615, 315)
                  .tagged(QString(), 1231));
  table_->add(Row::channelRef(QStringLiteral("Txt_BasicCh"), field::LinkChannel)
                  .in(frame)
                  .at(960, 2160, 735, 315)
                  .tagged(QString(), 1232));
}

// Every optional row is hidden and Cmd_Links enabled first. Without that, rows or the disabled
// button left by an earlier Basic1 build would stay on a page of another type.
void ChannelPage::update_BasicTypes(int m) {
  setEnabled(QStringLiteral("Cmd_Links"), true);
  for (int i = 0; i < 3; ++i) {
    setVisible(arrayName("Chk_Basic", i), false);
  }
  setVisible(arrayName("Lbl_Basic", 1), false);
  setVisible(QStringLiteral("Txt_BasicNet"), false);
  setVisible(QStringLiteral("Txt_BasicCh"), false);

  const int ch = channel();
  const int option = ctx_.project.ChannelParams[ch][field::BasicOption];
  switch (m) {
    case Basic0: setVisible(arrayName("Chk_Basic", 0), true); break;
    case Basic1:
      // The link net was repaired to at least 1 before the page was filled.
      setVisible(arrayName("Chk_Basic", 2), true);
      // Worked case: option 0 shows box 2 alone. Option 1 or more also shows the link net and
      // channel boxes and disables Cmd_Links.
      if (option >= 1) {
        setVisible(arrayName("Lbl_Basic", 1), true);
        setVisible(QStringLiteral("Txt_BasicNet"), true);
        setVisible(QStringLiteral("Txt_BasicCh"), true);
        setEnabled(QStringLiteral("Cmd_Links"), false);
      }
      refreshTile(ch);
      break;
    case Basic2: setVisible(arrayName("Chk_Basic", 1), true); break;
    // Any other code shows the frame with only its heading label.
    default: break;
  }
  showFrame(QStringLiteral("Frame_BasicChtype"));
}

// The type code is passed on unchanged as m, so the case labels match type codes.
void ChannelPage::pageBasic(int code) { update_BasicTypes(code); }

void ChannelPage::UpdateMasterIcon(int ch) { refreshTile(ch); }

}  // namespace hvx
