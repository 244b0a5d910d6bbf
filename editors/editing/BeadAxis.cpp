/*
 * Maps bead positions to pixels and back, and works out the view and extent after zooming, panning
 * or a change of beads. The scroll position runs from 0 to 100 and tells how much of the room
 * outside the view lies to its left. Zooming derives it from the view, while panning derives the
 * view from it.
 */
#include "editors/editing/BeadAxis.h"

#include <algorithm>
#include <cmath>

#include "model/Conversions.h"
#include "model/MorletDoc.h"

namespace zelvane {
namespace {
constexpr float kMinSpan = 2.0f;
constexpr int kBevel = 2;

// A width of 204 and a span of 200 give 1 pixel per unit. An empty span gives 0, which toValue()
// tests before dividing.
float scaleFor(const BeadAxis& axis, int width) {
  const float span = axis.span();
  return span > 0.0f ? static_cast<float>(width - 2 * kBevel) / span : 0.0f;
}

// Scroll position for a view: where its minimum lies in the room the extent
// leaves. A view as wide as the extent has no room to move: position 0.
int scrollPositionFor(const BeadAxis& axis) {
  // An extent of 200 with a view of 50 to 150 leaves a room of 100, hence position 50.
  const float room = axis.extentMax - axis.span();
  if (room <= 0.0f || IsZero(room)) return 0;
  return std::clamp(RoundNearest(axis.viewMin / room * 100.0f), 0, 100);
}
}  // namespace

int BeadAxis::toPixel(float value, int width) const {
  const float scale = scaleFor(*this, width);
  const double x = static_cast<double>(value - viewMin) * scale;
  // Written as a negation so that NaN also ends up at -10.
  if (!(x > -1e7)) return -10;
  if (x > 1e7) return 32766;
  const int px = RoundNearest(static_cast<float>(x)) + kBevel;
  if (px < 0) return -10;
  return std::min(px, 32766);
}

float BeadAxis::toValue(int x, int width) const {
  const float scale = scaleFor(*this, width);
  if (scale <= 0.0f) return viewMin;
  return static_cast<float>(x - kBevel) / scale + viewMin;
}

void BeadAxis::reset(uint16_t units) {
  const float top = units == CMorletDoc::kEnglish ? 12.0f : 200.0f;
  viewMin = extentMin = 0.0f;
  viewMax = extentMax = top;
}

void BeadAxis::fitExtentToBeads(const std::vector<CBead>& beads) {
  if (beads.empty()) return;
  // Reads only the last bead, so the beads must be in axis order. One ending at 220 gives 240; one
  // ending at 110 gives the minimum of 200.
  const float end = beads.back().m_fOrigin + beads.back().m_fLength + 20.0f;
  extentMax = end > 200.0f ? end : 200.0f;
}

int BeadAxis::zoomIn() {
  const float oldSpan = span();
  const float newSpan = std::max(oldSpan / 2.0f, kMinSpan);
  // Keeps the centre: 100 to 140 becomes 110 to 130. A view starting at 0 stays anchored there.
  if (!IsZero(viewMin)) viewMin = viewMin + oldSpan / 2.0f - newSpan / 2.0f;
  viewMax = viewMin + newSpan;
  return scrollPositionFor(*this);
}

int BeadAxis::zoomOut(uint16_t units) {
  const float oldSpan = span();
  const float most = units == CMorletDoc::kEnglish ? 394.0f : 10000.0f;
  const float newSpan = std::min(oldSpan * 2.0f, most);
  // Also centred, but stopped at 0: 10 to 50 would start at -10 and becomes 0 to 80.
  if (!IsZero(viewMin)) viewMin = std::max(viewMin + oldSpan / 2.0f - newSpan / 2.0f, 0.0f);
  viewMax = viewMin + newSpan;
  if (viewMax > extentMax) extentMax = viewMax;
  return scrollPositionFor(*this);
}

int BeadAxis::showAll(const std::vector<CBead>& beads) {
  if (!beads.empty()) {
    extentMax = beads.back().m_fOrigin + beads.back().m_fLength;
    // Repeats the gap before the first bead after the last one: a start of 10 and an end of 90
    // give 100.
    if (beads.size() > 1) extentMax += beads.front().m_fOrigin;
  }
  extentMin = viewMin = 0.0f;
  viewMax = extentMax;
  return 0;
}

void BeadAxis::panTo(int position) {
  const float s = span();
  viewMin = static_cast<float>(position) / 100.0f * (extentMax - s);
  viewMax = viewMin + s;
}

int NextPanPosition(int current, PanStep step, int trackPosition) {
  switch (step) {
    case PanStep::LineLeft:
    case PanStep::PageLeft: return current <= 10 ? 0 : current - 10;
    case PanStep::LineRight:
    case PanStep::PageRight: return std::min(current + 10, 100);
    case PanStep::Track: {
      const int p = std::clamp(trackPosition, 0, 100);
      // Rounds up: 41 becomes 50, while 40 stays.
      return (p + 9) / 10 * 10;
    }
    case PanStep::Other: break;
  }
  return current;
}

}  // namespace zelvane
