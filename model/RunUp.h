#pragma once
#include <array>
#include <cstdint>

// CRunUp: run-up curve (output pressure against line speed) of one I/O board output.
class CRunUp {
 public:
  static constexpr int kMaxPoints = 5;

  uint8_t m_nPoints = 2;
  uint8_t m_nPurgePct = 10;
  uint8_t m_nMinPct = 0;
  uint8_t m_nMaxPct = 100;
  std::array<uint16_t, kMaxPoints> m_wSpeed{0, 1000, 0, 0, 0};  // 0.1 m/min
  std::array<uint8_t, kMaxPoints> m_nPct{0, 100, 0, 0, 0};      // %

  bool operator==(const CRunUp&) const = default;
};
