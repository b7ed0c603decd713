#include "widgets/PictureStores.h"

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

#include <utility>

// The resources live in a static library: make sure the linker keeps them,
// and register them once however many windows load the stores.
static int registerIconResources() {
  Q_INIT_RESOURCE(icons);
  return 0;
}
static void initIconResources() {
  static const int registered = registerIconResources();
  Q_UNUSED(registered);
}

namespace hvx {
namespace {

struct StoreEntry {
  int index;
  const char* name;  // file in assets/icons, without ".svg"
};

// Function types 45..47 and 52..59 have no picture of their own: they show
// the basic tile. A pair partner is hidden behind its head; one that a
// foreign file left without its head shows the picture of a type the grid
// cannot use.
constexpr StoreEntry kImage2[] = {
    {0, "input"},
    {1, "output"},
    {2, "basic_f"},
    {3, "timer"},
    {4, "timer_impulser"},
    {5, "timer_pulse"},
    {6, "clock"},
    {7, "master"},
    {8, "intruder_passive"},
    {9, "intruder_active"},
    {10, "intruder_manual_arm"},
    {11, "intruder_door_arm"},
    {12, "intruder_siren"},
    {13, "intruder_callout"},
    {14, "water_passive"},
    {15, "water_active"},
    {16, "water_reset"},
    {17, "water_siren"},
    {18, "water_callout"},
    {19, "smoke_passive"},
    {20, "smoke_active"},
    {21, "smoke_reset"},
    {22, "smoke_siren"},
    {23, "smoke_callout"},
    {24, "common_siren"},
    {25, "motion"},
    {26, "counter"},
    {27, "intruder_codelock_arm"},
    {28, "input_28"},
    {29, "input_29"},
    {30, "time_on_bus"},
    {31, "multiplexer"},
    {32, "isa_passive"},
    {33, "isa_active"},
    {34, "isa_acknowledge"},
    {35, "isa_reset"},
    {36, "isa_lamp_test"},
    {37, "isa_siren"},
    {38, "unknown"},
    {39, "unknown"},
    {40, "roller_blind"},
    {41, "unknown"},
    {42, "roller_master"},
    {43, "unknown"},
    {44, "output_44"},
    {48, "analogue_sensor"},
    {49, "analogue_lux"},
    {50, "analogue_wind"},
    {51, "analogue_temp"},
    {60, "radio_substation"},
    {61, "radio_group"},
    {62, "unknown"},
    {63, "invalid"},
    // Report icons.
    {65, "event_bit6"},
    {66, "event_bit7"},
    {67, "event_both"},
    {68, "day_off"},
    {69, "day_on"},
    {70, "cell_not_allowed"},
    {71, "cell_off"},
    {72, "cell_on"},
    {73, "cell_not_driven"},
    {74, "roller_cell_none"},
    {75, "roller_cell_member"},
    {76, "roller_cell_free"},
    {77, "cell_empty"},
    {78, "event_head"},
};

constexpr StoreEntry kImage3[] = {
    {0, "input_option"},       // type 0 with its option set
    {1, "output_link"},        // type 1 mirroring a channel of another net
    {4, "roller_master_alt"},  // roller master, language slot 1
    {5, "master_alt"},         // master, language slot 1
    {6, "master_alt_rt"},      // master with week programs, language slot 1
    {7, "master_rt"},          // master with week programs
};

constexpr StoreEntry kImage4[] = {
    {0, "master_ff"},         // master in flip-flop form
    {5, "master_alt_ff"},     // the same, language slot 1
    {6, "master_alt_rt_ff"},  // flip-flop with week programs, language slot 1
    {7, "master_rt_ff"},      // flip-flop with week programs
};

template <std::size_t N, std::size_t M>
void fill(std::array<Picture, N>& store, const StoreEntry (&entries)[M]) {
  for (const StoreEntry& entry : entries) {
    store[static_cast<std::size_t>(entry.index)] =
        Picture::fromSvg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry.name)));
  }
}

template <std::size_t N>
const Picture& item(const std::array<Picture, N>& store, int index) {
  static const Picture none;
  return index >= 0 && index < static_cast<int>(N) ? store[static_cast<std::size_t>(index)] : none;
}

}  // namespace

Picture Picture::fromSvg(const QString& path) {
  auto renderer = std::make_shared<QSvgRenderer>(path);
  Picture picture;
  if (renderer->isValid()) {
    picture.source_ = path;
    picture.renderer_ = std::move(renderer);
  }
  return picture;
}

void Picture::paint(QPainter& painter, const QRectF& target) const {
  if (renderer_) {
    renderer_->render(&painter, target);
  }
}

QPixmap Picture::pixmap(int size, qreal devicePixelRatio) const {
  const int side = qRound(size * devicePixelRatio);
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  if (renderer_) {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, QRectF(0, 0, side, side));
  }
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

PictureStores::PictureStores() {
  initIconResources();
  fill(image2_, kImage2);
  fill(image3_, kImage3);
  fill(image4_, kImage4);
}

const Picture& PictureStores::Image2(int index) const { return item(image2_, index); }
const Picture& PictureStores::Image3(int index) const { return item(image3_, index); }
const Picture& PictureStores::Image4(int index) const { return item(image4_, index); }

const Picture& PictureStores::picture(PictureRef ref) const {
  switch (ref.store) {
    case PictureStore::Image2: return Image2(ref.index);
    case PictureStore::Image3: return Image3(ref.index);
    case PictureStore::Image4: return Image4(ref.index);
  }
  return Image2(-1);
}

}  // namespace hvx
