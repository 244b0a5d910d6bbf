// A send reports success only when the unit holds what was sent (a unit that
// gave up a fetch still acknowledges every chunk), and it never starts a
// phase again while the unit still fetches: that would spoil the list being
// read and queue records the upload's end throws away.

#include "tests/exchange/TransferFixture.h"

using namespace zelvane;
using namespace zelvane::testing;

namespace {

// The project in memory: the unit's own programs, every description renamed.
std::unique_ptr<CMorletDoc> Renamed(const CMorletDoc& held) {
  auto doc = std::make_unique<CMorletDoc>(held);
  for (std::size_t n = 1; n < doc->m_programs.size(); ++n)
    doc->m_programs[n].m_strDescription = "NEW " + std::to_string(n);
  doc->m_wAlarmSpeed = 91;
  return doc;
}

struct GiveUpCase {
  const char* name;
  std::set<int> fetches;  // fetches the unit gives up (0 = program 1, ..., 3 = the setup)
  int resentCode;         // the command sent again
  int resentParam;
};

}  // namespace

// A fetch the unit gave up (every chunk acknowledged, nothing kept) is read
// back, found different and sent again; the send then completes with the
// unit holding the project. Clean fetches are not read back.
class GaveUp : public TransferTest {
 protected:
  void sendMeeting(const GiveUpCase& c) {
    auto held = MakeProject(3);
    unitHolds(*held, "HELD");
    player.giveUpFetches = c.fetches;
    auto project = Renamed(*held);
    host.setActiveProject(project.get());
    host.setWindowTitle("NEXT.prj");
    goOnline();
    transfer.SendProjectToUnit();
    runTransfer();
    ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(player.programLists[n], ProgramList(*project, n)) << n;
    EXPECT_EQ(SetupProjectName(player.setupList.data() + 384), "NEXT");
    EXPECT_EQ(player.setupList[384 + kSetupAlarmSpeed + 1], 91);
    // Only the troubled item was read back, and sent again once per give-up.
    std::vector<int> readBack;
    int resent = 0;
    for (const auto& cmd : player.commands) {
      if (cmd.code == 8 || cmd.code == 10) readBack.push_back(cmd.code == 8 ? cmd.p1 : 0);
      if (cmd.code == c.resentCode && (c.resentCode == 9 || cmd.p1 == c.resentParam)) ++resent;
    }
    EXPECT_EQ(readBack, std::vector<int>(c.fetches.size() + 1, c.resentParam));
    EXPECT_EQ(resent, static_cast<int>(c.fetches.size()) + 1);
  }
};

TEST_P(GaveUp, Program) { sendMeeting({"program 2", {1}, 7, 2}); }
TEST_P(GaveUp, ProgramTwice) { sendMeeting({"program 2 twice", {1, 4}, 7, 2}); }
TEST_P(GaveUp, Setup) { sendMeeting({"the setup", {3}, 9, 0}); }
INSTANTIATE_TEST_SUITE_P(BothPaces, GaveUp, ::testing::Values(Pace::Steady, Pace::Answers), PaceName);

// A unit that keeps giving the program up: sent again within the limit of
// restarts, then the send fails and names the program.
TEST_P(TransferTest, ProgramTheUnitNeverKeepsFailsTheSendNamingIt) {
  auto held = MakeProject(3);
  unitHolds(*held, "HELD");
  auto project = Renamed(*held);
  host.setActiveProject(project.get());
  goOnline();
  player.giveUpFetches = {1, 3, 4, 5, 6, 7, 8, 9};  // program 2, and every fetch after the setup
  transfer.SendProjectToUnit();
  runTransfer();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_EQ(host.lastMessage().title, "Transfer Failed!");
  EXPECT_NE(host.lastMessage().text.find("did not keep program 2."), std::string::npos)
      << host.lastMessage().text;
  EXPECT_EQ(count(7), 3 + 3);  // program 2 four times: the first send and three more
}

// The Programs page's Send of one program reads it back even when nothing
// went wrong on the line: the unit's program count cannot tell it was kept.
TEST_P(TransferTest, OneProgramSendIsAlwaysReadBack) {
  auto held = MakeProject(3);
  unitHolds(*held, "HELD");
  auto project = Renamed(*held);
  host.setActiveProject(project.get());
  goOnline();
  player.keepFetched = false;  // clean uploads, nothing stored
  transfer.StartProgramSend(2);
  runTransfer();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_NE(host.lastMessage().text.find("did not keep program 2."), std::string::npos);
}

// An upload that outlasts the send's wait (the link keeps trying each chunk
// for longer): the send waits for its end instead of starting the phase
// again, so the list is never rewritten while read and no command is queued
// to be swept away at the upload's end.
TEST_P(TransferTest, SlowUploadIsWaitedForNotRestarted) {
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  const int playsPerHeartbeat = session.pace() == Pace::Answers ? 1 + kHeartbeatMs / kAnswerStepMs : 1;
  player.uploadTicks = 75 * playsPerHeartbeat;  // 15 s, beyond the 12 s wait
  transfer.SendProjectToUnit();
  runTransfer(20000);
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(count(7), 3) << "no phase started again";
  ASSERT_EQ(player.fetched.size(), 4u);
  for (const auto& f : player.fetched) EXPECT_FALSE(f.changedDuringUpload);
  for (const auto& r : lostRecords()) EXPECT_EQ(r.substr(5), "6430808060") << r;
}

// A list the unit sends slowly (each chunk tried again on a poor line) is
// waited for while its chunks keep coming, not asked for afresh after the
// 12 s wait: that would start it over, and on a poor line never end.
TEST_P(TransferTest, ListThatKeepsComingIsWaitedFor) {
  auto held = MakeProject(1);
  unitHolds(*held, "HELD");
  goOnline();
  player.holdOffers = true;
  transfer.GetProjectFromUnit();
  ASSERT_EQ(tickUntil([&] { return !player.heldOffer.empty(); }, 100) < 100, true);
  for (int16_t chunk = 1; chunk < 40; ++chunk) {
    link.setListStatus(chunk);
    tick(10);  // 2 s a chunk: the whole list takes 78 s
  }
  player.holdOffers = false;
  link.writeList(player.heldOffer);
  runTransfer();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(count(8), 1) << "the program was asked for once";
}
