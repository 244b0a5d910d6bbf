/*
 * Checks the status poll, in which ReadUnitStatus does one of two things per call. With no read
 * pending it sends a request and sets LF_POLL_PENDING; with one pending it looks for the awaited
 * answers and either completes the read, goes on waiting or times out. Tests therefore call it in
 * pairs, with link.answerStatus() between the calls, or clear the flag by hand to force another
 * send. The last three tests reach the poll through session.tick() and check which ticks send
 * what.
 */
#include "session/StatusPoll.h"

#include "exchange/UnitRecords.h"
#include "session/TickSchedule.h"
#include "tests/exchange/SessionFixture.h"

namespace zelvane::testing {
namespace {

class StatusPollTest : public SessionTest {
 protected:
  UnitStatus unit0, unit1;
};

TEST_F(StatusPollTest, BroadcastReadWaitsForEveryPresentUnit) {
  goOnline(0);
  session.state().m_unitPresent[1] = 1;
  ReadUnitStatus(session);
  EXPECT_EQ(link.sent().back(), ":01006430808060");
  EXPECT_TRUE(session.state().hasFlag(LF_POLL_PENDING));

  unit0.lineSpeed = 1234;
  link.answerStatus(0, unit0);
  ReadUnitStatus(session);
  // Unit 1 is present but has not answered, so one answer is not enough to complete the read.
  EXPECT_FALSE(session.state().hasFlag(LF_STATUS_COMPLETE));

  unit1.statusFlags = kFlagFault;
  link.answerStatus(1, unit1);
  clock.advance(300);
  session.state().setFlag(LF_CMDS_SENT | LF_BLOCK_RECEIVED);
  ReadUnitStatus(session);
  const LinkState& s = session.state();
  EXPECT_TRUE(s.hasFlag(LF_STATUS_COMPLETE));
  EXPECT_TRUE(s.hasFlag(LF_STATUS_VALID));
  EXPECT_FALSE(s.hasFlag(LF_POLL_PENDING | LF_CMDS_SENT | LF_BLOCK_RECEIVED));
  // The time runs from the request to the completion of the whole read, so the late answer of unit
  // 1 sets it.
  EXPECT_EQ(s.m_dwPollRtt, 300u);
  EXPECT_EQ(session.status(0).lineSpeed, 1234);
  EXPECT_TRUE(session.status(1).faultActive());
  EXPECT_EQ(s.m_wLastSeq[1], session.map().statusSeq(1));
}

TEST_F(StatusPollTest, DuringATransferOnlyTheSelectedUnitIsAskedAndAwaited) {
  goOnline(10);
  session.state().m_unitPresent[0] = 1;  // present but not awaited now
  session.state().m_nSendState = 3;
  ReadUnitStatus(session);
  // The byte after the count is the address: 00 asks all units, 10 hex plus the unit number asks
  // one. Unit 10 gives 1a, and unit 0, asked alone in the next test, gives 10.
  EXPECT_EQ(link.sent().back(), ":011a6430808060");
  link.answerStatus(10, unit0);
  ReadUnitStatus(session);
  EXPECT_TRUE(session.state().hasFlag(LF_STATUS_COMPLETE));
}

TEST_F(StatusPollTest, OperatorPanelUpgradeReadsEveryUnit) {
  goOnline(0);
  session.state().m_nUpgradePanelState = 2;
  ReadUnitStatus(session);
  EXPECT_EQ(link.sent().back(), ":01006430808060");
  session.state().m_nUpgradePanelState = 0;
  session.state().m_nUpgradeCtlState = 2;
  // With the flag still set, the next call would wait for the answer to the first request and send
  // nothing.
  session.state().clearFlag(LF_POLL_PENDING);
  ReadUnitStatus(session);
  EXPECT_EQ(link.sent().back(), ":01106430808060");
}

TEST_F(StatusPollTest, NoSelectedUnitMeansNoAddressedRead) {
  session.state().m_nGetState = 2;  // a transfer state without a selected unit
  ReadUnitStatus(session);
  EXPECT_EQ(link.sent().back(), ":01006430808060");
}

TEST_F(StatusPollTest, TimeoutsAfterTenSecondsAndOfflineAfterTheSeventh) {
  goOnline(0);
  // Something must be waiting in the queue, or the emptying on going offline could not be seen.
  link.sendPacket("queued record");
  for (int timeout = 1; timeout <= 7; ++timeout) {
    ReadUnitStatus(session);  // sends
    const uint32_t sent = clock.now_ms();
    // The limit is exclusive: after exactly 10000 ms the read is still pending, and one
    // millisecond later it counts as a timeout.
    clock.set(sent + 10000);
    ReadUnitStatus(session);
    EXPECT_TRUE(session.state().hasFlag(LF_POLL_PENDING)) << timeout;
    EXPECT_EQ(session.state().m_nPollRetries, timeout - 1);
    clock.set(sent + 10001);
    ReadUnitStatus(session);
    EXPECT_FALSE(session.state().hasFlag(LF_POLL_PENDING));
    EXPECT_EQ(session.state().m_nPollRetries, timeout);
    EXPECT_EQ(session.state().m_bOnline, timeout < 7) << timeout;
  }
  // Six timeouts leave the queue alone; only the seventh, which takes the session offline, empties
  // it. Requests still go out afterwards, so a later answer can reset the count.
  EXPECT_EQ(link.flushCount(), 1);
  EXPECT_TRUE(link.queued().empty());
  // A completed read resets the count.
  ReadUnitStatus(session);
  link.answerStatus(0, unit0);
  ReadUnitStatus(session);
  EXPECT_EQ(session.state().m_nPollRetries, 0);
}

TEST_F(StatusPollTest, StatusIsConvertedOncePerFreshStatus) {
  goOnline(0);
  // The bytes differ from one another, so a status whose bytes were swapped once more would show:
  // 0x0102 would turn into 0x0201.
  unit0.lineSpeed = 0x0102;
  unit0.count1 = 0x01020304;
  unit0.warnBitsLo = 0x00000001;
  ReadUnitStatus(session);
  link.answerStatus(0, unit0);
  ReadUnitStatus(session);
  ASSERT_EQ(session.status(0).lineSpeed, 0x0102);

  // Reads that complete with nothing awaited, or while the unit sent nothing
  // new, leave the copies and the map as they were.
  session.state().m_unitPresent[0] = 0;
  for (int i = 0; i < 3; ++i) {
    ReadUnitStatus(session);
    ReadUnitStatus(session);
    ASSERT_TRUE(session.state().hasFlag(LF_STATUS_VALID));
  }
  EXPECT_EQ(session.status(0).lineSpeed, 0x0102);
  EXPECT_EQ(session.status(0).count1, 0x01020304u);
  EXPECT_EQ(session.status(0).warnBitsLo, 1u);
  EXPECT_EQ(session.map().readStatus(0).lineSpeed, 0x0102);
}

TEST_F(StatusPollTest, DataSelectorAnswer) {
  goOnline(0);
  ReadUnitStatus(session);
  link.answerStatus(0, unit0);
  ReadUnitStatus(session);
  EXPECT_EQ(session.map().own(0xB8), 4);  // nothing echoed yet: ask for the encoder count
  unit0.dataEcho = 4;
  unit0.dataValid = 1;
  unit0.dataWindow[2] = 0x1234;
  ReadUnitStatus(session);
  link.answerStatus(0, unit0);
  ReadUnitStatus(session);
  // The unit echoed the 4 it was asked for and marked the data valid, so the selector moves on to
  // 3.
  EXPECT_EQ(session.map().own(0xB8), 3);
  EXPECT_EQ(session.status(0).dataWindow[2], 0x1234);
}

TEST_F(StatusPollTest, PanelControlReadsEverySixthTick) {
  session.state().m_bPcControl = false;
  std::vector<int> readTicks;
  for (int tick = 1; tick <= 18; ++tick) {
    const size_t before = link.sent().size();
    // A pending read would turn the following read steps into waiting ones, and only the first
    // would show up as a sent record.
    session.state().clearFlag(LF_POLL_PENDING);  // each read step sends
    session.tick();
    if (link.sent().size() > before) readTicks.push_back(tick);
  }
  EXPECT_EQ(readTicks, (std::vector<int>{6, 12, 18}));
  session.state().m_nUpgradeCtlState = 1;
  for (int tick = 0; tick < 12; ++tick) session.tick();
  EXPECT_EQ(link.sent().size(), 3u);
}

TEST_F(StatusPollTest, PcControlAlternatesReadAndControlBlock) {
  goOnline(0);
  std::vector<std::string> firstRecords;
  for (int tick = 0; tick < 4; ++tick) {
    link.clearSent();
    session.state().clearFlag(LF_POLL_PENDING);
    session.tick();
    ASSERT_FALSE(link.sent().empty());
    firstRecords.push_back(link.sent().front().substr(0, 13));
  }
  // Only the 13-character head is compared, which tells a status request from a control block
  // whatever data the block carries. The read comes first, on the odd ticks.
  EXPECT_EQ(firstRecords, (std::vector<std::string>{":010064308080", ":101064A00000",
                                                     ":010064308080", ":101064A00000"}));
}

TEST_F(StatusPollTest, KeepAliveEvery26thPcControlTick) {
  session.state().m_bPcControl = true;  // offline: only the keep-alive goes out
  for (int tick = 1; tick <= 52; ++tick) session.tick();
  // 52 ticks are two rounds of 26, hence two records, and nothing else may be among them.
  EXPECT_EQ(link.sent(), (std::vector<std::string>(2, KeepAliveRecord())));
}

}  // namespace
}  // namespace zelvane::testing
