// The ruler's automatic step and its ticks and labels.
#include <gtest/gtest.h>

#include "editors/editing/RulerScale.h"

using namespace zelvane;

namespace {

TEST(AutoRulerStep, FirstStepWideEnoughForTheLabelAndMinorTicksThreePixelsApart) {
  struct Case { double scale; int needed; int step, divisions; } cases[] = {
      {2.4, 18, 10, 2},     // 0..200 on 480 px: 24 px per label, 2.4 px per tenth is too tight
      {4.8, 18, 10, 10},    // 48 px: tenths 4.8 px apart
      {0.6, 18, 100, 10},    // 60 px per 100
      {0.2, 18, 100, 2},    // 20 px: halves 10 px apart, tenths 2 px
      {0.5, 20, 100, 10},
      {0.15, 18, 200, 10},  // 30 px per 200: 20ths would be 1.5 px
      {0.4, 18, 100, 10},   // 40 px per 100
      {0.001, 18, 10000, 2},  // 10 px per 10000: halves 5 px apart
      {30.0, 18, 1, 10},
      {1.0, 15, 20, 2},     // 20 px: 20ths are 1 px, tenths 2 px, halves 10 px
      {3.0, 15, 10, 10},
  };
  for (const Case& c : cases) {
    const RulerStep step = AutoRulerStep(c.scale, c.needed);
    EXPECT_EQ(step.labelStep, c.step) << c.scale;
    EXPECT_EQ(step.minorDivisions, c.divisions) << c.scale;
  }
  EXPECT_EQ(AutoRulerStep(3.0, 40).labelStep, 20);  // 60 px per 20: twentieths 3 px apart
  EXPECT_EQ(AutoRulerStep(3.0, 40).minorDivisions, 20);
}

std::vector<std::string> majors(const std::vector<RulerTick>& ticks) {
  std::vector<std::string> labels;
  for (const RulerTick& t : ticks)
    if (t.kind == TickKind::Major) labels.push_back(t.label);
  return labels;
}

TEST(RulerTicks, ZeroToTwoHundredLabelsEveryTenWithTheUnitFirst) {
  const auto ticks = RulerTicks(0, 200, {10, 2}, "mm");
  const auto labels = majors(ticks);
  ASSERT_EQ(labels.size(), 20u);  // 200 itself equals the maximum
  EXPECT_EQ(labels.front(), "0 mm");
  EXPECT_EQ(labels[1], "10");
  EXPECT_EQ(labels.back(), "190");
  EXPECT_EQ(ticks.size(), 40u);   // each major with its half-step tick
  EXPECT_EQ(ticks[1].kind, TickKind::Half);
  EXPECT_DOUBLE_EQ(ticks[1].value, 5.0);
}

TEST(RulerTicks, MajorsFallOnTheFlooredMinimumPlusSteps) {
  const auto labels = majors(RulerTicks(37.4f, 137.4f, {10, 10}, "mm"));
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels[0], "37 mm");
  EXPECT_EQ(labels[1], "47");
  EXPECT_EQ(labels.back(), "137");
  EXPECT_EQ(majors(RulerTicks(0, 12, {1, 10}, "in")).front(), "0 in");
  EXPECT_EQ(majors(RulerTicks(-3, 5, {1, 2}, "in", true)).front(), "in -3");
}

TEST(RulerTicks, LimitsOutOfOrderGiveNoTicks) {
  EXPECT_TRUE(RulerTicks(50, 50, {10, 10}, "mm").empty());
  EXPECT_TRUE(RulerTicks(60, 50, {10, 10}, "mm").empty());
  EXPECT_TRUE(RulerTicks(0, std::numeric_limits<float>::infinity(), {10, 10}, "mm").empty());
}

TEST(RulerPixel, NormalAndReversed) {
  EXPECT_EQ(RulerPixel(100, 0, 200, 480), 240);
  EXPECT_EQ(RulerPixel(0, 0, 200, 480, 10, 10), 10);
  EXPECT_EQ(RulerPixel(200, 0, 200, 480, 0, 0, true), -1);
  EXPECT_EQ(RulerPixel(0, 0, 200, 480, 0, 0, true), 479);
  EXPECT_EQ(RulerWidestLabel(137.4f), "137");
}

}  // namespace
