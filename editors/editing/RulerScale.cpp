/*
 * Works out a ruler's layout from plain numbers, without drawing anything. AutoRulerStep picks the
 * spacing of labels and the minor divisions from the scale in pixels, RulerTicks turns that step
 * into values with labels, and RulerPixel maps a value to its place on the ruler. No state is kept
 * between the calls.
 */
#include "editors/editing/RulerScale.h"

#include <cmath>
#include <cstdio>

#include "model/Conversions.h"
#include "model/NumberText.h"

namespace zelvane {

RulerStep AutoRulerStep(double pixelsPerUnit, int neededPixels) {
  RulerStep result{10000, 1};
  for (int step : {1, 10, 20, 100, 200, 1000, 2000}) {
    // At 2 pixels per unit with 30 needed, steps 1 and 10 give 2 and 20 pixels, and 20 gives 40,
    // so 20 is taken. Those 40 pixels are too few for 20 divisions (2 each) but enough for 10 (4
    // each).
    if (RoundNearest(static_cast<float>(pixelsPerUnit * step)) >= neededPixels) {
      result.labelStep = step;
      break;
    }
  }
  const int pixels = RoundNearest(static_cast<float>(pixelsPerUnit * result.labelStep));
  const int s = result.labelStep;
  // Twenty divisions are kept for steps starting with 2, where each one is a round 1, 10 or 100
  // units.
  if ((s == 20 || s == 200 || s == 2000) && pixels / 20 >= 3)
    result.minorDivisions = 20;
  else if (pixels / 10 >= 3)
    result.minorDivisions = 10;
  else if (pixels / 2 >= 3)
    result.minorDivisions = 2;
  else
    result.minorDivisions = 1;
  return result;
}

std::string RulerWidestLabel(float maximum) {
  return FormatNumberText("%0.0f", std::floor(static_cast<double>(maximum)));
}

namespace {
std::string labelOf(double v) {
  // The whole-number part of the text with four decimals, sign kept.
  const std::string s = FormatFixed(v, 4);
  return s.substr(0, s.find('.'));
}
}  // namespace

std::vector<RulerTick> RulerTicks(float minimum, float maximum, RulerStep step, const std::string& unitText,
                                  bool unitFirst) {
  std::vector<RulerTick> ticks;
  // The negated test also catches NaN, and an infinite limit must not reach the loop below.
  if (!(maximum > minimum) || !std::isfinite(minimum) || !std::isfinite(maximum)) return ticks;
  // A step of zero would never advance the loop, so it falls back to 1.
  const int labelStep = step.labelStep > 0 ? step.labelStep : 1;
  const int divisions = step.minorDivisions > 0 ? step.minorDivisions : 1;
  const double top = std::floor(static_cast<double>(maximum));
  bool first = true;
  // The first major can lie below the minimum: 0.5 starts at 0. A maximum of 100 with step 10 ends
  // at 90.
  for (double v = std::floor(static_cast<double>(minimum)); v <= top && v < maximum; v += labelStep) {
    std::string label = labelOf(v);
    if (first) label = unitFirst ? unitText + " " + label : label + " " + unitText;
    first = false;
    ticks.push_back({v, TickKind::Major, label});
    for (int i = 1; i < divisions; ++i) {
      // Computed from the major each time, so rounding errors do not add up along the ticks.
      const double t = v + i * (static_cast<double>(labelStep) / divisions);
      if (!(t < maximum)) break;
      ticks.push_back({t, i == divisions / 2 ? TickKind::Half : TickKind::Minor, {}});
    }
  }
  return ticks;
}

int RulerPixel(double value, float minimum, float maximum, int length, int startMargin, int endMargin,
               bool reversed) {
  const double range = static_cast<double>(maximum) - minimum;
  // An empty or reversed range, or NaN, would spoil the division below, so the value lands on the
  // start margin.
  if (!(range > 0.0)) return startMargin;
  const double scale = (length - startMargin - endMargin) / range;
  if (reversed) return RoundNearest(static_cast<float>((maximum - value) * scale)) + endMargin - 1;
  return RoundNearest(static_cast<float>((value - minimum) * scale)) + startMargin;
}

}  // namespace zelvane
