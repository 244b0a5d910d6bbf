#pragma once
// Trouble injected on the line on request: frames lost or damaged at a given
// rate (in both directions), spells of silence, and targeted losses (the next
// frames that carry a given text) for tests that need one precise fault.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "simulator/MapLayout.h"

namespace unitsim {

// Which way a frame travels: sent by the unit, or by the station answering it.
enum class FrameSender { Unit, Station };

class LineFaults {
 public:
  // A targeted loss: the next `count` frames containing `text` (compared
  // without regard to case; "." matches any one character) sent by
  // `sender`, or by either side when empty.
  struct TargetedLoss {
    std::string text;
    int count = 1;
    std::optional<FrameSender> sender;
    int skip = 0;  // matching frames let through first
  };

  explicit LineFaults(uint32_t seed = 1) : rng_(seed) {}

  // Fractions 0..1 of frames lost or damaged, of both senders or of one;
  // values outside are clamped.
  void setDrop(double fraction, std::optional<FrameSender> sender = std::nullopt);
  void setCorrupt(double fraction, std::optional<FrameSender> sender = std::nullopt);
  // Starts the random trouble afresh from `seed`: the same seed on the same
  // run of frames loses and damages the same ones.
  void reseed(uint32_t seed) { rng_.seed(seed); }
  void silentUntil(Millis until) { silentUntil_ = until; }
  void loseMatching(TargetedLoss loss);
  // Targeted losses still waiting for their frames.
  std::size_t pendingTargetedLosses() const { return targeted_.size(); }
  void clear();

  double drop(FrameSender sender = FrameSender::Unit) const { return drop_[Side(sender)]; }
  double corrupt(FrameSender sender = FrameSender::Unit) const { return corrupt_[Side(sender)]; }
  bool silent(Millis now) const { return now < silentUntil_; }
  Millis silentUntil() const { return silentUntil_; }

  // Decide the fate of one frame: a targeted loss that matches takes it
  // first, otherwise the random drop rate decides.
  bool loseFrame(const std::string& frame, FrameSender sender);
  // Damages a frame that carries records (one hexadecimal digit changed) at
  // the corrupt rate; true when it did.
  bool maybeDamage(std::string& frame, FrameSender sender);
  // Changes one hexadecimal digit of a record; false when there is none.
  bool damage(std::string& frame);

  uint32_t framesLost() const { return lost_; }
  uint32_t framesDamaged() const { return damaged_; }

 private:
  bool chance(double fraction);
  static std::size_t Side(FrameSender sender) { return sender == FrameSender::Unit ? 0 : 1; }

  std::mt19937 rng_;
  double drop_[2] = {0, 0};     // by sender: the unit, the station
  double corrupt_[2] = {0, 0};
  Millis silentUntil_ = 0;
  std::vector<TargetedLoss> targeted_;
  uint32_t lost_ = 0;
  uint32_t damaged_ = 0;
};

}  // namespace unitsim
