#pragma once

#include "widgets/PictureStores.h"

#include <QWidget>

namespace hvx {

// One tile of the channel grid (Image1(ch)): a picture, the selection border
// and, through QWidget, the visible and enabled states and the tooltip. A
// hidden or disabled tile takes no mouse button.
class ChannelTile : public QWidget {
  Q_OBJECT

 public:
  ChannelTile(int index, QWidget* parent);

  int index() const { return index_; }

  void setPicture(const Picture& picture);
  const Picture& picture() const { return picture_; }

  // 0 none, 1 a single line: the selected channel.
  void setBorderStyle(int style);
  int borderStyle() const { return borderStyle_; }

 signals:
  // A mouse button went down on the tile.
  void mouseDown(int index, Qt::MouseButton button);
  // The left button went down and up again on the tile.
  void clicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int index_;
  Picture picture_;
  int borderStyle_ = 0;
  bool leftPressed_ = false;
};

}  // namespace hvx
