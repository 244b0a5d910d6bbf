#pragma once
// A clock that moves only when told to (or when the code under test pauses),
// so time-outs of seconds run in microseconds.

#include <cstdint>
#include <vector>

#include "exchange/Clock.h"

namespace zelvane::testing {

class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t start = 1000) : m_now(start) {}
  uint32_t now_ms() override { return m_now; }
  void sleep_ms(uint32_t ms) override;

  void advance(uint32_t ms) { m_now += ms; }
  void set(uint32_t ms) { m_now = ms; }
  const std::vector<uint32_t>& sleeps() const { return m_sleeps; }
  uint32_t totalSlept() const;

 private:
  uint32_t m_now;
  std::vector<uint32_t> m_sleeps;
};

}  // namespace zelvane::testing
