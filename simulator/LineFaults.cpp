/*
 * Decides frame by frame whether the simulated line loses or damages it. Targeted losses are tried
 * first, in the order they were added, and the random drop rate applies only when none of them
 * matches. Rates are kept per sender, and every random choice draws from one shared generator, so
 * an additional draw anywhere shifts all later ones.
 */
#include "simulator/LineFaults.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace unitsim {

namespace {

// Index 0 is the unit and 1 the station, the same order as Side(); no sender means both.
void SetRate(double (&rates)[2], double fraction, std::optional<FrameSender> sender) {
  const double value = std::clamp(fraction, 0.0, 1.0);
  if (!sender || *sender == FrameSender::Unit) rates[0] = value;
  if (!sender || *sender == FrameSender::Station) rates[1] = value;
}

}  // namespace

void LineFaults::setDrop(double fraction, std::optional<FrameSender> sender) { SetRate(drop_, fraction, sender); }
void LineFaults::setCorrupt(double fraction, std::optional<FrameSender> sender) {
  SetRate(corrupt_, fraction, sender);
}

void LineFaults::loseMatching(TargetedLoss loss) {
  if (loss.text.empty() || loss.count <= 0) return;
  // Contains converts only the frame to upper case, so the pattern has to be stored that way.
  for (char& c : loss.text) c = char(std::toupper(static_cast<unsigned char>(c)));
  targeted_.push_back(std::move(loss));
}

void LineFaults::clear() {
  // The totals of lost and damaged frames and the generator's state survive a clear.
  drop_[0] = drop_[1] = corrupt_[0] = corrupt_[1] = 0;
  silentUntil_ = 0;
  targeted_.clear();
}

bool LineFaults::chance(double fraction) {
  // Rates of 0 and 1 are settled without a draw and leave the random sequence where it was.
  if (fraction <= 0) return false;
  if (fraction >= 1) return true;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < fraction;
}

namespace {

// Whether `frame` holds `pattern` somewhere; a "." in the pattern stands for
// any one character (a sequence number, say), and case does not count.
bool Contains(const std::string& frame, const std::string& pattern) {
  if (pattern.size() > frame.size()) return false;
  for (std::size_t at = 0; at + pattern.size() <= frame.size(); ++at) {
    std::size_t i = 0;
    while (i < pattern.size() &&
           (pattern[i] == '.' || pattern[i] == std::toupper(static_cast<unsigned char>(frame[at + i]))))
      ++i;
    if (i == pattern.size()) return true;
  }
  return false;
}

}  // namespace

bool LineFaults::loseFrame(const std::string& frame, FrameSender sender) {
  for (auto it = targeted_.begin(); it != targeted_.end(); ++it) {
    if (it->sender && *it->sender != sender) continue;
    if (!Contains(frame, it->text)) continue;
    // A frame let through here is also spared the random drop and the later entries. With skip 1
    // and count 2, the first match passes and the next two are lost.
    if (it->skip > 0) {
      --it->skip;
      return false;
    }
    // Erasing invalidates the iterator, which does no harm because the function returns before
    // using it again.
    if (--it->count == 0) targeted_.erase(it);
    ++lost_;
    return true;
  }
  if (!chance(drop_[Side(sender)])) return false;
  ++lost_;
  return true;
}

bool LineFaults::maybeDamage(std::string& frame, FrameSender sender) {
  if (!chance(corrupt_[Side(sender)])) return false;
  return damage(frame);
}

bool LineFaults::damage(std::string& frame) {
  // One digit of every record, so that no record of a damaged frame still
  // checks out (a status answer spans several records).
  bool damaged = false;
  // Each record runs from its colon to the next one or the end of the frame. Text before the first
  // colon is never touched, and a frame without a colon is left whole and not counted.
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
