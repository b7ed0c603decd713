// Pictures of the grid and of every stored picture, saved into the build
// folder so that the artwork can be looked at (main_window.png, the same at
// twice the pixel density, and the whole picture set enlarged).

#include "MainWindowFixture.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <cstdlib>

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

void savePng(const QImage& image, const char* name) {
  const QString path = QStringLiteral(HVX_BINARY_DIR "/%1").arg(QLatin1String(name));
  ASSERT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(ArtworkTest, GridWithEveryFamilyIsSaved) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull());
  savePng(shot.toImage(), "main_window.png");

  // Drawn at twice the pixel density, as on a high-dpi screen: the tiles are
  // vectors and must come out sharp.
  QWidget* grid = window->centralWidget();
  QPixmap dense(grid->size() * 2);
  dense.setDevicePixelRatio(2.0);
  dense.fill(Qt::white);
  grid->render(&dense);
  savePng(dense.toImage(), "main_window@2x.png");

  // The hidden partners leave gaps, the radio group is drawn faded.
  EXPECT_TRUE(window->Image1(49)->isHidden());
  EXPECT_TRUE(window->Image1(51)->isHidden());
  EXPECT_FALSE(window->Image1(46)->isEnabled());
}

TEST_F(ArtworkTest, EveryStoredPictureIsSavedEnlarged) {
  struct Item {
    QString label;
    const Picture* picture;
  };
  std::vector<Item> items;
  for (int i = 0; i < PictureStores::kImage2Size; ++i) {
    if (!window->Image2(i).isNull()) {
      items.push_back({QStringLiteral("2/%1").arg(i), &window->Image2(i)});
    }
  }
  for (int i = 0; i < PictureStores::kImage3Size; ++i) {
    if (!window->Image3(i).isNull()) {
      items.push_back({QStringLiteral("3/%1").arg(i), &window->Image3(i)});
    }
  }
  for (int i = 0; i < PictureStores::kImage4Size; ++i) {
    if (!window->Image4(i).isNull()) {
      items.push_back({QStringLiteral("4/%1").arg(i), &window->Image4(i)});
    }
  }
  constexpr int kScale = 3;
  constexpr int kCell = 20 * kScale + 16;
  constexpr int kPerRow = 12;
  const int rows = (static_cast<int>(items.size()) + kPerRow - 1) / kPerRow;
  QImage sheet(kPerRow * kCell, rows * (kCell + 14), QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  for (int n = 0; n < static_cast<int>(items.size()); ++n) {
    const int x = (n % kPerRow) * kCell + 8;
    const int y = (n / kPerRow) * (kCell + 14) + 4;
    items[n].picture->paint(painter, QRectF(x, y, 20 * kScale, 20 * kScale));
    painter.drawText(QRect(x - 6, y + 20 * kScale + 2, kCell - 4, 14), Qt::AlignHCenter, items[n].label);
  }
  painter.end();
  savePng(sheet, "main_window_artwork.png");
}

// How many of a 20 x 20 picture's pixels two pictures draw differently, as
// the grid shows them at 1x: a pixel counts when its coverage or its colour
// differs by a clear step, not by anti-aliasing.
int differingPixels(const Picture& a, const Picture& b) {
  const QImage first = a.pixmap(kPictureSize).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage second = b.pixmap(kPictureSize).toImage().convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      const QColor p = first.pixelColor(x, y);
      const QColor q = second.pixelColor(x, y);
      const int alpha = std::abs(p.alpha() - q.alpha());
      const int colour =
          std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
      if (alpha > 96 || (p.alpha() > 96 && q.alpha() > 96 && colour > 150)) {
        ++differing;
      }
    }
  }
  return differing;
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
