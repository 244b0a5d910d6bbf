// Zoom, pan and "show all" over the bead axis, and the editor's pixel mapping.
#include <gtest/gtest.h>

#include "editors/editing/BeadAxis.h"
#include "model/MorletDoc.h"

using namespace zelvane;

namespace {

TEST(BeadAxis, ZoomInHalvesTheSpanKeepingTheStartOrTheCentre) {
  // Each case runs one zoomIn. 50..150 has centre 100 and span 100, so half the span gives
  // 75..125; 0..3 would shrink to 1.5 and is held at 2.
  struct Case { float min, max, newMin, newMax; } cases[] = {
      {0, 200, 0, 100},     // a view from 0 keeps starting at 0
      {50, 150, 75, 125},   // elsewhere it keeps its centre
      {0, 3, 0, 2},         // never below a span of 2
      {10, 12, 10, 12},
  };
  for (const Case& c : cases) {
    BeadAxis axis;
    axis.viewMin = c.min;
    axis.viewMax = c.max;
    axis.zoomIn();
    EXPECT_FLOAT_EQ(axis.viewMin, c.newMin) << c.min << ".." << c.max;
    EXPECT_FLOAT_EQ(axis.viewMax, c.newMax) << c.min << ".." << c.max;
  }
}

TEST(BeadAxis, ZoomOutDoublesUpToTheUnitsLimitAndWidensTheExtent) {
  BeadAxis axis;
  axis.viewMin = 50;
  axis.viewMax = 150;
  axis.zoomOut(CMorletDoc::kMetric);
  EXPECT_FLOAT_EQ(axis.viewMin, 0);  // 50 + 50 - 100 = 0
  EXPECT_FLOAT_EQ(axis.viewMax, 200);
  // The sixth doubling of 200 would give 12800, so the span is held at 10000 and the remaining
  // calls must leave it there.
  for (int i = 0; i < 10; ++i) axis.zoomOut(CMorletDoc::kMetric);
  EXPECT_FLOAT_EQ(axis.span(), 10000);
  EXPECT_FLOAT_EQ(axis.extentMax, 10000);

  BeadAxis inches;
  inches.reset(CMorletDoc::kEnglish);
  for (int i = 0; i < 10; ++i) inches.zoomOut(CMorletDoc::kEnglish);
  // 10000 mm / 25.4 = 393.7, the same limit in whole inches.
  EXPECT_FLOAT_EQ(inches.span(), 394);
}

TEST(BeadAxis, ScrollPositionAfterZoomHasNoDivisionByZero) {
  BeadAxis axis;  // view 0..200 of an extent 0..200
  axis.viewMin = 0;
  axis.viewMax = 400;
  EXPECT_EQ(axis.zoomIn(), 0);  // new span 200 equals the extent maximum
  BeadAxis wide;
  wide.extentMax = 400;
  wide.viewMin = 100;
  wide.viewMax = 200;
  // The view 100..200 shrinks about its centre 150 to 125..175, which gives the start 125 and the
  // span 50 used here.
  EXPECT_EQ(wide.zoomIn(), 36);  // 125 / (400 - 50) * 100 rounded
}

TEST(BeadAxis, PanStepsAndViewAcrossTheExtent) {
  struct Case { int current; PanStep step; int track; int next; } cases[] = {
      {0, PanStep::LineLeft, 0, 0},   {10, PanStep::PageLeft, 0, 0},  {35, PanStep::LineLeft, 0, 25},
      {95, PanStep::LineRight, 0, 100}, {40, PanStep::PageRight, 0, 50}, {0, PanStep::Track, 0, 0},
      {0, PanStep::Track, 1, 10},     {0, PanStep::Track, 91, 100},   {30, PanStep::Other, 0, 30},
  };
  // Line and page steps both move by 10, held within 0..100. Track takes the track value rounded
  // up to tens: 1 gives 10 and 91 gives 100.
  for (const Case& c : cases) EXPECT_EQ(NextPanPosition(c.current, c.step, c.track), c.next) << c.current;

  BeadAxis axis;
  axis.extentMax = 300;
  axis.viewMax = 100;
  // Position 50 is half of the 300 - 100 = 200 that the view can travel, so it starts at 100 and
  // keeps its span.
  axis.panTo(50);
  EXPECT_FLOAT_EQ(axis.viewMin, 100);
  EXPECT_FLOAT_EQ(axis.viewMax, 200);
}

TEST(BeadAxis, ShowAllAndTheExtentAfterAnEdit) {
  BeadAxis axis;
  const std::vector<CBead> beads{{30, 10}, {250, 50}};
  EXPECT_EQ(axis.showAll(beads), 0);
  EXPECT_FLOAT_EQ(axis.extentMax, 330);  // last end plus the first origin
  EXPECT_FLOAT_EQ(axis.viewMin, 0);
  EXPECT_FLOAT_EQ(axis.viewMax, 330);
  axis.fitExtentToBeads(beads);
  // The last bead ends at 300, so this leaves 20 beyond it where showAll left 30. Below, a bead
  // ending at 20 still gets an extent of 200.
  EXPECT_FLOAT_EQ(axis.extentMax, 320);
  axis.fitExtentToBeads({{10, 10}});
  EXPECT_FLOAT_EQ(axis.extentMax, 200);
}

TEST(BeadAxis, PixelMappingRoundTripsAndHoldsFarValues) {
  BeadAxis axis;  // 0..200 on 404 pixels: 2 pixels per millimetre
  EXPECT_EQ(axis.toPixel(0, 404), 2);
  EXPECT_EQ(axis.toPixel(100, 404), 202);
  EXPECT_FLOAT_EQ(axis.toValue(202, 404), 100);
  // Unbounded this would be 2 - 100 = -98, but the pixel is held at -10.
  EXPECT_EQ(axis.toPixel(-50, 404), -10);
  EXPECT_EQ(axis.toPixel(1e9f, 404), 32766);
}

}  // namespace
