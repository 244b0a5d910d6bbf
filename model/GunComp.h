#pragma once
#include <array>
#include <cstdint>

// CGunComp: gun compensation curve and gun trigger offsets of one gun.
class CGunComp {
 public:
  static constexpr int kMaxPoints = 5;
  enum Mode : uint16_t { kModeTime = 0, kModeDistance = 1 };

  std::array<float, 2> m_fTriggerOffset{400.0f, 400.0f};  // qmm from trigger 1 and trigger 2
  uint8_t m_nPoints = 1;                                   // points in use, 1..5
  std::array<uint16_t, kMaxPoints> m_wSpeed{1000, 1000, 1000, 1000, 1000};  // 0.1 m/min
  std::array<float, kMaxPoints> m_fOnComp{};   // 0.1 ms, at most 2000
  std::array<float, kMaxPoints> m_fOffComp{};  // 0.1 ms, at most 2000
  uint16_t m_wMode = kModeTime;

  bool operator==(const CGunComp&) const = default;
};
