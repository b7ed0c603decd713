#include "tools/F_Tools.h"

#include "model/Encodings.h"
#include "platform/Twips.h"
#include "texts/Language.h"
#include "tools/FirmwarePage.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QShortcut>
#include <QVBoxLayout>

namespace hvx {

F_Tools::F_Tools(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(context) {
  setObjectName(QStringLiteral("F_Tools"));
  setFixedSize(twips(kWidthTwips), twips(kHeightTwips));
  Frame_Holiday_Setup = makePage(QStringLiteral("Frame_Holiday_Setup"));
  Frame_Logic_Setup = makePage(QStringLiteral("Frame_Logic_Setup"));
  F_Firmware = makePage(QStringLiteral("F_Firmware"));
  F_Ch_Links = makePage(QStringLiteral("F_Ch_Links"));
  auto* firmwareLayout = new QVBoxLayout(F_Firmware);
  firmwareLayout->setContentsMargins(0, 0, 0, 0);
  firmware_ = new FirmwarePage(ctx_, F_Firmware);
  firmwareLayout->addWidget(firmware_);
  connect(firmware_, &FirmwarePage::leaveRequested, this, &QWidget::hide);
  // F1 anywhere in the window shows the help of the control that had the focus last.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] {
    ShowHelpText(ctx_.dialogs, ctx_.program, ctx_.program.FocusHelpId, ctx_.program.FocusTag);
  });
}

QFrame* F_Tools::makePage(const QString& name) {
  auto* page = new QFrame(this);  // owned by the window
  page->setObjectName(name);
  page->setGeometry(twips(120), twips(120), twips(4935), twips(7335));
  page->hide();
  return page;
}

void F_Tools::showPage(QFrame* page) {
  page->raise();
  page->show();
}

void F_Tools::Update_Tools_Form_elements(bool doSetFocus) {
  Q_UNUSED(doSetFocus);  // used by the logic and links pages once they have boxes
  Frame_Holiday_Setup->hide();
  Frame_Logic_Setup->hide();
  F_Firmware->hide();
  F_Ch_Links->hide();

  const QString tag = Tag;
  if (tag == QLatin1String("ktfirm")) {
    setWindowTitle(ctx_.program.text(298));
    showPage(F_Firmware);
    firmware_->build();
    emit firmwarePageRequested();
  } else if (tag == QLatin1String("logic")) {
    setWindowTitle(ctx_.program.text(10));
    showPage(Frame_Logic_Setup);
  } else if (tag == QLatin1String("Holiday")) {
    setWindowTitle(ctx_.program.text(14));
    showPage(Frame_Holiday_Setup);
  } else if (tag == QLatin1String("ExtRef")) {
    setWindowTitle(Num_2_Channel(ctx_.project.CurChannel) + QStringLiteral("   ") +
                   ctx_.program.text(411));
    showPage(F_Ch_Links);
  }
}

void F_Tools::setDeviceLink(DeviceLink* link) { firmware_->setDeviceLink(link); }

void F_Tools::closeEvent(QCloseEvent* event) {
  firmware_->windowClosing();
  QWidget::closeEvent(event);
}

bool F_Tools::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    Update_Tools_Form_elements(true);
  }
  return QWidget::event(event);
}

}  // namespace hvx
