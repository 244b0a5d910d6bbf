#pragma once
// The part of the bead axis the editor shows (view) and the whole axis the
// scroll bar pans across (extent), with the zoom, pan and "show all"
// arithmetic of the Pattern page and the pixel mapping of the bead editor.
#include <cstdint>
#include <vector>

#include "model/Bead.h"

namespace zelvane {

struct BeadAxis {
  float viewMin = 0.0f;
  float viewMax = 200.0f;
  float extentMin = 0.0f;
  float extentMax = 200.0f;

  float span() const { return viewMax - viewMin; }

  // Bead editor mapping over a strip `width` pixels wide (2 pixels of bevel on
  // each side). Far-off values are held at -10 / 32766 so painting never
  // meets coordinates the graphics system cannot take.
  int toPixel(float value, int width) const;
  float toValue(int x, int width) const;

  // 0..200 (metric) or 0..12 (English), as a gun is loaded.
  void reset(uint16_t units);
  // After a release or a load: the extent reaches 20 past the last bead, at least 200.
  void fitExtentToBeads(const std::vector<CBead>& beads);

  // Each returns the scroll bar position (0..100) to show afterwards.
  int zoomIn();
  int zoomOut(uint16_t units);
  int showAll(const std::vector<CBead>& beads);
  // Moves the view to a pan position 0..100 keeping its span.
  void panTo(int position);
};

// Scroll bar steps of the Pattern page: line and page move by 10, thumb
// tracking lands on the next multiple of 10.
enum class PanStep { LineLeft, LineRight, PageLeft, PageRight, Track, Other };
int NextPanPosition(int current, PanStep step, int trackPosition = 0);

}  // namespace zelvane
