// The get and send machines, their waits and limits, against a played unit.

#include "tests/exchange/TransferFixture.h"

using namespace zelvane;
using namespace zelvane::testing;

namespace {

// 1 when the received program equals the original as the unit carries it.
int SameOnTheLine(const CMorletDoc& original, const CMorletDoc& received, int position) {
  auto image = ProgramList(received, position);
  return CompareProgramImageWith(image.data(),
                                 original.m_programs[static_cast<std::size_t>(position)],
                                 original.m_wUnits);
}

}  // namespace

TEST_P(TransferTest, GetOfFiveProgramsBuildsANewProjectWithTotalSeven) {
  auto original = MakeProject(5);
  unitHolds(*original, "LINE4");
  goOnline();
  transfer.GetProjectFromUnit();
  EXPECT_EQ(session.state().m_wXferTotal, 7);
  EXPECT_EQ(session.state().m_nGetState, 1);
  runTransfer();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(session.state().m_wXferDone, 7);
  EXPECT_EQ(transfer.window().statusText, "Transfer Complete!");
  ASSERT_EQ(shell.projects.size(), 1u);
  const CMorletDoc& got = *shell.projects.back();
  ASSERT_EQ(got.m_programs.size(), 6u);
  EXPECT_EQ(got.m_programs[0].m_strDescription, "Factory Program");
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(got.m_programs[n].m_nNumber, n);
    EXPECT_EQ(got.m_programs[n].m_strDescription, "PROGRAM " + std::to_string(n));
    EXPECT_EQ(SameOnTheLine(*original, got, n), 1) << n;
  }
  EXPECT_EQ(got.m_wAlarmSpeed, 77);
  EXPECT_EQ(host.setupReloads(), 1) << "a setup page on show is loaded with what the get took";
  EXPECT_TRUE(session.state().m_bProjectObtained);
  EXPECT_TRUE(session.state().m_bFaultLogRead);
  EXPECT_EQ(host.beeps(), 1);
}

TEST_P(TransferTest, GetFromAUnitWithoutProgramsReadsSetupAndFaultLogOnly) {
  auto original = MakeProject(0);
  unitHolds(*original, "EMPTY");
  goOnline();
  transfer.GetProjectFromUnit();
  EXPECT_EQ(session.state().m_wXferTotal, 2);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(count(8), 0);
  EXPECT_EQ(count(10), 1);
  EXPECT_EQ(count(17), 1);
  EXPECT_EQ(session.state().m_wXferDone, 2);
}

TEST_P(TransferTest, ProgramCountAboveFortyNineIsCapped) {
  player.status.programCount = 60;
  goOnline();
  ASSERT_EQ(session.status(0).programCount, 60);
  transfer.GetProjectFromUnit();
  EXPECT_EQ(transfer.m_wXferCount, 49);
  EXPECT_EQ(session.state().m_wXferTotal, 51);
}

TEST_P(TransferTest, UnitThatNeverAcknowledgesFailsAfterFourRestarts) {
  player.status.programCount = 3;
  goOnline();
  player.acknowledge = false;
  transfer.GetProjectFromUnit();
  const int ticks = runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_GE(ticks, 4 * 60);  // four waits of more than 12 s each, at either pace
  EXPECT_LT(ticks, 5 * 61);
  EXPECT_EQ(count(8), 5);  // the first try and four restarts
  EXPECT_EQ(host.lastMessage().title, "Transfer Failed!");
  EXPECT_EQ(host.lastMessage().text, "Project transfer failed.  Please attempt operation again. ");
  EXPECT_EQ(host.lastMessage().icon, MessageIcon::Error);
  EXPECT_EQ(transfer.window().statusText, "TRANSFER FAILED!");
  EXPECT_TRUE(transfer.window().okEnabled);
  EXPECT_EQ(session.state().m_nGetState, 0);
  EXPECT_EQ(session.state().m_nSendState, 0);
  EXPECT_EQ(session.state().m_wXferDone, 0);
}

TEST_P(TransferTest, SpoiledListIsAskedForAgainButNotForever) {
  auto original = MakeProject(2);
  unitHolds(*original, "P");
  goOnline();
  player.spoilNextLists = 1;
  transfer.GetProjectFromUnit();
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.offers, 2 + 1 + 1 + 1);  // programs, setup, fault log, one again
  EXPECT_EQ(SameOnTheLine(*original, *shell.projects.back(), 1), 1);

  // A line that spoils every list ends the transfer instead of asking forever.
  player.spoilNextLists = 1000;
  transfer.GetProjectFromUnit();
  const int ticks = runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_LT(ticks, 100);
}

// The list of the program before, repeated late on the line, lands in the
// buffer of the next request: its checksum is right, its position is not.
TEST_P(TransferTest, ImageOfAnotherPositionIsAskedForAgain) {
  auto original = MakeProject(3);
  unitHolds(*original, "P");
  goOnline();
  player.staleNextPrograms = 1;
  transfer.GetProjectFromUnit();
  runTransfer();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.offers, 3 + 1 + 1 + 1);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(SameOnTheLine(*original, *shell.projects.back(), n), 1) << n;
}

TEST_P(TransferTest, ListThatNeverArrivesIsBoundedToo) {
  player.status.programCount = 1;
  player.programLists[1] = std::vector<uint8_t>(640, 0);  // the marker never arrives
  goOnline();
  transfer.GetProjectFromUnit();
  const int ticks = runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_LT(ticks, 5 * 70);
}

TEST_P(TransferTest, SendPutsEveryProgramThenTheSetupWithoutLosingRecords) {
  auto project = MakeProject(10);
  host.setActiveProject(project.get());
  host.setWindowTitle("LINE4.prj");
  goOnline();
  player.uploadTicks = 3;
  transfer.SendProjectToUnit();
  EXPECT_EQ(session.state().m_wXferTotal, 11);
  const int ticks = runTransfer();
  EXPECT_LT(ticks, 10 * 8 + 21 + 15);  // no wait ran into a time-out
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(session.state().m_wXferDone, 11);
  ASSERT_EQ(player.fetched.size(), 11u);
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(player.fetched[n - 1].code, 7);
    EXPECT_EQ(player.fetched[n - 1].bytes, ProgramList(*project, n)) << n;
    EXPECT_FALSE(player.fetched[n - 1].changedDuringUpload);
  }
  const auto& setup = player.fetched.back();
  EXPECT_EQ(setup.code, 9);
  EXPECT_EQ(SetupProjectName(setup.bytes.data() + 384), "LINE4");
  // Only a status read can meet the unit fetching the setup on its own; no
  // command, block or announcement is ever lost.
  for (const auto& r : lostRecords()) EXPECT_EQ(r.substr(5), "6430808060") << r;
  EXPECT_EQ(count(7), 10);  // not one restart
  EXPECT_TRUE(session.state().m_bProjectObtained);
}

// A program deleted while the send runs: the image still in the buffer (the
// program before) must not go to the unit under the deleted one's number.
TEST_P(TransferTest, ProgramGoneDuringTheSendFailsIt) {
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  transfer.SendProjectToUnit();
  tickUntil([&] { return !session.state().transferActive() || player.fetched.size() >= 2; }, 3000);
  ASSERT_EQ(player.fetched.size(), 2u);
  project->m_programs.pop_back();
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_EQ(host.lastMessage().title, "Transfer Failed!");
  EXPECT_EQ(player.fetched.size(), 2u);
  EXPECT_EQ(count(7), 2);
}

TEST_P(TransferTest, FactoryOnlySendStartsAtTheSetup) {
  auto project = MakeProject(0);
  host.setActiveProject(project.get());
  goOnline();
  transfer.SendProjectToUnit();
  tickUntil([&] { return session.state().m_nSendState != kSendAwaitLastCommand; }, 1);
  EXPECT_EQ(session.state().m_nSendState, 6) << "nothing to wait for before the send";
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(count(7), 0);
  EXPECT_EQ(count(9), 1);
  EXPECT_EQ(session.state().m_wXferTotal, 1);
  EXPECT_EQ(session.state().m_wXferDone, 1);
}

TEST_P(TransferTest, SendingFewerProgramsAsksThenRunsProgramZero) {
  auto project = MakeProject(2);
  host.setActiveProject(project.get());
  player.status.programCount = 5;
  goOnline();
  host.script({Answer::No});
  transfer.SendProjectToUnit();
  EXPECT_EQ(host.lastMessage().title, "Project different from one in memory!");
  EXPECT_FALSE(session.state().transferActive());

  host.script({Answer::Yes});
  transfer.SendProjectToUnit();
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{6, 36, 7, 7, 9, 6}));
  EXPECT_EQ(player.commands.front().p1, 0);
}

// With the unit's remote enable on the unit cannot be made to drop the
// programs the project lacks; the send still completes, so the question
// before it is the only place to say so.
TEST_P(TransferTest, SendingFewerProgramsWithRemoteEnableOnSaysTheUnitKeepsTheRest) {
  auto project = MakeProject(2);
  host.setActiveProject(project.get());
  player.status.programCount = 5;
  player.status.statusFlags |= kFlagRemoteEnabled;
  goOnline();
  host.script({Answer::No});
  transfer.SendProjectToUnit();
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.lastMessage().buttons, MessageButtons::YesNo);
  EXPECT_NE(host.lastMessage().text.find("remote enable is on"), std::string::npos) << host.lastMessage().text;
  EXPECT_NE(host.lastMessage().text.find("programs 3 to 5 are kept on the unit"), std::string::npos)
      << host.lastMessage().text;
  EXPECT_FALSE(session.state().transferActive());
  EXPECT_TRUE(player.commands.empty());

  host.script({Answer::Yes});
  transfer.SendProjectToUnit();
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{7, 7, 9})) << "no clearing while remote enable is on";
}

// The unit files programs by their place in the list: a project numbered
// 0, 1, 2, 5 would put program 5 on the unit as program 3.
TEST_P(TransferTest, ProgramNumbersWithAGapAreNotSent) {
  auto project = MakeProject(3);
  project->m_programs[3].m_nNumber = 5;
  host.setActiveProject(project.get());
  goOnline();
  transfer.SendProjectToUnit();
  EXPECT_FALSE(session.state().transferActive());
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.lastMessage().title, "Program Numbers Have A Gap");
  EXPECT_EQ(host.lastMessage().icon, MessageIcon::Stop);
  EXPECT_NE(host.lastMessage().text.find("Program 5 follows program 2: programs 3 and 4 are missing, so program 5 "
                                         "would be stored on the unit as program 3."),
            std::string::npos)
      << host.lastMessage().text;

  // One program: only a program that lies past the gap is refused.
  transfer.StartProgramSend(3);
  EXPECT_FALSE(session.state().transferActive());
  EXPECT_EQ(host.messages().size(), 2u);
  transfer.StartProgramSend(2);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{7, 9}));
  EXPECT_EQ(player.commands.front().p1, 2);
}

TEST_P(TransferTest, AcknowledgementWaitsBeforeASendAreBounded) {
  auto project = MakeProject(2);
  host.setActiveProject(project.get());
  player.status.programCount = 5;
  goOnline();
  player.acknowledge = false;
  host.script({Answer::Yes});
  transfer.SendProjectToUnit();
  // The window is up and the tick goes on while the send waits.
  EXPECT_TRUE(session.state().transferActive());
  tick();
  EXPECT_TRUE(session.view().transferWindowVisible);
  const int ticks = runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_LT(ticks, 5 * 62);
  EXPECT_EQ(count(7), 0);
}

TEST_P(TransferTest, SingleProgramSendIgnoresAStaleUnitHasMoreFlag) {
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  transfer.m_bUnitHasMore = true;  // as an earlier project send left it
  transfer.StartProgramSend(2);
  EXPECT_EQ(session.state().m_wXferTotal, 2);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{7, 9}));
  EXPECT_EQ(player.fetched.front().bytes, ProgramList(*project, 2));
}

TEST_P(TransferTest, TransferThatStaysOfflineFails) {
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  transfer.SendProjectToUnit();
  tick(3);
  player.answerReads = false;
  player.answerProbe = false;
  session.state().m_bOnline = false;
  const int ticks = runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_LE(ticks, 63);
  EXPECT_FALSE(session.state().transferActive());
}

TEST_P(TransferTest, PanelControlStopsATransferWithoutAMessage) {
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  transfer.SendProjectToUnit();
  tick(5);
  host.clearMessages();
  network.SetPanelControl();
  tick();
  EXPECT_FALSE(session.state().transferActive());
  EXPECT_FALSE(session.view().transferWindowVisible);
  EXPECT_TRUE(host.messages().empty());
  EXPECT_STREQ(network.controlText(), "Panel Has Control");
}

TEST_P(TransferTest, SendWhoseProgramsTheUnitDidNotKeepFails) {
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  player.keepFetched = false;  // every fetch breaks off on the line
  transfer.SendProjectToUnit();
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_EQ(host.lastMessage().title, "Transfer Failed!");
}

// The link tells an upload that completed from one that broke off; a broken
// fetch is the same program sent again, never a program counted as sent.
TEST_P(TransferTest, FetchThatBreaksOffIsSentAgain) {
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  player.abandonFetches = 1;
  transfer.SendProjectToUnit();
  runTransfer();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(count(7), 4);  // program 1 twice
  ASSERT_EQ(player.fetched.size(), 4u);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(player.fetched[n - 1].bytes, ProgramList(*project, n)) << n;
}

// Over programs the unit already holds its program count cannot tell a lost
// fetch; the broken uploads themselves must end the send as failed.
TEST_P(TransferTest, FetchesThatKeepBreakingOffFailEvenWhenTheUnitHeldThePrograms) {
  auto project = MakeProject(3);
  unitHolds(*project, "LINE4");
  host.setActiveProject(project.get());
  goOnline();
  player.abandonFetches = 1000;
  transfer.SendProjectToUnit();
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Failed);
  EXPECT_EQ(host.lastMessage().title, "Transfer Failed!");
  EXPECT_TRUE(player.fetched.empty());
}

// The suite's tests in this file and in the PC-control tests, at both paces.
INSTANTIATE_TEST_SUITE_P(BothPaces, TransferTest, ::testing::Values(Pace::Steady, Pace::Answers), PaceName);
