// The alarm panels of the channel page on real windows: what the intruder
// siren's flash pattern shows over the panel it opens from.

#include "ChannelPageFixture.h"

#include <QAbstractButton>
#include <QImage>

namespace hvx::test {
namespace {

// The flash pattern opens over the intruder panel, at the panel's corner; the
// panel's options and labels must not show through its matrix.
TEST_F(ChannelPageTest, FlashPatternHidesThePanelBeneathIt) {
  project.ChannelParams[Intruder_Siren][field::Intruder::FlashOn] = 1;
  build(Intruder_Siren);
  get<QAbstractButton>(QStringLiteral("Cmd_Tyv_BlinkSet"))->click();
  QWidget* pattern = control(QStringLiteral("Frame_MasterFunction"));
  ASSERT_TRUE(pattern->isVisibleTo(options.get()));
  const QRect area(pattern->mapTo(options.get(), QPoint(0, 0)), pattern->size());

  const QImage over = options->grab(area).toImage();
  options->grab().save(QStringLiteral(HVX_BINARY_DIR "/screenshots/channel_12_flash_pattern.png"));
  control(QStringLiteral("Frame_Intruder"))->setVisible(false);
  const QImage alone = options->grab(area).toImage();
  EXPECT_TRUE(over == alone) << "the intruder panel shows through the flash pattern";
}

}  // namespace
}  // namespace hvx::test
