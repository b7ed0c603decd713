// The week-program panel of a real-time channel (6) and of a master (7):
// four program rows, each an on time, an off time and eight day boxes.

#include "settings/channel/WeekProgramPanel.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/Twips.h"
#include "settings/channel/WeekPrograms.h"
#include "widgets/EntryValidators.h"
#include "widgets/FocusText.h"

#include <QAbstractButton>
#include <QLabel>

namespace hvx {
namespace {

namespace wp = field::WeekProgram;

// Rows of the panel (twips): two caption lines, then the programs.
constexpr int kCaptionTop = 90;
constexpr int kUnitTop = 345;
constexpr int kProgramTop = 600;
constexpr int kProgramStep = 360;
constexpr int kBoxWidth = 510;
constexpr int kPairStep = 1140;  // from the on time's columns to the off time's
constexpr int kDaysLeft = 2370;
constexpr int kDayStep = 315;

QString timeBoxName(const WeekTimeBox& b, int p) { return arrayName(b.name, p); }
QString dayBoxName(int p, int i) { return arrayName(kDayArrays[static_cast<std::size_t>(p)], i); }

int element(const PageScope& s, int e) {
  return isChannel(s.channel) ? s.project().ChannelParams[s.channel][e] : 0;
}

// A time box shows its byte as two hex digits, "--" while its hour is unset.
QString weekTimeText(const ChannelRecord& record, int p, const WeekTimeBox& b) {
  const int hour = record[wp::base(p) + (b.on ? wp::ProgOnHour : wp::ProgOffHour)];
  return hour == wp::kUnusedHour ? QStringLiteral("--") : HexByte(record[wp::base(p) + b.offset]);
}

bool hourSet(const PageScope& s, int p, bool on) {
  return element(s, wp::base(p) + (on ? wp::ProgOnHour : wp::ProgOffHour)) != wp::kUnusedHour;
}

}  // namespace

void WeekProgramPanel::addRows() {
  // Placed by the caller: at the top of a real-time page, over the lower
  // half of the master panel when the master shows its week programs.
  Frame_RealTime_Setup = addFamilyFrame("Frame_RealTime_Setup", FrameHeight::WeekPrograms);
  const ControlRef kFrame = Frame_RealTime_Setup;

  // Captions. The two column captions belong to Update_Realtime and the
  // master's flip-flop box: a fill keeps what they show.
  auto keptCaption = [](const Control<QLabel>& caption) {
    return [&caption](const PageScope&) {
      const QLabel* label = caption.widget();
      return label != nullptr ? label->text() : QString();
    };
  };
  Label_On_0 = table_->add(Row::label(QStringLiteral("Label_On_0"), -1)
                               .in(kFrame)
                               .at(120, kCaptionTop, kPairStep - 30, 255)
                               .withCaption(keptCaption(Label_On_0)));
  Label_off_0 = table_->add(Row::label(QStringLiteral("Label_off_0"), -1)
                                .in(kFrame)
                                .at(120 + kPairStep, kCaptionTop, kPairStep - 30, 255)
                                .withCaption(keptCaption(Label_off_0)));
  L_ugedag_0 = table_->add(Row::label(arrayName("L_ugedag", 0), kTextDays)
                               .in(kFrame)
                               .at(kDaysLeft, kCaptionTop, kDayBoxes * kDayStep, 255));
  for (int i = 0; i < 2; ++i) {
    L_Time[static_cast<std::size_t>(i)] = table_->add(Row::label(arrayName("L_Time", i), kTextHour)
                                                          .in(kFrame)
                                                          .at(120 + kPairStep * i, kUnitTop, kBoxWidth, 255));
    L_Minut[static_cast<std::size_t>(i)] = table_->add(Row::label(arrayName("L_Minut", i), kTextMinute)
                                                           .in(kFrame)
                                                           .at(660 + kPairStep * i, kUnitTop, kBoxWidth, 255));
  }
  for (int i = 0; i < kDayBoxes; ++i) {
    Label_DAYS[static_cast<std::size_t>(i)] = table_->add(Row::label(arrayName("Label_DAYS", i), i < 7 ? 45 + i : 64)
                                                              .in(kFrame)
                                                              .at(kDaysLeft + kDayStep * i, kUnitTop, kDayStep, 255));
  }

  for (int p = 0; p < wp::kPrograms; ++p) {
    const int top = kProgramTop + kProgramStep * p;
    auto& times = times_[static_cast<std::size_t>(p)];
    auto& days = days_[static_cast<std::size_t>(p)];
    for (std::size_t k = 0; k < kWeekTimeBoxes.size(); ++k) {
      const WeekTimeBox& b = kWeekTimeBoxes[k];
      auto row = Row::keyBox(
          timeBoxName(b, p),
          [p, b](const PageScope& s) {
            return isChannel(s.channel) ? weekTimeText(s.project().ChannelParams[s.channel], p, b)
                                        : QString();
          },
          [this, p, b](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
            return b.hour ? weekHourKeyDown(b.on, p, box, keyCode, shift)
                          : weekMinuteKeyDown(b.on, p, box, keyCode, shift);
          });
      row.in(kFrame).at(b.left, top, kBoxWidth, 315);
      row.tagged(QString::fromUtf8(kWeekVariants[0].tags[k]), kWeekVariants[0].helps[k]);
      if (!b.hour) {
        // A minute is typed only while its hour is set.
        row.enabledIf([p, on = b.on](const PageScope& s) { return hourSet(s, p, on); });
      }
      times[k] = table_->add(std::move(row));
    }
    for (int i = 0; i < kDayBoxes; ++i) {
      days[static_cast<std::size_t>(i)] = table_->add(
          Row::check(dayBoxName(p, i), -1, channelElement(wp::base(p) + wp::ProgDays), wp::dayBit(i))
              .in(kFrame)
              .at(kDaysLeft + kDayStep * i, top, kDayStep, 315)
              .tagged(i < 7 ? QStringLiteral("Days") : QStringLiteral("Holiday"), i < 7 ? 1414 : 1415)
              // The days of a program with neither time set are off.
              .enabledIf([p](const PageScope& s) { return hourSet(s, p, true) || hourSet(s, p, false); }));
    }
  }
}

void WeekProgramPanel::addEnterRows() {
  for (int p = 0; p < wp::kPrograms; ++p) {
    const auto& times = times_[static_cast<std::size_t>(p)];
    const auto& days = days_[static_cast<std::size_t>(p)];
    const ControlRef next =
        p + 1 < wp::kPrograms ? ControlRef(timeBox(p + 1, kHourOn)) : ControlRef(header().Txt_Beskriv[0]);
    for (std::size_t i = 0; i < days.size(); ++i) {
      table_->addEnter(days[i], i + 1 < days.size() ? ControlRef(days[i + 1]) : next);
    }
    // Enter runs through the row: on hour, on minute, off hour, off minute,
    // the days, the next program. A time not set skips its minute; an off
    // hour with neither time set skips the days.
    auto set = [p](bool on) { return [p, on](const PageScope& s) { return hourSet(s, p, on); }; };
    table_->addEnter(times[kHourOn], times[kMinutOn], set(true));
    table_->addEnter(times[kHourOn], times[kHourOFF]);
    table_->addEnter(times[kMinutOn], times[kHourOFF]);
    table_->addEnter(times[kHourOFF], times[kMinutOFF], set(false));
    table_->addEnter(times[kHourOFF], days[0], set(true));
    table_->addEnter(times[kHourOFF], next);
    table_->addEnter(times[kMinutOFF], days[0]);
  }
}

// Fills the week programs of the page's channel. N names the variant:
// 0 a real-time channel, 1 a master, 2 a flip-flop master; any other N keeps
// the captions, Tags and help numbers the boxes have. Nothing is stored.
void WeekProgramPanel::Update_Realtime(int Norm0_Master1) {
  if (Norm0_Master1 >= 0 && Norm0_Master1 < static_cast<int>(kWeekVariants.size())) {
    const WeekVariant& v = kWeekVariants[static_cast<std::size_t>(Norm0_Master1)];
    Label_On_0->setText(ctx_.program.text(v.onCaption));
    Label_off_0->setText(ctx_.program.text(v.offCaption));
    for (const auto& times : times_) {
      for (std::size_t k = 0; k < times.size(); ++k) {
        setControlTag(times[k].widget(), QString::fromUtf8(v.tags[k]));
        setHelpContextId(times[k].widget(), v.helps[k]);
      }
    }
  }
  for (std::size_t i = 0; i < 2; ++i) {
    L_Time[i]->setText(ctx_.program.text(kTextHour));
    L_Minut[i]->setText(ctx_.program.text(kTextMinute));
  }
  L_ugedag_0->setText(ctx_.program.text(kTextDays));
  for (int i = 0; i < kDayBoxes; ++i) {
    Label_DAYS[static_cast<std::size_t>(i)]->setText(
        ctx_.program.text(i < 7 ? kTextMondayShort + i : kTextHolidayShort));
  }
  for (int p = 0; p < wp::kPrograms; ++p) {
    showWeekProgram(p);
  }
}

// One program row as the record holds it: times, minutes enabled with their
// hour, days ticked by their bits and enabled while a time is set, and no
// focus mark left on a day box.
void WeekProgramPanel::showWeekProgram(int p) {
  const int ch = channel();
  if (!isChannel(ch) || p < 0 || p >= wp::kPrograms) {
    return;
  }
  const ChannelRecord& record = ctx_.project.ChannelParams[ch];
  const int b = wp::base(p);
  for (std::size_t k = 0; k < kWeekTimeBoxes.size(); ++k) {
    const WeekTimeBox& box = kWeekTimeBoxes[k];
    setText(timeBox(p, k), weekTimeText(record, p, box));
    if (!box.hour) {
      setEnabled(timeBox(p, k), record[b + (box.on ? wp::ProgOnHour : wp::ProgOffHour)] != wp::kUnusedHour);
    }
  }
  const bool anyTime =
      record[b + wp::ProgOnHour] != wp::kUnusedHour || record[b + wp::ProgOffHour] != wp::kUnusedHour;
  for (int i = 0; i < kDayBoxes; ++i) {
    if (QCheckBox* day = days_[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)].widget()) {
      const QSignalBlocker blocker(day);
      day->setChecked((record[b + wp::ProgDays] & wp::dayBit(i)) != 0);
      day->setEnabled(anyTime);
      markDayFocus(day, false);
    }
  }
}

// Both times of program p unset: the program runs on no day.
void WeekProgramPanel::clearWeekProgramDays(int p) {
  const int ch = channel();
  if (!isChannel(ch) || p < 0 || p >= wp::kPrograms) {
    return;
  }
  ctx_.editor.setChannelElement(ch, wp::base(p) + wp::ProgDays, 0);
  for (const auto& box : days_[static_cast<std::size_t>(p)]) {
    if (QCheckBox* day = box.widget()) {
      const QSignalBlocker blocker(day);
      day->setChecked(false);
      day->setEnabled(false);
    }
  }
}

void WeekProgramPanel::build(int /*code*/) {
  Update_Realtime(0);
  if (QWidget* frame = Frame_RealTime_Setup.widget()) {
    frame->setGeometry(frame->x(), twips(kWeekFrameTop), frame->width(), twips(kWeekFrameHeight));
    frame->setVisible(true);
    frame->raise();
  }
}

ControlRef WeekProgramPanel::focusTarget(int /*code*/) const { return timeBox(0, kHourOn); }

}  // namespace hvx
