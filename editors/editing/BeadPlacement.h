#pragma once
// The rules a bead must keep on its gun: the least length, the gap to its
// neighbours, the end of the axis and the 24-bead limit. The bead editor, the
// origin/length edits and paste all ask here, so a bead is accepted or
// refused the same way whichever way it was made.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Bead.h"

namespace zelvane {

struct BeadLimits {
  float gap = 1.0f;        // least space between two beads
  float minLength = 1.0f;  // least bead length, also the length a drag starts with
  float maxEnd = 10000.0f; // no bead may end beyond this
};

// 1 mm / 10000 mm in a metric project, 0.1 in / 393.8 in in an English one.
BeadLimits BeadLimitsFor(uint16_t units);

// May bead i take this origin and length without coming closer than the gap
// to its neighbours in list order (and, when it is the first, without
// starting before extentMin)?
bool CanPlace(const std::vector<CBead>& beads, int i, float origin, float length, const BeadLimits& limits,
              float extentMin);

enum class InsertRefusal { None, LimitReached, InvalidBead, NoPosition };

struct InsertPlace {
  InsertRefusal refusal = InsertRefusal::None;
  int position = -1;  // list index the new bead takes when accepted
};

// Where a new bead would go. Appending after the last bead only needs the new
// origin past that bead's end; between beads the gap is kept on both sides.
InsertPlace FindInsertPlace(const std::vector<CBead>& beads, float origin, float length, const BeadLimits& limits,
                            float extentMin);

// The message for a refused insert (empty for None); titles are "Error".
const char* InsertRefusalMessage(InsertRefusal refusal);

// A released bead lands on whole millimetres, or on tenths of an inch.
float SnapToUnits(float value, uint16_t units);

// Where bead i lands when the pointer lets go of it: origin and length on
// whole millimetres (tenths of an inch), the fields' own precision, so what
// the technician reads is what is stored. Plain rounding first; when that
// would come inside a neighbour's gap, the nearest place one step either way
// that keeps the rules. A bead already on the grid stays as it is. None when
// no such place fits (neighbours off the grid with too little room between).
std::optional<CBead> SnappedPlace(const std::vector<CBead>& beads, int i, const BeadLimits& limits, float extentMin,
                                  uint16_t units);

}  // namespace zelvane
