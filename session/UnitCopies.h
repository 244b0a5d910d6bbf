#pragma once
// Which programs of a project the unit holds in another version than the
// project does. Following the unit's program change never writes over a
// program the project already has: the read compares, the project keeps its
// copy, and the difference is noted here so the Programs page can say so. A
// send of that program, or taking the unit's copy on purpose, ends it.

#include <cstdint>
#include <set>
#include <vector>

class CMorletDoc;

namespace zelvane {

class UnitCopies {
 public:
  // The unit's copy of program `number` was compared with the project's.
  void note(const CMorletDoc& project, int32_t number, bool differs);
  // The project's copy of the program (or of every program) is now the unit's.
  void forget(const CMorletDoc& project, int32_t number);
  void forgetAll();

  bool differs(const CMorletDoc* project, int32_t number) const;
  // The numbers whose copies differ, ascending; empty for another project.
  std::vector<int32_t> differing(const CMorletDoc* project) const;

 private:
  const CMorletDoc* m_project = nullptr;
  std::set<int32_t> m_numbers;
};

}  // namespace zelvane
