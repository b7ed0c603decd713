#pragma once

// The artwork of the channel tiles and the printed reports: three stores of
// pictures indexed as the other windows know them (Image2 by function type
// and report icon number, Image3 and Image4 for the alternative pictures).
// The pictures are SVG drawings built into the program's resources and are
// drawn as vectors, so they stay sharp at any screen scale and on paper.

#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace hvx {

// The three picture stores, named as the windows and the reports know them.
enum class PictureStore : uint8_t { Image2, Image3, Image4 };

struct PictureRef {
  PictureStore store = PictureStore::Image2;
  int index = 0;
  friend bool operator==(const PictureRef&, const PictureRef&) = default;
};

constexpr PictureRef image2(int index) { return {PictureStore::Image2, index}; }
constexpr PictureRef image3(int index) { return {PictureStore::Image3, index}; }
constexpr PictureRef image4(int index) { return {PictureStore::Image4, index}; }

// One picture: a shared, read-only drawing. Copying a picture copies the
// handle, as a tile takes the picture of a store item. A default picture is
// empty and draws nothing.
class Picture {
 public:
  Picture() = default;
  // Loads an SVG drawing; an unreadable one gives an empty picture.
  static Picture fromSvg(const QString& path);

  bool isNull() const { return renderer_ == nullptr; }
  // The resource the picture came from; equal sources are the same picture.
  const QString& source() const { return source_; }
  friend bool operator==(const Picture& a, const Picture& b) { return a.source_ == b.source_; }

  // Draws the picture into target (logical coordinates of the painter).
  void paint(QPainter& painter, const QRectF& target) const;
  // The picture as a pixmap of size x size logical pixels for a device of
  // the given pixel ratio.
  QPixmap pixmap(int size, qreal devicePixelRatio = 1.0) const;

 private:
  QString source_;
  std::shared_ptr<QSvgRenderer> renderer_;
};

// Every picture is designed on a 20 x 20 pixel grid (300 twips).
inline constexpr int kPictureSize = 20;

class PictureStores {
 public:
  static constexpr int kImage2Size = 79;  // 0..63 types, 65..78 report icons
  static constexpr int kImage3Size = 8;
  static constexpr int kImage4Size = 8;

  PictureStores();

  // The item of a store; an index that holds no picture gives an empty one.
  const Picture& Image2(int index) const;
  const Picture& Image3(int index) const;
  const Picture& Image4(int index) const;
  const Picture& picture(PictureRef ref) const;

 private:
  std::array<Picture, kImage2Size> image2_;
  std::array<Picture, kImage3Size> image3_;
  std::array<Picture, kImage4Size> image4_;
};

}  // namespace hvx
