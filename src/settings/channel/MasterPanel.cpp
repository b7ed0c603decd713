// The master panel (7) with its matrix, which also shows the intruder
// siren's flash pattern (12).

#include "settings/channel/MasterPanel.h"

#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/Twips.h"
#include "settings/ChannelMatrix.h"
#include "settings/channel/WeekProgramPanel.h"
#include "widgets/FocusText.h"

#include <QLabel>

namespace hvx {
namespace {

// The matrix frame's size by mode: the master panel with its legend and
// boxes, or the flash pattern alone beside the intruder panel.
constexpr int kMasterFrameWidth = 4935;
// All sizes here are in twips; twips() turns them into pixels when a geometry is set.
constexpr int kMasterFrameHeight = 5100;
constexpr int kFlashFrameWidth = 2820;
constexpr int kMatrixTop = 120;
constexpr int kMatrixLeft = 60;

// Counts 15 twips to a pixel of the matrix's size hint.
int matrixWidthTwips(const ChannelMatrix& m) { return m.sizeHint().width() * 15; }
int matrixHeightTwips(const ChannelMatrix& m) { return m.sizeHint().height() * 15; }

}  // namespace

void MasterPanel::addRows() {
  Frame_MasterFunction = addFamilyFrame("Frame_MasterFunction");
  const ControlRef frame = Frame_MasterFunction;
  // This matrix is made only to be measured. The row's real matrix does not exist yet, and the
  // probe is destroyed when addRows returns.
  ChannelMatrix probe(ChannelMatrix::Kind::Master);
  // The matrix's clicks and keys are wired to the editor handlers as soon as the widget is made.
  // The tag and help id given here are the master's, and Update_Master_Matrix sets them again for
  // each use.
  I_Master_ = table_->add(Row::custom<ChannelMatrix>(
                  QStringLiteral("I_Master"),
                  [](PageScope&, QWidget* parent) {
                    return new ChannelMatrix(ChannelMatrix::Kind::Master, parent);
                  },
                  {},
                  [this](PageScope&, ChannelMatrix& matrix) {
                    connect(&matrix, &ChannelMatrix::cellClicked, this, &MasterPanel::I_Master_Click);
                    connect(&matrix, &ChannelMatrix::keyPressed, this, &MasterPanel::T_dummy_KeyDown);
                  })
                  .in(frame)
                  .at(kMatrixLeft, kMatrixTop, matrixWidthTwips(probe), matrixHeightTwips(probe))
                  .tagged(QStringLiteral("MasterEdit"), 710));

  // Beside the matrix: the legend and the master's own boxes. The flash
  // pattern's narrower frame leaves them out.
  const int sideLeft = kMatrixLeft + matrixWidthTwips(probe) + 105;
  // The side frame fills the master frame's width past the matrix, less a 60-twip margin. With a
  // matrix W twips wide, it starts at 165 + W.
  Frame_MasterSide = table_->add(Row::frame(QStringLiteral("Frame_MasterSide"))
                                     .in(frame)
                                     .at(sideLeft, kMatrixTop, kMasterFrameWidth - sideLeft - 60, 2820));
  const ControlRef side = Frame_MasterSide;
  const int sideWidth = kMasterFrameWidth - sideLeft - 60;
  table_->add(
      Row::label(arrayName("L_Master", 0), kTextControlledChannels).in(side).at(0, 0, sideWidth, 255));
  // Element 0 is never read. The loop indexes by state, 1 to 3.
  const std::array<int, 4> legend = {0, 66, 65, 67};  // states 1 Off, 2 On, 3 X
  for (int state = 1; state <= 3; ++state) {
    // The legend lines lie at 360, 720 and 1080, clear of Chk_masterRt at 1560.
    const int top = 360 * state;
    table_->add(Row::custom(arrayName("I_MasterLegend", state),
                            [this, state](PageScope&, QWidget* parent) {
                              auto* picture = new QLabel(parent);
                              // The creator reads the cell pictures through I_Master_, so the
                              // matrix must already be made when it runs.
                              picture->setPixmap(
                                  I_Master_->picture(state).pixmap(ChannelMatrix::kCellPixels));
                              return static_cast<QWidget*>(picture);
                            },
                            {})
                    .in(side)
                    .at(0, top, 300, 300));
    table_->add(Row::label(arrayName("L_Master", state), legend[static_cast<std::size_t>(state)])
                    .in(side)
                    .at(360, top + 15, sideWidth - 360, 270));
  }
  Chk_masterRt = table_->add(Row::check(QStringLiteral("Chk_masterRt"), kTextUseWeekPrograms,
                         channelElement(field::Master::UseRealtime))
                  .in(side)
                  .at(0, 1560, sideWidth, 300)
                  .tagged(QStringLiteral("SelectRealtime"), 711)
                  .onChanged([this](PageScope&, int, int) { Chk_masterRt_Click(); }));
  Cmd_viewRt = table_->add(Row::button(QStringLiteral("Cmd_viewRt"), kTextShowWeekPrograms,
                          [this](PageScope&) { Cmd_viewRt_Click(); })
                  .in(side)
                  .at(0, 1920, sideWidth, 360)
                  .tagged(QStringLiteral("No_Help"), -1));
  Chk_masterFF = table_->add(
      Row::check(QStringLiteral("Chk_masterFF"), kTextFlipFlop, channelElement(field::Master::MasterFF))
          .in(side)
          .at(0, 2400, sideWidth, 300)
          .tagged(QString(), 714)
          .onChanged([this](PageScope&, int, int) { Chk_masterFF_Click(); }));
}

// Places the cursor, redraws every cell and hides the cells past the project's last channel, then
// sizes the frame for the use. A Useage other than Master or Intruder_Siren only redraws and
// leaves the frame's size and place alone.
void MasterPanel::Update_Master_Matrix(int Useage) {
  const Project& project = ctx_.project;
  const int ch = channel();
  const int last = project.lastChannel();
  // The cursor is set before the loop so that the loop draws it in its new cell.
  ctx_.editor.setCurMatrixCell(keptMatrixCursor(masterCellShown(project.CurMatrixCell, last)));
  setVisible(Chk_masterRt, true);
  for (int k = 0; k < ChannelMatrix::kMasterCells; ++k) {
    I_Master_->setCellPicture(k, masterCellPicture(GetMaster(project, k, ch), k == project.CurMatrixCell));
    I_Master_->setCellVisible(k, masterCellShown(k, last));
  }
  QWidget* frame = Frame_MasterFunction.widget();
  if (frame == nullptr) {
    return;
  }
  // The flash pattern opens over the intruder panel: like any frame brought
  // to the front it hides what lies beneath it.
  frame->setAutoFillBackground(true);
  // One widget serves both uses, so its help id and tag are switched on every redraw.
  if (Useage == Master) {
    setHelpContextId(I_Master(), 710);
    setControlTag(I_Master(), QStringLiteral("EditMask"));
    frame->setGeometry(twips(120), twips(120), twips(kMasterFrameWidth), twips(kMasterFrameHeight));
    setVisible(Frame_MasterSide, true);
    frame->setVisible(true);
    frame->raise();
  } else if (Useage == Intruder_Siren) {
    setHelpContextId(I_Master(), 1324);
    setControlTag(I_Master(), QStringLiteral("IntruderFlashPattern"));
    // Only the matrix: the frame ends with it, beside the intruder panel.
    frame->setGeometry(twips(120), twips(120), twips(kFlashFrameWidth),
                       twips(kMatrixTop + matrixHeightTwips(*I_Master()) + 120));
    setVisible(Frame_MasterSide, false);
    frame->raise();
  }
}

// Draws the master's week programs first, then the matrix in master mode.
void MasterPanel::build(int /*code*/) {
  // Any flip-flop value but 0 is the flip-flop form: the box shows it ticked,
  // and the week programs are the channel's own.
  const int ff = ctx_.project.ChannelParams[channel()][field::Master::MasterFF];
  // A flip-flop value of 0 gives 1. Any other value, for example 3, gives 2.
  weekPrograms_.Update_Realtime(ff == 0 ? 1 : 2);
  Update_Master_Matrix(Master);
}

// This is null until the table has made the controls.
ChannelMatrix* MasterPanel::I_Master() const { return I_Master_.widget(); }

ControlRef MasterPanel::focusTarget(int /*code*/) const { return I_Master_; }

// Enter goes from the flip-flop box to the week-program box. From there it goes to the view button
// only while the channel uses week programs. That conditional row is declared before the plain row
// to the first description line.
void MasterPanel::addEnterRows() {
  table_->addEnter(Chk_masterFF, Chk_masterRt);
  table_->addEnter(Chk_masterRt, Cmd_viewRt, [](const PageScope& s) {
    return isChannel(s.channel) && s.project().ChannelParams[s.channel][field::Master::UseRealtime] != 0;
  });
  table_->addEnter(Chk_masterRt, header().Txt_Beskriv[0]);
}

}  // namespace hvx
