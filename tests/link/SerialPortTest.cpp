// What the link expects of every serial port implementation, run against
// each one this platform has (a pseudo-terminal stands in for a cable).
#include <gtest/gtest.h>

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "PtyUnit.h"
#include "link/codec/RecordCodec.h"
#include "link/port/SerialPort.h"

using namespace serialbridge;
using namespace std::chrono_literals;

namespace {

// A port under test and a way to act as the far end of its line.
struct PortRig {
  std::unique_ptr<SerialPort> port;
  std::function<void(std::string_view)> sendFromPeer;
  std::function<std::string()> receiveAtPeer;
  std::function<void()> hangUpPeer;
  std::function<std::unique_ptr<SerialPort>()> openAgain;
};

struct PortKind {
  const char* name;
  std::function<PortRig()> make;
};

PortRig PtyRig() {
  // One owner of the far end, so hanging up really closes it.
  auto unit = std::make_shared<std::unique_ptr<PtyUnit>>(std::make_unique<PtyUnit>());
  const std::string device = (*unit)->device();
  PortRig rig;
  rig.port = OpenSerialPort(device);
  rig.sendFromPeer = [unit](std::string_view text) { (*unit)->send(text); };
  rig.receiveAtPeer = [unit] { return (*unit)->receive(1000ms); };
  rig.hangUpPeer = [unit] { unit->reset(); };
  rig.openAgain = [device] { return OpenSerialPort(device); };
  return rig;
}

class SerialPortContract : public ::testing::TestWithParam<PortKind> {
 protected:
  void SetUp() override {
    rig = GetParam().make();
    ASSERT_TRUE(rig.port);
    ASSERT_EQ(rig.port->configure(19200, 0), kResultOk);
    ASSERT_EQ(rig.port->enableReceiveEvents(), kResultOk);
  }
  SerialPort::ReadStatus Read(char& c, std::chrono::milliseconds limit = 1000ms) {
    return rig.port->readChar(c, Clock::now() + limit);
  }
  PortRig rig;
};

TEST_P(SerialPortContract, DeliversCharactersInOrderWithoutNuls) {
  rig.sendFromPeer(std::string("[\0*\0]", 5));
  std::string got;
  char c;
  while (got.size() < 3 && Read(c) == SerialPort::ReadStatus::Char) got += c;
  EXPECT_EQ(got, "[*]");
  EXPECT_EQ(Read(c, 50ms), SerialPort::ReadStatus::Timeout);
}

TEST_P(SerialPortContract, WaitsOutTheDeadlineAndWakesOnInterrupt) {
  char c;
  const auto start = Clock::now();
  EXPECT_EQ(Read(c, 80ms), SerialPort::ReadStatus::Timeout);
  EXPECT_GE(Clock::now() - start, 70ms);

  std::thread waker([&] {
    std::this_thread::sleep_for(50ms);
    rig.port->interrupt();
  });
  EXPECT_EQ(Read(c, 10s), SerialPort::ReadStatus::Interrupted);
  waker.join();
  EXPECT_EQ(Read(c, 10s), SerialPort::ReadStatus::Interrupted) << "an interrupt lasts";
}

TEST_P(SerialPortContract, DiscardDropsWhatWaitsAndWriteSendsAll) {
  rig.sendFromPeer("stale]");
  std::this_thread::sleep_for(50ms);
  char c;
  ASSERT_EQ(Read(c), SerialPort::ReadStatus::Char);  // part of it may be read ahead already
  rig.port->discardInput();
  EXPECT_EQ(Read(c, 50ms), SerialPort::ReadStatus::Timeout);

  const std::string frame = MakeFrame(MakeRecord(0x10, 0x64, 0, 0, 0, std::vector<uint8_t>(200, 0x5A)));
  EXPECT_TRUE(rig.port->write(frame));
  EXPECT_EQ(rig.receiveAtPeer(), frame);
}

TEST_P(SerialPortContract, IsExclusiveAndRejectsRatesItCannotRun) {
  EXPECT_EQ(rig.openAgain(), nullptr);
  EXPECT_EQ(rig.port->configure(12345, 0), kErrPortState);
}

TEST_P(SerialPortContract, HungUpPeerIsSilenceNotAnError) {
  rig.hangUpPeer();
  char c;
  EXPECT_EQ(Read(c, 100ms), SerialPort::ReadStatus::Timeout);
}

// A USB adapter pulled and plugged in again: the device comes back under the
// same name (here a link renamed onto a new pseudo-terminal) and the port
// reads from it again by itself, at the speed it was set to.
TEST(PosixSerialPort, OpensItsDeviceAgainWhenItComesBackUnderTheSameName) {
  const std::string link = ::testing::TempDir() + "zelvane-port-link-" + std::to_string(getpid());
  auto first = std::make_unique<PtyUnit>();
  ASSERT_TRUE(first->ok());
  PointDeviceNameAt(link, first->device());
  std::unique_ptr<SerialPort> port = OpenSerialPort(link);
  ASSERT_TRUE(port);
  ASSERT_EQ(port->configure(19200, 0), kResultOk);

  first.reset();  // pulled
  std::remove(link.c_str());
  char c;
  EXPECT_EQ(port->readChar(c, Clock::now() + 700ms), SerialPort::ReadStatus::Timeout);
  EXPECT_FALSE(port->write("[]"));

  PtyUnit second;  // plugged in again
  ASSERT_TRUE(second.ok());
  PointDeviceNameAt(link, second.device());
  // What waited before the port was back is dropped: the peer says it again
  // until it is heard.
  std::string got;
  for (int i = 0; i < 40 && got != "[*]"; ++i) {
    got.clear();
    second.send("[*]");
    while (got.size() < 3 && port->readChar(c, Clock::now() + 100ms) == SerialPort::ReadStatus::Char) got += c;
  }
  EXPECT_EQ(got, "[*]");
  EXPECT_TRUE(port->write("[]"));
  EXPECT_EQ(second.receive(1000ms), "[]");
  termios settings{};
  ASSERT_EQ(tcgetattr(second.slaveFd(), &settings), 0);
  EXPECT_EQ(cfgetospeed(&settings), speed_t(B19200));
  EXPECT_EQ(OpenSerialPort(link), nullptr) << "the device is held again, exclusively";
  port->close();
  std::remove(link.c_str());
}

INSTANTIATE_TEST_SUITE_P(Ports, SerialPortContract, ::testing::Values(PortKind{"pty", &PtyRig}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
