// The timer panel (3 on/off delay, 5 the same with one pulse, 4 impulser):
// the mode, the start channel and the two times; and the motion detector (25).

#include "settings/channel/TimerPanel.h"

#include "model/Encodings.h"
#include "model/TextIds.h"
#include "model/TimerDurations.h"
#include "platform/Twips.h"
#include "widgets/FocusText.h"

#include <QAbstractButton>
#include <QLabel>

namespace hvx {
namespace {

// Where the rows of the panel lie (twips).
constexpr int kUnitStep = 900;    // hours, minutes, seconds side by side
// Each time block puts its caption at the top, the unit labels 300 below it and the entry boxes
// 570 below it. The off-time block starts 1110 below the on-time block.
constexpr int kOnTimeTop = 2220;  // caption; its units and boxes below
constexpr int kOffTimeTop = 3330;

// These are the three timer types that share this panel. A motion detector is not one of them.
bool isTimerType(int code) { return code == Timer_NoPulse || code == Timer_Impulser || code == Timer_Pulse; }

int typeOf(const PageScope& s) {
  // -1 stands for "no channel", and no type equals it, so callers fall back to the non-impulser
  // texts.
  return isChannel(s.channel) ? s.project().ChannelParams[s.channel][field::FuncType] : -1;
}

// Hours, minutes or seconds (part 0, 1, 2) of the seconds count of a group;
// hours above 99 show whole.
QString countPart(const PageScope& s, HmsGroup group, int part) {
  // The group's seconds count is split into hours, minutes and seconds. For example, 3725 gives
  // "01", "02", "05". The width 2 is only a minimum, so 360000 seconds shows the hours as "100".
  // With no channel selected, every part is "00".
  const int seconds = isChannel(s.channel) ? groupSeconds(s.project().ChannelParams[s.channel], group) : 0;
  const int values[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
  return QStringLiteral("%1").arg(values[part], 2, 10, QLatin1Char('0'));
}

QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Hours, minutes or seconds (part 0, 1, 2) of a three-byte seconds count
// after element `offset`; hours above 99 show whole.
QString timePart(const PageScope& s, int offset, int part) {
  // This works like countPart but reads the three-byte count at `offset`. With no channel
  // selected, it shows "00".
  const int ch = s.channel;
  if (!isChannel(ch)) {
    return twoDigits(0);
  }
  const int seconds = ThreeByteSeconds(s.project(), ch, offset);
  const int values[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
  return twoDigits(values[part]);
}

}  // namespace

void TimerPanel::addRows() {
  // Enter rows are not added here but in addEnterRows, once all the boxes exist.
  addTimerRows();
  addMotionRows();
}

void TimerPanel::build(int code) {
  // Motion builds the detector page. Every other code goes to Update_timer, which leaves the mode
  // alone for non-timer codes.
  if (code == Motion) {
    pageMotion(code);
  } else {
    Update_timer(code);
  }
}

ControlRef TimerPanel::focusTarget(int code) const {
  if (code == Motion) {
    return Chk_MotionInAlarm;
  }
  // The focus lands on the mode option that matches the type: option 1 for an impulser, and option
  // 0 for types 3 and 5.
  return code == Timer_Impulser ? O_TimerMode[1] : O_TimerMode[0];
}

void TimerPanel::addTimerRows() {
  Frame_Timer = addFamilyFrame("Frame_Timer");
  const ControlRef kFrame = Frame_Timer;
  Label_Timer[0] =
      table_->add(Row::label(arrayName("Label_Timer", 0), kTextTimerMode).in(kFrame).at(120, 240, 4695, 255));
  // The mode options show the type: 4 is mode 1, 3 and 5 are mode 0. The
  // handlers decide what a click stores.
  const ByteStore mode{[](const Project& p, int ch) {
                         // The read is 1 only for an impulser, so type 3 or 5 chooses option 0.
                         // The write does nothing, which leaves all storing to O_TimerMode_Click.
                         return isChannel(ch) && p.ChannelParams[ch][field::FuncType] == Timer_Impulser;
                       },
                       [](ProjectEditor&, int, int) {}};
  const std::array<const char*, 2> modeTags = {"OnOffDelay", "Impulser"};
  // Both options share the group "O_TimerMode" with values 0 and 1, 600 apart vertically. Their
  // caption text and help number both count up from a base by the index.
  for (int i = 0; i < 2; ++i) {
    O_TimerMode[static_cast<std::size_t>(i)] = table_->add(Row::option(arrayName("O_TimerMode", i), kTextTimerModeBase + i, mode,
                            QStringLiteral("O_TimerMode"), i)
                    .in(kFrame)
                    .at(240, i == 0 ? 540 : 1140, 4575, 285)
                    .tagged(QString::fromUtf8(modeTags[static_cast<std::size_t>(i)]), 1010 + i)
                    .onUserValue([this](PageScope&, int index) { O_TimerMode_Click(index); }));
  }
  const ByteStore onePulse{[](const Project& p, int ch) {
                             // The box reads ticked only for Timer_Pulse. Its write is empty too,
                             // so Chk_TimPuls_Click decides the stored type.
                             return isChannel(ch) && p.ChannelParams[ch][field::FuncType] == Timer_Pulse;
                           },
                           [](ProjectEditor&, int, int) {}};
  Chk_TimPuls = table_->add(Row::check(QStringLiteral("Chk_TimPuls"), kTextOnePulse, onePulse)
                  .in(kFrame)
                  .at(480, 840, 4335, 300)  // under the option it belongs to
                  .tagged(QStringLiteral("One_pulse"), 1012)
                  .onUserValue([this](PageScope&, int value) { Chk_TimPuls_Click(value); }));

  Label_Timer[1] = table_->add(
      Row::label(arrayName("Label_Timer", 1), kTextEnabledByChannel).in(kFrame).at(120, 1710, 2430, 255));
  Timer_Enable = table_->add(Row::channelRef(QStringLiteral("Timer_Enable"), field::Timer::StartChannel, true)
                  .in(kFrame)
                  .at(2640, 1680, 735, 315)
                  .tagged(QStringLiteral("Start by channel"), 1019));

  // The two times: a caption, the units, and the boxes of each.
  const std::array<int, 3> units = {kTextHour, kTextMinute, kTextSecondsColumn};
  for (int time = 0; time < 2; ++time) {
    const int top = time == 0 ? kOnTimeTop : kOffTimeTop;
    // Label_Timer(2) and (6) hold the captions, and (3..5) and (7..9) hold the unit labels of the
    // on and off time.
    const int first = 2 + 4 * time;  // Label_Timer(2) and (6) are the captions
    Label_Timer[static_cast<std::size_t>(first)] = table_->add(Row::label(arrayName("Label_Timer", first), time == 0 ? 290 : 291)
                    .in(kFrame)
                    .at(120, top, 4695, 255)
                    .withCaption([time](const PageScope& s) {
                      // The caption is computed from the current type each time the row is filled,
                      // so an impulser shows pulse and pause instead of on and off delay.
                      const bool impulser = typeOf(s) == Timer_Impulser;
                      return s.text(time == 0 ? (impulser ? kTextPulseTime : kTextOnDelay)
                                              : (impulser ? kTextPauseTime : kTextOffDelay));
                    }));
    for (int part = 0; part < 3; ++part) {
      Label_Timer[static_cast<std::size_t>(first + 1 + part)] = table_->add(
          Row::label(arrayName("Label_Timer", first + 1 + part), units[static_cast<std::size_t>(part)])
              .in(kFrame)
              .at(240 + kUnitStep * part, top + 300, 840, 255));
      // Indexes 0..2 are the on time and 3..5 the off time, matching the first six rows of
      // kTimerTidBoxes. Each box shows its part of its group's count, and its keys go to
      // TimerTid_KeyDown with that index.
      const int index = 3 * time + part;
      const HmsGroup group = time == 0 ? kOnTimeGroup : kOffTimeGroup;
      TimerTid[static_cast<std::size_t>(index)] = table_->add(Row::keyBox(
                      arrayName("TimerTid", index),
                      [group, part](const PageScope& s) { return countPart(s, group, part); },
                      [this, index](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
                        return TimerTid_KeyDown(index, box, keyCode, shift);
                      })
                      .in(kFrame)
                      .at(240 + kUnitStep * part, top + 570, 615, 315));
    }
  }

  // Enter: the mode leads to its next field, the start channel to the on time.
  table_->addEnter(O_TimerMode[0], Chk_TimPuls);
  // Mode 1 skips the one-pulse box, which is only visible in mode 0.
  table_->addEnter(O_TimerMode[1], Timer_Enable);
  table_->addEnter(Chk_TimPuls, Timer_Enable);
  table_->addEnter(Timer_Enable, TimerTid[0]);
}

void TimerPanel::captionTimerLabels(int code) {
  // Only captions 2 and 6 depend on the type. The unit labels stay the same.
  const bool impulser = code == Timer_Impulser;
  Label_Timer[2]->setText(ctx_.program.text(impulser ? kTextPulseTime : kTextOnDelay));
  Label_Timer[6]->setText(ctx_.program.text(impulser ? kTextPauseTime : kTextOffDelay));
}

// Fills the timer panel for type m (3, 4 or 5; another m leaves the mode
// and the one-pulse box as they are). Nothing is stored.
void TimerPanel::Update_timer(int m) {
  const Project& project = ctx_.project;
  const int ch = channel();
  // With no channel selected, nothing is filled, not even the captions.
  if (!isChannel(ch)) {
    return;
  }
  const std::array<int, 10> captions = {kTextTimerMode, kTextEnabledByChannel, kTextOnDelay,  kTextHour,
                                        kTextMinute,    kTextSecondsColumn,    kTextOffDelay, kTextHour,
                                        kTextMinute,    kTextSecondsColumn};
  // All ten labels are reset to the plain texts first. captionTimerLabels then overrides the two
  // captions for an impulser.
  for (std::size_t i = 0; i < Label_Timer.size(); ++i) {
    Label_Timer[i]->setText(ctx_.program.text(captions[i]));
  }
  // An impulser's times are its pulse and its pause, whichever way the page
  // was reached.
  captionTimerLabels(m);
  setText(Timer_Enable, ChannelText(project.ChannelParams[ch][field::Timer::StartChannel], 0, 0));

  QRadioButton* mode0 = O_TimerMode[0].widget();
  QRadioButton* mode1 = O_TimerMode[1].widget();
  QCheckBox* pulse = Chk_TimPuls.widget();
  if (isTimerType(m) && mode0 != nullptr && mode1 != nullptr && pulse != nullptr) {
    // Signals are blocked while the buttons are set, so setting them from the project does not
    // reach the click handlers, which would store the type and mark the project modified.
    const QSignalBlocker b0(mode0);
    const QSignalBlocker b1(mode1);
    const QSignalBlocker bp(pulse);
    pulse->setChecked(m == Timer_Pulse);
    (m == Timer_Impulser ? mode1 : mode0)->setChecked(true);
    // Only an impulser hides the event boxes here. For types 3 and 5 they are left as they were.
    if (m == Timer_Impulser) {
      showEventBoxes(false);
    }
  }
  // This runs even for a non-timer code, so the one-pulse box always follows whichever mode option
  // is checked.
  if (pulse != nullptr && mode0 != nullptr) {
    pulse->setVisible(mode0->isChecked());
  }
  if (QWidget* frame = Frame_Timer.widget()) {
    // The frame is placed at (120, 120) twips, shown, and raised above the other family frames.
    frame->move(twips(120), twips(120));
    frame->setVisible(true);
    frame->raise();
  }
  PageScope s = scope();
  // Only the on and off boxes (0..5) are refilled from their counts. The motion boxes 6..8 belong
  // to the other frame.
  for (int part = 0; part < 3; ++part) {
    setText(TimerTid[static_cast<std::size_t>(part)], countPart(s, kOnTimeGroup, part));
    setText(TimerTid[static_cast<std::size_t>(3 + part)], countPart(s, kOffTimeGroup, part));
  }
}

// ---------------------------------------------------------------------------
// Motion detector
// ---------------------------------------------------------------------------

void TimerPanel::addMotionRows() {
  Frame_Motion = addFamilyFrame("Frame_Motion");
  const ControlRef frame = Frame_Motion;
  Chk_MotionInAlarm = table_->add(Row::check(QStringLiteral("Chk_MotionInAlarm"), kTextUseInIntruderAlarm,
                         channelElement(field::Motion::UseForAlarm))
                  .in(frame)
                  .at(240, 360, 4575, 300)
                  .tagged(QStringLiteral("UseForAlarm"), 910)
                  .onChanged([this](PageScope&, int, int newValue) {
                    // Unticking the alarm box hides the pulse label and count at once, matching
                    // the visibility pageMotion gives them.
                    setVisible(L_MotionPulses, newValue != 0);
                    setVisible(Txt_MotionPulses, newValue != 0);
                  }));
  L_MotionPulses = table_->add(
      Row::label(QStringLiteral("L_MotionPulses"), kTextDetectionPulses).in(frame).at(240, 840, 2895, 255));
  Txt_MotionPulses = table_->add(Row::keyBox(
                  QStringLiteral("Txt_MotionPulses"),
                  [](const PageScope& s) {
                    // The pulse count is shown three digits wide, e.g. 5 as "005", or "000" with
                    // no channel selected.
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
  table_->add(Row::label(arrayName("Label_TimerTid", 2), kTextOffDelay).in(frame).at(240, 1440, 4575, 255));
  // Hours, minutes, seconds of the motion time (elements 1..3).
  const std::array<int, 3> units = {kTextHour, kTextMinute, kTextSecondsColumn};
  for (int part = 0; part < 3; ++part) {
    // The unit labels are named in reverse, so hours, minutes and seconds are L_TimerBenaevn(5),
    // (4) and (3).
    table_->add(Row::label(arrayName("L_TimerBenaevn", 5 - part), units[static_cast<std::size_t>(part)])
                    .in(frame)
                    .at(240 + 900 * part, 1740, 840, 255));
    // The motion time boxes are TimerTid(6..8) and read the three-byte count at MotionTimeOffset.
    // They are tagged with an empty Tag here, and finishControls gives them theirs from
    // kTimerTidBoxes.
    TimerTid[static_cast<std::size_t>(6 + part)] = table_->add(Row::keyBox(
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

void TimerPanel::pageMotion(int /*code*/) {
  const int ch = channel();
  // This is the same rule as the alarm box's onChanged: the pulse row is visible only while
  // UseForAlarm is nonzero.
  const bool alarm = ctx_.project.ChannelParams[ch][field::Motion::UseForAlarm] != 0;
  setVisible(L_MotionPulses, alarm);
  setVisible(Txt_MotionPulses, alarm);
  showFrame(Frame_Motion);
}

// Enter: the alarm box leads past the pulse count when the detector is no
// alarm input.
void TimerPanel::addEnterRows() {
  // This builds a guard that is true when element `e` of the selected channel equals `value`, and
  // false with no channel selected.
  auto element = [](int e, int value) {
    return [e, value](const PageScope& s) {
      return isChannel(s.channel) && s.project().ChannelParams[s.channel][e] == value;
    };
  };
  // The guarded row comes first. When the detector is an alarm input, its guard fails and the row
  // below sends Enter to the pulse count.
  table_->addEnter(Chk_MotionInAlarm, TimerTid[6], element(field::Motion::UseForAlarm, 0));
  table_->addEnter(Chk_MotionInAlarm, Txt_MotionPulses);
  table_->addEnter(Txt_MotionPulses, TimerTid[6]);
  // The time boxes, each to the next and the last of a group to the
  // description line.
  for (const TimerTidBox& b : kTimerTidBoxes) {
    // Each box's Enter target is either the header's description box or the time box its table
    // entry names.
    const ControlRef next = b.enter == kToDescription ? ControlRef(header().Txt_Beskriv[0])
                                                      : ControlRef(TimerTid[static_cast<std::size_t>(b.enter)]);
    table_->addEnter(TimerTid[static_cast<std::size_t>(b.index)], next);
  }
}

// What the rows cannot say: the literal tooltips of the time boxes and the
// Tags of the motion time.
void TimerPanel::finishControls() {
  // All nine boxes get their range tooltip, Tag and help number from the one table, overriding
  // whatever the rows set.
  for (const TimerTidBox& b : kTimerTidBoxes) {
    KeyEntryBox* box = TimerTid[static_cast<std::size_t>(b.index)].widget();
    box->setToolTip(QString::fromUtf8(b.tooltip));
    setControlTag(box, QString::fromUtf8(b.tag));
    setHelpContextId(box, b.help);
  }
  // The start channel box takes a channel name from A1 to Z8 or "-". The pulse tooltip says 1..25,
  // the range Txt_MotionPulses_KeyDown allows.
  Timer_Enable->setToolTip(QStringLiteral("A1..Z8 (-)"));
  Txt_MotionPulses->setToolTip(QStringLiteral("1..25"));
}

}  // namespace hvx
