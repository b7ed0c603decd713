// The basic-types panel (0, 1, 2, 28, 29, 44).

#include "settings/channel/BasicPanel.h"

#include "model/Encodings.h"
#include "model/TextIds.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace hvx {
namespace {

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

void BasicPanel::addRows() {
  Frame_BasicChtype = addFamilyFrame("Frame_BasicChtype");
  const ControlRef frame = Frame_BasicChtype;
  // One option box per type, all three on element 1 and at one place, with
  // the heading standing right above that place rather than at the top of
  // the frame, so that it reads as the box's own heading.
  constexpr int kBoxTop = 1400;
  table_->add(
      Row::label(arrayName("Lbl_Basic", 0), kTextOptions).in(frame).at(120, kBoxTop - 300, 4695, 255));
  struct Box {
    int caption;
    const char* tag;
    int help;
  };
  const std::array<Box, 3> boxes = {{{kTextInverted, "", 1220},
                                     {kTextUseInIntruderAlarm, "UseInIntruderAlarm", 1210},
                                     {kTextOtherNetChannel, "", 1230}}};
  for (int i = 0; i < 3; ++i) {
    const Box& b = boxes[static_cast<std::size_t>(i)];
    Chk_Basic[static_cast<std::size_t>(i)] = table_->add(Row::check(arrayName("Chk_Basic", i), b.caption, channelElement(field::BasicOption))
                    .in(frame)
                    .at(240, kBoxTop, 4575, 300)
                    .tagged(QString::fromUtf8(b.tag), b.help)
                    .onChanged([this, i](PageScope&, int oldValue, int newValue) {
                      Chk_Basic_Click(i, oldValue, newValue);
                    }));
  }
  Lbl_Basic_1 = table_->add(Row::label(arrayName("Lbl_Basic", 1), kTextNetChannel).in(frame).at(240, 1860, 4575, 255));
  Txt_BasicNet = table_->add(Row::keyBox(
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
  Txt_BasicCh = table_->add(Row::channelRef(QStringLiteral("Txt_BasicCh"), field::LinkChannel)
                  .in(frame)
                  .at(960, 2160, 735, 315)
                  .tagged(QString(), 1232));
}

void BasicPanel::update_BasicTypes(int m) {
  setEnabled(header().Cmd_Links, true);
  for (const auto& box : Chk_Basic) {
    setVisible(box, false);
  }
  setVisible(Lbl_Basic_1, false);
  setVisible(Txt_BasicNet, false);
  setVisible(Txt_BasicCh, false);

  const int ch = channel();
  const int option = ctx_.project.ChannelParams[ch][field::BasicOption];
  switch (m) {
    case Basic0: setVisible(Chk_Basic[0], true); break;
    case Basic1:
      // The link net was repaired to at least 1 before the page was filled.
      setVisible(Chk_Basic[2], true);
      if (option >= 1) {
        setVisible(Lbl_Basic_1, true);
        setVisible(Txt_BasicNet, true);
        setVisible(Txt_BasicCh, true);
        setEnabled(header().Cmd_Links, false);
      }
      // The tile followed the repair (the editor announces a repaired record).
      break;
    case Basic2: setVisible(Chk_Basic[1], true); break;
    default: break;
  }
  showFrame(Frame_BasicChtype);
}

void BasicPanel::build(int code) { update_BasicTypes(code); }

ControlRef BasicPanel::focusTarget(int code) const {
  switch (code) {
    case Basic0: return Chk_Basic[0];
    case Basic1: return Chk_Basic[2];
    case Basic2: return Chk_Basic[1];
    default: return {};
  }
}

void BasicPanel::addEnterRows() {
  const ControlRef beskriv = header().Txt_Beskriv[0];
  table_->addEnter(Chk_Basic[0], beskriv);
  table_->addEnter(Chk_Basic[1], beskriv);
  // Any option but 0 shows box 2 ticked with the net box beneath it.
  table_->addEnter(Chk_Basic[2], Txt_BasicNet, [](const PageScope& s) {
    return isChannel(s.channel) && s.project().ChannelParams[s.channel][field::BasicOption] != 0;
  });
  table_->addEnter(Chk_Basic[2], beskriv);
  // Txt_BasicNet goes on by itself (it first shows "01" for "00"); Enter in
  // Txt_BasicCh keeps the focus there.
  table_->addEnter(Txt_BasicNet, Txt_BasicCh);
}

void BasicPanel::finishControls() {
  Txt_BasicNet->installEventFilter(this);
  Txt_BasicNet->setToolTip(QStringLiteral("1..32"));
  Txt_BasicCh->setToolTip(QStringLiteral("A1..P8"));
}

bool BasicPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Txt_BasicNet.widget()) {
    return QObject::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
    if (enter && (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      // "00" shows as "01" before Enter moves on; the net stays as stored.
      if (Txt_BasicNet->text() == QLatin1String("00")) {
        Txt_BasicNet->setText(QStringLiteral("01"));
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace hvx
