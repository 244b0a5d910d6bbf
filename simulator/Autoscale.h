#pragma once
// The unit's side of encoder autoscaling: start a measurement by one of
// three methods, end it, and turn the operator's known quantity into a new
// gearing; or take a gearing typed in by the operator.

#include <cstdint>

#include "simulator/MapLayout.h"
#include "simulator/RunningLine.h"

namespace unitsim {

class Autoscale {
 public:
  explicit Autoscale(RunningLine& line) : line_(line) {}

  // Each returns the cmdResult for the command.
  uint8_t start(uint8_t method, uint8_t trigger, Millis now);  // command 1
  uint8_t measured(Millis now);                                 // command 2
  uint8_t compute(uint32_t known, uint32_t& gearing);           // command 3
  static uint8_t setGearing(uint32_t value, uint32_t& gearing); // command 16
  void leave() { active_ = false, measuredDone_ = false; }      // command 4

  bool active() const { return active_; }

  // Gearing values the unit accepts (pulses per mm x 1000).
  static constexpr uint32_t kMinGearing = 1;
  static constexpr uint32_t kMaxGearing = 99999;

 private:
  RunningLine& line_;
  bool active_ = false;
  bool measuredDone_ = false;
  uint8_t method_ = 0;
  uint8_t trigger_ = 0;
  double pulsesAtStart_ = 0;
  uint32_t productsAtStart_ = 0;
  Millis startTime_ = 0;
  // Results of the measurement.
  double pulses_ = 0;
  double seconds_ = 0;
};

}  // namespace unitsim
