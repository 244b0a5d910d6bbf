#pragma once
// The units change of a whole project.
#include <cstdint>

class CMorletDoc;

namespace zelvane {

// Switches a project between Metric (0) and English (1) units: converts the
// beads of every user program (not the factory program), keeps each bead at
// least the gap long and the gap away from the one before, and marks the
// project modified. Returns false (and changes nothing) when the project
// already uses those units.
bool ChangeProjectUnits(CMorletDoc& doc, uint16_t units);

}  // namespace zelvane
