#include "model/UnitsChange.h"

#include "model/Conversions.h"
#include "model/MorletDoc.h"

namespace zelvane {

bool ChangeProjectUnits(CMorletDoc& doc, uint16_t units) {
  if (units == doc.m_wUnits) return false;
  doc.m_wUnits = units;
  const bool toMetric = units == CMorletDoc::kMetric;
  const float gap = toMetric ? 1.0f : 0.1f;
  // The factory program is recognised by its number, not by its place: a
  // project without one must still have all of its programs converted.
  for (CProgram& program : doc.m_programs) {
    if (program.m_nNumber == CProgram::kFactoryNumber) continue;
    for (CChannel& channel : program.m_channels) {
      float end = gap;
      for (CBead& bead : channel.m_beads) {
        bead.m_fOrigin = toMetric ? InchToMm(bead.m_fOrigin) : MmToInch(bead.m_fOrigin);
        bead.m_fLength = toMetric ? InchToMm(bead.m_fLength) : MmToInch(bead.m_fLength);
        if (bead.m_fLength < gap) bead.m_fLength = gap;
        if (bead.m_fOrigin < end + gap) bead.m_fOrigin = end + gap;
        end = bead.m_fOrigin + bead.m_fLength;
      }
    }
  }
  doc.SetModifiedFlag(true);
  return true;
}

}  // namespace zelvane
