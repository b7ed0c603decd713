/*
 * Builds two controller settings pages, the communication page and the SMS page, each as rows of a
 * binding table bound to bytes or texts of the project's general settings. Each constructor adds
 * its captions, boxes, lists and frames with their places, tags, help numbers and enable or
 * visibility rules, and hands the Enter order to addEnterRules. It then calls create, and only
 * after that attaches Enter handlers and tooltips to the widgets. build repairs the project's
 * values first and then fills the table. Edits that touch reservations go through editReservations
 * or editControllerSettings; the page mirrors the returned beep and selection in its widgets while
 * their signals are blocked.
 */
#include "settings/controller/CommPages.h"

#include "model/ControllerSettings.h"
#include "model/EntrySteps.h"
#include "model/GeneralSettings.h"
#include "model/Reservations.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "widgets/EntryValidators.h"
#include "widgets/FocusSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <array>
#include <utility>

namespace hvx {
namespace {

// Lbl_Comm(0..14).
constexpr std::array<int, 15> kCommLabels = {
    kTextDeviceNo,        kTextSlaveCount,     kTextRs485Baud,          kTextCom2Function,
    kTextCom2Baud,        kTextTurnaroundTime, kTextSubstationCount,    kTextMs,
    kTextMaxResponseTime, kTextSecondsColumn,  kTextRadioChannelGroups, kTextInterval,
    kTextSecondsColumn,   kTextInterval,       kTextSecondsColumn};
// Lbl_Phones(0..6).
constexpr std::array<int, 7> kPhoneLabels = {
    kTextCallOutNumbers,    kTextDialInNumbers,   kTextDialInPassword, kTextDialOutMethod,
    kTextSmsIdentification, kTextSmsResponseTime, kTextSeconds};

// Literal captions of the seven radio group boxes, taken by the same index i as kGroupBits in the
// constructor's loop.
constexpr const char* kGroupCaptions[] = {"C--D", "E--F", "G--H", "I--J", "K--L", "M--N", "O--P"};

// The value of each item is its index, so the byte stores 0..6 rather than the rate; for example "
// 9600 Baud" is value 2.
std::vector<ListItem> baudItems(const PageScope&) {
  // The leading blanks line the rates up at their right end.
  static const char* const kRates[] = {"   2400 Baud", "   4800 Baud", "   9600 Baud", " 19200 Baud",
                                       " 38400 Baud",  " 57600 Baud",  "115200 Baud"};
  std::vector<ListItem> items;
  for (int i = 0; i < 7; ++i) {
    // The -1 text id leaves the item to its literal text.
    items.push_back(ListItem{-1, QString::fromLatin1(kRates[i]), i});
  }
  return items;
}

// Raw byte of the general settings. It has no channel check, since these are controller-wide.
int byteOf(const PageScope& s, int byte) { return s.project().GeneralSettings[byte]; }

// Master status is read from the device number byte, so the master box, the number box and the
// slave count all follow that one byte.
bool isMaster(const PageScope& s) {
  return gs::isRs485Master(static_cast<uint8_t>(byteOf(s, gs::DeviceNumber)));
}

// Only the pointer is captured; the callers pass string literals, which outlive the lambda.
std::function<QString(const PageScope&)> literal(const char* caption) {
  return [caption](const PageScope&) { return QString::fromLatin1(caption); };
}

// A label row at (left, top), `width` wide, inside frame `in` (empty: on
// the page itself).
RowOf<QLabel> labelAt(const QString& name, int caption, int left, int top, int width, const ControlRef& in) {
  auto row = Row::label(name, caption);
  row.at(left, top, width, 255);
  // A null reference leaves the label on the page itself rather than in a frame.
  if (!in.isNull()) {
    row.in(in);
  }
  return row;
}

QString phoneBox(int i) { return QStringLiteral("Txt_PhoneNo_%1").arg(i); }

}  // namespace

// ---------------------------------------------------------------------------
// Communication
// ---------------------------------------------------------------------------

ComSetupPage::ComSetupPage(AppContext& ctx, QWidget* frame) : ControllerPage(ctx, frame) {
  BindingTable& t = table();
  // Names the label Lbl_Comm(i) and captions it with kCommLabels[i], so i must stay within 0..14.
  auto label = [&](int i, int left, int top, int width, const ControlRef& in = {}) {
    t.add(labelAt(element("Lbl_Comm", i), kCommLabels[static_cast<std::size_t>(i)], left, top, width, in));
  };

  // RS-485 port.
  Ckk_484Master = t.add(Row::check(QStringLiteral("Ckk_484Master"), kTextRs485Master,
                   ByteStore{[](const Project& p, int) {
                               // The tick is derived from the device number. The store's write
                               // does nothing, so a click changes the project only through
                               // onUserValue.
                               return gs::isRs485Master(p.GeneralSettings[gs::DeviceNumber]) ? 1 : 0;
                             },
                             [](ProjectEditor&, int, int) {}})
            .at(120, 240, 4680, 255)
            .tagged(QStringLiteral("Rs485Master"), 331)
            .onUserValue([this](PageScope& s, int ticked) {
              // Every click counts as an edit.
              s.editor().markModified();
              // setRs485Master can change the device number and the second port's function, which
              // is why both boxes are refreshed below.
              const ReservationResult result = s.editor().editControllerSettings(
                  [&](Project& p) { return setRs485Master(p, ticked != 0); });
              if (result.beep) {
                beep();
              }
              // The number box is rewritten by hand because the table is not refilled after this
              // edit.
              if (KeyEntryBox* number = T_DeviceNo.widget()) {
                number->setText(deviceNumberText(s.project().GeneralSettings[gs::DeviceNumber]));
              }
              showCom2Choice(result.selection);
            }));
  label(0, 120, 630, 2100);
  {
    auto row =
        Row::number(QStringLiteral("T_DeviceNo"), generalByte(gs::DeviceNumber), 1, 32, QStringLiteral("00"));
    // Shows the number through deviceNumberText rather than through the plain "00" mask.
    row.shows([](const PageScope& s) {
      return deviceNumberText(s.project().GeneralSettings[gs::DeviceNumber]);
    });
    // A master's number is not typed. On leave, a 0 is repaired to 1 with a beep.
    row.at(2280, 600, 600, 285)
        .tagged(QStringLiteral("DeviceNo"), 330)
        .enabledIf([](const PageScope& s) { return !isMaster(s); })
        .onChanged([this](PageScope& s, int before, int) { deviceNumberChanged(s, before); })
        .leave([this](PageScope&, QWidget&) { repairIfZero(T_DeviceNo, gs::DeviceNumber, true); });
    T_DeviceNo = t.add(std::move(row));
  }
  label(1, 120, 990, 2100);
  // The slave count, 1..31, is editable only on a master. A 0 is repaired silently on leave.
  T_RM_noSlaves = t.add(
      Row::number(QStringLiteral("T_RM_noSlaves"), generalByte(gs::Rs485Slaves), 1, 31, QStringLiteral("00"))
          .at(2280, 960, 600, 285)
          .tagged(QStringLiteral("Rs485Slaves"), 332)
          .enabledIf(isMaster)
          .leave([this](PageScope&, QWidget&) { repairIfZero(T_RM_noSlaves, gs::Rs485Slaves, false); }));
  label(2, 120, 1350, 2100);
  // Kept only for the Enter order below.
  const auto Combo_Baud485 = t.add(Row::list(QStringLiteral("Combo_Baud485"), generalByte(gs::Rs485Baud), baudItems)
            .at(2280, 1320, 1800, 315)
            .tagged(QStringLiteral("Rs485Baud"), 333));
  const auto Check1 = t.add(Row::check(QStringLiteral("Check1"), kTextKeepAlive, generalByte(gs::Check1On))
            .at(120, 1770, 4680, 255)
            .tagged(QStringLiteral("KeepAlive"), 334));
  label(13, 360, 2130, 1860);
  // The keep-alive interval, 1..100, is enabled only while the keep-alive box is ticked.
  Text1 = t.add(Row::number(QStringLiteral("Text1"), generalByte(gs::Text1Value), 1, 100, QStringLiteral("000"))
            .at(2280, 2100, 600, 285)
            .tagged(QStringLiteral("KeepAliveInterval"), 335)
            .enabledIf([](const PageScope& s) { return byteOf(s, gs::Check1On) != 0; }));
  label(14, 2940, 2130, 1200);

  // Second port.
  label(3, 120, 2550, 1800);
  Combo_Com2Function = t.add(Row::list(QStringLiteral("Combo_Com2Function"), generalByte(gs::Com2Function),
                  [](const PageScope&) {
                    return std::vector<ListItem>{{kTextModbusRtu, {}, 0},
                                                 {kTextCom2RadioCentral, {}, 1},
                                                 {kTextCom2RadioSubstation, {}, 2}};
                  })
            .at(1980, 2520, 2835, 315)
            .tagged(QStringLiteral("Com2Function"), 336)
            .onUserValue([this](PageScope& s, int k) {
              // chooseCom2Function may ask for confirmation; the callback answers true only when
              // the message box returns Ok.
              const ReservationResult result = s.editor().editReservations([&](Project& p) {
                return chooseCom2Function(p, k, [this] {
                  return ctx_.dialogs.MsgBox(text(kTextSubstationQuestion), msg::OkCancel) == msg::Ok;
                });
              });
              if (result.beep) {
                beep();
              }
              // The list is set to the selection the edit settled on, which need not be the
              // clicked index k.
              showCom2Choice(result.selection);
            }));
  label(4, 120, 2970, 2100);
  const auto Combo_BaudCom2 = t.add(Row::list(QStringLiteral("Combo_BaudCom2"), generalByte(gs::Com2Baud), baudItems)
            .at(2280, 2940, 1800, 315)
            .tagged(QStringLiteral("Com2Baud"), 337));

  // Radio modem central.
  // The radio frames sit inside the page frame, whose border would otherwise
  // run through the first letter of their captions.
  Frame_Comm_1 = t.add(Row::frame(element("Frame_Comm", 1), kTextRadioCentral)
                           .at(120, 3600, 4695, 3600)
                           .visibleIf([](const PageScope& s) {
                             // Frame_Comm_1 and Frame_Comm_2 share one place, and their conditions
                             // are on distinct values of Com2Function, so at most one of them
                             // shows.
                             return byteOf(s, gs::Com2Function) == gs::Com2RadioCentral;
                           }));
  const ControlRef central = Frame_Comm_1;
  label(5, 120, 390, 2100, central);
  T_RM_turnaroundtime = t.add(Row::keyBox(
            QStringLiteral("T_RM_turnaroundtime"),
            [](const PageScope& s) {
              // Four digits zero-padded, so a turnaround of 250 shows as "0250".
              return QStringLiteral("%1").arg(radioTurnaround(s.project()), 4, 10, QLatin1Char('0'));
            },
            [](PageScope& s, KeyEntryBox& box, int keyCode, int shiftMask) {
              const std::optional<int> digit = digitOfKey(keyCode);
              // Returning false leaves any non-digit key, or any modifier other than Shift, to the
              // box's default handling.
              if (!digit || (shiftMask & ~shift::Shift) != 0) {
                return false;
              }
              FocusSession& focus = s.ctx.focus;
              // FirstKey tells turnaroundEntry whether this is the first digit of the entry.
              // Clearing it afterwards makes the following digits build on the value.
              const int value = turnaroundEntry(radioTurnaround(s.project()), *digit, focus.FirstKey);
              focus.FirstKey = false;
              s.editor().markModified();
              s.editor().editControllerSettings([&](Project& p) { storeRadioTurnaround(p, value); });
              box.setText(QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0')));
              return true;
            })
            .in(central)
            .at(2280, 360, 700, 285)
            .tagged(QStringLiteral("RadioTurnaround"), 338));
  label(7, 3060, 390, 900, central);
  label(6, 120, 750, 2100, central);
  {
    // Bits 5-7 are the controller's own: typing changes the count only.
    auto row = Row::number(QStringLiteral("T_RM_nosubstations"), generalByte(gs::RadioSubstations), 1, 31,
                           QStringLiteral("00"));
    // Count 31 is 0x1F, the five low bits, so typing cannot touch bits 5-7.
    row.limitBits(0x1F);
    row.shows([](const PageScope& s) {
      return radioSubstationsText(s.project().GeneralSettings[gs::RadioSubstations]);
    });
    row.in(central).at(2280, 720, 600, 285).tagged(QStringLiteral("RadioSubstations"), 339);
    T_RM_nosubstations = t.add(std::move(row));
  }
  label(8, 120, 1110, 2100, central);
  T_RM_MaxRespt = t.add(Row::number(QStringLiteral("T_RM_MaxRespt"), generalByte(gs::RadioMaxResponse), 1, 30,
                    QStringLiteral("00"))
            .in(central)
            .at(2280, 1080, 600, 285)
            .tagged(QStringLiteral("RadioMaxResponse"), 340));
  label(9, 2940, 1110, 900, central);
  label(10, 120, 1500, 4455, central);
  for (int i = 0; i < 7; ++i) {
    // Each box is named and stored by its bit, not by i.
    const int bit = kGroupBits[i];
    const int left = i < 4 ? 240 : 2520;
    // Boxes 0..3 fill the left column and 4..6 the right. For example, i = 5 gives left 2520 and
    // top 1860 + 360 * 1 = 2220.
    const int top = 1860 + 360 * (i % 4);
    Check4[static_cast<std::size_t>(i)] =
        t.add(Row::check(element("Check4", bit), -1, generalByte(gs::RadioGroupMask), bit)
              .withCaption(literal(kGroupCaptions[i]))
              .in(central)
              .at(left, top, 2000, 255)
              .tagged(QStringLiteral("RadioGroup"), 341)
              .enabledIf([bit](const PageScope& s) { return radioGroupBoxEnabled(s.project(), bit); })
              .onUserValue([this, i, bit](PageScope& s, int mask) {
                // mask is the whole byte after the click, so (mask & bit) is this box's new state.
                const ReservationResult result = s.editor().editReservations(
                    [&](Project& p) { return setRadioGroup(p, bit, (mask & bit) != 0); });
                if (QCheckBox* box = Check4[static_cast<std::size_t>(i)].widget()) {
                  const QSignalBlocker blocker(box);
                  // The tick is reset to what the reservation allowed (selection 1 means set),
                  // with signals blocked so this does not count as a new click.
                  box->setChecked(result.selection == 1);
                }
              }));
  }

  // Radio modem substation.
  Frame_Comm_2 = t.add(Row::frame(element("Frame_Comm", 2), kTextRadioSubstation)
                           .at(120, 3600, 4695, 3600)
                           .visibleIf([](const PageScope& s) {
                             return byteOf(s, gs::Com2Function) == gs::Com2RadioSubstation;
                           }));
  const ControlRef substation = Frame_Comm_2;
  const auto Check_RM_Maintain = t.add(
      Row::check(QStringLiteral("Check_RM_Maintain"), kTextSuperviseRadioLink, generalByte(gs::RadioMaintain))
          .in(substation)
          .at(120, 360, 4455, 255)
          .tagged(QStringLiteral("RadioMaintain"), 342));
  label(11, 120, 750, 2100, substation);
  T_RM_wdtime = t.add(
      Row::number(QStringLiteral("T_RM_wdtime"), generalByte(gs::RadioWatchdog), 1, 99, QStringLiteral("00"))
          .in(substation)
          .at(2280, 720, 600, 285)
          .tagged(QStringLiteral("RadioWatchdog"), 343)
          .enabledIf([](const PageScope& s) { return byteOf(s, gs::RadioMaintain) != 0; })
          .leave([this](PageScope&, QWidget&) { repairIfZero(T_RM_wdtime, gs::RadioWatchdog, false); }));
  label(12, 2940, 750, 900, substation);

  std::vector<ControlRef> order{Combo_Baud485,      Check1,        Text1,           Combo_Com2Function,
                                Combo_BaudCom2,     T_RM_turnaroundtime, T_RM_nosubstations, T_RM_MaxRespt,
                                Check_RM_Maintain,  T_RM_wdtime,   Ckk_484Master,   T_DeviceNo,
                                T_RM_noSlaves};
  // The seven group boxes come last in the list handed to addEnterRules.
  order.insert(order.end(), Check4.begin(), Check4.end());
  addEnterRules(order);
  // The table is created after every row is added; the Enter handlers and tooltips below use the
  // created widgets.
  t.create();

  // Enter repairs a number left at 0 before the focus moves on.
  onEnterKey(T_DeviceNo, [this] {
    // Unlike the leave handler of T_DeviceNo, the Enter repair does not beep.
    repairIfZero(T_DeviceNo, gs::DeviceNumber, false);
    return false;
  });
  onEnterKey(T_RM_wdtime, [this] {
    repairIfZero(T_RM_wdtime, gs::RadioWatchdog, false);
    return false;
  });
  onEnterKey(Text1, [this] {
    repairIfZero(Text1, gs::Text1Value, false);
    return false;
  });
  // Range hints for the number boxes. These are tooltips only; the rows' own bounds do the
  // checking.
  const std::pair<Control<KeyEntryBox>, const char*> hints[] = {
      {T_DeviceNo, "1..32"},         {T_RM_noSlaves, "1..31"}, {Text1, "1..100"},
      {T_RM_wdtime, "1..99"},        {T_RM_MaxRespt, "1..30"}, {T_RM_turnaroundtime, "0..1000"},
      {T_RM_nosubstations, "1..31"},
  };
  for (const auto& [box, hint] : hints) {
    box->setToolTip(QString::fromLatin1(hint));
  }
}

void ComSetupPage::build() {
  // The repair runs before the fill so the boxes show repaired values.
  ctx_.editor.repair([](Project& p) { repairComSetupPage(p); });
  table().fill(-1);
}

void ComSetupPage::showCom2Choice(int selection) {
  if (QComboBox* list = Combo_Com2Function.widget()) {
    // Blocks the list's signals so that setting the index is not handled as a user choice.
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(selection);
  }
}

// Typing 32 makes the controller the master: the page shows it as the next
// build would, with the master box ticked, and a substation is given up.
void ComSetupPage::deviceNumberChanged(PageScope& s, int before) {
  const ReservationResult result = s.editor().editReservations(
      [&](Project& p) { return deviceNumberTyped(p, static_cast<uint8_t>(before)); });
  // When the typed number led to no stored change, the page stays as it is.
  if (!result.stored) {
    return;
  }
  if (result.beep) {
    beep();
  }
  if (QCheckBox* master = Ckk_484Master.widget()) {
    const QSignalBlocker blocker(master);
    // The master box is ticked without its signal, which would otherwise run the master edit
    // again.
    master->setChecked(true);
  }
  showCom2Choice(result.selection);
  // The number box is switched off under the key; the entry goes on where
  // Enter from a ticked master box leads.
  KeyEntryBox* number = T_DeviceNo.widget();
  KeyEntryBox* slaves = T_RM_noSlaves.widget();
  // The number box just became a master's, so the focus moves to the slave count. That box is
  // enabled first, because a disabled widget cannot take the focus and its enable rule has not
  // been re-evaluated yet.
  if (number != nullptr && slaves != nullptr && number->hasFocus()) {
    slaves->setEnabled(true);
    slaves->setFocus(Qt::OtherFocusReason);
  }
}

// A number that must not be 0 (a box left at "00", or a stored 0).
void ComSetupPage::repairIfZero(const Control<KeyEntryBox>& box, int byte, bool withBeep) {
  KeyEntryBox* edit = box.widget();
  // Nothing is repaired in a disabled box or when the stored byte is already nonzero.
  if (edit == nullptr || !edit->isEnabled() || ctx_.project.GeneralSettings[byte] != 0) {
    return;
  }
  ctx_.editor.setGeneralSetting(byte, 1);
  const Row* row = table().row(box);
  const BytePart* part = row != nullptr ? row->bytePart() : nullptr;
  // Shows 1 through the row's own mask, for example "001" for a mask of "000", falling back to
  // "00".
  edit->setText(formatMask(1, part != nullptr ? part->mask : QStringLiteral("00")));
  if (withBeep) {
    beep();
  }
}

// ---------------------------------------------------------------------------
// SMS
// ---------------------------------------------------------------------------

SmsPage::SmsPage(AppContext& ctx, QWidget* frame) : ControllerPage(ctx, frame) {
  BindingTable& t = table();
  auto label = [&](int i, int left, int top, int width, const ControlRef& in = {}) {
    t.add(labelAt(element("Lbl_Phones", i), kPhoneLabels[static_cast<std::size_t>(i)], left, top, width, in));
  };
  auto phone = [&](int i, int left, int top, const ControlRef& in = {}) {
    // Phone i is bound to text CallOutPhone + i: boxes 0..3 are call-out numbers (help 1920), and
    // 4..7 are dial-in numbers (help 1930), editable only while dial-in is restricted.
    auto row = Row::freeText(phoneBox(i), generalText(gt::CallOutPhone + i), gt::kTextLength);
    row.at(left, top, 2160, 285)
        .tagged(QStringLiteral("PhoneNo"), i < 4 ? 1920 : 1930)
        .stripQuotes()
        .leave([this, i](PageScope&, QWidget&) { phoneLeave(i); });
    if (i >= 4) {
      row.enabledIf([](const PageScope& s) { return byteOf(s, gs::DialInRestricted) != 0; });
    }
    if (!in.isNull()) {
      row.in(in);
    }
    Txt_PhoneNo[static_cast<std::size_t>(i)] = t.add(std::move(row));
  };

  label(0, 120, 120, 4680);
  for (int i = 0; i < 4; ++i) {
    // Two numbers per line: even i at 120, odd i at 2520, a new line every second number. For
    // example, i = 3 lands at (2520, 780).
    phone(i, i % 2 == 0 ? 120 : 2520, 420 + 360 * (i / 2));
  }
  label(4, 120, 1200, 4680);
  const auto Txt_SmsIdInfo = t.add(Row::freeText(QStringLiteral("Txt_SmsIdInfo"), smsIdText(), 31)
            .at(120, 1500, 4680, 285)
            .tagged(QStringLiteral("SmsIdText"), 1985)
            .stripQuotes());
  const auto Chk_EraseSim = t.add(Row::check(QStringLiteral("Chk_EraseSim"), kTextEraseSim, generalByte(gs::EraseSim))
            .at(120, 1920, 4680, 255)
            .tagged(QStringLiteral("EraseSim"), 1986));
  label(3, 120, 2370, 2280);
  const auto Combo_DialOutMethod = t.add(Row::list(QStringLiteral("Combo_DialOutMethod"), generalByte(gs::DialOutMethod),
                  [](const PageScope&) {
                    return std::vector<ListItem>{{kTextVoiceCall, {}, 0}, {kTextSms, {}, 1}};
                  })
            .at(2520, 2340, 2280, 315)
            .tagged(QStringLiteral("DialOutMethod"), 1987));
  label(5, 120, 2790, 2280);
  // The response time is enabled only for a nonzero dial-out method, which is the SMS item, value
  // 1.
  txt_SmsRespTime = t.add(Row::number(QStringLiteral("txt_SmsRespTime"), generalByte(gs::SmsResponseTime), 0, 30,
                    QStringLiteral("00"))
            .at(2520, 2760, 500, 285)
            .tagged(QStringLiteral("SmsResponseTime"), 1980)
            .enabledIf([](const PageScope& s) { return byteOf(s, gs::DialOutMethod) != 0; }));
  label(6, 3120, 2790, 1200);

  // Inside the page frame, whose border would otherwise run through the first
  // letter of its caption. Its right column of numbers lines up with the one
  // above.
  Frame_SMS_1 = t.add(Row::frame(element("Frame_SMS", 1), kTextDialIn).at(120, 3240, 4695, 3600));
  const ControlRef dialIn = Frame_SMS_1;
  const auto Chk_saftyDialin = t.add(
      Row::check(QStringLiteral("Chk_saftyDialin"), kTextDialInListedOnly, generalByte(gs::DialInRestricted))
          .in(dialIn)
          .at(120, 360, 4455, 255)
          .tagged(QStringLiteral("DialInRestricted"), 1970));
  label(1, 120, 720, 4455, dialIn);
  for (int i = 4; i < 8; ++i) {
    // Dial-in numbers i = 4..7, with the right column at 2400 inside the frame. For example, i = 7
    // lands at (2400, 1380).
    phone(i, i % 2 == 0 ? 120 : 2400, 1020 + 360 * ((i - 4) / 2), dialIn);
  }
  const auto Chk_saftyPASSW = t.add(Row::check(QStringLiteral("Chk_saftyPASSW"), kTextDialInPasswordOn, generalByte(gs::DialInPasswordOn))
            .in(dialIn)
            .at(120, 1860, 4455, 255)
            .tagged(QStringLiteral("DialInPasswordOn"), 1960));
  label(2, 120, 2250, 2580, dialIn);
  const auto Txt_DialInPassword = t.add(Row::freeText(QStringLiteral("Txt_DialInPassword"), generalText(gt::DialInPassword),
                      gt::kPasswordLength)
            .in(dialIn)
            .at(2820, 2220, 900, 285)
            .tagged(QStringLiteral("DialInPassword"), 1940)
            .stripQuotes()
            .enabledIf([](const PageScope& s) { return byteOf(s, gs::DialInPasswordOn) != 0; }));

  std::vector<ControlRef> order{Txt_SmsIdInfo,   Chk_EraseSim,   Combo_DialOutMethod, txt_SmsRespTime,
                                Chk_saftyDialin, Chk_saftyPASSW, Txt_DialInPassword};
  // The eight phone boxes close the Enter order.
  order.insert(order.end(), Txt_PhoneNo.begin(), Txt_PhoneNo.end());
  addEnterRules(order);
  t.create();

  for (int i = 0; i < 8; ++i) {
    // Each phone box checks its own number on Enter.
    onEnterKey(Txt_PhoneNo[static_cast<std::size_t>(i)], [this, i] { return phoneEnter(i); });
  }
  onEnterKey(txt_SmsRespTime, [this] {
    // The controller takes no response time of 0.
    if (ctx_.project.GeneralSettings[gs::SmsResponseTime] == 0) {
      // The range 0..30 lets 0 be typed; Enter turns a stored 0 into 1 and shows "01".
      ctx_.editor.setGeneralSetting(gs::SmsResponseTime, 1);
      if (KeyEntryBox* box = txt_SmsRespTime.widget()) {
        box->setText(QStringLiteral("01"));
      }
    }
    return false;
  });
  txt_SmsRespTime->setToolTip(QStringLiteral("0..30"));
  txt_SmsRespTime->setMaxLength(3);
}

void SmsPage::build() {
  ctx_.editor.repair([](Project& p) { repairSmsPage(p); });
  table().fill(-1);
}

// Empties both the stored text and the box, so they stay in step.
void SmsPage::emptyPhone(int i) {
  ctx_.editor.setGeneralText(gt::CallOutPhone + i, QString());
  if (QLineEdit* box = Txt_PhoneNo[static_cast<std::size_t>(i)].widget()) {
    box->clear();
  }
}

// A valid number returns false. An invalid one is emptied and returns true.
bool SmsPage::phoneEnter(int i) {
  if (isValidPhoneNumber(ctx_.project.GeneralTexts[gt::CallOutPhone + i])) {
    return false;
  }
  emptyPhone(i);
  return true;
}

// Same check as on Enter, but leaving with an invalid number also beeps before emptying it.
void SmsPage::phoneLeave(int i) {
  if (isValidPhoneNumber(ctx_.project.GeneralTexts[gt::CallOutPhone + i])) {
    return;
  }
  beep();
  emptyPhone(i);
}

}  // namespace hvx
