/*
 * Builds the about, main-settings, advanced and language-slot pages. Each constructor declares its
 * rows, creates the table, then adjusts the created widgets. build() runs the page's project
 * repair, if any, and refills every row. List choices that touch channel reservations go through
 * editReservations, which returns the selection the list must show and whether to beep. The page
 * then sets that selection with signals blocked, so it does not come back as a new choice.
 * Controller replies reach the main page through showDeviceFlags and showDeviceLost, not through
 * the project.
 */
#include "settings/controller/MainPages.h"

#include "link/LiveDisplay.h"
#include "model/ControllerSettings.h"
#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "model/GeneralSettings.h"
#include "model/Reservations.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "platform/Pictures.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "texts/Language.h"
#include "widgets/EntryValidators.h"
#include "widgets/LimitedTextEdit.h"
#include "widgets/TextRefill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>
#include <utility>

namespace hvx {
namespace {

// Language texts of the pages.

// What the about page names besides the language texts: the product and a
// contact block with no real company behind it (an installer puts his own
// in the program's picture and texts).
constexpr const char* kVersionLine = "Version 1.20";
constexpr const char* kProductLine = "HVX 20 / HVX 21  -  KT7000";
constexpr std::array<const char*, 6> kContactBlock = {
    "Example Bus Controls",       "ApS", "", "Tel. +45 00 00 00 00", "Fax +45 00 00 00 01",
    "E-mail support@example.com",
};
constexpr const char* kCreditLine = "hvx-config";
constexpr const char* kLanguageFilter = "Marquel NG language(*.dat)|*.dat";

// Flags of the controller's status reply.

// Main settings: Chk_Main(i) shows byte kMainOptionBytes[i] with caption kMainOptionTexts[i].
constexpr std::array<int, 5> kMainOptionBytes = {gs::MainOption0, gs::MainOption1, gs::MainOption2,
                                                 gs::MainOption3, gs::StoreStateOnPowerFail};
constexpr std::array<int, 5> kMainOptionTexts = {kTextControllerOption1, kTextControllerOption2,
                                                 kTextControllerOption3, kTextControllerOption4,
                                                 kTextStoreStatesOnPowerFail};
constexpr std::array<int, 5> kMainOptionHelp = {301, 301, 301, 301, 305};

// Advanced: labels Lbl_Advance(0..5).
constexpr std::array<int, 6> kAdvanceLabels = {kTextCounterRange,      kTextCounterValue,
                                               kTextMultiplexerInputs, kTextMultiplexerDelay,
                                               kTextTimeOnBusGroup,    kTextReservedChannelsNote};

// Each item's value is its position and its group -1, so the stored byte is the list index:
// "0..9999" stores 2.
std::vector<ListItem> literalItems(const QStringList& texts) {
  std::vector<ListItem> items;
  for (int i = 0; i < texts.size(); ++i) {
    items.push_back(ListItem{-1, texts[i], i});
  }
  return items;
}

// A byte that only the row's own handler writes (through the reservations).
ByteStore readOnlyByte(std::function<int(const Project&)> read) {
  // The row shows read(p), but its write step does nothing, so the table never stores the chosen
  // value; the row's onUserValue handler makes the change.
  return ByteStore{[read = std::move(read)](const Project& p, int) { return read(p); },
                   [](ProjectEditor&, int, int) {}};
}

}  // namespace

// ---------------------------------------------------------------------------
// About
// ---------------------------------------------------------------------------

AboutPage::AboutPage(AppContext& ctx, QWidget* frame) : ControllerPage(ctx, frame) {
  BindingTable& t = table();
  t.add(Row::custom(
            QStringLiteral("Pic_Welcome"),
            [](PageScope&, QWidget* parent) {
              auto* picture = new QLabel(parent);
              picture->setAlignment(Qt::AlignCenter);
              return picture;
            },
            [](PageScope& s, QWidget& control) {
              // A missing or unreadable picture leaves the box as it was.
              const QPixmap picture = loadPicture(s.ctx.programFolder + QStringLiteral("/oem/welcome.oem"));
              if (!picture.isNull()) {
                static_cast<QLabel&>(control).setPixmap(picture);
              }
            })
            .at(210, 240, 4500, 1800));
  t.add(Row::label(element("lbl_welcome", 1), -1)
            .withCaption([](const PageScope& s) { return aboutText(s.ctx.program); })
            .at(120, 2340, 4680, 4230));
  t.add(Row::label(element("lbl_welcome", 0), -1)
            .withCaption([](const PageScope&) { return QString::fromLatin1(kVersionLine); })
            .at(120, 6600, 4680, 300));
  t.add(Row::label(QStringLiteral("L_forfatter"), -1)
            .withCaption([](const PageScope&) { return QString::fromLatin1(kCreditLine); })
            .at(120, 6960, 4680, 255));
  // The rows' widgets are made by create(), so alignment and wrapping are set after it; a name
  // get<> does not find is skipped.
  t.create();
  if (auto* about = get<QLabel>(element("lbl_welcome", 1))) {
    about->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    about->setWordWrap(true);
  }
  if (auto* version = get<QLabel>(element("lbl_welcome", 0))) {
    version->setAlignment(Qt::AlignCenter);
  }
  if (auto* credit = get<QLabel>(QStringLiteral("L_forfatter"))) {
    credit->setAlignment(Qt::AlignRight);
  }
}

// The lines are a blank line, the program line, the product line, the contact intro and another
// blank, then the six contact lines. Joined with newlines, that gives eleven lines starting with
// an empty one.
QString AboutPage::aboutText(const ProgramState& program) {
  QStringList lines{QString(), program.text(kTextProgramLine), QString::fromLatin1(kProductLine),
                    program.text(kTextContactIntro), QString()};
  for (const char* line : kContactBlock) {
    lines << QString::fromLatin1(line);
  }
  return lines.join(QLatin1Char('\n'));
}

void AboutPage::build() { table().fill(-1); }

// ---------------------------------------------------------------------------
// Main settings
// ---------------------------------------------------------------------------

MainSetupPage::MainSetupPage(AppContext& ctx, QWidget* frame) : ControllerPage(ctx, frame) {
  BindingTable& t = table();
  t.add(Row::label(element("Lbl_main", 0), kTextChannelCount).at(120, 270, 2520, 255));
  t.add(Row::list(QStringLiteral("Combo_NoChannels"),
                  // The list is rounded to the nearest entry; a count no entry
                  // is near selects nothing.
                  readOnlyByte([](const Project& p) {
                    const int index = channelCountIndex(p.GeneralSettings[gs::LastChannel]);
                    return index < 0 ? -1 : channelCountOfIndex(index);
                  }),
                  [](const PageScope&) {
                    std::vector<ListItem> items;
                    // Fifteen items for indexes 0..14: each value is channelCountOfIndex(index)
                    // and its text that value plus one.
                    for (int index = 0; index <= 14; ++index) {
                      items.push_back(ListItem{-1, QString::number(channelCountOfIndex(index) + 1),
                                               channelCountOfIndex(index)});
                    }
                    return items;
                  })
            .at(2760, 240, 1100, 315)
            .tagged(QStringLiteral("NoOfChannels"), 300)
            .onUserValue([this](PageScope& s, int lastChannel) {
              // The chosen value becomes a step by (127 - lastChannel) / 8 with integer division:
              // 127 gives 0, 120 gives 0 and 119 gives 1.
              const ReservationResult result = s.editor().editReservations(
                  [&](Project& p) { return chooseChannelCount(p, (127 - lastChannel) / 8); });
              if (auto* list = get<QComboBox>(QStringLiteral("Combo_NoChannels"))) {
                // Blocked so that showing result.selection does not reach the table as a new user
                // choice.
                const QSignalBlocker blocker(list);
                list->setCurrentIndex(result.selection);
              }
            }));
  for (int i = 0; i < static_cast<int>(kMainOptionBytes.size()); ++i) {
    // Chk_Main_0..3 stand 360 apart at 720, 1080, 1440 and 1800; the store-state box Chk_Main_4
    // sits at 2280, just above the interval row.
    const int top = i < 4 ? 720 + 360 * i : 2280;
    t.add(Row::check(element("Chk_Main", i), kMainOptionTexts[i], generalByte(kMainOptionBytes[i]))
              .at(120, top, 4680, 255)
              .tagged(QStringLiteral("MainOption%1").arg(i), kMainOptionHelp[i]));
  }
  t.add(Row::label(element("Lbl_main", 1), kTextStoreInterval).at(360, 2670, 2400, 255));
  t.add(Row::number(QStringLiteral("T_Restore_Interval"), generalByte(gs::RestoreInterval), 0, 59,
                    QStringLiteral("00"))
            .at(2760, 2640, 500, 285)
            .tagged(QStringLiteral("RestoreInterval"), 306)
            .keys([this](PageScope&, KeyEntryBox&, int, int shiftMask) {
              // Only digits and Enter belong here; Ctrl and Alt keys are the
              // window's.
              if ((shiftMask & (shift::Ctrl | shift::Alt)) != 0) {
                return false;
              }
              // Any key that reaches this handler without Ctrl or Alt is refused with a beep; true
              // marks it handled so it goes no further.
              beep();
              return true;
            }));
  // The click only emits; the clock is set only if the settings window has connected the signal.
  t.add(Row::button(QStringLiteral("Command1"), -1, [this](PageScope&) { emit setClockRequested(); })
            .withCaption([](const PageScope& s) {
              // The caption is the set-clock text over the current time, taken when the row is
              // filled, so it shows the time of the last fill.
              return s.text(kTextSetClock) + QLatin1Char('\n') + GetTimeNow(s.ctx.program, s.ctx.clock());
            })
            .at(120, 3180, 4680, 600)
            .tagged(QStringLiteral("SetClock"), 323));
  t.add(Row::label(QStringLiteral("Lbl_Funkuhr"), -1).at(120, 3840, 4680, 255));
  t.add(Row::label(element("Lbl_main", 2), kTextProjectDescription).at(120, 4260, 4680, 255));
  t.add(Row::custom(
            QStringLiteral("T_generelBeskriv"),
            [](PageScope&, QWidget* parent) {
              // The length limit is kDescriptionLength, and Tab moves the focus instead of
              // entering a tab.
              auto* edit = new LimitedTextEdit(kDescriptionLength, parent);
              edit->setTabChangesFocus(true);
              return edit;
            },
            [](PageScope& s, QWidget& control) {
              // One record, the project's description: a rebuild keeps the box's undo.
              refillText(static_cast<QPlainTextEdit&>(control), s.project().GroupTexts[8], true);
            },
            [](PageScope& s, QWidget& control) {
              auto* edit = static_cast<QPlainTextEdit*>(&control);
              // The box is the connection's context, so the connection ends with the box; every
              // change writes group text 8 at once.
              AppContext* ctx = &s.ctx;
              // The box refuses what would make the text too long.
              QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                               [ctx, edit] { ctx->editor.setGroupText(8, edit->toPlainText()); });
            })
            .at(120, 4560, 4680, 2640)
            .tagged(QStringLiteral("ProjectDescription"), 307)
            .leave([](PageScope& s, QWidget& control) {
              auto& edit = static_cast<QPlainTextEdit&>(control);
              // The description is stripped as for the file. Only when that changes it is the
              // project updated and the box refilled, with signals blocked so textChanged does not
              // write it again.
              QString description = s.project().GroupTexts[8];
              if (StripForFile(description) != s.project().GroupTexts[8]) {
                s.editor().setGroupText(8, description);
                const QSignalBlocker blocker(&edit);
                refillText(edit, description, true);
              }
            }));
  addEnterRules({QStringLiteral("Combo_NoChannels"), element("Chk_Main", 0), element("Chk_Main", 1),
                 element("Chk_Main", 2), element("Chk_Main", 3), element("Chk_Main", 4),
                 QStringLiteral("T_Restore_Interval")});
  t.create();
  if (auto* box = get<QLineEdit>(QStringLiteral("T_Restore_Interval"))) {
    box->setToolTip(QStringLiteral("0..59"));
    // Two characters, enough for the row's range 0..59.
    box->setMaxLength(2);
  }
  if (auto* clock = get<QLabel>(QStringLiteral("Lbl_Funkuhr"))) {
    // Shows the unknown text until a controller reply arrives.
    clock->setText(liveUnknownText());
    clock->setWordWrap(true);
  }
}

void MainSetupPage::build() {
  // The repair runs before the fill, so the rows show the repaired bytes.
  ctx_.editor.repair([](Project& p) { repairMainSetupPage(p); });
  // The clock label and the enabling of Chk_Main_4 and T_Restore_Interval
  // follow the controller's replies, not the project.
  QLabel* clock = get<QLabel>(QStringLiteral("Lbl_Funkuhr"));
  // fill(-1) writes every row again, so the clock text is read first and put back after.
  const QString clockText = clock != nullptr ? clock->text() : QString();
  table().fill(-1);
  if (clock != nullptr) {
    clock->setText(clockText);
  }
}

void MainSetupPage::showDeviceFlags(uint16_t deviceFlags) {
  const StatusFlagDisplay shown = statusFlagDisplay(deviceFlags, QString(), ctx_.program);
  if (auto* clock = get<QLabel>(QStringLiteral("Lbl_Funkuhr"))) {
    // The label is only ever shown here, never hidden, so after one reply that reports a radio
    // clock it stays visible; its text is set on every reply.
    if (shown.radioClockShown) {
      clock->setVisible(true);
    }
    clock->setText(shown.radioClockText);
  }
  // Both controls follow restoreEnabled together, so disabling the store-state box also disables
  // its interval.
  for (const QString& name : {element("Chk_Main", 4), QStringLiteral("T_Restore_Interval")}) {
    if (QWidget* control = widget(name)) {
      control->setEnabled(shown.restoreEnabled);
    }
  }
}

// Only the clock text is reset; the two store-state controls keep the enabling the last reply gave
// them.
void MainSetupPage::showDeviceLost() {
  if (auto* clock = get<QLabel>(QStringLiteral("Lbl_Funkuhr"))) {
    clock->setText(liveUnknownText());
  }
}

// ---------------------------------------------------------------------------
// Advanced
// ---------------------------------------------------------------------------

AdvancedPage::AdvancedPage(AppContext& ctx, QWidget* frame) : ControllerPage(ctx, frame) {
  BindingTable& t = table();
  // Entry 2 is 0 because that label is skipped in the loop and placed at 1470 below.
  const std::array<int, 6> labelTops = {270, 690, 0, 1890, 2310, 3000};
  for (int i = 0; i < static_cast<int>(kAdvanceLabels.size()); ++i) {
    if (i == 2) {
      continue;  // added below, beside its list
    }
    Row row = Row::label(element("Lbl_Advance", i), kAdvanceLabels[i]);
    // Lbl_Advance_5, the reserved-channels note, gets a full-width box 900 high; the other labels
    // are 2625 by 255.
    row.at(120, labelTops[i], i == 5 ? 4680 : 2625, i == 5 ? 900 : 255);
    if (i == 4) {
      // Visible under the same test as ComboTrivaneUr beside it.
      row.visibleIf([](const PageScope& s) { return s.project().ShowTimeOnBus != 0; });
    }
    t.add(std::move(row));
  }
  t.add(Row::label(element("Lbl_Advance", 2), kAdvanceLabels[2]).at(120, 1470, 2625, 255));

  t.add(Row::list(QStringLiteral("Combo_Counter"), generalByte(gs::CounterMode),
                  [](const PageScope&) {
                    return literalItems({QStringLiteral("---"), QStringLiteral("0..99"),
                                         QStringLiteral("0..9999"), QStringLiteral("0..999999"),
                                         QStringLiteral("0..99999999")});
                  })
            .at(2760, 240, 2040, 315)
            .tagged(QStringLiteral("CounterRange"), 310)
            .onUserValue([this](PageScope& s, int k) {
              const ReservationResult result =
                  s.editor().editReservations([&](Project& p) { return chooseCounterMode(p, k); });
              // The editor's result decides the beep; the list still shows result.selection either
              // way.
              if (result.beep) {
                beep();
              }
              showChoice("Combo_Counter", result.selection);
              // The first counter sets the counter value.
              if (auto* value = get<QLineEdit>(QStringLiteral("T_CntVal"))) {
                // The value box is written directly from the CounterValue byte in the row's "000"
                // mask, since the counter choice can change that byte.
                value->setText(
                    formatMask(s.project().GeneralSettings[gs::CounterValue], QStringLiteral("000")));
              }
            }));
  t.add(Row::number(QStringLiteral("T_CntVal"), generalByte(gs::CounterValue), 1, 128, QStringLiteral("000"))
            .at(2760, 660, 600, 285)
            .tagged(QStringLiteral("CounterValue"), 311));
  t.add(Row::check(QStringLiteral("Chk_B1_reset"), kTextB1ResetsCounters, generalByte(gs::B1Reset))
            .at(120, 1020, 4680, 255)
            .tagged(QStringLiteral("B1Reset"), 312));
  t.add(Row::list(QStringLiteral("Combo_MuxCount"), generalByte(gs::MuxCount),
                  [](const PageScope&) {
                    QStringList counts{QStringLiteral("---")};
                    // "---" then 2..16 gives sixteen items, so index 1 stores 2 inputs' choice and
                    // index 15 stores 16's.
                    for (int n = 2; n <= 16; ++n) {
                      counts << QString::number(n);
                    }
                    return literalItems(counts);
                  })
            .at(2760, 1440, 1100, 315)
            .tagged(QStringLiteral("MultiplexerCount"), 313)
            .onUserValue([this](PageScope& s, int k) {
              showChoice(
                  "Combo_MuxCount",
                  s.editor().editReservations([&](Project& p) { return chooseMuxCount(p, k); }).selection);
            }));
  t.add(Row::list(QStringLiteral("Combo_MuxDelay"), generalByte(gs::MuxDelay),
                  [](const PageScope&) {
                    QStringList delays;
                    for (int bit = 0; bit < 8; ++bit) {
                      // The items read 1, 2, 4 up to 128 and store their index, so byte 3 shows 8.
                      delays << QString::number(1 << bit);
                    }
                    return literalItems(delays);
                  })
            .at(2760, 1860, 1100, 315)
            .tagged(QStringLiteral("MultiplexerDelay"), 314));
  t.add(Row::list(QStringLiteral("ComboTrivaneUr"), generalByte(gs::TimeOnBusGroup),
                  [](const PageScope&) {
                    // "---" then seven pairs: index 1 is C-D and index 7 is O-P.
                    return literalItems({QStringLiteral("---"), QStringLiteral("C-D"), QStringLiteral("E-F"),
                                         QStringLiteral("G-H"), QStringLiteral("I-J"), QStringLiteral("K-L"),
                                         QStringLiteral("M-N"), QStringLiteral("O-P")});
                  })
            .at(2760, 2280, 1100, 315)
            .tagged(QStringLiteral("TimeOnTrivane"), 315)
            .visibleIf([](const PageScope& s) { return s.project().ShowTimeOnBus != 0; })
            .onUserValue([this](PageScope& s, int n) {
              showChoice("ComboTrivaneUr",
                         s.editor()
                             .editReservations([&](Project& p) { return chooseTimeOnBusGroup(p, n); })
                             .selection);
            }));
  addEnterRules({QStringLiteral("Combo_Counter"), QStringLiteral("T_CntVal"), QStringLiteral("Chk_B1_reset"),
                 QStringLiteral("Combo_MuxCount"), QStringLiteral("Combo_MuxDelay"),
                 QStringLiteral("ComboTrivaneUr")});
  t.create();
  if (auto* value = get<QLineEdit>(QStringLiteral("T_CntVal"))) {
    value->setToolTip(QStringLiteral("1..128"));
  }
  if (auto* note = get<QLabel>(element("Lbl_Advance", 5))) {
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
}

void AdvancedPage::build() {
  ctx_.editor.repair([](Project& p) { repairAdvancedPage(p); });
  table().fill(-1);
}

// Signals are blocked so the new selection is not taken as a user choice; a name with no combo
// does nothing.
void AdvancedPage::showChoice(const char* list, int selection) {
  if (auto* combo = get<QComboBox>(QString::fromLatin1(list))) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(selection);
  }
}

// ---------------------------------------------------------------------------
// Language slots
// ---------------------------------------------------------------------------

LanguagePage::LanguagePage(AppContext& ctx, QWidget* frame) : ControllerPage(ctx, frame) {
  BindingTable& t = table();
  auto literal = [](const char* caption) {
    return [caption](const PageScope&) { return QString::fromLatin1(caption); };
  };
  t.add(Row::label(QStringLiteral("Label1"), -1)
            .withCaption(literal("Use the Browse-buttons to loacte and select the languages You want in your "
                                 "View-Language menu.  "))
            .at(120, 120, 4680, 510));
  static constexpr std::array<const char*, 3> kSlotLabels = {"Language Menu item 1", "Language Menu item 2",
                                                             "Language Menu item 3"};
  for (int slot = 0; slot < 3; ++slot) {
    // Each slot sits 600 lower than the one before, at 660, 1260 and 1860, with its name box 270
    // and its Browse button 240 below that top.
    const int top = 660 + 600 * slot;
    t.add(Row::label(element("L_langname", slot), -1)
              .withCaption(literal(kSlotLabels[slot]))
              .at(120, top, 2760, 255));
    t.add(Row::keyBox(
              element("T_Language", slot),
              [slot](const PageScope& s) { return s.ctx.program.LanguageNames[slot]; },
              [](PageScope&, KeyEntryBox&, int, int) { return false; })
              .at(120, top + 270, 2760, 300)
              .tagged(QStringLiteral("LanguageName"), 1950));
    t.add(Row::button(element("C_FindLang", slot), -1, [this, slot](PageScope&) { C_FindLang_Click(slot); })
              .withCaption(literal("Browse"))
              .at(3000, top + 240, 1200, 360)
              .tagged(QStringLiteral("FindLanguage"), 1950));
  }
  t.add(Row::button(QStringLiteral("C_langOk"), -1, [this](PageScope&) { C_langOk_Click(); })
            .withCaption(literal("Ok"))
            .at(3000, 2520, 1200, 360)
            .tagged(QStringLiteral("LanguageOk"), 1951));
  t.create();
  if (auto* hint = get<QLabel>(QStringLiteral("Label1"))) {
    hint->setWordWrap(true);
  }
}

void LanguagePage::build() { table().fill(-1); }

// The first Browse button takes the focus; nothing happens if it is absent.
void LanguagePage::focusFirst() {
  if (QWidget* browse = widget(element("C_FindLang", 0))) {
    browse->setFocus(Qt::OtherFocusReason);
  }
}

void LanguagePage::showNames() {
  for (int slot = 0; slot < 3; ++slot) {
    if (auto* name = get<QLineEdit>(element("T_Language", slot))) {
      name->setText(ctx_.program.LanguageNames[slot]);
    }
  }
}

void LanguagePage::C_FindLang_Click(int Index) {
  // Only slots 0..2 exist; other indexes do nothing.
  if (Index < 0 || Index > 2) {
    return;
  }
  ProgramState& program = ctx_.program;
  // The dialog starts at the file the slot has now.
  const std::optional<QString> path = ctx_.dialogs.OpenFile(FileDialogRequest{
      text(kTextOpenFile), QString::fromLatin1(kLanguageFilter), program.LanguagePaths[Index]});
  // A cancelled dialog gives no path and leaves everything as it was.
  if (!path) {
    return;
  }
  const TextFileResult checked = CheckLanguageFile(program, *path, Index);
  // A file that fails the check is reported and the slot keeps its old path.
  if (!checked) {
    ShowTextFileResult(ctx_.dialogs, checked);
    return;
  }
  program.LanguagePaths[Index] = *path;
  // All three slots' paths and names are written, not just the chosen one, so the stored settings
  // match the program state after the check.
  for (int slot = 0; slot < 3; ++slot) {
    ctx_.settings.set(settings_key::LanguageFile(slot), program.LanguagePaths[slot]);
    ctx_.settings.set(settings_key::Language(slot), program.LanguageNames[slot]);
  }
  showNames();
}

void LanguagePage::C_langOk_Click() {
  ProgramState& program = ctx_.program;
  // Both results are shown in turn; the help is loaded even when the language file failed.
  ShowTextFileResult(ctx_.dialogs, LoadLanguageFile(program, ctx_.settings, program.CurLanguage,
                                                    TextFileKind::Language, kLastText));
  ShowTextFileResult(ctx_.dialogs, LoadHelpOfLanguage(program, ctx_.settings, program.CurLanguage));
  // The editor learns of the reload before the about page and main-window focus are asked for;
  // unconnected signals do nothing.
  ctx_.editor.languageLoaded();
  emit aboutPageRequested();
  emit mainWindowFocusRequested();
}

}  // namespace hvx
