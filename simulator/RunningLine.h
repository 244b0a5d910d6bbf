#pragma once
// The production line as the unit sees it: the line moves at a speed, the
// encoder counts pulses, products pass the two triggers and are glued or
// skipped by the running program's palletizing counts.

#include <array>
#include <cstdint>

#include "simulator/MapLayout.h"

namespace unitsim {

struct TriggerLine {
  double productLengthMm = 200;
  double pitchMm = 500;           // leading edge to leading edge; 0 = no products
  double sinceLastMm = 0;         // distance since the last product's leading edge
  uint32_t count = 0;             // total product count
  uint16_t glued = 0;             // palletizing counters of the current cycle
  uint16_t skipped = 0;
  uint16_t glueCount = 0;         // from the running program
  uint16_t skipCount = 0;
};

class RunningLine {
 public:
  // Moves the line on to `now` at the current speed.
  void advance(Millis now);
  // Moves the line by a distance at once (a jog).
  void move(double mm);

  void setSpeed(int16_t tenthsMperMin, Millis now);
  int16_t speed() const { return speed_; }

  // Products per minute passing trigger t (0 or 1) at the current speed.
  uint16_t rate(int t) const;
  TriggerLine& trigger(int t) { return triggers_[std::size_t(t & 1)]; }
  const TriggerLine& trigger(int t) const { return triggers_[std::size_t(t & 1)]; }
  void setPalletizing(int t, uint16_t glue, uint16_t skip);

  // Glued/skipped counting happens only while the unit runs.
  void setGluing(bool on) { gluing_ = on; }
  bool gluing() const { return gluing_; }

  // The encoder's real resolution (pulses per mm x 1000), which autoscale measures.
  uint32_t encoderResolution = 10000;
  double pulses() const { return pulses_; }
  double distanceMm() const { return distanceMm_; }

 private:
  void productPassed(TriggerLine& t);

  std::array<TriggerLine, 2> triggers_{TriggerLine{}, TriggerLine{300, 800}};
  int16_t speed_ = 0;
  Millis last_ = 0;
  bool started_ = false;
  bool gluing_ = false;
  double pulses_ = 0;
  double distanceMm_ = 0;
};

}  // namespace unitsim
