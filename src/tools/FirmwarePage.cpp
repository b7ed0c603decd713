#include "tools/FirmwarePage.h"

#include "link/DeviceLink.h"
#include "link/Replies.h"
#include "link/RequestFrames.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/Pictures.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsKeys.h"
#include "widgets/FocusSession.h"
#include "widgets/FocusText.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>

namespace hvx {

namespace {

constexpr int kPictureSize = 32;
constexpr int kMaxDevicePictureHeight = 160;
constexpr int kHighestDeviceNumber = 32;

const QString kUnknown = QStringLiteral("<<?>>");
const QString kFileFilter = QStringLiteral("Hvx firmware(*.bin)|*.bin");

// The step pictures are our own drawings in the resource.
QPixmap stepPicture(const QString& name) {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
  if (renderer.isValid()) {
    QPainter painter(&picture);
    renderer.render(&painter);
  }
  return picture;
}

QLabel* makeStepPicture(QWidget* parent, const QString& objectName, const QString& svg) {
  auto* label = new QLabel(parent);
  label->setObjectName(objectName);
  label->setPixmap(stepPicture(svg));
  label->setFixedSize(kPictureSize, kPictureSize);
  // The steps keep their places while the pictures come and go.
  QSizePolicy policy = label->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  label->setSizePolicy(policy);
  label->hide();
  return label;
}

// The label breaks its lines at LF; the file description is written with CR LF.
QString forLabel(const QString& caption) {
  QString shown = caption;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace

std::optional<ProgrammingMessage> programmingMessage(int readyResult) {
  switch (static_cast<ReadyResult>(readyResult)) {
    case ReadyResult::Ready: return std::nullopt;
    case ReadyResult::DeviceStatus3: return ProgrammingMessage{kTextStoreError, msg::OkOnly};
    case ReadyResult::DeviceStatus4: return ProgrammingMessage{kTextDataRejected, msg::Critical};
    case ReadyResult::DeviceStatus5: return ProgrammingMessage{kTextStoreFailed, msg::Critical};
    case ReadyResult::TimedOut: return ProgrammingMessage{kTextNotReady, msg::OkOnly};
    case ReadyResult::Lost:
    case ReadyResult::CommitNoReply: return ProgrammingMessage{kTextNoAnswer, msg::OkOnly};
  }
  // A code the link does not send: the controller's state is unknown, which
  // the user must hear about rather than take for success.
  return ProgrammingMessage{kTextNoAnswer, msg::OkOnly};
}

FirmwarePage::FirmwarePage(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setObjectName(QStringLiteral("FirmwarePage"));
  createControls();
  layOutControls();
  setCaptions();
}

FirmwarePage::~FirmwarePage() = default;

void FirmwarePage::createControls() {
  Picture2 = new QLabel(this);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  Picture2->setAlignment(Qt::AlignCenter);

  for (std::size_t i = 0; i < L_KT_version.size(); ++i) {
    L_KT_version[i] = new QLabel(kUnknown, this);
    L_KT_version[i]->setObjectName(QStringLiteral("L_KT_version_%1").arg(i));
  }

  auto makeButton = [this](const QString& name) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setAutoDefault(true);  // Enter presses it (outside a dialog it would not)
    return button;
  };
  C_UpdateFirmware = makeButton(QStringLiteral("C_UpdateFirmware"));
  C_DownLoadBin = makeButton(QStringLiteral("C_DownLoadBin"));
  C_ProgFirmWare = makeButton(QStringLiteral("C_ProgFirmWare"));
  C_firmwExit = makeButton(QStringLiteral("C_firmwExit"));
  C_DownLoadBin->setEnabled(false);
  C_ProgFirmWare->setEnabled(false);
  for (QPushButton* step : {C_UpdateFirmware, C_DownLoadBin, C_ProgFirmWare}) {
    setControlTag(step, step->objectName());
    setHelpContextId(step, kStepHelpId);
    ctx_.focus.watch(step);
  }
  connect(C_UpdateFirmware, &QPushButton::clicked, this, &FirmwarePage::C_UpdateFirmware_Click);
  connect(C_DownLoadBin, &QPushButton::clicked, this, &FirmwarePage::C_DownLoadBin_Click);
  connect(C_ProgFirmWare, &QPushButton::clicked, this, &FirmwarePage::C_ProgFirmWare_Click);
  connect(C_firmwExit, &QPushButton::clicked, this, &FirmwarePage::C_firmwExit_Click);

  L_BinFileInfo = new QLabel(this);
  L_BinFileInfo->setObjectName(QStringLiteral("L_BinFileInfo"));
  L_BinFileInfo->setWordWrap(true);
  L_BinFileInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QSizePolicy infoPolicy = L_BinFileInfo->sizePolicy();
  infoPolicy.setRetainSizeWhenHidden(true);
  L_BinFileInfo->setSizePolicy(infoPolicy);
  L_BinFileInfo->hide();

  Img_file = makeStepPicture(this, QStringLiteral("Img_file"), QStringLiteral("firmware_file"));
  Img_Downloaded =
      makeStepPicture(this, QStringLiteral("Img_Downloaded"), QStringLiteral("firmware_downloaded"));
  Img_Flash = makeStepPicture(this, QStringLiteral("Img_Flash"), QStringLiteral("firmware_flash"));
}

void FirmwarePage::layOutControls() {
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(Picture2, row++, 0, 1, 2);
  for (QLabel* line : L_KT_version) {
    grid->addWidget(line, row++, 0, 1, 2);
  }
  grid->setRowMinimumHeight(row++, 12);
  grid->addWidget(C_UpdateFirmware, row, 0);
  grid->addWidget(Img_file, row++, 1);
  grid->addWidget(L_BinFileInfo, row, 0, 1, 2);
  grid->setRowMinimumHeight(row++, 64);
  grid->addWidget(C_DownLoadBin, row, 0);
  grid->addWidget(Img_Downloaded, row++, 1);
  grid->addWidget(C_ProgFirmWare, row, 0);
  grid->addWidget(Img_Flash, row++, 1);
  grid->setRowStretch(row++, 1);
  grid->addWidget(C_firmwExit, row, 0, 1, 2, Qt::AlignRight);
  grid->setColumnStretch(0, 1);
}

void FirmwarePage::setCaptions() {
  C_UpdateFirmware->setText(text(kTextChooseFile));
  C_DownLoadBin->setText(text(kTextDownload));
  C_ProgFirmWare->setText(text(kTextProgramFirmware));
  C_firmwExit->setText(text(kTextClose));
}

const QString& FirmwarePage::text(int n) const { return ctx_.program.text(n); }

bool FirmwarePage::FirmwareValid() const { return loaded_ && loaded_->FirmwareValid; }

void FirmwarePage::setDeviceLink(DeviceLink* link) {
  if (link_) {
    disconnect(link_, nullptr, this, nullptr);
  }
  link_ = link;
  if (!link) {
    return;
  }
  connect(link, &DeviceLink::identified, this, &FirmwarePage::showIdentified);
  connect(link, &DeviceLink::deviceLost, this, &FirmwarePage::showDeviceLost);
  connect(link, &DeviceLink::firmwareDownloadFinished, this, &FirmwarePage::onDownloadFinished);
  connect(link, &DeviceLink::firmwareCommitFinished, this, &FirmwarePage::onCommitFinished);
  // The link polls while a download waits to be programmed; another transfer
  // started meanwhile (the configuration read or written) gives the download
  // up, and nothing is left to program.
  connect(link, &DeviceLink::busyChanged, this, [this](bool busy) {
    if (busy && stage_ == Stage::Idle && link_ && !link_->firmwareHeld()) {
      C_ProgFirmWare->setEnabled(false);
      Img_Downloaded->hide();
    }
  });
  if (link->status().LinkState == 1) {
    showIdentified(link->status().Ident);
  }
}

// ---------------------------------------------------------------------------
// Page build and the status display

void FirmwarePage::build() {
  // Decoration: a missing or unreadable picture keeps what the box shows.
  QPixmap device = loadPicture(programPath(ctx_.programFolder, QStringLiteral("oem/hw.oem")));
  if (!device.isNull()) {
    if (device.height() > kMaxDevicePictureHeight) {
      device = device.scaledToHeight(kMaxDevicePictureHeight, Qt::SmoothTransformation);
    }
    Picture2->setPixmap(device);
  }
  setCaptions();
  // The page is built again after a change of language: the file's
  // description and the controller's lines were written in the old one.
  if (FirmwareValid()) {
    L_BinFileInfo->setText(forLabel(BinFileInfoCaption(loaded_->Info, ctx_.program)));
    Img_file->show();
  }
  if (link_ && link_->status().LinkState == 1) {
    showVersionLines(link_->status().Ident);
  }
}

void FirmwarePage::showVersionLines(const Identification& ident) {
  L_KT_version[0]->setText(text(kTextFirmwareLabel) + HexByte(ident.VersionHigh) + QLatin1Char('.') +
                           HexByte(ident.VersionLow) + QStringLiteral("  ") + text(kTextControllerMark));
  L_KT_version[1]->setText(text(kTextTypeAndVersion) + HexWord(ident.DeviceType) + QStringLiteral(" / ") +
                           ident.DeviceVersionA);
  L_KT_version[2]->setText(text(kTextSecondVersion) + ident.DeviceVersionB + QStringLiteral(" : ") +
                           ident.DeviceIdWord + QStringLiteral("   "));
}

void FirmwarePage::showIdentified(const Identification& ident) {
  showVersionLines(ident);
  // A poll answered just as a transfer began must not switch its buttons on.
  if (stage_ != Stage::Idle || (link_ && link_->busy())) {
    return;
  }
  if (ident.DeviceType != kSupportedDeviceTypeCode) {
    C_UpdateFirmware->setEnabled(false);
    C_DownLoadBin->setEnabled(false);
    C_ProgFirmWare->setEnabled(false);
    Img_Flash->hide();
    Img_file->hide();
    Img_Downloaded->hide();
    return;
  }
  C_UpdateFirmware->setEnabled(true);
  if (FirmwareValid()) {
    Img_file->show();
    C_DownLoadBin->setEnabled(true);
  }
}

void FirmwarePage::showDeviceLost() {
  for (QLabel* line : L_KT_version) {
    line->setText(kUnknown);
  }
  C_DownLoadBin->setEnabled(false);
  C_ProgFirmWare->setEnabled(false);
  Img_Flash->hide();
  Img_Downloaded->hide();
  // Nothing can be programmed into a controller that is gone.
  releaseHeldDownload();
}

// ---------------------------------------------------------------------------
// Step 1: choose and check a file

void FirmwarePage::C_UpdateFirmware_Click() {
  if (stage_ != Stage::Idle) {
    return;
  }
  Img_file->hide();
  L_BinFileInfo->hide();
  const QString folder = ctx_.settings.get(settings_key::BinFileLoc, ctx_.programFolder);
  const std::optional<QString> path = ctx_.dialogs.OpenFile({text(kTextChooseFile), kFileFilter, folder});
  if (!path) {
    return;
  }
  ctx_.settings.set(settings_key::BinFileLoc, *path);

  loaded_ = std::make_unique<LoadedFirmware>(LoadFirmwareFile(*path, connectedController()));
  if (loaded_->FirmwareValid && loaded_->Result == 0) {
    L_BinFileInfo->setText(forLabel(BinFileInfoCaption(loaded_->Info, ctx_.program)));
    C_DownLoadBin->setEnabled(true);
    Img_file->show();
    L_BinFileInfo->show();
    return;
  }
  // Whatever the file held, none of it may reach the controller.
  loaded_->FirmwareValid = false;
  L_BinFileInfo->clear();
  C_DownLoadBin->setEnabled(false);
  // Under the message, which file and what in it was wrong, and on which
  // line, as a damaged project or language file is told.
  ctx_.dialogs.MsgBox(
      text(kTextFirmwareRejected) + QStringLiteral("\n\n") + FirmwareFaultDetail(*loaded_, *path),
      msg::Critical, text(kTextFirmwareUpdate));
}

std::optional<ConnectedController> FirmwarePage::connectedController() const {
  if (!link_ || link_->status().LinkState != 1) {
    return std::nullopt;
  }
  const Identification& ident = link_->status().Ident;
  // "01.20" is the version word 0x0120 the file's description names.
  QString digits = ident.DeviceVersionA;
  digits.remove(QLatin1Char('.'));
  bool ok = false;
  const uint16_t version = digits.toUShort(&ok, 16);
  return ConnectedController{ident.DeviceType, ok ? version : uint16_t{0}};
}

// ---------------------------------------------------------------------------
// Step 2: download

void FirmwarePage::C_DownLoadBin_Click() {
  // One download at a time, and none beside another transfer of the link.
  if (!link_ || stage_ != Stage::Idle || !FirmwareValid()) {
    return;
  }
  if (link_->busy() && !link_->firmwareHeld()) {
    ctx_.dialogs.Beep();  // a read or write of the configuration holds the line
    return;
  }
  const int fileType = loaded_->FirmwareHeader.FwHdr_DeviceType;
  if (fileType != link_->status().Ident.DeviceType && fileType != kSupportedDeviceType) {
    return;
  }
  const std::optional<uint8_t> address = chooseDevice();
  // A download held for programming is given up either way: a new one
  // replaces it, and a refusal leaves nothing to program.
  releaseHeldDownload();
  if (!address) {
    C_UpdateFirmware->setEnabled(true);
    C_DownLoadBin->setEnabled(false);
    C_ProgFirmWare->setEnabled(false);
    setTransferLabel({});
    return;
  }
  startDownload(*address);
}

// The device that takes the download: the number the user picks behind a
// forwarding controller, otherwise the controller that answered, after the
// user has confirmed.
std::optional<uint8_t> FirmwarePage::chooseDevice() {
  const uint8_t replyAddress = link_->status().ReplyAddress;
  if (replyAddress == Forwarding_Address) {
    const DeviceNumberAnswer answer =
        ctx_.dialogs.DeviceNumber({text(kTextConfirmDownload), text(kTextDeviceNo), replyAddress});
    if (answer.tag != 1 || answer.address < 1 || answer.address > kHighestDeviceNumber) {
      return std::nullopt;
    }
    return static_cast<uint8_t>(answer.address);
  }
  if (ctx_.dialogs.MsgBox(text(kTextConfirmDownload), msg::OkCancel) != msg::Ok) {
    return std::nullopt;
  }
  return replyAddress;
}

void FirmwarePage::startDownload(uint8_t address) {
  leaving_ = false;
  C_UpdateFirmware->setEnabled(false);
  C_DownLoadBin->setEnabled(false);  // no second download while this one runs
  C_ProgFirmWare->setEnabled(false);
  if (link_->status().ReplyAddress == Forwarding_Address) {
    setTransferLabel(text(kTextWritingDevice) + QString::number(address));
  }
  stage_ = Stage::Downloading;
  enableOtherWindows(false);
  if (!link_->DownloadFirmware(loaded_->FirmwareImage, loaded_->FirmwareHeader, address)) {
    stage_ = Stage::Idle;
    C_UpdateFirmware->setEnabled(true);
    C_DownLoadBin->setEnabled(true);
    setTransferLabel({});
    enableOtherWindows(true);
  }
}

void FirmwarePage::onDownloadFinished(DownloadResult result) {
  if (stage_ != Stage::Downloading) {
    return;
  }
  stage_ = Stage::Idle;
  setTransferLabel({});
  enableOtherWindows(true);
  switch (result) {
    case DownloadResult::Ok:
      ctx_.dialogs.Beep();
      C_ProgFirmWare->setEnabled(true);
      C_UpdateFirmware->setEnabled(false);
      C_DownLoadBin->setEnabled(true);
      Img_Downloaded->show();
      return;
    case DownloadResult::NoReply:
      Img_Downloaded->hide();
      C_UpdateFirmware->setEnabled(true);
      C_DownLoadBin->setEnabled(false);
      C_ProgFirmWare->setEnabled(false);
      ctx_.dialogs.MsgBox(messageWithDetail(text(kTextNoAnswer), link_->transferFailureDetail()));
      return;
    case DownloadResult::Stopped:
      C_ProgFirmWare->setEnabled(false);
      Img_Downloaded->hide();
      C_UpdateFirmware->setEnabled(true);
      C_DownLoadBin->setEnabled(true);
      if (!leaving_) {
        C_DownLoadBin->setFocus();
      }
      return;
  }
  C_UpdateFirmware->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Step 3: programming

void FirmwarePage::C_ProgFirmWare_Click() {
  if (!link_ || stage_ != Stage::Idle || !link_->firmwareHeld()) {
    C_ProgFirmWare->setEnabled(false);
    return;
  }
  enableOtherWindows(false);
  stage_ = Stage::Programming;
  // The link sends the commit to the device that took the download and polls
  // that device until it is ready.
  if (!link_->CommitFirmware()) {
    stage_ = Stage::Idle;
    enableOtherWindows(true);
    C_ProgFirmWare->setEnabled(false);
    return;
  }
  C_UpdateFirmware->setEnabled(false);
  C_ProgFirmWare->setEnabled(false);
  C_DownLoadBin->setEnabled(false);
  Img_Flash->show();
}

void FirmwarePage::onCommitFinished(ReadyResult result) {
  if (stage_ != Stage::Programming) {
    return;
  }
  stage_ = Stage::Idle;
  Img_Flash->hide();
  Img_Downloaded->hide();
  enableOtherWindows(true);
  if (const std::optional<ProgrammingMessage> message = programmingMessage(static_cast<int>(result))) {
    ctx_.dialogs.MsgBox(text(message->text), message->style);
  }
}

// ---------------------------------------------------------------------------
// Leaving the page

void FirmwarePage::C_firmwExit_Click() {
  enableOtherWindows(true);
  stopOwnTransfer();
  C_ProgFirmWare->setEnabled(false);
  emit leaveRequested();
}

void FirmwarePage::windowClosing() {
  enableOtherWindows(true);
  stopOwnTransfer();
  C_ProgFirmWare->setEnabled(false);
}

// A running download ends after its current block and a held one is given
// up; the programming, once ordered, runs to its end and reports.
void FirmwarePage::stopOwnTransfer() {
  if (!link_) {
    return;
  }
  if (stage_ == Stage::Downloading) {
    leaving_ = true;
    link_->requestStop();
    return;
  }
  releaseHeldDownload();
}

void FirmwarePage::releaseHeldDownload() {
  if (link_ && stage_ == Stage::Idle && link_->firmwareHeld()) {
    link_->requestStop();
    C_ProgFirmWare->setEnabled(false);
    Img_Downloaded->hide();
  }
}

void FirmwarePage::enableOtherWindows(bool enabled) { emit transferRunningChanged(!enabled); }

void FirmwarePage::setTransferLabel(const QString& caption) { emit transferDeviceChanged(caption); }

}  // namespace hvx
