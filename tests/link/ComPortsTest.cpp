#include "link/ComPorts.h"
#include "platform/SettingsStore.h"
#include "support/TempSettings.h"

#include <gtest/gtest.h>

namespace hvx {
namespace {

TEST(ComPorts, SettingFirstThenUsbAdaptersThenSerialDevices) {
  const std::vector<SerialPortCandidate> ports{
      {"/dev/ttyS0", false}, {"/dev/ttyUSB10", true}, {"/dev/ttyS1", false}, {"/dev/ttyUSB2", true}};
  EXPECT_EQ(comPortDevice(1, QStringLiteral("/dev/pts/7"), ports), QStringLiteral("/dev/pts/7"));
  EXPECT_EQ(comPortDevice(1, std::nullopt, ports), QStringLiteral("/dev/ttyUSB2"));
  EXPECT_EQ(comPortDevice(2, std::nullopt, ports), QStringLiteral("/dev/ttyUSB10"));
  EXPECT_EQ(comPortDevice(3, std::nullopt, ports), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(comPortDevice(4, std::nullopt, ports), QStringLiteral("/dev/ttyS1"));
  EXPECT_EQ(comPortDevice(4, std::nullopt, {}), QStringLiteral("/dev/ttyS3"));
  EXPECT_EQ(comPortDevice(2, QStringLiteral("  "), {}), QStringLiteral("/dev/ttyS1")) << "blank is no setting";
}

TEST(ComPorts, SettingsKeyNamesTheDevice) {
  test::TempSettings temp;
  SettingsStore settings;
  settings.set(comPortDeviceKey(3), QStringLiteral("/dev/pts/42"));
  EXPECT_EQ(comPortDevice(3, settings), QStringLiteral("/dev/pts/42"));
  EXPECT_EQ(comPortDeviceKey(1), QStringLiteral("ComPortDevice1"));
}

}  // namespace
}  // namespace hvx
