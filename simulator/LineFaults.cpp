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
  // One digit of every record, so that no record of a damaged frame still
  // checks out (a status answer spans several records).
  bool damaged = false;
  for (std::size_t start = frame.find(':'); start != std::string::npos;) {
    const std::size_t next = frame.find(':', start + 1);
    const std::size_t end = next == std::string::npos ? frame.size() : next;
    std::vector<std::size_t> digits;
    for (std::size_t i = start; i < end; ++i)
      if (std::isxdigit(static_cast<unsigned char>(frame[i]))) digits.push_back(i);
    if (!digits.empty()) {
      const std::size_t at = digits[std::uniform_int_distribution<std::size_t>(0, digits.size() - 1)(rng_)];
      // Another digit, so the checksum no longer fits.
      frame[at] = frame[at] == '0' ? '8' : '0';
      damaged = true;
    }
    start = next;
  }
  if (damaged) ++damaged_;
  return damaged;
}

}  // namespace unitsim
