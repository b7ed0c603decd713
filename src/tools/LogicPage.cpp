/*
 * Edits the logic block chosen by CurLogicBlock: block buttons with a marker strip below each one,
 * a grid with one row of four key-entry boxes for each line, and a notes box. A key in a line box
 * goes to logic::logicKey, which returns the edited row, the new text for each column and where
 * the focus goes. The page stores the row through ctx_.editor.setLogicRow, sets the texts and
 * moves the focus. Update_Logic_block redraws everything from the project, and the notes box
 * writes GroupTexts on each change. closing_ keeps the event filter from acting while the page is
 * being destroyed.
 */
#include "tools/LogicPage.h"

#include "model/ChannelFields.h"
#include "model/EntrySteps.h"
#include "model/TextIds.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"
#include "widgets/KeyEntryBox.h"
#include "widgets/LimitedTextEdit.h"
#include "widgets/TextRefill.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace hvx {

namespace {

namespace Logic = field::Logic;
using logic::Column;

// L_logic(0..5): output, input 1, input 2, operation, notes, block number.
constexpr std::array<int, 6> kLabelTexts = {kTextOutput,   kTextInput1, kTextInput2,
                                            kTextFunction, kTextNotes,  kTextLogicBlock};
// Indexes into L_logic, in the order of kLabelTexts.
constexpr int kOutLabel = 0;
constexpr int kIn1Label = 1;
constexpr int kIn2Label = 2;
constexpr int kOprLabel = 3;
constexpr int kNotesLabel = 4;
constexpr int kBlockLabel = 5;

// Limit handed to LimitedTextEdit for the notes box.
constexpr int kDescriptionMaxLength = 255;
// Height in pixels of the strip under each block button that marks the selected block.
constexpr int kMarkerHeight = 4;

// One box column: which Column it edits, its object name prefix, its control tag and its help id.
// Both input columns share the tag "Input" and help id 1811.
struct LineBoxDesign {
  Column column;
  const char* name;
  const char* tag;
  int helpId;
};
// In tab order and on screen left to right.
constexpr std::array<LineBoxDesign, logic::kColumns> kLineBoxes = {{
    {Column::Out, "T_LogicOut", "OutPut", 1810},
    {Column::In1, "T_logicIn1", "Input", 1811},
    {Column::Opr, "T_logicOPR", "Operation", 1812},
    {Column::In2, "T_logicIn2", "Input", 1811},
}};

// The operator tip is set once in createControls; the output and input tips are set again on every
// Update_Logic_block.
const QString kOutputTip = QStringLiteral("A1..Z8");
const QString kInputTip = QStringLiteral("A1..Z8 ( + - / \\ )");
const QString kOperatorTip = QStringLiteral("And, Or, Xor ,<Sp>");

// Turns Qt modifiers into logic's mask: Shift+Ctrl gives ShiftMask | CtrlMask. Meta is dropped.
int modifierMask(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ShiftModifier) ? logic::ShiftMask : 0) |
         (modifiers.testFlag(Qt::ControlModifier) ? logic::CtrlMask : 0) |
         (modifiers.testFlag(Qt::AltModifier) ? logic::AltMask : 0);
}

// Only paints because each marker has autoFillBackground set. Selected is black, unselected the
// application's Button colour.
void setMarkerColour(QFrame* marker, bool selected) {
  QPalette palette = marker->palette();
  palette.setColor(QPalette::Window,
                   selected ? QColor(Qt::black) : QGuiApplication::palette().color(QPalette::Button));
  marker->setPalette(palette);
}

}  // namespace

LogicPage::LogicPage(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setObjectName(QStringLiteral("LogicPage"));
  createControls();
}

// Set first, so focus-out events that arrive during teardown no longer reach
// T_LogicDescription_LostFocus.
LogicPage::~LogicPage() {
  closing_ = true;
  // The controls outlive this part of the page while Qt takes it down.
  T_LogicDescription->disconnect(this);
  for (int line = 0; line < logic::kLines; ++line) {
    for (const LineBoxDesign& design : kLineBoxes) {
      lineBox(design.column, line)->setKeyHandler({});
    }
  }
}

// Maps a column to its box array; line is not range-checked. A value outside the enum yields
// nullptr.
KeyEntryBox* LogicPage::lineBox(Column column, int line) const {
  switch (column) {
    case Column::Out: return T_LogicOut[line];
    case Column::In1: return T_logicIn1[line];
    case Column::Opr: return T_logicOPR[line];
    case Column::In2: return T_logicIn2[line];
  }
  return nullptr;
}

void LogicPage::createControls() {
  auto* outer = new QVBoxLayout(this);

  for (std::size_t i = 0; i < L_logic.size(); ++i) {
    L_logic[i] = new QLabel(this);
    L_logic[i]->setObjectName(QStringLiteral("L_logic_%1").arg(i));
  }

  // Block buttons, each with its marker below it.
  outer->addWidget(L_logic[kBlockLabel]);
  auto* blocks = new QHBoxLayout;
  for (int b = 0; b < Logic::kBlocks; ++b) {
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    // Captions count from 1, so block 0 reads "1".
    C_LogBlok[b] = new QPushButton(QString::number(b + 1), this);
    C_LogBlok[b]->setObjectName(QStringLiteral("C_LogBlok_%1").arg(b));
    C_LogBlok[b]->setFixedWidth(28);
    C_LogBlok[b]->setAutoDefault(true);  // Enter presses it (outside a dialog it would not)
    connect(C_LogBlok[b], &QPushButton::clicked, this, [this, b] { C_LogBlok_Click(b); });
    Shape1[b] = new QFrame(this);
    Shape1[b]->setObjectName(QStringLiteral("Shape1_%1").arg(b));
    Shape1[b]->setFixedSize(28, kMarkerHeight);
    Shape1[b]->setAutoFillBackground(true);
    setMarkerColour(Shape1[b], false);
    column->addWidget(C_LogBlok[b]);
    column->addWidget(Shape1[b]);
    blocks->addLayout(column);
  }
  blocks->addStretch(1);
  outer->addLayout(blocks);

  auto* grid = new QGridLayout;
  grid->addWidget(L_logic[kOutLabel], 0, 0);
  grid->addWidget(L_logic[kIn1Label], 0, 1);
  grid->addWidget(L_logic[kOprLabel], 0, 2);
  grid->addWidget(L_logic[kIn2Label], 0, 3);
  // Must follow kLineBoxes order, because arrays[c] receives the boxes of kLineBoxes[c], which
  // also sit in grid column c under the matching label.
  std::array<std::array<KeyEntryBox*, 8>*, logic::kColumns> arrays = {&T_LogicOut, &T_logicIn1, &T_logicOPR,
                                                                      &T_logicIn2};
  QWidget* previous = nullptr;
  for (int line = 0; line < logic::kLines; ++line) {
    for (std::size_t c = 0; c < kLineBoxes.size(); ++c) {
      const LineBoxDesign& design = kLineBoxes[c];
      auto* box = new KeyEntryBox(ctx_.focus, this);
      box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(design.name)).arg(line));
      setControlTag(box, QLatin1String(design.tag));
      setHelpContextId(box, design.helpId);
      const Column column = design.column;
      box->setKeyHandler(
          [this, column, line](int keyCode, int shift) { return lineKeyDown(column, line, keyCode, shift); });
      // Row 0 holds the column labels.
      grid->addWidget(box, 1 + line, static_cast<int>(c));
      (*arrays[c])[line] = box;
      if (previous != nullptr) {
        QWidget::setTabOrder(previous, box);
      }
      previous = box;
    }
    T_logicOPR[line]->setToolTip(kOperatorTip);
  }
  outer->addLayout(grid);

  outer->addWidget(L_logic[kNotesLabel]);
  T_LogicDescription = new LimitedTextEdit(kDescriptionMaxLength, this);
  T_LogicDescription->setObjectName(QStringLiteral("T_LogicDescription"));
  // Tab leaves the notes box instead of inserting a tab character.
  T_LogicDescription->setTabChangesFocus(true);
  setControlTag(T_LogicDescription, QStringLiteral("BlockNotes"));
  setHelpContextId(T_LogicDescription, 1813);
  ctx_.focus.watch(T_LogicDescription);
  T_LogicDescription->installEventFilter(this);
  // Every change writes the whole text to the current block's notes.
  connect(T_LogicDescription, &QPlainTextEdit::textChanged, this, &LogicPage::T_LogicDescription_Change);
  // previous is now the In2 box of the last line.
  QWidget::setTabOrder(previous, T_LogicDescription);
  outer->addWidget(T_LogicDescription, 1);
}

void LogicPage::markBlockButton(int block, bool selected) {
  QFont font = C_LogBlok[block]->font();
  font.setBold(selected);
  C_LogBlok[block]->setFont(font);
  setMarkerColour(Shape1[block], selected);
}

// Labels are refilled from ctx_.program each time. The block wraps modulo kBlocks: a CurLogicBlock
// of kBlocks + 1 shows block 1.
void LogicPage::Update_Logic_block() {
  for (std::size_t i = 0; i < L_logic.size(); ++i) {
    L_logic[i]->setText(ctx_.program.text(kLabelTexts[i]));
  }
  const int block = ctx_.project.CurLogicBlock % Logic::kBlocks;
  for (int b = 0; b < Logic::kBlocks; ++b) {
    markBlockButton(b, b == block);
  }
  for (int line = 0; line < logic::kLines; ++line) {
    const LogicRow& row = ctx_.project.LogicRows[Logic::rowIndex(block, line)];
    const std::array<QString, logic::kColumns> texts = logic::rowTexts(row);
    for (const LineBoxDesign& design : kLineBoxes) {
      // rowTexts is indexed by the Column value, the same index lineKeyDown uses.
      lineBox(design.column, line)->setText(texts[static_cast<int>(design.column)]);
    }
    T_LogicOut[line]->setToolTip(kOutputTip);
    T_logicIn1[line]->setToolTip(kInputTip);
    T_logicIn2[line]->setToolTip(kInputTip);
  }
  showDescription();
}

// The blocker stops textChanged, so refilling the box does not write back through setGroupText.
// The third argument tells refillText whether the box already shows this block, and is false on
// the first call since shownBlock_ starts at -1.
void LogicPage::showDescription() {
  const int block = ctx_.project.CurLogicBlock % Logic::kBlocks;
  const QSignalBlocker quiet(T_LogicDescription);
  refillText(*T_LogicDescription, ctx_.project.GroupTexts[block], block == shownBlock_);
  shownBlock_ = block;
}

void LogicPage::focusFirstBox() { T_LogicOut[0]->setFocus(Qt::OtherFocusReason); }

// Point sizes are set before markBlockButton, which reads the current font and changes only bold,
// so the sizes survive it and the later Update_Logic_block. setCurLogicBlock must come before
// Update_Logic_block, which reads CurLogicBlock.
void LogicPage::C_LogBlok_Click(int index) {
  if (index < 0 || index >= Logic::kBlocks) {
    return;
  }
  const int old = ctx_.project.CurLogicBlock % Logic::kBlocks;
  QFont font = C_LogBlok[old]->font();
  font.setPointSize(kBlockFontSize);
  C_LogBlok[old]->setFont(font);
  markBlockButton(old, false);
  ctx_.editor.setCurLogicBlock(index);
  font = C_LogBlok[index]->font();
  font.setPointSize(kSelectedBlockFontSize);
  C_LogBlok[index]->setFont(font);
  markBlockButton(index, true);
  Update_Logic_block();
  T_LogicOut[0]->setFocus(Qt::OtherFocusReason);
}

bool LogicPage::lineKeyDown(Column column, int line, int keyCode, int shift) {
  // The row is located from the current block and the line of the box that got the key.
  const int r = Logic::rowIndex(ctx_.project.CurLogicBlock % Logic::kBlocks, line);
  const logic::KeyResult result = logic::logicKey(ctx_.project.LogicRows[r], column, line, keyCode, shift);
  if (result.stored) {
    // Every stored edit can start or end a row's drive of a channel: the
    // editor brings the marks up to date, and the tiles follow.
    ctx_.editor.setLogicRow(r, result.row);
  }
  // Only columns for which logicKey returned a text are rewritten; the rest keep what they show.
  for (int c = 0; c < logic::kColumns; ++c) {
    if (result.texts[c]) {
      lineBox(static_cast<Column>(c), line)->setText(*result.texts[c]);
    }
  }
  applyFocus(result.focus);
  return result.handled;
}

// Stay leaves the focus alone, MainWindow hands it back through the signal, Box and Description
// focus the named control.
void LogicPage::applyFocus(const logic::Focus& focus) {
  switch (focus.kind) {
    case logic::Focus::Kind::Stay: return;
    case logic::Focus::Kind::MainWindow: emit mainWindowFocusRequested(); return;
    case logic::Focus::Kind::Box: lineBox(focus.column, focus.line)->setFocus(Qt::TabFocusReason); return;
    case logic::Focus::Kind::Description: T_LogicDescription->setFocus(Qt::TabFocusReason); return;
  }
}

void LogicPage::T_LogicDescription_Change() {
  // The box refuses what would take it past 255 characters.
  ctx_.editor.setGroupText(ctx_.project.CurLogicBlock % Logic::kBlocks, T_LogicDescription->toPlainText());
}

// The notes go through StripForFile, and the result is stored only when that changes them, so
// untouched notes cause no editor write. The box is refilled only if its text now differs from the
// stored notes.
void LogicPage::T_LogicDescription_LostFocus() {
  const int block = ctx_.project.CurLogicBlock % Logic::kBlocks;
  QString stripped = ctx_.project.GroupTexts[block];
  if (StripForFile(stripped) != ctx_.project.GroupTexts[block]) {
    ctx_.editor.setGroupText(block, stripped);
  }
  const QString& stored = ctx_.project.GroupTexts[block];
  if (T_LogicDescription->toPlainText() != stored) {
    showDescription();
  }
}

// Only the notes box is handled. Focus-out still passes on to the base class. An Enter whose
// modifiers descriptionEnterLeaves accepts is consumed, so no line break is inserted. Any other
// Enter reaches the box as a new line.
bool LogicPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == T_LogicDescription && !closing_) {
    switch (event->type()) {
      case QEvent::FocusOut: T_LogicDescription_LostFocus(); break;
      case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
        if (enter && logic::descriptionEnterLeaves(modifierMask(keyEvent->modifiers()))) {
          emit mainWindowFocusRequested();
          return true;
        }
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace hvx
