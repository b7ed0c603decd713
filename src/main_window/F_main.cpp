#include "main_window/F_main.h"

#include "platform/Twips.h"

#include <QCloseEvent>

namespace hvx {

F_main::F_main(AppContext& context, QWidget* parent) : QMainWindow(parent), ctx_(context) {
  setObjectName(QStringLiteral("F_main"));
  setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
  move(0, 0);
}

void F_main::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace hvx
