/*
 * Tests the main window against a fake controller reached through a serial port path, driving it
 * through its menus and the link's signals and checking the connection labels, menu states, status
 * light colour, queued dialog answers and the requests the fake logged. The helpers at the top
 * build a project that fits the controller's memory and compare two projects table by table. The
 * fixture pins the clock, sets up a modified user project, and checks whether the transfer
 * controls are visible. Two Dialogs subclasses record boxes, one while running the event loop and
 * one with a snapshot of the window. Most tests arrange the fake, connect, queue answers, trigger
 * a menu, then wait for boxes or for the transfer controls to hide before checking.
 */
#include "LinkWindowFixture.h"

#include "model/FunctionTypes.h"
#include "storage/DeviceImage.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace hvx::test {
namespace {

// The time the write stamps into the project.
QDateTime writeTime() { return QDateTime(QDate(2025, 6, 17), QTime(8, 9, 10)); }

// Replaces one channel's parameter row with a zeroed row plus the listed (index, value) pairs, so
// earlier contents of that row never leak into a test.
void setChannel(Project& p, int ch, std::initializer_list<std::pair<int, int>> fields) {
  p.ChannelParams[ch] = {};
  for (const auto& [i, v] : fields) {
    p.ChannelParams[ch][i] = v;
  }
  // ChannelTypeBackup is set from field 0 after the loop, so the two agree; setChannel(p, 5, {{0,
  // 4}, ...}) leaves ChannelTypeBackup[5] at 4.
  p.ChannelTypeBackup[ch] = static_cast<int16_t>(p.ChannelParams[ch][0]);
}

// A project that uses most tables, with nothing the controller's memory
// cannot hold: descriptions of plain characters up to 32 long, logic flags
// without bit 0, no typed timer times, links only to nets 1..32, packed.
void fillProject(Project& p) {
  setChannel(p, 5, {{0, 4}, {1, 5}, {7, 5}, {15, 248}});
  setChannel(p, 6, {{0, 5}, {1, 0x3F}, {2, 0x7E}, {3, 0x05}, {7, 1}, {15, 3}});
  setChannel(p, 8, {{0, 7}, {1, 0x7F}, {2, 0x06}, {4, 0x22}, {21, 1}, {22, 1}});
  // Channel 8 is the only one given block bytes and channel 10 the only one given event flags, so
  // each of those tables is compared with a single non-zero row.
  p.ChannelBlock[8][0] = 0xF0;
  p.ChannelBlock[8][16] = 0xFF;
  setChannel(p, 10, {{0, 9}, {1, 130}});
  p.ChannelEventFlags[10] = 0xC0;
  setChannel(p, 12, {{0, 12}, {1, 1}, {2, 30}});
  setChannel(p, 40, {{0, 40}, {1, 30}, {3, 3}, {4, 232}, {5, 20}, {6, 1}, {7, 1}});
  setChannel(p, 41, {{0, 41}});
  for (int ch = 0; ch < kChannels; ch += 9) {
    p.ChannelDescription[ch] = QStringLiteral("Room %1").arg(ch);
    p.ChannelDescription2[ch] = QStringLiteral("Second line %1").arg(ch);
  }
  p.ChannelLinks[0][0] = 0x8503;
  p.ChannelLinks[64][0] = 0xA07F;
  for (int r = 0; r < 12; ++r) {
    // Each row is kept within plain ranges and the last value has bit 0 cleared by & 0xFE; for r =
    // 3 the row is {6, 131, 3, 108}.
    p.LogicRows[r] = {(2 * r) % 128, 128 + r, r, (r * 36) & 0xFE};
  }
  // Group texts 0 to 7 get "Block 0" to "Block 7"; 8 gets its own name below.
  for (int g = 0; g < 8; ++g) {
    p.GroupTexts[g] = QStringLiteral("Block %1").arg(g);
  }
  p.GroupTexts[8] = QStringLiteral("Plant north");
  p.GeneralSettings[96] = 0x24;  // a holiday period, BCD
  p.GeneralSettings[97] = 0x12;
  p.GeneralSettings[98] = 0x26;
  p.GeneralSettings[99] = 0x12;
  p.GeneralTexts[0] = QStringLiteral("004512345678");
  p.GeneralTexts[8] = QStringLiteral("4711");
  p.SmsIdText = QStringLiteral("Plant north hall 3");
}

// Walks the rows of read and compares each with the row of expected at the same index, so expected
// must be at least as long; the message names the table and index so a failure points at the row.
template <typename Table>
void expectRowsEqual(const Table& read, const Table& expected, const char* name) {
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i], expected[i]) << name << " " << i;
  }
}

// Compares through std::string so that gtest prints the differing texts readably.
template <typename Texts>
void expectTextsEqual(const Texts& read, const Texts& expected, const char* name) {
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].toStdString(), expected[i].toStdString()) << name << " " << i;
  }
}

// Compares every table the write sends and the read brings back. Modified, the project path and
// the title are checked by the callers instead.
void expectSameConfiguration(const Project& read, const Project& expected) {
  expectRowsEqual(read.ChannelParams, expected.ChannelParams, "ChannelParams");
  expectRowsEqual(read.ChannelEventFlags, expected.ChannelEventFlags, "ChannelEventFlags");
  expectRowsEqual(read.ChannelBlock, expected.ChannelBlock, "ChannelBlock");
  expectRowsEqual(read.ChannelLinks, expected.ChannelLinks, "ChannelLinks");
  expectRowsEqual(read.LogicRows, expected.LogicRows, "LogicRows");
  expectRowsEqual(read.GeneralSettings, expected.GeneralSettings, "GeneralSettings");
  expectTextsEqual(read.ChannelDescription, expected.ChannelDescription, "ChannelDescription");
  expectTextsEqual(read.ChannelDescription2, expected.ChannelDescription2, "ChannelDescription2");
  expectTextsEqual(read.GroupTexts, expected.GroupTexts, "GroupTexts");
  expectTextsEqual(read.GeneralTexts, expected.GeneralTexts, "GeneralTexts");
  EXPECT_EQ(read.SmsIdText.toStdString(), expected.SmsIdText.toStdString());
}

class DeviceLinkWindowTest : public LinkWindowTest {
 protected:
  DeviceLinkWindowTest() {
    // A fixed clock makes the write stamp predictable: 2025-06-17 08:09:10 is what the round-trip
    // test finds in GeneralSettings.
    context.clock = [] { return writeTime(); };
  }

  // The project as the user has it: from a file, with changes not saved.
  void userProject() {
    // Each marker set here is checked one by one in expectUserProjectUntouched; the window is
    // refreshed so the caption shows the title before any transfer.
    project.GroupTexts[8] = QStringLiteral("the user's project");
    project.ChannelParams[3][0] = 3;
    project.Modified = true;
    program.ProjectPath = QStringLiteral("/plants/Villa.x16");
    program.ProjectTitle = QStringLiteral("Villa.x16");
    program.ProjectOrigin_ = ProjectOrigin::File;
    window->Update_Form_Elements();
  }
  void expectUserProjectUntouched() {
    EXPECT_EQ(project.GroupTexts[8], QStringLiteral("the user's project"));
    EXPECT_EQ(project.ChannelParams[3][0], 3);
    EXPECT_TRUE(project.Modified);
    EXPECT_EQ(program.ProjectPath, QStringLiteral("/plants/Villa.x16"));
    EXPECT_EQ(program.ProjectTitle, QStringLiteral("Villa.x16"));
    EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::File);
    EXPECT_EQ(window->windowTitle(), projectWindowCaption(QStringLiteral("Villa.x16")));
  }

  // isVisibleTo(window) is used because most tests never show the window, and plain isVisible
  // would then be false. Lbl_RWdev is left out because it appears only for a device behind the
  // forwarding address.
  bool transferShown() const {
    return window->widgets().ProgressBar1->isVisibleTo(window.get()) &&
           window->widgets().Cmd_stopRW->isVisibleTo(window.get());
  }
  // All three transfer controls must be hidden, including the device label, so this is not simply
  // the negation of transferShown.
  bool transferHidden() const {
    return !window->widgets().ProgressBar1->isVisibleTo(window.get()) &&
           !window->widgets().Cmd_stopRW->isVisibleTo(window.get()) &&
           !window->widgets().Lbl_RWdev->isVisibleTo(window.get());
  }
  bool readWriteEnabled() const {
    return window->widgets().M_File_Read->isEnabled() && window->widgets().M_File_Write->isEnabled();
  }

  // Presses the stop button once the transfer is a fifth done.
  void stopAtAFifth() {
    // The slot stays connected after it fires. The visibility check keeps later progress signals
    // from clicking a hidden button, and callers disconnect it before the next case.
    QObject::connect(link.get(), &DeviceLink::progress, window.get(), [this](int percent) {
      if (percent >= 20 && window->widgets().Cmd_stopRW->isVisibleTo(window.get())) {
        QTest::mouseClick(window->widgets().Cmd_stopRW, Qt::LeftButton);
      }
    });
  }
};

// --- Live status ----------------------------------------------------------------

TEST_F(DeviceLinkWindowTest, ThePollFillsTheLiveStatus) {
  fake.setWirePacing(true);
  FakeController::Live live;
  // Read against Label2 below, the first two bytes give 09:05, the next two 24.12, and the last
  // two the year 2026.
  live.clock = {0x09, 0x05, 0x24, 0x12, 0x20, 0x26};
  fake.setLive(live);
  // The port number only feeds the "via Com  3" part of Label1.
  program.ComPort = 3;
  EXPECT_EQ(window->widgets().Label1->text(), QStringLiteral("Offline"));
  EXPECT_FALSE(window->widgets().M_File_Read->isEnabled()) << "no controller yet";
  EXPECT_FALSE(window->widgets().ComLed->isVisibleTo(window.get()));

  ASSERT_EQ(link->OpenComPort(fake.slavePath()), OpenResult::Opened);
  // Label2 and the Read entry are filled by the poll at different moments, so the wait needs both
  // before anything is checked.
  ASSERT_TRUE(waitFor(
      [&] {
        return !window->widgets().Label2->text().isEmpty() && window->widgets().M_File_Read->isEnabled();
      },
      3000));

  EXPECT_EQ(window->widgets().Label1->text(), QStringLiteral("Online - Device no.:  5  via Com  3"));
  EXPECT_EQ(window->widgets().Label2->text(), QStringLiteral("Gen.time=09:05  Date  24.12-2026"));
  EXPECT_TRUE(window->widgets().ComLed->isVisibleTo(window.get()));
  EXPECT_TRUE(window->widgets().M_File_Write->isEnabled());
  EXPECT_TRUE(window->widgets().M_Help_Generator->isEnabled());
  EXPECT_TRUE(transferHidden());
  EXPECT_TRUE(dialogs.boxes.empty());
}

// The poll writes the connection line only when the connection changes; a
// new language redraws it at once, with a controller and without.
TEST_F(DeviceLinkWindowTest, TheConnectionLineFollowsALanguageChange) {
  // A language file with one "id,\"text\"" entry per line; texts 19, 362 and 364 build the
  // connection line checked below. A help file is written beside it.
  writeBytes(QStringLiteral("Dansk.dat"),
             "330,\"xx15-0100\"\r\n331,\"Dansk\"\r\n19,\"Enhed nr.\"\r\n"
             "362,\"Offline - ingen styring fundet\"\r\n364,\"Online - \"\r\n");
  writeBytes(QStringLiteral("Dan_hlp.dat"), "10,\"Hjaelp\"\r\n");
  program.LanguagePaths[2] = path(QStringLiteral("Dansk.dat"));
  program.ComPort = 1;
  ASSERT_EQ(window->widgets().Label1->text(), QStringLiteral("Offline"));
  // Switching language while offline must redraw Label1 at once with text 362, without waiting for
  // a connection change.
  window->widgets().Menu_View_Sprog[2]->trigger();
  ASSERT_EQ(program.CurLanguage, 2);
  EXPECT_EQ(window->widgets().Label1->text().toStdString(), "Offline - ingen styring fundet");

  connectController();
  ASSERT_TRUE(
      waitFor([&] { return window->widgets().Label1->text().startsWith(QStringLiteral("Online")); }, 3000));
  // Text 19 is set back to English by hand and the form refreshed; the "Online - " prefix still
  // comes from text 364, which shows the line was rebuilt from the current texts.
  program.Texts[19] = QStringLiteral("Device no.");
  window->Update_Form_Elements();
  EXPECT_EQ(window->widgets().Label1->text().toStdString(), "Online - Device no.:  5  via Com  1");
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(DeviceLinkWindowTest, ThreeSilentPollsMarkTheControllerLost) {
  connectController();
  ASSERT_TRUE(waitFor([&] { return !window->widgets().Label2->text().isEmpty(); }, 2000));
  // With the fake silent, polls go unanswered until the window falls back to Offline and clears
  // the clock line, LED and menus.
  fake.setSilent(true);
  ASSERT_TRUE(waitFor([&] { return window->widgets().Label1->text() == QStringLiteral("Offline"); }, 3000));
  EXPECT_TRUE(window->widgets().Label2->text().isEmpty());
  EXPECT_FALSE(window->widgets().ComLed->isVisibleTo(window.get()));
  EXPECT_FALSE(window->widgets().M_File_Read->isEnabled());
  EXPECT_FALSE(window->widgets().M_File_Write->isEnabled());
  EXPECT_FALSE(window->widgets().M_Help_Generator->isEnabled());

  // A disabled entry runs nothing, by menu or by key.
  window->widgets().M_File_Write->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());

  fake.setSilent(false);
  // Answers resume and the next identification must enable Read and Write again.
  EXPECT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000)) << "found again";
}

// A box stays open while the poll goes on. These dialogs keep the event loop
// (`wait`: the link's clock) running for a while before they answer, as a
// person reading the box does.
class SlowDialogs final : public Dialogs {
 public:
  // wait runs the event loop for the given milliseconds, so polls and their signals keep arriving
  // while a box is "open".
  explicit SlowDialogs(std::function<void(int)> wait) : wait_(std::move(wait)) {}
  std::vector<std::pair<QString, int>> boxes;
  void Beep() override {}
  std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }

 protected:
  // Records the box first, then waits 300 ms before answering. The test expects no second box
  // during that wait, although several identifications arrive.
  int showMessage(const QString& text, int style, const QString&) override {
    boxes.emplace_back(text, style);
    wait_(300);  // several identifications come in meanwhile
    return msg::Ok;
  }

 private:
  std::function<void(int)> wait_;
};

// Each case gives the controller a device type and version. With only a newer version, the box is
// informational and Read/Write stay on. With another device type, with or without a newer version,
// only the type box appears and the menus stay off.
TEST_F(DeviceLinkWindowTest, TypeAndVersionWarningsShowOncePerConnection) {
  struct Case {
    const char* what;
    uint16_t deviceType;
    std::array<uint8_t, 2> version;
    QString text;
    int style;
    bool readWrite;
  };
  const Case cases[] = {
      {"another device type",
       0x0142,
       {0x01, 0x20},
       QStringLiteral("Unknown device type."),
       msg::Critical,
       false},
      {"a newer firmware", 321, {0x01, 0x21}, QStringLiteral("Newer firmware."), msg::OkOnly, true},
      {"both", 0x0142, {0x02, 0x00}, QStringLiteral("Unknown device type."), msg::Critical, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own controller, window and link, so whether a warning was already shown
    // starts afresh per case.
    const std::unique_ptr<FakeController> own = makeController();
    FakeController& controller = *own;
    controller.setAddress(9);
    controller.setWirePacing(false);
    FakeController::Identity identity;
    identity.deviceType = c.deviceType;
    identity.versionText = c.version;
    controller.setIdentity(identity);
    SlowDialogs slow([this](int ms) { runFor(ms); });
    // The fixture's project, program, focus and settings are reused; only the dialogs differ.
    AppContext slowContext{project, program, focus, slow, settings, QStringLiteral("/nonexistent")};
    F_main main(slowContext);
    const std::unique_ptr<DeviceLink> fastLink = makeLink();
    main.setDeviceLink(fastLink.get());
    ASSERT_EQ(fastLink->OpenComPort(controller.slavePath()), OpenResult::Opened);

    // Identified five times a second: one box, however long it stays open.
    ASSERT_TRUE(waitFor([&] { return !slow.boxes.empty(); }, 3000));
    // More identifications arrive after the first box; the count must stay at one.
    runFor(300);
    ASSERT_EQ(slow.boxes.size(), 1u);
    EXPECT_EQ(slow.boxes[0].first, c.text);
    EXPECT_EQ(slow.boxes[0].second, c.style);
    EXPECT_EQ(main.widgets().M_File_Read->isEnabled(), c.readWrite);
    EXPECT_EQ(main.widgets().M_File_Write->isEnabled(), c.readWrite);
    EXPECT_EQ(main.widgets().M_Help_Generator->isEnabled(), c.readWrite);

    // Lost and found again: the warning comes once more.
    controller.setSilent(true);
    ASSERT_TRUE(waitFor([&] { return main.widgets().Label1->text() == QStringLiteral("Offline"); }, 3000));
    controller.setSilent(false);
    // After losing and finding the controller, exactly one more box is expected: the warning is
    // re-armed per connection, not per identification.
    ASSERT_TRUE(waitFor([&] { return slow.boxes.size() >= 2; }, 3000));
    runFor(200);
    EXPECT_EQ(slow.boxes.size(), 2u);
    // fastLink is declared after main and so destroyed first; detaching here leaves the window no
    // pointer to a destroyed link.
    main.setDeviceLink(nullptr);
  }
}

// Records, with each box, what the window showed behind it.
class WitnessDialogs final : public Dialogs {
 public:
  // A snapshot of Label1, the LED's visibility and the Read entry at the moment a box is raised.
  struct Seen {
    QString text;
    QString status;  // Label1
    bool led = false;
    bool readEnabled = false;
  };
  // Must be set before the window raises any box, because showMessage reads through it.
  const F_main* window = nullptr;
  std::vector<Seen> boxes;
  void Beep() override {}
  std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }

 protected:
  int showMessage(const QString& text, int, const QString&) override {
    boxes.push_back({text, window->widgets().Label1->text(), window->widgets().ComLed->isVisibleTo(window),
                     window->widgets().M_File_Read->isEnabled()});
    return msg::Ok;
  }
};

// The port disappears a tenth of the way through a read; the single result box must already have
// Offline, a hidden LED and a disabled Read behind it.
TEST_F(DeviceLinkWindowTest, APortThatVanishesDuringAReadShowsOfflineBehindItsBox) {
  const std::unique_ptr<FakeController> own = makeController();
  FakeController& controller = *own;
  controller.setAddress(5);
  controller.setWirePacing(false);
  controller.fillMemoryPattern(2);
  WitnessDialogs witness;
  AppContext witnessContext{project, program, focus, witness, settings, QStringLiteral("/nonexistent")};
  F_main main(witnessContext);
  witness.window = &main;
  const std::unique_ptr<DeviceLink> ownLink = makeLink();
  main.setDeviceLink(ownLink.get());
  ASSERT_EQ(ownLink->OpenComPort(controller.slavePath()), OpenResult::Opened);
  ASSERT_TRUE(waitFor([&] { return main.widgets().M_File_Read->isEnabled(); }, 3000));
  // controller.isOpen() makes vanish run once, although progress keeps being emitted.
  QObject::connect(ownLink.get(), &DeviceLink::progress, &main, [&](int percent) {
    if (percent >= 10 && controller.isOpen()) controller.vanish();
  });
  main.widgets().M_File_Read->trigger();
  // The read must have started by the time trigger returns; with one box expected in total, no
  // question comes before it.
  ASSERT_TRUE(ownLink->busy());
  ASSERT_TRUE(waitFor([&] { return !witness.boxes.empty(); }, 5000));
  ASSERT_EQ(witness.boxes.size(), 1u);
  const WitnessDialogs::Seen& seen = witness.boxes.front();
  EXPECT_EQ(seen.text.toStdString(), "No answer.");
  EXPECT_EQ(seen.status.toStdString(), "Offline") << "the controller is marked lost before the result";
  EXPECT_FALSE(seen.led);
  EXPECT_FALSE(seen.readEnabled);
  main.setDeviceLink(nullptr);
}

TEST_F(DeviceLinkWindowTest, TheLightIsYellowWhileFirmwareGoesDown) {
  connectController();
  std::vector<QColor> colours;
  // Records the LED colour on every progress step of the download.
  QObject::connect(link.get(), &DeviceLink::progress, window.get(),
                   [&] { colours.push_back(window->widgets().ComLed->palette().color(QPalette::Window)); });
  QSignalSpy downloaded(link.get(), &DeviceLink::firmwareDownloadFinished);
  FirmwareBytes image{};
  image.fill(0x5A);
  FwHeader header;
  header.FwHdr_DeviceType = 321;
  ASSERT_TRUE(link->DownloadFirmware(image, header, 5));
  // The light is checked right after DownloadFirmware returns, before any progress, so it must be
  // yellow from the start.
  EXPECT_EQ(window->widgets().ComLed->palette().color(QPalette::Window), QColor(Qt::yellow))
      << "from the start";
  ASSERT_EQ(waitForCode(downloaded, 20000), 0);
  // One colour per progress signal; every one of them must be yellow.
  ASSERT_EQ(colours.size(), 512u);
  EXPECT_TRUE(
      std::all_of(colours.begin(), colours.end(), [](const QColor& c) { return c == QColor(Qt::yellow); }));
  link->requestStop();  // nothing is programmed
  EXPECT_TRUE(dialogs.boxes.empty());
}

// The poll's blink: light green on steps 0, 1 and 3, dark green on 2 and 4;
// yellow while the configuration is read, red while it is written.
TEST_F(DeviceLinkWindowTest, TheLightBlinksWithThePollAndColoursEachTransfer) {
  // The two greens differ only in red and blue, 0xC0 against 0x40.
  const QColor light(0xC0, 0xFF, 0xC0);
  const QColor dark(0x40, 0xFF, 0x40);
  connectController();
  std::vector<std::pair<int, QColor>> blinks;
  // Connected after the window: the light is painted when the slot runs.
  QObject::connect(link.get(), &DeviceLink::polled, window.get(), [&](int step) {
    blinks.emplace_back(step, window->widgets().ComLed->palette().color(QPalette::Window));
  });
  // Five or more blinks cover at least one pass over steps 0 to 4.
  ASSERT_TRUE(waitFor([&] { return blinks.size() >= 5; }, 3000));
  for (const auto& [step, colour] : blinks) {
    SCOPED_TRACE(step);
    EXPECT_EQ(colour, step == 2 || step == 4 ? dark : light);
  }

  struct Case {
    const char* name;
    bool write;
    QColor colour;
  };
  // A read must paint the light yellow and a write red, from the start and on each progress step.
  for (const Case& c : {Case{"read", false, QColor(Qt::yellow)}, Case{"write", true, QColor(Qt::red)}}) {
    SCOPED_TRACE(c.name);
    std::vector<QColor> colours;
    const QMetaObject::Connection watch =
        QObject::connect(link.get(), &DeviceLink::progress, window.get(), [&] {
          colours.push_back(window->widgets().ComLed->palette().color(QPalette::Window));
          // Stopping after the third progress step keeps each transfer short and makes it end with
          // Stopped.
          if (colours.size() == 3) link->requestStop();
        });
    QSignalSpy read(link.get(), &DeviceLink::readFinished);
    QSignalSpy written(link.get(), &DeviceLink::writeFinished);
    ASSERT_TRUE(c.write ? link->WriteDeviceImage(DeviceImage{}, 5) : link->ReadDeviceImage(5));
    EXPECT_EQ(window->widgets().ComLed->palette().color(QPalette::Window), c.colour) << "from the start";
    EXPECT_EQ(waitForCode(c.write ? written : read, 5000),
              c.write ? static_cast<int>(WriteResult::Stopped) : static_cast<int>(ReadResult::Stopped));
    // colours dies with this iteration; without the disconnect the slot would write into a
    // destroyed vector during the next case.
    QObject::disconnect(watch);
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [&](const QColor& q) { return q == c.colour; }));
    // Read and Write come back only with the next identification after a transfer.
    ASSERT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000)) << "found again after the transfer";
  }
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(DeviceLinkWindowTest, ProgrammingArmsTheNewerFirmwareWarningAgain) {
  FakeController::Identity identity;
  identity.versionText = {0x01, 0x21};
  fake.setIdentity(identity);
  // Queues the answer to the first box, the newer-firmware warning.
  dialogs.answer(msg::Ok);
  connectController();
  ASSERT_TRUE(waitForBoxes(1, 3000));
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Newer firmware."));

  QSignalSpy downloaded(link.get(), &DeviceLink::firmwareDownloadFinished);
  QSignalSpy committed(link.get(), &DeviceLink::firmwareCommitFinished);
  FirmwareBytes image{};
  image.fill(0x11);
  FwHeader header;
  header.FwHdr_DeviceType = 321;
  ASSERT_TRUE(link->DownloadFirmware(image, header, 5));
  ASSERT_EQ(waitForCode(downloaded, 20000), 0);
  // Commit runs after the download result and must report Ready before the boxes are counted.
  ASSERT_TRUE(link->CommitFirmware());
  ASSERT_EQ(waitForCode(committed, 5000), static_cast<int>(ReadyResult::Ready));
  EXPECT_EQ(dialogs.boxes.size(), 1u) << "the controller was not lost meanwhile";

  // The controller comes back with its new firmware: warned once more.
  dialogs.answer(msg::Ok);
  // After programming the controller identifies again, and the warning must come once more, but
  // only once, as the next runFor checks.
  EXPECT_TRUE(waitForBoxes(2, 3000));
  EXPECT_EQ(dialogs.boxes.back().text, QStringLiteral("Newer firmware."));
  runFor(300);
  EXPECT_EQ(dialogs.boxes.size(), 2u);
}

// --- Write and read ----------------------------------------------------------------

TEST_F(DeviceLinkWindowTest, AWriteThenAReadThroughTheMenusGivesBackTheProject) {
  // Fills the project and marks it modified so the round trip covers most tables and the write
  // must not clear Modified.
  fillProject(project);
  project.Modified = true;
  window->Update_Form_Elements();
  connectController();

  dialogs.answer(msg::Ok);  // write now?
  // The question box returns Ok at once, so by the next line the write is under way and its
  // controls are shown.
  window->widgets().M_File_Write->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Write now?"));
  EXPECT_EQ(dialogs.boxes[0].style, msg::OkCancel);
  EXPECT_TRUE(transferShown());
  EXPECT_FALSE(window->widgets().Lbl_RWdev->isVisibleTo(window.get())) << "not behind address 32";
  EXPECT_FALSE(window->widgets().M_File_Read->isEnabled());
  EXPECT_FALSE(window->widgets().M_File_Write->isEnabled());
  // The write stamped the project and left Modified alone.
  EXPECT_TRUE(project.Modified);
  // With the fixed clock 2025-06-17 08:09:10 each field is stored as BCD: 2025 gives 0x25, day 17
  // gives 0x17, second 10 gives 0x10.
  EXPECT_EQ(project.GeneralSettings[9], 0x25);   // year
  EXPECT_EQ(project.GeneralSettings[5], 0x17);   // day
  EXPECT_EQ(project.GeneralSettings[10], 0x10);  // seconds
  // The window stays live while the blocks go.
  EXPECT_TRUE(waitFor([&] { return window->widgets().ProgressBar1->value() > 0; }, 5000));

  dialogs.answer(msg::Ok);  // written
  ASSERT_TRUE(waitForBoxes(2));
  EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("Written."));
  EXPECT_EQ(dialogs.boxes[1].style, msg::OkOnly);
  // The "Written." result comes with one beep.
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_TRUE(transferHidden());
  ASSERT_EQ(fake.commits().size(), 1u);
  // The fake checks the checksum sent with the commit against the blocks it received.
  EXPECT_TRUE(fake.commits()[0].checksumMatches);
  EXPECT_TRUE(project.Modified);
  // A copy of the project as written, stamp included, serves as the expected result of the read.
  auto written = std::make_unique<Project>(project);

  // Read and Write come back with the next identification.
  EXPECT_FALSE(readWriteEnabled());
  ASSERT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000));

  // The user starts over, then reads the controller: the changes are not saved.
  NewProject_Defaults(project, context.clock);
  project.Modified = true;
  window->Update_Form_Elements();
  // Answering No to the save question discards the unsaved defaults and lets the read go on.
  dialogs.answer(msg::No);  // save first?
  window->widgets().M_File_Read->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 3u);
  EXPECT_EQ(dialogs.boxes[2].text, QStringLiteral("Save first?"));
  EXPECT_EQ(dialogs.boxes[2].style, msg::YesNo);
  EXPECT_TRUE(transferShown());
  dialogs.answer(msg::Ok);  // the programming date
  ASSERT_TRUE(waitForBoxes(4));

  // The last box is the programming-date text built from the read project, which holds the stamp
  // from the write.
  EXPECT_EQ(dialogs.boxes[3].text, window->GetFileInfo());
  EXPECT_TRUE(dialogs.boxes[3].text.contains(QStringLiteral("2025.06.17")));
  EXPECT_TRUE(transferHidden());
  EXPECT_TRUE(readWriteEnabled());
  // What went in comes back, but for the label strip the controller keeps
  // over the last 32 bytes of the settings.
  Project& expected = *written;
  // The controller overwrites GeneralSettings[224..255] with a label strip built from the
  // program's texts, so those 32 bytes of the expectation are replaced before comparing.
  const QByteArray strip = labelStrip(deviceImageTexts(program.Texts)).toLatin1();
  ASSERT_EQ(strip.size(), 32);
  for (int i = 0; i < 32; ++i) {
    expected.GeneralSettings[224 + i] = static_cast<uint8_t>(strip[i]);
  }
  expectSameConfiguration(project, expected);
  EXPECT_TRUE(project.Modified) << "the read project is in no file yet";
  // A read project is named "Upload.x16", marked as coming from the device, and shown in the
  // caption.
  EXPECT_EQ(program.ProjectPath, QStringLiteral("Upload.x16"));
  EXPECT_EQ(program.ProjectTitle, QStringLiteral("Upload.x16"));
  EXPECT_EQ(program.ProjectOrigin_, ProjectOrigin::Device);
  EXPECT_EQ(window->windowTitle(), projectWindowCaption(QStringLiteral("Upload.x16")));
  // After a read the options dialog is on its main setup page, and tile 8's tooltip is rebuilt
  // from the new project.
  EXPECT_EQ(options->page(), F_options::Page::MainSetup);
  EXPECT_EQ(window->Image1(8)->toolTip(), tileToolTip(project, program, 8));
}

TEST_F(DeviceLinkWindowTest, AReadThatFailsLeavesTheProjectItsPathAndModified) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    QString text;
    int beeps;
  };
  const Case cases[] = {
      {"another model's memory", [this] { fake.setMemoryByte(Img_ModelId, 'X'); },
       QStringLiteral("Wrong model."), 0},
      {"a block without answer",
       [this] {
         fake.addFault({Fault::Silence, fn::ReadBlock, 40, -1, 0});
       },
       QStringLiteral("No answer."), 0},
      // Answers that come short are no silence: the box says so below the
      // text, with the block's address.
      {"blocks that come short",
       [this] {
         // The address in the expected text is consistent with 40 blocks of 128 bytes: 40 × 128 =
         // 5120 = 0x1400.
         fake.addFault({Fault::ShortReply, fn::ReadBlock, 40, -1, 0});
       },
       QStringLiteral(
           "No answer.\n\nThe controller answered with incomplete blocks (fewer than 128 bytes) at "
           "address 0x1400."),
       0},
      // A beep and the window says so.
      {"stopped by the user", [this] { stopAtAFifth(); }, QStringLiteral("Stopped."), 1},
  };
  // The controller holds a different project than the user, so any wrong overwrite shows in
  // expectUserProjectUntouched.
  giveControllerAProject(QStringLiteral("the controller's project"));
  userProject();
  connectController();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Faults and dialog state are reset at the start of every case, since one connection serves
    // all cases.
    fake.clearFaults();
    c.arrange();
    dialogs.boxes.clear();
    dialogs.beeps = 0;
    // Two answers per case: No to the save question, then Ok to the result box.
    dialogs.answer(msg::No);  // save first?
    dialogs.answer(msg::Ok);

    window->widgets().M_File_Read->trigger();
    ASSERT_TRUE(transferShown());
    ASSERT_TRUE(waitFor([&] { return transferHidden(); }, 20000));
    // Gives any late second box time to appear before the box count is checked.
    runFor(50);

    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].text, c.text);
    EXPECT_EQ(dialogs.beeps, c.beeps);
    if (c.beeps > 0) {
      // A full read asks for at least 288 blocks (see TheChosenDeviceIsRead); fewer means the stop
      // cut it short.
      EXPECT_LT(fake.requestCount(fn::ReadBlock), 288) << "the stop ended the blocks";
    }
    expectUserProjectUntouched();
    EXPECT_TRUE(readWriteEnabled()) << "read and write again";
    EXPECT_TRUE(dialogs.allAnswersUsed());
    fake.clearLog();
    // The stop leaves the connection to the next case.
    QObject::disconnect(link.get(), &DeviceLink::progress, window.get(), nullptr);
  }
}

TEST_F(DeviceLinkWindowTest, StopEndsAWriteWithoutCommitAndTheMenusComeBack) {
  connectController();
  stopAtAFifth();
  // Two answers: Ok to "Write now?", then Ok to the result.
  dialogs.answer(msg::Ok).answer(msg::Ok);
  window->widgets().M_File_Write->trigger();
  ASSERT_TRUE(waitFor([&] { return transferHidden(); }, 20000));
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("Stopped."));
  // A stopped write beeps twice, against once for a stopped read in the test above.
  EXPECT_EQ(dialogs.beeps, 2);
  // No commit may follow a stopped write, and fewer than 288 configuration blocks reached the
  // fake.
  EXPECT_TRUE(fake.commits().empty());
  EXPECT_LT(fake.requestCount(fn::writeBlock(Blk_Config)), 288);
  EXPECT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000));
}

// The keyboard reaches Stop: Tab from the grid comes to the button, Enter or
// Space presses it, and Escape anywhere in the main window stops a read or
// a write as the button does.
TEST_F(DeviceLinkWindowTest, TheKeyboardStopsATransfer) {
  // Keyboard focus and key delivery need a shown, active window, unlike the other tests.
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  connectController();
  // Builds a stop action for a given key: focus the grid, Tab must land on the stop button, then
  // press the key there.
  auto pressOnButton = [this](Qt::Key key) {
    return [this, key] {
      QWidget* grid = window->centralWidget();
      grid->setFocus(Qt::OtherFocusReason);
      QTest::keyClick(grid, Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), window->widgets().Cmd_stopRW);
      QTest::keyClick(window->widgets().Cmd_stopRW, key);
    };
  };
  struct Case {
    const char* what;
    std::function<void()> stop;
  };
  const Case cases[] = {
      {"Escape on the grid", [this] { QTest::keyClick(window->centralWidget(), Qt::Key_Escape); }},
      {"Enter on the button", pressOnButton(Qt::Key_Return)},
      {"Space on the button", pressOnButton(Qt::Key_Space)},
      {"Escape on the button",
       [this] {
         window->widgets().Cmd_stopRW->setFocus(Qt::TabFocusReason);
         QTest::keyClick(window->widgets().Cmd_stopRW, Qt::Key_Escape);
       }},
      // A menu closed with Escape leaves the menu bar with the keyboard; the
      // bar would take the next Escape only to leave its keyboard mode.
      {"Escape after a menu closed with Escape",
       [this] {
         // Opens the File menu through the menu bar and waits for its popup, so the Escape that
         // closes it comes from a real popup.
         window->menuBar()->setActiveAction(window->widgets().M_File->menuAction());
         ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 20000));
         QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
         ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
         // The closing Escape leaves keyboard focus on the menu bar; the Escape that follows must
         // still stop the transfer.
         ASSERT_EQ(QApplication::focusWidget(), window->menuBar());
         QTest::keyClick(window->menuBar(), Qt::Key_Escape);
       }},
  };
  // Every stop method is run once for a read and once for a write, ten transfers in all.
  for (bool reading : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (reading ? "read, " : "write, ") << c.what);
      ASSERT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000));
      // A menu case can leave the menu bar active, so the window is made active again before the
      // next transfer.
      QApplication::setActiveWindow(window.get());  // back from a menu of the case before
      fake.clearLog();
      dialogs.beeps = 0;
      bool stopped = false;
      const auto connection =
          QObject::connect(link.get(), &DeviceLink::progress, window.get(), [&](int percent) {
            // stopped makes the stop action run on the first progress step at or past 10% and
            // never again.
            if (percent >= 10 && !stopped) {
              stopped = true;
              c.stop();
            }
          });
      // Only a write asks "Write now?" first; both end with the "Stopped." box.
      if (!reading) {
        dialogs.answer(msg::Ok);  // write now?
      }
      dialogs.answer(msg::Ok);  // stopped
      (reading ? window->widgets().M_File_Read : window->widgets().M_File_Write)->trigger();
      ASSERT_TRUE(waitFor([&] { return transferHidden(); }, 20000));
      QObject::disconnect(connection);
      EXPECT_TRUE(stopped);
      EXPECT_EQ(dialogs.boxes.back().text, QStringLiteral("Stopped."));
      // As in the tests above, a stopped read beeps once and a stopped write twice.
      EXPECT_EQ(dialogs.beeps, reading ? 1 : 2);
      EXPECT_LT(fake.requestCount(reading ? fn::ReadBlock : fn::writeBlock(Blk_Config)), 288);
      EXPECT_TRUE(dialogs.allAnswersUsed());
    }
  }
}

TEST_F(DeviceLinkWindowTest, AWriteTheUserCancelsSendsNothing) {
  connectController();
  // The log is cleared so that only requests caused by this write are counted.
  fake.clearLog();
  dialogs.answer(msg::Cancel);
  window->widgets().M_File_Write->trigger();
  // Gives a wrongly started write time to send blocks before the count is checked.
  runFor(100);
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(fake.requestCount(fn::writeBlock(Blk_Config)), 0);
  EXPECT_TRUE(transferHidden());
  EXPECT_TRUE(readWriteEnabled());
}

TEST_F(DeviceLinkWindowTest, TheWriteResultIsToldInItsText) {
  struct Case {
    const char* what;
    std::function<void(FakeController&)> arrange;
    QString text;
    int style;
  };
  // Each case sets the readiness the fake reports after a write, or silences the commit, and
  // checks the result text and box style; statuses 4 and 5 are critical, the others plain.
  const Case cases[] = {
      // clang-format off
      {"status 3", [](FakeController& f) { f.setReadiness({{1, 40}, {3, 0}}); }, QStringLiteral("Status 3."),
       msg::OkOnly},
      {"status 4", [](FakeController& f) { f.setReadiness({{4, 0}}); }, QStringLiteral("Status 4."),
       msg::Critical},
      {"status 5", [](FakeController& f) { f.setReadiness({{2, 40}, {5, 0}}); }, QStringLiteral("Status 5."),
       msg::Critical},
      {"never ready", [](FakeController& f) { f.setReadiness({{1, 0}}); }, QStringLiteral("Not ready."),
       msg::OkOnly},
      {"commit unanswered", [](FakeController& f) { f.addFault({Fault::Silence, fn::Commit, 0, -1, 0}); },
       // clang-format on
       QStringLiteral("No answer."), msg::OkOnly},
  };
  connectController();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.clearFaults();
    c.arrange(fake);
    dialogs.boxes.clear();
    // Answers Ok to "Write now?" and to the result box.
    dialogs.answer(msg::Ok).answer(msg::Ok);
    // After the previous case's write the menus come back only with the next identification.
    ASSERT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000));
    window->widgets().M_File_Write->trigger();
    ASSERT_TRUE(waitForBoxes(2));
    EXPECT_EQ(dialogs.boxes[1].text, c.text);
    EXPECT_EQ(dialogs.boxes[1].style, c.style);
    EXPECT_TRUE(transferHidden());
  }
}

// --- The device number behind address 32 ----------------------------------------

class ForwardingWindowTest : public DeviceLinkWindowTest {
 protected:
  // The fake answers as the forwarding address and also as device 7, so a transfer can target 7
  // through it.
  ForwardingWindowTest() {
    fake.setAddress(Forwarding_Address);
    fake.addAnsweringAddress(7);
  }
  // What the device number dialog was asked, in order.
  const std::vector<DeviceNumberRequest>& asked() const { return dialogs.deviceNumberRequests; }
};

TEST_F(ForwardingWindowTest, TheChosenDeviceTakesTheWrite) {
  connectController();
  fake.clearLog();
  // With {1, 7} queued, the dialog picks device 7, which becomes the window's request address
  // below.
  dialogs.deviceNumber({1, 7});
  window->widgets().M_File_Write->trigger();
  ASSERT_EQ(asked().size(), 1u);
  EXPECT_EQ(asked()[0].caption, QStringLiteral("Write"));
  EXPECT_EQ(asked()[0].label, QStringLiteral("Device no."));
  EXPECT_EQ(asked()[0].replyAddress, 32);
  // For a device behind the forwarder the number dialog takes the place of the "Write now?"
  // question.
  EXPECT_TRUE(dialogs.boxes.empty()) << "the dialog replaces the question";
  EXPECT_EQ(window->RequestAddress(), 7);
  EXPECT_TRUE(window->widgets().Lbl_RWdev->isVisibleTo(window.get()));
  EXPECT_EQ(window->widgets().Lbl_RWdev->text(), QStringLiteral("Writing to 7"));

  dialogs.answer(msg::Ok);
  ASSERT_TRUE(waitForBoxes(1));
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Written."));
  ASSERT_EQ(fake.commits().size(), 1u);
  EXPECT_EQ(fake.commits()[0].address, 7);
  // Every configuration write block must go to device 7, not to the forwarding address.
  for (const auto& request : fake.requests()) {
    if (request.function == fn::writeBlock(Blk_Config)) {
      ASSERT_EQ(request.address, 7);
    }
  }
  EXPECT_TRUE(transferHidden());
  EXPECT_TRUE(window->widgets().Lbl_RWdev->text().isEmpty());
}

TEST_F(ForwardingWindowTest, TheChosenDeviceIsRead) {
  giveControllerAProject(QStringLiteral("behind the forwarder"));
  connectController();
  fake.clearLog();
  dialogs.deviceNumber({1, 7});
  window->widgets().M_File_Read->trigger();
  ASSERT_EQ(asked().size(), 1u);
  EXPECT_EQ(asked()[0].caption, QStringLiteral("Read"));
  EXPECT_EQ(window->widgets().Lbl_RWdev->text(), QStringLiteral("Reading from 7"));
  dialogs.answer(msg::Ok);
  ASSERT_TRUE(waitForBoxes(1));
  EXPECT_EQ(project.GroupTexts[8], QStringLiteral("behind the forwarder"));
  const auto log = fake.requests();
  // A complete read of the device behind the forwarder is at least 288 block reads addressed to 7.
  EXPECT_GE(std::count_if(log.begin(), log.end(),
                          [](const auto& r) { return r.function == fn::ReadBlock && r.address == 7; }),
            288);
}

TEST_F(ForwardingWindowTest, CancelInTheDialogSendsNothing) {
  connectController();
  fake.clearLog();
  // The same answer is queued once per menu; with it neither transfer starts, and no box appears.
  dialogs.deviceNumber({2, 9}).deviceNumber({2, 9});
  window->widgets().M_File_Write->trigger();
  window->widgets().M_File_Read->trigger();
  runFor(100);
  EXPECT_EQ(asked().size(), 2u);
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(fake.requestCount(fn::writeBlock(Blk_Config)), 0);
  EXPECT_EQ(fake.requestCount(fn::ReadBlock), 0);
  EXPECT_TRUE(transferHidden());
  EXPECT_TRUE(readWriteEnabled());
}

// --- The COM menu ------------------------------------------------------------------

TEST_F(DeviceLinkWindowTest, TheComMenuOpensThePortOfTheLinkButNotDuringATransfer) {
  // Settings map each COM number to a port path: number 2 is the fake, number 3 a path that cannot
  // open.
  settings.set(QStringLiteral("ComPortDevice2"), fake.slavePath());
  settings.set(QStringLiteral("ComPortDevice3"), QStringLiteral("/nonexistent/tty"));
  program.ComPort = 1;
  window->Update_Form_Elements();

  // Choosing COM 2 opens the fake's port on the link, stores the choice in the program and
  // settings, and the poll then finds the controller.
  window->widgets().M_View_Com[2]->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(link->status().PortName, fake.slavePath());
  EXPECT_EQ(program.ComPort, 2);
  EXPECT_EQ(settings.get(QStringLiteral("ComPortUsing")), QStringLiteral("2"));
  ASSERT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000));
  EXPECT_TRUE(window->widgets().Label1->text().endsWith(QStringLiteral("via Com  2")));

  // While a read runs the port stays: a beep, no box, the old mark.
  window->widgets().M_File_Read->trigger();
  ASSERT_TRUE(link->busy());
  // While the link is busy a different port is refused with a beep only; the check marks and the
  // open port stay as they were.
  window->widgets().M_View_Com[3]->trigger();
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(program.ComPort, 2);
  EXPECT_TRUE(window->widgets().M_View_Com[2]->isChecked());
  EXPECT_FALSE(window->widgets().M_View_Com[3]->isChecked());
  EXPECT_EQ(link->status().PortName, fake.slavePath());
  dialogs.answer(msg::Ok);
  // The read that was running ends with its programming-date box.
  ASSERT_TRUE(waitForBoxes(1));  // the read's programming date

  // A port that does not open: text 177 and why, the old mark, polling off.
  dialogs.answer(msg::Ok);
  window->widgets().M_View_Com[3]->trigger();
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_TRUE(
      dialogs.boxes[1].text.startsWith(QStringLiteral("Port not opened.\n\n/nonexistent/tty does not exist")))
      << dialogs.boxes[1].text.toStdString();
  EXPECT_EQ(program.ComPort, 2);
  EXPECT_TRUE(window->widgets().M_View_Com[2]->isChecked());
  // The failed open leaves no port open, so the poll finds nothing and Label1 falls back to
  // Offline.
  EXPECT_FALSE(link->portOpen());
  EXPECT_TRUE(waitFor([&] { return window->widgets().Label1->text() == QStringLiteral("Offline"); }, 1000))
      << "nothing answers a closed port";
}

// The adapter is pulled out while the program polls it: the port closes, the
// controller is lost once, nothing is asked. Plugged in again it comes back
// under another name, and choosing the same number finds it there.
TEST_F(DeviceLinkWindowTest, AnUnpluggedAdapterIsLostOnceAndItsNumberFindsItAgain) {
  auto first = makeController();
  first->setAddress(5);
  first->setWirePacing(false);
  settings.set(QStringLiteral("ComPortDevice1"), first->slavePath());
  // The program starts on COM 2 so that choosing 1 is a real change.
  program.ComPort = 2;
  window->Update_Form_Elements();
  window->widgets().M_View_Com[1]->trigger();
  ASSERT_TRUE(dialogs.boxes.empty());
  ASSERT_EQ(link->status().PortName, first->slavePath());
  ASSERT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000));

  QSignalSpy lost(link.get(), &DeviceLink::deviceLost);
  QSignalSpy portChanged(link.get(), &DeviceLink::portOpenChanged);
  // The fake's port disappears under the open link.
  first->vanish();
  ASSERT_TRUE(waitFor([&] { return !link->portOpen(); }, 2000));
  runFor(300);  // the polls that would have come
  EXPECT_EQ(lost.size(), 1);
  // The port-open signal fires once, with false, and the loss signal fires once, though polls keep
  // coming.
  ASSERT_EQ(portChanged.size(), 1);
  EXPECT_FALSE(portChanged.first().first().toBool());
  EXPECT_TRUE(dialogs.boxes.empty()) << "nothing to ask";
  EXPECT_EQ(window->widgets().Label1->text().toStdString(), "Offline");
  EXPECT_FALSE(window->widgets().ComLed->isVisibleTo(window.get()));
  EXPECT_FALSE(window->widgets().M_File_Read->isEnabled());
  EXPECT_EQ(program.ComPort, 1) << "the choice stays";

  // Back under another name.
  const std::unique_ptr<FakeController> second = makeController();
  second->setAddress(5);
  second->setWirePacing(false);
  settings.set(QStringLiteral("ComPortDevice1"), second->slavePath());
  window->widgets().M_View_Com[1]->trigger();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(link->status().PortName, second->slavePath());
  EXPECT_TRUE(window->widgets().M_View_Com[1]->isChecked());
  ASSERT_TRUE(waitFor([&] { return readWriteEnabled(); }, 3000));
  EXPECT_TRUE(window->widgets().Label1->text().endsWith(QStringLiteral("via Com  1")));
}

}  // namespace
}  // namespace hvx::test
