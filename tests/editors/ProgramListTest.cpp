// The program list: next free number, new programs, copies with the factory
// program's millimetres converted, renames, the Copy dialog's numbers.
#include <gtest/gtest.h>

#include "editors/editing/ProgramList.h"
#include "model/MorletDoc.h"

using namespace zelvane;

namespace {

// Builds small in-memory projects and runs the program list functions on them, checking both the
// returned result and the list left behind. Each test starts from projectWith, which inserts one
// initialized program per given number, with metric units unless told otherwise. The tests then
// index m_programs by position, which equals the program number only while the numbers run from 0
// without a gap.
CMorletDoc projectWith(std::vector<int> numbers, uint16_t units = CMorletDoc::kMetric) {
  CMorletDoc doc(units);
  for (int n : numbers) {
    CProgram p(n);
    p.m_strDescription = n == 0 ? CProgram::kFactoryDescription : "Program " + std::to_string(n);
    p.Initialize();
    doc.InsertProgram(p);
  }
  return doc;
}

TEST(ProgramList, NextFreeNumber) {
  std::vector<int> fifty;
  for (int n = 0; n < 50; ++n) fifty.push_back(n);
  // The lowest gap wins, so {0, 1, 3} gives 2. Number 0 is not offered even to an empty project,
  // and with 0 to 49 all taken the result is -1.
  struct Case { std::vector<int> numbers; int next; } cases[] = {
      {{}, 1}, {{0}, 1}, {{0, 1, 2}, 3}, {{0, 2, 3}, 1}, {{0, 1, 3}, 2}, {fifty, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NextFreeNumber(projectWith(c.numbers)), c.next) << c.numbers.size();
}

TEST(ProgramList, AddKeepsNumberOrderAndRefusesATakenNumber) {
  CMorletDoc doc = projectWith({0, 2});
  EXPECT_TRUE(AddProgram(doc, 1, "One"));
  ASSERT_EQ(doc.m_programs.size(), 3u);
  EXPECT_EQ(doc.m_programs[1].m_strDescription, "One");
  EXPECT_EQ(doc.m_programs[1].m_channels.size(), 4u);
  EXPECT_TRUE(doc.m_programs[1].m_channels[0].m_beads.empty());  // only the factory program starts with a bead
  EXPECT_FALSE(AddProgram(doc, 2, "Again"));
  // 50 is free here but out of range: the highest program number is 49.
  EXPECT_FALSE(AddProgram(doc, 50, "Too high"));
  EXPECT_EQ(doc.m_programs.size(), 3u);
}

TEST(ProgramList, CopyOfTheFactoryProgramIntoAnEnglishProjectConvertsOnlyTheCopy) {
  CMorletDoc doc = projectWith({0}, CMorletDoc::kEnglish);
  // Goes in at index 1, behind the bead the factory program already has on this gun. Its 1 mm
  // would be about 0.04 in, so the copy is raised to 0.1 in.
  doc.m_programs[0].m_channels[1].m_beads.emplace_back(60.0f, 1.0f);  // 1 mm is less than 0.1 in
  EXPECT_EQ(CopyProgramTo(doc, 0, 1, "From factory", false), CopyResult::Copied);
  const CBead& bead = doc.m_programs[1].m_channels[0].m_beads.at(0);
  // The factory bead is in millimetres even in an English project: 25 / 25.4 = 0.984 in.
  EXPECT_NEAR(bead.m_fOrigin, 0.984f, 0.001f);
  EXPECT_NEAR(bead.m_fLength, 0.984f, 0.001f);
  EXPECT_FLOAT_EQ(doc.m_programs[1].m_channels[1].m_beads.at(1).m_fLength, 0.1f);
  EXPECT_FLOAT_EQ(doc.m_programs[0].m_channels[0].m_beads.at(0).m_fOrigin, 25.0f);  // the source is untouched
  EXPECT_EQ(doc.m_programs[1].m_strDescription, "From factory");

  CMorletDoc metric = projectWith({0});
  CopyProgramTo(metric, 0, 1, "Metric copy", false);
  EXPECT_FLOAT_EQ(metric.m_programs[1].m_channels[0].m_beads.at(0).m_fOrigin, 25.0f);
}

TEST(ProgramList, CopyOverAnExistingProgramOnlyWhenAllowed) {
  CMorletDoc doc = projectWith({0, 1, 2});
  // Makes program 2 differ from a fresh one, so the channel comparison below proves the beads were
  // copied.
  doc.m_programs[2].m_channels[3].m_beads.emplace_back(7.0f, 3.0f);
  EXPECT_EQ(CopyProgramTo(doc, 2, 1, "Copy of 2", false), CopyResult::Refused);
  EXPECT_EQ(doc.m_programs[1].m_strDescription, "Program 1");
  EXPECT_EQ(CopyProgramTo(doc, 2, 1, "Copy of 2", true), CopyResult::Replaced);
  ASSERT_EQ(doc.m_programs.size(), 3u);
  EXPECT_EQ(doc.m_programs[1].m_nNumber, 1);
  EXPECT_EQ(doc.m_programs[1].m_strDescription, "Copy of 2");
  EXPECT_EQ(doc.m_programs[1].m_channels, doc.m_programs[2].m_channels);
  // Number 3 is free; the refusal comes from the absent source 7.
  EXPECT_EQ(CopyProgramTo(doc, 7, 3, "No source", false), CopyResult::Refused);
}

TEST(ProgramList, RenameMovesTheProgramAndRefusesATakenNumber) {
  CMorletDoc doc = projectWith({0, 1, 2});
  EXPECT_EQ(RenameProgram(doc, 1, 2, "Clash"), RenameResult::NumberTaken);
  EXPECT_EQ(doc.m_programs[1].m_strDescription, "Program 1");
  // A program's own number does not count as taken, so the description can change alone.
  EXPECT_EQ(RenameProgram(doc, 1, 1, "Same number"), RenameResult::Renamed);
  EXPECT_EQ(doc.m_programs[1].m_strDescription, "Same number");
  EXPECT_EQ(RenameProgram(doc, 1, 5, "Five"), RenameResult::Renamed);
  EXPECT_EQ(doc.m_programs.back().m_nNumber, 5);
  EXPECT_EQ(doc.m_programs.back().m_strDescription, "Five");
  // Number 3 is free, yet the factory program may not be renumbered.
  EXPECT_EQ(RenameProgram(doc, 0, 3, "Factory"), RenameResult::Refused);
}

TEST(ProgramList, CopyDialogNumbers) {
  int selected = 0;
  EXPECT_EQ(CopyDestinationNumbers(5, &selected), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(selected, 5);
  // -1 is what NextFreeNumber returns for a full project; then 1 to 49 are all offered, with the
  // last selected.
  EXPECT_EQ(CopyDestinationNumbers(-1, &selected).size(), 49u);
  EXPECT_EQ(selected, 49);
}

}  // namespace
