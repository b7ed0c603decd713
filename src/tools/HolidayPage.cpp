#include "tools/HolidayPage.h"

#include "model/Encodings.h"
#include "model/EntrySteps.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "widgets/EntryValidators.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace hvx {

namespace {

const QString kEmptyBox = QStringLiteral("---");
constexpr int kBoxMaxLength = 3;

struct BoxDesign {
  const char* name;
  const char* tag;
  int helpId;
  const char* tooltip;
};
// By holiday::Field, left to right.
constexpr std::array<BoxDesign, holiday::kFields> kBoxes = {{
    {"T_MonthStart", "FromMonth", 410, "1..12(-)"},
    {"T_DateStart", "FromDate", 411, "1..31(-)"},
    {"T_MonthEnd", "ToMonth", 412, "1..12(-)"},
    {"T_DateEnd", "ToDate", 412, "1..31(-)"},
}};

}  // namespace

HolidayPage::HolidayPage(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setObjectName(QStringLiteral("HolidayPage"));
  createControls();
}

HolidayPage::~HolidayPage() {
  // The boxes outlive this part of the page while Qt takes the page down, and
  // focus can still move between them then: no leave handler may run.
  for (auto& row : boxes_) {
    for (KeyEntryBox* box : row) {
      box->disconnect(this);
      box->setKeyHandler({});
    }
  }
}

void HolidayPage::createControls() {
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  L_holiday = new QLabel(this);
  L_holiday->setObjectName(QStringLiteral("L_holiday"));
  L_holiday->setWordWrap(true);
  L_From = new QLabel(this);
  L_From->setObjectName(QStringLiteral("L_From"));
  L_To = new QLabel(this);
  L_To->setObjectName(QStringLiteral("L_To"));
  for (int i = 0; i < 2; ++i) {
    L_MdStart[i] = new QLabel(this);
    L_MdStart[i]->setObjectName(QStringLiteral("L_MdStart_%1").arg(i));
    L_Dstart[i] = new QLabel(this);
    L_Dstart[i]->setObjectName(QStringLiteral("L_Dstart_%1").arg(i));
  }
  // Columns: start month, start day, a gap with a line, end month, end day.
  const std::array<int, holiday::kFields> column = {0, 1, 3, 4};
  // The heading wraps; above the grid it gets the height it needs.
  outer->addWidget(L_holiday);
  outer->addLayout(grid);
  outer->addStretch(1);
  grid->addWidget(L_From, 0, column[0], 1, 2, Qt::AlignHCenter);
  grid->addWidget(L_To, 0, column[2], 1, 2, Qt::AlignHCenter);
  grid->addWidget(L_MdStart[0], 1, column[0], Qt::AlignHCenter);
  grid->addWidget(L_Dstart[0], 1, column[1], Qt::AlignHCenter);
  grid->addWidget(L_MdStart[1], 1, column[2], Qt::AlignHCenter);
  grid->addWidget(L_Dstart[1], 1, column[3], Qt::AlignHCenter);
  constexpr int kFirstRow = 2;
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("Line3"));
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  grid->addWidget(line, kFirstRow, 2, holiday::kPeriods, 1, Qt::AlignHCenter);

  std::array<std::array<KeyEntryBox*, holiday::kPeriods>*, holiday::kFields> arrays = {
      &T_MonthStart, &T_DateStart, &T_MonthEnd, &T_DateEnd};
  QWidget* previous = nullptr;
  for (int z = 0; z < holiday::kPeriods; ++z) {
    for (int f = 0; f < holiday::kFields; ++f) {
      const BoxDesign& design = kBoxes[f];
      auto* box = new KeyEntryBox(ctx_.focus, this);
      box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(design.name)).arg(z));
      box->setMaxLength(kBoxMaxLength);
      box->setAlignment(Qt::AlignHCenter);
      box->setToolTip(QLatin1String(design.tooltip));
      setControlTag(box, QLatin1String(design.tag));
      setHelpContextId(box, design.helpId);
      const auto field = static_cast<holiday::Field>(f);
      box->setKeyHandler(
          [this, z, field](int keyCode, int /*shift*/) { return boxKeyDown(z, field, keyCode); });
      if (field == holiday::StartMonth) {
        connect(box, &KeyEntryBox::focusLeft, this, [this, z] { T_MonthStart_LostFocus(z); });
      } else if (field == holiday::EndMonth) {
        connect(box, &KeyEntryBox::focusLeft, this, [this, z] { T_MonthEnd_LostFocus(z); });
      }
      grid->addWidget(box, kFirstRow + z, column[f]);
      (*arrays[f])[z] = box;
      boxes_[z][f] = box;
      // Tab runs row by row.
      if (previous != nullptr) {
        QWidget::setTabOrder(previous, box);
      }
      previous = box;
    }
  }
  grid->setColumnStretch(5, 1);
}

void HolidayPage::UpdateCalender() {
  const ProgramState& program = ctx_.program;
  L_From->setText(program.text(kTextFrom));
  L_To->setText(program.text(kTextTo));
  for (int i = 0; i < 2; ++i) {
    L_MdStart[i]->setText(program.text(kTextMonth));
    L_Dstart[i]->setText(program.text(kTextDate));
  }
  L_holiday->setText(program.text(kTextHolidayHeading));
  for (int z = 0; z < holiday::kPeriods; ++z) {
    if (holiday::inUse(ctx_.project, z)) {
      WakeKalset(z);
    } else {
      killKalset(z);
    }
  }
}

void HolidayPage::setRowEnabled(int z, bool enabled) {
  // A disabled box takes the button-face colour, an enabled one the window
  // background: Qt's palette does both by the enabled state.
  for (int f = holiday::StartDay; f < holiday::kFields; ++f) {
    boxes_[z][f]->setEnabled(enabled);
  }
}

void HolidayPage::killKalset(int z) {
  if (z < 0 || z >= holiday::kPeriods) {
    return;
  }
  for (KeyEntryBox* box : boxes_[z]) {
    box->setText(kEmptyBox);
  }
  setRowEnabled(z, false);
  // The repair of a period not in use: bytes to 0 without Modified.
  ctx_.editor.repair([z](Project& p) { holiday::clearPeriod(p, z); });
}

void HolidayPage::WakeKalset(int z) {
  if (z < 0 || z >= holiday::kPeriods) {
    return;
  }
  showRow(z);
  setRowEnabled(z, true);
}

void HolidayPage::showRow(int z) {
  for (int f = 0; f < holiday::kFields; ++f) {
    boxes_[z][f]->setText(HexByte(holiday::value(ctx_.project, z, static_cast<holiday::Field>(f))));
  }
}

void HolidayPage::clearByUser(int z) {
  // The keyboard stays in the cleared period, in its start month, the one box
  // that stays enabled. Left in a box about to be disabled, Qt would move it
  // on into the next period, where a second Delete or digits would go on.
  const auto& row = boxes_[z];
  if (std::find(row.begin(), row.end(), QApplication::focusWidget()) != row.end()) {
    row[holiday::StartMonth]->setFocus(Qt::OtherFocusReason);
  }
  // A clear the user asked for marks the project modified when it changes a
  // byte; killKalset then only shows the empty row.
  if (ctx_.editor.editControllerSettings([z](Project& p) { return holiday::clearPeriod(p, z); })) {
    ctx_.editor.markModified();
  }
  killKalset(z);
}

bool HolidayPage::boxKeyDown(int z, holiday::Field field, int keyCode) {
  if (const std::optional<int> digit = digitOfKey(keyCode)) {
    const uint8_t old = holiday::value(ctx_.project, z, field);
    const int v =
        Object_NumIn(ctx_, boxes_[z][field], old, holiday::kMinValue, holiday::maxValue(field), *digit);
    ctx_.editor.editControllerSettings(
        [&](Project& p) { holiday::setValue(p, z, field, static_cast<uint8_t>(v)); });
    if (field == holiday::StartMonth && holiday::inUse(ctx_.project, z)) {
      // The period's other boxes take the keyboard as soon as it has a
      // month, so that Tab walks the period as Enter does.
      setRowEnabled(z, true);
    }
    return true;
  }
  if (key::clearsEntry(keyCode)) {
    clearByUser(z);
    return true;
  }
  if (keyCode != key::Enter) {
    return false;
  }
  const holiday::EnterStep step = ctx_.editor.editControllerSettings([&](Project& p) {
    return holiday::enterStep(p, {z, field});
  });
  if (step.enableRow) {
    setRowEnabled(z, true);
  }
  if (step.focus) {
    boxes_[step.focus->period][step.focus->field]->setFocus(Qt::TabFocusReason);
  }
  return true;
}

void HolidayPage::T_MonthStart_LostFocus(int z) {
  const holiday::LeaveStep step =
      ctx_.editor.editControllerSettings([z](Project& p) { return holiday::leaveStartMonth(p, z); });
  if (step.changed) {
    ctx_.editor.markModified();
  }
  if (step.cleared) {
    killKalset(z);
  } else if (step.wakeRow) {
    WakeKalset(z);
  }
}

void HolidayPage::T_MonthEnd_LostFocus(int z) {
  const holiday::LeaveStep step =
      ctx_.editor.editControllerSettings([z](Project& p) { return holiday::leaveEndMonth(p, z); });
  if (step.changed) {
    ctx_.editor.markModified();
  }
  if (step.cleared) {
    killKalset(z);
  }
}

}  // namespace hvx
