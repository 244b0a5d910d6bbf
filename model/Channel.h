#pragma once
#include <cstdint>
#include <vector>

#include "model/Bead.h"
#include "model/GunComp.h"

// CChannel: what one gun does in one program (bead pattern, bead type and its parameters).
class CChannel {
 public:
  static constexpr int kMaxBeads = 24;
  enum BeadType : uint16_t { kSolid = 0, kStitch = 1, kDot = 2, kModulate = 3, kRandomLength = 4 };

  // An empty channel, as the file reader fills it.
  CChannel() = default;
  // A channel of a new program: the factory program starts with one bead on every gun.
  explicit CChannel(int32_t nProgramNumber);

  uint8_t m_nTrigger = 1;  // trigger source, 1 or 2
  uint16_t m_wBeadType = kSolid;
  float m_fInterval = 100.0f;         // qmm
  float m_fOnTime = 10.0f;            // 0.1 ms
  float m_fActivateSpeed = 1000.0f;   // 0.1 m/min
  uint8_t m_nGlueSavings = 50;        // %
  std::vector<CBead> m_beads;         // ascending origin, at most 24
  CGunComp m_gunComp;                 // carried with the channel; the document's m_gunComps rule
  float m_fBeginMargin = 0.0f;        // qmm, negative = not set
  float m_fEndMargin = 0.0f;          // qmm, negative = not set

  bool operator==(const CChannel&) const = default;
};
