// Following the unit's program change never stores the unit's copy over a
// program the project has: the project keeps its copy and the difference is
// noted for the Programs page; a send of that program ends the note. Nor does
// the follow-up start while a program sheet is open.

#include "tests/exchange/TransferFixture.h"

using namespace zelvane;
using namespace zelvane::testing;

namespace {

// The technician's edit of program 2, made on the PC and not sent: gun 1 now
// lays Stitch with 40 % glue savings, and a bead of gun 3 is gone.
void EditProgramTwo(CMorletDoc& project) {
  CProgram& two = project.m_programs[2];
  two.m_channels[0].m_wBeadType = CChannel::kStitch;
  two.m_channels[0].m_nGlueSavings = 40;
  two.m_channels[2].m_beads.erase(two.m_channels[2].m_beads.begin());
}

}  // namespace

TEST_P(TransferTest, ProgramChangeKeepsTheProjectsOwnCopyAndNotesWhereTheUnitDiffers) {
  auto original = MakeProject(3);
  unitHolds(*original, "UNIT");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = MakeProject(3);
  EditProgramTwo(*project);
  const CMorletDoc before = *project;
  host.setActiveProject(project.get());
  goOnline();

  player.status.runningProgram = 2;  // switched at the unit
  tickUntil([&] { return session.state().m_nGetState != 0; }, 3);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.commands.front().p1, 2);
  EXPECT_TRUE(project->m_programs == before.m_programs) << "the edit of program 2 is kept";
  EXPECT_EQ(transfer.unitCopies().differing(project.get()), (std::vector<int32_t>{2}));
  EXPECT_TRUE(host.messages().empty()) << "a note on the Programs page, not a question at the PC";

  // Program 3 is the same on both sides: read, nothing noted, nothing changed.
  player.status.runningProgram = 3;
  tickUntil([&] { return session.state().m_nGetState != 0; }, 3);
  runTransfer();
  EXPECT_TRUE(project->m_programs == before.m_programs);
  EXPECT_EQ(transfer.unitCopies().differing(project.get()), (std::vector<int32_t>{2}));

  // The project's program 2 sent to the unit: both sides hold it now.
  transfer.StartProgramSend(2);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_TRUE(transfer.unitCopies().differing(project.get()).empty());
  EXPECT_TRUE(transfer.unitCopies().differing(original.get()).empty()) << "notes belong to one project";
}

TEST_P(TransferTest, ProgramChangeWaitsWhileAProgramSheetIsOpen) {
  auto original = MakeProject(3);
  unitHolds(*original, "UNIT");
  player.status.statusFlags = kFlagRemoteEnabled;
  auto project = MakeProject(3);
  host.setActiveProject(project.get());
  goOnline();

  shell.sheetOpen = true;
  player.status.runningProgram = 2;
  tick(10);
  EXPECT_FALSE(session.state().transferActive()) << "no read while a program sheet is open";
  transfer.StartProgramGet(2);
  transfer.GetProjectFromUnit();
  EXPECT_FALSE(session.state().transferActive()) << "nor a get started any other way";
  EXPECT_TRUE(player.commands.empty());

  shell.sheetOpen = false;  // the sheet closed: the change is followed now
  tickUntil([&] { return session.state().m_nGetState != 0; }, 3);
  EXPECT_NE(session.state().m_nGetState, 0);
  runTransfer();
  EXPECT_EQ(transfer.outcome(), TransferOutcome::Complete);
  EXPECT_EQ(player.commands.front().p1, 2);
}
