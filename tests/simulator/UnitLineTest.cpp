// The unit on its line: answers to the handshake reads, marks, rejections,
// records passed along, the token kept going.
#include <gtest/gtest.h>

#include "SimTestSupport.h"

namespace unitsim::test {
namespace {

TEST(UnitLine, AnswersTheHandshakeReadsSoTheStationSeesThem) {
  SimUnit sim;
  // Probe: 16 bytes at F0 from every unit; byte F5 must come back non-zero.
  std::string reply = sim.answer(MakeFrame(ReadReq(0x00, 0xF0, 0x10)));
  ASSERT_EQ(reply.substr(0, 2), "[*");
  auto recs = Records(reply);
  ASSERT_GE(recs.size(), 1u);
  EXPECT_EQ(recs[0].destination, kPcStation);
  EXPECT_EQ(recs[0].source, 0x10);
  EXPECT_EQ(recs[0].offset, 0xF0);
  ASSERT_EQ(recs[0].length, 0x10);
  EXPECT_EQ(recs[0].data[5], 0x10);
  EXPECT_TRUE(CheckFrame(reply));

  // Control block read-back: byte A4 must be non-zero, even when the
  // station last wrote a zero there.
  sim.answer(MakeFrame(Write(0x10, 0xA0, std::vector<uint8_t>(16, 0))));
  reply = sim.answer(MakeFrame(ReadReq(0x00, 0xA0, 0x30)));
  recs = Records(reply);
  ASSERT_GE(recs.size(), 1u);
  ASSERT_EQ(recs[0].length, 0x30);
  EXPECT_NE(recs[0].data[4], 0);
}

TEST(UnitLine, StatusSeqChangesOnEveryStatusRead) {
  SimUnit sim;
  uint16_t last = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string reply = sim.answer(MakeFrame(ReadReq(0x00, 0x30, 0x60)), 1);
    const auto recs = Records(reply);
    ASSERT_GE(recs.size(), 1u);
    ASSERT_EQ(recs[0].length, 0x60);
    const uint16_t seq = uint16_t(recs[0].data[2] << 8 | recs[0].data[3]);
    if (i > 0) EXPECT_NE(seq, last);
    last = seq;
  }
}

TEST(UnitLine, BadFrameIsRejectedAndTheLineGoesOn) {
  SimUnit sim;
  std::string good = MakeFrame(ReadReq(0x00, 0x30, 0x60));
  std::string bad = good;
  bad[5] = bad[5] == '0' ? '1' : '0';
  EXPECT_EQ(sim.answer(bad), "[?]");
  EXPECT_EQ(sim.station.counters().badFrames, 1u);
  const std::string reply = sim.answer(good);
  EXPECT_EQ(Records(reply).size(), 2u);  // the answer, and the broadcast passed along
  EXPECT_EQ(sim.answer("[*]"), "[]");
}

TEST(UnitLine, RejectedFrameIsSentAgainOnce) {
  SimUnit sim;
  const std::string first = sim.answer(MakeFrame(ReadReq(0x10, 0xF0, 0x10)));
  ASSERT_EQ(Records(first).size(), 1u);
  const std::string again = sim.answer("[?]");
  ASSERT_EQ(Records(again).size(), 1u);
  EXPECT_EQ(Records(again)[0].text, Records(first)[0].text);
  EXPECT_EQ(sim.answer("[?]"), "[]");  // not forever
}

TEST(UnitLine, PassesRecordsForOthersAlongAndDropsItsOwnReturns) {
  SimUnit sim;
  const std::string forUnit3 = Write(0x13, 0x40, {1, 2});
  const std::string keepAlive = Rec(0x64, 0x64, 0xD0, 0, {0x10, 0x2F});
  std::string reply = sim.answer(MakeFrame(forUnit3 + keepAlive));
  auto recs = Records(reply);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].text, forUnit3);
  EXPECT_EQ(recs[1].text, keepAlive);
  // Only records travelling round: the station may rightly stay silent.
  EXPECT_EQ(sim.station.answerTimeout(), LineStation::kShortTimeout);
  // A record of ours coming back round the ring goes no further.
  reply = sim.answer(MakeFrame(Rec(0x64, 0x10, 0x30, 0, {1})));
  EXPECT_EQ(reply, "[]");
}

TEST(UnitLine, NeverMoreThanThreeRecordsInAFrame) {
  SimUnit sim;
  std::string many;
  for (int i = 0; i < 5; ++i) many += ReadReq(0x10, uint8_t(0xF0 + i), 1);
  std::string reply = sim.answer(MakeFrame(many));
  EXPECT_EQ(Records(reply).size(), 3u);
  EXPECT_LT(reply.size(), 1024u);
  reply = sim.answer("[*]");
  EXPECT_EQ(Records(reply).size(), 2u);
}

TEST(UnitLine, KeepsTheTokenGoingWithIdleFramesAndPolls) {
  SimUnit sim;
  int polls = 0, idles = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string f = sim.answer("[]");
    polls += f == "#";
    idles += f == "[]";
  }
  EXPECT_GT(polls, 0);
  EXPECT_GT(idles, polls);
  // A station that ignores polls is no longer polled for a while.
  std::string f;
  do f = sim.answer("[]"); while (f != "#");
  sim.silence();
  for (int i = 0; i < 30; ++i) EXPECT_EQ(sim.answer("[]"), "[]");
}

TEST(UnitLine, WritesOutsideTheMapAreIgnored) {
  SimUnit sim;
  // 4 bytes at FE would pass the end of the 256-byte map.
  const std::string reply = sim.answer(MakeFrame(Write(0x10, 0xFE, {1, 2, 3, 4})));
  EXPECT_EQ(reply, "[]");
  EXPECT_EQ(sim.unit.map().get(0xFE), 0);
  const std::string read = sim.answer(MakeFrame(ReadReq(0x10, 0xF8, 0x10)));
  EXPECT_EQ(Records(read).size(), 0u);
}

}  // namespace
}  // namespace unitsim::test
