#include "simulator/LineFaults.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace unitsim {

void LineFaults::setDrop(double fraction) { drop_ = std::clamp(fraction, 0.0, 1.0); }
void LineFaults::setCorrupt(double fraction) { corrupt_ = std::clamp(fraction, 0.0, 1.0); }

void LineFaults::clear() {
  drop_ = corrupt_ = 0;
  silentUntil_ = 0;
}

bool LineFaults::chance(double fraction) {
  if (fraction <= 0) return false;
  if (fraction >= 1) return true;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < fraction;
}

bool LineFaults::loseFrame() {
  if (!chance(drop_)) return false;
  ++lost_;
  return true;
}

bool LineFaults::maybeDamage(std::string& frame) {
  if (!chance(corrupt_)) return false;
  return damage(frame);
}

bool LineFaults::damage(std::string& frame) {
  const std::size_t firstRecord = frame.find(':');
  if (firstRecord == std::string::npos) return false;
  std::vector<std::size_t> digits;
  for (std::size_t i = firstRecord; i < frame.size(); ++i)
    if (std::isxdigit(static_cast<unsigned char>(frame[i]))) digits.push_back(i);
  if (digits.empty()) return false;
  const std::size_t at = digits[std::uniform_int_distribution<std::size_t>(0, digits.size() - 1)(rng_)];
  // Another digit, so the checksum no longer fits.
  frame[at] = frame[at] == '0' ? '8' : '0';
  ++damaged_;
  return true;
}

}  // namespace unitsim
