#include "settings/F_options.h"

#include "platform/Twips.h"

namespace hvx {

F_options::F_options(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(context) {
  setObjectName(QStringLiteral("F_options"));
  setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
  move(twips(kLeftTwips), 0);
}

}  // namespace hvx
