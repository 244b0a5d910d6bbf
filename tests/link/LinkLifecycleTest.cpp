// Opening, configuring and closing the port, and the calls that must be
// safe in every state; the error texts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "PtyUnit.h"
#include "link/SerialBridge.h"

namespace {

// Calls the library's exported functions directly, without the link fixture, because many of these
// tests need a port that is closed, missing or held by someone else. Port names, the message
// handler and the open port belong to the whole process, so each test has to leave them as it
// found them. The port tests do this through the class, which also collects messages; the tests of
// error texts and hex conversion need no port and stand apart.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { SetMessageHandler(&MessageLog::Collect, &log); }
  void TearDown() override {
    // Close comes first, so that no link thread is left to report into the log once the handler
    // and then the log are gone. Names are cleared for all 16 indexes, or a later test would open
    // this one's device.
    Close();
    for (int i = 0; i < 16; ++i) SetPortName(i, nullptr);
    SetMessageHandler(nullptr, nullptr);
  }
  MessageLog log;
};

TEST_F(Lifecycle, QueueAndCloseAreSafeInEveryState) {
  char text[32] = ":010064F0008010";
  EXPECT_EQ(SendPkt(text), 1) << "before the port is opened";
  EXPECT_EQ(CCommand(11, 0), 0);
  EXPECT_EQ(Close(), 1);
  EXPECT_EQ(Close(), 1) << "twice";

  EXPECT_EQ(OpenPort(16), -1);
  // The failed open left no port, so configuring fails with -2, while queueing and closing still
  // succeed.
  EXPECT_EQ(InitComPort(19200, 0), -2) << "nothing to configure";
  char again[32] = ":010064F0008010";
  EXPECT_EQ(SendPkt(again), 1) << "after a failed open";
  EXPECT_EQ(CCommand(11, 0), 0);
  EXPECT_EQ(Close(), 1);
  char after[32] = ":010064F0008010";
  EXPECT_EQ(SendPkt(after), 1) << "after Close";
  EXPECT_EQ(Close(), 1);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(Lifecycle, ThreadWithoutPortRunsQuietlyAndStopsPromptly) {
  std::vector<uint8_t> map(768, 0);
  SetPortName(15, "/nonexistent/ttyX");
  ASSERT_EQ(OpenPort(15), -1);
  // The thread starts even though the open failed, and the call returns the map it was given.
  EXPECT_EQ(NewMap(map.data()), map.data());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  // The local map is destroyed before TearDown runs, so the thread has to be stopped here.
  EXPECT_EQ(Close(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_TRUE(log.take().empty());
}

TEST_F(Lifecycle, OpenFailsForBadIndexMissingDeviceAndHeldPort) {
  PtyUnit unit;
  ASSERT_TRUE(unit.ok());
  EXPECT_EQ(OpenPort(-1), -1);
  EXPECT_EQ(OpenPort(16), -1);
  SetPortName(0, "/nonexistent/ttyX");
  EXPECT_EQ(OpenPort(0), -1);
  SetPortName(0, "/dev/null");
  // The device can be opened, but it is no terminal, and that alone makes the open fail.
  EXPECT_EQ(OpenPort(0), -1) << "not a serial device";

  const int holder = open(unit.device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(holder, 0);
  // A flock lock belongs to the open file, not to the process, so this second handle shuts the
  // library out just as another program would.
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  SetPortName(0, unit.device().c_str());
  EXPECT_EQ(OpenPort(0), -1) << "another program holds it";
  close(holder);
  EXPECT_EQ(OpenPort(0), 1);
  SetPortName(1, unit.device().c_str());
  // Index 1 names the same device, so a lock still held through index 0 would make this open fail.
  EXPECT_EQ(OpenPort(1), 1) << "reopening in this process lets go of the old handle first";
}

TEST_F(Lifecycle, PortNamesComeFromTheProgramThenTheEnvironment) {
  PtyUnit first, second;
  ASSERT_TRUE(first.ok() && second.ok());
  // The variable counts from 1 and the index from 0: COM3 is index 2.
  setenv("SERIALBRIDGE_COM3", first.device().c_str(), 1);
  ASSERT_EQ(OpenPort(2), 1);
  ASSERT_EQ(InitComPort(19200, 0), 1);
  ASSERT_EQ(WriteBit("10", "30", "01", 5), -13);  // a port is open: only the kind is wrong
  EXPECT_EQ(Close(), 1);

  SetPortName(2, second.device().c_str());
  ASSERT_EQ(OpenPort(2), 1);
  // Held now: the environment's device is free, the chosen one is not.
  const int probe = open(second.device().c_str(), O_RDWR | O_NOCTTY);
  // Either a refused open or a refused lock shows that the port is held. The variable is still set
  // here, so the name given by the program has won.
  const bool held = probe < 0 || flock(probe, LOCK_EX | LOCK_NB) != 0;
  if (probe >= 0) close(probe);
  EXPECT_TRUE(held);
  unsetenv("SERIALBRIDGE_COM3");
}

TEST_F(Lifecycle, InitComPortSetsRawLineWithTheStopBitsAsked) {
  PtyUnit unit;
  ASSERT_TRUE(unit.ok());
  SetPortName(0, unit.device().c_str());
  ASSERT_EQ(OpenPort(0), 1);
  struct Case { int stopBits; bool two; };
  // Just the low byte counts, and any value but 0 in it gives two stop bits: 0x100 has low byte 00
  // and gives one, 0x1FF has FF and gives two.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{0x100, false}, Case{0x1FF, true}}) {
    ASSERT_EQ(InitComPort(19200, c.stopBits), 1);
    termios t{};
    // Line settings belong to the terminal, not to a handle, so the unit's own descriptor shows
    // what the library set.
    ASSERT_EQ(tcgetattr(unit.slaveFd(), &t), 0);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two) << c.stopBits;
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    // Canonical mode would hold input back until a line end, which these frames do not have, and
    // echo would send the unit its own frames.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  }
  EXPECT_EQ(InitComPort(12345, 0), -2) << "a rate the line cannot run";
  EXPECT_EQ(InitComPort(19200, 0), -2) << "the port was closed by the failure";
}

TEST(LinkExports, ErrMsgCopiesTheTextAndReportsTitleAndText) {
  MessageLog log;
  SetMessageHandler(&MessageLog::Collect, &log);
  struct Case { int code; const char* title; const char* text; };
  // Codes 1 and -99 have no text of their own and get the same one as -13.
  const Case cases[] = {
      {-1, "Communications Error", "Unable to open a handle to the COM port"},
      {-2, "Communications Error", "Unable to get the COM port state"},
      {-3, "Communications Error", "Unable to set the event mask on the COM port\nCannot determine when data is received."},
      {-4, "Communications Error", "Bad packet size"},
      {-5, "Communications Error", "The packet was not written to the Com port.\nWriteFile failed"},
      {-6, "Communications Error", "No Acknowledgement was received from the UUT"},
      {-7, "Communications Error", "No packets were received from the UUT"},
      {-8, "Communications Error", "Attempted to send or receive a data length of zero"},
      {-9, "Communications Error", "Attempted to send or receive a data passed the map boundary"},
      {-10, "Communications Error", "Bad data length"},
      {-11, "Communications Error", "Bad checksum"},
      {-12, "Conversion Error", "Data length incorrect for attempted conversion"},
      {-13, "Unknown Error", "Got no idea what the problem is this time.\nYour on your own pal!"},
      {1, "Unknown Error", "Got no idea what the problem is this time.\nYour on your own pal!"},
      {-99, "Unknown Error", "Got no idea what the problem is this time.\nYour on your own pal!"},
  };
  for (const Case& c : cases) {
    char buffer[1024];
    // The filler makes a missing terminator show up as extra characters in the comparison.
    std::memset(buffer, 'z', sizeof buffer);
    ErrMsg(c.code, buffer);
    EXPECT_STREQ(buffer, c.text) << c.code;
    EXPECT_EQ(log.take(), std::vector<std::string>{std::string(c.title) + ": " + c.text});
  }
  // Without a buffer nothing is copied, but the message is still reported.
  ErrMsg(-4, nullptr);
  EXPECT_EQ(log.take().size(), 1u);
  // The handler points at the local log, so it has to be removed before the log goes out of scope.
  SetMessageHandler(nullptr, nullptr);
}

TEST(LinkExports, HexConversions) {
  uint8_t byte = 7;
  EXPECT_EQ(HexByte("a5", &byte), 1);
  EXPECT_EQ(byte, 0xA5);
  EXPECT_EQ(HexByte("a", &byte), -12);
  EXPECT_EQ(HexByte(nullptr, &byte), -12);
  // Both refused texts left the earlier value alone.
  EXPECT_EQ(byte, 0xA5);
  uint16_t word = 7;
  // Only the length is checked: four characters are accepted, and conversion stops at the G with
  // the value 1.
  EXPECT_EQ(HexWord("1G00", &word), 1);
  EXPECT_EQ(word, 0x1);
  EXPECT_EQ(HexWord("12345", &word), -12);
}

}  // namespace
