#pragma once

#include "app/AppContext.h"

#include <QWidget>

#include <array>

class QCloseEvent;
class QFrame;

namespace hvx {

class DeviceLink;
class FirmwarePage;

// The tools window: four unrelated editors, one visible at a time, chosen by
// the Tag the opener writes before it shows the window ("ktfirm" firmware,
// "logic" logic blocks, "Holiday" holiday calendar, "ExtRef" links of the
// current channel). Each activation rebuilds the page from the tables.
class F_Tools : public QWidget {
  Q_OBJECT

 public:
  explicit F_Tools(AppContext& context, QWidget* parent = nullptr);

  static constexpr int kWidthTwips = 5280;
  static constexpr int kHeightTwips = 8000;

  QString Tag;

  // Hides every page and rebuilds the one the Tag names. With doSetFocus the
  // logic and links pages put the focus into their first box.
  void Update_Tools_Form_elements(bool doSetFocus);

  QFrame* Frame_Holiday_Setup = nullptr;
  QFrame* Frame_Logic_Setup = nullptr;
  QFrame* F_Firmware = nullptr;
  QFrame* F_Ch_Links = nullptr;

  // The firmware page inside F_Firmware, with its seams to the main window.
  FirmwarePage* firmwarePage() const { return firmware_; }
  // The link whose controller the firmware page shows and programs.
  void setDeviceLink(DeviceLink* link);

 signals:
  // The firmware page has just been built and shown.
  void firmwarePageRequested();

 protected:
  bool event(QEvent* event) override;
  // The close box leaves the firmware page as its exit button does: a
  // download stops and the other windows are enabled again.
  void closeEvent(QCloseEvent* event) override;

 private:
  QFrame* makePage(const QString& name);
  void showPage(QFrame* page);

  AppContext& ctx_;
  FirmwarePage* firmware_ = nullptr;  // owned by F_Firmware
};

}  // namespace hvx
