#pragma once
// Waits of the transfer and upgrade machines, bounded in time rather than in
// steps: the machines are stepped on the 200 ms heartbeat, or also as soon as
// an answer may have landed, and a bound must not shrink when the steps come
// faster. The bounds keep the length they had as counts of heartbeats.

#include <cstdint>

#include "exchange/Clock.h"

namespace zelvane {

inline constexpr uint32_t kHeartbeatMs = 200;

// `ticks` heartbeats as milliseconds.
constexpr uint32_t HeartbeatsMs(uint32_t ticks) { return ticks * kHeartbeatMs; }

class StepWait {
 public:
  void restart(uint32_t now) { m_since = now; }
  // True once more than `limitMs` have passed since the last restart.
  bool over(uint32_t now, uint32_t limitMs) const { return ElapsedMs(now, m_since) > limitMs; }

 private:
  uint32_t m_since = 0;
};

}  // namespace zelvane
