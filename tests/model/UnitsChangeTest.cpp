// Switching a whole project between Metric and English units.
#include <gtest/gtest.h>

#include "model/MorletDoc.h"
#include "model/UnitsChange.h"

using namespace zelvane;

namespace {

// Puts the same beads into channel 0 of the factory program at index 0 and of program 1 at index
// 1, so a test can compare a program left alone with a converted one.
CMorletDoc docWithBeads(uint16_t units, std::vector<CBead> beads) {
  CMorletDoc doc(units);
  CProgram factory(0);
  factory.Initialize();
  factory.m_channels[0].m_beads = beads;
  doc.m_programs.clear();
  doc.m_programs.push_back(factory);
  CProgram p(1);
  p.Initialize();
  p.m_channels[0].m_beads = beads;
  doc.m_programs.push_back(p);
  return doc;
}

}  // namespace

TEST(UnitsChange, ConvertsEveryUserProgramAndKeepsBeadsApart) {
  struct Case {
    uint16_t from;
    CBead before;
    CBead after;
  } cases[] = {
      {0, {25.4f, 50.8f}, {1.0f, 2.0f}},
      {1, {1.0f, 2.0f}, {25.4f, 50.8f}},
      {1, {0.0f, 0.01f}, {2.0f, 1.0f}},  // too short and too near the trigger
      {0, {0.0f, 0.5f}, {0.2f, 0.1f}},
  };
  // Units 0 are Metric and 1 English, so row one divides by 25.4. In row three 0.01 in becomes
  // 0.254 mm, which is raised to the shortest length of 1.0, and the origin moves from 0 to 2.0.
  // Row four does the same with the English limits 0.1 and 0.2.
  for (const Case& c : cases) {
    CMorletDoc doc = docWithBeads(c.from, {c.before});
    ASSERT_TRUE(ChangeProjectUnits(doc, c.from ? 0 : 1));
    const CBead& b = doc.m_programs[1].m_channels[0].m_beads[0];
    EXPECT_NEAR(b.m_fOrigin, c.after.m_fOrigin, 1e-4);
    EXPECT_NEAR(b.m_fLength, c.after.m_fLength, 1e-4);
    EXPECT_EQ(doc.m_programs[0].m_channels[0].m_beads[0], c.before) << "the factory program stays";
    EXPECT_TRUE(doc.IsModified());
  }
}

TEST(UnitsChange, SecondBeadKeepsTheGapAfterTheFirst) {
  // In inches the first bead ends at about 0.591 and the second would start at 0.610, a gap of
  // 0.02. The second must therefore move to at least 0.691.
  CMorletDoc doc = docWithBeads(0, {{10.0f, 5.0f}, {15.5f, 3.0f}});
  ASSERT_TRUE(ChangeProjectUnits(doc, 1));
  const auto& beads = doc.m_programs[1].m_channels[0].m_beads;
  // The 1e-6 absorbs float rounding when the gap is exactly 0.1.
  EXPECT_GE(beads[1].m_fOrigin + 1e-6f, beads[0].m_fOrigin + beads[0].m_fLength + 0.1f);
}

TEST(UnitsChange, AProjectWithoutAFactoryProgramHasAllItsProgramsConverted) {
  CMorletDoc doc(0);
  CProgram p(4);
  p.Initialize();
  p.m_channels[1].m_beads = {CBead(25.4f, 50.8f)};
  // This puts program 4 at index 0, so a conversion that skipped the first entry whatever its
  // number would fail here.
  doc.InsertProgram(p);
  ASSERT_TRUE(ChangeProjectUnits(doc, 1));
  EXPECT_NEAR(doc.m_programs[0].m_channels[1].m_beads[0].m_fOrigin, 1.0f, 1e-4);
}

TEST(UnitsChange, SameUnitsChangeNothing) {
  CMorletDoc doc = docWithBeads(0, {{25.4f, 50.8f}});
  EXPECT_FALSE(ChangeProjectUnits(doc, 0));
  // Compared exactly, since a conversion there and back could leave rounding behind.
  EXPECT_EQ(doc.m_programs[1].m_channels[0].m_beads[0], CBead(25.4f, 50.8f));
  EXPECT_FALSE(doc.IsModified());
}
