// The artwork of the channel grid: every stored picture draws an image of
// its own, the tiles show their pictures where the window draws them (faded
// on a channel held for the radio modem, sharp at twice the pixel density),
// and pictures a technician must tell apart differ by more than a dot.

#include "MainWindowFixture.h"

#include "main_window/ChannelTile.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <cstdlib>
#include <map>
#include <vector>

namespace hvx::test {
namespace {

class ArtworkTest : public MainWindowTest {
 protected:
  ArtworkTest() {
    // One channel of every family, row by row.
    const std::array<int, 48> types = {
        0,  1,  2,  28, 29, 44, 0,  1,   // A: inputs and outputs (A7, A8 with options)
        3,  4,  5,  6,  7,  7,  7,  7,   // B: timers, clock, masters
        8,  9,  10, 11, 12, 13, 27, 24,  // C: intruder, common siren
        14, 15, 16, 17, 18, 25, 26, 1,   // D: water, motion, counter
        19, 20, 21, 22, 23, 30, 31, 60,  // E: smoke, time on bus, multiplexer, radio
        32, 33, 34, 35, 36, 37, 61, 39,  // F: ISA, radio group, a type without picture
    };
    for (int ch = 0; ch < static_cast<int>(types.size()); ++ch) {
      putType(ch, types[ch]);
    }
    project.ChannelParams[6][1] = 1;    // input with its option
    project.ChannelParams[7][1] = 1;    // output linked to another net
    project.ChannelParams[13][21] = 1;  // master with week programs
    project.ChannelParams[14][22] = 1;  // master, flip-flop
    project.ChannelParams[15][21] = 1;  // both
    project.ChannelParams[15][22] = 1;
    putType(48, 40);  // roller blind G1 with its partner G2
    putType(49, 41);
    putType(50, 42);  // roller master G3 with its partner G4
    putType(51, 43);
    putType(52, 48);
    putType(53, 49);
    putType(54, 50);
    putType(55, 51);
    project.CurChannel = 20;
    program.Texts[1] = QStringLiteral("File");
    program.Texts[8] = QStringLiteral("Edit");
  }
};

// Whether two pixels differ by a clear step, not by anti-aliasing: in
// coverage, or in colour where both are drawn.
bool clearlyDiffer(const QColor& p, const QColor& q) {
  const int alpha = std::abs(p.alpha() - q.alpha());
  const int colour = std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
  return alpha > 96 || (p.alpha() > 96 && q.alpha() > 96 && colour > 150);
}

// How many pixels of two images of the same size clearly differ.
int differingPixels(const QImage& a, const QImage& b) {
  const QImage first = a.convertToFormat(QImage::Format_ARGB32);
  const QImage second = b.convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) {
      if (clearlyDiffer(first.pixelColor(x, y), second.pixelColor(x, y))) {
        ++differing;
      }
    }
  }
  return differing;
}

// How many of a 20 x 20 picture's pixels two pictures draw differently, as
// the grid shows them at 1x.
int differingPixels(const Picture& a, const Picture& b) {
  return differingPixels(a.pixmap(kPictureSize).toImage(), b.pixmap(kPictureSize).toImage());
}

// The picture as it should come out on a background of `background`, at
// `opacity` and `ratio` device pixels per logical pixel.
QImage onBackground(const Picture& picture, const QColor& background, qreal ratio, qreal opacity = 1.0) {
  const int side = qRound(kPictureSize * ratio);
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(background);
  QPainter painter(&image);
  painter.setOpacity(opacity);
  // Pixel for pixel: the pixmap's own ratio would draw it at its logical size.
  painter.drawImage(QRect(0, 0, side, side), picture.pixmap(kPictureSize, ratio).toImage());
  return image;
}

TEST_F(ArtworkTest, EveryStoredPictureDrawsAnImageOfItsOwn) {
  // One image per drawing: the stores share a drawing where several types
  // have no picture of their own.
  std::map<QString, QImage> drawings;
  const auto collect = [&](int size, const Picture& (F_main::*item)(int) const, const char* store) {
    for (int i = 0; i < size; ++i) {
      const Picture& picture = (*window.*item)(i);
      if (picture.isNull()) continue;
      const QImage image = picture.pixmap(kPictureSize).toImage().convertToFormat(QImage::Format_ARGB32);
      int drawn = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          drawn += image.pixelColor(x, y).alpha() > 96 ? 1 : 0;
        }
      }
      EXPECT_GE(drawn, 20) << store << "(" << i << ") " << picture.source().toStdString() << " draws next to nothing";
      drawings.emplace(picture.source(), image);
    }
  };
  collect(PictureStores::kImage2Size, &F_main::Image2, "Image2");
  collect(PictureStores::kImage3Size, &F_main::Image3, "Image3");
  collect(PictureStores::kImage4Size, &F_main::Image4, "Image4");
  // Every picture the grid and the reports ask for is in the resources:
  // the function types but those without a picture of their own, and the
  // report icons.
  for (int i = 0; i < PictureStores::kImage2Size; ++i) {
    const bool none = (i >= 45 && i <= 47) || (i >= 52 && i <= 59) || i == 64;
    EXPECT_EQ(window->Image2(i).isNull(), none) << "Image2(" << i << ")";
  }
  for (const int i : {0, 1, 4, 5, 6, 7}) {
    EXPECT_FALSE(window->Image3(i).isNull()) << "Image3(" << i << ")";
  }
  for (const int i : {0, 5, 6, 7}) {
    EXPECT_FALSE(window->Image4(i).isNull()) << "Image4(" << i << ")";
  }

  // No two drawings come out the same (the lookalikes a technician must
  // tell apart at a glance are held to more below).
  for (auto a = drawings.begin(); a != drawings.end(); ++a) {
    for (auto b = std::next(a); b != drawings.end(); ++b) {
      EXPECT_GT(differingPixels(a->second, b->second), 0)
          << a->first.toStdString() << " and " << b->first.toStdString() << " come out the same";
    }
  }
}

// Each tile shows its picture where the window draws it: the grid's pixels
// over the tile are the picture's on the window's background.
TEST_F(ArtworkTest, TilesShowTheirPicturesWhereTheWindowDrawsThem) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QWidget* grid = window->centralWidget();
  // Drawn at 1x and at twice the pixel density, as on a high-dpi screen:
  // the tiles are vectors and come out sharp, not enlarged.
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    QPixmap shot(grid->size() * ratio);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::white);
    grid->render(&shot);
    const QImage image = shot.toImage().convertToFormat(QImage::Format_ARGB32);
    // The corner of a tile is outside its picture, and tile A1 has no
    // selection mark.
    const QPoint corner = window->Image1(0)->mapTo(grid, QPoint(0, 0)) * ratio;
    const QColor background = image.pixelColor(corner);
    const int side = qRound(kPictureSize * ratio);
    int shown = 0;
    for (int ch = 0; ch < 56; ++ch) {
      const ChannelTile* tile = window->Image1(ch);
      if (tile->isHidden()) continue;
      ASSERT_FALSE(tile->picture().isNull()) << "tile " << ch << " shows no picture";
      const QPoint origin = tile->mapTo(grid, QPoint(0, 0));
      const int inset = (tile->width() - kPictureSize) / 2;
      // The selection mark runs along the tile's edge; at twice the density
      // its line reaches a pixel into the picture's square.
      const int mark = tile->borderStyle() != 0 ? qRound(ratio) : 0;
      const QRect inner(mark, mark, side - 2 * mark, side - 2 * mark);
      const QImage drawn = image.copy(qRound((origin.x() + inset) * ratio), qRound((origin.y() + inset) * ratio),
                                      side, side).copy(inner);
      const QImage full = onBackground(tile->picture(), background, ratio).copy(inner);
      // A few pixels for the anti-aliased edges, drawn on the background at
      // once instead of onto a clear image first.
      const int tolerance = side * side / 50;
      if (tile->isEnabled()) {
        EXPECT_LE(differingPixels(drawn, full), tolerance) << "tile " << ch;
        ++shown;
      } else {
        // A channel held for the radio modem: the picture faded.
        const QImage faded = onBackground(tile->picture(), background, ratio, 0.55).copy(inner);
        EXPECT_LT(differingPixels(drawn, faded), differingPixels(drawn, full)) << "tile " << ch << " is not faded";
      }
    }
    EXPECT_GE(shown, 40);
  }

  // The hidden partners leave gaps, the radio group is drawn faded.
  EXPECT_TRUE(window->Image1(49)->isHidden());
  EXPECT_TRUE(window->Image1(51)->isHidden());
  EXPECT_FALSE(window->Image1(46)->isEnabled());
}

// Pictures a technician told apart only by a dot or by a similar outline.
TEST_F(ArtworkTest, LookalikesDifferByMoreThanADot) {
  // A quarter of the tile for a new outline or glyph; a tenth where the
  // outline alone sets the two apart. A dot, a shifted line or a tint stays
  // well below either.
  constexpr int kOwnGlyph = 100;
  constexpr int kOwnOutline = 40;
  struct Pair {
    int a;
    int b;
    int atLeast;
    const char* what;
  };
  const Pair pairs[] = {
      {0, 28, kOwnGlyph, "input and basic type 28"},
      {0, 29, kOwnGlyph, "input and basic type 29"},
      {28, 29, kOwnOutline, "basic types 28 and 29"},
      {1, 44, kOwnGlyph, "free output and light sync"},
      {8, 19, kOwnGlyph, "intruder and smoke passive detectors"},
      {9, 20, kOwnGlyph, "intruder and smoke active detectors"},
      {12, 22, kOwnGlyph, "intruder and smoke sirens"},
      {13, 23, kOwnGlyph, "intruder and smoke call-outs"},
      {14, 19, kOwnGlyph, "water and smoke passive detectors"},
  };
  for (const Pair& pair : pairs) {
    const int differing = differingPixels(window->Image2(pair.a), window->Image2(pair.b));
    EXPECT_GE(differing, pair.atLeast) << pair.what << " (" << pair.a << ", " << pair.b << ")";
  }
}

}  // namespace
}  // namespace hvx::test
