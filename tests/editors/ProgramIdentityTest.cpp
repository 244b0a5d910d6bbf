// A program keeps its identity while the project's list changes around it:
// the open sheet's undo history refers to the program it was made for, also
// after a get has added programs before and after that one.
#include <gtest/gtest.h>

#include "editors/editing/BeadUndo.h"
#include "model/MorletDoc.h"

namespace zelvane {
namespace {

CProgram Made(int32_t number) {
  CProgram p(number);
  p.Initialize();
  return p;
}

TEST(ProgramIdentity, UndoHistoryFollowsItsProgramWhileAGetAddsProgramsAroundIt) {
  CMorletDoc doc;
  doc.InsertProgram(Made(5));
  CProgram& program = doc.m_programs[0];
  BeadUndoStack undo(program);
  const ChannelSnapshot before = undo.snapshot(1);
  program.m_channels[1].m_beads = {CBead(10, 5)};
  ASSERT_TRUE(undo.record(1, "Insert Bead", before));

  // What a get does: the factory program goes in front, every other program
  // it reads joins in number order, before and after the one being edited.
  for (int32_t n : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    doc.InsertProgram(Made(n));
  const int position = doc.FindProgram(5);
  ASSERT_EQ(position, 5);

  EXPECT_EQ(undo.undo(), 1);
  EXPECT_TRUE(doc.m_programs[5].m_channels[1].m_beads.empty()) << "the undo reached program 5";
  EXPECT_EQ(undo.redo(), 1);
  EXPECT_EQ(doc.m_programs[5].m_channels[1].m_beads, (std::vector<CBead>{CBead(10, 5)}));
  for (const CProgram& other : doc.m_programs)
    if (other.m_nNumber != 5) EXPECT_TRUE(other == Made(other.m_nNumber)) << "program " << other.m_nNumber;
}

}  // namespace
}  // namespace zelvane
