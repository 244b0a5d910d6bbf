#pragma once
// Trouble injected on the line on request: frames lost or damaged at a given
// rate (in both directions), and spells of silence.

#include <cstdint>
#include <random>
#include <string>

#include "simulator/MapLayout.h"

namespace unitsim {

class LineFaults {
 public:
  explicit LineFaults(uint32_t seed = 1) : rng_(seed) {}

  // Fractions 0..1 of frames lost or damaged; values outside are clamped.
  void setDrop(double fraction);
  void setCorrupt(double fraction);
  void silentUntil(Millis until) { silentUntil_ = until; }
  void clear();

  double drop() const { return drop_; }
  double corrupt() const { return corrupt_; }
  bool silent(Millis now) const { return now < silentUntil_; }
  Millis silentUntil() const { return silentUntil_; }

  // Decide the fate of one frame.
  bool loseFrame();
  // Damages a frame that carries records (one hexadecimal digit changed) at
  // the corrupt rate; true when it did.
  bool maybeDamage(std::string& frame);
  // Changes one hexadecimal digit of a record; false when there is none.
  bool damage(std::string& frame);

  uint32_t framesLost() const { return lost_; }
  uint32_t framesDamaged() const { return damaged_; }

 private:
  bool chance(double fraction);

  std::mt19937 rng_;
  double drop_ = 0;
  double corrupt_ = 0;
  Millis silentUntil_ = 0;
  uint32_t lost_ = 0;
  uint32_t damaged_ = 0;
};

}  // namespace unitsim
