#pragma once

#include "WindowCommandsFixture.h"

#include "link/DeviceLink.h"
#include "support/FakeController.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>

namespace hvx::test {

// Runs the event loop until the predicate holds. Unlike QTest::qWaitFor it
// never sleeps between events, so the link's millisecond timers keep their
// order with the bytes arriving on the port.
inline bool waitFor(const std::function<bool()>& predicate, int ms) {
  if (predicate()) {
    return true;
  }
  QEventLoop loop;
  QTimer check;
  check.setTimerType(Qt::PreciseTimer);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (predicate()) loop.quit();
  });
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  check.start(2);
  loop.exec();
  return predicate();
}

inline void runFor(int ms) { waitFor([] { return false; }, ms); }

// The controller's timings with the pauses shortened, so a 288-block
// transfer takes about a second, and a silent controller is lost after
// three 100 ms no-reply times. The reply windows stay as they are.
inline LinkTimings fastTimings() {
  LinkTimings t;
  t.Poll_Interval = 20;
  t.ReplyEnd = 2;
  t.Reply_Timeout = 100;
  t.BlockPause = 1;
  t.CommitPause = 20;
  t.ReadinessPoll = 20;
  t.ReadinessDeadline = 1000;
  return t;
}

// Texts of the serial side and of the device image.
inline void putLinkTexts(ProgramState& program) {
  const std::pair<int, const char*> texts[] = {
      {5, "Read"},           {6, "Write"},          {19, "Device no."},
      {168, "Save first?"},  {176, "Write now?"},   {177, "Port not opened."},
      {179, "Wrong model."}, {181, "Written."},     {182, "No answer."},
      {186, "Programmed:"},  {252, "Ch"},           {264, "Date"},
      {267, "Time"},         {268, "On"},           {269, "Off"},
      {309, "Newer firmware."}, {318, "Alarm from the plant"}, {324, "Power failure"},
      {325, "Power back"},   {362, "Offline"},      {364, "Online - "},
      {382, "Status 3."},    {383, "Not ready."},   {384, "Status 4."},
      {408, "Reading from "}, {409, "Writing to "}, {418, "Status 5."},
      {448, "Unknown device type."},
  };
  for (const auto& [index, value] : texts) {
    program.Texts[index] = QString::fromUtf8(value);
  }
}

// The main window, its settings and tools windows, and a device link with
// short pauses, with a fake controller at address 5 on a pseudo-terminal.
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
    ASSERT_TRUE(waitFor([&] { return window->M_File_Read->isEnabled(); }, 3000));
  }

  // Waits for the n-th message box (1-based count) of the test.
  bool waitForBoxes(std::size_t n, int ms = 20000) {
    return waitFor([&] { return dialogs.boxes.size() >= n; }, ms);
  }

  FakeController fake;
  std::unique_ptr<DeviceLink> link = std::make_unique<DeviceLink>(fastTimings());
};

}  // namespace hvx::test
