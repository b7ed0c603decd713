#pragma once

#include "context/AppContext.h"
#include "link/FirmwareFile.h"
#include "link/TransferKinds.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace hvx {

class DeviceLink;
struct Identification;

// The firmware page's controls by their design names; tests reach them
// through FirmwarePage::widgets().
struct FirmwarePageWidgets {
  QLabel* Picture2 = nullptr;
  QPushButton* C_UpdateFirmware = nullptr;
  QPushButton* C_DownLoadBin = nullptr;
  QPushButton* C_ProgFirmWare = nullptr;
  QPushButton* C_firmwExit = nullptr;
  std::array<QLabel*, 3> L_KT_version{};
  QLabel* L_BinFileInfo = nullptr;
  QLabel* Img_file = nullptr;
  QLabel* Img_Downloaded = nullptr;
  QLabel* Img_Flash = nullptr;
};

// The firmware page of the tools window: three steps, one button each (choose
// and check a file, download its image, let the controller program it), and
// three pictures that show how far the sequence has come. The transfer runs
// in the device link; the page starts it, keeps the buttons in step with it
// and shows the results.
//
// The main and settings windows are disabled only while a download or the
// programming runs, and enabled again on every way out: the page says so by
// transferRunningChanged, which start-up connects to them.
class FirmwarePage : public QWidget, private FirmwarePageWidgets {
  Q_OBJECT

 public:
  explicit FirmwarePage(AppContext& context, QWidget* parent = nullptr);
  ~FirmwarePage() override;

  // For tests only: the controls, to click, type into and read as the user
  // does, so writable (QTest drives a QWidget*). The program never calls it:
  // other windows ask through public methods and signals, and a test
  // (WindowControls) fails on a call below src/.
  const FirmwarePageWidgets& widgets() const { return *this; }

  // The link whose controller the page shows and programs. The page follows
  // its identification and lost signals itself.
  void setDeviceLink(DeviceLink* link);

  // The page build: device picture, captions, and the file picture while a
  // checked file is loaded.
  void build();

  // The firmware page's part of the status display.
  void showIdentified(const Identification& ident);
  void showDeviceLost();

  // The window is closed by its close box: like leaving by the exit button,
  // without the window hiding itself again.
  void windowClosing();

  bool FirmwareValid() const;
  // The loaded file; nothing before the first file was chosen.
  const LoadedFirmware* loadedFirmware() const { return loaded_.get(); }
  // A download or the programming is running.
  bool transferRunning() const { return stage_ != Stage::Idle; }

  // The four buttons' Click handlers.
  void C_UpdateFirmware_Click();
  void C_DownLoadBin_Click();
  void C_ProgFirmWare_Click();
  void C_firmwExit_Click();

  static constexpr int kStepHelpId = 1910;

 signals:
  // The exit button asks the window to hide.
  void leaveRequested();
  // A download or the programming started (true), or ended on any way out
  // (false): the main and settings windows take no input meanwhile.
  void transferRunningChanged(bool running);
  // The main window's transfer label: "Writing to device 7" while a download
  // goes to a device behind a forwarding controller; an empty text hides it.
  void transferDeviceChanged(const QString& caption);

 private:
  enum class Stage { Idle, Downloading, Programming };

  void createControls();
  void layOutControls();
  void setCaptions();
  void showVersionLines(const Identification& ident);
  void onDownloadFinished(DownloadResult result);
  void onCommitFinished(ReadyResult result);
  std::optional<ConnectedController> connectedController() const;
  std::optional<uint8_t> chooseDevice();
  void startDownload(uint8_t address);
  void releaseHeldDownload();
  void stopOwnTransfer();
  void enableOtherWindows(bool enabled);
  void setTransferLabel(const QString& caption);
  const QString& text(int n) const;

  AppContext& ctx_;
  QPointer<DeviceLink> link_;
  std::unique_ptr<LoadedFirmware> loaded_;
  Stage stage_ = Stage::Idle;
  bool leaving_ = false;  // the exit button or the close box stopped the download
};

// The message a programming result shows: language text and box style, or
// nothing for a controller that is ready.
struct ProgrammingMessage {
  int text = 0;
  int style = 0;
};
std::optional<ProgrammingMessage> programmingMessage(int readyResult);

}  // namespace hvx
