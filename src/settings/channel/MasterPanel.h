#pragma once

// The master panel (7): the matrix of the master's targets, its legend, its
// flip-flop and week-program boxes and the button that shows its week
// programs over the lower half of the panel. The same matrix shows the
// intruder siren's flash pattern (12) beside the intruder panel.
//
// Rows and panel routines in MasterPanel.cpp, handlers in
// MasterMatrixEditor.cpp (the matrix) and MasterOptions.cpp (the boxes).

#include "settings/channel/ChannelPanel.h"

namespace hvx {

class ChannelMatrix;
class WeekProgramPanel;

class MasterPanel : public ChannelPanel {
 public:
  // The master's week programs are those of the week-program panel.
  MasterPanel(PanelContext& page, WeekProgramPanel& weekPrograms)
      : ChannelPanel(page), weekPrograms_(weekPrograms) {}

  void addRows() override;
  void addEnterRows() override;
  void build(int code) override;
  ControlRef focusTarget(int code) const override;

  // The master matrix (7) or the intruder siren's flash pattern (12).
  void Update_Master_Matrix(int Useage);

  ChannelMatrix* I_Master() const;
  // The matrix frame, which the intruder panel shows beside it.
  ControlRef frame() const { return Frame_MasterFunction; }

 private:
  // The matrix editor's clicks and keys.
  void I_Master_Click(int Index, Qt::MouseButton Button);
  void T_dummy_KeyDown(int KeyCode);
  // The master's boxes and its week-program button.
  void Chk_masterFF_Click();
  void Chk_masterRt_Click();
  void Cmd_viewRt_Click();

  WeekProgramPanel& weekPrograms_;
  ControlRef Frame_MasterFunction;
  Control<ChannelMatrix> I_Master_;
  Control<QGroupBox> Frame_MasterSide;
  Control<QCheckBox> Chk_masterRt;
  Control<QPushButton> Cmd_viewRt;
  Control<QCheckBox> Chk_masterFF;
};

}  // namespace hvx
