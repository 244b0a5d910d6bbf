// The statistics export: what the port was opened and set up with, and the
// traffic the link thread counted, as a diagnostics window reads it.
#include <cstddef>
#include <cstring>
#include <thread>

#include "LinkFixture.h"

namespace {

SerialBridgeStatistics Read() {
  SerialBridgeStatistics s{};
  s.size = sizeof s;
  EXPECT_EQ(GetLinkStatistics(&s), 1);
  return s;
}

class LinkStatistics : public LinkFixture {};

TEST_F(LinkStatistics, PortSettingsAndTrafficAsCounted) {
  const SerialBridgeStatistics before = Read();
  EXPECT_EQ(before.portOpen, 1);
  EXPECT_STREQ(before.device, unit.device().c_str());
  EXPECT_EQ(before.baudRate, 19200);
  EXPECT_EQ(before.stopBits, 0);
  EXPECT_GE(before.framesReceived, 1u) << "the synchronising frames";
  EXPECT_GE(before.msSinceGoodFrame, 0);

  EXPECT_EQ(unit.exchange("[]"), "[]");
  EXPECT_EQ(unit.exchange("[:012F644C0080049D]"), "[?]");  // wrong checksum
  // The thread counts a frame once its write has returned, which may be just
  // after the unit has read the answer.
  SerialBridgeStatistics after = Read();
  for (int i = 0; i < 100 && after.framesSent - before.framesSent < 2; ++i) {
    std::this_thread::sleep_for(5ms);
    after = Read();
  }
  EXPECT_EQ(after.framesReceived - before.framesReceived, 2u);
  EXPECT_EQ(after.framesSent - before.framesSent, 2u);
  EXPECT_EQ(after.checksumFailures - before.checksumFailures, 1u);

  // Records wait in the queue until a frame from the unit carries them out.
  char record[32] = ":010064F0008010";
  ASSERT_EQ(SendPkt(record), 1);
  EXPECT_EQ(Read().recordsQueued, 1);
  EXPECT_NE(unit.exchange("[]"), "[]") << "the answer carries the record";
  EXPECT_EQ(Read().recordsQueued, 0);

  // A line that stays silent shows as a growing time since the last good frame.
  std::this_thread::sleep_for(120ms);
  EXPECT_GE(Read().msSinceGoodFrame, 100);
}

TEST_F(LinkStatistics, RefusesAMissingOrShortRecordAndReportsAClosedPort) {
  EXPECT_EQ(GetLinkStatistics(nullptr), -4);
  SerialBridgeStatistics tooShort{};
  tooShort.size = 8;
  EXPECT_EQ(GetLinkStatistics(&tooShort), -4);
  EXPECT_EQ(tooShort.portOpen, 0) << "nothing written into a record that is too short";
  // A caller built against the first version gets its fields and no more.
  SerialBridgeStatistics firstVersion{};
  firstVersion.size = offsetof(SerialBridgeStatistics, writesFailed);
  firstVersion.writesFailed = 0xA5A5A5A5;
  EXPECT_EQ(GetLinkStatistics(&firstVersion), 1);
  EXPECT_EQ(firstVersion.portOpen, 1);
  EXPECT_EQ(firstVersion.writesFailed, 0xA5A5A5A5u) << "written past the caller's record";
  EXPECT_EQ(Close(), 1);
  const SerialBridgeStatistics closed = Read();
  EXPECT_EQ(closed.portOpen, 0);
  EXPECT_STREQ(closed.device, unit.device().c_str()) << "the port used last stays named";
  // The fixture closes again and reopens nothing: Close is safe twice.
}

}  // namespace
