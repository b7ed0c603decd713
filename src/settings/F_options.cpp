#include "settings/F_options.h"

#include "model/Encodings.h"
#include "platform/Twips.h"

namespace hvx {
namespace {

constexpr int kTypeNames = 100;

}  // namespace

F_options::F_options(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(context) {
  setObjectName(QStringLiteral("F_options"));
  setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
  move(twips(kLeftTwips), 0);
}

void F_options::Update_Option_Form_elements() {
  // Stub: the page frames and their builders come with the settings pages.
  // Until then only the caption follows the page, so that every opener shows
  // which page it asked for.
  const auto& text = [this](int index) { return ctx_.program.text(index); };
  QString caption;
  if (Tag == QLatin1String("omkring")) {
    caption = text(0) + QStringLiteral(" HVX 20/HVX 21");
  } else if (Tag == QLatin1String("mainsetup")) {
    caption = text(9);
  } else if (Tag == QLatin1String("advanced")) {
    caption = text(388);
  } else if (Tag == QLatin1String("ComSetup")) {
    caption = text(389);
  } else if (Tag == QLatin1String("setlanguage")) {
    caption = text(15) + QLatin1Char(' ') + text(12);
  } else if (Tag == QLatin1String("SMS_Setup")) {
    caption = text(210);
  } else {
    const int ch = ctx_.project.CurChannel;
    caption = Num_2_Channel(ch) + QStringLiteral("   ") + text(kTypeNames + ctx_.project.funcType(ch));
  }
  setWindowTitle(caption);
}

}  // namespace hvx
