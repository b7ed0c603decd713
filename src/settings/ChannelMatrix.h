#pragma once

// The matrix panels of the channel page: one cell per target channel (the
// master matrix I_Master, 128 cells in rows of 8) or per roller-blind pair
// (the roller-master matrix IRm, 64 cells in rows of 4). One widget paints
// all cells from our own pictures and keeps what a classic control array of
// small pictures kept: the picture and the visibility of every cell.
//
// The widget also stands in for the tiny key box beside the classic matrix
// (T_dummy, TdumRM): it takes the focus, carries that box's Tag and help
// number for F1, and hands every key to the page's handler. Clicks are
// reported with their button; the page's handlers decide what they mean.

#include "widgets/PictureStores.h"

#include <QWidget>

#include <array>
#include <vector>

namespace hvx {

class ChannelMatrix : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Master, Roller };

  // The pictures of a master cell: I_Master_types(0..7), the state s plain
  // and, at s + 4, the same state drawn as the selected cell.
  enum MasterPicture : int {
    MasterNotAllowed = 0,
    MasterOff = 1,
    MasterOn = 2,
    MasterNotDriven = 3,
    kMasterSelected = 4,  // added to a state for its selected form
  };
  // The pictures of a roller cell: RmOf, RmEnable, RmSelect and the three
  // selected forms Rmstat(0..2) in the same order.
  enum RollerPicture : int {
    RmOf = 0,
    RmEnable = 1,
    RmSelect = 2,
    Rmstat0 = 3,
    Rmstat1 = 4,
    Rmstat2 = 5,
  };

  static constexpr int kMasterCells = 128;
  static constexpr int kMasterColumns = 8;
  static constexpr int kRollerCells = 64;
  static constexpr int kRollerColumns = 4;
  // 240 twips: 16 rows and the master's boxes fit above the header. The
  // pictures are drawings and scale to any size.
  static constexpr int kCellPixels = 16;

  explicit ChannelMatrix(Kind kind, QWidget* parent = nullptr);

  Kind kind() const { return kind_; }
  int cellCount() const { return kind_ == Kind::Master ? kMasterCells : kRollerCells; }
  int columns() const { return kind_ == Kind::Master ? kMasterColumns : kRollerColumns; }
  int pictureCount() const { return static_cast<int>(pictures_.size()); }

  // The picture of cell `cell` (an index of the kind's pictures above). An
  // index outside the cells or pictures is ignored.
  void setCellPicture(int cell, int picture);
  int cellPicture(int cell) const;
  void setCellVisible(int cell, bool visible);
  bool isCellVisible(int cell) const;

  // Where cell `cell` is drawn, in widget coordinates (empty outside).
  QRect cellRect(int cell) const;
  // The visible cell under a point, -1 for none.
  int cellAt(const QPoint& point) const;
  // The dotted frame drawn while the matrix has the focus: around the rows
  // in use only (those with a shown cell), so that with fewer channels it
  // does not enclose empty rows.
  QRect focusFrame() const;

  // The picture of a kind by index, for the legend of the page.
  const Picture& picture(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  // A mouse button went down on a visible cell.
  void cellClicked(int cell, Qt::MouseButton button);
  // A key while the matrix has the focus, as its classic key code. Keys with
  // Ctrl or Alt, F1 and the focus keys (Tab, Escape) are left to the window.
  void keyPressed(int keyCode);
  // The matrix got the focus (the page runs its focus routine).
  void focusEntered();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int rows() const { return cellCount() / columns(); }
  int rowsInUse() const;
  QString columnLabel(int column) const;

  Kind kind_;
  std::vector<Picture> pictures_;
  std::array<int8_t, kMasterCells> cellPicture_{};
  std::array<bool, kMasterCells> cellVisible_{};
};

}  // namespace hvx
