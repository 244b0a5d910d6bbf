#include "model/MorletDoc.h"

#include <algorithm>

CMorletDoc::CMorletDoc(uint16_t wUnits) : m_wUnits(wUnits), m_gunComps(kGuns) {}

CProgram* CMorletDoc::GetProgram(int n) {
  if (n <= 0 || n >= static_cast<int>(m_programs.size())) return nullptr;
  return &m_programs[static_cast<size_t>(n)];
}

const CProgram* CMorletDoc::GetProgram(int n) const {
  return const_cast<CMorletDoc*>(this)->GetProgram(n);
}

int CMorletDoc::InsertProgram(CProgram program) {
  auto pos = std::find_if(m_programs.begin(), m_programs.end(),
                          [&](const CProgram& p) { return p.m_nNumber > program.m_nNumber; });
  pos = m_programs.insert(pos, std::move(program));
  return static_cast<int>(pos - m_programs.begin());
}

int CMorletDoc::FindProgram(int32_t nNumber) const {
  for (size_t i = 0; i < m_programs.size(); ++i)
    if (m_programs[i].m_nNumber == nNumber) return static_cast<int>(i);
  return -1;
}

void CMorletDoc::SetPathName(const std::string& path) {
  m_strPathName = path;
  size_t slash = path.find_last_of("/\\");
  m_strTitle = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameProjectContents(const CMorletDoc& a, const CMorletDoc& b) {
  return a.m_strNotes == b.m_strNotes && a.m_lReserved1 == b.m_lReserved1 &&
         a.m_wOperatingMode == b.m_wOperatingMode && a.m_wAutoStart == b.m_wAutoStart &&
         a.m_gunComps == b.m_gunComps && a.m_programs == b.m_programs &&
         a.m_wProgramWord == b.m_wProgramWord && a.m_bReserved2 == b.m_bReserved2 &&
         a.m_wTrigPolarity == b.m_wTrigPolarity && a.m_lReserved3 == b.m_lReserved3 &&
         a.m_lReserved4 == b.m_lReserved4 && a.m_wAlarmSpeed == b.m_wAlarmSpeed &&
         a.m_fDisableSpeed == b.m_fDisableSpeed && a.m_wReenableMode == b.m_wReenableMode &&
         a.m_bLatch == b.m_bLatch && a.m_bPurgeHammer == b.m_bPurgeHammer &&
         a.m_bRemoteRecall == b.m_bRemoteRecall && a.m_wRemoteOutputs == b.m_wRemoteOutputs &&
         a.m_wRemoteInputs == b.m_wRemoteInputs && a.m_strAuthor == b.m_strAuthor &&
         a.m_strProductionLine == b.m_strProductionLine;
}
