#pragma once
#include <cstdint>

// CTrigger: product checks and palletizing counts of one product trigger.
class CTrigger {
 public:
  float m_fMinDistance = 0.0f;  // qmm, 0 disables the check
  float m_fMaxDistance = 0.0f;  // qmm, 0 disables the check
  int32_t m_lReserved1 = 0;
  int32_t m_lPalletizing = 0;  // 1 when palletizing was enabled; m_wSkipCount decides
  uint16_t m_wGlueCount = 1;   // products to glue, 1..1000
  uint16_t m_wSkipCount = 0;   // products to skip; palletizing is on when this is 1 or more

  bool IsPalletizing() const { return m_wSkipCount >= 1; }
  bool operator==(const CTrigger&) const = default;
};
