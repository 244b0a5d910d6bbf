/*
 * Checks the document model in memory, without files: the defaults set by construction and by
 * Initialize, how programs are ordered and looked up, and what a copy takes along. InsertProgram
 * keeps the numbers ascending, FindProgram turns a number into a list index, and GetProgram takes
 * a position. Copies must stand on their own, down to the beads inside a program's channels.
 */
#include <gtest/gtest.h>

#include "model/MorletDoc.h"

TEST(Model, ConstructedDocumentHasFourDefaultGunsAndNoPrograms) {
  CMorletDoc doc(CMorletDoc::kEnglish);
  EXPECT_EQ(doc.m_wUnits, CMorletDoc::kEnglish);
  EXPECT_TRUE(doc.m_bNewProject);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(doc.m_programs.empty());
  ASSERT_EQ(doc.m_gunComps.size(), 4u);
  for (const CGunComp& gun : doc.m_gunComps) {
    EXPECT_EQ(gun.m_fTriggerOffset[0], 400.0f);
    EXPECT_EQ(gun.m_fTriggerOffset[1], 400.0f);
    EXPECT_EQ(gun.m_nPoints, 1);
    for (uint16_t speed : gun.m_wSpeed) EXPECT_EQ(speed, 1000);
  }
  EXPECT_EQ(doc.m_lReserved1, 1);
  EXPECT_EQ(doc.m_bReserved2, 1);
  EXPECT_EQ(doc.m_lReserved4, 1);
  EXPECT_EQ(doc.m_fDisableSpeed, 100.0f);
}

TEST(Model, ProgramInitialisationDependsOnNumber) {
  // Number 0 is the factory program and the only one of these three whose channels start with a
  // bead; the four channels and two triggers come with Initialize whatever the number.
  for (int32_t number : {0, 1, 17}) {
    CProgram program(number);
    program.Initialize();
    ASSERT_EQ(program.m_channels.size(), 4u);
    ASSERT_EQ(program.m_triggers.size(), 2u);
    EXPECT_EQ(program.m_triggers[0].m_wGlueCount, 1);
    for (const CChannel& channel : program.m_channels) {
      if (number == 0) {
        ASSERT_EQ(channel.m_beads.size(), 1u);
        EXPECT_EQ(channel.m_beads[0].m_fOrigin, 25.0f);
        EXPECT_EQ(channel.m_beads[0].m_fLength, 25.0f);
      } else {
        EXPECT_TRUE(channel.m_beads.empty()) << number;
      }
    }
  }
}

TEST(Model, GetProgramIsPositionalAndSkipsTheFactoryProgram) {
  CMorletDoc doc;
  EXPECT_EQ(doc.GetProgram(0), nullptr);
  for (int32_t number : {0, 1, 2}) doc.InsertProgram(CProgram(number));
  // Still null although a program now sits at position 0: callers can't reach the factory program
  // this way. Position 3 equals the list size and is the first one past the end.
  EXPECT_EQ(doc.GetProgram(0), nullptr);
  ASSERT_NE(doc.GetProgram(2), nullptr);
  EXPECT_EQ(doc.GetProgram(2)->m_nNumber, 2);
  EXPECT_EQ(doc.GetProgram(3), nullptr);
  EXPECT_EQ(doc.GetProgram(-1), nullptr);
}

TEST(Model, InsertKeepsAscendingNumbers) {
  CMorletDoc doc;
  for (int32_t number : {0, 3, 7}) doc.InsertProgram(CProgram(number));
  // The return value is the index where the program landed: 5 goes between 3 and 7, at index 2,
  // and 9 then goes to the end, at index 4.
  EXPECT_EQ(doc.InsertProgram(CProgram(5)), 2);
  EXPECT_EQ(doc.InsertProgram(CProgram(9)), 4);
  std::vector<int32_t> numbers;
  for (const CProgram& p : doc.m_programs) numbers.push_back(p.m_nNumber);
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 3, 5, 7, 9}));
  // FindProgram searches by number and returns an index, so 7 is found at 3 after the two inserts;
  // -1 means no such number.
  EXPECT_EQ(doc.FindProgram(7), 3);
  EXPECT_EQ(doc.FindProgram(4), -1);
}

TEST(Model, CopiesAreDeep) {
  auto source = std::make_unique<CProgram>(0);
  source->Initialize();
  source->m_strDescription = "Factory Program";
  source->m_channels[1].m_gunComp.m_nPoints = 3;
  source->m_triggers[1].m_wSkipCount = 4;
  CProgram copy = *source;
  // Changed after the copy was made: a bead list shared between the two would show 99 in the copy.
  source->m_channels[0].m_beads[0].m_fLength = 99.0f;
  source.reset();  // the copy must not lean on anything of the source
  EXPECT_EQ(copy.m_channels[0].m_beads[0].m_fLength, 25.0f);
  EXPECT_EQ(copy.m_channels[1].m_gunComp.m_nPoints, 3);
  EXPECT_EQ(copy.m_triggers[1].m_wSkipCount, 4);
  EXPECT_EQ(copy.m_strDescription, "Factory Program");

  CGunComp gun;
  gun.m_nPoints = 3;
  // Assignment onto an existing object is a separate path from copy construction, so it gets its
  // own check.
  CGunComp pasted;
  pasted = gun;
  EXPECT_EQ(pasted.m_nPoints, 3);
}

TEST(Model, BeadCopyLeavesPaintingIndexBehind) {
  CBead bead(1.0f, 2.0f);
  bead.m_nIndex = 7;
  CBead copy = bead;
  EXPECT_EQ(copy.m_nIndex, 0);
  // Equality must ignore m_nIndex too, since the copy has 0 and the source 7.
  EXPECT_EQ(copy, bead);
}

TEST(Model, PathSetsTitleToFileName) {
  CMorletDoc doc;
  doc.SetPathName("/tmp/lines/line3.prj");
  EXPECT_EQ(doc.GetTitle(), "line3.prj");
}
