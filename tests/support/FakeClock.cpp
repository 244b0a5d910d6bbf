/*
 * A pause returns at once: it is logged and moves the fake time on by its length.
 */
#include "tests/support/FakeClock.h"

#include <numeric>

namespace zelvane::testing {

void FakeClock::sleep_ms(uint32_t ms) {
  m_sleeps.push_back(ms);
  m_now += ms;
}

uint32_t FakeClock::totalSlept() const {
  return std::accumulate(m_sleeps.begin(), m_sleeps.end(), uint32_t{0});
}

}  // namespace zelvane::testing
