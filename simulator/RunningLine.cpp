/*
 * Turns elapsed time and speed into distance, and distance into encoder pulses and product counts.
 * Both advance() and a direct jog end in move(), which adds to the remainder of the triggers that
 * have products and calls productPassed() once per pitch crossed. The first advance() just sets
 * the starting time.
 */
#include "simulator/RunningLine.h"

#include <algorithm>
#include <cmath>

namespace unitsim {

void RunningLine::advance(Millis now) {
  if (!started_) {
    started_ = true;
    last_ = now;
    return;
  }
  if (now <= last_) return;
  // 0.1 m/min is 100 mm per minute.
  const double mm = std::abs(double(speed_)) * 100.0 * double(now - last_) / 60000.0;
  last_ = now;
  move(mm);
}

void RunningLine::setSpeed(int16_t tenthsMperMin, Millis now) {
  // Time up to now is charged at the old speed before the new one takes over.
  advance(now);
  speed_ = tenthsMperMin;
}

void RunningLine::move(double mm) {
  if (!(mm > 0)) return;
  distanceMm_ += mm;
  pulses_ += mm * encoderResolution / 1000.0;
  for (TriggerLine& t : triggers_) {
    if (!(t.pitchMm > 0)) continue;
    t.sinceLastMm += mm;
    // A long jog passes several products; cap the loop for absurd distances.
    for (int guard = 0; t.sinceLastMm >= t.pitchMm && guard < 1000000; ++guard) {
      t.sinceLastMm -= t.pitchMm;
      productPassed(t);
    }
    if (t.sinceLastMm >= t.pitchMm) t.sinceLastMm = std::fmod(t.sinceLastMm, t.pitchMm);
  }
}

void RunningLine::productPassed(TriggerLine& t) {
  ++t.count;
  if (!gluing_ || t.skipCount == 0) return;
  // With 4 to glue and 1 to skip, four products count as glued, the fifth as skipped, then both
  // counters restart at 0.
  if (t.glued < t.glueCount) {
    ++t.glued;
  } else {
    ++t.skipped;
  }
  if (t.glued >= t.glueCount && t.skipped >= t.skipCount) t.glued = 0, t.skipped = 0;  // cycle done
}

uint16_t RunningLine::rate(int t) const {
  const TriggerLine& tr = trigger(t);
  if (!(tr.pitchMm > 0) || speed_ == 0) return 0;
  const double perMinute = std::abs(double(speed_)) * 100.0 / tr.pitchMm;
  return uint16_t(std::min(perMinute, 65535.0));
}

void RunningLine::setPalletizing(int t, uint16_t glue, uint16_t skip) {
  TriggerLine& tr = trigger(t);
  if (tr.glueCount != glue || tr.skipCount != skip) tr.glued = 0, tr.skipped = 0;
  tr.glueCount = glue;
  tr.skipCount = skip;
}

}  // namespace unitsim
