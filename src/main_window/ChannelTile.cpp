#include "main_window/ChannelTile.h"

#include <QMouseEvent>
#include <QPainter>

namespace hvx {

ChannelTile::ChannelTile(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setFocusPolicy(Qt::NoFocus);
  // The right button opens the type popup itself; no context menu may follow.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void ChannelTile::setPicture(const Picture& picture) {
  if (picture_ == picture) {
    return;
  }
  picture_ = picture;
  update();
}

void ChannelTile::setBorderStyle(int style) {
  if (borderStyle_ == style) {
    return;
  }
  borderStyle_ = style;
  update();
}

void ChannelTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) {
    painter.setOpacity(0.55);  // a channel held for the radio modem
  }
  const QRectF area(rect());
  const qreal inset = (area.width() - kPictureSize) / 2.0;
  picture_.paint(painter, area.adjusted(inset, inset, -inset, -inset));
  if (borderStyle_ == 1) {
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The active colour also on a disabled tile: the disabled one is a pale
    // grey that vanishes beside the faded picture, and the technician must
    // still see which channel the keys act on.
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void ChannelTile::mousePressEvent(QMouseEvent* event) {
  leftPressed_ = event->button() == Qt::LeftButton;
  emit mouseDown(index_, event->button());
  event->accept();
}

void ChannelTile::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      leftPressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  leftPressed_ = false;
  event->accept();
  if (click) {
    emit clicked(index_);
  }
}

}  // namespace hvx
