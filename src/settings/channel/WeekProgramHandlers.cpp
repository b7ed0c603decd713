// WeekProgramPanel (WeekProgramPanel.h), continued:
// the keys of the week programs' hour and minute boxes, the off hour's
// Enter, and the focus mark of the day boxes. The day boxes store through
// their rows: a bit of the program's day mask, only when it changes.

#include "settings/channel/WeekProgramPanel.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "platform/KeyCodes.h"
#include "settings/channel/WeekPrograms.h"
#include "widgets/EntryValidators.h"
#include "widgets/FocusText.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>

namespace hvx {
namespace {

namespace wp = field::WeekProgram;

// Marks a day box while it has the focus.
class DayFocusMark : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      markDayFocus(qobject_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void markDayFocus(QWidget* day, bool focused) {
  if (day == nullptr) {
    return;
  }
  // The indicator stands a little inside its box, so that the mark is a rim
  // of black all round it; the indicator keeps its own light face and the
  // tick stays readable.
  if (day->styleSheet().isEmpty()) {
    day->setStyleSheet(QStringLiteral("QCheckBox { padding-left: 3px; }"));
  }
  QPalette palette = day->palette();
  palette.setColor(day->backgroundRole(),
                   focused ? QColor(Qt::black) : QPalette().color(day->backgroundRole()));
  day->setPalette(palette);
  day->setAutoFillBackground(focused);
}

// Hour of the on (or off) time of program p: digits enter two BCD digits up
// to 23 and bring back the minute and the days; minus or Delete unset the
// time ("--"), and with both times unset the program runs on no day. Any
// other key beeps.
bool WeekProgramPanel::weekHourKeyDown(bool on, int p, KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  if (!isChannel(ch) || p < 0 || p >= wp::kPrograms || (Shift & ~shift::Shift) != 0) {
    return false;
  }
  const ChannelRecord& record = ctx_.project.ChannelParams[ch];
  const int b = wp::base(p);
  const int hourElement = b + (on ? wp::ProgOnHour : wp::ProgOffHour);
  const int minuteElement = b + (on ? wp::ProgOnMinute : wp::ProgOffMinute);
  const int otherHour = record[b + (on ? wp::ProgOffHour : wp::ProgOnHour)];
  const ControlRef minuteBox = timeBox(p, on ? kMinutOn : kMinutOFF);
  if (const std::optional<int> digit = digitOfKey(KeyCode)) {
    ctx_.editor.setChannelElement(ch, hourElement,
                                  Object_NumIn(ctx_, &box, record[hourElement], 0, 0x23, *digit));
    setText(minuteBox, HexByte(record[minuteElement]));
    // The table's rules enable the minute and the days now that a time is set.
    return true;
  }
  if (key::clearsEntry(KeyCode)) {
    ctx_.editor.setChannelElement(ch, hourElement, wp::kUnusedHour);
    ctx_.editor.setChannelElement(ch, minuteElement, 0);
    box.setText(QStringLiteral("--"));
    setText(minuteBox, QStringLiteral("--"));
    if (otherHour == wp::kUnusedHour) {
      clearWeekProgramDays(p);
    }
    return true;
  }
  ctx_.dialogs.Beep();
  return true;
}

// Minutes take two BCD digits up to 59; a minute is cleared only with its
// hour, so every other key beeps.
bool WeekProgramPanel::weekMinuteKeyDown(bool on, int p, KeyEntryBox& box, int KeyCode, int Shift) {
  const int ch = channel();
  if (!isChannel(ch) || p < 0 || p >= wp::kPrograms || (Shift & ~shift::Shift) != 0) {
    return false;
  }
  if (const std::optional<int> digit = digitOfKey(KeyCode)) {
    const int element = wp::base(p) + (on ? wp::ProgOnMinute : wp::ProgOffMinute);
    ctx_.editor.setChannelElement(
        ch, element, Object_NumIn(ctx_, &box, ctx_.project.ChannelParams[ch][element], 0, 0x59, *digit));
    return true;
  }
  ctx_.dialogs.Beep();
  return true;
}

// Enter in an off hour has moved the focus along the table; with both times
// of the program unset it also leaves the program on no day.
void WeekProgramPanel::HourOFF_Enter(int p) {
  const int ch = channel();
  if (!isChannel(ch) || p < 0 || p >= wp::kPrograms) {
    return;
  }
  const ChannelRecord& record = ctx_.project.ChannelParams[ch];
  if (record[wp::base(p) + wp::ProgOnHour] == wp::kUnusedHour &&
      record[wp::base(p) + wp::ProgOffHour] == wp::kUnusedHour) {
    clearWeekProgramDays(p);
  }
}

// What the rows cannot say: the literal tooltips of the time boxes, the
// day boxes' focus mark and the off hour's Enter.
void WeekProgramPanel::finishControls() {
  // Over the master panel the week programs hide what lies beneath them.
  Frame_RealTime_Setup.widget()->setAutoFillBackground(true);
  // Each day's caption stands centred over its box.
  for (const auto& label : Label_DAYS) {
    label->setAlignment(Qt::AlignCenter);
  }
  auto* mark = new DayFocusMark(this);
  for (int p = 0; p < wp::kPrograms; ++p) {
    for (std::size_t k = 0; k < kWeekTimeBoxes.size(); ++k) {
      timeBox(p, k)->setToolTip(QString::fromUtf8(kWeekTimeBoxes[k].tooltip));
    }
    for (const auto& day : days_[static_cast<std::size_t>(p)]) {
      day->installEventFilter(mark);
      markDayFocus(day.widget(), false);
    }
    if (KeyEntryBox* off = timeBox(p, kHourOFF).widget()) {
      connect(off, &KeyEntryBox::keyDown, this, [this, p](int keyCode, int shiftMask) {
        if (keyCode == key::Enter && shiftMask == 0) {
          HourOFF_Enter(p);
        }
      });
    }
  }
}

}  // namespace hvx
