/*
 * Drives the tools window's firmware page end to end against a fake controller on a scripted
 * serial port whose time is virtual. It checks the three steps: choosing and checking a hex file,
 * downloading it, and committing it to flash. Each test builds a Bench that owns the settings,
 * dialogs, clock, ports, fake controller, DeviceLink and F_Tools window, then clicks page buttons
 * and waits on the link's signals. Scripted dialogs record file requests, message boxes, beeps and
 * device-number requests and answer them from queued answers, so an answer must be queued before
 * the click that raises its dialog. Texts are set to their own numbers in angle brackets, so
 * assertions name the text id a label or box used.
 */
#include "tools/FirmwarePage.h"

#include "link/DeviceLink.h"
#include "support/FakeController.h"
#include "support/HexFiles.h"
#include "support/LinkWaits.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPort.h"
#include "support/TempSettings.h"
#include "tools/F_Tools.h"
#include "widgets/FocusSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace hvx {
namespace {

using test::descriptionRecord;
using test::FakeController;
using test::fastTimings;
using test::Fault;
using test::hexLine;
using test::kGoodWords;

// --- Firmware files --------------------------------------------------------

uint8_t patternByte(int address) { return static_cast<uint8_t>((address * 37 + 11) & 0xFF); }

// 512 bytes at 0x0000 and 16 at the top of the memory, the description record
// after the first line, and the end record.
QByteArray goodFile(const std::array<uint16_t, 8>& words = kGoodWords) {
  QByteArray file;
  auto dataAt = [&](int start, int count) {
    for (int a = start; a < start + count; a += 16) {
      std::vector<uint8_t> data;
      // Each byte is patternByte of its own address, so any byte read back can be checked against
      // where it came from; for example, address 1 gives (1*37+11) & 0xFF = 48.
      for (int i = 0; i < 16; ++i) data.push_back(patternByte(a + i));
      file += hexLine(0x00, static_cast<uint16_t>(a), data);
      if (a == 0) file += descriptionRecord(words) + "\r\n";
    }
  };
  dataAt(0, 512);
  // This record ends at the last address, 0xFFFF, and leaves 0x0200..0xFFEF unwritten; the first
  // test expects those bytes as 0xFF in the loaded image.
  dataAt(0xFFF0, 16);
  file += hexLine(0x01, 0, {});
  return file;
}

// --- The test bench ----------------------------------------------------------

// The tools window on its firmware page, a link to a fake controller at
// address 5 on a scripted port in virtual time, scripted dialogs and a record
// of what the window asked of the other windows through its requests.
struct Bench {
  // Members are built in declaration order, and the initialisers rely on it: context takes
  // folder's path, ports takes clock, fake takes ports, link takes a port made by ports plus the
  // clock, and tools takes context. The timings go only to the link, so a test that needs another
  // readiness deadline builds its own Bench.
  explicit Bench(const LinkTimings& timings = fastTimings()) : link(timings, ports.makePort(), clock) {
    // For example, text 372 reads "<372>", so every caption and box shows which text id it used.
    for (int n = 0; n <= kLastText; ++n) {
      program.Texts[static_cast<std::size_t>(n)] = QStringLiteral("<%1>").arg(n);
    }
    NewProject_Defaults(project, context.clock);
    // Address 5 is the device that every direct download and commit is checked against.
    fake.setAddress(5);
    fake.setWirePacing(false);
    // windowCalls stores the opposite of running: false when a transfer starts and the other
    // windows are disabled, true when they are enabled again. A download followed by a commit
    // therefore leaves {false, true, false, true}.
    QObject::connect(&tools, &F_Tools::firmwareTransferRunning,
                     [this](bool running) { windowCalls.push_back(!running); });
    // Collects the device caption of a forwarded transfer; an empty caption clears it at the end.
    QObject::connect(&tools, &F_Tools::firmwareTransferDevice,
                     [this](const QString& caption) { transferLabels << caption; });
    tools.setDeviceLink(&link);
  }

  // Call once per Bench before any click. It selects the firmware page, shows the window, waits
  // until it is exposed, then builds the page's elements from the current texts. A failed
  // assertion ends only this helper, not the calling test.
  void openPage() {
    tools.selectPage(F_Tools::Page::Firmware);
    tools.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    tools.Update_Tools_Form_elements(false);
  }

  // Opens the link on the fake's slave end and waits up to 3000 ms of virtual time until the
  // controller has identified itself: the update button is on and the first version line no longer
  // shows "<<?>>".
  void connectController() {
    ASSERT_EQ(link.OpenComPort(fake.slavePath()), OpenResult::Opened);
    ASSERT_TRUE(waitFor(
        [&] {
          return page.widgets().C_UpdateFirmware->isEnabled() &&
                 page.widgets().L_KT_version[0]->text() != "<<?>>";
        },
        3000));
  }

  // Writes into the temporary folder and overwrites any earlier file of that name. A failed open
  // is reported, but the path is still returned.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Queues the file dialog's answer (a path, or nullopt for Cancel) and then clicks the update
  // button that opens the dialog.
  void chooseFile(const std::optional<QString>& path) {
    dialogs.file(path);
    QTest::mouseClick(page.widgets().C_UpdateFirmware, Qt::LeftButton);
  }

  void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Loads the good file, confirms the download and waits for its result.
  int download() {
    // The queued Ok answers the confirmation box that the download button raises. The spy exists
    // before the click, and the returned value is the code carried by firmwareDownloadFinished, 0
    // on success.
    chooseFile(writeFile(QStringLiteral("good.bin"), goodFile()));
    QSignalSpy finished(&link, &DeviceLink::firmwareDownloadFinished);
    dialogs.answer(msg::Ok);
    click(page.widgets().C_DownLoadBin);
    return waitForCode(finished, 30000);
  }

  int waitForProgramming() {
    // Call after clicking the program button. Returns the code of firmwareCommitFinished; in the
    // table below that is 0 for ready and 4 when the readiness deadline passes.
    QSignalSpy finished(&link, &DeviceLink::firmwareCommitFinished);
    return waitForCode(finished, 30000);
  }

  std::size_t blocksWritten() const {
    // Counts every firmware block write in the fake's request log, answered or not.
    return static_cast<std::size_t>(fake.requestCount(fn::writeBlock(Blk_Firmware)));
  }

  // isVisibleTo the window: a picture counts as shown if it would be visible when the window is,
  // even after the window has been hidden.
  bool visible(QWidget* w) const { return w->isVisibleTo(&tools); }

  // The waits run the link's virtual clock.
  bool waitFor(const std::function<bool()>& predicate, int ms) { return clock.waitFor(predicate, ms); }
  int waitForCode(QSignalSpy& spy, int ms) { return clock.waitForCode(spy, ms); }

  test::TempSettings temp;
  QTemporaryDir folder;
  Project project;
  ProgramState program;
  FocusSession focus;
  test::ScriptedDialogs dialogs;
  SettingsStore settings;
  // The program folder is the temporary folder. The first file dialog starts there, and oem/hw.oem
  // is looked for there.
  AppContext context{project, program, focus, dialogs, settings, folder.path()};
  test::VirtualClock clock;
  test::ScriptedPorts ports{clock};
  FakeController fake{ports};
  DeviceLink link;
  F_Tools tools{context};
  // A reference into tools, valid as long as the Bench lives.
  FirmwarePage& page = *tools.firmwarePage();
  std::vector<bool> windowCalls;
  QStringList transferLabels;
};

// The three step buttons in page order: choose file, download, program.
struct ButtonStates {
  bool update;
  bool download;
  bool program;
};

ButtonStates buttons(const FirmwarePage& page) {
  return {page.widgets().C_UpdateFirmware->isEnabled(), page.widgets().C_DownLoadBin->isEnabled(),
          page.widgets().C_ProgFirmWare->isEnabled()};
}

// Each mismatch names its button, so a failing case shows which step was wrong.
void expectButtons(const FirmwarePage& page, ButtonStates expected) {
  const ButtonStates b = buttons(page);
  EXPECT_EQ(b.update, expected.update) << "C_UpdateFirmware";
  EXPECT_EQ(b.download, expected.download) << "C_DownLoadBin";
  EXPECT_EQ(b.program, expected.program) << "C_ProgFirmWare";
}

class FirmwarePageTest : public ::testing::Test {
 protected:
  // bench is built by its member initialiser before SetUp, so the fake's port is expected open
  // here. Tests that need other timings or several benches reset it and build their own.
  void SetUp() override {
    ASSERT_TRUE(bench->fake.isOpen());
    bench->openPage();
  }
  std::unique_ptr<Bench> bench = std::make_unique<Bench>();
};

// --- Step 1: the file ----------------------------------------------------------

TEST_F(FirmwarePageTest, AGoodFileIsDescribedAndItsPathKept) {
  Bench& b = *bench;
  // Without a controller only the file step is on.
  expectButtons(b.page, {true, false, false});
  const QString path = b.writeFile(QStringLiteral("good.bin"), goodFile());
  b.chooseFile(path);

  ASSERT_EQ(b.dialogs.fileRequests.size(), 1U);
  // The dialog's title is text 372 and its filter is a fixed pattern for .bin files.
  EXPECT_EQ(b.dialogs.fileRequests[0].title, "<372>");
  EXPECT_EQ(b.dialogs.fileRequests[0].filter, "Hvx firmware(*.bin)|*.bin");
  EXPECT_EQ(b.dialogs.fileRequests[0].start, b.folder.path()) << "the program folder at first";
  // The chosen path is stored under BinFileLoc at once.
  EXPECT_EQ(b.settings.get(QStringLiteral("BinFileLoc")), path);

  ASSERT_TRUE(b.page.FirmwareValid());
  // The loaded image indexes up to 0xFFFF: addresses taken from the file hold patternByte, and
  // gaps read 0xFF.
  const LoadedFirmware& loaded = *b.page.loadedFirmware();
  EXPECT_EQ(loaded.FirmwareImage[0x0000], patternByte(0));
  EXPECT_EQ(loaded.FirmwareImage[0x01FF], patternByte(0x1FF));
  EXPECT_EQ(loaded.FirmwareImage[0x0200], 0xFF);
  EXPECT_EQ(loaded.FirmwareImage[0xFFFF], patternByte(0xFFFF));
  // No controller answers: the file is described on its own.
  EXPECT_EQ(b.page.widgets().L_BinFileInfo->text(), "<380>\n<370>0141 / 01.20\n<371>01.05 - 1234  ");
  EXPECT_TRUE(b.visible(b.page.widgets().L_BinFileInfo));
  EXPECT_TRUE(b.visible(b.page.widgets().Img_file));
  // A valid file switches the download on; program stays off until a download has been made.
  expectButtons(b.page, {true, true, false});
  EXPECT_TRUE(b.dialogs.boxes.empty());

  // The next dialog starts at the file chosen last; cancelling it hides the
  // file's picture and description and changes nothing else.
  b.chooseFile(std::nullopt);
  // The start directory is the path stored in BinFileLoc.
  EXPECT_EQ(b.dialogs.fileRequests[1].start, path);
  EXPECT_FALSE(b.visible(b.page.widgets().Img_file));
  EXPECT_FALSE(b.visible(b.page.widgets().L_BinFileInfo));
  // Cancel keeps the loaded firmware valid, the download on and the stored path unchanged.
  EXPECT_TRUE(b.page.FirmwareValid());
  expectButtons(b.page, {true, true, false});
  EXPECT_EQ(b.settings.get(QStringLiteral("BinFileLoc")), path);
  EXPECT_TRUE(b.dialogs.boxes.empty());

  // Building the page again with the file loaded shows its picture at once.
  b.tools.Update_Tools_Form_elements(false);
  EXPECT_TRUE(b.visible(b.page.widgets().Img_file));
}

TEST_F(FirmwarePageTest, AConnectedControllerOfTheFilesVersionIsNamedAMatch) {
  Bench& b = *bench;
  b.connectController();  // the fake is a 0141 at version 01.20
  b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
  // With a matching controller the description gains text 377 at the top and writes the versions
  // without dots, with ':' in place of '-', unlike the file-only text in the first test.
  EXPECT_EQ(b.page.widgets().L_BinFileInfo->text(), "<377>\n<380>\n<370>0141 / 0120\n<371>0105 : 1234  ");
}

// Another language chosen while the page shows a loaded file and a
// controller: the page is built again, and the file's description and the
// controller's lines must come in the new language, not keep the old one.
TEST_F(FirmwarePageTest, ANewLanguageRedrawsTheFileAndControllerLines) {
  Bench& b = *bench;
  b.connectController();
  b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
  ASSERT_EQ(b.page.widgets().L_BinFileInfo->text(), "<377>\n<380>\n<370>0141 / 0120\n<371>0105 : 1234  ");
  // Only the texts used by the description and the version lines change, to square brackets, so
  // any label left in the old form still shows angle brackets.
  for (const int n : {368, 369, 370, 371, 377, 380}) {
    b.program.Texts[static_cast<std::size_t>(n)] = QStringLiteral("[%1]").arg(n);
  }

  b.tools.Update_Tools_Form_elements(false);

  EXPECT_EQ(b.page.widgets().L_BinFileInfo->text(), "[377]\n[380]\n[370]0141 / 0120\n[371]0105 : 1234  ");
  EXPECT_TRUE(b.visible(b.page.widgets().L_BinFileInfo));
  EXPECT_TRUE(b.page.widgets().L_KT_version[0]->text().startsWith(QStringLiteral("[368]")));
  EXPECT_TRUE(b.page.widgets().L_KT_version[0]->text().contains(QStringLiteral("[369]")));
  EXPECT_TRUE(b.page.widgets().L_KT_version[1]->text().startsWith(QStringLiteral("[370]")));
  EXPECT_TRUE(b.page.widgets().L_KT_version[2]->text().startsWith(QStringLiteral("[371]")));
  // The rebuild leaves the step buttons as they were.
  expectButtons(b.page, {true, true, false});
}

TEST_F(FirmwarePageTest, AnyFaultInTheFileRejectsItAndKeepsTheDownloadOff) {
  Bench& b = *bench;
  QByteArray noColon = goodFile();
  noColon[0] = ' ';
  QByteArray badChecksum = goodFile();
  const qsizetype lastCheckDigit = badChecksum.indexOf("\r\n") - 1;
  badChecksum[lastCheckDigit] = badChecksum[lastCheckDigit] == '0' ? '1' : '0';
  QByteArray notHex = goodFile();
  notHex[12] = 'G';
  QByteArray noEnd = goodFile();
  // Removes exactly the end record, the last line goodFile wrote.
  noEnd.chop(hexLine(0x01, 0, {}).size());
  std::array<uint16_t, 8> otherType = kGoodWords;
  // The device type goes up by one and the check value by the same one, so the description stays
  // consistent and only the type is at fault.
  otherType[0] = 0x0142;
  otherType[7] = static_cast<uint16_t>(otherType[7] + 1);
  std::array<uint16_t, 8> wrappedCheck = kGoodWords;
  wrappedCheck[4] = 0x7FFF;  // fields 1..7 add up past 65535 ...
  wrappedCheck[6] = 0x7FFF;
  // The sum is 71115, so the stored word is 71115 - 65536 = 5579 (0x15CB). This case expects the
  // file to be rejected even though word 7 equals that wrapped sum.
  wrappedCheck[7] =  // ... and the check value is that sum cut to 16 bits
      static_cast<uint16_t>(0x0141 + 0x0120 + 0x0105 + 0x1234 + 0x7FFF + 0x0033 + 0x7FFF);

  const QString pipe = b.folder.filePath(QStringLiteral("pipe.bin"));
  // mkfifo makes a named pipe for the pipe case, with mode 0600.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

  struct Case {
    const char* name;
    std::optional<QByteArray> bytes;  // nothing: the file at `path`, or none
    const char* told;                 // after the file's name, under text 376
    // Used only when bytes is empty.
    QString path;
  };
  const std::vector<Case> cases{
      {"no leading colon", noColon, ", line 1: a record begins with \":\"", {}},
      {"bad record checksum", badChecksum, ", line 1: the record's check byte is", {}},
      {"not a hex digit", notHex, ", line 1: column 13 holds \"G\"", {}},
      {"no end record", noEnd, ": the file ends after line", {}},
      {"device type 0142", goodFile(otherType), ", line 2: the description names device type 0142", {}},
      {"check value wrapped", goodFile(wrappedCheck), ", line 2: the description's check value", {}},
      {"no such file", std::nullopt, ": ", b.folder.filePath(QStringLiteral("missing.bin"))},
      // Chosen in the dialog, a pipe is not waited for: the window goes on.
      {"a pipe", std::nullopt, ": this is a device or a pipe, not a file", pipe},
      {"/dev/zero", std::nullopt, ": this is a device or a pipe, not a file", QStringLiteral("/dev/zero")},
  };
  // n numbers the bad files, so each case writes a new name.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good file first: the bad one must take its place.
    b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
    ASSERT_TRUE(b.page.widgets().C_DownLoadBin->isEnabled());
    // Cases with bytes write bad<n>.bin; the others use their path as given, whether missing, a
    // pipe or a device.
    const QString path = c.bytes ? b.writeFile(QStringLiteral("bad%1.bin").arg(++n), *c.bytes) : c.path;
    // Clearing the boxes makes index 0 this case's error box, and the queued Ok answers it.
    b.dialogs.boxes.clear();
    b.dialogs.answer(msg::Ok);
    b.chooseFile(path);

    ASSERT_EQ(b.dialogs.boxes.size(), 1U);
    const QString shown = b.dialogs.boxes[0].text;
    // The message starts with text 376, a blank line, the full path and then the case's reason.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<376>\n\n") + path + QString::fromUtf8(c.told)))
        << shown.toStdString();
    EXPECT_EQ(b.dialogs.boxes[0].style, msg::Critical);
    EXPECT_EQ(b.dialogs.boxes[0].title, "<298>");
    EXPECT_FALSE(b.page.FirmwareValid());
    EXPECT_FALSE(b.page.widgets().C_DownLoadBin->isEnabled());
    EXPECT_FALSE(b.visible(b.page.widgets().Img_file));
    EXPECT_FALSE(b.visible(b.page.widgets().L_BinFileInfo));
    EXPECT_TRUE(b.page.widgets().L_BinFileInfo->text().isEmpty());
    // Even a rejected file's path is remembered for the next dialog.
    EXPECT_EQ(b.settings.get(QStringLiteral("BinFileLoc")), path);
  }

  // A supported controller that identifies itself does not switch the
  // download on for a rejected file.
  b.connectController();
  EXPECT_FALSE(b.page.widgets().C_DownLoadBin->isEnabled());
  EXPECT_FALSE(b.visible(b.page.widgets().Img_file));
}

// --- The status display --------------------------------------------------------

TEST_F(FirmwarePageTest, StatusDisplayFollowsTheController) {
  Bench& b = *bench;
  // Before any controller answers, each version line shows "<<?>>".
  for (QLabel* line : b.page.widgets().L_KT_version) EXPECT_EQ(line->text(), "<<?>>");
  b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
  b.chooseFile(std::nullopt);  // hides the file picture; the controller brings it back
  // Switching the download off by hand lets the test see the controller's identification switch it
  // back on for the loaded file.
  b.page.widgets().C_DownLoadBin->setEnabled(false);

  FakeController::Identity identity;
  identity.versionA = {0x01, 0x20};
  identity.versionB = {0x02, 0x05};
  identity.idWord = 0x00AB;
  identity.versionText = {0x01, 0x21};
  b.fake.setIdentity(identity);
  b.connectController();
  EXPECT_EQ(b.page.widgets().L_KT_version[0]->text(), "<368>01.21  <369>");
  EXPECT_EQ(b.page.widgets().L_KT_version[1]->text(), "<370>0141 / 01.20");
  EXPECT_EQ(b.page.widgets().L_KT_version[2]->text(), "<371>02.05 : 00AB   ");
  expectButtons(b.page, {true, true, false});
  EXPECT_TRUE(b.visible(b.page.widgets().Img_file));

  // Another device type switches the three steps off and hides the pictures.
  identity.deviceType = 0x0142;
  b.fake.setIdentity(identity);
  ASSERT_TRUE(
      b.waitFor([&] { return b.page.widgets().L_KT_version[1]->text() == "<370>0142 / 01.20"; }, 3000));
  expectButtons(b.page, {false, false, false});
  for (QLabel* picture :
       {b.page.widgets().Img_file, b.page.widgets().Img_Downloaded, b.page.widgets().Img_Flash}) {
    EXPECT_FALSE(b.visible(picture)) << picture->objectName().toStdString();
  }

  // Back to the supported type, then the controller falls silent.
  identity.deviceType = 321;
  // 321 is 0x0141 in decimal, the supported type again, so the file step and the download come
  // back.
  b.fake.setIdentity(identity);
  ASSERT_TRUE(b.waitFor([&] { return b.page.widgets().C_DownLoadBin->isEnabled(); }, 3000));
  // A silent fake stops answering polls. Once that is noticed, the lines reset and only the file
  // step stays on, with no message box.
  b.fake.setSilent(true);
  ASSERT_TRUE(b.waitFor([&] { return b.page.widgets().L_KT_version[0]->text() == "<<?>>"; }, 5000));
  for (QLabel* line : b.page.widgets().L_KT_version) EXPECT_EQ(line->text(), "<<?>>");
  expectButtons(b.page, {true, false, false});
  EXPECT_TRUE(b.dialogs.boxes.empty());
}

// --- Download and programming ----------------------------------------------------

TEST_F(FirmwarePageTest, DownloadThenProgrammingResults) {
  using Steps = std::vector<FakeController::StatusStep>;
  // Each row gives the readiness steps the fake reports, whether it goes silent after the commit,
  // whether the commit goes unanswered, the readiness deadline in ms, the expected commit code,
  // the text id of the result box (none for ready) and that box's style.
  struct Case {
    const char* name;
    Steps statuses;
    bool silentAfterCommit;
    bool commitUnanswered;
    int deadline;
    int code;
    std::optional<int> text;
    int style;
  };
  const std::vector<Case> cases{
      {"ready", Steps{{1, 60}, {0, 0}}, false, false, 1000, 0, std::nullopt, 0},
      {"status 3", Steps{{1, 60}, {3, 0}}, false, false, 1000, 1, 382, msg::OkOnly},
      {"status 4", Steps{{4, 0}}, false, false, 1000, 2, 384, msg::Critical},
      {"status 5", Steps{{2, 60}, {5, 0}}, false, false, 1000, 3, 418, msg::Critical},
      {"never ready", Steps{{1, 0}}, false, false, 600, 4, 383, msg::OkOnly},
      {"lost while storing", Steps{{1, 0}}, true, false, 5000, 5, 182, msg::OkOnly},
      {"commit unanswered", Steps{{0, 0}}, false, true, 1000, 6, 182, msg::OkOnly},
  };
  // The fixture's bench is dropped, and each row builds a fresh one with its own deadline.
  bench.reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkTimings timings = fastTimings();
    timings.ReadinessDeadline = c.deadline;
    auto rig = std::make_unique<Bench>(timings);
    Bench& b = *rig;
    b.fake.setReadiness(c.statuses);
    b.fake.setSilentAfterCommit(c.silentAfterCommit);
    // A Silence fault on Commit: the request is logged but gets no answer.
    if (c.commitUnanswered) b.fake.addFault({Fault::Silence, fn::Commit, 0, -1, 0});
    b.openPage();
    b.connectController();

    // The download needs one OkCancel box with text 378, ends with one beep, and leaves the fake
    // holding the same image as the page.
    ASSERT_EQ(b.download(), 0);
    EXPECT_EQ(b.dialogs.boxes.size(), 1U);
    EXPECT_EQ(b.dialogs.boxes[0].text, "<378>");
    EXPECT_EQ(b.dialogs.boxes[0].style, msg::OkCancel);
    EXPECT_TRUE(b.fake.firmware() == b.page.loadedFirmware()->FirmwareImage);
    EXPECT_EQ(b.dialogs.beeps, 1);
    // After a download the file step is off, and the download and program steps are on.
    expectButtons(b.page, {false, true, true});
    EXPECT_TRUE(b.visible(b.page.widgets().Img_Downloaded));
    EXPECT_EQ(b.windowCalls, (std::vector<bool>{false, true}));
    // A direct download sends no device caption, or only an empty one.
    EXPECT_TRUE(b.transferLabels.isEmpty() || b.transferLabels.back().isEmpty());

    // An Ok is queued only for rows that end with a result box.
    if (c.text) b.dialogs.answer(msg::Ok);
    b.click(b.page.widgets().C_ProgFirmWare);
    // Programming switches all three steps off at once and disables the other windows again.
    expectButtons(b.page, {false, false, false});
    EXPECT_TRUE(b.visible(b.page.widgets().Img_Flash));
    EXPECT_EQ(b.windowCalls.back(), false);
    EXPECT_EQ(b.waitForProgramming(), c.code);

    // One commit, to the device that took the download (an unanswered one is
    // only in the request log).
    const std::vector<FakeController::Request> log = b.fake.requests();
    // The first commit in the log, answered or not, must go to address 5, and it must be the only
    // commit.
    const auto commit =
        std::find_if(log.begin(), log.end(), [](const auto& r) { return r.function == fn::Commit; });
    ASSERT_NE(commit, log.end());
    EXPECT_EQ(commit->address, 5);
    EXPECT_EQ(b.fake.requestCount(fn::Commit), 1);
    if (!c.commitUnanswered) {
      // commits() holds only the commits the fake answered; checksumMatches is the fake's check
      // that the committed image is the one downloaded.
      ASSERT_EQ(b.fake.commits().size(), 1U);
      EXPECT_TRUE(b.fake.commits()[0].checksumMatches);
    }
    if (c.text) {
      ASSERT_EQ(b.dialogs.boxes.size(), 2U);
      EXPECT_EQ(b.dialogs.boxes[1].text, QStringLiteral("<%1>").arg(*c.text));
      EXPECT_EQ(b.dialogs.boxes[1].style, c.style);
    } else {
      EXPECT_EQ(b.dialogs.boxes.size(), 1U) << "ready shows nothing";
    }
    EXPECT_FALSE(b.visible(b.page.widgets().Img_Flash));
    EXPECT_FALSE(b.visible(b.page.widgets().Img_Downloaded));
    // Both transfers disabled and then re-enabled the other windows, in that order.
    EXPECT_EQ(b.windowCalls, (std::vector<bool>{false, true, false, true}));
    EXPECT_FALSE(b.link.busy());
    // A successful commit leaves the link idle and not busy.
    if (c.code == 0) {
      // The steps stay off until the controller identifies itself again.
      ASSERT_TRUE(b.waitFor([&] { return b.page.widgets().C_UpdateFirmware->isEnabled(); }, 3000));
      expectButtons(b.page, {true, true, false});
    }
  }
}

TEST_F(FirmwarePageTest, ForwardedDownloadAndItsCommitGoToTheChosenDevice) {
  bench.reset();
  Bench b;
  // The fake answers at Forwarding_Address and also as device 7 behind it. The device-number
  // dialog is answered {1, 7}.
  b.fake.setAddress(Forwarding_Address);
  b.fake.addAnsweringAddress(7);
  b.dialogs.deviceNumber({1, 7});
  b.openPage();
  b.connectController();
  b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));

  QSignalSpy downloaded(&b.link, &DeviceLink::firmwareDownloadFinished);
  const std::size_t start = b.fake.requests().size();
  // Behind a forwarding controller the download asks for a device number instead of confirming.
  // The caption names device 7 after text 409.
  b.click(b.page.widgets().C_DownLoadBin);
  ASSERT_EQ(b.dialogs.deviceNumberRequests.size(), 1U);
  EXPECT_EQ(b.dialogs.deviceNumberRequests[0].caption, "<378>");
  EXPECT_EQ(b.dialogs.deviceNumberRequests[0].label, "<19>");
  EXPECT_EQ(b.dialogs.deviceNumberRequests[0].replyAddress, Forwarding_Address);
  EXPECT_TRUE(b.dialogs.boxes.empty()) << "the device number replaces the confirmation";
  EXPECT_EQ(b.transferLabels, QStringList{"<409>7"});
  ASSERT_TRUE(b.waitFor([&] { return !downloaded.isEmpty(); }, 30000));
  ASSERT_EQ(downloaded.first().first().toInt(), 0);
  // The caption is cleared when the download ends.
  EXPECT_EQ(b.transferLabels, (QStringList{"<409>7", QString()}));
  const std::size_t endOfDownload = b.fake.requests().size();

  std::size_t endOfWait = 0;
  // endOfWait marks the log size when the commit finishes. The lambda runs in the link's context.
  QObject::connect(&b.link, &DeviceLink::firmwareCommitFinished, &b.link,
                   [&] { endOfWait = b.fake.requests().size(); });
  const std::size_t startOfCommit = b.fake.requests().size();
  b.click(b.page.widgets().C_ProgFirmWare);
  ASSERT_EQ(b.waitForProgramming(), 0);
  ASSERT_EQ(b.fake.commits().size(), 1U);
  EXPECT_EQ(b.fake.commits()[0].address, 7);
  EXPECT_TRUE(b.fake.firmware() == b.page.loadedFirmware()->FirmwareImage);

  // From the click to the end of the download, and from the commit to the
  // end of the readiness wait: blocks, the commit and status requests, all
  // to device 7; no poll in between (a poll answered as either began may
  // come first). Between the two the controller is polled.
  const std::vector<FakeController::Request> log = b.fake.requests();
  ASSERT_LE(endOfWait, log.size());
  // The scan allows at most one request before the first block, which is a poll answered as the
  // download began.
  std::size_t first = start;
  while (first < endOfDownload && log[first].function != fn::writeBlock(Blk_Firmware)) ++first;
  ASSERT_LT(first, endOfDownload);
  EXPECT_LE(first - start, 1U);
  // In the same way, the commit must come first or second after the click.
  std::size_t commitAt = startOfCommit;
  while (commitAt < endOfWait && log[commitAt].function != fn::Commit) ++commitAt;
  ASSERT_LT(commitAt, endOfWait);
  EXPECT_LE(commitAt - startOfCommit, 1U);
  int statusPolls = 0;
  const auto onlyDevice7 = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const auto& r = log[i];
      // A ReadInfo of register 0x2000 is what this test counts as a status poll.
      const bool status = r.function == fn::ReadInfo && r.reg == 0x2000;
      statusPolls += status ? 1 : 0;
      EXPECT_TRUE(r.function == fn::writeBlock(Blk_Firmware) || r.function == fn::Commit || status)
          << "request " << i << " function " << int(r.function) << " register " << r.reg;
      EXPECT_EQ(r.address, 7) << "request " << i;
    }
  };
  onlyDevice7(first, endOfDownload);
  onlyDevice7(commitAt, endOfWait);
  // At least one status poll went to device 7 inside the two transfer windows.
  EXPECT_GT(statusPolls, 0);
  EXPECT_TRUE(b.dialogs.boxes.empty());
}

TEST_F(FirmwarePageTest, ARefusedDeviceChoiceOrConfirmationStartsNothing) {
  Bench& b = *bench;
  b.connectController();
  b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
  // Cancel answers the confirmation.
  b.dialogs.answer(msg::Cancel);
  b.click(b.page.widgets().C_DownLoadBin);
  expectButtons(b.page, {true, false, false});
  EXPECT_TRUE(b.windowCalls.empty()) << "the other windows stay usable";
  EXPECT_EQ(b.blocksWritten(), 0U);
  EXPECT_FALSE(b.link.busy());

  // Behind a forwarding controller a cancelled or impossible device number
  // ends the command the same way.
  Bench forwarded;
  forwarded.fake.setAddress(Forwarding_Address);
  // None of these answers starts the download, while {1, 7} in the previous test does.
  const DeviceNumberAnswer answers[] = {{2, 7}, {1, 0}, {1, 33}};
  for (const DeviceNumberAnswer answer : answers) {
    forwarded.dialogs.deviceNumber(answer);
    forwarded.openPage();
    // The port is opened on the first round only; later rounds reuse the connection.
    if (!forwarded.link.portOpen()) forwarded.connectController();
    forwarded.chooseFile(forwarded.writeFile(QStringLiteral("good.bin"), goodFile()));
    forwarded.click(forwarded.page.widgets().C_DownLoadBin);
    expectButtons(forwarded.page, {true, false, false});
    EXPECT_TRUE(forwarded.windowCalls.empty());
    EXPECT_EQ(forwarded.blocksWritten(), 0U);
  }
}

TEST_F(FirmwarePageTest, ADownloadWithoutRepliesEndsWithText182) {
  Bench& b = *bench;
  b.connectController();
  // Leaves the firmware block writes unanswered.
  b.fake.addFault({Fault::Silence, fn::writeBlock(Blk_Firmware), 0, -1, 0});
  // download() queues a second Ok for the confirmation; both answers are Ok, so their order does
  // not matter.
  b.dialogs.answer(msg::Ok);  // the message
  // Code 1 is the failed download's result.
  EXPECT_EQ(b.download(), 1);
  ASSERT_EQ(b.dialogs.boxes.size(), 2U);
  EXPECT_EQ(b.dialogs.boxes[1].text, "<182>");
  // After the failure only the file step is on, nothing is held, and nothing was committed.
  expectButtons(b.page, {true, false, false});
  EXPECT_FALSE(b.visible(b.page.widgets().Img_Downloaded));
  EXPECT_EQ(b.windowCalls, (std::vector<bool>{false, true}));
  EXPECT_TRUE(b.fake.commits().empty());
}

TEST_F(FirmwarePageTest, TheDownloadButtonCannotStartASecondDownload) {
  Bench& b = *bench;
  b.connectController();
  b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
  QSignalSpy finished(&b.link, &DeviceLink::firmwareDownloadFinished);
  QSignalSpy busy(&b.link, &DeviceLink::busyChanged);
  b.dialogs.answer(msg::Ok);
  b.click(b.page.widgets().C_DownLoadBin);
  // Waits until the download is past ten blocks.
  ASSERT_TRUE(b.waitFor([&] { return b.blocksWritten() > 10; }, 5000));
  expectButtons(b.page, {false, false, false});
  b.click(b.page.widgets().C_DownLoadBin);  // disabled
  b.page.C_DownLoadBin_Click();             // and refused even when called
  b.click(b.page.widgets().C_UpdateFirmware);
  ASSERT_TRUE(b.waitFor([&] { return !finished.isEmpty(); }, 30000));
  EXPECT_EQ(finished.size(), 1);
  EXPECT_EQ(finished.first().first().toInt(), 0);
  // One transfer, started and ended; the download is held for programming.
  ASSERT_EQ(busy.size(), 2);
  EXPECT_TRUE(busy.at(0).first().toBool());
  EXPECT_FALSE(busy.at(1).first().toBool());
  // The downloaded image stays held on the link until programming.
  EXPECT_TRUE(b.link.firmwareHeld());
  EXPECT_EQ(b.dialogs.boxes.size(), 1U) << "no second confirmation";
  EXPECT_TRUE(b.fake.firmware() == b.page.loadedFirmware()->FirmwareImage);
  EXPECT_EQ(b.windowCalls, (std::vector<bool>{false, true}));
}

// A configuration read holds the line: the download button beeps and starts
// nothing, rather than doing nothing at all.
TEST_F(FirmwarePageTest, TheDownloadButtonBeepsWhileTheLinkReadsTheConfiguration) {
  Bench& b = *bench;
  b.connectController();
  b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
  QSignalSpy readFinished(&b.link, &DeviceLink::readFinished);
  // Starts a configuration read of device 5, which occupies the link.
  ASSERT_TRUE(b.link.ReadDeviceImage(5));
  // Reset so that the count below is the click's alone.
  b.dialogs.beeps = 0;
  b.page.C_DownLoadBin_Click();
  EXPECT_EQ(b.dialogs.beeps, 1);
  EXPECT_TRUE(b.dialogs.boxes.empty()) << "no confirmation";
  EXPECT_EQ(b.blocksWritten(), 0);
  // Stops the read and waits for it to end before the bench is destroyed.
  b.link.requestStop();
  ASSERT_TRUE(b.waitFor([&] { return !readFinished.isEmpty(); }, 5000));
}

// Every way out of a download enables the other windows again and leaves the
// link polling.
TEST_F(FirmwarePageTest, LeavingDuringTheDownloadStopsItAndEnablesTheWindows) {
  enum class Way { ExitButton, CloseBox };
  bench.reset();
  for (Way way : {Way::ExitButton, Way::CloseBox}) {
    SCOPED_TRACE(way == Way::ExitButton ? "exit button" : "close box");
    Bench b;
    b.openPage();
    b.connectController();
    b.chooseFile(b.writeFile(QStringLiteral("good.bin"), goodFile()));
    QSignalSpy finished(&b.link, &DeviceLink::firmwareDownloadFinished);
    b.dialogs.answer(msg::Ok);
    b.click(b.page.widgets().C_DownLoadBin);
    // The download is stopped after more than 20 blocks.
    ASSERT_TRUE(b.waitFor([&] { return b.blocksWritten() > 20; }, 5000));
    EXPECT_EQ(b.windowCalls, std::vector<bool>{false});
    if (way == Way::ExitButton) {
      b.click(b.page.widgets().C_firmwExit);
    } else {
      b.tools.close();
    }
    EXPECT_FALSE(b.tools.isVisible());
    // The other windows are enabled at once, before the link reports the stop.
    EXPECT_EQ(b.windowCalls.back(), true);
    ASSERT_TRUE(b.waitFor([&] { return !finished.isEmpty(); }, 5000));
    // Code 2 is a stopped download. Fewer than 512 blocks shows it ended early, as a full download
    // is expected to write at least 512.
    EXPECT_EQ(finished.first().first().toInt(), 2);
    EXPECT_LT(b.blocksWritten(), 512U);
    EXPECT_TRUE(b.fake.commits().empty());
    // The file is still loaded, so the file and download steps are on again, and there is nothing
    // to program.
    expectButtons(b.page, {true, true, false});
    EXPECT_FALSE(b.page.widgets().C_DownLoadBin->hasFocus()) << "the window was left";
    EXPECT_EQ(b.windowCalls.back(), true);
    EXPECT_TRUE(b.dialogs.boxes.size() == 1U) << "a stop shows no message";
    const std::size_t before = b.fake.requests().size();
    // More than two new requests within 2000 ms show that polling has resumed.
    EXPECT_TRUE(b.waitFor([&] { return b.fake.requests().size() > before + 2; }, 2000)) << "polling again";
  }
}

TEST_F(FirmwarePageTest, LeavingAHeldDownloadGivesItUp) {
  enum class Way { ExitButton, CloseBox, ControllerGone, Refused };
  bench.reset();
  for (Way way : {Way::ExitButton, Way::CloseBox, Way::ControllerGone, Way::Refused}) {
    SCOPED_TRACE(static_cast<int>(way));
    Bench b;
    b.openPage();
    b.connectController();
    ASSERT_EQ(b.download(), 0);
    ASSERT_TRUE(b.link.firmwareHeld());
    switch (way) {
      case Way::ExitButton: b.click(b.page.widgets().C_firmwExit); break;
      case Way::CloseBox: b.tools.close(); break;
      // The controller disappears, and the page notices this through polling.
      case Way::ControllerGone:
        b.fake.vanish();
        ASSERT_TRUE(b.waitFor([&] { return b.page.widgets().L_KT_version[0]->text() == "<<?>>"; }, 3000));
        break;
      case Way::Refused:  // a second download, then Cancel
        b.dialogs.answer(msg::Cancel);
        b.click(b.page.widgets().C_DownLoadBin);
        break;
    }
    // Every way out drops the held image and leaves the link idle, the program step off, its
    // picture hidden and the windows enabled.
    EXPECT_FALSE(b.link.firmwareHeld());
    EXPECT_FALSE(b.link.busy());
    EXPECT_FALSE(b.page.widgets().C_ProgFirmWare->isEnabled());
    EXPECT_FALSE(b.visible(b.page.widgets().Img_Downloaded));
    EXPECT_EQ(b.windowCalls.back(), true);
    EXPECT_TRUE(b.fake.commits().empty());
    b.page.C_ProgFirmWare_Click();  // nothing left to program
    EXPECT_TRUE(b.fake.commits().empty());
    EXPECT_FALSE(b.link.busy());
  }
}

// Between the download and the programming the status display goes on: the
// page shows the controller as it answers, notices it gone (the program step
// is then off, as after any lost connection), and with the controller there
// the program step works after any wait.
TEST_F(FirmwarePageTest, TheStatusDisplayRunsBetweenDownloadAndProgramming) {
  bench.reset();
  for (const bool unplugged : {false, true}) {
    SCOPED_TRACE(unplugged ? "unplugged meanwhile" : "there all along");
    Bench b;
    b.openPage();
    b.connectController();
    ASSERT_EQ(b.download(), 0);
    // Two identifications after the download show that status polling went on while the image was
    // held.
    QSignalSpy identified(&b.link, &DeviceLink::identified);
    const std::size_t downloadedAt = b.fake.requests().size();
    ASSERT_TRUE(b.waitFor([&] { return identified.size() >= 2; }, 3000));
    EXPECT_GT(b.fake.requests().size(), downloadedAt + 5) << "polled meanwhile";
    EXPECT_NE(b.page.widgets().L_KT_version[0]->text(), "<<?>>");
    // The refresh turns the file step on again; the program step stays.
    expectButtons(b.page, {true, true, true});
    if (unplugged) {
      b.fake.setSilent(true);
      ASSERT_TRUE(b.waitFor([&] { return b.page.widgets().L_KT_version[0]->text() == "<<?>>"; }, 3000));
      EXPECT_FALSE(b.page.widgets().C_ProgFirmWare->isEnabled());
      EXPECT_FALSE(b.visible(b.page.widgets().Img_Downloaded));
      b.fake.setSilent(false);
      // Waits until the link's state returns to 1 with the controller answering again.
      ASSERT_TRUE(b.waitFor([&] { return b.link.status().LinkState == 1; }, 3000));
      EXPECT_FALSE(b.page.widgets().C_ProgFirmWare->isEnabled()) << "the download must be made again";
      EXPECT_TRUE(b.fake.commits().empty());
      continue;
    }
    b.click(b.page.widgets().C_ProgFirmWare);
    EXPECT_EQ(b.waitForProgramming(), 0);
    ASSERT_EQ(b.fake.commits().size(), 1U);
    EXPECT_TRUE(b.fake.commits()[0].checksumMatches);
  }
}

TEST_F(FirmwarePageTest, ADownloadAfterADownloadReplacesIt) {
  Bench& b = *bench;
  b.connectController();
  ASSERT_EQ(b.download(), 0);
  QSignalSpy finished(&b.link, &DeviceLink::firmwareDownloadFinished);
  b.dialogs.answer(msg::Ok);
  b.click(b.page.widgets().C_DownLoadBin);
  ASSERT_TRUE(b.waitFor([&] { return !finished.isEmpty(); }, 30000));
  EXPECT_EQ(finished.first().first().toInt(), 0);
  EXPECT_GE(b.blocksWritten(), 1024U) << "all blocks again (a late reply may cost a retry)";
  // The second download keeps the program step on, now for the new image.
  expectButtons(b.page, {false, true, true});
  b.click(b.page.widgets().C_ProgFirmWare);
  EXPECT_EQ(b.waitForProgramming(), 0);
  EXPECT_EQ(b.fake.commits().size(), 1U);
}

TEST_F(FirmwarePageTest, PageBuildShowsTheDevicePictureAndCaptions) {
  Bench& b = *bench;
  EXPECT_TRUE(b.page.widgets().Picture2->pixmap().isNull()) << "no picture file: nothing, and no message";
  ASSERT_TRUE(QDir(b.folder.path()).mkpath(QStringLiteral("oem")));
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  // The picture file is oem/hw.oem in the program folder, written here as PNG data.
  ASSERT_TRUE(picture.save(b.folder.filePath(QStringLiteral("oem/hw.oem")), "PNG"));
  // Changing text 372 shows that the rebuild reads the captions again.
  b.program.Texts[372] = QStringLiteral("Choose");
  b.tools.Update_Tools_Form_elements(false);
  EXPECT_EQ(b.page.widgets().Picture2->pixmap().size(), QSize(40, 20));
  EXPECT_EQ(b.page.widgets().C_UpdateFirmware->text(), "Choose");
  EXPECT_EQ(b.page.widgets().C_DownLoadBin->text(), "<374>");
  EXPECT_EQ(b.page.widgets().C_ProgFirmWare->text(), "<375>");
  EXPECT_EQ(b.page.widgets().C_firmwExit->text(), "<174>");
  EXPECT_EQ(b.tools.windowTitle(), "<298>");
  EXPECT_TRUE(b.dialogs.boxes.empty());
}

TEST_F(FirmwarePageTest, StepButtonsNameTheirHelp) {
  Bench& b = *bench;
  // Focus can only arrive in an active window.
  b.tools.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&b.tools));
  b.page.widgets().C_UpdateFirmware->setFocus();
  // Waits with test::waitFor rather than the bench's virtual clock.
  ASSERT_TRUE(test::waitFor([&] { return b.page.widgets().C_UpdateFirmware->hasFocus(); }, 20000));
  // Focusing a step button records the page's step help id and the button's name as the tag.
  EXPECT_EQ(b.focus.FocusHelpId, FirmwarePage::kStepHelpId);
  EXPECT_EQ(b.focus.FocusTag, "C_UpdateFirmware");
}

}  // namespace
}  // namespace hvx
