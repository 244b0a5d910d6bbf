/*
 * Counts the encoder pulses that pass over a known length and turns them into a gearing, pulses
 * per mm times 1000. The calls go start, measured, compute: start snapshots the line's counters,
 * measured takes the differences, and compute divides by the length derived from the operator's
 * value. The measurement stays active after compute until leave is called, so compute can be
 * repeated with another value.
 */
#include "simulator/Autoscale.h"

#include <cmath>

namespace unitsim {

uint8_t Autoscale::start(uint8_t method, uint8_t trigger, Millis now) {
  line_.advance(now);
  switch (method) {
    case 1:
      if (trigger != 1 && trigger != 2) return result::kInvalidTrigger;
      break;
    case 2:
      if (line_.speed() != 0) return result::kLineNotStopped;
      break;
    case 3:
      if (line_.speed() == 0) return result::kLineStopped;
      break;
    default:
      return result::kInvalidMethod;
  }
  active_ = true;
  measuredDone_ = false;
  method_ = method;
  trigger_ = trigger;
  pulsesAtStart_ = line_.pulses();
  // Triggers are 1 and 2 in the command but 0 and 1 on the line. Methods 2 and 3 do not check the
  // trigger, so it must not be used as an index for them.
  productsAtStart_ = method == 1 ? line_.trigger(trigger - 1).count : 0;
  startTime_ = now;
  return result::kDone;
}

uint8_t Autoscale::measured(Millis now) {
  if (!active_) return result::kNotInAutoscale;
  line_.advance(now);
  pulses_ = line_.pulses() - pulsesAtStart_;
  seconds_ = double(now - startTime_) / 1000.0;
  if (method_ == 1) {
    const TriggerLine& t = line_.trigger(trigger_ - 1);
    if (t.count == productsAtStart_) return result::kNoProducts;
    // The unit times the sensor while each product covers it; on average
    // that is the product length in pulses.
    pulses_ = t.productLengthMm * line_.encoderResolution / 1000.0;
  } else if (method_ == 3 && line_.speed() == 0) {
    return result::kLineStopped;
  }
  if (!(pulses_ > 0)) return result::kLineDidNotMove;
  measuredDone_ = true;
  return result::kDone;
}

uint8_t Autoscale::compute(uint32_t known, uint32_t& gearing) {
  if (!active_ || !measuredDone_) return result::kNotInAutoscale;
  if (known == 0) return result::kInvalidGearing;
  double mm = 0;
  switch (method_) {
    case 1:
    case 2:
      mm = known / 4.0;  // quarter millimetres
      break;
    case 3:
      // A known value of 300 is 30.0 m/min; over 10 s that makes 5000 mm.
      mm = known * 100.0 * seconds_ / 60.0;  // 0.1 m/min for the measured time
      break;
    default:
      return result::kInvalidMethod;
  }
  if (!(mm > 0)) return result::kInvalidGearing;
  // 5000 pulses over 1000 mm give 5000. The range is checked on the double, before the cast to
  // uint32_t.
  const double value = std::round(pulses_ * 1000.0 / mm);
  if (value < kMinGearing || value > kMaxGearing) return result::kInvalidGearing;
  gearing = uint32_t(value);
  return result::kDone;
}

uint8_t Autoscale::setGearing(uint32_t value, uint32_t& gearing) {
  if (value < kMinGearing || value > kMaxGearing) return result::kInvalidGearing;
  gearing = value;
  return result::kDone;
}

}  // namespace unitsim
