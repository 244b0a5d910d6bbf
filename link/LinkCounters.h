#pragma once
// What the link thread counts for the statistics export: frames each way,
// frames that failed the check, and when the last sound frame came. Written
// by the link thread, read by any caller, hence atomics.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "link/port/SerialPort.h"

namespace serialbridge {

struct LinkCounters {
  std::atomic<uint32_t> framesReceived{0};
  std::atomic<uint32_t> framesSent{0};
  std::atomic<uint32_t> checksumFailures{0};
  std::atomic<uint32_t> writesFailed{0};
  // steady-clock time of the last sound frame in nanoseconds; 0 = none yet.
  std::atomic<int64_t> lastGoodFrameNs{0};

  void reset() {
    framesReceived = 0;
    framesSent = 0;
    checksumFailures = 0;
    writesFailed = 0;
    lastGoodFrameNs = 0;
  }
  void checksumFailed() { checksumFailures.fetch_add(1, std::memory_order_relaxed); }
  void soundFrame() {
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            Clock::now().time_since_epoch()).count();
    lastGoodFrameNs.store(now == 0 ? 1 : now, std::memory_order_relaxed);
  }
  // Milliseconds since the last sound frame, -1 when none came yet.
  int32_t msSinceGoodFrame() const {
    const int64_t last = lastGoodFrameNs.load(std::memory_order_relaxed);
    if (last == 0) return -1;
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            Clock::now().time_since_epoch()).count();
    const int64_t ms = (now - last) / 1000000;
    return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms < 0 ? 0 : ms);
  }
};

}  // namespace serialbridge
