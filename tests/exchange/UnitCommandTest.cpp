/*
 * Checks how commands reach a unit and how the wait for their acknowledgement ends.
 * IssueUnitCommand only writes sequence, code and parameters into the session's own bytes B2 to B7
 * and starts the wait, and SendControlBlock later carries those bytes out. The unit's answer comes
 * back through unitEchoes, and CheckCommandAcknowledgement compares it with the sequence in B6 and
 * settles the LF_CMD flags. Tests therefore issue first, then echo or advance the clock, then
 * check. QueueClearFaults stands apart, as it sends at once and starts no wait.
 */
#include "session/UnitCommand.h"

#include "SessionFixture.h"
#include "exchange/UnitRecords.h"

namespace zelvane::testing {
namespace {

class UnitCommandTest : public SessionTest {
 protected:
  // The selected unit reports that it took the command with this result.
  void unitEchoes(uint8_t sequence, uint8_t result) {
    // Only the echo and result change between calls. The rest of status stays as the test left it,
    // so one test can answer several times.
    status.cmdEcho = sequence;
    status.cmdResult = result;
    link.answerStatus(session.selectedUnit(), status);
  }
  uint8_t own(int offset) { return session.map().own(offset); }

  UnitStatus status;
};

// The block leaves as three 16-byte records for A0, B0 and C0, with one pause of 10 for each. Unit
// 10 appears in the address byte as 0x10 + 10 = 1A.
TEST_F(UnitCommandTest, ControlBlockGoesToSelectedUnitWithPauses) {
  goOnline(10);
  session.map().setOwnWord(0xB0, 0x01FF);
  ASSERT_TRUE(SendControlBlock(session));
  ASSERT_EQ(link.sent().size(), 3u);
  // The first 13 characters are the record's header, so the data starts at index 13 and each byte
  // takes two characters.
  EXPECT_EQ(link.sent()[0].substr(0, 15), ":101A64A00000" + std::string("00"));
  // 0x01FF + 1 = 0x0200, carried with its bytes exchanged.
  EXPECT_EQ(link.sent()[1].substr(0, 17), ":101A64B000000002");
  EXPECT_EQ(link.sent()[2].substr(0, 13), ":101A64C00000");
  EXPECT_EQ(own(0xB0), 0x02);
  EXPECT_EQ(own(0xB1), 0x00);
  EXPECT_EQ(clock.sleeps(), (std::vector<uint32_t>{10, 10, 10}));
  EXPECT_TRUE(session.state().hasFlag(LF_CMDS_SENT));
}

TEST_F(UnitCommandTest, BlockCounterWrapsAt16Bits) {
  goOnline();
  session.map().setOwnWord(0xB0, 0xFFFF);
  SendControlBlock(session);
  EXPECT_EQ(session.map().ownWord(0xB0), 0x0000);
}

// Without a selected unit the send must report false and leave both the queue and LF_CMDS_SENT
// untouched, so callers can't mistake it for a sent block.
TEST_F(UnitCommandTest, NothingIsAddressedWhileNoUnitIsSelected) {
  EXPECT_EQ(session.selectedUnit(), kNoUnit);
  EXPECT_FALSE(SendControlBlock(session));
  EXPECT_TRUE(link.sent().empty());
  EXPECT_FALSE(session.state().hasFlag(LF_CMDS_SENT));
}

TEST_F(UnitCommandTest, IssuePreparesBlockAndStartsWait) {
  goOnline();
  // Issuing advances the sequence already in the block, here 0x41 to 0x42, rather than starting
  // from a fixed number.
  session.map().setOwn(0xB6, 0x41);
  clock.set(5000);
  IssueUnitCommand(session, unit_command::kRunProgram, 3, 0x102, 0, 0);
  EXPECT_EQ(own(0xB7), 6);
  EXPECT_EQ(own(0xB2), 3);
  EXPECT_EQ(own(0xB3), 0x02);  // low byte only
  EXPECT_EQ(own(0xB6), 0x42);
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_PENDING));
  EXPECT_EQ(session.state().m_dwPollSent, 5000u);
  EXPECT_TRUE(link.sent().empty());  // the block goes out with the next send
}

TEST_F(UnitCommandTest, SecondCommandReplacesFirstInTheBlock) {
  goOnline();
  session.map().setOwn(0xB6, 0xFE);
  // Both commands use up a sequence number, 0xFE to 0xFF to 0x00, but the block has room for one
  // command, so the first one's code and parameter 4 are gone before anything is sent.
  IssueUnitCommand(session, unit_command::kOfferProgram, 4);
  IssueUnitCommand(session, unit_command::kClearCount, 2);
  EXPECT_EQ(own(0xB6), 0x00);  // 0xFE + 2 wraps
  SendControlBlock(session);
  // B0 record: counter 0001 exchanged -> "0100", then B2..: 02 00 00 00, seq 00, code 0C.
  EXPECT_EQ(link.sent()[1].substr(13, 12), "010002000000");
  EXPECT_EQ(link.sent()[1].substr(25, 2), "00");  // sequence
  EXPECT_EQ(link.sent()[1].substr(27, 2), "0C");  // code 12
}

TEST_F(UnitCommandTest, AutoscaleValueGoesOutHighByteFirstAndStaysIntact) {
  goOnline();
  session.state().m_lAutoscaleValue = 0x01020304;
  // The four nines must be ignored, because these two codes fill B2 to B5 from m_lAutoscaleValue.
  // The second pass would also show if the first had altered that value.
  for (int code : {unit_command::kAutoscaleStore, unit_command::kStoreGearing}) {
    IssueUnitCommand(session, code, 9, 9, 9, 9);
    EXPECT_EQ(own(0xB2), 0x01);
    EXPECT_EQ(own(0xB3), 0x02);
    EXPECT_EQ(own(0xB4), 0x03);
    EXPECT_EQ(own(0xB5), 0x04);
  }
  EXPECT_EQ(session.state().m_lAutoscaleValue, 0x01020304);
}

TEST_F(UnitCommandTest, AcknowledgementTakenAndDone) {
  goOnline();
  IssueUnitCommand(session, unit_command::kReset);
  // No echo has come yet, so the check must leave the wait running.
  CheckCommandAcknowledgement(session);
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_PENDING));
  unitEchoes(own(0xB6), 0);
  // A wait of exactly 10000 still counts as in time; the time-out test uses 10001 to get past the
  // limit.
  clock.advance(10000);  // still within the wait
  CheckCommandAcknowledgement(session);
  EXPECT_FALSE(session.state().hasFlag(LF_CMD_PENDING));
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_TAKEN));
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_DONE));
}

TEST_F(UnitCommandTest, AcknowledgementTakenWithoutCompletion) {
  goOnline();
  IssueUnitCommand(session, unit_command::kReset);
  // A matching echo with a nonzero result means taken but not done.
  unitEchoes(own(0xB6), 3);
  CheckCommandAcknowledgement(session);
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_TAKEN));
  EXPECT_FALSE(session.state().hasFlag(LF_CMD_DONE));
}

TEST_F(UnitCommandTest, AcknowledgementComparesWrappedSequenceBytes) {
  goOnline();
  // 0xFF + 1 must be compared as the byte 0x00. Compared as 256 it would never match the echo, and
  // the wait would run into its time-out.
  session.map().setOwn(0xB6, 0xFF);
  IssueUnitCommand(session, unit_command::kReset);
  ASSERT_EQ(own(0xB6), 0x00);
  unitEchoes(0x00, 0);
  CheckCommandAcknowledgement(session);
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_TAKEN));
}

TEST_F(UnitCommandTest, TimeoutsEndTheWaitThenRepeatTheCommand) {
  goOnline();
  IssueUnitCommand(session, unit_command::kReset);
  const uint8_t firstSeq = own(0xB6);
  // Offline unit: time-outs 1..5 end the wait silently.
  for (int timeout = 1; timeout <= 5; ++timeout) {
    clock.advance(10001);
    CheckCommandAcknowledgement(session);
    EXPECT_EQ(session.state().m_nPollRetries, timeout);
    EXPECT_FALSE(session.state().hasFlag(LF_CMD_PENDING));
    EXPECT_EQ(own(0xB6), firstSeq);
    // Setting the flag by hand restarts the wait without issuing, so the sequence stays at
    // firstSeq and the retry count keeps growing.
    session.state().setFlag(LF_CMD_PENDING);  // a later command waits again
  }
  // From the 6th time-out on the same command is sent again as a new one.
  clock.advance(10001);
  CheckCommandAcknowledgement(session);
  EXPECT_EQ(session.state().m_nPollRetries, 6);
  EXPECT_TRUE(session.state().hasFlag(LF_CMD_PENDING));
  EXPECT_EQ(own(0xB6), static_cast<uint8_t>(firstSeq + 1));
  // The repeat starts its own full wait from now, and the operator gets no message about it.
  EXPECT_EQ(session.state().m_dwPollSent, clock.now_ms());
  EXPECT_TRUE(host.messages().empty());
}

// This works with no unit selected. The record carries just B6 and B7: sequence 5 + 1 = 06 and
// code 11 = 0B.
TEST_F(UnitCommandTest, ClearFaultsQueuesShortRecordWithNextSequence) {
  session.map().setOwn(0xB6, 0x05);
  QueueClearFaults(session);
  ASSERT_EQ(link.sent().size(), 1u);
  EXPECT_EQ(link.sent()[0], ":020064B60000060B");
  EXPECT_EQ(own(0xB7), 11);
  EXPECT_FALSE(session.state().hasFlag(LF_CMD_PENDING));
}

}  // namespace
}  // namespace zelvane::testing
