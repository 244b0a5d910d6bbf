/*
 * Judges whether a bead's origin and length keep the placement rules, and rounds a released bead
 * onto the grid of the project's units. The limits come from BeadLimitsFor and are passed in to
 * the checks, which rely on the beads being sorted by origin. CanPlace tests a bead that already
 * has an index against its direct neighbours, while FindInsertPlace works out the index for a new
 * one. SnappedPlace builds rounded candidates and lets CanPlace filter them. The list is only
 * read; results go back by value.
 */
#include "editors/editing/BeadPlacement.h"

#include <cmath>

#include "model/Channel.h"
#include "model/Conversions.h"
#include "model/MorletDoc.h"

namespace zelvane {

BeadLimits BeadLimitsFor(uint16_t units) {
  if (units == CMorletDoc::kEnglish) return BeadLimits{0.1f, 0.1f, 393.8f};
  return BeadLimits{1.0f, 1.0f, 10000.0f};
}

bool CanPlace(const std::vector<CBead>& beads, int i, float origin, float length, const BeadLimits& limits,
              float extentMin) {
  const int count = static_cast<int>(beads.size());
  if (i < 0 || i >= count) return false;
  // Entry i itself is not read from the list here, so a caller can try new values for a bead
  // without storing them first.
  if (!(length >= limits.minLength)) return false;  // also refuses NaN
  // A NaN origin makes this and the later comparisons false, so callers must test for finite
  // values beforehand.
  if (origin + length > limits.maxEnd) return false;
  // With a gap of 1 and the next bead at 50, an end of 49 is accepted and an end of 50 is refused.
  if (i + 1 < count && origin + length > beads[i + 1].m_fOrigin - limits.gap) return false;
  if (i > 0 && beads[i - 1].m_fOrigin + beads[i - 1].m_fLength + limits.gap > origin) return false;
  // Later beads need no such test, because the bead before them already bounds their origin.
  if (i == 0 && origin < extentMin) return false;
  return true;
}

InsertPlace FindInsertPlace(const std::vector<CBead>& beads, float origin, float length, const BeadLimits& limits,
                            float extentMin) {
  if (static_cast<int>(beads.size()) >= CChannel::kMaxBeads) return {InsertRefusal::LimitReached, -1};
  if (!(length >= limits.minLength)) return {InsertRefusal::InvalidBead, -1};
  // The first test is negated so that a NaN origin is refused as well.
  if (!(origin >= extentMin) || origin + length > limits.maxEnd) return {InsertRefusal::NoPosition, -1};
  if (beads.empty()) return {InsertRefusal::None, 0};
  int position = static_cast<int>(beads.size());
  for (int i = 0; i < static_cast<int>(beads.size()); ++i) {
    const CBead& b = beads[static_cast<size_t>(i)];
    // The end counts as occupied: a bead at 10 of length 5 refuses new origins from 10 to 15
    // inclusive.
    if (b.m_fOrigin == origin || (b.m_fOrigin < origin && origin <= b.m_fOrigin + b.m_fLength))
      return {InsertRefusal::NoPosition, -1};
    // The first bead starting later marks the slot. This holds only while the list is in ascending
    // order of origin.
    if (b.m_fOrigin > origin) {
      position = i;
      break;
    }
  }
  if (position == static_cast<int>(beads.size())) return {InsertRefusal::None, position};
  if (origin + length + limits.gap > beads[static_cast<size_t>(position)].m_fOrigin)
    return {InsertRefusal::NoPosition, -1};
  if (position > 0) {
    const CBead& before = beads[static_cast<size_t>(position - 1)];
    if (before.m_fOrigin + before.m_fLength + limits.gap > origin) return {InsertRefusal::NoPosition, -1};
  }
  return {InsertRefusal::None, position};
}

const char* InsertRefusalMessage(InsertRefusal refusal) {
  switch (refusal) {
    case InsertRefusal::LimitReached: return "You can only specify up to 24\nbeads per channel";
    case InsertRefusal::InvalidBead: return "Invalid bead!  Insert Failed.";
    case InsertRefusal::NoPosition: return "Cannot Insert Bead!";
    case InsertRefusal::None: break;
  }
  return "";
}

namespace {
// Steps of the grid a released bead lands on: millimetres, or tenths of an inch.
int gridSteps(float value, uint16_t units) {
  if (units != CMorletDoc::kEnglish) return RoundNearest(value);
  // Cut to hundredths first, so 2.25 typed as 2.2499998 still lands on 2.3.
  const int hundredths = static_cast<int>(std::trunc(static_cast<double>(value) * 100.0));
  const float tenths = static_cast<float>(hundredths) / 10.0f;
  return RoundNearest(tenths);
}

// Dividing a whole step count gives the float nearest to the decimal, so 23 steps become exactly
// 2.3f. SnappedPlace depends on this when it compares with ==.
float gridValue(int steps, uint16_t units) {
  return units == CMorletDoc::kEnglish ? static_cast<float>(steps) / 10.0f : static_cast<float>(steps);
}
}  // namespace

float SnapToUnits(float value, uint16_t units) { return gridValue(gridSteps(value, units), units); }

std::optional<CBead> SnappedPlace(const std::vector<CBead>& beads, int i, const BeadLimits& limits, float extentMin,
                                  uint16_t units) {
  if (i < 0 || i >= static_cast<int>(beads.size())) return std::nullopt;
  const CBead& bead = beads[static_cast<size_t>(i)];
  const float origin = bead.m_fOrigin, length = bead.m_fLength;
  // Must come before gridSteps, since converting NaN or infinity to int is undefined.
  if (!std::isfinite(origin) || !std::isfinite(length)) return std::nullopt;
  // A bead already on the grid returns here without being put to CanPlace.
  if (SnapToUnits(origin, units) == origin && SnapToUnits(length, units) == length) return bead;
  const int o0 = gridSteps(origin, units), l0 = gridSteps(length, units);
  // Plain rounding first, so a tie keeps the place the rounding gives.
  const int shifts[] = {0, -1, 1};
  std::optional<CBead> best;
  double bestCost = 0.0;
  for (int dl : shifts) {
    for (int dorigin : shifts) {
      const float o = gridValue(o0 + dorigin, units), l = gridValue(l0 + dl, units);
      // This also drops a length that the shift of -1 has brought below the minimum.
      if (!CanPlace(beads, i, o, l, limits, extentMin)) continue;
      // How far origin, length and end move: the nearest place keeps what
      // the drag left on the grid (a moved bead its length, a stretched
      // one its other end).
      const double cost = std::fabs(static_cast<double>(o) - origin) + std::fabs(static_cast<double>(l) - length) +
                          std::fabs((static_cast<double>(o) + l) - (static_cast<double>(origin) + length));
      // The strict comparison keeps the earlier candidate on a tie. Example in millimetres: origin
      // 10.6, length 5, next bead at 16.8, gap 1. Plain rounding gives 11 and 5, ending at 16,
      // past the allowed 15.8. Moving to 10 and 5 costs 0.6 + 0 + 0.6 = 1.2, shortening to 11 and
      // 4 costs 0.4 + 1 + 0.6 = 2.0, so the bead moves and keeps its length.
      if (!best || cost < bestCost) {
        best = CBead(o, l);
        bestCost = cost;
      }
    }
  }
  return best;
}

}  // namespace zelvane
