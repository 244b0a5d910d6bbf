// The direct operations on an open port with the link thread not running:
// the unit's answers are already waiting on the line when the call starts.
#include "LinkFixture.h"

using namespace serialbridge;

namespace {

// Puts the unit's answers on the line where a call needs them, makes the blocking call, then
// compares its result code and the frame the unit received. With no link thread running, the call
// itself has to read those answers. Written frames are received before the next check, or they
// would be taken for a later call's output.
class DirectOperations : public LinkFixture {
 protected:
  // The flag has to change before the base SetUp, which reads it to decide whether to register the
  // map and start the thread.
  void SetUp() override {
    startThread_ = false;
    LinkFixture::SetUp();
  }
};

TEST_F(DirectOperations, WriteWaitsForTheAcknowledgement) {
  unit.send("[]");
  unit.send("[*]");
  EXPECT_EQ(WriteByte("10", "30", "0102"), 1);
  // Length 02, to 10, from 64, offset 30, sequence 00, type 00, data 01 02: the sum is A9, so the
  // checksum is 57.
  EXPECT_EQ(unit.receive(), "[:021064300000010257]");

  for (int i = 0; i < 5; ++i) unit.send("[*:00]");
  EXPECT_EQ(WriteBit("10", "30", "01", 2), -6) << "only an exact [*] acknowledges";
  EXPECT_EQ(unit.receive(), "[:01106430009001CA]");
}

TEST_F(DirectOperations, BuildErrorsComeBackBeforeAnythingIsWritten) {
  struct Case { const char *dest, *offset, *data; int kind; int16_t result; };
  // FE plus three bytes ends at 101 hex, past the 256-byte area; the others have no data, an
  // unknown kind and a one-digit station.
  const Case cases[] = {
      {"10", "FE", "010203", 0, -9}, {"10", "30", "", 0, -8}, {"10", "30", "01", 7, -13}, {"1", "30", "01", 0, -4},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteBit(c.dest, c.offset, c.data, c.kind), c.result) << c.data;
  char count[8] = "00";
  EXPECT_EQ(ReadByte("10", "30", count, 0), -8);
  // 241 + 16 = 257, one past the area.
  EXPECT_EQ(SendReg(241), -9);
  EXPECT_EQ(unit.receive(200ms), "");
}

TEST_F(DirectOperations, ReadCopiesTheAnsweredDigits) {
  const std::string answer = Rec(0x64, 0x10, 0x30, 0, 0x00, {0x12, 0x34, 0xAB, 0xCD});
  unit.send("[:0164113000000159]");        // someone else's data: answered with "[]"
  unit.send("[*" + answer + "]");
  // The buffer carries the byte count in as two hex digits and the answer's digits out.
  char buffer[64] = "04";
  EXPECT_EQ(ReadByte("10", "30", buffer, 0), 1);
  EXPECT_STREQ(buffer, "1234ABCD");
  EXPECT_EQ(unit.receive(), "[:01106430008004D7]");
  EXPECT_EQ(unit.receive(), "[]");

  struct BitCase { int bit; const char* value; };
  // Bits count from 1 at the low end: CD ends in 1101, so bits 1, 2 and 3 read 1, 0 and 1. Bit 99
  // lies outside the value and reads 0 without an error.
  for (const BitCase c : {BitCase{1, "1"}, BitCase{2, "0"}, BitCase{3, "1"}, BitCase{32, "0"}, BitCase{99, "0"}}) {
    unit.send("[*" + answer + "]");
    char bits[64] = "04";
    EXPECT_EQ(ReadByte("10", "30", bits, c.bit), 1);
    EXPECT_STREQ(bits, c.value) << "bit " << c.bit;  // 0x1234ABCD
    unit.receive();
  }
}

TEST_F(DirectOperations, ReadRejectsWrongLengthBadChecksumAndSilence) {
  const std::string answer = Rec(0x64, 0x10, 0x30, 0, 0x00, {1, 2});
  char buffer[64] = "02";
  unit.send("[**" + answer + "]");
  EXPECT_EQ(ReadByte("10", "30", buffer, 0), -10);
  std::string bad = "[" + answer + "]";
  bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
  unit.send(bad);
  EXPECT_EQ(ReadByte("10", "30", buffer, 0), -11);
  for (int i = 0; i < 3; ++i) unit.send("[]");
  EXPECT_EQ(ReadByte("10", "30", buffer, 0), -7);
  // Failed reads leave the count in place, which is why one buffer serves all three calls.
  EXPECT_STREQ(buffer, "02");
}

TEST_F(DirectOperations, SendRegWritesSixteenOwnBytes) {
  std::vector<uint8_t> own;
  for (int i = 0; i < 16; ++i) own.push_back(uint8_t(0xC0 + i));
  NewMap(map());  // starts the thread: stop it again, the map stays registered
  Close();
  ASSERT_EQ(OpenPort(0), 1);
  ASSERT_EQ(InitComPort(19200, 0), 1);
  for (int i = 0; i < 16; ++i) SetMapByte(0x20 + i, own[i]);
  EXPECT_EQ(SendReg(0x20), 1);
  EXPECT_EQ(unit.receive(), MakeFrame(Rec(0x10, 0x64, 0x20, 0, 0x00, own)));
}

}  // namespace
