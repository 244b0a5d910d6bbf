#pragma once
#include <cstdint>

// CBead: one bead of glue on one gun, origin and length in the project's display unit.
class CBead {
 public:
  CBead() = default;
  CBead(float fOrigin, float fLength) : m_fOrigin(fOrigin), m_fLength(fLength) {}
  // The painting index is scratch space of the bead editor; a copy starts without it.
  CBead(const CBead& other) : m_fOrigin(other.m_fOrigin), m_fLength(other.m_fLength) {}
  CBead& operator=(const CBead& other) {
    m_fOrigin = other.m_fOrigin;
    m_fLength = other.m_fLength;
    return *this;
  }

  bool operator==(const CBead& other) const {
    return m_fOrigin == other.m_fOrigin && m_fLength == other.m_fLength;
  }

  float m_fOrigin = 0.0f;
  float m_fLength = 0.0f;
  mutable int32_t m_nIndex = 0;  // written by the bead editor while painting; never stored
};
