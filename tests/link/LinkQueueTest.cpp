// The caller's send queue: completion, one record per answered frame, the
// 19-pending rule, flushing, refusals.
#include "LinkFixture.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

using namespace serialbridge;

namespace {

class SendQueueLink : public LinkFixture {};

std::string Queue(uint8_t offset) {
  std::string partial = Rec(0x10, 0x64, offset, 0, 0x80, {1});
  partial.resize(partial.size() - 2);  // the caller hands it over without a checksum
  std::vector<char> text(partial.begin(), partial.end());
  text.resize(text.size() + 3, '\0');
  EXPECT_EQ(SendPkt(text.data()), 1);
  return std::string(text.data());
}

TEST_F(SendQueueLink, CompletedRecordLeavesWithTheNextAnswer) {
  char text[32] = ":010064F0008010";
  ASSERT_EQ(SendPkt(text), 1);
  EXPECT_STREQ(text, ":010064F00080101B");
  EXPECT_EQ(unit.exchange("[]"), "[:010064F00080101B]");
  EXPECT_EQ(unit.exchange("[]"), "[]") << "the idle answer held back comes now";

  const std::string a = Queue(0x01);
  EXPECT_EQ(unit.exchange(MakeFrame(Rec(0x64, 0x10, 0x30, 0, 0, {1}))), "[*" + a + "]");
  const std::string b = Queue(0x02);
  EXPECT_EQ(unit.exchange("[:012F644C0080049D]"), "[?" + b + "]");
}

TEST_F(SendQueueLink, OnASilentLineARecordLeavesAfterTheReceiveLimit) {
  const std::string record = Queue(0x05);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(unit.receive(4500ms), "[" + record + "]");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 2s) << "it waits for the frame it would answer";
}

TEST_F(SendQueueLink, OneRecordPerCycleInOrder) {
  const std::string a = Queue(0x01), b = Queue(0x02), c = Queue(0x03);
  EXPECT_EQ(unit.exchange("[]"), "[" + a + "]");
  EXPECT_EQ(unit.exchange("[*]"), "[" + b + "]");
  EXPECT_EQ(unit.exchange("*]"), "[" + c + "]");
  EXPECT_EQ(unit.exchange("[]"), "[]");
}

TEST_F(SendQueueLink, TwentiethRecordReplacesNineteenPending) {
  for (uint8_t i = 0; i < 19; ++i) Queue(i);
  const std::string last = Queue(0x40);
  EXPECT_EQ(unit.exchange("[]"), "[" + last + "]");
  EXPECT_EQ(unit.exchange("[]"), "[]");
}

TEST_F(SendQueueLink, FlushAndUnknownCommand) {
  Queue(0x01);
  Queue(0x02);
  EXPECT_EQ(CCommand(11, 0), 0);
  EXPECT_EQ(unit.exchange("[]"), "[]");

  const std::string kept = Queue(0x03);
  EXPECT_EQ(CCommand(5, 0), 0);
  EXPECT_EQ(log.take(), std::vector<std::string>{"OOPS!: Did not account for this type of packet"});
  EXPECT_EQ(unit.exchange("[]"), "[" + kept + "]");
}

TEST_F(SendQueueLink, RefusesTextsThatDoNotFitOrAreCutShort) {
  std::vector<char> tooLong(1021 + 3, '0');
  tooLong[0] = ':';
  tooLong[1021] = '\0';
  EXPECT_EQ(SendPkt(tooLong.data()), -4);
  EXPECT_EQ(tooLong[1021], '\0') << "nothing written past the text";

  char shortText[32] = ":02106400000001";  // LL promises two data bytes, one is there
  EXPECT_EQ(SendPkt(shortText), -4);
  EXPECT_STREQ(shortText, ":02106400000001");
  EXPECT_EQ(SendPkt(nullptr), -4);

  // The longest text that fits a slot still goes out whole.
  std::string fits = ":FF1064000000";
  fits.resize(1020, '0');
  std::vector<char> text(fits.begin(), fits.end());
  text.resize(text.size() + 3, '\0');
  ASSERT_EQ(fits.size(), 1020u);
  ASSERT_EQ(SendPkt(text.data()), 1);
  EXPECT_EQ(unit.exchange("[]"), "[" + std::string(text.data()) + "]");
}

}  // namespace

SerialBridgeStatistics Statistics() {
  SerialBridgeStatistics s{};
  s.size = sizeof s;
  GetLinkStatistics(&s);
  return s;
}

// A USB adapter pulled for a moment: a record queued while the device is
// away fails to go out, and goes once the port has opened the device again,
// instead of being lost with the failed write.
TEST(SendQueueDeviceAway, RecordWhoseWriteFailedGoesOutOnceTheDeviceIsBack) {
  const std::string link = ::testing::TempDir() + "zelvane-queue-link-" + std::to_string(getpid());
  auto first = std::make_unique<PtyUnit>();
  ASSERT_TRUE(first->ok());
  PointDeviceNameAt(link, first->device());
  std::vector<uint8_t> map(768, 0);
  SetPortName(0, link.c_str());
  ASSERT_EQ(OpenPort(0), 1);
  ASSERT_EQ(InitComPort(19200, 0), 1);
  NewMap(map.data());

  first.reset();  // pulled
  std::remove(link.c_str());
  const std::string sent = Queue(0xF0);
  // The link writes at the end of a cycle whose frame time ran out.
  const uint32_t failedBefore = Statistics().writesFailed;
  for (int i = 0; i < 150 && Statistics().writesFailed == failedBefore; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_GT(Statistics().writesFailed, failedBefore) << "no write was tried while the device was away";
  bool waiting = false;  // put back just after the write failed
  for (int i = 0; i < 100 && !waiting; ++i, std::this_thread::sleep_for(10ms)) waiting = Statistics().recordsQueued == 1;
  EXPECT_TRUE(waiting) << "the record waits for the device";

  PtyUnit second;  // plugged in again
  ASSERT_TRUE(second.ok());
  PointDeviceNameAt(link, second.device());
  const std::string frame = second.receive(15s);  // nothing else is queued
  EXPECT_NE(frame.find(sent), std::string::npos) << "got \"" << frame << "\"";
  EXPECT_EQ(Close(), 1);
  SetPortName(0, nullptr);
  std::remove(link.c_str());
}
