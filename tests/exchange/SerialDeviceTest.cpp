// Which device a COM number opens, and why a device does not open: absent,
// busy (held by another program), permission denied, not a serial device.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "exchange/SerialDevice.h"

using namespace zelvane;

namespace {

namespace fs = std::filesystem;

// COM 2 maps to ttyS1, one less than its number. The variable is cleared first because a value
// inherited from the shell would replace that default.
TEST(SerialDevice, DefaultIsTheEnvironmentsChoiceElseThePlatformsDevice) {
  unsetenv("SERIALBRIDGE_COM2");
  EXPECT_EQ(DefaultPortDevice(2), "/dev/ttyS1");
  EXPECT_EQ(DefaultPortSource(2), "default");
  setenv("SERIALBRIDGE_COM2", "/tmp/line", 1);
  EXPECT_EQ(DefaultPortDevice(2), "/tmp/line");
  EXPECT_EQ(DefaultPortSource(2), "SERIALBRIDGE_COM2");
  // An empty configured device falls back to the default, here the environment's; a configured one
  // wins over both.
  EXPECT_EQ(PortDeviceInUse(2, ""), "/tmp/line");
  EXPECT_EQ(PortDeviceInUse(2, "/dev/ttyUSB1"), "/dev/ttyUSB1");
  unsetenv("SERIALBRIDGE_COM2");
  EXPECT_EQ(DefaultPortDevice(17), "");
}

TEST(SerialDevice, SaysWhyADeviceDoesNotOpen) {
  const fs::path dir = fs::temp_directory_path() / ("zelvane-serial-device-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path plain = dir / "plain";
  std::ofstream(plain) << "not a terminal";
  int master = -1, slave = -1;
  char name[128];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);

  EXPECT_EQ(DiagnoseOpenFailure((dir / "missing").string()), OpenFailure::Absent);
  // The link itself exists but its target does not, so the diagnosis has to follow the link to
  // find the device absent.
  fs::create_symlink(dir / "gone", dir / "dangling");
  EXPECT_EQ(DiagnoseOpenFailure((dir / "dangling").string()), OpenFailure::Absent);
  EXPECT_FALSE(DevicePresent((dir / "dangling").string()));
  EXPECT_EQ(DiagnoseOpenFailure(plain.string()), OpenFailure::NotSerial);
  EXPECT_EQ(DiagnoseOpenFailure(name), OpenFailure::None);
  // A flock belongs to the open file, not to the process, so opening the same path again conflicts
  // with it even inside this one test.
  ASSERT_EQ(flock(slave, LOCK_EX | LOCK_NB), 0);  // another program holds it, as the link does
  EXPECT_EQ(DiagnoseOpenFailure(name), OpenFailure::Busy);
  if (geteuid() != 0) {  // root opens anything
    // With mode 0 the open itself fails, so the file reported as NotSerial above now gives
    // PermissionDenied.
    chmod(plain.c_str(), 0);
    EXPECT_EQ(DiagnoseOpenFailure(plain.string()), OpenFailure::PermissionDenied);
    EXPECT_NE(OpenFailureText(OpenFailure::PermissionDenied).find("dialout"), std::string::npos);
  }
  close(slave);
  close(master);
  fs::remove_all(dir);
}

}  // namespace
