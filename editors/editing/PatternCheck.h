#pragma once
// The bead editor's placement rules applied to a whole project that was made
// elsewhere (a file, JSON): the editor never lets such beads be drawn, but a
// file may carry them, and the unit would lay them as they stand.
#include <cstdint>
#include <string>
#include <vector>

class CChannel;
class CMorletDoc;

namespace zelvane {

struct BeadFault {
  int position = 0;  // of the program in the project's list
  int gun = 0;       // 0..3
  int bead = -1;     // the bead that breaks a rule; -1: the gun holds too many
  std::string reason;  // "overlaps the bead before it"
};

// The first bead of the gun that breaks a rule, judged the way the bead
// editor judges a bead it places; false when the gun is sound. Each bead is
// weighed against the one before it, so the fault is named where it starts.
bool FindBeadFault(const CChannel& channel, uint16_t units, BeadFault& fault);

// One fault per gun that has one, in program and gun order. The factory
// program's beads are in millimetres whatever the project's units.
std::vector<BeadFault> FindBeadFaults(const CMorletDoc& doc, uint16_t units);

// "programs[1].channels[0].beads[3]: overlaps the bead before it"
std::string BeadFaultField(const BeadFault& fault);
// "Program 5, gun 1: bead 4 overlaps the bead before it."
std::string BeadFaultText(const CMorletDoc& doc, const BeadFault& fault);

// Whether the rule broken depends on the units the beads are read in (a
// length, a gap or the end of the axis), not on their order alone.
bool BeadFaultDependsOnUnits(const BeadFault& fault);

}  // namespace zelvane
