#pragma once
// The ruler's arithmetic: which label step and how many minor divisions fit
// the room the labels need, which ticks lie between the limits, what each
// label reads and where a value lands in pixels.
#include <string>
#include <vector>

namespace zelvane {

struct RulerStep {
  int labelStep = 10;
  int minorDivisions = 10;
};

// The first label step of 1, 10, 20, 100, 200, 1000, 2000 whose labels are at
// least `neededPixels` apart (else 10000), and the most minor divisions that
// keep minor ticks at least 3 pixels apart.
RulerStep AutoRulerStep(double pixelsPerUnit, int neededPixels);

// What the automatic step measures: the maximum rounded down to a whole number.
std::string RulerWidestLabel(float maximum);

enum class TickKind { Major, Half, Minor };
struct RulerTick {
  double value;
  TickKind kind;
  std::string label;  // majors only; the first one carries the unit text
};

// Majors on floor(minimum) plus multiples of the step, up to (not at) the
// maximum, with the minor ticks between them. Limits that are not in order,
// or not numbers, give no ticks.
std::vector<RulerTick> RulerTicks(float minimum, float maximum, RulerStep step, const std::string& unitText,
                                  bool unitFirst = false);

// Pixel of a value on a ruler `length` pixels long, from minimum to maximum
// (or from maximum when reversed), margins left free at both ends.
int RulerPixel(double value, float minimum, float maximum, int length, int startMargin = 0, int endMargin = 0,
               bool reversed = false);

}  // namespace zelvane
