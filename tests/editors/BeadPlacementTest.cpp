// Where a bead may go: inserts between, before and after beads, the gap, the
// least length, the end of the axis, the 24-bead limit, and snapping.
#include <gtest/gtest.h>

#include <optional>

#include "editors/editing/BeadPlacement.h"
#include "model/MorletDoc.h"

using namespace zelvane;

namespace {
// Checks the placement rules on plain lists of beads, with no widget. FindInsertPlace judges a new
// bead and gives an index or a reason, CanPlace judges a new place for a bead already in the list,
// and SnappedPlace rounds a bead to the grid and then fits it between its neighbours. The limits
// come from BeadLimitsFor, so each case names its units: 0 for millimetres, 1 for inches. Most
// cases sit just on or just over a limit, to pin which side the limit itself belongs to.
const std::vector<CBead> kTwoBeads{{10, 10}, {40, 10}};  // 10..20 and 40..50

// position is the index the new bead would take in the list, and -1 goes with every refusal. The
// name becomes part of the test's name, so it must be unique and made of letters and digits.
struct InsertCase {
  const char* name;
  uint16_t units;
  std::vector<CBead> beads;
  float origin, length;
  InsertRefusal refusal;
  int position;
};

class InsertPlaceTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertPlaceTest, AcceptsOrRefusesWithTheRightReason) {
  const InsertCase& c = GetParam();
  const InsertPlace place = FindInsertPlace(c.beads, c.origin, c.length, BeadLimitsFor(c.units), 0.0f);
  EXPECT_EQ(place.refusal, c.refusal);
  EXPECT_EQ(place.position, c.position);
}

// 24 beads of 5 mm, one every 10 mm, the last ending at 235. A bead at 500 is clear of them all,
// so only the count can refuse it.
std::vector<CBead> full() {
  std::vector<CBead> beads;
  for (int i = 0; i < 24; ++i) beads.emplace_back(i * 10.0f, 5.0f);
  return beads;
}

// The gap is 1 mm on both sides: after the bead ending at 20 the first free origin is 21, and 21 +
// 18 ends at 39, one short of 40. Behind the last bead the gap does not count: 50.5 is taken,
// though 50 itself is not. A bad length gives InvalidBead and a bad place NoPosition. Not-a-number
// needs a check of its own, since every ordering comparison with it is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertPlaceTest,
    ::testing::Values(
        InsertCase{"IntoEmpty", 0, {}, 5, 1, InsertRefusal::None, 0},
        InsertCase{"InsideTheGapAfterABead", 0, kTwoBeads, 20.5f, 5, InsertRefusal::NoPosition, -1},
        InsertCase{"ExactlyOneGapOnBothSides", 0, kTwoBeads, 21, 18, InsertRefusal::None, 1},
        InsertCase{"EndsInsideTheGapBeforeABead", 0, kTwoBeads, 21, 18.5f, InsertRefusal::NoPosition, -1},
        InsertCase{"BeforeTheFirst", 0, kTwoBeads, 0, 9, InsertRefusal::None, 0},
        InsertCase{"AppendNeedsNoGap", 0, kTwoBeads, 50.5f, 2, InsertRefusal::None, 2},
        InsertCase{"AppendAtTheLastEnd", 0, kTwoBeads, 50, 2, InsertRefusal::NoPosition, -1},
        InsertCase{"SameOrigin", 0, kTwoBeads, 40, 2, InsertRefusal::NoPosition, -1},
        InsertCase{"BeforeTheAxis", 0, {}, -1, 5, InsertRefusal::NoPosition, -1},
        InsertCase{"PastTheMetricEnd", 0, {}, 9999, 2, InsertRefusal::NoPosition, -1},
        InsertCase{"PastTheEnglishEnd", 1, {}, 393, 1, InsertRefusal::NoPosition, -1},
        InsertCase{"ShorterThanAMillimetre", 0, {}, 5, 0.9f, InsertRefusal::InvalidBead, -1},
        InsertCase{"TenthOfAnInch", 1, {}, 5, 0.1f, InsertRefusal::None, 0},
        InsertCase{"UnderATenthOfAnInch", 1, {}, 5, 0.09f, InsertRefusal::InvalidBead, -1},
        InsertCase{"NotANumber", 0, {}, 5, std::numeric_limits<float>::quiet_NaN(), InsertRefusal::InvalidBead, -1},
        InsertCase{"TheTwentyFifthBead", 0, full(), 500, 5, InsertRefusal::LimitReached, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanPlace, KeepsTheGapTheLeastLengthAndTheAxisStart) {
  const BeadLimits metric = BeadLimitsFor(CMorletDoc::kMetric);
  struct Case { int index; float origin, length; bool ok; } cases[] = {
      {0, 10, 29, true},    // stretched to one gap before the next
      {0, 10, 29.5f, false},
      {1, 21, 10, true},    // moved to one gap after the previous
      {1, 20.5f, 10, false},
      {0, -0.5f, 10, false},  // the first bead stays on the axis
      {0, 10, 0.99f, false},
      {1, 9990, 10, true},
      {1, 9990.5f, 10, false},
      {2, 60, 5, false},    // no such bead
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanPlace(kTwoBeads, c.index, c.origin, c.length, metric, 0.0f), c.ok)
        << c.index << " " << c.origin << " " << c.length;
}

TEST(SnapToUnits, WholeMillimetresAndTenthsOfAnInch) {
  struct Case { uint16_t units; float in, out; } cases[] = {
      {0, 12.6f, 13}, {0, 30.4f, 30}, {0, 12.5f, 13}, {0, 0.2f, 0},
      {1, 2.25f, 2.3f}, {1, 2.24f, 2.2f}, {1, 0.96f, 1.0f}, {1, 0.1f, 0.1f},
  };
  // Tenths have no exact float value, so the comparison allows for the last bits.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SnapToUnits(c.in, c.units), c.out) << c.in;
}

// Origin and length are rounded first, and only then does the place give way to the neighbours, by
// whole steps of the grid. The neighbours themselves need not lie on it, as the one at 21.9 shows.
TEST(SnappedPlace, LandsOnTheFieldsGridAtTheNearestPlaceTheNeighboursLeave) {
  struct Case {
    const char* what;
    uint16_t units;
    std::vector<CBead> beads;
    int index;
    // Empty when no bead on the grid fits between the neighbours, or when the index names no bead.
    std::optional<CBead> place;
  } cases[] = {
      {"plain rounding", 0, {{24.5f, 10}, {40, 10}}, 0, CBead(25, 10)},
      {"already on the grid stays", 0, {{24, 10}, {40, 10}}, 0, CBead(24, 10)},
      {"tenths of an inch", 1, {{2.04f, 2.25f}}, 0, CBead(2.0f, 2.3f)},
      // 10 + 11 would end at 21, inside the gap before 21.9: one step shorter.
      {"rounding into a gap", 0, {{10.4f, 10.5f}, {21.9f, 5}}, 0, CBead(10, 10)},
      // 17.5 would start inside the gap after 16.6: one step later.
      {"rounding into the gap before", 0, {{10, 6.6f}, {17.4f, 5}, {30, 2}}, 1, CBead(18, 5)},
      // Between 16.2 and 17.8 there is no whole millimetre bead of 1 mm.
      {"no room on the grid", 0, {{0, 15.2f}, {16.5f, 1}, {18.8f, 5}}, 1, std::nullopt},
      {"no such bead", 0, {{10, 10}}, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<CBead> place =
        SnappedPlace(c.beads, c.index, BeadLimitsFor(c.units), 0.0f, c.units);
    EXPECT_EQ(place, c.place) << c.what;
  }
}

// The line break is part of the text. The editor and paste tests expect the same words in their
// boxes, so a new wording has to be changed there too.
TEST(InsertRefusalMessage, NamesTheLimitOnTwoLines) {
  EXPECT_STREQ(InsertRefusalMessage(InsertRefusal::LimitReached), "You can only specify up to 24\nbeads per channel");
  EXPECT_STREQ(InsertRefusalMessage(InsertRefusal::NoPosition), "Cannot Insert Bead!");
}

}  // namespace
