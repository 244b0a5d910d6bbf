/*
 * Reads milliseconds from the steady clock and blocks the calling thread; the 32-bit cast wraps
 * after about 49.7 days.
 */
#include "exchange/Clock.h"

#include <chrono>
#include <thread>

namespace zelvane {

uint32_t SteadyClock::now_ms() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::sleep_ms(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace zelvane
