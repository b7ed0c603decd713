// The timer, motion, week-program and master options of the channel page,
// on real windows.

#include "ChannelPageFixture.h"
#include "LayoutCheck.h"

#include "model/TimerDurations.h"
#include "settings/FocusText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>

namespace hvx::test {
namespace {

namespace wp = field::WeekProgram;

class TimerPanelTest : public ChannelPageTest {
 protected:
  bool shown(const QString& name) {
    QWidget* w = control(name);
    return w != nullptr && w->isVisibleTo(options.get());
  }
  bool enabled(const QString& name) {
    QWidget* w = control(name);
    return w != nullptr && w->isEnabled();
  }
  bool checked(const QString& name) {
    auto* b = get<QAbstractButton>(name);
    return b != nullptr && b->isChecked();
  }
  QString caption(const QString& name) {
    if (auto* label = get<QLabel>(name)) {
      return label->text();
    }
    auto* b = get<QAbstractButton>(name);
    return b != nullptr ? b->text() : QStringLiteral("<none>");
  }
  void putSeconds(int ch, HmsGroup g, int seconds) {
    project.ChannelParams[ch][g.count] = seconds % 256;
    project.ChannelParams[ch][g.count + 1] = seconds / 256 % 256;
    project.ChannelParams[ch][g.count + 2] = seconds / 65536;
  }
  int seconds(int ch, HmsGroup g) { return groupSeconds(project.ChannelParams[ch], g); }
  // Every week-program hour of channel ch unset, as a new real-time channel has them.
  void clearWeekPrograms(int ch) {
    for (int p = 0; p < wp::kPrograms; ++p) {
      project.ChannelParams[ch][wp::base(p) + wp::ProgDays] = 0;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOnHour] = wp::kUnusedHour;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOnMinute] = 0;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOffHour] = wp::kUnusedHour;
      project.ChannelParams[ch][wp::base(p) + wp::ProgOffMinute] = 0;
    }
  }
};

// --- Layout ----------------------------------------------------------------------------

TEST_F(TimerPanelTest, PanelsFitInEveryLanguage) {
  project.ChannelParams[RealTime][wp::base(0) + wp::ProgOnHour] = 0x08;
  project.ChannelParams[RealTime][wp::base(0) + wp::ProgDays] = 0x81;
  project.ChannelParams[Master][field::Master::UseRealtime] = 1;
  project.ChannelParams[Motion][field::Motion::UseForAlarm] = 1;
  for (int code : {Timer_NoPulse, Timer_Impulser, Timer_Pulse, RealTime, Motion}) {
    expectPageLayoutFits(*options, program, QString(), [&] { project.CurChannel = static_cast<uint8_t>(code); },
                         QStringLiteral("channel_%1").arg(code));
  }
  // The master's week programs over its panel: the frame and its rows fit.
  const QString shots = QStringLiteral(HVX_BINARY_DIR "/screenshots/");
  for (const QString& language : kShippedLanguages) {
    ASSERT_TRUE(loadShippedTexts(program, language));
    build(Master);
    get<QAbstractButton>(QStringLiteral("Cmd_viewRt"))->click();
    QWidget* frame = control(QStringLiteral("Frame_RealTime_Setup"));
    ASSERT_TRUE(frame->isVisibleTo(options.get())) << language.toStdString();
    QWidget* master = control(QStringLiteral("Frame_MasterFunction"));
    EXPECT_TRUE(master->geometry().contains(frame->geometry())) << language.toStdString();
    for (QObject* o : frame->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && !w->isHidden()) {
        EXPECT_TRUE(frame->rect().contains(w->geometry())) << w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) {
          EXPECT_GE(label->width(), label->sizeHint().width())
              << language.toStdString() << ": " << label->objectName().toStdString() << " is cut";
        }
      }
    }
    options->grab().save(shots + QStringLiteral("channel_7_week_programs_") + language + QStringLiteral(".png"));
  }
}

}  // namespace
}  // namespace hvx::test
