// The roller blind (40) and the roller master (42): run and reverse times,
// slats, the priority channel and its direction; the master's run order and
// times beside its slave matrix.

#include "settings/channel/RollerPanel.h"

#include "model/ChannelFields.h"
#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/KeyCodes.h"
#include "settings/ChannelMatrix.h"
#include "settings/channel/KeyHook.h"

#include <QLabel>

namespace hvx {
namespace {

// Column positions shared by the blind frame's rows, in the units every .at() call takes (the
// matrix sizes below are converted into them): labels start at 240 and run 2280 wide, entry boxes
// start at 2640, and the unit labels after them at 3360.
constexpr int kLabelLeft = 240;
constexpr int kLabelWidth = 2280;
constexpr int kBoxLeft = 2640;
constexpr int kUnitLeft = 3360;

// An option pair on one element: the second option stands for every value
// but 0, so that a stored value other than the two the options write still
// shows one of them chosen, and a click on it stores nothing new.
ByteStore zeroOrOther(int element, int other) {
  // The read maps any nonzero byte to `other` and leaves 0 as 0, while the write is the element's
  // own. For example, with `other` = PriorityDown, a stored 0 reads 0 and a stored 7 reads
  // PriorityDown, the same as a stored PriorityDown.
  const ByteStore raw = channelElement(element);
  return ByteStore{[raw, other](const Project& p, int ch) { return raw.read(p, ch) == 0 ? 0 : other; },
                   raw.write};
}

// This is false when no channel is selected, so an Enter row guarded by it is then never taken.
bool elementIsZero(const PageScope& s, int element) {
  return isChannel(s.channel) && s.project().ChannelParams[s.channel][element] == 0;
}

// Qt's sizeHint is in pixels, and times 15 gives twips (15 twips to a pixel at 96 dpi). A
// 200-pixel-wide matrix becomes 3000.
int matrixWidthTwips(const ChannelMatrix& m) { return m.sizeHint().width() * 15; }
int matrixHeightTwips(const ChannelMatrix& m) { return m.sizeHint().height() * 15; }

}  // namespace

// Order matters: addRollerMasterRows creates Frame_RollMaster, which addRollerMasterOptionRows
// places its rows in.
void RollerPanel::addRows() {
  addRollerBlindRows();
  addRollerMasterRows();
  addRollerMasterOptionRows();
}

// Tooltips, the hint's word wrap and the run order's keys.
void RollerPanel::finishControls() {
  // Each pair is a control and its range text. A control whose widget does not exist yet gets no
  // tooltip.
  const std::array<std::pair<ControlRef, const char*>, 5> tooltips = {{
      {T_RollUpTime, "0..255"},
      {T_RollReverse, "500..2000"},
      {T_Vorrang, "A1..Z8 (-)"},
      {Txt_Rm_RollTime, "0..255"},
      {Txt_RM_RevTim, "0..10"},
  }};
  for (const auto& [control, tip] : tooltips) {
    if (QWidget* w = control.widget()) {
      w->setToolTip(QString::fromUtf8(tip));
    }
  }
  // The hint label was sized 1140 high in addRollerMasterOptionRows, so it needs wrapping and top
  // alignment to fill that box from the top.
  Lbl_RollMaster_1->setWordWrap(true);
  Lbl_RollMaster_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (int i = 0; i < 2; ++i) {
    // Each option button gets a key hook. Window keys go on to the window untouched. Enter is
    // passed as key::Enter, and every other key as its classic key code. The hook consumes the key
    // only when Opt_RollMaster_KeyDown returns true, so Enter and Space still reach the button
    // itself.
    KeyHook::install(this, Opt_RollMaster[static_cast<std::size_t>(i)].widget(), [this, i](QKeyEvent& event) {
      return !isWindowKey(event) &&
             Opt_RollMaster_KeyDown(i, isEnterKey(event) ? key::Enter : classicKeyCode(event));
    });
  }
}

void RollerPanel::build(int code) {
  // Only the roller master code gets the master page. Any other code that reaches this panel is
  // built as a roller blind.
  if (code == RollerMaster) {
    pageRollerMaster(code);
  } else {
    pageRollerBlind(code);
  }
}

ChannelMatrix* RollerPanel::IRm() const { return IRm_.widget(); }

ControlRef RollerPanel::focusTarget(int code) const {
  // The master page opens on its slave matrix, and every other code opens on the blind's run time
  // box.
  return code == RollerMaster ? ControlRef(IRm_) : ControlRef(T_RollUpTime);
}

void RollerPanel::addRollerBlindRows() {
  // The frame must exist before the rows below, since each one is placed in it with .in(frame).
  Frame_RollerBlind_Setup = addFamilyFrame("Frame_RollerBlind_Setup");
  const ControlRef frame = Frame_RollerBlind_Setup;
  using namespace field::Roller;

  table_->add(
      Row::label(arrayName("L_RollUp", 0), kTextRunTime).in(frame).at(kLabelLeft, 270, kLabelWidth, 255));
  T_RollUpTime = table_->add(
      Row::number(QStringLiteral("T_RollUpTime"), channelElement(RollTime), 0, 255, QStringLiteral("000"))
          .in(frame)
          .at(kBoxLeft, 240, 615, 315)
          .tagged(QStringLiteral("RollTime"), 610));
  table_->add(
      Row::label(arrayName("L_sekund", 14), kTextAlarmSeconds).in(frame).at(kUnitLeft, 270, 1215, 255));

  table_->add(
      Row::label(arrayName("L_RollUp", 1), kTextReverseTime).in(frame).at(kLabelLeft, 690, kLabelWidth, 255));
  // The box shows the reverse time four digits wide and zero-padded, e.g. 750 as "0750". Keys go
  // to T_RollReverse_KeyDown, and leaving the box goes to T_RollReverse_LostFocus. Leaving calls
  // it only when the widget really is a KeyEntryBox, because qobject_cast yields null otherwise.
  T_RollReverse = table_->add(Row::keyBox(
                  QStringLiteral("T_RollReverse"),
                  [](const PageScope& s) {
                    return QStringLiteral("%1").arg(shownReverseTime(s.project(), s.channel), 4, 10,
                                                    QLatin1Char('0'));
                  },
                  [this](PageScope&, KeyEntryBox& box, int keyCode, int shift) {
                    return T_RollReverse_KeyDown(box, keyCode, shift);
                  })
                  .in(frame)
                  .at(kBoxLeft, 660, 615, 315)
                  .tagged(QStringLiteral("ReverseTime"), 611)
                  .leave([this](PageScope&, QWidget& box) {
                    if (auto* edit = qobject_cast<KeyEntryBox*>(&box)) {
                      T_RollReverse_LostFocus(*edit);
                    }
                  }));
  table_->add(Row::label(arrayName("L_sekund", 15), kTextMs).in(frame).at(kUnitLeft, 690, 1215, 255));

  Chk_MitLamel = table_->add(Row::check(QStringLiteral("Chk_MitLamel"), kTextWithSlats, channelElement(WithSlats))
                  .in(frame)
                  .at(kLabelLeft, 1140, 4455, 315)
                  .tagged(QStringLiteral("Lamellen"), 612));

  table_->add(
      Row::label(QStringLiteral("Label8"), kTextPriority).in(frame).at(kLabelLeft, 1650, kLabelWidth, 255));
  // Both direction options read the same zeroOrOther store and share the group
  // "RollerPriorityDir". They differ only in the value they write, PriorityUp here and
  // PriorityDown below.
  Option1 = table_->add(Row::option(QStringLiteral("Option1"), kTextUp, zeroOrOther(PriorityDir, PriorityDown),
                          QStringLiteral("RollerPriorityDir"), PriorityUp)
                  .in(frame)
                  .at(kBoxLeft, 1620, 1020, 315)
                  .tagged(QStringLiteral("Priority Up"), 613));
  Option2 = table_->add(Row::option(QStringLiteral("Option2"), kTextDown, zeroOrOther(PriorityDir, PriorityDown),
                          QStringLiteral("RollerPriorityDir"), PriorityDown)
                  .in(frame)
                  .at(3720, 1620, 1095, 315)
                  .tagged(QStringLiteral("Priority Down"), 614));
  table_->add(
      Row::label(QStringLiteral("Label11"), kTextChannel).in(frame).at(kLabelLeft, 2070, kLabelWidth, 255));
  T_Vorrang = table_->add(Row::channelRef(QStringLiteral("T_Vorrang"), PriorityChannel, true)
                  .in(frame)
                  .at(kBoxLeft, 2040, 735, 315)
                  .tagged(QStringLiteral("Priority Channel"), 615));

  // The description box in the shared header ends this page's Enter chain.
  const ControlRef beskriv = header().Txt_Beskriv[0];
  table_->addEnter(T_RollUpTime, T_RollReverse);
  table_->addEnter(T_RollReverse, Chk_MitLamel);
  // The slats box leads to the direction that is stored.
  table_->addEnter(Chk_MitLamel, Option1,
                   [](const PageScope& s) { return elementIsZero(s, PriorityDir); });
  // This row is listed after the guarded one above. The guard fails when PriorityDir is nonzero or
  // no channel is selected, and Enter from the slats box then goes to the down option.
  table_->addEnter(Chk_MitLamel, Option2);
  table_->addEnter(Option1, T_Vorrang);
  table_->addEnter(Option2, T_Vorrang);
  table_->addEnter(T_Vorrang, beskriv);
}

void RollerPanel::addRollerMasterOptionRows() {
  const ControlRef frame = Frame_RollMaster;
  using namespace field::RollerMaster;
  // The matrix frame starts at x = 2880, so 2640 wide plus the 120 indent keeps this column just
  // clear of it.
  constexpr int kWidth = 2640;  // the column left of the slave matrix
  table_->add(Row::label(arrayName("Lbl_RollMaster", 0), kTextRollerMasterHeading)
                  .in(frame)
                  .at(120, 120, kWidth, 255));
  table_->add(Row::label(arrayName("Lbl_RollMaster", 3), kTextMode).in(frame).at(120, 540, kWidth, 255));
  // The run-order pair maps every nonzero RmSequential to Sequential. This matches TdumRM_KeyDown,
  // which focuses option 1 for any nonzero stored order.
  Opt_RollMaster[0] = table_->add(Row::option(arrayName("Opt_RollMaster", 0), kTextSimultaneously,
                          zeroOrOther(RmSequential, Sequential), QStringLiteral("RollMasterOrder"),
                          Simultaneous)
                  .in(frame)
                  .at(240, 840, kWidth - 120, 315)
                  .tagged(QStringLiteral("Simultan"), 621));
  Opt_RollMaster[1] = table_->add(Row::option(arrayName("Opt_RollMaster", 1), kTextSequentially,
                          zeroOrOther(RmSequential, Sequential), QStringLiteral("RollMasterOrder"),
                          Sequential)
                  .in(frame)
                  .at(240, 1170, kWidth - 120, 315)
                  .tagged(QStringLiteral("Sequential"), 622));

  table_->add(Row::label(arrayName("Lbl_RollMaster", 4), kTextRunTime).in(frame).at(120, 1650, 1380, 255));
  Txt_Rm_RollTime = table_->add(
      Row::number(QStringLiteral("Txt_Rm_RollTime"), channelElement(RmRunTime), 0, 255, QStringLiteral("000"))
          .in(frame)
          .at(1560, 1620, 555, 315)
          .tagged(QStringLiteral("RunTime"), 623));
  table_->add(
      Row::label(arrayName("Lbl_RollMaster", 6), kTextAlarmSeconds).in(frame).at(2175, 1650, 585, 255));
  table_->add(
      Row::label(arrayName("Lbl_RollMaster", 5), kTextReverseDelay).in(frame).at(120, 2070, 1380, 255));
  // Unlike the run time's 0..255, the reverse delay is limited to 0..10, though it is still shown
  // three digits wide.
  Txt_RM_RevTim = table_->add(Row::number(QStringLiteral("Txt_RM_RevTim"), channelElement(RmReverseTime), 0, 10,
                          QStringLiteral("000"))
                  .in(frame)
                  .at(1560, 2040, 555, 315)
                  .tagged(QStringLiteral("ReversTime"), 624));
  table_->add(
      Row::label(arrayName("Lbl_RollMaster", 7), kTextAlarmSeconds).in(frame).at(2175, 2070, 585, 255));

  table_->add(Row::label(arrayName("Lbl_RollMaster", 2), kTextControlledChannels)
                  .in(frame)
                  .at(120, 2640, kWidth, 255));
  // The hint wraps (finishControls sets its word wrap once the label exists).
  Lbl_RollMaster_1 = table_->add(Row::label(arrayName("Lbl_RollMaster", 1), kTextRollerMasterHint)
                  .in(frame)
                  .at(120, 2940, kWidth, 1140));

  // Either run-order option leads on to the run time box.
  for (int i = 0; i < 2; ++i) {
    table_->addEnter(Opt_RollMaster[static_cast<std::size_t>(i)], Txt_Rm_RollTime);
  }
  table_->addEnter(Txt_Rm_RollTime, Txt_RM_RevTim);
  table_->addEnter(Txt_RM_RevTim, header().Txt_Beskriv[0]);
}

void RollerPanel::pageRollerBlind(int /*code*/) {
  // The table filled the fields; the reverse time was repaired to at least
  // 500 before (reading it as the handlers do, without bit 7).
  for (int i = 0; i < 2; ++i) {
    // Both event-select boxes of the header are hidden, since a roller page does not use them.
    setVisible(header().Chk_EventSelect[static_cast<std::size_t>(i)], false);
  }
  showFrame(Frame_RollerBlind_Setup);
}

// The matrix is refreshed before the frame is shown, so it never appears with the pictures of the
// previous channel.
void RollerPanel::pageRollerMaster(int /*code*/) {
  for (int i = 0; i < 2; ++i) {
    setVisible(header().Chk_EventSelect[static_cast<std::size_t>(i)], false);
  }
  Update_Rollermaster();
  showFrame(Frame_RollMaster);
}

// ---------------------------------------------------------------------------
// Roller master
// ---------------------------------------------------------------------------

void RollerPanel::addRollerMasterRows() {
  Frame_RollMaster = addFamilyFrame("Frame_RollMaster");
  // A throwaway matrix of the roller kind, built only to measure its size hint. The outer frame
  // and the real matrix are both sized from it. It has no parent and goes away when this method
  // returns.
  ChannelMatrix probe(ChannelMatrix::Kind::Roller);
  // The frame is 180 wider and 240 taller than the matrix, leaving room around the matrix placed
  // at (90, 120) inside it.
  Frame_RollMaster_1 = table_->add(Row::frame(QStringLiteral("Frame_RollMaster_1"))
                  .in(Frame_RollMaster)
                  .at(2880, 0, matrixWidthTwips(probe) + 180, matrixHeightTwips(probe) + 240));
  // The real matrix is created with the row's parent widget, and its two signals are wired here. A
  // cell click goes to IRm_Click, and a key pressed on the matrix goes to TdumRM_KeyDown.
  IRm_ = table_->add(Row::custom<ChannelMatrix>(
                  QStringLiteral("IRm"),
                  [](PageScope&, QWidget* parent) { return new ChannelMatrix(ChannelMatrix::Kind::Roller, parent); },
                  {},
                  [this](PageScope&, ChannelMatrix& matrix) {
                    connect(&matrix, &ChannelMatrix::cellClicked, this, &RollerPanel::IRm_Click);
                    connect(&matrix, &ChannelMatrix::keyPressed, this, &RollerPanel::TdumRM_KeyDown);
                  })
                  .in(Frame_RollMaster_1)
                  .at(90, 120, matrixWidthTwips(probe), matrixHeightTwips(probe))
                  .tagged(QStringLiteral("ChannelSelect"), 627));
}

void RollerPanel::Update_Rollermaster() {
  const Project& project = ctx_.project;
  const int ch = channel();
  const int last = project.lastChannel();
  // The stored cursor is reset from whether its cell is still shown for the project's last
  // channel, before the loop below paints it.
  ctx_.editor.setCurMatrixCell(keptMatrixCursor(rollerCellShown(project.CurMatrixCell, last)));
  // Every roller cell gets the picture of its slave state for this channel, and then is shown or
  // hidden by the project's last channel. Cells past the last channel are hidden rather than
  // removed.
  for (int n = 0; n < ChannelMatrix::kRollerCells; ++n) {
    // The selected cell (cell 0 of a new page) shows the cursor form of its state.
    IRm_->setCellPicture(n, rollerCellPicture(GetRmSt(project, ch, n), n == project.CurMatrixCell));
    IRm_->setCellVisible(n, rollerCellShown(n, last));
  }
}

}  // namespace hvx
