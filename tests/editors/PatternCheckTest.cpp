// Beads a file may carry but the bead editor would never place, found and
// named the way the editor judges them.
#include <gtest/gtest.h>

#include <cmath>

#include "editors/editing/PatternCheck.h"
#include "model/MorletDoc.h"

using namespace zelvane;

namespace {

// Looks for beads that break the placement rules in channels filled directly, as a loaded project
// might hold them. Gun wraps a list of beads into a channel; FindBeadFault reports the first fault
// of one channel, and FindBeadFaults collects them over a whole document. Each fault is then
// turned into a field path and into a sentence for the user.
CChannel Gun(std::vector<CBead> beads) {
  CChannel channel;
  channel.m_beads = std::move(beads);
  return channel;
}

}  // namespace

TEST(PatternCheck, FirstFaultOfAGunNamedByBeadAndReason) {
  std::vector<CBead> crowded;
  // Spaced 10 mm apart and 2 mm long, these break no rule but the count.
  for (int i = 0; i < 25; ++i) crowded.emplace_back(10.0f * i, 2.0f);
  struct Case {
    const char* what;
    std::vector<CBead> beads;
    uint16_t units;
    // The index of the faulty bead counts from 0, and -1 means the fault is the gun's as a whole.
    // -2 is this table's own mark and is never compared with a result.
    int bead;  // -2: sound
    std::string reason;
  } cases[] = {
      {"sound", {{2, 5}, {8, 1}, {10, 3}}, CMorletDoc::kMetric, -2, ""},
      {"overlap", {{0, 5}, {10, 5}, {20, 5}, {24, 3}}, CMorletDoc::kMetric, 3, "overlaps the bead before it"},
      {"out of order", {{30, 5}, {10, 5}}, CMorletDoc::kMetric, 1, "starts before the bead before it"},
      {"negative origin", {{-5, 3}, {10, 5}}, CMorletDoc::kMetric, 0, "starts before 0"},
      {"closer than the gap", {{0, 5}, {5.5f, 2}}, CMorletDoc::kMetric, 1, "is closer than 1 mm to the bead before it"},
      {"closer than the gap, inches", {{0, 0.5f}, {0.55f, 0.2f}}, CMorletDoc::kEnglish, 1,
       "is closer than 0.1 in to the bead before it"},
      {"a tenth of an inch apart is fine", {{0, 0.5f}, {0.6f, 0.2f}}, CMorletDoc::kEnglish, -2, ""},
      {"too short", {{0, 0.5f}}, CMorletDoc::kMetric, 0, "is shorter than 1 mm"},
      {"past the end", {{9990, 20}}, CMorletDoc::kMetric, 0, "ends beyond 10000 mm"},
      {"not a number", {{0, 5}, {std::nanf(""), 5}}, CMorletDoc::kMetric, 1, "origin or length is not a number"},
      {"25 beads", crowded, CMorletDoc::kMetric, -1, "holds 25 beads; a gun takes at most 24"},
  };
  for (const Case& c : cases) {
    BeadFault fault;
    const bool found = FindBeadFault(Gun(c.beads), c.units, fault);
    EXPECT_EQ(found, c.bead != -2) << c.what;
    // With no fault found or none expected there is no bead or reason to compare.
    if (!found || c.bead == -2) continue;
    EXPECT_EQ(fault.bead, c.bead) << c.what;
    EXPECT_EQ(fault.reason, c.reason) << c.what;
  }
}

TEST(PatternCheck, ProjectFaultsNameProgramAndGun) {
  CMorletDoc doc(CMorletDoc::kEnglish);
  CProgram factory(0);
  factory.Initialize();  // 25 mm beads: millimetres whatever the project's units
  doc.m_programs.push_back(factory);
  CProgram five(5);
  five.Initialize();
  // Two faults are planted in different guns. In this one the bead at 2 ends at 3, so the one at
  // 2.5 overlaps it, while the last is sound.
  five.m_channels[2].m_beads = {{0, 1}, {2, 1}, {2.5f, 1}, {5, 1}};
  five.m_channels[3].m_beads = {{1, 1}, {0.5f, 0.2f}};
  doc.m_programs.push_back(five);
  const auto faults = FindBeadFaults(doc, doc.m_wUnits);
  // Exactly two: one for each faulty gun, and none from the factory program, whose beads would be
  // judged wrongly if read as inches.
  ASSERT_EQ(faults.size(), 2u);
  // The path counts from 0 and the sentence from 1, so channels[2] is gun 3 and beads[2] is bead
  // 3. The program is named by its place in the list here, but by its own number, 5, in the
  // sentence.
  EXPECT_EQ(BeadFaultField(faults[0]), "programs[1].channels[2].beads[2]: overlaps the bead before it");
  EXPECT_EQ(BeadFaultText(doc, faults[0]), "Program 5, gun 3: bead 3 overlaps the bead before it.");
  EXPECT_EQ(BeadFaultText(doc, faults[1]), "Program 5, gun 4: bead 2 starts before the bead before it.");
  // An overlap stays one whether the same numbers are read as inches or millimetres.
  EXPECT_FALSE(BeadFaultDependsOnUnits(faults[0]));
}
