/*
 * Draws a fixed grid of small pictures with column labels on top and row letters on the left, and
 * keeps each cell's picture index and visibility. Each widget loads its own picture set from SVG
 * resources, chosen by kind. Setters repaint only when a value changes. Clicks on visible cells
 * and keys while focused leave as signals. Gaining or losing focus repaints, to draw or erase the
 * dotted frame around the rows in use.
 */
#include "settings/ChannelMatrix.h"

#include "model/Encodings.h"
#include "platform/KeyCodes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

// The pictures are resources of this static library; register them here too,
// so that a matrix built before any main window still finds them (a second
// registration of the same data is ignored).
static void initMatrixResources() {
  // A function-local static is initialised once, so resources are registered once even though
  // every matrix calls loadPictures.
  static const bool registered = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  Q_UNUSED(registered);
}

namespace hvx {
namespace {

// Row letters on the left, column digits on top.
constexpr int kLabelWidth = 16;
constexpr int kLabelHeight = 14;

// Order is the picture index: state s at s, its selected form at s + 4, matching MasterPicture;
// the roller list puts its three selected forms at 3..5.
constexpr std::array<const char*, 8> kMasterPictures = {
    "cell_not_allowed",        "cell_off",        "cell_on",        "cell_not_driven",
    "cell_not_allowed_cursor", "cell_off_cursor", "cell_on_cursor", "cell_not_driven_cursor",
};
constexpr std::array<const char*, 6> kRollerPictures = {
    "roller_cell_none",        "roller_cell_free",        "roller_cell_member",
    "roller_cell_none_cursor", "roller_cell_free_cursor", "roller_cell_member_cursor",
};

template <std::size_t N>
std::vector<Picture> loadPictures(const std::array<const char*, N>& names) {
  initMatrixResources();
  std::vector<Picture> pictures;
  pictures.reserve(N);
  for (const char* name : names) {
    // Each name becomes a resource path such as ":/icons/cell_off.svg".
    pictures.push_back(Picture::fromSvg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))));
  }
  return pictures;
}

}  // namespace

ChannelMatrix::ChannelMatrix(Kind kind, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      pictures_(kind == Kind::Master ? loadPictures(kMasterPictures) : loadPictures(kRollerPictures)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Every cell starts visible, and the zero-initialised cellPicture_ gives each cell picture 0;
  // both arrays are sized for the master, so a roller uses only the first 64 entries.
  cellVisible_.fill(true);
  // For a master this is 16 + 8 * 16 + 1 = 145 by 14 + 16 * 16 + 1 = 271 pixels.
  setFixedSize(sizeHint());
}

void ChannelMatrix::setCellPicture(int cell, int picture) {
  if (cell < 0 || cell >= cellCount() || picture < 0 || picture >= pictureCount()) {
    return;
  }
  if (cellPicture_[static_cast<std::size_t>(cell)] != picture) {
    cellPicture_[static_cast<std::size_t>(cell)] = static_cast<int8_t>(picture);
    // Only the changed cell's square is repainted, not the whole grid.
    update(cellRect(cell));
  }
}

int ChannelMatrix::cellPicture(int cell) const {
  return cell >= 0 && cell < cellCount() ? cellPicture_[static_cast<std::size_t>(cell)] : -1;
}

void ChannelMatrix::setCellVisible(int cell, bool visible) {
  if (cell < 0 || cell >= cellCount()) {
    return;
  }
  if (cellVisible_[static_cast<std::size_t>(cell)] != visible) {
    cellVisible_[static_cast<std::size_t>(cell)] = visible;
    update();  // the row letter may come or go with the cell
  }
}

bool ChannelMatrix::isCellVisible(int cell) const {
  return cell >= 0 && cell < cellCount() && cellVisible_[static_cast<std::size_t>(cell)];
}

QRect ChannelMatrix::cellRect(int cell) const {
  if (cell < 0 || cell >= cellCount()) {
    return {};
  }
  // Worked example for master cell 10: row 1, column 2, giving the square (48, 30, 16, 16).
  const int row = cell / columns();
  const int column = cell % columns();
  return {kLabelWidth + column * kCellPixels, kLabelHeight + row * kCellPixels, kCellPixels, kCellPixels};
}

int ChannelMatrix::cellAt(const QPoint& point) const {
  const int x = point.x() - kLabelWidth;
  const int y = point.y() - kLabelHeight;
  if (x < 0 || y < 0) {
    return -1;
  }
  // Point (50, 31) gives x = 34, y = 17, so column 2, row 1, cell 10; a hidden cell answers -1 so
  // the click goes on to the base class.
  const int column = x / kCellPixels;
  const int row = y / kCellPixels;
  if (column >= columns() || row >= rows()) {
    return -1;
  }
  const int cell = row * columns() + column;
  return isCellVisible(cell) ? cell : -1;
}

const Picture& ChannelMatrix::picture(int index) const {
  static const Picture none;
  return index >= 0 && index < pictureCount() ? pictures_[static_cast<std::size_t>(index)] : none;
}

int ChannelMatrix::rowsInUse() const {
  // Scans back from the last cell, so hidden cells before the last shown one still count; a master
  // whose last shown cell is 39 has 5 rows in use.
  for (int cell = cellCount() - 1; cell >= 0; --cell) {
    if (isCellVisible(cell)) {
      return cell / columns() + 1;
    }
  }
  return 0;
}

QRect ChannelMatrix::focusFrame() const {
  return {kLabelWidth, kLabelHeight, columns() * kCellPixels, rowsInUse() * kCellPixels};
}

QSize ChannelMatrix::sizeHint() const {
  // The extra pixel leaves room for the right and bottom edges of the focus frame.
  return {kLabelWidth + columns() * kCellPixels + 1, kLabelHeight + rows() * kCellPixels + 1};
}

QString ChannelMatrix::columnLabel(int column) const {
  if (kind_ == Kind::Master) {
    return QString::number(column + 1);
  }
  // A roller cell stands for the pair of channels 2n and 2n + 1.
  return QStringLiteral("%1%2").arg(2 * column + 1).arg(2 * column + 2);
}

void ChannelMatrix::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont small = font();
  small.setPixelSize(10);
  painter.setFont(small);
  painter.setPen(palette().color(QPalette::WindowText));

  for (int column = 0; column < columns(); ++column) {
    // A column label is drawn only when that column's first-row cell is shown, and a row letter
    // only when the row's first cell is shown.
    if (!isCellVisible(column)) {
      continue;
    }
    const QRect top(kLabelWidth + column * kCellPixels, 0, kCellPixels, kLabelHeight);
    painter.drawText(top, Qt::AlignCenter, columnLabel(column));
  }
  for (int row = 0; row < rows(); ++row) {
    if (!isCellVisible(row * columns())) {
      continue;
    }
    const QRect left(0, kLabelHeight + row * kCellPixels, kLabelWidth, kCellPixels);
    // The group letter of the row's channels: row r holds channels 8r..8r+7.
    painter.drawText(left, Qt::AlignCenter, Num_2_Channel(row * 8).left(1));
  }
  for (int cell = 0; cell < cellCount(); ++cell) {
    if (isCellVisible(cell)) {
      // Hidden cells are left unpainted; an out-of-range picture index would paint the empty
      // Picture from picture().
      picture(cellPicture(cell)).paint(painter, QRectF(cellRect(cell)));
    }
  }
  if (hasFocus()) {
    // The matrix takes the keys now: a thin dotted frame says so, the
    // selected cell shows where they act.
    QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(focusFrame());
  }
}

void ChannelMatrix::mousePressEvent(QMouseEvent* event) {
  const int cell = cellAt(event->position().toPoint());
  if (cell < 0) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  emit cellClicked(cell, event->button());
}

void ChannelMatrix::keyPressEvent(QKeyEvent* event) {
  // Only Ctrl and Alt are checked, so Shift and keypad keys still reach the page; a code of 0
  // means the key has no classic code.
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  const int code = classicKeyCode(*event);
  if (held != Qt::NoModifier || code == 0 || code == key::F1 || code == key::Tab || code == key::Escape) {
    event->ignore();  // the window's own keys
    return;
  }
  event->accept();
  emit keyPressed(code);
}

void ChannelMatrix::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The repaint draws the focus frame; focusEntered follows the base handling.
  update();
  emit focusEntered();
}

void ChannelMatrix::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace hvx
