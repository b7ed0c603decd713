// The analogue value channels (48..51): the kind, the disable and second
// enable channels, the measuring range, the two limit pairs in signed tenths,
// the external limit from another net, and the four option bits.

#include "settings/channel/VantrelPanel.h"

#include "model/ChannelFields.h"
#include "model/Encodings.h"
#include "model/FunctionTypes.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "settings/channel/KeyHook.h"
#include "widgets/FocusText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace hvx {
namespace {

using namespace field::Vantrel;

// Reads one bit of the current channel's VantrelFlags element; with no channel in the scope the
// bit counts as clear. Both the enabled and visible rules and the limit captions rest on this.
bool flagSet(const PageScope& s, int bit) {
  return isChannel(s.channel) && (s.project().ChannelParams[s.channel][VantrelFlags] & bit) != 0;
}

// Yields 0 when the scope holds no channel, so externalChannelText then reads the net as 0 and
// shows "---".
int element(const PageScope& s, int e) {
  return isChannel(s.channel) ? s.project().ChannelParams[s.channel][e] : 0;
}

// The external channel as its box shows it: "---" while no net is stored.
QString externalChannelText(const PageScope& s) {
  // The net decides what is shown: while ExtNet is 0 the stored ExtChannel stays in the model but
  // the box shows "---".
  return element(s, ExtNet) == 0 ? QStringLiteral("---") : ChannelText(element(s, ExtChannel), 0, 0);
}

// The captions of the four limit boxes: plain or inverted limits.
int limitCaption(int box, bool inverted) {
  // Even boxes (0 and 2) are the lower limits of their pair and odd boxes (1 and 3) the upper
  // ones. For example, box 3 with the invert bit set takes kTextUpperLimitInverted.
  const bool lower = box % 2 == 0;
  return inverted ? (lower ? kTextLowerLimitInverted : kTextUpperLimitInverted)
                  : (lower ? kTextLowerLimit : kTextUpperLimit);
}

// A box typed freely and checked on Enter (the range and the limits).
RowOf<CustomControl<QLineEdit>> typedBox(const QString& name, int maxLength,
                                         std::function<void(PageScope&, QWidget&)> fill) {
  // A maxLength of 0 leaves the QLineEdit's own limit in place. The minimum range box passes 0,
  // while the maximum and the four limit boxes pass 10. An empty fill is given for both range
  // boxes, whose text comes from showVantrelRange instead.
  return Row::custom<QLineEdit>(
      name,
      [maxLength](PageScope&, QWidget* parent) {
        auto* edit = new QLineEdit(parent);
        if (maxLength > 0) {
          edit->setMaxLength(maxLength);
        }
        return edit;
      },
      std::move(fill));
}

}  // namespace

// Reads the scope at call time, so the channel box follows the net as it is stored after the
// change.
void VantrelPanel::showExternalChannel() {
  if (QLineEdit* box = Txt_Vantrel_Ext_Ch.widget()) {
    const PageScope s = scope();
    box->setText(externalChannelText(s));
  }
}

void VantrelPanel::addRows() {
  Frame_Vantrel = addFamilyFrame("Frame_Vantrel");
  const ControlRef frame = Frame_Vantrel;
  // Builds a predicate for one flag bit, checked again on every build and change by enabledIf and
  // visibleIf.
  auto flag = [](int bit) { return [bit](const PageScope& s) { return flagSet(s, bit); }; };

  table_->add(Row::label(arrayName("Lbl_Vantrel", 0), kTextFunction).in(frame).at(120, 120, 4695, 255));
  struct Kind {
    int code;
    int caption;
    int left;
    int top;
  };
  // The left column starts at 240 and the right at 2460; the width chosen below depends on this,
  // 2160 on the left and 2355 on the right.
  static constexpr std::array<Kind, 4> kinds = {{
      {Vantrel_GeneralSensor, kTextGeneralSensor, 240, 390},
      {Vantrel_LuxMeter, kTextLightMeter, 2460, 390},
      {Vantrel_WindMeter, kTextWindMeter, 240, 690},
      {Vantrel_TempMeter, kTextTemperature, 2460, 690},
  }};
  for (const Kind& k : kinds) {
    const int code = k.code;
    // The option's slot is its type code minus Vantrel_GeneralSensor, so each of the four codes
    // must land in 0..3. The click handler edits the channel only when the code differs from the
    // stored kind.
    Opt_Vantrel[static_cast<std::size_t>(code - Vantrel_GeneralSensor)] =
        table_->add(Row::option(arrayName("Opt_Vantrel", code), k.caption, channelElement(field::FuncType),
                                QStringLiteral("Opt_Vantrel"), code)
                        .in(frame)
                        .at(k.left, k.top, k.left == 240 ? 2160 : 2355, 300)
                        .tagged(QString(), 200 + code)
                        .onUserValue([this, code](PageScope&, int) { Opt_Vantrel_Click(code); }));
  }

  table_->add(
      Row::label(arrayName("Lbl_Vantrel", 2), kTextDisableChannel).in(frame).at(120, 1080, 1560, 255));
  Txt_Vantrel_0 = table_->add(Row::channelRef(arrayName("Txt_Vantrel", 0), DisableChannel, true)
                                  .in(frame)
                                  .at(1740, 1050, 660, 315)
                                  .tagged(QStringLiteral("DisableChannel"), 810));
  Chk_VantrelOutCtrl = table_->add(Row::check(QStringLiteral("Chk_VantrelOutCtrl"), kTextControlOutput,
                                              channelElement(VantrelFlags), ControlOutput)
                                       .in(frame)
                                       .at(2460, 1050, 2355, 315)
                                       .tagged(QString(), 811));

  // The range, left; the external limit, right.
  table_->add(
      Row::label(arrayName("Lbl_Vantrel", 1), kTextMeasuringRange).in(frame).at(120, 1470, 2280, 255));
  table_->add(
      Row::label(arrayName("Lbl_Vantrel", 5), kTextExternalSource).in(frame).at(2460, 1470, 2355, 255));
  table_->add(Row::label(arrayName("Lbl_Vantrel", 3), kTextMinimum).in(frame).at(120, 1800, 1080, 255));
  // This box has no length limit of its own. Leaving it checks the entry only when its text
  // differs from the stored minimum, as typedBoxLeft decides.
  Txt_Vantrel_Range[0] = table_->add(typedBox(arrayName("Txt_Vantrel", 1), 0, {})
                                         .in(frame)
                                         .at(1260, 1770, 1080, 315)
                                         .tagged(QStringLiteral("RangeMin"), 812)
                                         .leave([this](PageScope&, QWidget&) { Txt_Vantrel_LostFocus(1); }));
  CHk_ExternLim = table_->add(Row::check(QStringLiteral("CHk_ExternLim"), kTextExternalLimit,
                                         channelElement(VantrelFlags), ExternalLimit)
                                  .in(frame)
                                  .at(2460, 1770, 2355, 315)
                                  .tagged(QString(), 814));
  table_->add(Row::label(arrayName("Lbl_Vantrel", 4), kTextMaximum).in(frame).at(120, 2130, 1080, 255));
  Txt_Vantrel_Range[1] = table_->add(typedBox(arrayName("Txt_Vantrel", 2), 10, {})
                                         .in(frame)
                                         .at(1260, 2100, 1080, 315)
                                         .tagged(QStringLiteral("RangeMax"), 813)
                                         .leave([this](PageScope&, QWidget&) { Txt_Vantrel_LostFocus(2); }));
  table_->add(Row::label(arrayName("Lbl_Vantrel", 6), kTextNetChannel).in(frame).at(2460, 2130, 1215, 255));
  // The external boxes follow the external-limit bit on every build and
  // every change; their stored values stay as they are.
  Txt_Vantrel_Ext_Net = table_->add(
      Row::number(QStringLiteral("Txt_Vantrel_Ext_Net"), channelElement(ExtNet), 0, 32, QStringLiteral("00"))
          .in(frame)
          .at(3735, 2100, 405, 315)
          .tagged(QString(), 815)
          .enabledIf(flag(ExternalLimit))
          .onChanged([this](PageScope&, int, int) { showExternalChannel(); })
          .keys([this](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
            return Txt_Vantrel_Ext_Net_KeyDown(box, keyCode, shift);
          })
          .shows([](const PageScope& s) {
            const int value = element(s, ExtNet);
            return value == 0 ? QStringLiteral("---")
                              : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
          }));
  Txt_Vantrel_Ext_Ch = table_->add(Row::channelRef(QStringLiteral("Txt_Vantrel_Ext_Ch"), ExtChannel, false)
                                       .in(frame)
                                       .at(4200, 2100, 600, 315)
                                       .tagged(QString(), 816)
                                       .enabledIf(flag(ExternalLimit))
                                       .shows(externalChannelText));

  // Limit pair 1, the invert box and the second pair in its own frame.
  auto limitRows = [this](const ControlRef& parent, int box, int left, int top, int boxLeft) {
    const auto b = static_cast<std::size_t>(box);
    Lbl_Limit[b] = table_->add(Row::label(arrayName("Lbl_Vantrel", 13 + box), limitCaption(box, false))
                                   .in(parent)
                                   .at(left, top + 30, boxLeft - left - 60, 255)
                                   .withCaption([box](const PageScope& s) {
                                     return s.text(limitCaption(box, flagSet(s, Invert)));
                                   }));
    Txt_Setpoint[b] = table_->add(
        typedBox(arrayName("Txt_Setpoint", box), 10,
                 [box](PageScope& s, QWidget& w) {
                   // The widget is the QLineEdit made by typedBox's factory. Resetting the palette
                   // on each fill clears the red left by a refused entry.
                   auto& edit = static_cast<QLineEdit&>(w);
                   edit.setPalette(QPalette());
                   edit.setText(Byte3toStr(s.project(), s.channel, 14 + 3 * box));
                 })
            .in(parent)
            .at(boxLeft, top, 1140, 315)
            .tagged(QStringLiteral("Lim%1%2").arg(box < 2 ? 1 : 2).arg(box % 2 == 0 ? "Low" : "High"),
                    box < 2 ? 817 : 820)
            .leave([this, box](PageScope&, QWidget&) { Txt_Setpoint_LostFocus(box); }));
  };
  limitRows(frame, 0, 120, 2520, 3180);
  limitRows(frame, 1, 120, 2850, 3180);
  // Toggling invert only recaptions the four labels; the stored limit values are left as they are.
  Chk_ExchLim = table_->add(
      Row::check(QStringLiteral("Chk_ExchLim"), kTextInvertLimits, channelElement(VantrelFlags), Invert)
          .in(frame)
          .at(120, 3210, 4695, 315)
          .tagged(QString(), 818)
          .onChanged([this](PageScope&, int, int) { setVantrelLimitCaptions(); }));
  Chk_Vantrel_Lim2 = table_->add(Row::check(QStringLiteral("Chk_Vantrel_Lim2"), kTextSecondLimitPair,
                                            channelElement(VantrelFlags), SecondLimits)
                                     .in(frame)
                                     .at(120, 3540, 4695, 315)
                                     .tagged(QString(), 819));
  // Only shown while the SecondLimits bit is set. Boxes 2 and 3 and the second enable channel are
  // placed inside it, with positions relative to the frame.
  Frame_Vantrel_4 = table_->add(Row::frame(QStringLiteral("Frame_Vantrel_4"))
                                    .in(frame)
                                    .at(60, 3900, 4815, 1170)
                                    .visibleIf(flag(SecondLimits)));
  const ControlRef pair2 = Frame_Vantrel_4;
  limitRows(pair2, 2, 60, 120, 3120);
  limitRows(pair2, 3, 60, 450, 3120);
  table_->add(
      Row::label(arrayName("Lbl_Vantrel", 7), kTextEnabledByChannel).in(pair2).at(60, 810, 3000, 255));
  Txt_Vantrel_3 = table_->add(Row::channelRef(arrayName("Txt_Vantrel", 3), Enable2Channel, true)
                                  .in(pair2)
                                  .at(3120, 780, 660, 315)
                                  .tagged(QStringLiteral("Enable2channel"), 821));

  // The Enter chain. The range and limit boxes move on themselves once an
  // entry is accepted; their rows here lead past them when they are disabled
  // (the lux meter's range) or hidden (the second pair).
  const ControlRef beskriv = header().Txt_Beskriv[0];
  // Each call gives a fresh predicate for one bit, the same test as flag above.
  auto when = [](int bit) { return [bit](const PageScope& s) { return flagSet(s, bit); }; };
  for (const auto& option : Opt_Vantrel) {
    table_->addEnter(option, Txt_Vantrel_0);
  }
  table_->addEnter(Txt_Vantrel_0, Chk_VantrelOutCtrl);
  table_->addEnter(Chk_VantrelOutCtrl, Txt_Vantrel_Range[0]);
  table_->addEnter(Txt_Vantrel_Range[0], Txt_Vantrel_Range[1]);
  table_->addEnter(Txt_Vantrel_Range[1], CHk_ExternLim);
  // While ExternalLimit is set, Enter leads into the net box; otherwise the next row leads
  // straight to the first limit, past the disabled external boxes.
  table_->addEnter(CHk_ExternLim, Txt_Vantrel_Ext_Net, when(ExternalLimit));
  table_->addEnter(CHk_ExternLim, Txt_Setpoint[0]);
  table_->addEnter(Txt_Vantrel_Ext_Net, Txt_Vantrel_Ext_Ch);
  table_->addEnter(Txt_Vantrel_Ext_Ch, Txt_Setpoint[0]);
  table_->addEnter(Txt_Setpoint[0], Txt_Setpoint[1]);
  table_->addEnter(Txt_Setpoint[1], Chk_ExchLim);
  table_->addEnter(Chk_ExchLim, Chk_Vantrel_Lim2);
  // With the second pair hidden, Enter goes on from this box to the description line instead of
  // box 2.
  table_->addEnter(Chk_Vantrel_Lim2, Txt_Setpoint[2], when(SecondLimits));
  table_->addEnter(Chk_Vantrel_Lim2, beskriv);
  table_->addEnter(Txt_Setpoint[2], Txt_Setpoint[3]);
  // This pair of rows follows the same pattern: the second pair's enable channel while
  // SecondLimits is set, the description line otherwise.
  table_->addEnter(Txt_Setpoint[3], Txt_Vantrel_3, when(SecondLimits));
  table_->addEnter(Txt_Setpoint[3], beskriv);
  table_->addEnter(Txt_Vantrel_3, beskriv);
}

// Tooltips, and the range and limit boxes' Enter, which checks the entry
// before the table's Enter row moves on.
void VantrelPanel::finishControls() {
  // The range and limit tooltips show the allowed magnitude; the checks themselves use kRangeLimit
  // in the handlers.
  const std::array<std::pair<ControlRef, const char*>, 10> tooltips = {{
      {Txt_Vantrel_0, "A1..Z8 (-)"},
      {Txt_Vantrel_Range[0], "+ -0..100.000"},
      {Txt_Vantrel_Range[1], "+ -0..100.000"},
      {Txt_Vantrel_3, "A1..Z8 (-)"},
      {Txt_Setpoint[0], "+ -0..100.000"},
      {Txt_Setpoint[1], "+ -0..100.000"},
      {Txt_Setpoint[2], "+ -0..100.000"},
      {Txt_Setpoint[3], "+ -0..100.000"},
      {Txt_Vantrel_Ext_Net, "1..32"},
      {Txt_Vantrel_Ext_Ch, "A1..P8"},
  }};
  for (const auto& [control, tip] : tooltips) {
    if (QWidget* w = control.widget()) {
      w->setToolTip(QString::fromUtf8(tip));
    }
  }
  // Accepts Enter with no modifier other than the keypad's, so for example Shift+Enter is not
  // taken by these hooks.
  auto enterOnly = [](QKeyEvent& event) {
    return isEnterKey(event) && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  };
  // Indices 1 and 2 match rangeBox(Index) and Txt_Vantrel_LostFocus. Txt_Vantrel_Enter always
  // returns true, so every plain Enter here ends in the check, which moves the focus only when the
  // bound is accepted.
  for (int i : {1, 2}) {
    KeyHook::install(this, rangeBox(i).widget(), [this, i, enterOnly](QKeyEvent& event) {
      return enterOnly(event) && Txt_Vantrel_Enter(i);
    });
  }
  // Limit boxes are indexed 0..3, the same as Txt_Setpoint and limitCaption.
  for (int i = 0; i < 4; ++i) {
    KeyHook::install(
        this, Txt_Setpoint[static_cast<std::size_t>(i)].widget(),
        [this, i, enterOnly](QKeyEvent& event) { return enterOnly(event) && Txt_Setpoint_Enter(i); });
  }
}

// ---------------------------------------------------------------------------
// Panel routine
// ---------------------------------------------------------------------------

void VantrelPanel::Update_Vantrel(int /*m*/) {
  // The table showed the kind, the channels, the limits and the flags (with
  // the second pair's frame and the enabled state of the external boxes).
  showVantrelRange();
  // showVantrelRange runs before the frame is shown, so the lux meter's fixed range is already in
  // its boxes.
  showFrame(Frame_Vantrel);
}

void VantrelPanel::build(int code) {
  // The Cmd_Links button of the header is disabled whenever this panel is built.
  setEnabled(header().Cmd_Links, false);
  Update_Vantrel(code);
}

// A code equal to Vantrel_GeneralSensor gives Opt_Vantrel[0]. Any code outside the four kinds
// gives an empty ControlRef.
ControlRef VantrelPanel::focusTarget(int code) const {
  const int kind = code - Vantrel_GeneralSensor;
  return kind >= 0 && kind < static_cast<int>(Opt_Vantrel.size())
             ? ControlRef(Opt_Vantrel[static_cast<std::size_t>(kind)])
             : ControlRef();
}

}  // namespace hvx
