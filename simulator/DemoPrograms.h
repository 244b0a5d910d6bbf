#pragma once
// Programs a demonstration unit starts with (--programs N).

#include "simulator/ByteMap.h"

namespace unitsim {

// A small plausible program for position `number`: a description, a few
// beads on the first guns, and palletizing on every third program.
ListImage DemoProgram(int number);

}  // namespace unitsim
