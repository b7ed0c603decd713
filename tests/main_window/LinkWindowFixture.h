#pragma once

#include "WindowCommandsFixture.h"

#include "link/DeviceLink.h"
#include "storage/DeviceImage.h"
#include "support/FakeController.h"
#include "support/LinkWaits.h"
#include "support/ScriptedPort.h"
#include "support/VirtualClock.h"

#include <functional>
#include <memory>

namespace hvx::test {

// The shortened timings of the link tests with a 100 ms no-reply time, so a
// silent controller is lost after three of them instead of after 1.5 s.
inline LinkTimings windowTimings() {
  LinkTimings t = fastTimings();
  t.Reply_Timeout = 100;
  return t;
}

// Texts of the serial side and of the device image.
inline void putLinkTexts(ProgramState& program) {
  const std::pair<int, const char*> texts[] = {
      // clang-format off
      {5, "Read"},           {6, "Write"},          {19, "Device no."},
      {168, "Save first?"},  {176, "Write now?"},   {177, "Port not opened."},
      {179, "Wrong model."}, {181, "Written."},     {182, "No answer."},
      {186, "Programmed:"},  {252, "Ch"},           {264, "Date"},
      {267, "Time"},         {268, "On"},           {269, "Off"},
      {309, "Newer firmware."}, {318, "Alarm from the plant"}, {324, "Power failure"},
      {325, "Power back"},   {362, "Offline"},      {364, "Online - "},
      {382, "Status 3."},    {383, "Not ready."},   {384, "Status 4."},
      {408, "Reading from "}, {409, "Writing to "}, {418, "Status 5."},
      // clang-format on
      {435, "Stopped."},
      {448, "Unknown device type."},
  };
  for (const auto& [index, value] : texts) {
    program.Texts[index] = QString::fromUtf8(value);
  }
}

// The main window, its settings and tools windows, and a device link with
// short pauses, with a fake controller at address 5 on a scripted port. The
// link runs in virtual time: waitFor, runFor and waitForCode below run the
// clock (the user's clicks and the boxes come in between), so no machine load
// changes what a test sees.
class LinkWindowTest : public WindowCommandsTest {
 protected:
  LinkWindowTest() {
    putLinkTexts(program);
    fake.setAddress(5);
    fake.setWirePacing(false);
    fake.fillMemoryPattern(1);
  }

  void SetUp() override {
    ASSERT_TRUE(fake.isOpen());
    WindowCommandsTest::SetUp();
    window->setDeviceLink(link.get());
  }

  // Opens the fake's port and waits until the window shows the controller
  // and offers Read and Write.
  void connectController() {
    ASSERT_EQ(link->OpenComPort(fake.slavePath()), OpenResult::Opened);
    ASSERT_TRUE(waitFor([&] { return window->widgets().M_File_Read->isEnabled(); }, 3000));
  }

  // The controller holds a configuration of its own, stamped by the clock.
  void giveControllerAProject(const QString& description) {
    auto held = std::make_unique<Project>();
    NewProject_Defaults(*held, [] { return QDateTime(QDate(2021, 1, 2), QTime(3, 4, 5)); });
    held->GroupTexts[8] = description;
    const DeviceImageTexts texts = deviceImageTexts(program.Texts);
    prepareDeviceWrite(*held, texts, context.clock());
    fake.setMemory(encodeDeviceImage(*held, texts));
  }

  // Waits for the n-th message box (1-based count) of the test.
  bool waitForBoxes(std::size_t n, int ms = 20000) {
    return waitFor([&] { return dialogs.boxes.size() >= n; }, ms);
  }

  // The waits run the link's virtual clock; `ms` are virtual milliseconds.
  bool waitFor(const std::function<bool()>& predicate, int ms) { return linkClock.waitFor(predicate, ms); }
  void runFor(int ms) { linkClock.runFor(ms); }
  int waitForCode(QSignalSpy& spy, int ms) { return linkClock.waitForCode(spy, ms); }

  // Another link or controller on the same virtual line and clock.
  std::unique_ptr<DeviceLink> makeLink(const LinkTimings& timings = windowTimings()) {
    return std::make_unique<DeviceLink>(timings, linkPorts.makePort(), linkClock);
  }
  std::unique_ptr<FakeController> makeController() { return std::make_unique<FakeController>(linkPorts); }

  VirtualClock linkClock;
  ScriptedPorts linkPorts{linkClock};
  FakeController fake{linkPorts};
  std::unique_ptr<DeviceLink> link = makeLink();
};

}  // namespace hvx::test
