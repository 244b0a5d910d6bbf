// The handshake, program change following, AutoLoad and the network controls.

#include <cstring>

#include "tests/exchange/TransferFixture.h"

using namespace zelvane;
using namespace zelvane::testing;

TEST_P(TransferTest, HandshakeSelectsUnitZeroAndComesOnline) {
  session.setSelectedUnit(kNoUnit);
  const int ticks = tickUntil([&] { return session.state().m_bOnline; }, 100);
  EXPECT_TRUE(session.state().m_bOnline);
  // At the steady pace the probe's answer is looked at only after 10 s; at
  // the answer pace the handshake goes on as soon as it is in.
  if (GetParam() == Pace::Steady)
    EXPECT_GE(ticks, 50);
  else
    EXPECT_LE(ticks, 2);
  EXPECT_EQ(session.selectedUnit(), 0);
  EXPECT_EQ(session.map().own(own::kDestination), 0x10);
  EXPECT_EQ(session.state().m_unitInNetwork[0], 1);
  EXPECT_EQ(network.selector().texts, (std::vector<std::string>{"0  "}));
  EXPECT_EQ(network.selector().selected, 0);
  EXPECT_EQ(session.map().own(0xA4), 0x64);
  EXPECT_EQ(session.map().own(0xBB), 2);  // block copied from the unit
}

TEST_P(TransferTest, SilentUnitNeverComesOnlineAndTheProbeIsRepeated) {
  player.answerProbe = false;
  tick(200);
  EXPECT_FALSE(session.state().m_bOnline);
  int probes = 0;
  for (const auto& r : link.sent()) probes += r == ":010064F0008010";
  EXPECT_GE(probes, 3);
}

TEST_P(TransferTest, AutoLoadGetsTheProjectWhenCommunicationIsEstablished) {
  auto original = MakeProject(2);
  unitHolds(*original, "AUTO");
  shell.autoload = true;
  tickUntil([&] { return session.state().m_bOnline; }, 60);
  EXPECT_TRUE(session.state().m_bOnline);
  EXPECT_NE(session.state().m_nGetState, 0) << "the get starts with the handshake's end";
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(shell.projects.back()->m_programs.size(), 3u);
}

TEST_P(TransferTest, ProgramChangeReadsOnlyThatProgramOrTheWholeProject) {
  auto original = MakeProject(4);
  unitHolds(*original, "CHG");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = MakeProject(4);
  project->m_programs[2].m_strDescription = "OLD";
  host.setActiveProject(project.get());
  goOnline();

  player.status.runningProgram = 2;
  tickUntil([&] { return session.state().m_nGetState != 0; }, 3);
  EXPECT_NE(session.state().m_nGetState, 0);
  EXPECT_EQ(session.state().m_wXferTotal, 3);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{8, 10, 17}));
  EXPECT_EQ(player.commands.front().p1, 2);
  // Not asked, and not written either: the project keeps its own copy, and
  // the difference is noted for the Programs page.
  EXPECT_EQ(project->m_programs[2].m_strDescription, "OLD");
  EXPECT_EQ(transfer.unitCopies().differing(project.get()), (std::vector<int32_t>{2}));
  EXPECT_TRUE(shell.projects.empty());

  // Back to the factory program: only the running mark moves.
  player.commands.clear();
  player.status.runningProgram = 0;
  tick(4);
  EXPECT_FALSE(session.state().transferActive());
  EXPECT_TRUE(player.commands.empty());
  EXPECT_EQ(session.state().m_nRunningProgram, 0);

  // A program the project does not have: the whole project is read.
  player.status.runningProgram = 7;
  tick(4);
  runTransfer();
  EXPECT_EQ(shell.projects.size(), 1u);
  EXPECT_EQ(count(8), 4);
}

// The unit counts programs by place: in a project numbered 0, 2, 5 the unit's
// program 2 is the one numbered 5; its copy differs and is kept, and nothing
// else changes.
TEST_P(TransferTest, ProgramChangeInAProjectWithGapsInItsNumbersUpdatesThatPlace) {
  auto numbered = [](const std::string& tag) {
    auto doc = std::make_unique<CMorletDoc>();
    for (int n : {0, 2, 5}) {
      CProgram p(n);
      p.Initialize();
      p.m_strDescription = n == 0 ? CProgram::kFactoryDescription : tag + std::to_string(n);
      doc->m_programs.push_back(std::move(p));
    }
    return doc;
  };
  auto original = numbered("UNIT ");
  original->m_programs[2].m_channels[1].m_beads = {CBead(30.0f, 7.0f)};
  unitHolds(*original, "GAPS");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = numbered("PC ");
  host.setActiveProject(project.get());
  goOnline();

  player.status.runningProgram = 2;
  tick(3);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  ASSERT_EQ(project->m_programs.size(), 3u) << "no program is added";
  EXPECT_EQ(project->m_programs[1].m_nNumber, 2);
  EXPECT_EQ(project->m_programs[1].m_strDescription, "PC 2") << "the other place stays";
  EXPECT_EQ(project->m_programs[2].m_nNumber, 5);
  EXPECT_TRUE(project->m_programs[2].m_channels[1].m_beads.empty()) << "the project's copy stays";
  EXPECT_EQ(transfer.unitCopies().differing(project.get()), (std::vector<int32_t>{5}));
}

// A project whose factory program is not first (as a hand-made file could list it) must not
// get a second factory program from a program change: the get adds the factory program only
// to a project that has none.
TEST_P(TransferTest, ProgramChangeNeverAddsASecondFactoryProgram) {
  auto original = MakeProject(2);
  unitHolds(*original, "ORDER");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = MakeProject(2);
  std::swap(project->m_programs[0], project->m_programs[1]);  // numbers 1, 0, 2
  host.setActiveProject(project.get());
  goOnline();

  player.status.runningProgram = 2;
  tick(3);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  std::vector<int32_t> numbers;
  for (const CProgram& p : project->m_programs) numbers.push_back(p.m_nNumber);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 0, 2}));
}

TEST_P(TransferTest, NewFaultInTheLogReadsTheLogAgain) {
  auto original = MakeProject(1);
  unitHolds(*original, "LOG");
  goOnline();
  transfer.GetProjectFromUnit();
  runTransfer();
  player.commands.clear();
  tick(10);
  EXPECT_TRUE(player.commands.empty());  // the log read matches the unit's sequence
  player.status.faultLogSeq = 0x1234;
  tickUntil([&] { return session.state().m_nGetState != 0; }, 8);
  EXPECT_EQ(session.state().m_nGetState, 18);
  runTransfer();
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{17}));
  uint16_t logged = 0;
  std::memcpy(&logged, session.state().m_faultLogList.data() + 36, 2);
  EXPECT_EQ(logged, 0x1234);
  tick(10);
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{17}));
}

TEST_P(TransferTest, ProgramChangeDuringATransferIsFollowedAfterIt) {
  auto original = MakeProject(3);
  unitHolds(*original, "LATE");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  transfer.StartProgramSend(1);
  tick(2);
  player.status.runningProgram = 3;
  runTransfer();
  tick(4);
  runTransfer();
  // The send finishes (program 1 read back), then the change it saw is followed.
  EXPECT_EQ(player.commandCodes(), (std::vector<int>{7, 9, 8, 8, 10, 17}));
  EXPECT_EQ(player.commands[2].p1, 1);
  EXPECT_EQ(player.commands[3].p1, 3);
}

// A dialog of the program's own (a save prompt, say) runs a modal loop in
// which the heartbeat goes on. The unit is still watched, but neither the
// program change nor the new fault starts a transfer until the dialog has
// closed: a get could replace the project the dialog belongs to.
TEST_P(TransferTest, WhileADialogIsOpenStatusIsReadButTransfersWaitUntilItCloses) {
  auto original = MakeProject(3);
  unitHolds(*original, "HOLD");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  transfer.GetProjectFromUnit();
  runTransfer();
  ASSERT_EQ(transfer.outcome(), TransferOutcome::Complete);
  host.setActiveProject(shell.projects.back().get());
  player.commands.clear();

  session.setDialogOpen(true);
  player.status.runningProgram = 2;
  player.status.faultLogSeq = 0x4321;
  tick(30);
  EXPECT_EQ(session.status(0).runningProgram, 2) << "the status is still read";
  EXPECT_EQ(session.status(0).faultLogSeq, 0x4321);
  EXPECT_FALSE(session.state().transferActive());
  EXPECT_TRUE(player.commands.empty());
  EXPECT_EQ(shell.projects.size(), 1u) << "no project replaced under the dialog";

  session.setDialogOpen(false);
  tickUntil([&] { return session.state().transferActive(); }, 1);
  EXPECT_TRUE(session.state().transferActive()) << "what fell due is done once it closed";
  runTransfer();
  tick(4);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(count(8), 1) << "program 2 read once";
  uint16_t logged = 0;
  std::memcpy(&logged, session.state().m_faultLogList.data() + 36, 2);
  EXPECT_EQ(logged, 0x4321) << "the new fault's log was read";
  EXPECT_EQ(session.state().m_nRunningProgram, 2);
  EXPECT_EQ(shell.projects.size(), 1u);
}

TEST_P(TransferTest, ProgramChangeUndoneWhileADialogWasOpenIsNotFollowed) {
  auto original = MakeProject(3);
  unitHolds(*original, "BACK");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();
  session.setDialogOpen(true);
  player.status.runningProgram = 3;
  tick(5);
  player.status.runningProgram = 0;
  tick(5);
  session.setDialogOpen(false);
  tick(5);
  EXPECT_FALSE(session.state().transferActive());
  EXPECT_TRUE(player.commands.empty());
}

TEST_P(TransferTest, AutoLoadWaitsForAnOpenDialog) {
  auto original = MakeProject(2);
  unitHolds(*original, "LATER");
  shell.autoload = true;
  session.setDialogOpen(true);
  tick(80);
  ASSERT_TRUE(session.state().m_bOnline);
  EXPECT_FALSE(session.state().transferActive());
  EXPECT_TRUE(shell.projects.empty());
  session.setDialogOpen(false);
  tickUntil([&] { return session.state().m_nGetState != 0; }, 1);
  EXPECT_NE(session.state().m_nGetState, 0);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(shell.projects.size(), 1u);
}

TEST_P(TransferTest, ChoosingAnotherUnitGoesOfflineUntilTheHandshakeSelectsUnitZero) {
  goOnline();
  session.state().m_unitInNetwork[3] = 1;
  session.state().m_unitInNetwork[11] = 1;
  session.state().m_unitName[0] = "LINE A";
  session.state().m_unitName[11] = "GLUE 2";
  network.FillUnitSelector();
  EXPECT_EQ(network.selector().texts,
            (std::vector<std::string>{"0  LINE A", "3  ", "B  GLUE 2"}));
  ASSERT_TRUE(network.SelectUnit("B  GLUE 2"));
  EXPECT_EQ(session.selectedUnit(), 11);
  EXPECT_EQ(session.map().own(own::kDestination), 0x1B);
  EXPECT_FALSE(session.state().m_bOnline);
  EXPECT_EQ(link.flushCount(), 1);
  EXPECT_EQ(network.selector().selected, 2);
  tick(60);
  EXPECT_TRUE(session.state().m_bOnline);
  EXPECT_EQ(session.selectedUnit(), 0);
  EXPECT_FALSE(network.SelectUnit("x"));
}

TEST_P(TransferTest, ScanUnlistsEveryUnitAndEndsWhenOneAnswers) {
  goOnline();
  session.state().m_unitInNetwork[5] = 1;
  network.ScanNetwork();
  EXPECT_FALSE(session.state().m_bOnline);
  EXPECT_EQ(session.state().m_unitInNetwork[5], 0);
  bool ended = false;
  int timerTicks = 0;
  for (int i = 0; i < 100 && !ended; ++i) {
    tick();
    if (i % 2 == 1) {
      ended = network.ScanTimerTick();
      ++timerTicks;
      if (!ended) EXPECT_EQ(network.scanPlacesLit(), timerTicks % 5);
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_FALSE(network.scanning());
  EXPECT_EQ(session.state().m_unitInNetwork[0], 1);

  network.SetPanelControl();
  network.ScanNetwork();  // disabled under panel control
  EXPECT_FALSE(network.scanning());
  network.SetPcControl();
  EXPECT_EQ(session.map().own(own::kLinkControl) & 0x10, 0x10);
}
