// The basic-types panel (0, 1, 2, 28, 29, 44), the motion detector (25)
// and the master tile icon.

#include "model/Encodings.h"
#include "settings/ChannelPage.h"

namespace hvx {
namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Hours, minutes or seconds (part 0, 1, 2) of a three-byte seconds count
// after element `offset`; hours above 99 show whole.
QString timePart(const PageScope& s, int offset, int part) {
  const int ch = s.channel;
  if (!isChannel(ch)) {
    return twoDigits(0);
  }
  const int seconds = ThreeByteSeconds(s.project(), ch, offset);
  const int values[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
  return twoDigits(values[part]);
}

}  // namespace

void ChannelPage::addBasicRows() {
  addFamilyFrame("Frame_BasicChtype");
  const QString frame = QStringLiteral("Frame_BasicChtype");
  // One option box per type, all three on element 1 and at one place, with
  // the heading standing right above that place rather than at the top of
  // the frame, so that it reads as the box's own heading.
  constexpr int kBoxTop = 1400;
  table_->add(Row::label(arrayName("Lbl_Basic", 0), 202).in(frame).at(120, kBoxTop - 300, 4695, 255));
  struct Box {
    int caption;
    const char* tag;
    int help;
  };
  const std::array<Box, 3> boxes = {{{311, "", 1220}, {285, "UseInIntruderAlarm", 1210}, {414, "", 1230}}};
  for (int i = 0; i < 3; ++i) {
    const Box& b = boxes[static_cast<std::size_t>(i)];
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
      if (option >= 1) {
        setVisible(arrayName("Lbl_Basic", 1), true);
        setVisible(QStringLiteral("Txt_BasicNet"), true);
        setVisible(QStringLiteral("Txt_BasicCh"), true);
        setEnabled(QStringLiteral("Cmd_Links"), false);
      }
      refreshTile(ch);
      break;
    case Basic2: setVisible(arrayName("Chk_Basic", 1), true); break;
    default: break;
  }
  showFrame(QStringLiteral("Frame_BasicChtype"));
}

void ChannelPage::pageBasic(int code) { update_BasicTypes(code); }

void ChannelPage::UpdateMasterIcon(int ch) { refreshTile(ch); }

// ---------------------------------------------------------------------------
// Motion detector
// ---------------------------------------------------------------------------

void ChannelPage::addMotionRows() {
  addFamilyFrame("Frame_Motion");
  const QString frame = QStringLiteral("Frame_Motion");
  table_->add(Row::check(QStringLiteral("Chk_MotionInAlarm"), 285, channelElement(field::Motion::UseForAlarm))
                  .in(frame)
                  .at(240, 360, 4575, 300)
                  .tagged(QStringLiteral("UseForAlarm"), 910)
                  .onChanged([this](PageScope&, int, int newValue) {
                    setVisible(QStringLiteral("L_MotionPulses"), newValue != 0);
                    setVisible(QStringLiteral("Txt_MotionPulses"), newValue != 0);
                  }));
  table_->add(Row::label(QStringLiteral("L_MotionPulses"), 308).in(frame).at(240, 840, 2895, 255));
  table_->add(Row::keyBox(
                  QStringLiteral("Txt_MotionPulses"),
                  [](const PageScope& s) {
                    const int pulses = isChannel(s.channel)
                                           ? s.project().ChannelParams[s.channel][field::Motion::DetectPulses]
                                           : 0;
                    return QStringLiteral("%1").arg(pulses, 3, 10, QLatin1Char('0'));
                  },
                  [this](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
                    return Txt_MotionPulses_KeyDown(box, keyCode, shift);
                  })
                  .in(frame)
                  .at(3240, 810, 615, 315)
                  .tagged(QStringLiteral("Detect Pulses"), 914)
                  .leave([this](PageScope&, QWidget& box) {
                    if (auto* edit = qobject_cast<KeyEntryBox*>(&box)) {
                      Txt_MotionPulses_LostFocus(*edit);
                    }
                  }));
  table_->add(Row::label(arrayName("Label_TimerTid", 2), 291).in(frame).at(240, 1440, 4575, 255));
  // Hours, minutes, seconds of the motion time (elements 1..3).
  const std::array<int, 3> units = {42, 43, 62};
  for (int part = 0; part < 3; ++part) {
    table_->add(Row::label(arrayName("L_TimerBenaevn", 5 - part), units[static_cast<std::size_t>(part)])
                    .in(frame)
                    .at(240 + 900 * part, 1740, 840, 255));
    table_->add(Row::keyBox(
                    arrayName("TimerTid", 6 + part),
                    [part](const PageScope& s) { return timePart(s, field::Motion::MotionTimeOffset, part); },
                    [this, part](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
                      return TimerTid_KeyDown(6 + part, box, keyCode, shift);
                    })
                    .in(frame)
                    .at(240 + 900 * part, 2010, 615, 315)
                    .tagged(QString(), 911 + part));
  }
}

void ChannelPage::pageMotion(int /*code*/) {
  const int ch = channel();
  const bool alarm = ctx_.project.ChannelParams[ch][field::Motion::UseForAlarm] != 0;
  setVisible(QStringLiteral("L_MotionPulses"), alarm);
  setVisible(QStringLiteral("Txt_MotionPulses"), alarm);
  showFrame(QStringLiteral("Frame_Motion"));
}

}  // namespace hvx
