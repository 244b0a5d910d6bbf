#pragma once
// Millisecond tick count and short blocking pauses; tests use a fake clock so
// that 10 s time-outs run in microseconds.

#include <cstdint>

namespace zelvane {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps like a 32-bit tick count, so
  // compare times only by subtraction.
  virtual uint32_t now_ms() = 0;
  virtual void sleep_ms(uint32_t ms) = 0;
};

// The steady clock of the machine.
class SteadyClock : public Clock {
 public:
  uint32_t now_ms() override;
  void sleep_ms(uint32_t ms) override;
};

// Milliseconds from `since` to `now`, correct across the 32-bit wrap.
inline uint32_t ElapsedMs(uint32_t now, uint32_t since) { return now - since; }

}  // namespace zelvane
