// The serial side of the main window: the connection display fed by the
// device link's poll, the Read and Write commands of the File menu with their
// progress bar and stop button, and the COM menu's port opener.
//
// A transfer is started by its menu command and ends in the slot of the
// link's finished signal; the window stays live in between.

#include "main_window/F_main.h"

#include "link/ComPorts.h"
#include "link/DeviceLink.h"
#include "main_window/ProjectCommandRules.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/Twips.h"
#include "settings/F_options.h"
#include "storage/DeviceImage.h"
#include "tools/F_Tools.h"

#include <QAction>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>

#include <array>
#include <memory>

namespace hvx {
namespace {

// Language texts.

// A controller newer than this may hold settings the program does not show.
const QLatin1String kKnownVersion("0120");
constexpr const char* kUploadName = "Upload.x16";

// Colours of the activity light, as 0x00BBGGRR.
constexpr uint32_t kLedLight = 0xC0FFC0;
constexpr uint32_t kLedDark = 0x40FF40;
constexpr uint32_t kLedReading = 0x00FFFF;  // yellow, also for firmware
constexpr uint32_t kLedWriting = 0x0000FF;  // red

// Layout below the grid, in twips.
constexpr int kStatusLeft = 120;
constexpr int kLineLeft = 480;
constexpr int kLineWidth = 3900;
constexpr int kLineHeight = 255;
constexpr int kLabel1Top = 6180;
constexpr int kLabel2Top = 6420;
constexpr int kLedTop = 6240;
constexpr int kLedSide = 240;
constexpr int kDeviceLineTop = 6720;
constexpr int kProgressTop = 6990;
constexpr int kProgressWidth = 3000;
constexpr int kProgressHeight = 300;
constexpr int kStopLeft = 3240;
constexpr int kStopTop = 6960;
constexpr int kStopWidth = 1080;
constexpr int kStopHeight = 360;

// How the write's result is told: a language text and the box's icon.
struct WriteMessage {
  int text;
  int style;
};
constexpr std::array<WriteMessage, 7> kWriteMessages = {{
    {kTextWritten, msg::OkOnly},         // 0 stored
    {kTextStoreError, msg::OkOnly},      // 1 device status 3
    {kTextDataRejected, msg::Critical},  // 2 device status 4
    {kTextStoreFailed, msg::Critical},   // 3 device status 5
    {kTextNotReady, msg::OkOnly},        // 4 not ready in time
    {kTextNoAnswer, msg::OkOnly},        // 5 a block unanswered, or the controller lost
    {kTextNoAnswer, msg::OkOnly},        // 6 the commit unanswered
}};
constexpr int kWriteStopped = static_cast<int>(WriteResult::Stopped);

QColor classicColour(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

// A number as the classic Str() writes it: a blank in the sign's place.
QString signPlace(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

QLabel* statusLine(QWidget* parent, const char* name, int left, int top, int width) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(twips(left), twips(top), twips(width), twips(kLineHeight));
  return label;
}

}  // namespace

// ---------------------------------------------------------------------------
// Controls and wiring
// ---------------------------------------------------------------------------

void F_main::buildLinkControls() {
  Label1 = statusLine(grid_, "Label1", kLineLeft, kLabel1Top, kLineWidth);
  Label2 = statusLine(grid_, "Label2", kLineLeft, kLabel2Top, kLineWidth);
  ComLed = new QLabel(grid_);
  ComLed->setObjectName(QStringLiteral("ComLed"));
  ComLed->setGeometry(twips(kStatusLeft), twips(kLedTop), twips(kLedSide), twips(kLedSide));
  ComLed->setFrameShape(QFrame::Box);
  ComLed->setAutoFillBackground(true);
  ComLed->hide();
  paintComLed(kLedLight);

  Lbl_RWdev = statusLine(grid_, "Lbl_RWdev", kStatusLeft, kDeviceLineTop, kLineWidth + kLineLeft);
  Lbl_RWdev->hide();
  ProgressBar1 = new QProgressBar(grid_);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(twips(kStatusLeft), twips(kProgressTop), twips(kProgressWidth),
                            twips(kProgressHeight));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->hide();
  Cmd_stopRW = new QPushButton(QStringLiteral("Stop"), grid_);
  Cmd_stopRW->setObjectName(QStringLiteral("Cmd_stopRW"));
  Cmd_stopRW->setGeometry(twips(kStopLeft), twips(kStopTop), twips(kStopWidth), twips(kStopHeight));
  // Tab reaches it from the grid, and Enter or Space press it; Escape stops
  // a transfer wherever the keyboard is in the window (keyPressEvent).
  Cmd_stopRW->setFocusPolicy(Qt::TabFocus);
  Cmd_stopRW->setAutoDefault(true);
  Cmd_stopRW->hide();
  connect(Cmd_stopRW, &QPushButton::clicked, this, &F_main::Cmd_stopRW_Click);

  connect(M_File_Read, &QAction::triggered, this, &F_main::M_File_Read_Click);
  connect(M_File_Write, &QAction::triggered, this, &F_main::M_File_Write_Click);
}

DeviceLink* F_main::deviceLink() const { return link_.data(); }

void F_main::setDeviceLink(DeviceLink* link) {
  if (link_) {
    disconnect(link_, nullptr, this, nullptr);
  }
  link_ = link;
  // A transfer of the old link reports nothing to this window any more.
  hideTransfer();
  if (!link) {
    setPortOpener(nullptr);
    return;
  }
  setPortOpener([this](int portNo) { return openPortOfLink(portNo); });
  connect(link, &DeviceLink::identified, this, [this] { ShowDeviceStatus(1); });
  connect(link, &DeviceLink::deviceLost, this, [this] { ShowDeviceStatus(0); });
  connect(link, &DeviceLink::statusReceived, this, &F_main::showStatusReply);
  connect(link, &DeviceLink::polled, this,
          [this](int step) { paintComLed(step == 2 || step == 4 ? kLedDark : kLedLight); });
  connect(link, &DeviceLink::progress, this, [this](int percent) {
    ProgressBar1->setValue(percent);
    paintTransferLed();
  });
  // No second transfer while one runs, whoever started it.
  connect(link, &DeviceLink::busyChanged, this, [this](bool busy) {
    if (busy) {
      setReadWriteEnabled(false);
      paintTransferLed();
    }
    refreshTransferLock();
  });
  // A download that went down whole is held for programming: the link stays
  // busy, but nothing is on its way any more.
  connect(link, &DeviceLink::firmwareDownloadFinished, this, &F_main::refreshTransferLock);
  // After programming, the controller restarts with its new firmware: a
  // version newer than ours is worth the warning again.
  connect(link, &DeviceLink::firmwareCommitFinished, this, [this] { VersionWarned = false; });
  connect(link, &DeviceLink::readFinished, this, &F_main::onReadFinished);
  connect(link, &DeviceLink::writeFinished, this, &F_main::onWriteFinished);

  // No controller has answered yet.
  Label1->setText(text(kTextOffline));
  setReadWriteEnabled(false);
  if (link->status().LinkState == 1) {
    ShowDeviceStatus(1);
  }
}

F_main::PortOpenResult F_main::openPortOfLink(int portNo) {
  if (!link_) {
    return PortOpenResult(static_cast<int>(OpenResult::Failed));
  }
  // The number is mapped to a device at each open: an adapter plugged in
  // again under another name is found.
  const OpenResult result = link_->OpenComPort(comPortDevice(portNo, ctx_.settings));
  return PortOpenResult(static_cast<int>(result),
                        result == OpenResult::Failed ? link_->openFailureDetail() : QString());
}

// ---------------------------------------------------------------------------
// The connection display
// ---------------------------------------------------------------------------

void F_main::paintComLed(uint32_t colour) {
  QPalette palette = ComLed->palette();
  palette.setColor(QPalette::Window, classicColour(colour));
  ComLed->setPalette(palette);
}

// Yellow while the controller is read or given firmware, red while its
// configuration is written; the poll's green comes back with the poll.
void F_main::paintTransferLed() {
  if (!link_) {
    return;
  }
  switch (link_->transferKind()) {
    case TransferKind::Read:
    case TransferKind::Firmware: paintComLed(kLedReading); return;
    case TransferKind::Write: paintComLed(kLedWriting); return;
    case TransferKind::None: return;
  }
}

void F_main::setDeviceCommandsEnabled(bool enabled) {
  setReadWriteEnabled(enabled);
  M_Help_Generator->setEnabled(enabled);
}

void F_main::setReadWriteEnabled(bool enabled) {
  M_File_Write->setEnabled(enabled);
  M_File_Read->setEnabled(enabled);
}

bool F_main::readWriteAllowed() const {
  return link_ && !link_->busy() && link_->status().LinkState == 1 &&
         link_->status().Ident.DeviceType == kSupportedDeviceTypeCode;
}

void F_main::ShowDeviceStatus(int mode) {
  if (!link_ || (mode != 0 && mode != 1)) {
    return;
  }
  const LiveStatus& status = link_->status();
  if (mode == 0) {
    ComLed->hide();
    setDeviceCommandsEnabled(false);
    Label2->clear();
    Label1->setText(text(kTextOffline));
    // The next controller found is warned about again.
    VersionWarned = false;
    TypeWarned = false;
    return;
  }
  const Identification& ident = status.Ident;
  Label1->setText(onlineStatusText());
  ComLed->show();
  // A transfer in progress keeps its commands off; the reply that came in
  // just before it started must not switch them back on.
  const bool idle = !link_->busy();
  if (ident.DeviceType != kSupportedDeviceTypeCode) {
    setDeviceCommandsEnabled(false);
    // The flag goes up before the box: polling runs on while the box is
    // open, and each identification would otherwise stack another box.
    if (!TypeWarned) {
      TypeWarned = true;
      ctx_.dialogs.MsgBox(text(kTextWrongDeviceType), msg::OkOnly | msg::Critical);
    }
    return;
  }
  M_Help_Generator->setEnabled(true);
  if (idle) {
    setReadWriteEnabled(true);
  }
  if (ident.DeviceVersionText > kKnownVersion && !VersionWarned) {
    VersionWarned = true;
    ctx_.dialogs.MsgBox(text(kTextNewerFirmware), msg::OkOnly);
  }
}

QString F_main::onlineStatusText() const {
  return text(kTextOnline) + text(kTextDeviceNo) + QStringLiteral(": ") +
         signPlace(link_->status().Ident.Address) + QStringLiteral("  via Com ") +
         signPlace(ctx_.program.ComPort);
}

// The poll writes the line only when the connection changes; a new language
// must not wait for that.
void F_main::refreshStatusLine() {
  if (link_) {
    Label1->setText(link_->status().LinkState == 1 ? onlineStatusText() : text(kTextOffline));
  }
}

void F_main::showStatusReply(const StatusReply& s) {
  Label2->setText(QStringLiteral("Gen.time=") + HexByte(s.Hour) + QLatin1Char(':') + HexByte(s.Minute) +
                  QStringLiteral("  ") + text(kTextDate) + QStringLiteral("  ") + HexByte(s.Day) +
                  QLatin1Char('.') + HexByte(s.Month) + QLatin1Char('-') + HexByte(s.YearHigh) +
                  HexByte(s.YearLow));
}

// ---------------------------------------------------------------------------
// Transfers
// ---------------------------------------------------------------------------

int F_main::RdWrDevice(const QString& DoingWhat, const QString& /*AskWhat*/) {
  const int replyAddress = link_ ? link_->status().ReplyAddress : Default_Address;
  requestAddress_ = replyAddress;
  if (replyAddress != Forwarding_Address) {
    return 1;
  }
  const DeviceNumberAnswer answer = ctx_.dialogs.DeviceNumber({DoingWhat, text(kTextDeviceNo), replyAddress});
  if (answer.address >= 1 && answer.address <= Forwarding_Address) {
    requestAddress_ = answer.address;
  }
  return answer.tag == 1 ? 1 : 2;
}

// The progress bar, the stop button and, behind the forwarding controller,
// the device the transfer goes to.
void F_main::showTransfer(int deviceLineText) {
  setReadWriteEnabled(false);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  Cmd_stopRW->show();
  if (link_->status().ReplyAddress == Forwarding_Address) {
    Lbl_RWdev->setText(text(deviceLineText) + QString::number(requestAddress_));
    Lbl_RWdev->show();
  }
  refreshTransferLock();
}

void F_main::showFirmwareTransfer(bool running) {
  setEnabled(!running);
  ProgressBar1->setValue(0);
  ProgressBar1->setVisible(running);
}

void F_main::showTransferDevice(const QString& caption) {
  Lbl_RWdev->setText(caption);
  Lbl_RWdev->setVisible(!caption.isEmpty());
}

void F_main::hideTransfer() {
  transfer_ = TransferKind::None;
  Lbl_RWdev->clear();
  Lbl_RWdev->hide();
  ProgressBar1->hide();
  Cmd_stopRW->hide();
  refreshTransferLock();
}

bool F_main::stopTransferByKey(QObject* receiver, const QKeyEvent& event) {
  if (event.key() != Qt::Key_Escape || transfer_ == TransferKind::None) {
    return false;
  }
  // Any widget of this window, whatever it would do with Escape itself: the
  // menu bar, left in its keyboard mode by a menu closed with Escape, would
  // only leave that mode. A menu open over the window is a window of its own
  // and keeps Escape for closing.
  const auto* widget = qobject_cast<QWidget*>(receiver);
  if (widget == nullptr || widget->window() != this) {
    return false;
  }
  Cmd_stopRW_Click();
  return true;
}

void F_main::Cmd_stopRW_Click() {
  if (link_) {
    link_->requestStop();
  }
}

void F_main::M_File_Read_Click() {
  if (!link_ || link_->busy() || transfer_ != TransferKind::None) {
    return;
  }
  // What is not saved now would be lost when the read replaces the project.
  if (!SaveChangesFirst(kTextSaveFirst)) {
    return;
  }
  // The questions may have been open for a while: another transfer may run.
  if (RdWrDevice(text(kTextReadFromController), text(kTextWriteQuestion)) != 1 || !link_ || link_->busy()) {
    return;
  }
  // The read fills an image of the link's own; the project stays as it is
  // until the read has succeeded.
  transfer_ = TransferKind::Read;
  showTransfer(kTextReadingDevice);
  if (!link_->ReadDeviceImage(static_cast<uint8_t>(requestAddress_))) {
    hideTransfer();
    setReadWriteEnabled(readWriteAllowed());
  }
}

void F_main::onReadFinished(ReadResult result) {
  if (transfer_ != TransferKind::Read) {
    return;
  }
  hideTransfer();
  setReadWriteEnabled(readWriteAllowed());
  switch (result) {
    case ReadResult::Ok: takeUploadedProject(); return;
    case ReadResult::WrongModel: ctx_.dialogs.MsgBox(text(kTextWrongModel), msg::OkOnly); return;
    case ReadResult::Stopped:
      ctx_.dialogs.Beep();
      ctx_.dialogs.MsgBox(text(kTextTransferStopped), msg::OkOnly);
      return;
    case ReadResult::NoReply:
    default:
      // Where the link knows more than silence (blocks that came short), it
      // says so below the text.
      ctx_.dialogs.MsgBox(messageWithDetail(text(kTextNoAnswer), link_->transferFailureDetail()),
                          msg::OkOnly);
      return;
  }
}

// The image of a good read becomes the project: a new project filled from
// it, named Upload.x16, marked changed (it is in no file yet).
void F_main::takeUploadedProject() {
  const std::optional<DeviceImage> image = link_->takeReadImage();
  if (!image) {
    ctx_.dialogs.MsgBox(text(kTextNoAnswer), msg::OkOnly);
    return;
  }
  auto uploaded = std::make_unique<Project>();
  NewProject_Defaults(*uploaded, ctx_.clock);
  decodeDeviceImage(*image, *uploaded);
  ctx_.program.ProjectPath = QString::fromLatin1(kUploadName);
  ctx_.program.ProjectTitle = ctx_.program.ProjectPath;
  ctx_.program.ProjectOrigin_ = ProjectOrigin::Device;
  ctx_.editor.replaceProject(*uploaded, ProjectOrigin::Device, true);
  ctx_.dialogs.MsgBox(GetFileInfo(), msg::OkOnly);
}

void F_main::M_File_Write_Click() {
  if (!link_ || link_->busy() || transfer_ != TransferKind::None) {
    return;
  }
  int answer = 0;
  if (link_->status().ReplyAddress == Forwarding_Address) {
    answer = RdWrDevice(text(kTextWriteToController), text(kTextWriteQuestion));
  } else {
    requestAddress_ = link_->status().ReplyAddress;
    answer = ctx_.dialogs.MsgBox(text(kTextWriteQuestion), msg::OkCancel);
  }
  // The box may have been open for a while: the controller may be gone.
  if (answer != 1 || !link_ || link_->busy()) {
    return;
  }
  transfer_ = TransferKind::Write;
  showTransfer(kTextWritingDevice);
  // The write stamps the project and refills its device texts, so that the
  // project keeps what the controller is given; that is no edit of the
  // user's, so Modified stays as it is.
  const DeviceImageTexts texts = deviceImageTexts(ctx_.program.Texts);
  ctx_.editor.repair([&](Project& p) { prepareDeviceWrite(p, texts, ctx_.clock()); });
  const auto image = std::make_unique<DeviceImage>(encodeDeviceImage(ctx_.project, texts));
  if (!link_->WriteDeviceImage(*image, static_cast<uint8_t>(requestAddress_))) {
    hideTransfer();
    setReadWriteEnabled(readWriteAllowed());
  }
}

void F_main::onWriteFinished(WriteResult result) {
  const int code = static_cast<int>(result);
  if (transfer_ != TransferKind::Write) {
    return;
  }
  // Read and Write stay off until the controller identifies itself again:
  // after a commit it restarts with the new configuration.
  hideTransfer();
  ctx_.dialogs.Beep();
  if (code == kWriteStopped) {
    ctx_.dialogs.Beep();
    ctx_.dialogs.MsgBox(text(kTextTransferStopped), msg::OkOnly);
    return;
  }
  if (code >= 0 && code < static_cast<int>(kWriteMessages.size())) {
    const WriteMessage& message = kWriteMessages[static_cast<std::size_t>(code)];
    const QString detail =
        code == static_cast<int>(WriteResult::NoReply) ? link_->transferFailureDetail() : QString();
    ctx_.dialogs.MsgBox(messageWithDetail(text(message.text), detail), message.style);
  }
}

}  // namespace hvx
