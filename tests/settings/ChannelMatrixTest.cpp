// The matrix widget of the channel page on its own: cells, pictures, hidden
// cells, clicks with their button, keys and the focus. Screenshots of both
// kinds with 16 and 128 channels are saved into the build folder.

#include "model/ChannelPageRules.h"
#include "settings/ChannelMatrix.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace hvx::test {
namespace {

// Fills a matrix the way the panels do: a checkerboard of states, cell 0
// selected, the cells above lastChannel hidden.
void fill(ChannelMatrix& matrix, int lastChannel) {
  // Master cells cycle through four states by cell % 4 and roller cells through -1, 0 and 3 by
  // cell % 3; only cell 0 is drawn selected, and visibility is decided per cell from lastChannel
  // by the page rules.
  for (int cell = 0; cell < matrix.cellCount(); ++cell) {
    if (matrix.kind() == ChannelMatrix::Kind::Master) {
      matrix.setCellPicture(cell, masterCellPicture(cell % 4, cell == 0));
      matrix.setCellVisible(cell, masterCellShown(cell, lastChannel));
    } else {
      const int state = cell % 3 == 0 ? -1 : cell % 3 == 1 ? 0 : 3;
      matrix.setCellPicture(cell, rollerCellPicture(state, cell == 0));
      matrix.setCellVisible(cell, rollerCellShown(cell, lastChannel));
    }
  }
}

TEST(ChannelMatrix, MasterAndRollerKindsHaveTheirCellsAndColumns) {
  ChannelMatrix master(ChannelMatrix::Kind::Master);
  ChannelMatrix roller(ChannelMatrix::Kind::Roller);
  // Both kinds have 16 rows: 128 cells in 8 columns for the master kind, 64 cells in 4 columns for
  // the roller kind.
  EXPECT_EQ(master.cellCount(), 128);
  EXPECT_EQ(master.columns(), 8);
  EXPECT_EQ(master.pictureCount(), 8);
  EXPECT_EQ(roller.cellCount(), 64);
  EXPECT_EQ(roller.columns(), 4);
  EXPECT_EQ(roller.pictureCount(), 6);
  // Row r is group letter r: cell 9 (B2) sits below cell 1 (A2).
  EXPECT_EQ(master.cellRect(9).x(), master.cellRect(1).x());
  // QRect::bottom() is top + height - 1, so bottom() + 1 means the next row starts right under the
  // cell with no gap.
  EXPECT_EQ(master.cellRect(9).y(), master.cellRect(1).bottom() + 1);
  // With 4 columns, roller cell 5 is row 1, column 1, directly under cell 1.
  EXPECT_EQ(roller.cellRect(5).y(), roller.cellRect(1).bottom() + 1);
  // Every picture index must render to a pixmap, not just the ones fill() uses.
  for (int i = 0; i < master.pictureCount(); ++i) {
    EXPECT_FALSE(master.picture(i).isNull()) << i;
  }
  for (int i = 0; i < roller.pictureCount(); ++i) {
    EXPECT_FALSE(roller.picture(i).isNull()) << i;
  }
}

TEST(ChannelMatrix, SelectedFormsDifferFromThePlainPictures) {
  // Renders at 20 pixels so two pictures can be compared pixel by pixel through QImage equality.
  auto image = [](const Picture& picture) { return picture.pixmap(20).toImage(); };
  ChannelMatrix master(ChannelMatrix::Kind::Master);
  for (int s = 0; s < 4; ++s) {
    // For the master kind, picture s + 4 is compared against plain picture s, and the four plain
    // pictures must also differ from each other.
    EXPECT_NE(image(master.picture(s)), image(master.picture(s + 4))) << s;
    for (int t = s + 1; t < 4; ++t) {
      EXPECT_NE(image(master.picture(s)), image(master.picture(t))) << s << " " << t;
    }
  }
  ChannelMatrix roller(ChannelMatrix::Kind::Roller);
  for (int p = 0; p < 3; ++p) {
    // For the roller kind, the selected form sits 3 places after each of its 3 plain pictures.
    EXPECT_NE(image(roller.picture(p)), image(roller.picture(p + 3))) << p;
  }
}

TEST(ChannelMatrix, CellsKeepTheirPictureAndIgnoreIndexesOutside) {
  ChannelMatrix matrix(ChannelMatrix::Kind::Master);
  matrix.setCellPicture(5, 6);
  EXPECT_EQ(matrix.cellPicture(5), 6);
  // The master kind has pictures 0..7, so 8 is out of range and cell 5 keeps 6.
  matrix.setCellPicture(5, 8);    // no such picture
  matrix.setCellPicture(128, 1);  // no such cell
  matrix.setCellPicture(-1, 1);
  EXPECT_EQ(matrix.cellPicture(5), 6);
  // Reading a cell that does not exist gives -1 instead of failing.
  EXPECT_EQ(matrix.cellPicture(128), -1);
  ChannelMatrix roller(ChannelMatrix::Kind::Roller);
  roller.setCellPicture(63, 5);
  roller.setCellPicture(64, 1);
  // The roller kind has pictures 0..5, so 6 is rejected and cell 1 keeps its starting picture 0.
  roller.setCellPicture(1, 6);
  EXPECT_EQ(roller.cellPicture(63), 5);
  EXPECT_EQ(roller.cellPicture(1), 0);
  // A cell index past the end reports itself as hidden.
  EXPECT_FALSE(roller.isCellVisible(64));
}

TEST(ChannelMatrix, ClicksCarryTheCellAndTheButtonAndHiddenCellsTakeNone) {
  ChannelMatrix matrix(ChannelMatrix::Kind::Master);
  fill(matrix, 15);
  matrix.show();
  QSignalSpy clicks(&matrix, &ChannelMatrix::cellClicked);

  QTest::mouseClick(&matrix, Qt::LeftButton, {}, matrix.cellRect(10).center());
  // 21 - 8 is cell 13: row 1, column 5 of the 8-column grid.
  QTest::mouseClick(&matrix, Qt::RightButton, {}, matrix.cellRect(21 - 8).center());
  QTest::mouseClick(&matrix, Qt::LeftButton, {}, matrix.cellRect(16).center());  // hidden
  QTest::mouseClick(&matrix, Qt::LeftButton, {}, QPoint(1, 1));                  // the labels

  // Only the two clicks on visible cells emit a signal; the hidden cell and the point outside the
  // cells emit none.
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks[0][0].toInt(), 10);
  EXPECT_EQ(clicks[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
  EXPECT_EQ(clicks[1][0].toInt(), 13);
  EXPECT_EQ(clicks[1][1].value<Qt::MouseButton>(), Qt::RightButton);
  // A hidden cell still has a rectangle, but hit testing skips it.
  EXPECT_EQ(matrix.cellAt(matrix.cellRect(16).center()), -1);
}

TEST(ChannelMatrix, RollerHidesThePairsAboveTheChannelCount) {
  ChannelMatrix roller(ChannelMatrix::Kind::Roller);
  fill(roller, 15);
  for (int cell = 0; cell < 64; ++cell) {
    // With 16 channels only roller cells 0..7 show, which is two channels per cell.
    EXPECT_EQ(roller.isCellVisible(cell), cell <= 7) << cell;
  }
  fill(roller, 127);
  EXPECT_TRUE(roller.isCellVisible(63));
}

// The focus frame encloses the rows of the channels in use, not the empty
// rows below them.
TEST(ChannelMatrix, TheFocusFrameEnclosesOnlyTheRowsInUse) {
  struct Case {
    ChannelMatrix::Kind kind;
    int lastChannel;
    int lastCell;  // the last cell shown
  };
  const Case cases[] = {
      {ChannelMatrix::Kind::Master, 15, 15},   {ChannelMatrix::Kind::Master, 63, 63},
      {ChannelMatrix::Kind::Master, 127, 127}, {ChannelMatrix::Kind::Roller, 15, 7},
      {ChannelMatrix::Kind::Roller, 127, 63},
  };
  for (const Case& c : cases) {
    ChannelMatrix matrix(c.kind);
    fill(matrix, c.lastChannel);
    const QRect frame = matrix.focusFrame();
    EXPECT_EQ(frame.topLeft(), matrix.cellRect(0).topLeft()) << c.lastChannel;
    // With 8 columns, master cell 15 ends row 1, so the frame spans two rows; roller cell 7 ends
    // row 1 of the 4-column grid.
    EXPECT_EQ(frame.bottomRight(), matrix.cellRect(c.lastCell).bottomRight()) << c.lastChannel;
  }
}

TEST(ChannelMatrix, KeysReachThePageAsClassicCodesExceptTheWindowsOwn) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QLineEdit(&window);
  auto* matrix = new ChannelMatrix(ChannelMatrix::Kind::Roller, &window);
  layout->addWidget(before);
  layout->addWidget(matrix);
  window.show();
  matrix->setFocus();
  // Passes if the window becomes active or, failing that, if the matrix already holds the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window) || matrix->hasFocus());
  QSignalSpy keys(matrix, &ChannelMatrix::keyPressed);

  QTest::keyClick(matrix, Qt::Key_Right);
  QTest::keyClick(matrix, Qt::Key_Down);
  QTest::keyClick(matrix, Qt::Key_0);
  QTest::keyClick(matrix, Qt::Key_1, Qt::KeypadModifier);
  QTest::keyClick(matrix, Qt::Key_X);
  QTest::keyClick(matrix, Qt::Key_Return);
  QTest::keyClick(matrix, Qt::Key_C, Qt::ControlModifier);  // the main window's
  QTest::keyClick(matrix, Qt::Key_F1);                      // help

  std::vector<int> codes;
  for (const auto& args : keys) {
    codes.push_back(args[0].toInt());
  }
  // The codes follow the clicks in order: Right 39, Down 40, digit 0 48, keypad 1 97, X 88, Return
  // 13. Ctrl+C and F1 add no entry.
  EXPECT_EQ(codes, (std::vector<int>{39, 40, 48, 97, 88, 13}));
}

TEST(ChannelMatrix, TakesTheFocusOnAClickWithTheKeyBoxsTagAndHelpNumber) {
  FocusSession focus;
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QLineEdit(&window);
  auto* matrix = new ChannelMatrix(ChannelMatrix::Kind::Master, &window);
  setControlTag(matrix, QStringLiteral("EditMask"));
  setHelpContextId(matrix, 710);
  // The expectations below depend on this handler passing the matrix to the session when the focus
  // arrives.
  QObject::connect(matrix, &ChannelMatrix::focusEntered, matrix, [&] { focus.Select_FocusText(matrix); });
  layout->addWidget(before);
  layout->addWidget(matrix);
  // All 128 channels are filled so that cell 40 is visible and can take the click.
  fill(*matrix, 127);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Moving the focus away first means only the click can bring it back to the matrix and emit
  // focusEntered.
  before->setFocus();

  QTest::mouseClick(matrix, Qt::LeftButton, {}, matrix->cellRect(40).center());
  EXPECT_TRUE(matrix->hasFocus());
  EXPECT_EQ(focus.FocusTag, QStringLiteral("EditMask"));
  EXPECT_EQ(focus.FocusHelpId, 710);
}

void saveShot(QWidget& widget, const QString& name) {
  // HVX_BINARY_DIR is joined to the literal at compile time, and %1 is replaced by the shot's
  // name.
  const QString path = QStringLiteral(HVX_BINARY_DIR "/%1.png").arg(name);
  // QImage::save returns false when it cannot write, and the path is then printed with the
  // failure.
  EXPECT_TRUE(widget.grab().toImage().save(path)) << path.toStdString();
}

TEST(ChannelMatrix, ScreenshotsWith16And128Channels) {
  // The last channels 15 and 127 give the files channel_matrix_16.png and channel_matrix_128.png.
  for (int last : {15, 127}) {
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: white"));
    auto* layout = new QHBoxLayout(&window);
    auto* master = new ChannelMatrix(ChannelMatrix::Kind::Master, &window);
    auto* roller = new ChannelMatrix(ChannelMatrix::Kind::Roller, &window);
    layout->addWidget(master, 0, Qt::AlignTop);
    layout->addWidget(roller, 0, Qt::AlignTop);
    fill(*master, last);
    fill(*roller, last);
    window.show();
    // Waits until the window is exposed so that grab() captures the laid-out widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    master->setFocus();  // its focus frame shows
    saveShot(window, QStringLiteral("channel_matrix_%1").arg(last + 1));
  }
}

}  // namespace
}  // namespace hvx::test
