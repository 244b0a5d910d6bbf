/*
 * Remembers, for one project at a time, the program numbers noted as differing; the project is
 * recognised by its address alone, and asking about a different one or null finds no differences.
 */
#include "session/UnitCopies.h"

namespace zelvane {

void UnitCopies::note(const CMorletDoc& project, int32_t number, bool differs) {
  if (m_project != &project) {
    // Notes about another project (closed, or replaced by a get) mean nothing here.
    m_numbers.clear();
    m_project = &project;
  }
  if (differs)
    m_numbers.insert(number);
  else
    m_numbers.erase(number);
}

void UnitCopies::forget(const CMorletDoc& project, int32_t number) {
  // Numbers noted for a different project stay as they are.
  if (m_project == &project) m_numbers.erase(number);
}

void UnitCopies::forgetAll() {
  m_numbers.clear();
  m_project = nullptr;
}

bool UnitCopies::differs(const CMorletDoc* project, int32_t number) const {
  return project != nullptr && project == m_project && m_numbers.count(number) != 0;
}

std::vector<int32_t> UnitCopies::differing(const CMorletDoc* project) const {
  if (project == nullptr || project != m_project) return {};
  return {m_numbers.begin(), m_numbers.end()};
}

}  // namespace zelvane
